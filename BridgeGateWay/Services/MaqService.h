// Maq: aligning short reads to one reference handed over as base codes, the consensus handed back
// as FASTQ (a read-only mapping of "consensus.fq"), optional SNP calling with its HTML report, and
// opening a finished run in Maqview.
//
// Run folders (package "Maq"): data folder <temp>/MaqTemp<id> (copies of the reads, the binary
// inputs), results folder <root>/Maq/Run<id> ("reference.fasta", "alignment.map",
// "consensus.cns", "consensus.fq", "alignment.txt", "Maq.log"). The run id is always new.
//
// maq is "maq" in the tool root; its SNP filter is the Perl script "maq.pl", looked for in
// /usr/local/bin and, where Debian puts it, in the tool root.
//
// SNP calling is an extra: its failure never fails the run, but the run log says that it failed
// (the alignment part's success is not extended to it), and a cancelled run calls no SNPs.
#pragma once

#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/ToolVersion.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MaqPaths : public ServicePaths {
public:
    // An empty first reads file takes the second one's place.
    MaqPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root);
    MaqPaths(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, const std::string& runId);

    Services::process::args alignmentArguments() const;
    bool isPairedReadConfig() const { return !firstReads.empty() && !secondReads.empty(); }
    std::optional<Services::process::arg> snpPairedReadArg() const;
    Services::process::args snpFilterArgs() const;
    boost::filesystem::path snpAllVariantPositionFile() const { return resultPath("allVariantPositions.txt"); }
    const boost::filesystem::path& firstReadsFile() const { return firstReads; }
    const boost::filesystem::path& secondReadsFile() const { return secondReads; }

    static bool isPackagedPath(const boost::filesystem::path& runFolder);
    static bool isExeInReadweaverExternalToolsDir();
    static boost::filesystem::path exe();
    static boost::filesystem::path snpFilter_exe();
    // The SNP filter script handed to Perl (none when the tools are in the external-tools folder).
    static std::optional<boost::filesystem::path> snpFilterScript();

private:
    boost::filesystem::path firstReads;
    boost::filesystem::path secondReads;
};

// maq's usage on standard error carries "Version: 0.7.1"; the run needs at least 0.7.0.
class MaqCommand {
public:
    // Throws ExternalProcessNotFound or UnsupportedVersion.
    MaqCommand(boost::filesystem::path exe, Services::ToolVersion required);

    static Services::ToolVersion supportedVersion() { return { 0, 7, 0, "" }; }
    static Services::ToolVersion detectVersion(const boost::filesystem::path& exe);
    static Services::ToolVersion parse(std::istream& stream) { return Services::parseLabelledVersion(stream, "Version: "); }
    static void validate(const Services::ToolVersion& required, const Services::ToolVersion& detected);
    // "%1%.%2%.%3%": the three numbers only.
    std::string detectedVersionString() const;
    const boost::filesystem::path& exe() const { return executable; }

private:
    boost::filesystem::path executable;
    Services::ToolVersion version;
};

class MaqService {
public:
    // consensus begin, consensus end, run key.
    using ResultCallback = std::function<void(const char*, const char*, const char*)>;

    MaqService(const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& dataHome, const std::string& description);
    MaqService(const MaqService&) = delete;
    MaqService& operator=(const MaqService&) = delete;

    void run(const std::string& referenceName, const Services::BaseCodes& referenceBases, ResultCallback callback);
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

    void copyInputFiles();
    void writeReferenceFile(const std::string& referenceName, const Services::BaseCodes& referenceBases);
    void convertInputFiles();
    void runAlignment();
    void convertOutputToUsefulFormats();
    void invokeCallback(ResultCallback callback);
    void copyFile(const boost::filesystem::path& source, const boost::filesystem::path& target);
    Services::process::args alignmentArgs() const;
    boost::filesystem::path referenceUsedInAlignment() const { return paths.dataPath("reference.bfa"); }
    boost::filesystem::path fastqConsensusFile() const { return paths.resultPath("consensus.fq"); }
    boost::filesystem::path dataPath(const std::string& name) const { return paths.dataDir() / name; }
    boost::filesystem::path resultPath(const std::string& name) const { return paths.resultsDir() / name; }
    std::string runKey() const { return paths.key(); }

    static std::vector<boost::filesystem::path> tabletArgs(const boost::filesystem::path& runFolder);
    static Services::process::args maqindexArgs(const boost::filesystem::path& runFolder);
    static Services::process::args maqviewArgs(const boost::filesystem::path& runFolder);

protected:
    // The alignment part of a run: true when it completed (the callback has had the consensus),
    // false when it was cancelled. The log is not marked completed.
    bool runPipeline(const std::string& referenceName, const Services::BaseCodes& referenceBases, ResultCallback callback);

    struct Launch {
        Services::process::args arguments;
        std::optional<boost::filesystem::path> standardOutputFile;
    };
    // Logs and starts every launch, then waits for all of them in order; ExternalProcessFailed when
    // any failed. A failure to start waits for the ones already started first.
    void runTogether(const std::vector<Launch>& launches);
    // Logs, starts and waits through the terminator.
    void runWaited(const boost::filesystem::path& exe, const Services::process::args& arguments,
        const std::optional<boost::filesystem::path>& standardOutputFile);

    Services::TerminatorEnrollment enrollment;
    MaqCommand command;
    MaqPaths paths;
    HXUtilities::Log log;
};

class MaqWithSnpsService : public MaqService {
public:
    using MaqService::MaqService;

    void run(const std::string& referenceName, const Services::BaseCodes& referenceBases, ResultCallback callback);
    void runSnpAnalysis();
    void runPileupAnalysis();
    void writeReport();
    Services::process::args snpAnalysisArgs() const;
    Services::process::args snpPileupArgs() const;
    boost::filesystem::path snpFilteredVariantPositionFile() const { return paths.resultPath("filteredSNPs.txt"); }
    boost::filesystem::path snpPileupFile() const { return paths.resultPath("filteredSNPspileup.txt"); }
};

// Opens a finished Maq run in Maqview: maqindex converts its consensus and alignment, then maqview
// is started and left running. The log is "Maqview.log" in the run folder.
class MaqviewService {
public:
    // ExternalDataHomeDNE when nothing exists at runFolder.
    explicit MaqviewService(const boost::filesystem::path& runFolder);

    void viewInMaqview();
    // ExternalProcessNotRecognized unless the folder is a run folder inside "Maq".
    Services::process::args maqindexArguments() const;
    Services::process::args maqviewArguments() const;

    static boost::filesystem::path maqIndex();
    static boost::filesystem::path maqView();
    static bool isExeInReadweaverExternalToolsDir();

private:
    boost::filesystem::path runFolder;
};
