// The Cufflinks-family runners.
#include "BridgeGateWay/Services/CufflinksServices.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "Utilities/Paths.h"
#include "Utilities/ProcessorCount.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace {

// Both path classes pass this name to ServicePaths, so the ServicePaths part of Cuffdiff,
// Cuffquant, Cuffnorm and Cuffmerge is set up as Cufflinks too; what sets them apart is their own
// tool folder.
const char* const kPackage = "Cufflinks";

// The lookup for the whole family: whether the tool lies in the external tools folder is asked
// first, and the answer decides which path ServicePaths::exe gives.
fs::path familyExe(const std::string& name)
{
    return ServicePaths::exe(ServicePaths::isExeInReadweaverExternalToolsDir(kPackage, name), kPackage, name);
}

std::string processorCount() { return std::to_string(HXUtilities::physicalProcessorCount()); }

// The start of the Cufflinks and Cuffquant command lines. The user's options follow the fixed
// ones, and the callers append file options and input files after them. Cuffdiff and Cuffnorm
// build their own lists because they add further method words.
Services::process::args commonArguments(const std::string& libraryType, const ExeArgs& userArguments)
{
    Services::process::args list { "--quiet", "--no-update-check", "--num-threads", processorCount(), "--library-type", libraryType };
    list += userArguments.asSeparateArgs();
    return list;
}

// An empty path means that the file was not given, and then neither the option nor a value is
// added. Otherwise two separate arguments result: "-b" and "/data/genome.fa", not one joined word.
void addOption(Services::process::args& list, const char* option, const fs::path& file)
{
    if (!file.empty()) {
        list += option;
        list += file;
    }
}

void checkSamtools() { Services::SamtoolsCommand::validate(Services::SamtoolsCommand::supportedVersion(),
    Services::SamtoolsCommand::detectVersion(SamtoolsPaths::exe())); }

// Works for a Command with static supportedVersion, detectVersion and validate. CuffmergeCommand
// has none of these, so Cuffmerge is checked through detectExePresence instead. No run folder or
// log is made here.
template <class Command>
void checkTool(const fs::path& exe)
{
    // The required version goes first and the detected one second. LabelledCommand takes both as
    // ToolVersion, so swapping them would compile and turn the test round.
    Command::validate(Command::supportedVersion(), Command::detectVersion(exe));
}

void checkDefaultArguments(const fs::path& defaultConfig)
{
    try {
        // The parsed arguments are dropped; what counts is whether reading the file throws.
        ExeArgs::from(defaultConfig);
    } catch (const std::exception&) {
        throw Services::ServiceInstallationError();
    }
}

// The tool step every runner of the family ends with: the header, the command line, the tool in
// its results folder with its output in the log. A cancel that arrives before the start or while
// the tool runs ends the run as cancelled, never as completed.
bool runFamilyTool(HXUtilities::Log& log, Services::Terminator& terminator, const std::string& title, const fs::path& exe,
    const Services::process::args& arguments, const fs::path& folder)
{
    log << HXUtilities::Log::Header(title);
    Services::runLoggedStep(log, terminator, { exe, arguments, folder, std::nullopt, false });
    // False means cancelled, not failed. A failing run that was not cancelled leaves runLoggedStep
    // as an exception, so callers may treat false as a cancel and need no third outcome.
    return !terminator.isCanceled();
}

} // namespace

namespace Services {

// The code is the index into the table, so the order of the words is a contract with the caller: 0
// gives "fr-unstranded", 1 gives "fr-firststrand", 6 gives "transfrags", while -1 and 7 give back
// unchanged. The bound in the test must grow with the table.
std::string libraryTypeFromCode(int code, const std::string& unchanged)
{
    static const char* const words[] = { "fr-unstranded", "fr-firststrand", "fr-secondstrand", "ff-unstranded", "ff-firststrand",
        "ff-secondstrand", "transfrags" };
    return code >= 0 && code < 7 ? words[code] : unchanged;
}

// Same scheme with three words: code 2 gives "quartile", code 3 gives back unchanged.
std::string normalizationMethodFromCode(int code, const std::string& unchanged)
{
    static const char* const words[] = { "geometric", "classic-fpkm", "quartile" };
    return code >= 0 && code < 3 ? words[code] : unchanged;
}

// Same scheme with four words: code 3 gives "poisson", code 4 gives back unchanged.
std::string dispersionMethodFromCode(int code, const std::string& unchanged)
{
    static const char* const words[] = { "pooled", "blind", "per-condition", "poisson" };
    return code >= 0 && code < 4 ? words[code] : unchanged;
}

} // namespace Services

