// Read-only questions the editors ask an item about its bases: where a pattern occurs, where the
// next place worth looking at is, how many bases of each code a range holds, and how a position
// is written.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/UIExtensions/SearchPattern.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Bits 0x20, 0x40 and 0x80 are masked out, so a gap that also carries marks still counts as a gap.
bool IsGapCode(std::uint8_t code)
{
    return (code & 0x1F) == BaseCode::kGap;
}

// Bit 0x20 takes part in the comparison while the top two bits drop out: 0x81 is a plain base,
// 0x21 is not, and neither is a code with two low bits set, such as 3.
bool IsPlainBase(std::uint8_t code)
{
    const std::uint8_t low = code & 0x3F;
    return low == 1 || low == 2 || low == 4 || low == 8;
}

} // namespace

std::int32_t CPersistentAlignment::FindMotif(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start,
                                             std::int32_t rangeLength, std::uint8_t mask)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (patternLength <= 0 || patternLength > length || rangeLength <= 0)
        return -1;
    // The pattern is kept outside this method: the search call below is not given it again. The
    // two calls belong together, and another SetSearchPattern between them would change what is
    // looked for.
    SetSearchPattern(pattern, patternLength, mask);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rangeLength), 0);
    (void)fData->ReadBases(buffer.data(), start, rangeLength, false); // past the end: stays zero
    const std::int32_t found = FindSearchPattern(buffer.data(), rangeLength);
    return found < 0 ? -1 : start + found;
}

// Works like FindMotif but with the mask fixed at 15, a start that must lie inside the item, and
// FindCoveringPattern deciding what matches.
std::int32_t CPersistentAlignment::FindPattern(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start,
                                               std::int32_t rangeLength)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (patternLength <= 0 || patternLength > length || start >= length || start < 0 || rangeLength <= 0)
        return -1;
    SetSearchPattern(pattern, patternLength, 15);
    // The buffer keeps the full range length even where the item ends sooner: with 100 bases,
    // start 90 and a range of 20, the last ten entries stay zero.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rangeLength), 0);
    (void)fData->ReadBases(buffer.data(), start, rangeLength, false);
    const std::int32_t found = FindCoveringPattern(buffer.data(), rangeLength);
    return found < 0 ? -1 : start + found;
}

// Here the range is clipped to the item at both ends instead of being padded with zeros, so a
// negative start is accepted and the buffer holds stored bases alone.
std::int32_t CPersistentAlignment::FindPatternInRange(const std::uint8_t* pattern, std::int32_t patternLength, std::int32_t start,
                                                      std::int32_t count)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (patternLength <= 0 || patternLength > length)
        return -1;
    // The sum is formed in 64 bits so that a large count cannot overflow it. Start -5 with count
    // 20 gives end 15 and from 0, so columns 0 to 14 are searched.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(start) + count, length);
    const std::int32_t from = std::max(start, 0);
    if (end <= from)
        return -1;
    SetSearchPattern(pattern, patternLength, 15);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(end - from));
    (void)fData->ReadBases(buffer.data(), from, std::int32_t(buffer.size()), false);
    const std::int32_t found = FindOverlappingPattern(buffer.data(), std::int32_t(buffer.size()));
    // The match counts from the clipped start; adding start instead would be wrong after a
    // negative one.
    return found < 0 ? -1 : from + found;
}

// A negative start or a range wholly past the end gives the untouched default Composition; a range
// that runs over the end is shortened.
CPersistentAlignment::Composition CPersistentAlignment::CountBaseComposition(std::int32_t start, std::int32_t length)
{
    Composition composition;
    const std::int32_t size = fData->GetStoredLength(false);
    if (start < 0)
        return composition;
    const std::int64_t count = std::min<std::int64_t>(length, std::int64_t(size) - start);
    if (count <= 0)
        return composition;
    std::vector<std::uint8_t> bases(static_cast<std::size_t>(count));
    (void)fData->ReadBases(bases.data(), start, std::int32_t(count), false);
    for (const std::uint8_t code : bases) {
        // The top two bits are marks and do not choose the table entry. Values above 40 are folded
        // into entry 15, which keeps the index within 0 to 40 and also counts them as unknown.
        std::uint8_t index = code & 0x3F;
        if (index > 40)
            index = 15;
        ++composition.table[index];
        // The counters overlap: code 0x8F adds to table[15], nonStandard, unknown and edited. A
        // gap is counted in gaps but not in nonStandard.
        if (index != 1 && index != 2 && index != 4 && index != 8 && index != 16)
            ++composition.nonStandard;
        if (index == 15)
            ++composition.unknown;
        if (index == 16)
            ++composition.gaps;
        // Exactly the upper of the two mark bits must be set; a code with both bits set is not
        // counted as edited.
        if ((code & 0xC0) == 0x80)
            ++composition.edited;
    }
    return composition;
}

