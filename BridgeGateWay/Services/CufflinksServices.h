// The Cufflinks family of RNA-Seq runners: Cufflinks and Cuffquant (one alignment each, made a
// sorted, indexed BAM by the samtools workflow first), Cuffmerge (merging transcript assemblies),
// Cuffdiff and Cuffnorm (conditions of replicates: alignments through the samtools workflow,
// Cuffquant's ".cxb" files copied under fresh names).
//
// Debian has none of these tools: they are the user's to install into the tool root (lower-case
// names; a "cuffquant" is taken where the tool root has no "Cuffquant").
//
// Results folders: <root>/Cufflinks/Run<id> (removed when the run is cancelled), and
// <root>/Cuffmerge|Cuffdiff|Cuffquant|Cuffnorm/Run<id> (kept). Each tool runs in its results folder
// with its output and errors appended to the run log.
#pragma once

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/SamtoolsService.h"
#include "BridgeGateWay/Services/ToolVersion.h"
#include "Model/ServicePaths.h"
#include "Utilities/Log.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Services {

// A tool that prints "<label><major>.<minor>.<patch>" on standard error when run without
// arguments. Tool is a traits class: label, NotFound and Unsupported exception classes.
template <class Tool>
class LabelledCommand {
public:
    // Throws Tool::NotFound or Tool::Unsupported.
    LabelledCommand(boost::filesystem::path exe, ToolVersion required)
        : executable(std::move(exe))
        , version(detectVersion(executable))
    {
        // Runs after both members are set, so an object that exists has a startable tool of
        // sufficient version.
        validate(required, version);
    }

    // One minimum for the four tools that use this template; raising it here raises it for
    // Cufflinks, Cuffdiff, Cuffquant and Cuffnorm together.
    static ToolVersion supportedVersion() { return { 2, 2, 1, "" }; }
    static ToolVersion detectVersion(const boost::filesystem::path& exe)
    {
        try {
            return probeLabelledVersion(exe, Tool::label);
        } catch (const ExternalProcessNotFound&) {
            // Replaces the general exception with the tool's own, so the caller learns which tool
            // is missing. Other exceptions from the probe are not caught.
            throw typename Tool::NotFound();
        }
    }
    // Reads the version from text that is already at hand, without starting the tool.
    static ToolVersion parse(std::istream& stream) { return parseLabelledVersion(stream, Tool::label); }
    static void validate(const ToolVersion& required, const ToolVersion& detected)
    {
        // The minimum itself is accepted: with 2.2.1 required, 2.2.1 passes and 2.2.0 throws.
        if (isBelow(detected, required))
            throw typename Tool::Unsupported();
    }
    std::string detectedVersionString() const { return formatVersion(version); }
    const boost::filesystem::path& exe() const { return executable; }

private:
    // Must stay before version, whose initialiser runs the tool through this member after the
    // parameter has been moved from.
    boost::filesystem::path executable;
    ToolVersion version;
};

// A traits struct that is used only as a template argument, never as an object. A further tool
// needs the same three names: label, NotFound and Unsupported.
struct CufflinksTool {
    // The label ends with the "v", so in "cufflinks v2.2.1" the number begins right behind it.
    static constexpr const char* label = "cufflinks v";
    using NotFound = CufflinksExternalProcessNotFound;
    using Unsupported = CufflinksUnsupportedVersion;
};
struct CuffdiffTool {
    static constexpr const char* label = "cuffdiff v";
    using NotFound = CuffdiffExternalProcessNotFound;
    using Unsupported = CuffdiffUnsupportedVersion;
};
struct CuffquantTool {
    static constexpr const char* label = "cuffquant v";
    using NotFound = CuffquantExternalProcessNotFound;
    using Unsupported = CuffquantUnsupportedVersion;
};
struct CuffnormTool {
    static constexpr const char* label = "cuffnorm v";
    using NotFound = CuffnormExternalProcessNotFound;
    using Unsupported = CuffnormUnsupportedVersion;
};

// The option words of the codes the front end passes; a code outside a table gives no word.
std::string libraryTypeFromCode(int code, const std::string& unchanged);
// Returns unchanged for an unknown code, so passing the current value as unchanged leaves a
// setting as it was.
std::string normalizationMethodFromCode(int code, const std::string& unchanged);
std::string dispersionMethodFromCode(int code, const std::string& unchanged);

} // namespace Services

