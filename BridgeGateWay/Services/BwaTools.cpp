// BWA locations and version.
#include "BridgeGateWay/Services/BwaTools.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ToolProbe.h"

namespace fs = boost::filesystem;

namespace {

// Moves a lone second file into first place: ("", "r2.fq") becomes ("r2.fq", "").
// isPairedReadConfig() is then false and the alignment gets one read file, never an empty first
// argument.
std::pair<fs::path, fs::path> normalised(const fs::path& first, const fs::path& second)
{
    if (first.empty())
        return { second, fs::path() };
    return { first, second };
}

} // namespace

BwaPaths::BwaPaths(const fs::path& first, const fs::path& second, const fs::path& root, const fs::path& index)
    : ServicePaths(packagePath(), root, CreateResultsDirectory)
    , firstReads(normalised(first, second).first)
    , secondReads(normalised(first, second).second)
    , indexPath(index)
{
}

BwaPaths::BwaPaths(const fs::path& first, const fs::path& second, const fs::path& root, const fs::path& index,
    const std::string& runId)
    : ServicePaths(packagePath(), root, runId, CreateResultsDirectory)
    , firstReads(normalised(first, second).first)
    , secondReads(normalised(first, second).second)
    , indexPath(index)
{
}

bool BwaPaths::isExeInReadweaverExternalToolsDir()
{
    return ServicePaths::isExeInReadweaverExternalToolsDir(packagePath(), "bwa");
}

fs::path BwaPaths::exe() { return ServicePaths::exe(isExeInReadweaverExternalToolsDir(), packagePath(), "bwa"); }

bool BwaPaths::isPackagedPath(const fs::path& runFolder)
{
    return fs::path(packageFrom(runFolder)) == findPackageName(packagePath());
}

// Gives the folder that holds the index files, without their prefix, which the caller appends. A
// persistent index at /idx/ecoli gives /idx/ecoli/ecoli; with no index path, run 7 gives
// <data>/BWA_Indexes/7/7, where BwaMemService::indexReference() builds it.
fs::path BwaPaths::indexLocation() const
{
    if (!indexPath.empty())
        return indexPath / indexPath.filename();
    return dataDir() / "BWA_Indexes" / runId / runId;
}

// The version is probed through the member because the parameter has been moved from by then, so
// executable must stay declared before version. An object that exists has therefore passed the
// version check.
BwaCommand::BwaCommand(fs::path exe, Services::ToolVersion required)
    : executable(std::move(exe))
    , version(detectVersion(executable))
{
    validate(required, version);
}

Services::ToolVersion BwaCommand::detectVersion(const fs::path& exe)
{
    return Services::probeLabelledVersion(exe, "Version: ");
}

// The detected version goes first: the question is whether it lies below the required one. Being
// static, the check also serves the verifyAvailable() methods, which create no run.
void BwaCommand::validate(const Services::ToolVersion& required, const Services::ToolVersion& detected)
{
    if (Services::isBelow(detected, required))
        throw Services::UnsupportedVersion();
}
