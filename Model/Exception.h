// The exceptions through which the shared model reports a misused interface (a missing property,
// an empty property key, an index outside a fixed table). The model's own consistency checks go
// through HXASSERT instead.
#pragma once

#include <exception>
#include <string>

namespace HXModel {

// Error numbers carried by the exceptions the model throws.
enum ErrorCode : int {
    InvalidArgumentError = 4,   // empty property key, absent property, codon that cannot be looked up
    IndexOutOfRangeError = 8,   // an index outside a fixed-size table
    TableLengthMismatchError = 9 // parallel tables of different lengths
};

// Root of the family. Every throw in the model passes an empty message, so catch sites go by the
// class and the code; what() stays std::exception's.
class Exception : public virtual std::exception {
public:
    Exception(int code, std::string message) : code(code), message(std::move(message)) {}
    ~Exception() override = default;

    std::string const& error() const noexcept { return message; }

    int code;
    std::string message;
};

// Always code 4 with an empty message.
class InvalidArgumentException : public Exception {
public:
    InvalidArgumentException() : Exception(InvalidArgumentError, std::string()) {}
};

// The companion's project window catches the file exceptions by type; no model operation throws
// them.
class IOException : public Exception {
public:
    using Exception::Exception;
};

class FileIOException : public IOException {
public:
    using IOException::IOException;
};

class FileSharingException : public FileIOException {
public:
    using FileIOException::FileIOException;
};

} // namespace HXModel
