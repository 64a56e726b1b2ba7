// Helpers shared by Calltally's tests.
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

// Gives the tests throwaway folders, whole-file reads and writes that throw on failure, child
// processes, and Calltally runs inside the test process. runCalltally clears its two output files,
// runs the program's main function, then gathers status, error text and files into a RunResult, so
// one folder can serve several runs in a row. POSIX leaves the declaration of environ to the
// program; runProgram passes it on so the child inherits the environment.
extern char** environ;

namespace CalltallyTest {

TemporaryFolder::TemporaryFolder()
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("calltally-test-" + std::to_string(random()));
        // create_directory returns false for a folder that already exists, so a name clash leads
        // to another try and an existing folder is not adopted. That matters because the
        // destructor deletes path_ with its contents.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream contents;
    // For an empty file this sets the fail bit on contents, but str() still gives the empty string
    // wanted.
    contents << stream.rdbuf();
    return contents.str();
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << contents;
    if (!stream)
        throw std::runtime_error("cannot write " + path.string());
}

int runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& outputPath,
               const std::filesystem::path& errorPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errorPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array has to end in a null pointer. Its other entries point into arguments,
    // which outlives the call.
    argv.push_back(nullptr);

    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + arguments[0]);
    int status = 0;
    // A signal handled by the test process can interrupt the wait while the child is still
    // running, so the wait is repeated.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    // A child killed by signal 9 gives 128 + 9 = 137, as a shell would report it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunResult runCalltally(const std::filesystem::path& folder, const std::string& method,
                       const std::string& referenceLength, const std::filesystem::path& samPath,
                       std::uint64_t windowCeiling)
{
    const auto consensusPath = folder / "consensus.bin";
    const auto insertsPath = folder / "Inserts.txt";
    std::filesystem::remove(consensusPath);
    std::filesystem::remove(insertsPath);

    RunResult result;
    std::ostringstream errors;
    result.status = Calltally::samConsensusMain(
        {method, referenceLength, samPath.string(), consensusPath.string()}, errors, windowCeiling);
    result.errorText = errors.str();
    if ((result.consensusWritten = std::filesystem::exists(consensusPath)))
        result.consensus = readFile(consensusPath);
    if ((result.insertsWritten = std::filesystem::exists(insertsPath)))
        result.inserts = readFile(insertsPath);
    return result;
}

std::string allocationLines(std::uint64_t windowSize)
{
    return kFirstAllocationLine + "\nAllocated space for " + std::to_string(windowSize) +
           " consensus items.\n\n\n";
}

std::filesystem::path calltallyExecutable()
{
    return std::filesystem::path(RW_BINARY_DIR) / "applications" / "Readweaver" / "PlugIns" / "Calltally";
}

} // namespace CalltallyTest