// Both ends are inclusive and are clipped to the item; a range that is empty after that gives 0,
// as does an item without children.
std::int32_t CPersistentAlignment::CountDoublyMarked(std::int32_t first, std::int32_t last)
{
    if (CountChildren() == 0)
        return 0;
    const std::int32_t length = fData->GetStoredLength(false);
    first = std::max(first, 0);
    last = std::min(last, length - 1);
    std::int32_t count = 0;
    // A code of 192 or more has both top bits set, whatever its low six bits are.
    for (std::int32_t column = first; column <= last; ++column)
        if (fData->GetBaseAt(column, false) >= 192)
            ++count;
    return count;
}

// Both ends of the run are returned inclusively: with gaps in columns 4 to 6, position 5 gives
// first 4 and last 6. When the column is no gap, first and last are left as they were.
bool CPersistentAlignment::GapRunAt(std::int32_t position, std::int32_t& first, std::int32_t& last)
{
    if (!(fData->GetBaseAt(position, false) & 0x10))
        return false;
    const std::int32_t length = fData->GetStoredLength(false);
    first = position;
    while (first > 0 && (fData->GetBaseAt(first - 1, false) & 0x10))
        --first;
    last = position;
    while (last + 1 < length && (fData->GetBaseAt(last + 1, false) & 0x10))
        ++last;
    return true;
}

std::string CPersistentAlignment::GetPositionString(std::int32_t index, bool separators)
{
    return FormatBasePosition(fData->GetPosition(index), separators);
}

namespace {

// Base numbers skip zero: -1 is followed by 1 going up and 1 by -1 going down.
std::int64_t StepNumber(std::int64_t number, std::int32_t direction)
{
    number += direction;
    return number == 0 ? number + direction : number;
}

// Inserted columns are written after the number of the base they follow: 12 with 3 inserted gives
// "12.3", and 12 with none gives "12".
std::string NumberLabel(std::int64_t number, std::int64_t inserted)
{
    return inserted == 0 ? std::to_string(number) : std::to_string(number) + "." + std::to_string(inserted);
}

} // namespace

