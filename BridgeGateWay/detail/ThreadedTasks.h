// The task objects of the threaded tool-run exports, one class per export family: each holds the
// copies of its export's arguments (the completion and, for a tool with a saved argument set, the
// ExeArgs the export read) and is the function object of the run's thread. Calling it builds the
// runner from the members, in the order the runner takes them, and runs it; the frame
// (ThreadedRun.h) wraps that call in the task's ladder and calls the completion afterwards.
//
// Task objects are copied member by member and never assigned: the thread owns a copy, the
// export's own dies when the export returns. A byte range (a reference's bases) is held as one
// shared, immutable copy of the caller's bytes, made by the export: a copy of the task shares it,
// and the caller may free its bytes when the export returns (Readweaver's wrappers free them at
// once). Only ThreadedPersistentDatabase has a virtual operation (its call operator).
//
// The plain-pointer callbacks are wrapped on the task thread, when the thread body starts: the
// wrapper hands each call to the application's main thread when a poster is installed (the
// callbacks add to Readweaver's project, which only its main thread may touch), and runs it on
// the task thread otherwise. A null pointer gives an empty function, which the runner reports as a
// failure of the run when it would have called it.
//
// Internal to libVXRBridge: included by the exports and their tests only.
#pragma once

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/BwaIndexService.h"
#include "BridgeGateWay/Services/BwaMemService.h"
#include "BridgeGateWay/Services/CufflinksServices.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/FastQcService.h"
#include "BridgeGateWay/Services/GsnapReferenceDatabaseService.h"
#include "BridgeGateWay/Services/GsnapService.h"
#include "BridgeGateWay/Services/MaqService.h"
#include "BridgeGateWay/Services/VariantCallingService.h"
#include "BridgeGateWay/Services/VelvetService.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/function.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vxr::tasks {

// The caller's bases as the task keeps them: one immutable copy shared by the copies of a task.
class SharedBases {
public:
    SharedBases() = default;
    SharedBases(unsigned char const* begin, unsigned char const* end);
    Services::BaseCodes range() const;
    std::size_t size() const { return bytes ? bytes->size() : 0; }

private:
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// The runner's callbacks, made on the task thread from the caller's plain pointers.
std::function<void()> consensusReadyCallback(void (*consensusReady)());
std::function<void(char const*, char const*, char const*)> resultCallback(VxrResultCallback callback);

struct TaskBase {
    VxrCompletion completion;
};

class ThreadedGsnapServiceWithTemporaryDb : public TaskBase {
public:
    std::string referenceName;
    SharedBases referenceBases;
    int analysisType = 0;
    int unalignedReadsOption = 0;
    boost::filesystem::path snpFile, firstReads, secondReads, resultsFolder;
    std::string runId, runDescription;
    void (*consensusReady)() = nullptr;
    GsnapArgs args;
    void operator()() const;
};

class ThreadedGsnapServiceWithPersistentDb : public TaskBase {
public:
    std::string name;
    boost::filesystem::path databaseFolder;
    int analysisType = 0;
    int unalignedReadsOption = 0;
    boost::filesystem::path snpFile, firstReads, secondReads, resultsFolder;
    std::string runId, runDescription;
    GsnapArgs args;
    void operator()() const;
};

class ThreadedBwaMemServiceWithTemporaryIndex : public TaskBase {
public:
    std::string referenceName;
    SharedBases referenceBases;
    boost::filesystem::path firstReads, secondReads, resultsFolder;
    std::string runId;
    BwaScores scores;
    std::string runDescription;
    void (*consensusReady)() = nullptr;
    ExeArgs exeArgs;
    void operator()() const;
};

class ThreadedBwaMemServiceWithPersistentIndex : public TaskBase {
public:
    boost::filesystem::path indexFolder, firstReads, secondReads, resultsFolder;
    std::string runId;
    BwaScores scores;
    std::string runDescription;
    ExeArgs exeArgs;
    void operator()() const;
};

// MaqService or MaqWithSnpsService.
template <class Service> class ThreadedMaqService : public TaskBase {
public:
    std::string referenceName;
    SharedBases referenceBases;
    boost::filesystem::path firstReads, secondReads, resultsFolder;
    std::string runDescription;
    VxrResultCallback result = nullptr;
    void operator()() const
    {
        const auto callback = resultCallback(result);
        Service service(firstReads, secondReads, resultsFolder, runDescription);
        service.run(referenceName, referenceBases.range(), callback);
    }
};

class ThreadedAssembleUsingVelvet : public TaskBase {
public:
    boost::filesystem::path firstReads, secondReads;
    bool interleaved = false;
    int hashLength = 0;
    bool strandSpecific = false;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    VxrResultCallback result = nullptr;
    ExeArgs exeArgs;
    void operator()() const;
};

// The four reference database and index builds; the thread body is the virtual call operator.
class ThreadedPersistentDatabase : public TaskBase {
public:
    virtual ~ThreadedPersistentDatabase() = default;
    virtual void operator()() const = 0;

