// The chromatogram windows a report carries: per record a caption, 321 trace samples of four
// channels around one base, the read's bases and the original base calls in that window. Their
// text form travels inside a report's ChromatogramData element from Readweaver, which writes it,
// to the report viewer, which reads it. This library has no dependencies, so that both programs
// link it.
//
// Text form: every token is followed by exactly one space, the last included. Numbers are plain
// decimal ("-" before a negative one), bools "0" or "1", a mark's letter one raw byte, a title its
// byte length and then (when not empty) its bytes and a space. A list is its record count, then
// per record: title, ceiling, variant index, forward, the edited marks (count, then letter,
// position, flag per mark), the called marks likewise, and the channels (count, then per channel
// its value count and values).
//
// The reader trusts nothing: every count is checked against the bytes left before anything is
// reserved, and a text that breaks off or holds a token it cannot read gives an empty list, with
// the reason and the byte where it was found (error()) for the reader's user to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HXModel {

constexpr std::int32_t kChromatogramWindow = 321;
constexpr std::int32_t kChromatogramCentre = 160;

struct BaseMark {
    char letter = 'N';
    std::int32_t position = 0; // sample index in the window, 0..321
    bool flag = false;         // the base was edited
    bool operator==(const BaseMark&) const = default;
};

struct ChromatogramRecord {
    std::string title;
    std::int32_t ceiling = -1;
    std::int32_t variantIndex = -1;
    bool forward = true;
    std::vector<BaseMark> editedBases;
    std::vector<BaseMark> calledBases;
    std::vector<std::vector<std::uint16_t>> channels = std::vector<std::vector<std::uint16_t>>(4, std::vector<std::uint16_t>(kChromatogramWindow, 0));
    bool operator==(const ChromatogramRecord&) const = default;
};

class oArchive {
public:
    void WriteChromatogramRecordList(const std::vector<ChromatogramRecord>& records);
    const std::string& str() const { return fText; }

private:
    void Token(const std::string& token);
    std::string fText;
};

class iArchive {
public:
    explicit iArchive(std::string text) : fText(std::move(text)) {}
    // Fills the list from the text (emptying it first); false, with the list empty, when the text
    // is not a whole record list.
    [[nodiscard]] bool readChromatogramRecordList(std::vector<ChromatogramRecord>& records);
    // Why the last read refused the text, e.g. "trace value out of range (byte 29)"; empty after a
    // read that succeeded.
    const std::string& error() const { return fError; }

private:
    // Whether a number's limit is what the rest of the text could hold (a count) or its kind's range.
    enum class Bound { TextSize, Range };
    bool Fail(std::size_t at, const std::string& reason);
    bool Separator(const char* what);
    bool Unsigned(std::uint64_t& value, std::uint64_t maximum, const char* what, Bound bound);
    bool Signed(std::int32_t& value, const char* what);
    bool Bool(bool& value, const char* what);
    bool Marks(std::vector<BaseMark>& marks);
    std::size_t Left() const { return fText.size() - fAt; }

    std::string fText;
    std::size_t fAt = 0;
    std::string fError;
};

} // namespace HXModel
