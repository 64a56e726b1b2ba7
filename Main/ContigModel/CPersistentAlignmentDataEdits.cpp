// Inserting and deleting bases: every change of an item's number of bases goes through
// InsertBases and DeleteBasesCore, which keep the trace positions, both confidence arrays, the trim
// values, the features and the numbering in step with the bases. They keep no undo information themselves.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/COriginalData.h"

#include <algorithm>
#include <cstring>

namespace {

// Trace positions opened at an end of the item step 6 samples per base; a value that would leave
// 0..65535 repeats its neighbour instead.
std::uint16_t StepFrom(std::uint16_t neighbour, std::int32_t step)
{
    // The sum is taken in 32 bits so that a wrap shows before narrowing: 3 - 6 gives -3 and
    // returns 3, 65533 + 6 gives 65539 and returns 65533.
    const std::int32_t value = std::int32_t(neighbour) + step;
    return (value < 0 || value > 65535) ? neighbour : std::uint16_t(value);
}

} // namespace

// Returns 1 for a position outside the item, before anything has changed, and 0 otherwise, also
// for a count of zero or less. featuresChanged is written only when bases really go in, so callers
// initialise it.
std::int32_t CPersistentAlignmentData::InsertBases(std::uint8_t flagBits, const std::uint8_t* bases, std::int32_t position,
                                                   std::int32_t count, bool& featuresChanged, bool untrimmed,
                                                   std::int32_t* removedCount, bool replaceHidden)
{
    CDBAlignment& record = *GetDBRecord();
    const std::int32_t length = record.GetBaseCount();
    if (removedCount)
        *removedCount = 0;
    const std::int32_t trimOffset = GetTrimOffset();
    // From here on d is an index into all stored bases, hidden ones included. The sum is 64 bits
    // wide so that a large position cannot overflow before the range check.
    const std::int64_t d64 = untrimmed ? std::int64_t(position) : std::int64_t(position) + trimOffset;
    // A trimmed position past the kept bases would put the new bases among the hidden ones while
    // the kept length grows over other bases: it counts as outside the item.
    if (position < 0 || position > GetStoredLength(untrimmed) || d64 > length)
        return 1;
    if (count <= 0)
        return 0;
    const std::int32_t d = std::int32_t(d64);

    // Hidden neighbours whose places (and trace positions) the new bases take.
    std::int32_t keep = 0;
    bool fromBefore = false;
    std::vector<std::uint16_t> savedPositions;
    // Only an insertion exactly at an edge of the kept part takes over hidden places. With 5
    // hidden bases in front and 3 new ones, keep is 3 and the trace positions of bases 2..4 are
    // saved now, before the insertion rearranges the array. If nothing is kept, both edges
    // coincide and the front one wins.
    if (replaceHidden) {
        const std::int32_t keptEnd = trimOffset + record.GetTrimmedLength();
        if (d == trimOffset) {
            keep = std::min(count, d);
            fromBefore = true;
            savedPositions.resize(std::size_t(keep));
            ReadTracePositions(savedPositions.data(), d - keep, keep, true);
        } else if (d == keptEnd) {
            keep = std::min(count, length - keptEnd);
            savedPositions.resize(std::size_t(keep));
            ReadTracePositions(savedPositions.data(), d, keep, true);
        }
    }

    const bool marked = flagBits != 255;
    // A flagBits of 255 means that the codes go in unmarked. Otherwise the bits are or-ed into
    // each given code, with 0x80 added when the item has original data: 0x20 becomes 0xA0.
    const std::uint8_t mark = std::uint8_t(marked ? (flagBits | (HasOriginalData() ? 0x80 : 0)) : 0);

    // The side arrays go first, while the bases still have their old places: the end case of
    // InsertTracePositions looks up the end base by its index before the insertion.
    InsertTracePositions(d, count);
    InsertConfidences(d, count);
    featuresChanged = ShiftFeaturesForInsert(d, count);

    // Holds the new bases followed by the old ones from d on, so one write places both. With 10
    // bases, d = 4 and count = 3 it has 9 bytes and fills places 4..12. Without given bases the
    // new places stay 0, unmarked.
    std::vector<std::uint8_t> buffer(std::size_t(length - d + count), 0);
    if (bases)
        for (std::int32_t i = 0; i < count; ++i)
            buffer[std::size_t(i)] = std::uint8_t(bases[i] | mark);
    if (length > d)
        record.ReadBases(d, length - d, buffer.data() + count);
    // The tail has been read by now and the write below runs to length + count, so the length must
    // change between the two.
    SetLength(record.GetTrimmedLength() + count, false);
    record.WriteBases(d, std::int32_t(buffer.size()), buffer.data());
    RebuildGapRuns();
    // The first argument selects the kind of edit: 0 for an insertion here, 1 for a deletion, 2
    // for the reversal in ReverseBaseOrder.
    AdjustNumbering(0, position, count);

    // The kept part is one start and one length, so it cannot take in separate new bases without
    // the stretch between. That stretch is deleted again and its size reported through
    // removedCount.
    if (untrimmed) {
        // Widen the kept part so that it takes in the new bases.
        const std::int32_t u = record.GetTrimStart();
        const std::int32_t w = record.GetTrimmedLength();
        std::int32_t removed = 0;
        bool changed = false;
        if (!IsComplemented()) {
            const std::int32_t lastKept = u + w - 1;
            const std::int32_t newStart = std::min(d, u);
            record.SetTrimStart(newStart);
            record.SetTrimmedLength(std::max(d + count - 1, lastKept) - newStart + 1);
            if (lastKept < d) {
                removed = d - (u + w);
                if (removed > 0)
                    DeleteBases(u + w, removed, changed, true);
            } else if (u >= d + count) {
                removed = u - d - count;
                if (removed > 0)
                    DeleteBases(d + count, removed, changed, true);
            }
        } else {
            // On a complemented item the trim start counts from the far end, so k is one past the
            // last kept index. With 20 bases, a trim start of 4 and 10 kept, k is 16 and 6..15 are
            // kept; new bases at 17 and 18 give o = 18, a trim start of 1 and a length of 13, and
            // base 16 is then deleted.
            const std::int32_t grown = record.GetBaseCount();
            const std::int32_t k = grown - u;
            const std::int32_t o = std::max(d + count - 1, k - 1);
            record.SetTrimStart(grown - 1 - o);
            record.SetTrimmedLength(o - std::min(d, k - w) + 1);
            if (d > k - 1) {
                removed = d - k;
                if (removed > 0)
                    DeleteBases(k, removed, changed, true);
            } else if (k - w >= d + count) {
                removed = k - w - d - count;
                if (removed > 0)
                    DeleteBases(d + count, removed, changed, true);
            }
        }
        if (removedCount)
            *removedCount = std::max(removed, 0);
    }

    // The saved positions are written before the deletion, because their indices count the hidden
    // bases still in place. With d = 5, count = 3 and keep = 3 they go to 5..7, then 2..4 are
    // deleted and the new bases move there.
    if (replaceHidden && keep > 0) {
        bool changed = false;
        if (fromBefore) {
            WriteTracePositionRange(savedPositions.data(), d + count - keep, keep, true);
            DeleteBases(d - keep, keep, changed, true);
        } else {
            WriteTracePositionRange(savedPositions.data(), d, keep, true);
            DeleteBases(d + count, keep, changed, true);
        }
    }
    return 0;
}