    std::string databaseName;
    boost::filesystem::path databasesRoot;
    std::string collectionFolder;
    std::string runDescription;

protected:
    ThreadedPersistentDatabase() = default;
    ThreadedPersistentDatabase(const ThreadedPersistentDatabase&) = default;
    ThreadedPersistentDatabase& operator=(const ThreadedPersistentDatabase&) = delete;

    // Builds and runs one builder; a cancelled build removes the folder it made, once the builder
    // (and with it the log inside the folder) is gone. Readweaver refuses a name whose folder
    // exists, but lists only finished builds: a cancelled build's folder left behind would take
    // the name for good with nothing to show for it. A folder that was there before the build
    // keeps its files, as after a failure.
    template <class Builder, class Make> void buildInOwnFolder(const Make& make) const
    {
        const boost::filesystem::path folder = databasesRoot / collectionFolder / databaseName;
        boost::system::error_code ignored;
        const bool existed = boost::filesystem::exists(folder, ignored);
        bool cancelled = false;
        {
            Builder builder = make();
            builder.run();
            cancelled = builder.cancelled();
        }
        if (cancelled && !existed)
            boost::filesystem::remove_all(folder, ignored);
    }
};

// GsnapReferenceDatabaseService or BwaIndexer, from a FASTA file.
template <class Builder> class ThreadedReferenceDatabaseServiceFromFasta : public ThreadedPersistentDatabase {
public:
    ThreadedReferenceDatabaseServiceFromFasta() = default;
    ThreadedReferenceDatabaseServiceFromFasta(const ThreadedReferenceDatabaseServiceFromFasta&) = default;
    boost::filesystem::path fastaFile;
    void operator()() const override
    {
        buildInOwnFolder<Builder>([this] { return Builder(databaseName, fastaFile, databasesRoot, collectionFolder, runDescription); });
    }
};

// GsnapReferenceDatabaseService or BwaIndexer, from a sequence's bases.
template <class Builder> class ThreadedReferenceDatabaseServiceFromSequence : public ThreadedPersistentDatabase {
public:
    ThreadedReferenceDatabaseServiceFromSequence() = default;
    ThreadedReferenceDatabaseServiceFromSequence(const ThreadedReferenceDatabaseServiceFromSequence&) = default;
    std::string sequenceName;
    SharedBases bases;
    std::string referenceBaseName;
    void operator()() const override
    {
        buildInOwnFolder<Builder>([this] {
            return Builder(databaseName, sequenceName, bases.range(), referenceBaseName + ".fasta", databasesRoot, collectionFolder,
                runDescription);
        });
    }
};

class ThreadedCufflinksService : public TaskBase {
public:
    boost::filesystem::path samBamFile, gtfReferenceFile, gtfTranscriptsFile, gtfMaskFile, referenceFastaFile;
    int libraryType = 0;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    ExeArgs exeArgs;
    void operator()() const;
};

class ThreadedCuffmergeService : public TaskBase {
public:
    std::vector<boost::filesystem::path> gtfFiles;
    boost::filesystem::path gtfReferenceFile, referenceFastaFile;
    std::string minIsoformFraction;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    void operator()() const;
};

class ThreadedCuffdiffService : public TaskBase {
public:
    std::vector<std::string> conditionLabels;
    std::vector<std::vector<boost::filesystem::path>> conditionFiles;
    boost::filesystem::path mergedGtfFile, referenceFastaFile, gtfMaskFile;
    bool timeSeries = false;
    int libraryType = 0, dispersionMethod = 0, normalizationMethod = 0;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    ExeArgs exeArgs;
    void operator()() const;
};

class ThreadedCuffquantService : public TaskBase {
public:
    boost::filesystem::path samBamFile, gtfTranscriptsFile, gtfMaskFile, referenceFastaFile;
    int libraryType = 0;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    ExeArgs exeArgs;
    void operator()() const;
};

class ThreadedCuffnormService : public TaskBase {
public:
    std::vector<std::string> conditionLabels;
    std::vector<std::vector<boost::filesystem::path>> conditionFiles;
    boost::filesystem::path mergedGtfFile, normStandardsFile;
    int libraryType = 0, normalizationMethod = 0;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    ExeArgs exeArgs;
    void operator()() const;
};

class ThreadedFastQcService : public TaskBase {
public:
    std::vector<boost::filesystem::path> fastqFiles;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    void operator()() const;
};

class ThreadedVariantCallingWithSamtoolsService : public TaskBase {
public:
    boost::filesystem::path samBamFile, referenceFastaFile;
    std::string minimumReadDepth, maximumReadDepth, minimumAlternateReads;
    boost::filesystem::path resultsFolder;
    std::string runId, runDescription;
    void operator()() const;
};

} // namespace vxr::tasks
