// The Velvet assembly run.
#include "BridgeGateWay/Services/VelvetService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "BridgeGateWay/Services/ToolProbe.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

// Runs a Velvet assembly as two child processes that share one results folder: velveth prepares
// the reads there and velvetg assembles from that same folder. The paths object works out the
// folder and how the read files are presented, and the service turns that into the two argument
// lists. Both steps pass through one cancellable runner, then the contigs file is handed to the
// caller, so velveth must come first and the hand-over last. Constructing the paths asks the base
// class to create the results folder, so it has an effect on disk.
VelvetPaths::VelvetPaths(const fs::path& firstReads, const fs::path& secondReads, bool paired, const fs::path& root,
    const std::string& runId)
    : ServicePaths("Velvet", root, runId, CreateResultsDirectory)
    , firstReads(firstReads)
    , secondReads(secondReads)
    , paired(paired)
{
}

std::optional<Services::process::arg> VelvetPaths::secondReadsFileArg() const
{
    if (!hasReads2())
        return std::nullopt;
    return Services::process::arg(secondReads);
}

// Chooses between three layouts: two files give "-separate", one file flagged as paired gives
// "-interleaved", and one unpaired file gives no word at all, because velveth takes neither word
// for single reads.
std::optional<Services::process::arg> VelvetPaths::interleavedArg() const
{
    if (!isPaired())
        return std::nullopt;
    return Services::process::arg(hasReads2() ? "-separate" : "-interleaved");
}

bool VelvetPaths::isPackagedPath(const fs::path& runFolder) { return fs::path(packageFrom(runFolder)) == findPackageName("Velvet"); }

// Both programs must be present for the answer to be true. The one answer then picks the location
// for velvetg and velveth alike, so a run doesn't mix programs from two installations.
bool VelvetPaths::isExeInReadweaverExternalToolsDir()
{
    return ServicePaths::isExeInReadweaverExternalToolsDir("Velvet", "velvetg")
        && ServicePaths::isExeInReadweaverExternalToolsDir("Velvet", "velveth");
}

fs::path VelvetPaths::velvetg_exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), "Velvet", "velvetg"); }
fs::path VelvetPaths::velveth_exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), "Velvet", "velveth"); }

VelvetVersion::VelvetVersion()
    : detected(Services::DecimalVersion::parse(
                   Services::readToolOutput(VelvetPaths::velvetg_exe(), {}, Services::ProbedStream::StandardOutput)),
          supported())
{
}

Services::Terminator& VelvetService::terminator() { return Services::toolTerminator(Services::ToolKind::Velvet); }

// Members are built in their declared order, so the version is probed before the paths create a
// folder: an unsupported or absent velvetg throws with no results folder made. The log comes last
// because it needs the path from the paths object.
VelvetService::VelvetService(const fs::path& firstReads, const fs::path& secondReads, ExeArgs userArguments, bool paired,
    int hashLength, bool strandSpecific, const fs::path& root, const std::string& runId, const std::string& description)
    : enrollment(terminator())
    , paths(firstReads, secondReads, paired, root, runId)
    , userArguments(std::move(userArguments))
    , hash(hashLength)
    , strandSpecific(strandSpecific)
    , log(paths.logPath())
{
    log << "\n" << "Using " << ServicePaths::findPackageName("Velvet") << " version " << '"' << version.version() << '"'
        << "." << "\n" << description << "\n";
}


std::optional<Services::process::arg> VelvetService::strandSpecificArg() const
{
    if (!strandSpecific)
        return std::nullopt;
    return Services::process::arg("-strand_specific");
}

Services::process::args VelvetService::velvethArgs() const
{
    // The read type and layout words stand before the files they describe. Two files and a hash
    // length of 31 give: <folder> 31 -shortPaired -separate -fmtAuto <first> <second>.
    Services::process::args list { paths.resultsDir(), hash, paths.shortArg() };
    if (auto interleaved = paths.interleavedArg())
        list += *interleaved;
    list += "-fmtAuto";
    list += paths.firstReadsFileArg();
    if (auto second = paths.secondReadsFileArg())
        list += *second;
    if (auto strand = strandSpecificArg())
        list += *strand;
    return list;
}

Services::process::args VelvetService::velvetgArgs() const
{
    Services::process::args list { paths.resultsDir() };
    list += userArguments.asSeparateArgs();
    // "-amos_file yes" makes velvetg write the velvet_asm.afg that tabletArgs points to, so
    // dropping it would leave Tablet nothing to open.
    list += { "-amos_file", "yes", "-very_clean", "yes" };
    return list;
}

void VelvetService::runVelveth() const
{
    log << HXUtilities::Log::Header("RUNNING VELVETH");
    Services::runLoggedStep(log, terminator(), { VelvetPaths::velveth_exe(), velvethArgs(), {}, {}, false });
}

void VelvetService::runVelvetg() const
{
    log << HXUtilities::Log::Header("RUNNING VELVETG");
    Services::runLoggedStep(log, terminator(), { VelvetPaths::velvetg_exe(), velvetgArgs(), {}, {}, false });
}

void VelvetService::run(ResultCallback callback)
{
    // The log is marked completed only when the runner returns true; otherwise this function
    // writes no completion.
    if (Services::runCancellableSteps(terminator(), paths, log, { [&] { runVelveth(); }, [&] { runVelvetg(); } },
            [&] { invokeCallback(callback); }))
        log.completed();
}

void VelvetService::invokeCallback(ResultCallback callback) const
{
    Services::handMappedFile(log, alignmentPath(), "contigs.fa", paths.key(), callback);
}

void VelvetService::cancel() { terminator().cancel(); }

void VelvetService::verifyAvailable()
{
    // Built outside the try block so that its own version and missing-tool exceptions reach the
    // caller unchanged. Failures to read the default configuration are turned into
    // ServiceInstallationError instead.
    VelvetVersion version;
    try {
        ExeArgs::from(VelvetPaths::defaultConfig());
    } catch (const std::exception&) {
        throw Services::ServiceInstallationError();
    }
}

std::vector<fs::path> VelvetService::tabletArgs(const fs::path& runFolder) { return { runFolder / "velvet_asm.afg" }; }