CuffmergeCommand::CuffmergeCommand(fs::path exe)
    : executable(std::move(exe))
{
    // The member is probed, not the parameter, which has been moved from by now.
    detectExePresence(executable);
}

void CuffmergeCommand::detectExePresence(const fs::path& exe)
{
    try {
        // The text that comes back is ignored, because this check reads no version. Only a tool
        // that cannot be started is turned into Cuffmerge's own exception; other exceptions pass
        // through as they are.
        Services::readToolOutput(exe, {}, Services::ProbedStream::StandardError);
    } catch (const Services::ExternalProcessNotFound&) {
        throw Services::CuffmergeExternalProcessNotFound();
    }
}

// The base class makes the results folder during construction, so creating this object already
// touches the disk. The five leading files share one type, and the compiler will not notice two of
// them swapped.
CufflinksPaths::CufflinksPaths(const fs::path& alignment, const fs::path& gtfReference, const fs::path& gtfTranscripts,
    const fs::path& gtfMask, const fs::path& referenceFasta, const fs::path& root, const std::string& runId)
    : ServicePaths(kPackage, root, runId, CreateResultsDirectory)
    , alignment(alignment)
    , gtfReference(gtfReference)
    , gtfTranscripts(gtfTranscripts)
    , gtfMask(gtfMask)
    , referenceFasta(referenceFasta)
{
}

fs::path CufflinksPaths::exe() { return familyExe("cufflinks"); }

// The base is told to make no results folder, since these tools keep theirs elsewhere: root "/r",
// tool folder "Cuffdiff" and run 7 give "/r/Cuffdiff/Run7". The base must be built first, as
// idSubDir belongs to it.
CufflinksFamilyPaths::CufflinksFamilyPaths(const std::string& toolFolder, const fs::path& root, const std::string& runId)
    : ServicePaths(kPackage, root, runId, NoResultsDirectory)
    , toolFolder(toolFolder)
    , ownResults(root / toolFolder / idSubDir("Run"))
{
    // Missing parents are made too, and an existing folder is no error. The folder must stand
    // before the log is opened in it and before the tool is started there.
    fs::create_directories(ownResults);
}

fs::path CuffmergePaths::exe() { return familyExe("cuffmerge"); }
fs::path CuffdiffPaths::exe() { return familyExe("cuffdiff"); }
fs::path CuffnormPaths::exe() { return familyExe("cuffnorm"); }

fs::path CuffquantPaths::exe()
{
    // Written with a capital C; the tool installs itself in lower case.
    const fs::path written = familyExe("Cuffquant");
    const fs::path lower = familyExe("cuffquant");
    // The lower-case path is taken only when it exists and the other does not; with both or
    // neither present the capital C stays.
    return !fs::exists(written) && fs::exists(lower) ? lower : written;
}

// The terminator belongs to the kind of tool, not to one service object, which is why the static
// cancel() can reach a run without holding the object.
Services::Terminator& CufflinksService::terminator() { return Services::toolTerminator(Services::ToolKind::Cufflinks); }