// Returns the next column after index that gets a label and puts the label in text, or returns -1
// with text empty. Passing the returned column back as index continues the walk, and -1 starts it
// at column 0. A step below 1 counts as 1.
std::int32_t CPersistentAlignment::NextNumberLabel(std::int32_t index, std::string& text, std::int32_t step)
{
    text.clear();
    step = std::max(step, 1);
    const std::int32_t length = fData->GetStoredLength(false);
    CPersistentAlignmentData* reference = fData->GetNumberingReference();
    std::int32_t direction = fData->IsNumberedForward() ? 1 : -1;
    std::int32_t toReference = 0; // added to a column of this item gives the reference's column
    std::int32_t referenceLength = 0;
    std::int64_t circularLength = 0;
    if (reference) {
        direction = reference->IsNumberedForward() ? 1 : -1;
        // A child's columns are first shifted by its own offset, a contig's are not. A read at
        // offset 30 with the reference at offset 10 gets 20, so its column 5 is the reference's
        // column 25.
        if (reference != fData.Get())
            toReference = (IsContig() ? 0 : fData->GetOffset()) - reference->GetOffset();
        referenceLength = reference->GetStoredLength(false);
        if (reference->HasCircularNumbering())
            circularLength = reference->GetCircularLength();
    }
    // -1 outside the reference's span, else whether the reference has a base in the column.
    const auto referenceBase = [&](std::int32_t column) -> int {
        const std::int32_t at = column + toReference;
        if (!reference || at < 0 || at >= referenceLength)
            return -1;
        return (reference->GetBaseAt(at, false) & 15) != 0 ? 1 : 0;
    };

    std::int32_t column = std::max(index + 1, 0);
    if (column >= length)
        return -1;
    // True while the numbers run towards zero: negative ones counting up, or positive ones
    // counting down.
    const auto farSide = [&](std::int64_t number) { return (number < 0 && direction > 0) || (number > 0 && direction < 0); };
    CPosition position = fData->GetPosition(column);
    std::int64_t number = position.baseIndex;
    std::int64_t inserted = std::abs(std::int64_t(position.gapIndex));
    if (referenceBase(column) == 0) {
        // Inside a run of reference gaps the walk goes on as if it had come from the base before
        // the run, so that each call sees the run as the previous one did.
        std::int32_t first = column;
        while (first > 0 && referenceBase(first - 1) == 0)
            --first;
        if (first > 0) {
            const CPosition before = fData->GetPosition(first - 1);
            number = circularLength > 0 ? before.GetWrappedBase() : before.baseIndex;
            // The first gap of the run is 1: a run that starts in column 10 gives column 12 the
            // count 3, on the number of column 9.
            inserted = column - first + 1;
        }
        if (first < column && farSide(number)) {
            // The run was labelled as one block already.
            while (column < length && referenceBase(column) == 0)
                ++column;
            if (column >= length)
                return -1;
            number = StepNumber(number, direction);
            inserted = 0;
        }
    }
    for (;;) {
        // Stepping by one knows nothing of where the circle closes, so a number that leaves 0 to
        // circularLength - 1 is read afresh from the column's position. A circularLength of 0
        // switches this off.
        if (circularLength > 0 && (number < 0 || number >= circularLength)) {
            position = fData->GetPosition(column);
            number = position.GetWrappedBase();
            inserted = std::abs(std::int64_t(position.gapIndex));
        }
        if (referenceBase(column) == 0 && farSide(number)) {
            // On this side of zero the inserted columns count towards the run's far end, so the
            // whole run is one block labelled once.
            std::int32_t last = column;
            while (last + 1 < length && referenceBase(last + 1) == 0)
                ++last;
            const std::int32_t run = last - column + 1;
            // The label is the largest multiple of step that fits the run, counted back from its
            // last column. A run in columns 20 to 26 with step 5 gets label 5 at column 22; a run
            // of three gets label 1 at its last column.
            const std::int32_t label = run < step ? 1 : run / step * step;
            text = NumberLabel(number, label);
            return last - label + 1;
        }
        // With step 10 this labels bases 1, 10 and 20, and inserted columns 12.1 and 12.10.
        if (inserted == 0 ? (number % step == 0 || number == 1) : (inserted % step == 0 || inserted == 1)) {
            text = NumberLabel(number, inserted);
            return column;
        }
        if (++column >= length)
            return -1;
        if (referenceBase(column) == 0) {
            ++inserted;
        } else {
            number = StepNumber(number, direction);
            inserted = 0;
        }
    }
}

// Finds the gap stop nearest to position among a contig's children, in the contig's columns. With
// no stop, the result is the largest integer or -1, which no column in the callers' loops can
// equal.
std::int32_t CPersistentAlignment::NearestChildStop(std::int32_t position, bool forward)
{
    std::int32_t best = forward ? std::numeric_limits<std::int32_t>::max() : -1;
    if (!IsContig())
        return best;
    for (std::int32_t index = 1; index <= CountChildren(); ++index) {
        CPersistentAlignment& child = *GetChild(index);
        const std::int32_t offset = child.GetData()->GetOffset();
        const std::int32_t end = offset + child.GetData()->GetStoredLength(false);
        // A child that starts at or after the best stop, or going back ends at or before it,
        // cannot improve on it and is not searched.
        if (forward ? offset >= best : end <= best)
            continue;
        // A child that starts further right is searched from its own column 0; going back, that
        // finds nothing in it.
        const std::int32_t inside = std::max(position - offset, 0);
        if (inside > child.GetData()->GetStoredLength(false))
            continue;
        std::int32_t stop = 0;
        if (forward ? child.FindNextStop(inside, stop, true) : child.FindPreviousStop(inside, stop, true)) {
            stop += offset;
            if (forward ? stop < best : stop > best)
                best = stop;
        }
    }
    return best;
}

