// The folders of one outside-tool run: a temporary data folder for inputs and intermediate files,
// and a results folder that outlives the run. Each tool's paths class derives from ServicePaths.
//
// Layout (package = the first level of the package path, id = the 16-hex-digit run id):
//   data folder      <temporary folder>/<package>Temp<id>
//   results folder   <results root>/<package>/Run<id>
//   run log          <results folder>/<package>.log, with its SUCCESS or FAILED marker beside it
//   run key          <package>/Run<id>
// Everything that reads run folders relies on this layout.
//
// Lifecycle: construction creates the folders; canceled() marks the run; destruction removes the
// data folder, and the results folder too when the run was cancelled, swallowing any error.
#pragma once

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>

class ServicePaths {
public:
    enum ResultsDirectoryFlag { CreateResultsDirectory = 0, NoResultsDirectory = 1 };

    // With a fresh run id from makeRunId.
    ServicePaths(const boost::filesystem::path& packagePath, const boost::filesystem::path& resultsRoot,
        ResultsDirectoryFlag flag = CreateResultsDirectory);
    // With the caller's run id. A run id holding "/" or a NUL byte could reach outside the run's
    // folders (which the destructor removes), so it is refused with std::invalid_argument, as is an
    // empty one. Folder creation throws boost::filesystem::filesystem_error.
    ServicePaths(const boost::filesystem::path& packagePath, const boost::filesystem::path& resultsRoot,
        const std::string& runId, ResultsDirectoryFlag flag = CreateResultsDirectory);
    virtual ~ServicePaths();

    ServicePaths(const ServicePaths&) = delete;
    ServicePaths& operator=(const ServicePaths&) = delete;

    // 16 random lower-case hexadecimal digits from the system's random source.
    static std::string makeRunId();

    // Creates the data folder and, unless flag is NoResultsDirectory, the results folder.
    void createDirectories(ResultsDirectoryFlag flag);

    boost::filesystem::path dataDir() const;
    boost::filesystem::path resultsDir() const;
    boost::filesystem::path dataPath(const char* fileName) const { return dataDir() / fileName; }
    boost::filesystem::path resultPath(const char* fileName) const { return resultsDir() / fileName; }
    boost::filesystem::path logPath() const { return resultsDir() / packagedName(".log"); }
    std::string key() const;
    const std::string& runID() const { return runId; }
    std::string idSubDir(const std::string& prefix) const { return prefix + runId; }
    std::string packagedName(const std::string& suffix) const { return findPackageName(packagePath).string() + suffix; }

    // The first level of the package path. A path of three or more levels reports the assertion
    // "Service Paths only works with up to two directory levels" and gives its first two levels'
    // parent as for two levels.
    static boost::filesystem::path findPackageName(const boost::filesystem::path& packagePath);
    // The name of the folder that holds file.
    static std::string packageFrom(const boost::filesystem::path& file);

    void canceled() { isCanceled = true; }
    bool wasCanceled() const { return isCanceled; }

    static bool isExeInReadweaverExternalToolsDir(const boost::filesystem::path& packagePath, const std::string& name);
    // The applications folder / "Readweaver External Tools" / package path / name when anything
    // exists there; otherwise HXUtilities::Paths::exe. Nothing else is tested for existence.
    static boost::filesystem::path exe(bool useNativeTools, const boost::filesystem::path& packagePath, const std::string& name);
    static boost::filesystem::path exeOrPerl(bool useNativeTools, const boost::filesystem::path& packagePath, const std::string& name);
    // The script argument for the interpreter exeOrPerl gives: none with native tools, otherwise
    // /usr/local/bin / scriptName.
    static std::optional<boost::filesystem::path> asPerlScript(bool useNativeTools, const std::string& scriptName);

    // Where a tool's argument sets lie: the user's, written by CorvantServer's editor, at the
    // user's application support / "PlugIns" / packagePath / "Config.ser"; the shipped default at
    // the plug-ins folder / package name / "DefaultConfig.ser" (one level higher for a two-level
    // package path).
    static boost::filesystem::path userConfig(const boost::filesystem::path& packagePath);
    static boost::filesystem::path defaultConfig(const boost::filesystem::path& packagePath);

protected:
    boost::filesystem::path packagePath;
    std::string runId;
    boost::filesystem::path resultsRoot;
    bool isCanceled = false;
};
