/*
 * Turns lists of chromatogram records into blank-separated text and parses that text back. The
 * writer appends tokens to its text; the reader moves one cursor, fAt, forward, and each number
 * helper consumes its digits and the blank behind them. Both sides walk the fields in the same
 * order, so a field added or moved in one must change in the other, along with the minimum sizes
 * that bound the counts. A failed check leaves its reason in fError, and false travels up to
 * readChromatogramRecordList, which empties the list.
 */
#include "Main/Variance/ChromatogramArchive/ChromatogramArchive.h"

#include <limits>

namespace HXModel {

// ---- writing ----

void oArchive::Token(const std::string& token)
{
    fText += token;
    fText += ' ';
}

// Nothing clears fText first, so a second call on the same oArchive puts a second list behind the
// first, and the reader refuses such a text.
void oArchive::WriteChromatogramRecordList(const std::vector<ChromatogramRecord>& records)
{
    const auto marks = [this](const std::vector<BaseMark>& list) {
        Token(std::to_string(list.size()));
        for (const BaseMark& mark : list) {
            Token(std::string(1, mark.letter));
            Token(std::to_string(mark.position));
            Token(mark.flag ? "1" : "0");
        }
    };
    Token(std::to_string(records.size()));
    for (const ChromatogramRecord& record : records) {
        Token(std::to_string(record.title.size()));
        // The reader looks for no title after length 0, so an empty token's lone blank would be
        // taken for the start of the ceiling. A title "A b" becomes "3 A b ": the length lets it
        // hold blanks.
        if (!record.title.empty())
            Token(record.title);
        Token(std::to_string(record.ceiling));
        Token(std::to_string(record.variantIndex));
        Token(record.forward ? "1" : "0");
        marks(record.editedBases);
        marks(record.calledBases);
        Token(std::to_string(record.channels.size()));
        for (const auto& channel : record.channels) {
            Token(std::to_string(channel.size()));
            for (std::uint16_t value : channel)
                Token(std::to_string(value));
        }
    }
}

// ---- reading ----

bool iArchive::Fail(std::size_t at, const std::string& reason)
{
    // The first reason stands: later callers only pass the failure on.
    if (fError.empty())
        fError = reason + " (byte " + std::to_string(at) + ")";
    return false;
}

bool iArchive::Separator(const char* what)
{
    if (Left() == 0 || fText[fAt] != ' ')
        return Fail(fAt, std::string("a blank expected after ") + what);
    ++fAt;
    return true;
}

bool iArchive::Unsigned(std::uint64_t& value, std::uint64_t maximum, const char* what, Bound bound)
{
    const std::size_t start = fAt;
    value = 0;
    while (Left() > 0 && fText[fAt] >= '0' && fText[fAt] <= '9') {
        value = value * 10 + std::uint64_t(fText[fAt] - '0');
        // Testing after each digit keeps value small enough that the next multiplication cannot
        // wrap. With maximum 65535, "65536" passes 6553 and fails on its last digit, reported at
        // the number's first byte.
        if (value > maximum)
            return Fail(start, std::string(what) + (bound == Bound::TextSize ? " is more than the text holds" : " out of range"));
        ++fAt;
    }
    if (fAt == start)
        return Fail(start, std::string("no number for ") + what);
    // Requiring the blank also catches a text cut inside a number: "12" left from "123 " is
    // refused, not read as 12.
    return Separator(what);
}

bool iArchive::Signed(std::int32_t& value, const char* what)
{
    const bool negative = Left() > 0 && fText[fAt] == '-';
    if (negative)
        ++fAt;
    std::uint64_t magnitude = 0;
    // A negative number may be one larger in magnitude: "-2147483648" is accepted, "2147483648" is
    // not. The sign is applied in 64 bits because that magnitude does not fit an int32.
    if (!Unsigned(magnitude, std::uint64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0), what, Bound::Range))
        return false;
    value = negative ? std::int32_t(-std::int64_t(magnitude)) : std::int32_t(magnitude);
    return true;
}

bool iArchive::Bool(bool& value, const char* what)
{
    const std::size_t start = fAt;
    std::uint64_t number = 0;
    // For "2" to "9" the reason set here stands; for "10" Unsigned has already recorded "out of
    // range", which Fail keeps.
    if (!Unsigned(number, 9, what, Bound::Range) || number > 1)
        return Fail(start, std::string(what) + " is not 0 or 1");
    value = number == 1;
    return true;
}

bool iArchive::Marks(std::vector<BaseMark>& marks)
{
    std::uint64_t count = 0;
    // A mark takes at least six bytes: letter, space, one digit, space, flag, space.
    if (!Unsigned(count, Left() / 6, "mark count", Bound::TextSize))
        return false;
    marks.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        BaseMark mark;
        if (Left() < 2)
            return Fail(fAt, "text ends before mark letter");
        // Any byte is taken as the letter, even a blank or digit.
        mark.letter = fText[fAt++];
        if (!Separator("mark letter") || !Signed(mark.position, "mark position") || !Bool(mark.flag, "mark flag"))
            return false;
        marks.push_back(mark);
    }
    return true;
}

bool iArchive::readChromatogramRecordList(std::vector<ChromatogramRecord>& records)
{
    records.clear();
    fError.clear();
    const auto fail = [&records] {
        records.clear();
        return false;
    };
    std::uint64_t count = 0;
    // A record takes at least fourteen bytes: its seven numbers (title length, ceiling, variant,
    // direction, two mark counts, channel count) of one digit and a space each. A count beyond what
    // the text can hold is damage; a tighter bound refused short lists the writer writes.
    if (!Unsigned(count, Left() / 14 + 1, "record count", Bound::TextSize))
        return fail();
    for (std::uint64_t r = 0; r < count; ++r) {
        ChromatogramRecord record;
        // A new record starts with four zero-filled channels; without this the channels read would
        // be appended behind them.
        record.channels.clear();
        std::uint64_t titleLength = 0;
        if (!Unsigned(titleLength, Left(), "title length", Bound::Range))
            return fail();
        if (titleLength > 0) {
            // The extra byte is the blank after the title.
            if (Left() < titleLength + 1) {
                Fail(fAt, "text ends inside the title");
                return fail();
            }
            record.title = fText.substr(fAt, std::size_t(titleLength));
            fAt += std::size_t(titleLength);
            if (!Separator("the title"))
                return fail();
        }
        if (!Signed(record.ceiling, "ceiling") || !Signed(record.variantIndex, "variant index") || !Bool(record.forward, "forward")
            || !Marks(record.editedBases) || !Marks(record.calledBases))
            return fail();
        std::uint64_t channels = 0;
        // An empty channel, "0 ", takes two bytes, as does a one-digit value, hence Left() / 2 for
        // both counts. The text alone decides how many channels and values a record gets.
        if (!Unsigned(channels, Left() / 2, "channel count", Bound::TextSize))
            return fail();
        for (std::uint64_t c = 0; c < channels; ++c) {
            std::uint64_t values = 0;
            if (!Unsigned(values, Left() / 2, "value count", Bound::TextSize))
                return fail();
            std::vector<std::uint16_t> channel;
            channel.reserve(std::size_t(values));
            for (std::uint64_t v = 0; v < values; ++v) {
                std::uint64_t value = 0;
                if (!Unsigned(value, 65535, "trace value", Bound::Range))
                    return fail();
                channel.push_back(std::uint16_t(value));
            }
            record.channels.push_back(std::move(channel));
        }
        records.push_back(std::move(record));
    }
    if (fAt != fText.size()) {
        Fail(fAt, "bytes after the last record");
        return fail();
    }
    return true;
}

} // namespace HXModel
