// CException: the one exception type of Readweaver's own code, with the object store's two
// throwing helpers. A code is a 16-bit Mac OS or program error number; -108 is held as 65428.
#pragma once

#include <cstdint>
#include <exception>

class CException : public std::exception {
public:
    explicit CException(int32_t errorCode, int32_t errorDetail = 0) noexcept;
    CException(const CException& other) noexcept;
    CException& operator=(const CException& other) noexcept;
    ~CException() override = default;

    // The message when a thrower wrote one, else a short "CException <code>" text.
    const char* what() const noexcept override;

    int16_t code;        // never 0 when thrown
    int32_t detail;      // 0 unless the thrower passes one
    char message[1024];  // NUL-terminated; no object-store thrower writes it
};

// Program error codes the object store raises (Mac OS codes are used as they stand).
enum : int16_t {
    kNeoErrNotDatabase = 28787,   // not a database, unknown format, or an unconvertible value
    kNeoErrUnknownType = -3025,   // a value type the conversion target does not accept
    kNeoErrNoFormat = -84,        // the application has no format for a new file
    kNeoErrNotFound = -43,        // file not found; an index entry's object not found
    kNeoErrOutOfMemory = -108,
    kNeoErrParam = -50,
};

// 0 returns; any other value (kept to its low 16 bits) throws CException(err).
void ThrowIfOSErr(int32_t err);

// Throws CException(-108) when an allocation just made gave nothing; returns the pointer otherwise.
template <typename T>
T* ThrowIfNil(T* pointer)
{
    if (pointer == nullptr)
        throw CException(kNeoErrOutOfMemory);
    return pointer;
}
