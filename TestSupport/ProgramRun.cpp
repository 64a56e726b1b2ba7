/*
 * Runs a child program with its standard streams redirected to temporary files, waits for it to
 * end and reads back what it wrote. The files live only as long as the call, so the result carries
 * copies of their text. A separate search walks PATH by the same slash rule, which lets a test
 * check for a program before running it.
 */
#include "TestSupport/ProgramRun.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// A temporary file that goes away with its scope.
struct TemporaryFile {
    // Must stay declared before the descriptor: mkstemp replaces the X characters of this string
    // in place, so the final name exists only after the next initializer.
    std::string path = (std::filesystem::temp_directory_path() / "rwtest-run.XXXXXX").string();
    int descriptor = ::mkstemp(path.data());
    ~TemporaryFile()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
            ::unlink(path.c_str());
        }
    }
    std::string read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input)
{
    ProgramRun run;
    if (arguments.empty())
        return run;
    // Files rather than pipes on every side: a program that writes a lot before it reads its input
    // (or the other way round) can then never block on a pipe nobody reads yet.
    TemporaryFile in, out, err;
    if (in.descriptor < 0 || out.descriptor < 0 || err.descriptor < 0)
        return run;
    // The unnamed stream closes at the end of the statement, so the whole input is on disk before
    // the fork.
    std::ofstream(in.path, std::ios::binary) << input;

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int source = ::open(in.path.c_str(), O_RDONLY);
        // Codes 126 (redirection failed) and 127 (exec failed) reach the caller in status like a
        // program's own exit codes.
        if (source < 0 || ::dup2(source, 0) < 0 || ::dup2(out.descriptor, 1) < 0 || ::dup2(err.descriptor, 2) < 0)
            ::_exit(126);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    pid_t waited = -1;
    if (child > 0) {
        do
            waited = ::waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
    }
    // A child ended by a signal leaves status at -1, yet its output is still collected below.
    if (waited == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.output = out.read();
    run.errors = err.read();
    return run;
}

std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH element means the current directory: "/usr/bin::/bin" tries /usr/bin, then
        // ".", then /bin.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        // Directories usually carry the execute bit too, so access alone would accept one.
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
            return candidate;
    }
    return {};
}

} // namespace TestSupport
