// Run folders of outside tools: naming, creation, executable lookup and clean-up.
#include "Model/ServicePaths.h"

#include "Utilities/Assert.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace fs = boost::filesystem;
using HXUtilities::Paths;

namespace {

// Gives each run of an outside tool a temporary data folder and, if wanted, a results folder, both
// named from the run id and created by the constructor. The folder paths are not stored but worked
// out again from the members on each call, so those must stay unchanged for the destructor to find
// the same folders. The static functions locate executables, scripts and configuration files from
// a package path of one or two levels.
const std::string& checkedRunId(const std::string& runId)
{
    // The id becomes part of folder names, where a slash would add a level. The message shows the
    // id only up to a null character, since what() returns a C string that would end there.
    if (runId.empty() || runId.find('/') != std::string::npos || runId.find('\0') != std::string::npos)
        throw std::invalid_argument("run id \"" + runId.substr(0, runId.find('\0')) + "\" is empty or holds a path separator");
    return runId;
}

} // namespace

ServicePaths::ServicePaths(const fs::path& packagePath, const fs::path& resultsRoot, ResultsDirectoryFlag flag)
    : ServicePaths(packagePath, resultsRoot, makeRunId(), flag)
{
}

ServicePaths::ServicePaths(const fs::path& packagePath, const fs::path& resultsRoot, const std::string& runId,
    ResultsDirectoryFlag flag)
    : packagePath(packagePath)
    , runId(checkedRunId(runId))
    // A relative results folder is taken from the current folder now: the tools start in folders
    // of their own, where a relative output path would name another place (or none, which reports
    // the run as a missing program, code 18).
    , resultsRoot(fs::absolute(resultsRoot))
{
    // Comes last because the folder paths are derived from the members set above.
    createDirectories(flag);
}

ServicePaths::~ServicePaths()
{
    // Clean-up must never throw: a folder that cannot be removed is left behind.
    try {
        // The error code covers failed removals; the surrounding try is for exceptions, such as
        // those from building the paths. Results are removed only after a cancel and otherwise
        // outlive this object.
        boost::system::error_code ignored;
        fs::remove_all(dataDir(), ignored);
        if (isCanceled)
            fs::remove_all(resultsDir(), ignored);
    } catch (...) {
    }
}

std::string ServicePaths::makeRunId()
{
    // Each percent sign becomes a random hexadecimal digit, 16 in all; whether a folder of that
    // name exists is not checked.
    return fs::unique_path("%%%%%%%%%%%%%%%%").string();
}

void ServicePaths::createDirectories(ResultsDirectoryFlag flag)
{
    // Missing parents are created too, and an existing folder is accepted without an error.
    fs::create_directories(dataDir());
    if (flag != NoResultsDirectory)
        fs::create_directories(resultsDir());
}

fs::path ServicePaths::dataDir() const
{
    return Paths::temporaryPath() / packagedName("Temp" + runId);
}

fs::path ServicePaths::resultsDir() const
{
    return resultsRoot / findPackageName(packagePath) / idSubDir("Run");
}

std::string ServicePaths::key() const
{
    return findPackageName(packagePath).string() + "/" + idSubDir("Run");
}

fs::path ServicePaths::findPackageName(const fs::path& packagePath)
{
    // "tool/variant" gives "tool", and "tool" gives itself. "a/b/c" gives "a/b", which still has a
    // parent and trips the assertion.
    const fs::path packageName = packagePath.has_parent_path() ? packagePath.parent_path() : packagePath;
    HXASSERT(!packageName.has_parent_path(), "Service Paths only works with up to two directory levels");
    return packageName;
}

std::string ServicePaths::packageFrom(const fs::path& file)
{
    return file.parent_path().filename().string();
}

bool ServicePaths::isExeInReadweaverExternalToolsDir(const fs::path& packagePath, const std::string& name)
{
    return Paths::isExeInReadweaverExternalToolsDir(packagePath, name);
}

fs::path ServicePaths::exe(bool useNativeTools, const fs::path& packagePath, const std::string& name)
{
    const fs::path candidate = Paths::brindleworksApplicationsPath(
        fs::path("Readweaver External Tools") / packagePath / Paths::executableNameFor(name));
    // A copy in the external tools folder wins over the usual lookup, whatever useNativeTools
    // says.
    if (fs::exists(candidate))
        return candidate;
    return Paths::exe(useNativeTools, packagePath, name);
}

fs::path ServicePaths::exeOrPerl(bool useNativeTools, const fs::path& packagePath, const std::string& name)
{
    return Paths::exeOrPerl(useNativeTools, packagePath, name);
}

std::optional<fs::path> ServicePaths::asPerlScript(bool useNativeTools, const std::string& scriptName)
{
    if (useNativeTools)
        return std::nullopt;
    // Only the path is formed; the script need not exist.
    return Paths::posixUsrLocalBinPath() / scriptName;
}

fs::path ServicePaths::userConfig(const fs::path& packagePath)
{
    return Paths::readweaverUserAppSupportPath() / "PlugIns" / packagePath / "Config.ser";
}

fs::path ServicePaths::defaultConfig(const fs::path& packagePath)
{
    // Variants of a package share one default: "tool/variant" reads it from "tool", whereas
    // userConfig keeps the full package path.
    return Paths::pluginsPath() / findPackageName(packagePath) / "DefaultConfig.ser";
}