// Initialisation follows the declaration order in the class. The Cufflinks version is checked
// before paths makes the results folder, so a missing or too old Cufflinks throws before that
// folder exists. The log needs paths, and samtools needs the log.
CufflinksService::CufflinksService(const std::string& runId, const std::string& description, const fs::path& alignment,
    const fs::path& gtfReference, const fs::path& gtfTranscripts, const fs::path& gtfMask, const fs::path& referenceFasta,
    int libraryTypeCode, const fs::path& root, ExeArgs arguments)
    : enrollment(terminator())
    , command(CufflinksPaths::exe(), CufflinksCommand::supportedVersion())
    , paths(alignment, gtfReference, gtfTranscripts, gtfMask, referenceFasta, root, runId)
    , samtoolsCheck(SamtoolsPaths::exe(), Services::SamtoolsCommand::supportedVersion())
    , log(paths.logPath())
    , arguments(std::move(arguments))
    , samtools(runId, root, log, terminator())
{
    log << "\n" << "Using Cufflinks version " << '"' << command.detectedVersionString() << '"' << "." << "\n" << description << "\n";
    determineLibraryTypeFromCode(libraryTypeCode);
}

// Call it after the samtools workflow has run, because the last argument is the sorted BAM that
// the workflow makes. The BAM is positional and follows the options.
Services::process::args CufflinksService::cufflinksArguments() const
{
    Services::process::args list = commonArguments(libraryType, arguments);
    // -g and -G differ only in case but not in effect: with -g the annotation guides the assembly,
    // with -G Cufflinks only quantifies the given transcripts.
    addOption(list, "-g", paths.gtfReference);
    addOption(list, "-G", paths.gtfTranscripts);
    addOption(list, "--mask-file", paths.gtfMask);
    addOption(list, "-b", paths.referenceFasta);
    list += samtools.sortedBamPath();
    return list;
}

void CufflinksService::run()
{
    // An exception from the workflow or from the tool passes straight through, and then neither
    // completed nor canceled is logged here.
    samtools.runSamtoolsWorkflow(paths.alignment);
    // The first test keeps Cufflinks from starting after a cancel during the samtools step. The
    // argument list stands behind the ||, so it is built after the workflow, and not at all when
    // cancelled.
    if (terminator().isCanceled()
        || !runFamilyTool(log, terminator(), "Running Cufflinks", command.exe(), cufflinksArguments(), paths.resultsDir())) {
        paths.canceled();
        log.canceled();
        return;
    }
    log.completed();
}

void CufflinksService::cancel() { terminator().cancel(); }

// Throws at the first check that fails, samtools before Cufflinks, and needs no service object, so
// no run folder or log is made.
void CufflinksService::verifyAvailable()
{
    checkSamtools();
    checkTool<CufflinksCommand>(CufflinksPaths::exe());
    checkDefaultArguments(CufflinksPaths::defaultConfig());
}

Services::Terminator& CuffquantService::terminator() { return Services::toolTerminator(Services::ToolKind::Cuffquant); }

// Built in the same order as Cufflinks: the tool is checked, then the folder made, then samtools
// checked, then the log opened. The input files are kept in the service itself, because
// CuffquantPaths knows only folders.
CuffquantService::CuffquantService(const std::string& runId, const std::string& description, const fs::path& alignment,
    const fs::path& gtfTranscripts, const fs::path& gtfMask, const fs::path& referenceFasta, int libraryTypeCode,
    const fs::path& root, ExeArgs arguments)
    : enrollment(terminator())
    , command(CuffquantPaths::exe(), CuffquantCommand::supportedVersion())
    , paths(root, runId)
    , alignment(alignment)
    , gtfTranscripts(gtfTranscripts)
    , gtfMask(gtfMask)
    , referenceFasta(referenceFasta)
    , samtoolsCheck(SamtoolsPaths::exe(), Services::SamtoolsCommand::supportedVersion())
    , log(paths.toolLogPath())
    , arguments(std::move(arguments))
    , samtools(runId, root, log, terminator())
{
    log << "\n" << "Using Cuffquant version " << '"' << command.detectedVersionString() << '"' << "." << "\n" << description << "\n";
    determineLibraryTypeFromCode(libraryTypeCode);
}

Services::process::args CuffquantService::cuffquantArguments() const
{
    Services::process::args list = commonArguments(libraryType, arguments);
    addOption(list, "--frag-bias-correct", referenceFasta);
    addOption(list, "--mask-file", gtfMask);
    // Cuffquant reads its two files by position, transcripts first and alignment second, so these
    // lines must keep their order and come last.
    list += gtfTranscripts;
    list += samtools.sortedBamPath();
    return list;
}

