// The error code the application reports for an exception: a CException's own code, -108 for
// memory, and a fixed code for each standard exception family.
#pragma once

#include <cstdint>
#include <exception>

// Null stands for an exception of no known type (10052).
std::int16_t ErrorCodeFromException(const std::exception* exception);
