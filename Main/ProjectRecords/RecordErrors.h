// Failures of the project records: the codes they raise and the damaged-record error raised when a
// stored value is out of bounds.
#pragma once

#include "Main/ObjectStore/CException.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace RecordCodes {
constexpr std::int16_t kNoFactory = 10001;
constexpr std::int16_t kSaveAsOntoSelf = 10013;
constexpr std::int16_t kNotAProject = 10015;
constexpr std::int16_t kOlderKindNeedsReadOnly = 10017;
constexpr std::int16_t kMissingRelatedRecord = 10018;
constexpr std::int16_t kWriteError = 10006;
constexpr std::int16_t kUnknownItemKind = 10070;
constexpr std::int16_t kNoMemory = -108;
} // namespace RecordCodes

// A stored record whose bytes cannot be what a writer produced: a length past the end of the data,
// a count that the bytes cannot hold, a missing signature. Carries the code of a damaged project
// (10015) and says what and where.
class DamagedRecord : public CException {
public:
    explicit DamagedRecord(const std::string& what) : CException(RecordCodes::kNotAProject)
    {
        std::snprintf(message, sizeof message, "%s", what.c_str());
    }
};

[[noreturn]] inline void ThrowDamagedRecord(const std::string& what)
{
    throw DamagedRecord(what);
}
