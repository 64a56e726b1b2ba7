// Runs an installed outside program for the oracle tests: an argument vector, never a shell, with
// standard input and output redirected to files.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace exchange_test {

// The exit status, or -1 when the program could not be started.
inline int RunTool(const std::vector<std::string>& arguments, const std::string& inputPath,
                   const std::string& outputPath)
{
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!inputPath.empty()) {
            int in = open(inputPath.c_str(), O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0)
                _exit(126);
        }
        if (!outputPath.empty()) {
            int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 1) < 0)
                _exit(126);
        }
        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder under the temporary folder, named for the test process.
inline std::string ScratchFolder(const std::string& name)
{
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/rw-exchange-" + name + "-" +
                         std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace exchange_test
