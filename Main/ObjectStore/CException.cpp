// CException and the throwing helpers of the object store.
#include "Main/ObjectStore/CException.h"

#include <cstdio>
#include <cstring>

// Keeps the low 16 bits of an error as a signed code, so 65428 becomes -108, and carries its
// message inline, so copying an exception allocates nothing.
CException::CException(int32_t errorCode, int32_t errorDetail) noexcept
    : code(static_cast<int16_t>(static_cast<uint16_t>(errorCode & 0xFFFF))), detail(errorDetail)
{
    std::memset(message, 0, sizeof message);
}

CException::CException(const CException& other) noexcept
    : std::exception(other), code(other.code), detail(other.detail)
{
    std::memcpy(message, other.message, sizeof message);
}

CException& CException::operator=(const CException& other) noexcept
{
    code = other.code;
    detail = other.detail;
    std::memcpy(message, other.message, sizeof message);
    return *this;
}

const char* CException::what() const noexcept
{
    // An empty message falls through to the per-thread text, which the next such call on the same
    // thread overwrites.
    if (message[0] != '\0')
        return message;
    // Thread-local so that what() stays const and allocation-free on the error path.
    thread_local char text[48];
    std::snprintf(text, sizeof text, "CException %d (detail %d)", code, static_cast<int>(detail));
    return text;
}

void ThrowIfOSErr(int32_t err)
{
    // Only the low 16 bits decide: 0x10000 gives code 0 and returns.
    const auto code = static_cast<int16_t>(static_cast<uint16_t>(err & 0xFFFF));
    if (code != 0)
        throw CException(code);
}