void CuffquantService::run()
{
    samtools.runSamtoolsWorkflow(alignment);
    // The tool has to run in toolResultsDir(). The inherited resultsDir() belongs to the base,
    // which was told not to make that folder.
    if (terminator().isCanceled()
        || !runFamilyTool(log, terminator(), "Running Cuffquant", command.exe(), cuffquantArguments(), paths.toolResultsDir())) {
        paths.canceled();
        log.canceled();
        return;
    }
    log.completed();
}

void CuffquantService::cancel() { terminator().cancel(); }

void CuffquantService::verifyAvailable()
{
    checkSamtools();
    checkTool<CuffquantCommand>(CuffquantPaths::exe());
    checkDefaultArguments(CuffquantPaths::defaultConfig());
}

Services::Terminator& CuffmergeService::terminator() { return Services::toolTerminator(Services::ToolKind::Cuffmerge); }

// The command is checked only for being startable, before the run folder is made. The list file's
// path is derived from paths, so paths must be declared earlier in the class.
CuffmergeService::CuffmergeService(const std::string& runId, const std::string& description, std::vector<fs::path> gtfFiles,
    const fs::path& gtfReference, const fs::path& referenceFasta, const std::string& minIsoformFraction, const fs::path& root)
    : enrollment(terminator())
    , command(CuffmergePaths::exe())
    , paths(root, runId)
    , gtfFiles(std::move(gtfFiles))
    , gtfReference(gtfReference)
    , referenceFasta(referenceFasta)
    , minIsoformFraction(minIsoformFraction)
    , log(paths.cuffMergeLogPath())
    , listFile(paths.cuffMergeResultsDir() / "gtf_list.txt")
{
    log << "\n" << "Using Cuffmerge" << "\n" << description << "\n";
    log.flush();
}

Services::process::args CuffmergeService::arguments() const
{
    Services::process::args list { "--num-threads", processorCount() };
    addOption(list, "--ref-gtf", gtfReference);
    // This option is passed in every run, and the fraction goes on as the caller wrote it, without
    // being parsed here.
    list += { "--min-isoform-fraction", minIsoformFraction };
    addOption(list, "--ref-sequence", referenceFasta);
    list += listFile;
    return list;
}

void CuffmergeService::run()
{
    if (!terminator().isCanceled()) {
        log << HXUtilities::Log::Header("WRITING REFERENCE FILE LIST");
        log << "Writing file " << Services::quotedPath(listFile) << "." << "\n";
        // The stream is local to this block, so it is flushed and closed before Cuffmerge starts
        // to read the list. Binary mode keeps the line ends a plain "\n" on Windows too.
        fs::ofstream list(listFile, std::ios::binary | std::ios::trunc);
        for (const fs::path& gtf : gtfFiles)
            list << gtf.string() << "\n";
    }
    if (terminator().isCanceled()
        || !runFamilyTool(log, terminator(), "Running Cuffmerge", command.exe(), arguments(), paths.cuffMergeResultsDir())) {
        paths.canceled();
        log.canceled();
        return;
    }
    log.completed();
}

void CuffmergeService::cancel() { terminator().cancel(); }

void CuffmergeService::verifyAvailable()
{
    // Cuffmerge has no version probe of its own, so the Cufflinks version is checked beside its
    // mere presence. There is no check of default arguments, since this service takes no ExeArgs.
    checkSamtools();
    checkTool<CufflinksCommand>(CufflinksPaths::exe());
    CuffmergeCommand::detectExePresence(CuffmergePaths::exe());
}

