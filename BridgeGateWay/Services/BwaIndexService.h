// Building a BWA index into <data home>/<folder name>/<name>: the reference FASTA (copied, or
// written from a project sequence), "Notes.txt", "uid_info", and the index files under the prefix
// <name>/<name>. BwaIndexer is the persistent build, with its own log "<folder name>.log" in the
// index folder; the BWA-MEM run uses BwaIndexService on its own run log for a temporary index.
//
// A cancelled build is never reported as complete: the index files bwa had begun are removed and
// the persistent build's log closes as cancelled (its marker is "FAILED", never "SUCCESS"), so no
// partial index is offered. The service never marks a log it does not own as completed: the owner
// does that once its own later steps have succeeded.
//
// The name and the folder name become folders and bwa's prefix argument, so both are checked
// (checkedToolName) before anything is created.
#pragma once

#include "BridgeGateWay/Services/BwaTools.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <string>

class BwaIndexService {
public:
    BwaIndexService(const std::string& name, const boost::filesystem::path& fastaFile, const boost::filesystem::path& dataHome,
        const std::string& folderName, HXUtilities::Log& log);
    BwaIndexService(const std::string& name, const std::string& sequenceName, const Services::BaseCodes& bases,
        const std::string& referenceFileName, const boost::filesystem::path& dataHome, const std::string& folderName,
        HXUtilities::Log& log);
    BwaIndexService(const BwaIndexService&) = delete;
    BwaIndexService& operator=(const BwaIndexService&) = delete;

    // Notes, identity file, index. Returns false when the build was cancelled (its partial index
    // files are then removed).
    bool run() const;
    void indexReference() const;
    Services::process::args indexArgs() const;
    void writeNotes() const;
    void copyFile(const boost::filesystem::path& source, const boost::filesystem::path& target) const;
    void writeReferenceFile(const std::string& referenceFileName, const std::string& sequenceName,
        const Services::BaseCodes& bases);

    const boost::filesystem::path& indexFolder() const { return folder; }
    const boost::filesystem::path& referenceFile() const { return reference; }

    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

private:
    Services::TerminatorEnrollment enrollment;
    BwaCommand command;
    std::string name;
    std::string sequenceName;
    boost::filesystem::path reference;
    boost::filesystem::path dataHome;
    std::string folderName;
    boost::filesystem::path folder;
    HXUtilities::Log& log;
};

class BwaIndexer {
public:
    BwaIndexer(const std::string& name, const boost::filesystem::path& fastaFile, const boost::filesystem::path& dataHome,
        const std::string& folderName, const std::string& description);
    BwaIndexer(const std::string& name, const std::string& sequenceName, const Services::BaseCodes& bases,
        const std::string& referenceFileName, const boost::filesystem::path& dataHome, const std::string& folderName,
        const std::string& description);

    // The service's run; marks the log completed, or cancelled.
    void run();
    // Whether run() ended on a cancel.
    bool cancelled() const { return log.currentState() == HXUtilities::Log::Canceled; }
    void headerLog(const std::string& description);

private:
    static boost::filesystem::path openedFolder(const boost::filesystem::path& dataHome, const std::string& folderName,
        const std::string& name);

    HXUtilities::Log log;
    BwaIndexService service;
};
