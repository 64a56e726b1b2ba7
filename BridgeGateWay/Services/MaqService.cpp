// The Maq runners and the Maqview launch.
#include "BridgeGateWay/Services/MaqService.h"

#include "BridgeGateWay/Services/Echo.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "Utilities/HtmlReportStream.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace fs = boost::filesystem;

namespace {

// Names both the run folder package that isPackagedPath looks for and the package the tool lookups
// search, so changing it moves the two together.
const char* const kMaqPackage = "Maq";

// Puts a lone reads file in first place: ("", "b.fq") becomes ("b.fq", ""), while a full pair
// passes unchanged. Two empty paths stay empty, and the run then fails in copyInputFiles.
std::pair<fs::path, fs::path> normalisedPair(const fs::path& first, const fs::path& second)
{
    if (first.empty())
        return { second, fs::path() };
    return { first, second };
}

} // namespace

// Each member takes its own half of the normalised pair, so secondReads is never set without
// firstReads, and a single file given in either position counts as unpaired.
MaqPaths::MaqPaths(const fs::path& first, const fs::path& second, const fs::path& root)
    : ServicePaths(kMaqPackage, root, CreateResultsDirectory)
    , firstReads(normalisedPair(first, second).first)
    , secondReads(normalisedPair(first, second).second)
{
}

MaqPaths::MaqPaths(const fs::path& first, const fs::path& second, const fs::path& root, const std::string& runId)
    : ServicePaths(kMaqPackage, root, runId, CreateResultsDirectory)
    , firstReads(normalisedPair(first, second).first)
    , secondReads(normalisedPair(first, second).second)
{
}

// The data file names here must match the ones convertInputFiles writes. The output map comes
// first, then the reference, then the reads; a paired run has the second reads file at the end.
Services::process::args MaqPaths::alignmentArguments() const
{
    Services::process::args list { "map", resultPath("alignment.map"), dataPath("reference.bfa"), dataPath("reads-1.bfq") };
    if (isPairedReadConfig())
        list += dataPath("reads-2.bfq");
    return list;
}

// Only a run with one reads file gets "-a"; a paired run leaves the filter at its default.
std::optional<Services::process::arg> MaqPaths::snpPairedReadArg() const
{
    if (isPairedReadConfig())
        return std::nullopt;
    return Services::process::arg("-a");
}

// Order matters: the script path, if there is one, has to come first because Perl takes it as the
// program to run, and what follows becomes the script's own arguments. A single-file run through
// Perl gives "<script> SNPfilter -a <allVariantPositions.txt>".
Services::process::args MaqPaths::snpFilterArgs() const
{
    Services::process::args list;
    if (const auto script = snpFilterScript())
        list += *script;
    list += "SNPfilter";
    if (const auto single = snpPairedReadArg())
        list += *single;
    list += snpAllVariantPositionFile();
    return list;
}

bool MaqPaths::isPackagedPath(const fs::path& runFolder)
{
    return fs::path(packageFrom(runFolder)) == findPackageName(kMaqPackage);
}

// Both programs must be present, since this one answer chooses the location of maq as well as
// maq.pl. A folder holding only one of them does not count.
bool MaqPaths::isExeInReadweaverExternalToolsDir()
{
    return ServicePaths::isExeInReadweaverExternalToolsDir(kMaqPackage, "maq")
        && ServicePaths::isExeInReadweaverExternalToolsDir(kMaqPackage, "maq.pl");
}

fs::path MaqPaths::exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), kMaqPackage, "maq"); }

fs::path MaqPaths::snpFilter_exe() { return ServicePaths::exeOrPerl(isExeInReadweaverExternalToolsDir(), kMaqPackage, "maq.pl"); }

std::optional<fs::path> MaqPaths::snpFilterScript()
{
    // Debian installs the script beside maq in the tool root rather than in /usr/local/bin.
    const auto script = ServicePaths::asPerlScript(isExeInReadweaverExternalToolsDir(), "maq.pl");
    // The tool root is used only when the usual script is missing and the tool root really has
    // one. If neither exists, the usual path is still returned, so the problem shows when the
    // filter is launched.
    if (script && !fs::exists(*script) && fs::exists(HXUtilities::Paths::posixExePath("maq.pl")))
        return HXUtilities::Paths::posixExePath("maq.pl");
    return script;
}

