// Helpers shared by Calltally's tests: temporary folders, whole-file reads and writes, child
// processes started from argument vectors (never a shell), and in-process runs of Calltally.
#pragma once

#include "Calltally/CalltallyMain.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace CalltallyTest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);

// Runs `arguments[0]` (looked up on PATH when it has no slash) with the others, standard output
// and standard error going to the given files (or inherited when empty), and returns the exit
// status, or 128 + signal. Throws when the program cannot be started.
int runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& outputPath = {},
               const std::filesystem::path& errorPath = {});

// What one in-process run of Calltally left behind.
struct RunResult {
    int status = -1;
    std::string errorText;     // everything written to standard error
    std::string consensus;     // the consensus file, or empty when none was written
    std::string inserts;       // "Inserts.txt", or empty when none was written
    bool consensusWritten = false;
    bool insertsWritten = false;
};

// Runs Calltally in-process with the output file "consensus.bin" in `folder`.
RunResult runCalltally(const std::filesystem::path& folder, const std::string& method,
                       const std::string& referenceLength, const std::filesystem::path& samPath,
                       std::uint64_t windowCeiling = std::numeric_limits<std::uint64_t>::max());

// The allocation lines of a run whose window holds `windowSize` items.
std::string allocationLines(std::uint64_t windowSize);
inline const std::string kFirstAllocationLine = "\nAttempt to allocate space for consensus...\n\n";

// The Calltally executable beside the test's build.
std::filesystem::path calltallyExecutable();

} // namespace CalltallyTest