using CufflinksCommand = Services::LabelledCommand<Services::CufflinksTool>;
using CuffdiffCommand = Services::LabelledCommand<Services::CuffdiffTool>;
using CuffquantCommand = Services::LabelledCommand<Services::CuffquantTool>;
using CuffnormCommand = Services::LabelledCommand<Services::CuffnormTool>;

// cuffmerge is only checked for being startable.
class CuffmergeCommand {
public:
    // Throws CuffmergeExternalProcessNotFound, so an object that exists had a startable tool when
    // it was built.
    explicit CuffmergeCommand(boost::filesystem::path exe);
    // CuffmergeExternalProcessNotFound when exe cannot be started.
    static void detectExePresence(const boost::filesystem::path& exe);
    const boost::filesystem::path& exe() const { return executable; }

private:
    boost::filesystem::path executable;
};

// Carries the run's input files along with its folders. Here the results folder is the one of
// ServicePaths itself, unlike in the classes derived from CufflinksFamilyPaths.
class CufflinksPaths : public ServicePaths {
public:
    CufflinksPaths(const boost::filesystem::path& alignment, const boost::filesystem::path& gtfReference,
        const boost::filesystem::path& gtfTranscripts, const boost::filesystem::path& gtfMask,
        const boost::filesystem::path& referenceFasta, const boost::filesystem::path& root, const std::string& runId);
    static boost::filesystem::path exe();
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig("Cufflinks"); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig("Cufflinks"); }

    // gtfReference, gtfTranscripts, gtfMask and referenceFasta may be empty, which leaves their
    // option off the command line. alignment goes to the samtools workflow, not to Cufflinks
    // directly.
    boost::filesystem::path alignment, gtfReference, gtfTranscripts, gtfMask, referenceFasta;
};

// The members whose results folder is <root>/<tool folder>/Run<id>, kept after a cancel.
class CufflinksFamilyPaths : public ServicePaths {
public:
    CufflinksFamilyPaths(const std::string& toolFolder, const boost::filesystem::path& root, const std::string& runId);
    // Use this and not the inherited resultsDir(), whose folder is not made for these tools.
    boost::filesystem::path toolResultsDir() const { return ownResults; }
    // Named after the tool folder: "Cuffdiff" logs to "Cuffdiff.log" inside the run's results
    // folder.
    boost::filesystem::path toolLogPath() const { return ownResults / (toolFolder + ".log"); }

private:
    std::string toolFolder;
    boost::filesystem::path ownResults;
};

// Has no config paths, since Cuffmerge takes no user or default arguments.
class CuffmergePaths : public CufflinksFamilyPaths {
public:
    CuffmergePaths(const boost::filesystem::path& root, const std::string& runId) : CufflinksFamilyPaths("Cuffmerge", root, runId) { }
    static boost::filesystem::path exe();
    boost::filesystem::path cuffMergeResultsDir() const { return toolResultsDir(); }
    boost::filesystem::path cuffMergeLogPath() const { return toolLogPath(); }
};

// Cuffdiff's run itself keeps a plain CufflinksFamilyPaths in its base; this class serves it for
// the executable and the config files.
class CuffdiffPaths : public CufflinksFamilyPaths {
public:
    CuffdiffPaths(const boost::filesystem::path& root, const std::string& runId) : CufflinksFamilyPaths("Cuffdiff", root, runId) { }
    static boost::filesystem::path exe();
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig("Cuffdiff"); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig("Cuffdiff"); }
};

class CuffquantPaths : public CufflinksFamilyPaths {
public:
    CuffquantPaths(const boost::filesystem::path& root, const std::string& runId) : CufflinksFamilyPaths("Cuffquant", root, runId) { }
    static boost::filesystem::path exe();
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig("Cuffquant"); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig("Cuffquant"); }
};

class CuffnormPaths : public CufflinksFamilyPaths {
public:
    CuffnormPaths(const boost::filesystem::path& root, const std::string& runId) : CufflinksFamilyPaths("Cuffnorm", root, runId) { }
    static boost::filesystem::path exe();
    static boost::filesystem::path userConfig() { return ServicePaths::userConfig("Cuffnorm"); }
    static boost::filesystem::path defaultConfig() { return ServicePaths::defaultConfig("Cuffnorm"); }
};

