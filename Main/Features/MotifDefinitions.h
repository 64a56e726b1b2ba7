// The motif library: twelve entries of up to 50 base codes with a colour command, lower-case and
// underline flags, exact or ambiguous matching and an optional search of the reverse complement.
//
// MotifDefinitionRecord is exactly the 1004 bytes of a motif file (".mtf"), little-endian:
//   0 signature (length byte 8, "winmotif", zeros to 256)   256 entry count (int32, always 12)
//   260 lower-case flags (12 x int16)   284 underline flags (12 x int16)
//   308 colour commands (12 x int32, 1030 black ... 1037 yellow)
//   356 per entry the both-strands byte, then the exact byte   380 pattern lengths (12 x int16)
//   404 patterns (12 x 50 base codes)
// Older files of 704 bytes hold 25 codes per entry and may be big-endian (any file whose first ten
// bytes are not the little-endian signature is read byte-swapped); files of 480 bytes are of a
// layout no longer read. The preference text "DefaultMotifDefs" holds per entry the five numbers
// both-strands, exact, colour command, lower-case, underline, a blank, the pattern letters (or
// NOMOTIFPATTERN) and "$".
//
// Outside input is bounded: a stored length above 50 reads as 50 and a negative one as 0, so no
// pattern ever reaches past its 50-byte slot; a pattern text longer than 50 letters keeps its first 50.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace UserMotifs {
// A motif file of the older 480-byte layout. Deliberately not a standard exception: callers catch
// it by its own type to show their own message.
class UnsupportedMotifFormatException {};
} // namespace UserMotifs

constexpr std::int32_t kMotifEntryCount = 12;
constexpr std::int32_t kMotifMaxBases = 50;
constexpr std::size_t kMotifRecordSize = 1004;

class MotifDefinitionRecord {
public:
    // The template: signature, count 12, every other byte 0.
    MotifDefinitionRecord();

    std::array<std::uint8_t, kMotifRecordSize>& Bytes() { return bytes_; }
    const std::array<std::uint8_t, kMotifRecordSize>& Bytes() const { return bytes_; }
    std::int32_t GetCount() const;

    bool GetLowerCase(std::int32_t entry) const;
    void SetLowerCase(std::int32_t entry, bool on);
    bool GetUnderline(std::int32_t entry) const;
    void SetUnderline(std::int32_t entry, bool on);
    std::int32_t GetColorCommand(std::int32_t entry) const;
    void SetColorCommand(std::int32_t entry, std::int32_t command);
    bool GetBothStrands(std::int32_t entry) const;
    void SetBothStrands(std::int32_t entry, bool on);
    bool GetExact(std::int32_t entry) const;
    void SetExact(std::int32_t entry, bool on);
    // 0-50 whatever is stored.
    std::int32_t GetLength(std::int32_t entry) const;
    const std::uint8_t* GetPattern(std::int32_t entry) const;
    // Cut to 50 codes; the rest of the slot is left as it was.
    void SetPattern(std::int32_t entry, const std::uint8_t* codes, std::int32_t length);

    bool operator==(const MotifDefinitionRecord&) const = default;

private:
    std::array<std::uint8_t, kMotifRecordSize> bytes_{};
};

// The default-motif-style fields of the legacy preference record.
struct MotifDefaultStyle {
    std::int32_t colorCommand = 1030;
    bool lowerCase = false;
    bool underline = false;
};

MotifDefinitionRecord MakeDefaultMotifRecord(const MotifDefaultStyle& defaults);
// std::ios_base::failure (or std::invalid_argument) when a number cannot be read.
MotifDefinitionRecord ParseMotifDefinitions(const std::string& text);
std::string FormatMotifDefinitions(const MotifDefinitionRecord& record);
// An empty text gives the defaults; unreadable text gives the defaults and `message` is set to
// the text the user is shown.
MotifDefinitionRecord LoadMotifDefinitions(const std::string& text, const MotifDefaultStyle& defaults,
                                           std::string* message);
inline constexpr const char* kMotifDefinitionsResetMessage =
    "An error occurred reading the motif default settings. The motif default values will now be reset.";

// 25 for 704 bytes, 50 for 1004; UnsupportedMotifFormatException for 480; std::runtime_error else.
std::int32_t MotifBasesPerEntryForFileSize(std::int64_t size);
std::int32_t ReadBigEndianInt32(std::istream& in);
MotifDefinitionRecord ReadMotifFile(const std::string& path);
// The 1004 bytes, written to a temporary file beside the target and renamed over it.
void WriteMotifFile(const std::string& path, const MotifDefinitionRecord& record);

// The standard letters and the shared base codes (A 1, C 2, G 4, T 8, their unions for the
// ambiguity letters, N 15, gap 16). U reads as T; an unknown letter becomes N.
std::uint8_t MotifCodeForLetter(char letter);
char MotifLetterForCode(std::uint8_t code);