// The search includes from itself, so a caller that wants to move on must pass the column after
// the last stop. With plain set, only gaps and the children's stops count; otherwise marked and
// ambiguous bases stop it too.
bool CPersistentAlignment::FindNextStop(std::int32_t from, std::int32_t& position, bool plain)
{
    const std::int32_t n = fData->GetStoredLength(false);
    std::int32_t s = std::max(from, 0);
    if (s >= n)
        return false;
    const std::int32_t nearestChild = NearestChildStop(s, true);
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    auto ends = [&](std::uint8_t code) { return !plain && (code & 0xC0) != 0; };
    std::int32_t provisional = -1;
    for (std::int32_t p = s; p < n; ++p) {
        if (p == nearestChild) {
            position = p;
            return true;
        }
        const std::uint8_t code = bases[std::size_t(p)];
        if (IsGapCode(code)) {
            if (p > 0 && !IsGapCode(bases[std::size_t(p - 1)])) {
                position = p;
                return true;
            }
            // Reached inside a run, or at one that starts in column 0. Here j counts the gaps from
            // p onward and k those before it; without plain, a marked gap ends j early.
            std::int32_t j = 0;
            while (p + j < n && IsGapCode(bases[std::size_t(p + j)]) && !ends(bases[std::size_t(p + j)]))
                ++j;
            std::int32_t k = 0;
            while (p - k - 1 >= 0 && IsGapCode(bases[std::size_t(p - k - 1)]))
                ++k;
            // A short run stops at each column, or with plain is only remembered in case nothing
            // better follows. A long one is crossed in one jump: for gaps in columns 20 to 39 and
            // from 21, j is 19 and k is 1, giving 39.
            if (j <= 8 && j + k < 10) {
                if (!plain) {
                    position = p;
                    return true;
                }
                if (provisional < 0)
                    provisional = p;
                continue;
            }
            // When p itself is a marked gap j is 0, and the maximum keeps the stop at p rather
            // than one column before it.
            position = p + std::max(j, 1) - 1;
            return true;
        }
        if (!plain && ((code & 0x40) || !IsPlainBase(code))) {
            position = p;
            return true;
        }
    }
    if (provisional >= 0) {
        position = provisional;
        return true;
    }
    return false;
}

// The search begins one column before from, so from may equal the length to start at the item's
// end.
bool CPersistentAlignment::FindPreviousStop(std::int32_t from, std::int32_t& position, bool plain)
{
    const std::int32_t n = fData->GetStoredLength(false);
    if (from < 0 || from > n)
        return false;
    const std::int32_t nearestChild = NearestChildStop(from, false);
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    for (std::int32_t p = from - 1; p >= 0; --p) {
        if (p == nearestChild) {
            position = p;
            return true;
        }
        const std::uint8_t code = bases[std::size_t(p)];
        if (!plain && ((code & 0x40) || (code & 0x3F) > 16 || (!IsPlainBase(code) && (code & 0x3F) != 16))) {
            position = p;
            return true;
        }
        if (!IsGapCode(code))
            continue;
        // Going back, a gap with a base after it is the last of its run and is a stop. A run that
        // reaches the item's end is left to the counting below.
        if (p != n - 1 && !IsGapCode(bases[std::size_t(p + 1)])) {
            position = p;
            return true;
        }
        std::int32_t back = 0;
        while (p - back >= 0 && IsGapCode(bases[std::size_t(p - back)])) {
            if (!plain && (bases[std::size_t(p - back)] & 0xC0)) {
                position = p - back;
                return true;
            }
            ++back;
        }
        std::int32_t ahead = 0;
        while (p + 1 + ahead < n && IsGapCode(bases[std::size_t(p + 1 + ahead)]))
            ++ahead;
        // Short runs stop column by column, long ones jump to their first gap: for gaps in columns
        // 20 to 39 and from 39, back is 19 and ahead is 1, giving 20. A long run that begins in
        // column 0 ends the search, since nothing lies before it.
        if (back < 10 && back + ahead < 10) {
            position = p;
            return true;
        }
        if (p - back + 1 > 0) {
            position = p - back + 1;
            return true;
        }
        return false;
    }
    return false;
}
