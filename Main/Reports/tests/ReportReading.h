// Reading a report back with the independent reader (read_report_xml.py, Python's own XML parser):
// what it printed, or the reader's complaint, for the tests to compare.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace ReportReading {

struct Outcome {
    int status = -1;
    std::string output;
};

inline Outcome RunCapturing(std::vector<std::string> arguments)
{
    Outcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            outcome.output.append(buffer, std::size_t(got));
        int status = 0;
        ::waitpid(child, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeEnds[0]);
    return outcome;
}

// The reader's lines for the report file.
inline Outcome ReadReport(const std::string& path)
{
    return RunCapturing({"/usr/bin/python3", std::string(RW_SOURCE_DIR) + "/Main/Reports/tests/read_report_xml.py", path});
}

} // namespace ReportReading