// Between two bases the new positions are spaced evenly; at an end they come from the original
// calls or from fixed steps. The index counts hidden bases too.
void CPersistentAlignmentData::InsertTracePositions(std::int32_t index, std::int32_t count)
{
    if (!HasTracePositions())
        return;
    std::vector<std::uint16_t> old = ReadAllTracePositions();
    // Remembered before the padding below, so that a padded array can be told from a complete one:
    // only a complete one is matched against the original calls.
    const std::int32_t oldCount = std::int32_t(old.size());
    // An array shorter than the bases (from an outside file) is first stepped out to the index.
    while (std::int32_t(old.size()) < index)
        old.push_back(StepFrom(old.empty() ? 0 : old.back(), IsComplemented() ? -6 : 6));
    std::vector<std::uint16_t> values(old.size() + std::size_t(count), 0);
    std::copy(old.begin(), old.begin() + index, values.begin());
    std::copy(old.begin() + index, old.end(), values.begin() + index + count);
    const std::int32_t step6 = IsComplemented() ? -6 : 6;
    if (index > 0 && index < std::int32_t(old.size()) && index <= oldCount) {
        // The 16-bit differences wrap, so two neighbours on either side of 32768 still give their
        // true distance: 32760 and 32780 give 20. Between 100 and 130 two new bases get 110 and
        // 120; the division truncates, so close neighbours may give a step of 0 and repeated
        // positions.
        const std::int16_t before = std::int16_t(old[std::size_t(index - 1)]);
        const std::int16_t after = std::int16_t(old[std::size_t(index)]);
        const std::int16_t step = std::int16_t(std::int16_t(after - before) / (count + 1));
        for (std::int32_t i = 0; i < count; ++i)
            values[std::size_t(index + i)] = std::uint16_t(before + (i + 1) * step);
    } else {
        // At an end the new bases take the peaks of the original calls next to the matched end
        // base, as far as there are any, and step on by 6 samples from there.
        const bool atStart = index == 0;
        // Walking outward from the front goes down through the original calls and from the back
        // goes up; on a complemented item both turn round.
        const std::int32_t direction = (atStart ? -1 : 1) * (IsComplemented() ? -1 : 1);
        std::vector<std::uint16_t> called;
        std::int32_t matched = -1;
        if (!old.empty() && oldCount > 0 && std::int32_t(old.size()) == oldCount) {
            matched = MatchOriginalBase(atStart ? 0 : index - 1, true);
            if (matched >= 0)
                called = GetOriginalData()->ReadCalledPositions();
        }
        std::uint16_t neighbour = old.empty() ? 0 : (atStart ? old.front() : old[std::size_t(index - 1)]);
        // Slots are filled outward from the existing base, so at the start the last slot comes
        // first. If base 98 of 100 original calls matched, the first appended base takes call 99;
        // the next two lie past the calls and step on from that position.
        for (std::int32_t step = 0; step < count; ++step) {
            const std::int32_t slot = atStart ? count - 1 - step : index + step;
            const std::int64_t original = std::int64_t(matched) + std::int64_t(direction) * (step + 1);
            if (matched >= 0 && original >= 0 && original < std::int64_t(called.size()))
                neighbour = called[std::size_t(original)];
            else
                neighbour = StepFrom(neighbour, atStart ? -step6 : step6);
            values[std::size_t(slot)] = neighbour;
        }
    }
    GetDBRecord()->SetTracePositions(values.data(), std::int32_t(values.size()));
}

