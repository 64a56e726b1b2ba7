// What the tests of the tool commands and the companions share: the running children of a process
// (the companions a program started), a visible window found by its title, and the rows of an
// aligned FASTA file that a tool wrote.
#pragma once

#include "Platform/Screen/tests/ProcessDriver.h"

#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace ProcessDriver {

// The running children (zombies left out), with their names as the kernel keeps them (at most 15
// characters), read from /proc.
inline std::vector<std::pair<pid_t, std::string>> runningChildren(pid_t parent)
{
    std::vector<std::pair<pid_t, std::string>> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        const std::string stat = readFile(entry.path() / "stat");
        const std::size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        // The state and the parent's id follow the name in parentheses.
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        pid_t parentId = 0;
        fields >> state >> parentId;
        if (parentId == parent && state != "Z")
            found.emplace_back(pid_t(std::stol(entry.path().filename().string())), stat.substr(open + 1, close - open - 1));
    }
    return found;
}

// The first visible X window whose name matches the pattern (anchored at its start), once there is
// one within the limit; empty when none came. A window that went while xdotool looked (a splash, a
// closing box) puts an X error's lines in its answer, and those lines were taken for the window.
inline std::string visibleWindowMatching(const std::string& pattern, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = -1;
        const std::string found = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + pattern}, &status));
        if (!found.empty())
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return {};
}

// The records of a FASTA text in their order: each name (up to a blank) and its row, every
// character of the record's lines passed through letterOf, which gives '\0' for one left out.
template <class LetterOf>
std::vector<std::pair<std::string, std::string>> fastaRecords(const std::string& text, LetterOf letterOf)
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '>') {
            const std::size_t blank = line.find_first_of(" \t");
            rows.emplace_back(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1), "");
        } else if (!rows.empty()) {
            for (char c : line)
                if (const char letter = letterOf(c))
                    rows.back().second += letter;
        }
    }
    return rows;
}

// The records of an aligned FASTA file in their order, gaps as the project writes them (':').
inline std::vector<std::pair<std::string, std::string>> alignedRows(const fs::path& file)
{
    return fastaRecords(readFile(file), [](char c) { return c == '-' ? ':' : char(std::toupper(static_cast<unsigned char>(c))); });
}

} // namespace ProcessDriver
