// The MUSCLE runner.
#include "BridgeGateWay/Services/MuscleService.h"

#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

// The choice is made anew on each call. Without "muscle3" the path of "muscle" is returned
// unchecked, so a missing tool shows only when it is run.
fs::path MusclePaths::exe()
{
    const fs::path debianName = HXUtilities::Paths::posixExePath("muscle3");
    return fs::exists(debianName) ? debianName : HXUtilities::Paths::posixExePath("muscle");
}

// Constructing the object is itself the check, which is why verifyAvailable merely creates one: it
// runs the tool and parses what it prints on standard output.
MuscleVersion::MuscleVersion()
    : detected(Services::DecimalVersion::parse(Services::readToolOutput(MusclePaths::exe(), { args() },
                   Services::ProbedStream::StandardOutput)),
          supported())
{
}

Services::Terminator& MuscleService::terminator() { return Services::toolTerminator(Services::ToolKind::Muscle); }

// The version member is declared before paths, so MUSCLE is probed before any results folder is
// created.
MuscleService::MuscleService(const fs::path& resultsRoot)
    : enrollment(terminator())
    , paths(resultsRoot)
    , log(paths.logPath())
{
    // Streaming a Boost path adds double quotes around the name, to match the version quoted by
    // hand.
    log << "\n" << "Using " << fs::path("MUSCLE") << " version " << '"' << version.version() << '"' << "." << "\n";
}

// The sequences are a view and not a copy, so the caller's text must stay alive until
// writeInputFile is done.
void MuscleService::run(CharRange sequences, CharRange argumentText, ResultCallback callback)
{
    if (Services::runCancellableSteps(terminator(), paths, log,
            { [&] { writeInputFile(sequences); }, [&] { runAlignment(argumentText); } }, [&] { invokeCallback(callback); }))
        log.completed();
}

void MuscleService::writeInputFile(CharRange sequences) { Services::writeInputText(log, inputPath(), sequences); }

Services::process::args MuscleService::alignmentArgs(CharRange /*argumentText*/) const
{
    // Version 3.8.1551 falls through to the older options below, while 5.0.0 and later take this
    // branch.
    if (Services::DecimalVersion::isSupported(version.version().version(), { 5, 0, 0 }))
        return { "-align", inputPath(), "-output", alignmentPath() };
    const fs::path tree = resultPath("alignment.ph");
    // Both tree options name the same file, so one guide tree file remains after the run.
    return { "-seqtype", "dna", "-maxiters", "5", "-in", inputPath(), "-verbose", "-loga", resultPath("MUSCLE.log"), "-quiet",
        "-fasta", "-out", alignmentPath(), "-tree1", tree, "-tree2", tree, "-group" };
}

void MuscleService::runAlignment(CharRange argumentText)
{
    log << HXUtilities::Log::Header("ALIGNING SEQUENCES");
    Services::runLoggedStep(log, terminator(), { MusclePaths::exe(), alignmentArgs(argumentText), {}, {}, false });
}

void MuscleService::invokeCallback(const ResultCallback& callback)
{
    Services::handMappedFile(log, alignmentPath(), "alignment.afa", paths.key(), callback);
}

void MuscleService::cancel() { terminator().cancel(); }