// One object is one run: the constructor checks the tools and opens the log, run() sorts the
// alignment and then starts Cufflinks. Cancelling goes through the terminator shared by the tool
// kind, so it needs no object.
class CufflinksService {
public:
    CufflinksService(const std::string& runId, const std::string& description, const boost::filesystem::path& alignment,
        const boost::filesystem::path& gtfReference, const boost::filesystem::path& gtfTranscripts,
        const boost::filesystem::path& gtfMask, const boost::filesystem::path& referenceFasta, int libraryTypeCode,
        const boost::filesystem::path& root, ExeArgs arguments);
    // Deleting the copies keeps one object to one enrollment, folder and log. No move is generated
    // either, so the object stays where it was built.
    CufflinksService(const CufflinksService&) = delete;
    CufflinksService& operator=(const CufflinksService&) = delete;

    void run();
    Services::process::args cufflinksArguments() const;
    // Changes what the next cufflinksArguments() call writes, so a call after run() has started
    // the tool has no effect on that run.
    void determineLibraryTypeFromCode(int code) { libraryType = Services::libraryTypeFromCode(code, libraryType); }
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();
    boost::filesystem::path resultsDir() const { return paths.resultsDir(); }

private:
    // Declared first, so it is in place before the tool probes and is released last, after
    // samtools and the log are gone.
    Services::TerminatorEnrollment enrollment;
    CufflinksCommand command;
    CufflinksPaths paths;
    // Held for the check its constructor makes; the sorting itself goes through samtools below.
    Services::SamtoolsCommand samtoolsCheck;
    HXUtilities::Log log;
    ExeArgs arguments;
    std::string libraryType;
    // Must stay below log, which its constructor is given, and is therefore also destroyed before
    // it.
    Services::SamtoolsService samtools;
};

// Follows the same course as CufflinksService but keeps its results in a folder of its own, and
// passes the transcripts as a file by position instead of behind an option.
class CuffquantService {
public:
    CuffquantService(const std::string& runId, const std::string& description, const boost::filesystem::path& alignment,
        const boost::filesystem::path& gtfTranscripts, const boost::filesystem::path& gtfMask,
        const boost::filesystem::path& referenceFasta, int libraryTypeCode, const boost::filesystem::path& root,
        ExeArgs arguments);
    CuffquantService(const CuffquantService&) = delete;
    CuffquantService& operator=(const CuffquantService&) = delete;

    void run();
    Services::process::args cuffquantArguments() const;
    void determineLibraryTypeFromCode(int code) { libraryType = Services::libraryTypeFromCode(code, libraryType); }
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();
    // Gives the tool's own folder; paths.resultsDir() would name the one of the Cufflinks base.
    boost::filesystem::path resultsDir() const { return paths.toolResultsDir(); }

private:
    Services::TerminatorEnrollment enrollment;
    CuffquantCommand command;
    CuffquantPaths paths;
    // gtfMask and referenceFasta may be empty and then add no option, while gtfTranscripts is
    // passed in any case.
    boost::filesystem::path alignment, gtfTranscripts, gtfMask, referenceFasta;
    Services::SamtoolsCommand samtoolsCheck;
    HXUtilities::Log log;
    ExeArgs arguments;
    std::string libraryType;
    Services::SamtoolsService samtools;
};

// The one member of the family without a samtools step: its inputs are assemblies, which run()
// writes into a list file, and that list is what Cuffmerge is given.
class CuffmergeService {
public:
    CuffmergeService(const std::string& runId, const std::string& description, std::vector<boost::filesystem::path> gtfFiles,
        const boost::filesystem::path& gtfReference, const boost::filesystem::path& referenceFasta,
        const std::string& minIsoformFraction, const boost::filesystem::path& root);
    CuffmergeService(const CuffmergeService&) = delete;
    CuffmergeService& operator=(const CuffmergeService&) = delete;

    void run();
    // Names the list file but does not write it; run() does that first.
    Services::process::args arguments() const;
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();
    boost::filesystem::path resultsDir() const { return paths.cuffMergeResultsDir(); }

private:
    Services::TerminatorEnrollment enrollment;
    CuffmergeCommand command;
    CuffmergePaths paths;
    // Written to the list one path per line, in the caller's order.
    std::vector<boost::filesystem::path> gtfFiles;
    boost::filesystem::path gtfReference;
    boost::filesystem::path referenceFasta;
    std::string minIsoformFraction;
    HXUtilities::Log log;
    // Lies in the results folder, so paths has to be declared above it.
    boost::filesystem::path listFile;
};

