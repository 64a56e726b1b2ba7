// A GSNAP alignment run, against a temporary GMAP database of a reference that Readweaver hands
// over (a Calltally consensus then goes back through the consensus-ready function) or against a
// persistent database. Optional analyses (SNP-tolerant 1, methylation 2 and 5, RNA-tolerant 6
// and 7) add index files, one more gsnap run into a text file and its HTML report; the SAM output
// always ends as "sorted_alignment.bam" with its index in <root>/GSNAP/Run<id>.
//
// The run log is marked completed only when nothing was cancelled up to the end of the run: a
// cancel that arrives during the consensus, the BAM conversion or the report still ends the run as
// cancelled, never as a success.
#pragma once

#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/GsnapTools.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/SamtoolsService.h"
#include "Utilities/Log.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct GsnapArgs {
    std::int32_t qualityEncoding = 2;
    ExeArgs exeArgs;

    Services::process::args asArgs() const;
    std::string qualityProtocol() const;
    std::string nthreads() const;
};

class GsnapService {
public:
    using ConsensusReady = std::function<void()>;

    GsnapService(int analysisType, int unalignedReadsOption, const boost::filesystem::path& snpFile,
        const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads, GsnapArgs args,
        const boost::filesystem::path& dataHome, const std::string& runId, const std::string& description,
        const std::string& referenceName, const Services::BaseCodes& referenceBases, ConsensusReady consensusReady);
    GsnapService(int analysisType, int unalignedReadsOption, const boost::filesystem::path& snpFile,
        const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads, GsnapArgs args,
        const boost::filesystem::path& dataHome, const std::string& runId, const std::string& description,
        const std::string& referenceName, const boost::filesystem::path& databaseFolder);
    virtual ~GsnapService() = default;
    GsnapService(const GsnapService&) = delete;
    GsnapService& operator=(const GsnapService&) = delete;

    virtual void generateConsensusAndReturnReferenceToReadweaver(unsigned long referenceLength, ConsensusReady function);

    void runWithCreateDatabase();
    void runWithProvidedDatabase();
    static void cancel();
    static void verifyAvailable();
    static std::vector<boost::filesystem::path> tabletArgs(const boost::filesystem::path& resultsFolder);
    static Services::Terminator& terminator();

    void writeNotes(std::string text);
    Services::process::args defaultCommandLineArgs(const GsnapArgs& arguments) const;
    void makePairedFile();
    // Interleaves two FASTA files of one header line and one sequence line per record. Throws
    // std::runtime_error for a damaged file, differing record counts, a record of several
    // sequence lines, or mates whose names differ (ignoring a final "/1" and "/2").
    static void fastaInterleave(std::istream& first, std::istream& second, std::ostream& output);
    void writeReferenceFile(const std::string& name, const Services::BaseCodes& bases);
    void generateDatabase();
    void determineAnalysisAndGenerateAdditionalIndexFiles(Services::process::args& arguments, boost::filesystem::path& output,
        std::string& label);
    void generateAnalysisAndUnalignedFiles(Services::process::args& arguments, boost::filesystem::path& output, std::string& label);
    void runAlignment(const Services::process::args& arguments, const boost::filesystem::path& output, const std::string& label);
    void bamifyResultingSamFile(const boost::filesystem::path& sam);
    void createExtraHtmlReport();
    boost::filesystem::path referencePath() const;
    boost::filesystem::path consensusPath() const { return paths.dataPath("consensus.bin"); }
    const GsnapPaths& runPaths() const { return paths; }

private:
    void openingLines(const std::string& description);
    void runPipeline(bool temporaryDatabase);
    void finish(bool withConsensus);
    bool cancelledHere();

    Services::TerminatorEnrollment enrollment;
    int analysisType;
    int unalignedReadsOption;
    boost::filesystem::path snpFile;
    GsnapCommand command;
    GsnapPaths paths;
    HXUtilities::Log log;
    std::string referenceName;
    Services::BaseCodes referenceBases;
    ConsensusReady consensusReady;
    std::string persistentDatabase;
    std::string databaseName;
    GsnapArgs args;
    Services::SamtoolsService samtools;
};
