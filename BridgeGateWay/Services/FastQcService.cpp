// The FastQC runner and where FastQC and Java are found.
#include "BridgeGateWay/Services/FastQcService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

const std::string FastQcName = "FastQC";
const fs::path fastQcPath = fs::path("/usr/local/BrindleWorks") / FastQcName;
const char* const delimiter = ":";
const char* const debianJar = "fastqc.jar";

// Debian's program folder: the shared jars beside the tool root.
fs::path debianProgramFolder()
{
    return HXUtilities::Paths::toolRootPath().parent_path() / "share" / "java";
}

bool isDebianLayout(const fs::path& programFolder)
{
    return fs::exists(programFolder / debianJar);
}

bool parseSigned(const std::string& part, int& value)
{
    static const std::regex number("[+-]?[0-9]+");
    if (!std::regex_match(part, number))
        return false;
    errno = 0;
    const long long parsed = std::strtoll(part.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = int(parsed);
    return true;
}

} // namespace

FastQcPaths::FastQcPaths(const fs::path& resultsFolder)
    : folder(resultsFolder)
{
    fs::create_directories(folder);
}

fs::path FastQcPaths::FastQcLogPath() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%b-%d%H%M%S", &local);
    return folder / ("fastqc" + std::string(stamp) + ".log");
}

fs::path FastQcPaths::programFolder()
{
    if (!fs::exists(fastQcPath) && isDebianLayout(debianProgramFolder()))
        return debianProgramFolder();
    return fastQcPath;
}

std::string FastQcPaths::classPath(const fs::path& programFolder)
{
    if (isDebianLayout(programFolder))
        return (programFolder / debianJar).string() + delimiter + (programFolder / "htsjdk.jar").string() + delimiter
            + (programFolder / "jbzip2.jar").string() + delimiter + (programFolder / "commons-math3.jar").string();
    return programFolder.string() + delimiter + (programFolder / "sam-1.103.jar").string() + delimiter
        + (programFolder / "jbzip2-0.9.jar").string();
}

bool FastQcPaths::readVersionText(const fs::path& programFolder, std::string& text)
{
    const fs::path versionFile = programFolder / "version.txt";
    if (fs::exists(versionFile)) {
        fs::ifstream file(versionFile, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        text = contents.str();
        return true;
    }
    // Debian: fastqc.jar links to fastqc-<version>.jar.
    boost::system::error_code error;
    const fs::path jar = programFolder / debianJar;
    const fs::path target = fs::is_symlink(jar, error) ? fs::read_symlink(jar, error) : fs::path();
    static const std::regex versioned("fastqc-(.+)\\.jar");
    std::smatch match;
    const std::string name = target.filename().string();
    if (error || !std::regex_match(name, match, versioned))
        return false;
    text = match[1];
    return true;
}

FastQcVersion::FastQcVersion(std::string text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 3)
        return;
    int values[3];
    for (int i = 0; i < 3; ++i)
        if (!parseSigned(parts[std::size_t(i)], values[i]))
            return;
    major = values[0];
    minor = values[1];
    patch = values[2];
}

bool FastQcVersion::operator<(const FastQcVersion& other) const
{
    if (major != other.major)
        return major < other.major;
    if (minor != other.minor)
        return minor < other.minor;
    return patch < other.patch;
}

std::string FastQcVersion::c_str() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

void FastQcCommand::throwExceptionIfFastQcIsNotInstalled(const fs::path& programFolder)
{
    if (!fs::exists(fs::symlink_status(programFolder)))
        throw Services::FastQcExternalProcessNotFound();
}

void FastQcCommand::throwExceptionIfFastQcIsNotNewEnough(const fs::path& programFolder)
{
    std::string text;
    if (!FastQcPaths::readVersionText(programFolder, text) || FastQcVersion(text) < supportedVersion())
        throw Services::FastQcUnsupportedVersion();
}

fs::path FastQcCommand::detectJavaInstallPath()
{
    const fs::path plugIn = "/Library/Internet Plug-Ins/JavaAppletPlugin.plugin/Contents/Home/bin/java";
    if (fs::exists(plugIn))
        return plugIn;
    fs::path home;
    const fs::path javaHomeTool = "/usr/libexec/java_home";
    if (fs::exists(javaHomeTool)) {
        try {
            const std::string output = Services::readToolOutput(javaHomeTool, {}, Services::ProbedStream::StandardOutput);
            home = output.substr(0, output.find('\n'));
        } catch (const Services::ExternalProcessNotFound&) {
            throw Services::JavaExternalProcessNotFound();
        }
    } else if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome && *javaHome) {
        home = javaHome;
    } else {
        home = "/usr/lib/jvm/default-java";
    }
    if (home.empty() || !fs::exists(home))
        throw Services::JavaExternalProcessNotFound();
    return home / "bin" / "java";
}

Services::Terminator& FastQcService::terminator() { return Services::toolTerminator(Services::ToolKind::FastQc); }

FastQcService::FastQcService(const std::string& /*ignoredRunId*/, const std::string& /*ignoredDescription*/,
    std::vector<fs::path> inputFiles, const fs::path& resultsFolder, ExeArgs arguments)
    : enrollment(terminator())
    , paths(resultsFolder)
    , arguments(std::move(arguments))
    , inputFiles(std::move(inputFiles))
    , java(FastQcCommand::detectJavaInstallPath())
{
}

void FastQcService::run()
{
    if (terminator().isCanceled())
        return;
    runFastQc();
}

Services::process::args FastQcService::FastQcArguments() const
{
    Services::process::args list { "-Xmx250m", "-Dfastqc.output_dir=./", "-XX:ParallelGCThreads=1",
        "-Djava.awt.headless=true", "-Dfastqc.quiet=true", "-classpath", FastQcPaths::classPath(FastQcPaths::programFolder()),
        "uk.ac.babraham.FastQC.FastQCApplication" };
    for (const fs::path& input : inputFiles)
        list += input;
    list += arguments.asSeparateArgs();
    return list;
}

void FastQcService::runFastQc()
{
    Services::process::child started = Services::process::executor().exec(
        Services::process::paths(java, paths.FastQcResultsDir()), FastQcArguments(), Services::process::no_console(),
        Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>());
    terminator().checkedWait(started);
}

void FastQcService::cancel() { terminator().cancel(); }

void FastQcService::verifyAvailable()
{
    const fs::path folder = FastQcPaths::programFolder();
    FastQcCommand::throwExceptionIfFastQcIsNotInstalled(folder);
    FastQcCommand::throwExceptionIfFastQcIsNotNewEnough(folder);
    FastQcCommand::detectJavaInstallPath();
}
