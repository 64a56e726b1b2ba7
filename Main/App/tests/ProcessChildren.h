// The running child processes of a process (zombies left out), with their names as the kernel
// keeps them (at most 15 characters), read from /proc: the companions a program started.
#pragma once

#include "Platform/Screen/tests/ProcessDriver.h"

#include <sstream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace ProcessDriver {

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

} // namespace ProcessDriver
