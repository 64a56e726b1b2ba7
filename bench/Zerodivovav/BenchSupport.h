// What the timing programs share: a monotonic stopwatch and the process's peak resident memory.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A field of /proc/self/status given in kB ("VmHWM:", "VmRSS:"), in MiB.
inline double statusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key(field);
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0;
}

// VmHWM, in MiB.
inline double peakResidentMiB() { return statusMiB("VmHWM:"); }

// Sets the peak back to the current resident size (writing 5 to clear_refs), so that the next
// peakResidentMiB covers only what follows; returns that resident size in MiB.
inline double resetPeakResidentMiB()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusMiB("VmRSS:");
}