// New bases get confidence 0. An array ending before the index is filled with zeros up to it, so
// that later values stay under their bases: 5 values, index 8 and count 2 give 10.
void CPersistentAlignmentData::InsertConfidences(std::int32_t index, std::int32_t count)
{
    for (const bool secondary : {false, true}) {
        if (!(secondary ? HasSecondaryConfidences() : HasConfidences()))
            continue;
        std::vector<std::uint8_t> values = ReadAllValues(secondary);
        if (index < std::int32_t(values.size()))
            values.insert(values.begin() + index, std::size_t(count), 0);
        else
            values.resize(std::size_t(index) + std::size_t(count), 0);
        StoreValues(secondary, values);
    }
}

// Returns how many bases went, 0 if the start lies outside. The record's base count is left alone,
// so the last places still hold old codes until DeleteBases shortens it.
std::int32_t CPersistentAlignmentData::DeleteBasesCore(std::int32_t position, std::int32_t count, bool& featuresChanged, bool untrimmed)
{
    CDBAlignment& record = *GetDBRecord();
    const std::int32_t length = record.GetBaseCount();
    std::int32_t c = ToUntrimmed(position, untrimmed);
    if (c < 0 || c >= length || count <= 0)
        return 0;
    count = std::min(count, length - c);
    const std::int32_t o = GetTrimOffset();
    const std::int32_t e = o + record.GetTrimmedLength() - 1;
    // Splits the range into hidden bases in front, hidden bases behind and kept ones. With 5..14
    // kept, deleting 12..16 gives before = 0, after = 2 and kept = 3.
    const std::int32_t before = c + count < o ? count : std::max(0, o - c);
    const std::int32_t after = c > e ? count : std::max(0, c + count - 1 - e);
    // Only hidden bases on the side the trim start counts from move it: the front normally, the
    // back on a complemented item.
    if (!IsComplemented() && before > 0)
        SetTrimOffset(o - before);
    else if (IsComplemented() && after > 0)
        record.SetTrimStart(record.GetTrimStart() - after);
    // A flag already true from an earlier call stays true, but the removal has to run either way.
    if (!featuresChanged)
        featuresChanged = RemoveFeaturesInRange(c, count);
    else
        (void)RemoveFeaturesInRange(c, count);
    RemoveTracePositionRange(c, count);
    RemoveConfidenceRange(c, count);
    AdjustNumbering(1, position, count);
    const std::int32_t kept = count - before - after;
    if (kept > 0)
        record.SetTrimmedLength(record.GetTrimmedLength() - kept);
    const std::int32_t following = length - (c + count);
    if (following > 0) {
        std::vector<std::uint8_t> tail(static_cast<std::size_t>(following));
        record.ReadBases(c + count, following, tail.data());
        record.WriteBases(c, following, tail.data());
    }
    RebuildGapRuns();
    return count;
}

