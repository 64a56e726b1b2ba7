// Bounded readers of the report payloads; see ReportPayloads.h for the text forms.
#include "Glancer/ReportPayloads.h"

#include <string>

namespace Glancer {

namespace {

// Turns report payload text into records and chromatogram records back into text. Tokens is a
// cursor over the text: the readers take fields from it strictly in order, and a mismatch throws
// ReportPayloadError with the byte position, so no partial result is returned. Counts are checked
// against the bytes left before memory is reserved for them. The histogram puts a blank before
// each field, whereas the chromatogram list puts one after each item, so the two readers ask for
// blanks at different places.
class Tokens {
public:
    explicit Tokens(const QByteArray& text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    int left() const { return text_.size() - at_; }

    // One byte that must be there.
    char byte(const char* what)
    {
        if (atEnd())
            fail(std::string("text ends before ") + what);
        return text_[at_++];
    }
    void blank(const char* what)
    {
        // Remembered because byte() moves on, and the error has to name the byte that was wrong.
        const int where = at_;
        if (byte(what) != ' ')
            failAt(where, std::string("a blank expected after ") + what);
    }
    QByteArray bytes(int count, const char* what)
    {
        // Checked first because mid() would quietly return a shorter piece.
        if (count > left())
            fail(std::string("text ends inside ") + what);
        QByteArray out = text_.mid(at_, count);
        at_ += count;
        return out;
    }
    // A decimal number (with "-" when signed is allowed) within [minimum, maximum].
    std::int64_t number(std::int64_t minimum, std::int64_t maximum, const char* what)
    {
        const int start = at_;
        bool negative = false;
        // The sign is taken only where the range allows negatives; elsewhere "-1" fails as having
        // no number.
        if (!atEnd() && text_[at_] == '-' && minimum < 0) {
            negative = true;
            ++at_;
        }
        std::int64_t value = 0;
        int digits = 0;
        while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            // Stops long digit runs before they overflow: value is at most 2^40 when the next
            // digit multiplies it by ten, which fits easily in 64 bits. The ranges used in this
            // file lie below the cap.
            if (value > std::int64_t(1) << 40)
                failAt(start, std::string(what) + " is too large");
            ++at_;
            ++digits;
        }
        if (digits == 0)
            failAt(start, std::string("no number for ") + what);
        if (negative)
            value = -value;
        if (value < minimum || value > maximum)
            failAt(start, std::string(what) + " out of range: " + std::to_string(value));
        return value;
    }
    // A count of items that each take at least minimumBytes of the rest of the text.
    int count(int minimumBytes, const char* what)
    {
        const int start = at_;
        const std::int64_t n = number(0, UINT32_MAX, what);
        // With 59 bytes left, ten marks of six bytes need 60 and are refused. The product is taken
        // in 64 bits, so a count near UINT32_MAX cannot wrap, and a count that passes fits an int.
        if (n * std::int64_t(minimumBytes) > std::int64_t(left()))
            failAt(start, std::string(what) + " " + std::to_string(n) + " is more than the text holds");
        return int(n);
    }
    bool flag(const char* what)
    {
        const int where = at_;
        const char c = byte(what);
        if (c != '0' && c != '1')
            failAt(where, std::string(what) + " is not 0 or 1");
        return c == '1';
    }

