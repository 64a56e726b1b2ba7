// System control values from /proc and uname.
#include "Platform/SystemControl.h"

#include <sched.h>
#include <sys/utsname.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Trusts the machine name first, and reads the processor flags when the name is not in the list or
// uname fails.
bool CpuIs64BitCapable()
{
    utsname machine{};
    if (::uname(&machine) == 0) {
        const std::string name = machine.machine;
        if (name == "x86_64" || name == "aarch64" || name == "ppc64le" || name == "s390x" || name == "riscv64")
            return true;
    }
    // A 32-bit system on a 64-bit x86 processor: its "lm" (long mode) flag.
    std::ifstream cpuinfo("/proc/cpuinfo");
    // The first line starting with "flags" decides for all processors. The added space lets " lm "
    // match even when it is the last flag.
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("flags", 0) == 0)
            return (line + " ").find(" lm ") != std::string::npos;
    return false;
}

} // namespace

// Checks run in a fixed order: a null name, an attempt to set, an unknown name, then the buffer.
// An unknown name thus gives ENOENT even with a bad buffer.
int sysctlbyname(const char* name, void* value, std::size_t* size, const void* newValue, std::size_t)
{
    if (!name) {
        errno = EINVAL;
        return -1;
    }
    if (newValue) {
        errno = EPERM;
        return -1;
    }
    std::int32_t answer = 0;
    if (std::strcmp(name, "hw.cpu64bit_capable") == 0) {
        answer = CpuIs64BitCapable() ? 1 : 0;
    } else if (std::strcmp(name, "hw.ncpu") == 0) {
        cpu_set_t set;
        // Counts the processors in this process's affinity mask, and falls back to 1 if the mask
        // cannot be read.
        answer = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    } else {
        errno = ENOENT;
        return -1;
    }
    if (!size || !value || *size < sizeof answer) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(value, &answer, sizeof answer);
    *size = sizeof answer;
    return 0;
}
