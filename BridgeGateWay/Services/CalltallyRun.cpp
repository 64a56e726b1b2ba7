// Running Calltally from a tool runner.
#include "BridgeGateWay/Services/CalltallyRun.h"

#include "BridgeGateWay/Services/RunnerStep.h"
#include "Utilities/Paths.h"

namespace Services {

Calltally::Calltally(unsigned long referenceLength, boost::filesystem::path samPath, boost::filesystem::path outputPath,
    HXUtilities::Log& log)
    : referenceLength(referenceLength)
    , samPath(std::move(samPath))
    , outputPath(std::move(outputPath))
    , log(log)
{
}

// Calltally takes these four words by position, so their order must stay; a length of 29903 goes
// as the text "29903".
process::args Calltally::args(const std::string& method) const
{
    return { method, std::to_string(referenceLength), samPath, outputPath };
}

void Calltally::make(const process::args& arguments, Terminator& terminator) const
{
    // This local lives until the method returns, also when runLoggedStep throws, so the timing
    // spans the whole step.
    HXUtilities::TimingInstance timing("Consensus From 'alignment.sam'", log);
    StepLaunch step { executablePath(), arguments, {}, {}, true };
    runLoggedStep(log, terminator, step);
}

// Static, so the path can be asked for without setting up a run.
boost::filesystem::path Calltally::executablePath()
{
    return HXUtilities::Paths::pluginsPath() / HXUtilities::Paths::executableNameFor("Calltally");
}

} // namespace Services