void CPersistentAlignmentData::DeleteBases(std::int32_t position, std::int32_t count, bool& featuresChanged, bool untrimmed)
{
    const std::int32_t removed = DeleteBasesCore(position, count, featuresChanged, untrimmed);
    if (removed > 0) {
        SetLength(GetDBRecord()->GetBaseCount() - removed, true);
        RebuildGapRuns();
    }
}

// An item that is not a fragment passes the call to its children and keeps its own bases.
void CPersistentAlignmentData::RemoveTrimmedEnds()
{
    if (!IsFragment()) {
        for (CPersistentAlignmentData* child : fChildren.Items())
            if (child)
                child->RemoveTrimmedEnds();
        return;
    }
    CDBAlignment& record = *GetDBRecord();
    const std::int32_t length = record.GetBaseCount();
    const std::int32_t hiddenLeft = GetTrimOffset();
    const std::int32_t hiddenRight = length - hiddenLeft - record.GetTrimmedLength();
    bool changed = false;
    // The right end goes first: deleting at the front would shift the index computed for it.
    if (hiddenRight > 0)
        DeleteBases(length - hiddenRight, hiddenRight, changed, true);
    if (hiddenLeft > 0)
        DeleteBases(0, hiddenLeft, changed, true);
    record.SetTrimStart(0);
    record.SetTrimmedLength(record.GetBaseCount());
}

void CPersistentAlignmentData::RemoveTracePositionRange(std::int32_t start, std::int32_t count)
{
    if (!HasTracePositions())
        return;
    std::vector<std::uint16_t> values = ReadAllTracePositions();
    const std::int32_t size = std::int32_t(values.size());
    const std::int32_t from = std::clamp(start, 0, size);
    // The 64-bit sum cannot overflow, and the lower bound makes a range past a short array empty.
    // Of 10 values, start 8 and count 5 remove the last two; start 12 removes none.
    const std::int32_t to = std::clamp<std::int64_t>(std::int64_t(start) + count, from, size);
    values.erase(values.begin() + from, values.begin() + to);
    GetDBRecord()->SetTracePositions(values.empty() ? nullptr : values.data(), std::int32_t(values.size()));
}

void CPersistentAlignmentData::RemoveConfidenceRange(std::int32_t start, std::int32_t count)
{
    for (const bool secondary : {false, true}) {
        if (!(secondary ? HasSecondaryConfidences() : HasConfidences()))
            continue;
        std::vector<std::uint8_t> values = ReadAllValues(secondary);
        const std::int32_t size = std::int32_t(values.size());
        const std::int32_t from = std::clamp(start, 0, size);
        const std::int32_t to = std::clamp<std::int64_t>(std::int64_t(start) + count, from, size);
        values.erase(values.begin() + from, values.begin() + to);
        StoreValues(secondary, values);
    }
}