    [[noreturn]] void fail(const std::string& message) const { failAt(at_, message); }
    [[noreturn]] void failAt(int where, const std::string& message) const
    {
        throw ReportPayloadError(message + " (byte " + std::to_string(where) + ")");
    }

private:
    // A reference, so the text has to outlive the cursor.
    const QByteArray& text_;
    int at_ = 0;
};

QVector<BaseMark> readMarks(Tokens& in)
{
    // A mark is at least "X 0 0 " : six bytes.
    const int n = in.count(6, "mark count");
    in.blank("mark count");
    QVector<BaseMark> marks;
    marks.reserve(n);
    for (int i = 0; i < n; ++i) {
        BaseMark mark;
        // Any byte is taken as the letter, even a blank.
        mark.letter = in.byte("mark letter");
        in.blank("mark letter");
        mark.position = std::int32_t(in.number(INT32_MIN, INT32_MAX, "mark position"));
        in.blank("mark position");
        mark.flag = in.flag("mark flag");
        in.blank("mark flag");
        marks.push_back(mark);
    }
    return marks;
}

// Writes the form readMarks takes: a single mark A at 12 with its flag set becomes "1 A 12 1 ",
// and an empty list becomes "0 ".
void writeMarks(QByteArray& out, const QVector<BaseMark>& marks)
{
    out += QByteArray::number(marks.size()) + ' ';
    for (const BaseMark& mark : marks) {
        out += mark.letter;
        out += ' ';
        out += QByteArray::number(mark.position) + ' ' + (mark.flag ? "1 " : "0 ");
    }
}

} // namespace

// Reads for example " 1 2 AB 1 2 3 4 5": one entry, a name of two bytes, then its five counts.
// Because the name's length comes first, the name may itself contain blanks. " 0" is an empty
// histogram, while an empty text fails at the first blank.
QVector<HistogramEntry> ReadFrequencyHistogram(const QByteArray& text)
{
    Tokens in(text);
    in.blank("the histogram");
    // An entry is at least " 0  0 0 0 0 0": 13 bytes.
    const int n = in.count(13, "entry count");
    QVector<HistogramEntry> entries;
    entries.reserve(n);
    for (int i = 0; i < n; ++i) {
        HistogramEntry entry;
        in.blank("a count");
        // A rough bound that keeps the length within an int; bytes() makes the exact check.
        const int length = int(in.number(0, in.left(), "name length"));
        in.blank("name length");
        entry.name = in.bytes(length, "a name");
        for (std::uint32_t& value : entry.counts) {
            in.blank("a name or count");
            value = std::uint32_t(in.number(0, UINT32_MAX, "base count"));
        }
        entries.push_back(entry);
    }
    if (!in.atEnd())
        in.fail("bytes after the last entry");
    return entries;
}

QVector<ChromatogramRecord> ReadChromatogramRecordList(const QByteArray& text)
{
    Tokens in(text);
    // A record is at least "0 -1 -1 1 0 0 0 ": 16 bytes.
    const int n = in.count(16, "record count");
    in.blank("record count");
    QVector<ChromatogramRecord> records;
    records.reserve(n);
    for (int r = 0; r < n; ++r) {
        ChromatogramRecord record;
        const int length = int(in.number(0, in.left(), "title length"));
        in.blank("title length");
        // An empty title has no blank of its own: "0 " is followed directly by the ceiling, while
        // "2 AB " has one after the title.
        if (length != 0) {
            record.title = in.bytes(length, "the title");
            in.blank("the title");
        }
        record.ceiling = std::int32_t(in.number(INT32_MIN, INT32_MAX, "ceiling"));
        in.blank("ceiling");
        record.variantIndex = std::int32_t(in.number(INT32_MIN, INT32_MAX, "variant index"));
        in.blank("variant index");
        record.forward = in.flag("forward");
        in.blank("forward");
        // Edited bases come before called bases, in the same order as the writer puts them.
        record.editedBases = readMarks(in);
        record.calledBases = readMarks(in);
        // A channel takes at least "0 " and so does a trace value, hence two bytes for both
        // counts.
        const int channels = in.count(2, "channel count");
        in.blank("channel count");
        for (int c = 0; c < channels; ++c) {
            const int values = in.count(2, "value count");
            in.blank("value count");
            QVector<std::uint16_t> channel;
            channel.reserve(values);
            for (int v = 0; v < values; ++v) {
                channel.push_back(std::uint16_t(in.number(0, 65535, "trace value")));
                in.blank("trace value");
            }
            record.channels.push_back(channel);
        }
        records.push_back(record);
    }
    // Leftover bytes mean that a count and the content disagree, so the whole text is refused.
    if (!in.atEnd())
        in.fail("bytes after the last record");
    return records;
}

QByteArray WriteChromatogramRecordList(const QVector<ChromatogramRecord>& records)
{
    // Each item ends with a blank, the last one included, since the reader expects it there. An
    // empty list is "0 ".
    QByteArray out = QByteArray::number(records.size()) + ' ';
    for (const ChromatogramRecord& record : records) {
        // The length is in bytes, not characters, which is how the reader cuts the title out.
        out += QByteArray::number(record.title.size()) + ' ';
        if (!record.title.isEmpty())
            out += record.title + ' ';
        out += QByteArray::number(record.ceiling) + ' ' + QByteArray::number(record.variantIndex) + ' ' + (record.forward ? "1 " : "0 ");
        writeMarks(out, record.editedBases);
        writeMarks(out, record.calledBases);
        out += QByteArray::number(record.channels.size()) + ' ';
        for (const auto& channel : record.channels) {
            out += QByteArray::number(channel.size()) + ' ';
            for (const std::uint16_t value : channel)
                out += QByteArray::number(value) + ' ';
        }
    }
    return out;
}

}  // namespace Glancer