// The member is probed, not the parameter, which has been moved from by then. This relies on
// executable being declared before version in the class. A constructed MaqCommand has therefore
// passed the version check.
MaqCommand::MaqCommand(fs::path exe, Services::ToolVersion required)
    : executable(std::move(exe))
    , version(detectVersion(executable))
{
    validate(required, version);
}

Services::ToolVersion MaqCommand::detectVersion(const fs::path& exe) { return Services::probeLabelledVersion(exe, "Version: "); }

void MaqCommand::validate(const Services::ToolVersion& required, const Services::ToolVersion& detected)
{
    if (Services::isBelow(detected, required))
        throw Services::UnsupportedVersion();
}

std::string MaqCommand::detectedVersionString() const
{
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

// The terminator is looked up by tool kind and not held per object, which lets the static cancel()
// work without an instance. MaqWithSnpsService inherits it and so shares it.
Services::Terminator& MaqService::terminator() { return Services::toolTerminator(Services::ToolKind::Maq); }

// Members are built in declaration order, and that order matters: command probes maq before paths
// creates the results folder, so an absent or outdated maq leaves no empty run folder behind. The
// log comes last because its location depends on paths. The enrollment is first in and last out,
// covering the life of the other members.
MaqService::MaqService(const fs::path& firstReads, const fs::path& secondReads, const fs::path& dataHome,
    const std::string& description)
    : enrollment(terminator())
    , command(MaqPaths::exe(), MaqCommand::supportedVersion())
    , paths(firstReads, secondReads, dataHome)
    , log(paths.logPath())
{
    log << "\n" << "Using Maq version " << '"' << command.detectedVersionString() << '"' << "." << "\n" << description << "\n";
}

// Each step reads files left by the ones before it, so the order is fixed: copied reads and FASTA,
// binary inputs, map and consensus, then the text formats. The callback is moved into the final
// action, so it can be handed over only once.
bool MaqService::runPipeline(const std::string& referenceName, const Services::BaseCodes& referenceBases,
    ResultCallback callback)
{
    return Services::runCancellableSteps(terminator(), paths, log,
        { [&] { copyInputFiles(); }, [&] { writeReferenceFile(referenceName, referenceBases); }, [&] { convertInputFiles(); },
            [&] { runAlignment(); }, [&] { convertOutputToUsefulFormats(); } },
        [&] { invokeCallback(std::move(callback)); });
}

// The completion mark is set here and not in runPipeline, so that MaqWithSnpsService can hold it
// back until its extra steps have ended.
void MaqService::run(const std::string& referenceName, const Services::BaseCodes& referenceBases, ResultCallback callback)
{
    if (runPipeline(referenceName, referenceBases, std::move(callback)))
        log.completed();
}

void MaqService::copyFile(const fs::path& source, const fs::path& target)
{
    log << "Copying file " << Services::quotedPath(source) << " to " << Services::quotedPath(target) << "." << "\n";
    // Overwriting lets the copy step be repeated over files that are already there.
    fs::copy_file(source, target, fs::copy_option::overwrite_if_exists);
}

void MaqService::copyInputFiles()
{
    log << HXUtilities::Log::Header("COPYING INPUT FILES");
    // The Boost and standard system errors are unrelated types, so each needs its own handler to
    // become the same MaqInputFileCopyFailed. The logged message is only the system's reason;
    // copyFile has already logged the two paths.
    try {
        copyFile(paths.firstReadsFile(), paths.dataPath("reads1.fq"));
        if (paths.isPairedReadConfig())
            copyFile(paths.secondReadsFile(), paths.dataPath("reads2.fq"));
    } catch (const boost::system::system_error& error) {
        log << "\n" << error.code().message() << "\n";
        throw MaqInputFileCopyFailed();
    } catch (const std::system_error& error) {
        log << "\n" << error.code().message() << "\n";
        throw MaqInputFileCopyFailed();
    }
}

// The FASTA goes to the results folder, unlike the binary reference, because tabletArgs later
// hands it to a viewer along with the alignment.
void MaqService::writeReferenceFile(const std::string& referenceName, const Services::BaseCodes& referenceBases)
{
    Services::writeReferenceFasta(log, paths.resultPath("reference.fasta"), referenceName, referenceBases, "\r\n");
}

void MaqService::runTogether(const std::vector<Launch>& launches)
{
    std::vector<Services::process::child> started;
    const auto joinStarted = [&] {
        bool allSucceeded = true;
        // The join stands to the left of && so that it runs for every child. With exit codes 1, 0,
        // 0 the result turns false at the first child, yet the other two are still waited for;
        // swapping the operands would skip them.
        for (const Services::process::child& child : started)
            allSucceeded = Services::process::monitor(child).join() == 0 && allSucceeded;
        return allSucceeded;
    };
    try {
        // The children all send standard error to this one log file, next to the text this process
        // writes.
        const int logFile = log.fileDescriptor();
        for (const Launch& launch : launches) {
            const Services::process::paths where(command.exe());
            if (launch.standardOutputFile) {
                log << Services::echo(command.exe(), launch.arguments, *launch.standardOutputFile);
                // The command line must reach the file before the child starts writing there
                // through the descriptor, or the tool's messages could appear above the command
                // that caused them.
                log.flush();
                started.push_back(Services::process::executor().exec(where, launch.arguments, Services::process::no_console(),
                    Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>(),
                    Services::process::std_out_to_path(*launch.standardOutputFile), Services::process::std_err_to(logFile)));
            } else {
                log << Services::echo(command.exe(), launch.arguments);
                log.flush();
                started.push_back(Services::process::executor().exec(where, launch.arguments, Services::process::no_console(),
                    Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>(),
                    Services::process::std_err_to(logFile)));
            }
        }
    } catch (...) {
        // Children already started may still be writing to the log and the run folders, so they
        // are waited for before the exception leaves. Their exit codes are ignored here, because
        // the original error is the one to report.
        joinStarted();
        throw;
    }
    if (!joinStarted())
        throw Services::ExternalProcessFailed();
}

void MaqService::runWaited(const fs::path& exe, const Services::process::args& arguments,
    const std::optional<fs::path>& standardOutputFile)
{
    Services::runLoggedStep(log, terminator(), { exe, arguments, {}, standardOutputFile, false });
}

void MaqService::convertInputFiles()
{
    log << HXUtilities::Log::Header("CONVERTING INPUT FILES TO BINARY FORMATS");
    // These conversions can run side by side because none reads what another writes. A single
    // reads file gives two launches, a pair gives three.
    std::vector<Launch> launches {
        { { "fasta2bfa", paths.resultPath("reference.fasta"), paths.dataPath("reference.bfa") }, std::nullopt },
        { { "fastq2bfq", paths.dataPath("reads1.fq"), paths.dataPath("reads-1.bfq") }, std::nullopt },
    };
    if (paths.isPairedReadConfig())
        launches.push_back({ { "fastq2bfq", paths.dataPath("reads2.fq"), paths.dataPath("reads-2.bfq") }, std::nullopt });
    runTogether(launches);
}

// Despite its name this builds the "assemble" command, which makes the consensus; the mapping
// command comes from MaqPaths::alignmentArguments. The output file precedes the two inputs.
Services::process::args MaqService::alignmentArgs() const
{
    return { "assemble", paths.resultPath("consensus.cns"), referenceUsedInAlignment(), paths.resultPath("alignment.map") };
}

// The two commands run one after the other because "assemble" reads the alignment.map that "map"
// writes.
void MaqService::runAlignment()
{
    log << HXUtilities::Log::Header("ALIGNING READ SEQUENCES");
    runWaited(command.exe(), paths.alignmentArguments(), std::nullopt);
    log << "\n";
    runWaited(command.exe(), alignmentArgs(), std::nullopt);
}

void MaqService::convertOutputToUsefulFormats()
{
    log << HXUtilities::Log::Header("CONVERTING OUTPUT TO USEFUL FORMATS (FOR USE WITH READWEAVER, TABLET, AND MAQVIEW)");
    // Both tools print their result, so standard output is redirected to a file for each. They
    // only read files finished by runAlignment and can therefore run together.
    runTogether({ { { "cns2fq", paths.resultPath("consensus.cns") }, fastqConsensusFile() },
        { { "mapview", paths.resultPath("alignment.map") }, paths.resultPath("alignment.txt") } });
}

void MaqService::invokeCallback(ResultCallback callback)
{
    // An empty consensus is no result: it fails like a missing one.
    Services::handMappedFile(log, fastqConsensusFile(), Services::quotedPath(fastqConsensusFile()), paths.key(),
        [&](const char* begin, const char* end, const char* runKey) {
            if (!begin)
                throw std::runtime_error("empty consensus");
            callback(begin, end, runKey);
        });
}

void MaqService::cancel() { terminator().cancel(); }

// Makes the same version check as the constructor, but creates no run folder or log.
void MaqService::verifyAvailable() { MaqCommand::validate(MaqCommand::supportedVersion(), MaqCommand::detectVersion(MaqPaths::exe())); }

// The file names must stay the same as those a run writes to its results folder; the alignment
// comes before the reference.
std::vector<fs::path> MaqService::tabletArgs(const fs::path& runFolder)
{
    return { runFolder / "alignment.txt", runFolder / "reference.fasta" };
}

Services::process::args MaqService::maqindexArgs(const fs::path& runFolder)
{
    return { "-i", "-c", runFolder / "consensus.cns", runFolder / "alignment.map" };
}

Services::process::args MaqService::maqviewArgs(const fs::path& runFolder)
{
    return { "-c", runFolder / "consensus.cns", runFolder / "alignment.map" };
}

// This hides MaqService::run and does not override it, as that is not virtual: a call through a
// MaqService reference runs the alignment without SNP calling. Errors from the alignment part
// arise outside the try block and still reach the caller.
void MaqWithSnpsService::run(const std::string& referenceName, const Services::BaseCodes& referenceBases,
    ResultCallback callback)
{
    if (!runPipeline(referenceName, referenceBases, std::move(callback)))
        return;
    // SNP calling never fails the run, whose consensus has already been handed back; but a run
    // whose SNP calling failed is not logged as a success, and a cancelled one starts no SNP tool.
    try {
        // Cancellation is tested again before each step, since the request can arrive while an
        // earlier one is running.
        if (!terminator().isCanceled())
            runSnpAnalysis();
        if (!terminator().isCanceled())
            runPileupAnalysis();
        if (terminator().isCanceled()) {
            log << "\n" << "SNP calling cancelled; the alignment and its consensus are complete." << "\n";
            // A run cancelled at this stage still counts as completed, because its consensus was
            // delivered; only the failure path below leaves the mark out.
            log.completed();
            return;
        }
        writeReport();
    } catch (const std::exception& error) {
        log << "\n" << "SNP calling failed (" << error.what() << "); the alignment and its consensus are complete." << "\n";
        return;
    }
    log.completed();
}

Services::process::args MaqWithSnpsService::snpAnalysisArgs() const { return { "cns2snp", paths.resultPath("consensus.cns") }; }

// The "-l" option limits the pile-up to the listed positions, so the filter in runSnpAnalysis must
// have written its file first.
Services::process::args MaqWithSnpsService::snpPileupArgs() const
{
    return { "pileup", "-v", "-l", snpFilteredVariantPositionFile(), referenceUsedInAlignment(), paths.resultPath("alignment.map") };
}

// The first command's output file is the filter's input, so the unfiltered list has to be complete
// before the filter starts.
void MaqWithSnpsService::runSnpAnalysis()
{
    log << HXUtilities::Log::Header("RUNNING SNP ANALYSIS") << "\n";
    runWaited(command.exe(), snpAnalysisArgs(), paths.snpAllVariantPositionFile());
    log << "\n";
    runWaited(MaqPaths::snpFilter_exe(), paths.snpFilterArgs(), snpFilteredVariantPositionFile());
}

void MaqWithSnpsService::runPileupAnalysis()
{
    log << HXUtilities::Log::Header("RUNNING SNP PILE-UP ANALYSIS") << "\n";
    runWaited(command.exe(), snpPileupArgs(), snpPileupFile());
}

void MaqWithSnpsService::writeReport()
{
    // The report stream shows the filter's text literally, whatever it holds.
    HXUtilities::HtmlReportStream report(paths.resultPath("filteredSNPs.html"), "Maq SNP Report");
    fs::ifstream filtered(snpFilteredVariantPositionFile(), std::ios::binary);
    // Inserting an empty stream buffer sets the failure bit on a standard output stream, so an
    // empty file is skipped. A missing or empty filter result thus gives a report with its title
    // and no SNP text.
    if (filtered && filtered.peek() != std::char_traits<char>::eof())
        report << filtered.rdbuf();
}

MaqviewService::MaqviewService(const fs::path& runFolder)
    : runFolder(runFolder)
{
    if (!fs::exists(runFolder))
        throw ExternalDataHomeDNE();
}

// The folder is checked here as well as in maqviewArguments, so neither command line can be built
// for a folder outside the package.
Services::process::args MaqviewService::maqindexArguments() const
{
    if (!MaqPaths::isPackagedPath(runFolder))
        throw Services::ExternalProcessNotRecognized();
    return MaqService::maqindexArgs(runFolder);
}

Services::process::args MaqviewService::maqviewArguments() const
{
    if (!MaqPaths::isPackagedPath(runFolder))
        throw Services::ExternalProcessNotRecognized();
    return MaqService::maqviewArgs(runFolder);
}

// Requires both programs, so that maqindex and maqview are taken from the same place.
bool MaqviewService::isExeInReadweaverExternalToolsDir()
{
    return HXUtilities::Paths::isExeInReadweaverExternalToolsDir("Maqview", "maqindex")
        && HXUtilities::Paths::isExeInReadweaverExternalToolsDir("Maqview", "maqview");
}

fs::path MaqviewService::maqIndex() { return HXUtilities::Paths::exe(isExeInReadweaverExternalToolsDir(), "Maqview", "maqindex"); }

fs::path MaqviewService::maqView() { return HXUtilities::Paths::exe(isExeInReadweaverExternalToolsDir(), "Maqview", "maqview"); }

void MaqviewService::viewInMaqview()
{
    // Maq has finished by now: a viewer that cannot index or start leaves the run's outcome alone.
    HXUtilities::Log log(runFolder / "Maqview.log", HXUtilities::Log::Marker::None);
    log << HXUtilities::Log::Header("MAQINDEX CONVERTING CONSENSUS AND ALIGNMENT FILES");
    // Building the arguments also checks the folder, so a folder that is not a Maq run throws
    // before any process starts.
    const Services::process::args indexArguments = maqindexArguments();
    log << Services::echo(maqIndex(), indexArguments);
    log.flush();
    const Services::process::child indexing = Services::process::executor().exec(Services::process::paths(maqIndex()),
        indexArguments, Services::process::no_console(),
        Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>(),
        Services::process::std_err_to(log.fileDescriptor()));
    // The viewer must not start on a half-written index, so this waits for maqindex and throws if
    // it fails.
    Services::process::monitor(indexing).join<Services::ExternalProcessFailed>();

    log << HXUtilities::Log::Header("INVOKING MAQVIEW");
    const Services::process::args viewArguments = maqviewArguments();
    log << Services::echo(maqView(), viewArguments);
    log.flush();
    // A viewer is a window: it needs this process's display and settings variables, and with an
    // empty environment it would end at once while the export reported success.
    Services::leaveRunning(Services::process::executor().exec(Services::process::paths(maqView()), viewArguments,
        Services::process::no_console(), Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>(),
        Services::process::environment()));
    // Marks that the viewer was launched; nothing here waits for its window to close.
    log.completed();
}
