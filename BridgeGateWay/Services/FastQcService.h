// FastQC quality reports: FastQC's Java classes run on the caller's FASTQ files with the results
// folder as working folder, and FastQC writes its reports (<name>_fastqc.html and .zip) there.
// No run log, no run folder, no result callback.
//
// Where FastQC lives: the program folder "/usr/local/BrindleWorks/FastQC" (classes, its two
// libraries, "version.txt"). Debian installs FastQC as jars beside the tool root instead
// (<tool root>/../share/java: "fastqc.jar", a link to "fastqc-<version>.jar", with the libraries
// FastQC needs under their Debian names); that folder is used when the written one does not exist,
// with the class path of its jars and the version of the versioned jar's name.
//
// Java: the written locations first (the plug-in's runtime, then what the system's java_home tool
// names); where neither exists, JAVA_HOME when it is set, else Debian's default runtime
// /usr/lib/jvm/default-java.
#pragma once

#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerStep.h"

#include <boost/filesystem/path.hpp>

#include <climits>
#include <string>
#include <vector>

class FastQcPaths {
public:
    // Creates the folder, parents included.
    explicit FastQcPaths(const boost::filesystem::path& resultsFolder);
    const boost::filesystem::path& FastQcResultsDir() const { return folder; }
    boost::filesystem::path FastQcLogPath() const;

    // The FastQC program folder (see above), and the class path of what it holds.
    static boost::filesystem::path programFolder();
    static std::string classPath(const boost::filesystem::path& programFolder);
    // The version text: "version.txt", or Debian's versioned jar name.
    static bool readVersionText(const boost::filesystem::path& programFolder, std::string& text);

private:
    boost::filesystem::path folder;
};

// Major, minor and patch as signed numbers; all three at the smallest value when unreadable.
class FastQcVersion {
public:
    explicit FastQcVersion(std::string text);
    bool operator<(const FastQcVersion& other) const;
    std::string c_str() const;
    bool readable() const { return major != INT_MIN; }

private:
    int major = INT_MIN;
    int minor = INT_MIN;
    int patch = INT_MIN;
};

class FastQcCommand {
public:
    static FastQcVersion supportedVersion() { return FastQcVersion("0.11.4"); }
    static void throwExceptionIfFastQcIsNotInstalled(const boost::filesystem::path& programFolder);
    static void throwExceptionIfFastQcIsNotNewEnough(const boost::filesystem::path& programFolder);
    // The java executable (not checked to exist); JavaExternalProcessNotFound without a runtime.
    static boost::filesystem::path detectJavaInstallPath();
};

class FastQcService {
public:
    FastQcService(const std::string& ignoredRunId, const std::string& ignoredDescription,
        std::vector<boost::filesystem::path> inputFiles, const boost::filesystem::path& resultsFolder, ExeArgs arguments);
    FastQcService(const FastQcService&) = delete;
    FastQcService& operator=(const FastQcService&) = delete;

    void run();
    void runFastQc();
    Services::process::args FastQcArguments() const;

    static void cancel();
    static void verifyAvailable();
    static Services::Terminator& terminator();

private:
    Services::TerminatorEnrollment enrollment;
    FastQcPaths paths;
    ExeArgs arguments;
    std::vector<boost::filesystem::path> inputFiles;
    boost::filesystem::path java;
};
