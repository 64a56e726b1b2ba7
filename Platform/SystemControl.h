// The system control values the programs ask by name (sysctlbyname), answered from what Linux
// tells: "hw.ncpu" (the processors this process may run on) and "hw.cpu64bit_capable" (1 when the
// processor runs 64-bit programs: the "lm" flag of an x86 processor, or a 64-bit machine name).
// Both are 32-bit integers. Every other name is ENOENT; a buffer smaller than 4 bytes is ENOMEM.
// Setting values is not supported (EPERM).
#pragma once

#include <cstddef>

// 0 with the value in *value (and 4 in *size), else -1 with errno set.
int sysctlbyname(const char* name, void* value, std::size_t* size, const void* newValue, std::size_t newSize);