// The version comes through a function because it has to be fetched in the middle of this list,
// after paths has made the folders. A ready string would be computed by the derived class before
// this constructor starts.
CuffConditionsRun::CuffConditionsRun(Services::Terminator& terminator, const char* toolFolder, const std::string& runId,
    const fs::path& root, const std::function<std::string()>& checkedToolVersion, const std::string& description,
    std::vector<std::string> labels, std::vector<std::vector<fs::path>> conditions, const fs::path& transcripts,
    ExeArgs arguments)
    : enrollment(terminator)
    , terminator(terminator)
    , paths(toolFolder, root, runId)
    , toolVersion(checkedToolVersion())
    , labels(std::move(labels))
    , conditions(std::move(conditions))
    , transcripts(transcripts)
    , log(paths.toolLogPath())
    , userArguments(std::move(arguments))
    , samtools(runId, root, log, terminator)
{
    log << "\n" << "Using " << toolFolder << " version " << '"' << toolVersion << '"' << "." << "\n" << description << "\n";
    log.flush();
}

void CuffConditionsRun::copyFile(const fs::path& source, const fs::path& target)
{
    log << "Copying file " << Services::quotedPath(source) << " to " << Services::quotedPath(target) << "." << "\n";
    // Flushed before the copy, so the log already names both files while a large copy runs or if
    // copy_file throws.
    log.flush();
    fs::copy_file(source, target, fs::copy_option::overwrite_if_exists);
}

void CuffConditionsRun::runTool(const std::string& toolName, const fs::path& exe,
    const std::function<Services::process::args()>& arguments)
{
    // Builds prepared in parallel to conditions: {{a.bam, b.cxb}, {c.bam}} becomes {{sorted a,
    // copy of b}, {sorted c}}. The lists are appended to and not cleared, so one object serves one
    // run.
    for (const std::vector<fs::path>& replicates : conditions) {
        std::vector<fs::path> ready;
        for (const fs::path& file : replicates) {
            // extension() includes the dot, and lowering the case lets "X.CXB" count as well. The
            // files with this ending skip samtools.
            if (boost::algorithm::to_lower_copy(file.extension().string()) == ".cxb") {
                // Each % becomes a random hexadecimal digit, 15 in all, so replicates with the
                // same file name from different folders do not overwrite one another in the data
                // folder.
                const fs::path copy = fs::unique_path(paths.dataDir() / "%%%-%%%%-%%%%-%%%%.cxb");
                copyFile(file, copy);
                ready.push_back(copy);
            } else {
                samtools.runSamtoolsWorkflow(file);
                // Read right after this file's own workflow run, before the same samtools object
                // is used for the next file.
                ready.push_back(samtools.sortedBamPath());
            }
        }
        prepared.push_back(std::move(ready));
    }
    // arguments() is called here and not earlier, because the lists it builds read prepared, which
    // is complete only after the loop.
    if (terminator.isCanceled() || !runFamilyTool(log, terminator, "Running " + toolName, exe, arguments(), paths.toolResultsDir())) {
        paths.canceled();
        log.canceled();
        return;
    }
    log.completed();
}

// Labels "ctrl" and "heat" give "ctrl,heat", passed as one argument. The order is that of
// conditions, by which the tool matches them.
std::string CuffConditionsRun::joinedLabels() const
{
    std::string joined;
    for (const std::string& label : labels)
        joined += (joined.empty() ? "" : ",") + label;
    return joined;
}

// Needs prepared, so it belongs after the loop in runTool. With {{a1, a2}, {b1}} it adds the
// transcripts file, then "a1,a2", then "b1": a comma joins replicates, a new argument starts the
// next condition. These are positional and close the command line.
void CuffConditionsRun::appendConditions(Services::process::args& list) const
{
    list += transcripts;
    for (const std::vector<fs::path>& files : prepared) {
        std::string joined;
        for (const fs::path& file : files)
            joined += (joined.empty() ? "" : ",") + file.string();
        list += joined;
    }
}

Services::Terminator& CuffdiffService::terminator() { return Services::toolTerminator(Services::ToolKind::Cuffdiff); }