// What Cuffdiff and Cuffnorm share: conditions of replicates prepared for the tool.
class CuffConditionsRun {
public:
    CuffConditionsRun(const CuffConditionsRun&) = delete;
    CuffConditionsRun& operator=(const CuffConditionsRun&) = delete;

    // Replaces an existing target, and throws boost's filesystem_error when the copy fails.
    void copyFile(const boost::filesystem::path& source, const boost::filesystem::path& target);
    boost::filesystem::path resultsDir() const { return paths.toolResultsDir(); }
    // Empty until runTool has worked through the conditions, and then in their order. The
    // reference is good only as long as this object lives.
    const std::vector<std::vector<boost::filesystem::path>>& preparedInputs() const { return prepared; }

protected:
    // The folders are made first, then the tool is checked (checkedToolVersion gives its version
    // text or throws), then the log is opened and samtools checked.
    CuffConditionsRun(Services::Terminator& terminator, const char* toolFolder, const std::string& runId,
        const boost::filesystem::path& root, const std::function<std::string()>& checkedToolVersion,
        const std::string& description, std::vector<std::string> labels,
        std::vector<std::vector<boost::filesystem::path>> conditions, const boost::filesystem::path& transcripts,
        ExeArgs arguments);
    // Prepares every input, then runs the tool unless cancelled.
    void runTool(const std::string& toolName, const boost::filesystem::path& exe, const std::function<Services::process::args()>& arguments);
    std::string joinedLabels() const;
    void appendConditions(Services::process::args& list) const;

    Services::TerminatorEnrollment enrollment;
    // The terminator of the derived tool's kind, handed in by reference because the shared code
    // cannot know which tool it serves.
    Services::Terminator& terminator;
    CufflinksFamilyPaths paths;
    // Fetched after the folders are made and before the log is opened; serves the opening line of
    // the log.
    std::string toolVersion;
    // One label per condition is expected, in the same order, since both lists reach the tool by
    // position.
    std::vector<std::string> labels;
    std::vector<std::vector<boost::filesystem::path>> conditions;
    boost::filesystem::path transcripts;
    HXUtilities::Log log;
    ExeArgs userArguments;
    Services::SamtoolsService samtools;
    // What the tool really reads: sorted BAM files and the copies of ".cxb" files, grouped as in
    // conditions. Filled by runTool and read by appendConditions.
    std::vector<std::vector<boost::filesystem::path>> prepared;
    // This and normalizationMethod are set in the derived constructors, from codes the base does
    // not see.
    std::string libraryType;
    std::string normalizationMethod;
};

class CuffdiffService : public CuffConditionsRun {
public:
    // Three codes of type int stand side by side, library type, dispersion, normalization; a
    // swapped pair would compile and choose a wrong word.
    CuffdiffService(const std::string& runId, const std::string& description, std::vector<std::string> labels,
        std::vector<std::vector<boost::filesystem::path>> conditions, const boost::filesystem::path& transcripts,
        const boost::filesystem::path& fragBiasGenome, const boost::filesystem::path& mask, bool timeSeries,
        int libraryTypeCode, int dispersionCode, int normalizationCode, const boost::filesystem::path& root, ExeArgs arguments);

    void run();
    Services::process::args arguments() const;
    static void cancel();
    static void verifyAvailable();
    // Hides the base's data member of the same name: terminator() in this class is the static
    // function, while the base's own methods use the reference.
    static Services::Terminator& terminator();

private:
    // An empty path here or in mask leaves its option out.
    boost::filesystem::path fragBiasGenome;
    boost::filesystem::path mask;
    bool timeSeries;
    // Kept here and not in the base, because Cuffnorm's command line has no dispersion method.
    std::string dispersionMethod;
};

// Differs from Cuffdiff in its options alone; preparing the inputs, cancelling and logging are the
// base's.
class CuffnormService : public CuffConditionsRun {
public:
    CuffnormService(const std::string& runId, const std::string& description, std::vector<std::string> labels,
        std::vector<std::vector<boost::filesystem::path>> conditions, const boost::filesystem::path& transcripts,
        const boost::filesystem::path& normStandards, int libraryTypeCode, int normalizationCode,
        const boost::filesystem::path& root, ExeArgs arguments);

    void run();
    Services::process::args arguments() const;
    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

private:
    // May be empty, and then no standards file is passed.
    boost::filesystem::path normStandards;
};
