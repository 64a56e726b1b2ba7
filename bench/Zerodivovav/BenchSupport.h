// What the timing programs share: a monotonic stopwatch and the process's peak resident memory.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// VmHWM of /proc/self/status, in MiB.
inline double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