// The function handed to the base builds a passing CuffdiffCommand just for its version text; a
// missing or too old tool throws from there, while the base is still being built.
CuffdiffService::CuffdiffService(const std::string& runId, const std::string& description, std::vector<std::string> labels,
    std::vector<std::vector<fs::path>> conditions, const fs::path& transcripts, const fs::path& fragBiasGenome,
    const fs::path& mask, bool timeSeries, int libraryTypeCode, int dispersionCode, int normalizationCode, const fs::path& root,
    ExeArgs arguments)
    : CuffConditionsRun(terminator(), "Cuffdiff", runId, root,
          [] { return CuffdiffCommand(CuffdiffPaths::exe(), CuffdiffCommand::supportedVersion()).detectedVersionString(); },
          description, std::move(labels), std::move(conditions), transcripts, std::move(arguments))
    , fragBiasGenome(fragBiasGenome)
    , mask(mask)
    , timeSeries(timeSeries)
{
    // Set in the body because libraryType and normalizationMethod are members of the base, which a
    // derived initialiser list cannot name.
    libraryType = Services::libraryTypeFromCode(libraryTypeCode, libraryType);
    normalizationMethod = Services::normalizationMethodFromCode(normalizationCode, normalizationMethod);
    dispersionMethod = Services::dispersionMethodFromCode(dispersionCode, dispersionMethod);
}

Services::process::args CuffdiffService::arguments() const
{
    Services::process::args list { "--quiet", "--no-update-check", "--num-threads", processorCount(), "--library-type", libraryType,
        "--library-norm-method", normalizationMethod, "--dispersion-method", dispersionMethod };
    if (timeSeries)
        list += "--time-series";
    list += { "--labels", joinedLabels() };
    // The user's options come after the fixed words and the labels but before the positional files
    // of appendConditions.
    list += userArguments.asSeparateArgs();
    addOption(list, "--mask-file", mask);
    addOption(list, "--frag-bias-correct", fragBiasGenome);
    appendConditions(list);
    return list;
}

// The lambda puts off building the command line until runTool has prepared the inputs.
void CuffdiffService::run() { runTool("Cuffdiff", CuffdiffPaths::exe(), [this] { return arguments(); }); }

void CuffdiffService::cancel() { terminator().cancel(); }

void CuffdiffService::verifyAvailable()
{
    checkSamtools();
    checkTool<CuffdiffCommand>(CuffdiffPaths::exe());
    checkDefaultArguments(CuffdiffPaths::defaultConfig());
}

Services::Terminator& CuffnormService::terminator() { return Services::toolTerminator(Services::ToolKind::Cuffnorm); }

// Takes no dispersion code, unlike Cuffdiff; the rest of the setup, version check included, runs
// through the shared base.
CuffnormService::CuffnormService(const std::string& runId, const std::string& description, std::vector<std::string> labels,
    std::vector<std::vector<fs::path>> conditions, const fs::path& transcripts, const fs::path& normStandards,
    int libraryTypeCode, int normalizationCode, const fs::path& root, ExeArgs arguments)
    : CuffConditionsRun(terminator(), "Cuffnorm", runId, root,
          [] { return CuffnormCommand(CuffnormPaths::exe(), CuffnormCommand::supportedVersion()).detectedVersionString(); },
          description, std::move(labels), std::move(conditions), transcripts, std::move(arguments))
    , normStandards(normStandards)
{
    libraryType = Services::libraryTypeFromCode(libraryTypeCode, libraryType);
    normalizationMethod = Services::normalizationMethodFromCode(normalizationCode, normalizationMethod);
}

Services::process::args CuffnormService::arguments() const
{
    // The output format asks Cuffnorm for tables laid out like Cuffdiff's.
    Services::process::args list { "--quiet", "--no-update-check", "--num-threads", processorCount(), "--library-type", libraryType,
        "--library-norm-method", normalizationMethod, "--output-format", "cuffdiff" };
    addOption(list, "--norm-standards-file", normStandards);
    list += { "--labels", joinedLabels() };
    list += userArguments.asSeparateArgs();
    appendConditions(list);
    return list;
}

void CuffnormService::run() { runTool("Cuffnorm", CuffnormPaths::exe(), [this] { return arguments(); }); }

void CuffnormService::cancel() { terminator().cancel(); }

void CuffnormService::verifyAvailable()
{
    checkSamtools();
    checkTool<CuffnormCommand>(CuffnormPaths::exe());
    checkDefaultArguments(CuffnormPaths::defaultConfig());
}
