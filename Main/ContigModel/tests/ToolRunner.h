// Runs an installed program with an argument vector (no shell) and gives back its standard output;
// the tests use it to ask EMBOSS and Biopython for the answers our code must match.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ContigTest {

inline std::string RunTool(const std::vector<std::string>& arguments, int* status = nullptr)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    int waited = 0;
    ::waitpid(child, &waited, 0);
    if (status)
        *status = waited;
    return output;
}

// The sequence letters of a FASTA text (header lines and line breaks dropped).
inline std::string FastaLetters(const std::string& text)
{
    std::string letters;
    bool header = false;
    for (char c : text) {
        if (c == '>')
            header = true;
        if (c == '\n') {
            header = false;
            continue;
        }
        if (!header)
            letters.push_back(c);
    }
    return letters;
}

inline std::string TempPath(const std::string& name)
{
    return (::testing::TempDir() + "/rw-contig-" + std::to_string(::getpid()) + "-" + name);
}

} // namespace ContigTest
