// Bounded readers of the report payloads; see ReportPayloads.h for the text forms.
#include "Main/External/ReadweaverBrowser/ReportPayloads.h"

#include "Main/Variance/ChromatogramArchive/ChromatogramArchive.h"

#include <string>

namespace Glancer {

namespace {

// Turns the payload texts of a report into records, and chromatogram records back into text.
// Histogram text is walked by a Tokens cursor that moves forward only and throws
// ReportPayloadError at the first break in the form, so the caller gets a whole list or none.
// Chromatogram text goes through the archive library, with toMarks and fromMarks carrying the base
// marks between its types and the viewer's. A failed archive read is thrown as the same exception,
// so callers handle one kind of refusal.
class Tokens {
public:
    // Keeps a reference, not a copy, so the text must outlive the cursor.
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
        // Noted before byte moves on, so that the message points at the wrong byte and not at the
        // one after it.
        const int where = at_;
        if (byte(what) != ' ')
            failAt(where, std::string("a blank expected after ") + what);
    }
    QByteArray bytes(int count, const char* what)
    {
        // mid would quietly return fewer bytes when asked for more than remain, so the length is
        // checked first.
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
        // A minus sign is taken only where the range reaches below zero; otherwise it stays unread
        // and the digit check below refuses it.
        if (!atEnd() && text_[at_] == '-' && minimum < 0) {
            negative = true;
            ++at_;
        }
        std::int64_t value = 0;
        int digits = 0;
        while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            // Checked at each digit, so value is at most 2^40 before the next multiplication by
            // ten and a long run of digits cannot overflow 64 bits.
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
        // left is measured after the count's own digits. At 13 bytes an item, 25 bytes left allow
        // 1 item and refuse 2, since 26 is more than 25. The product is taken in 64 bits, and with
        // minimumBytes of at least 1 a count that passes also fits the int returned.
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
    const QByteArray& text_;
    int at_ = 0;
};

QVector<BaseMark> toMarks(const std::vector<HXModel::BaseMark>& marks)
{
    QVector<BaseMark> out;
    out.reserve(int(marks.size()));
    for (const HXModel::BaseMark& mark : marks)
        out.push_back(BaseMark{mark.letter, mark.position, mark.flag});
    return out;
}

std::vector<HXModel::BaseMark> fromMarks(const QVector<BaseMark>& marks)
{
    std::vector<HXModel::BaseMark> out;
    out.reserve(std::size_t(marks.size()));
    for (const BaseMark& mark : marks)
        out.push_back(HXModel::BaseMark{mark.letter, mark.position, mark.flag});
    return out;
}

} // namespace

// Reads " 1 3 A*1 4 0 0 2 0" as one entry: 16 bytes follow the entry count, the name is the 3
// bytes A*1, and the counts are 4, 0, 0, 2, 0. The text " 0" gives an empty list.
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
        // The limit is taken before the digits are read, so it only keeps the length within int;
        // bytes makes the exact check against what remains.
        const int length = int(in.number(0, in.left(), "name length"));
        in.blank("name length");
        entry.name = in.bytes(length, "a name");
        for (std::uint32_t& value : entry.counts) {
            in.blank("a name or count");
            value = std::uint32_t(in.number(0, UINT32_MAX, "base count"));
        }
        entries.push_back(entry);
    }
    // Even a trailing blank or line feed is refused.
    if (!in.atEnd())
        in.fail("bytes after the last entry");
    return entries;
}

// The record list is the one Readweaver writes with the shared archive, so it is read with that
// archive's reader too: the two programs can never disagree on the form.
QVector<ChromatogramRecord> ReadChromatogramRecordList(const QByteArray& text)
{
    std::vector<HXModel::ChromatogramRecord> read;
    HXModel::iArchive in(text.toStdString());
    if (!in.readChromatogramRecordList(read))
        throw ReportPayloadError(in.error());
    QVector<ChromatogramRecord> records;
    records.reserve(int(read.size()));
    for (const HXModel::ChromatogramRecord& from : read) {
        ChromatogramRecord record;
        record.title = QByteArray::fromStdString(from.title);
        record.ceiling = from.ceiling;
        record.variantIndex = from.variantIndex;
        record.forward = from.forward;
        record.editedBases = toMarks(from.editedBases);
        record.calledBases = toMarks(from.calledBases);
        for (const std::vector<std::uint16_t>& channel : from.channels)
            record.channels.push_back(QVector<std::uint16_t>(channel.begin(), channel.end()));
        records.push_back(std::move(record));
    }
    return records;
}

QByteArray WriteChromatogramRecordList(const QVector<ChromatogramRecord>& records)
{
    std::vector<HXModel::ChromatogramRecord> list;
    list.reserve(std::size_t(records.size()));
    for (const ChromatogramRecord& from : records) {
        HXModel::ChromatogramRecord record;
        record.title = from.title.toStdString();
        record.ceiling = from.ceiling;
        record.variantIndex = from.variantIndex;
        record.forward = from.forward;
        record.editedBases = fromMarks(from.editedBases);
        record.calledBases = fromMarks(from.calledBases);
        // The loop below only appends, so the list is emptied first to hold nothing but the
        // channels of from.
        record.channels.clear();
        for (const QVector<std::uint16_t>& channel : from.channels)
            record.channels.emplace_back(channel.begin(), channel.end());
        list.push_back(std::move(record));
    }
    HXModel::oArchive out;
    out.WriteChromatogramRecordList(list);
    return QByteArray::fromStdString(out.str());
}

}  // namespace Glancer
