// MegaBACE capillary trace files as plain values. Little-endian throughout: sample records of 20
// bytes from offset 0, a tag block of named values somewhere in the file, and a 632-byte trailer
// at the end with the signature "ESD1", the tag block's place and the sample count.
//
// Every offset, length and count read from the file is checked against the bytes there before it
// is used: a tag block outside the file, an entry running past its block, or more
// samples than the file holds make the file unreadable (MegaBace::kNotThisFormat), never a crash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace MegaBace {

constexpr std::size_t kTrailerSize = 632;
constexpr std::int16_t kNotThisFormat = 10000;

struct Value {
    int type = 0;
    std::uint32_t length = 0;      // the length field (the value itself for types 0 and 63)
    std::vector<std::uint8_t> payload;
    std::uint32_t ElementCount() const;
    // A 32-bit integer: the payload's first four bytes, or the length field without a payload.
    std::int32_t Integer() const;
    std::string Text() const; // the payload up to its first zero byte
};

struct Trace {
    std::string sampleName;
    float version = 0;
    std::uint32_t runStart = 0, runEnd = 0;
    std::uint32_t sampleCount = 0;
    std::map<std::string, Value> values;           // the first value of each name
    std::array<char, 4> channelLetters{};            // of CHANNEL1 to CHANNEL4; 0 when absent
    std::array<std::vector<float>, 4> samples;       // channel 1 to 4, in file order
};

// Whether the last 632 bytes carry the signature and a version of at least 2.0.
bool Recognize(const std::uint8_t* bytes, std::size_t length);

// Reads a recognised file: 0, or kNotThisFormat for a trailer or tag block that does not fit.
[[nodiscard]] std::int16_t Read(const std::uint8_t* bytes, std::size_t length, Trace& out);

// A sample float as a 16-bit channel value: times 1647, toward zero, negatives 0, low 16 bits.
std::uint16_t SampleValue(float value);
// A quality float rounded half up, low 8 bits.
std::uint8_t QualityValue(float value);

} // namespace MegaBace
