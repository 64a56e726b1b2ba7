// The framing of the packet link, used in both directions: a 4-byte signed length in the host's byte
// order (little-endian on every machine that runs the suite), then that many bytes of 8-bit text.
// A connection carries exactly one packet and one answer; there is no other header, version or
// checksum. An empty text is the length 0 and nothing else ("existing" is 08 00 00 00 and its eight
// letters; the empty answer is 00 00 00 00).
//
// Packets are 8-bit text; the program holds them as wide text with one character per byte, byte b
// becoming the character U+00b (so bytes above 127 become U+0080..U+00FF), and narrows every value
// back the same way, so the bytes a client sent are the bytes that reach files and paths.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace DeroraraduvPacket {

// Longest payload the receiver accepts. The largest packet the main application sends holds at most
// 15,000,000 bases with their names; a length beyond this bound is a damaged or hostile frame, and
// is refused before anything is allocated for it.
inline constexpr std::int32_t defaultMaximumLength = 256 * 1024 * 1024;

inline constexpr std::size_t lengthFieldSize = 4;

// A length field that no packet can have: negative, or above the receiver's bound.
class PacketLengthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The length field's four bytes for a payload of this many bytes (host byte order).
std::string encodeLength(std::size_t payloadLength);
// The whole frame: length field, then the payload.
std::string encodeFrame(const std::string& payload);
// The payload length the four bytes announce; throws PacketLengthError when it is negative or above
// maximumLength.
std::int32_t decodeLength(const unsigned char* fourBytes, std::int32_t maximumLength = defaultMaximumLength);

// One wide character per byte (U+0000..U+00FF), and back. Narrowing keeps the low 8 bits of each
// character, which round-trips every text that widening made.
std::wstring widen(const char* bytes, std::size_t length);
inline std::wstring widen(const std::string& bytes) { return widen(bytes.data(), bytes.size()); }
std::string narrow(const std::wstring& text);

} // namespace DeroraraduvPacket
