// Trimming, length, strand and numbering of alignment data: how trimmed and untrimmed indices,
// contig columns and the user's base numbers (CPosition) convert into each other.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/BaseCodes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

// The offset counts from the left end as currently shown. A complemented item is stored the other
// way round, so the same offset is measured from the far end: with 100 bases, 80 of them kept,
// offset 5 is stored as trim start 15. The trimmed length is read here, so it must already be
// right.
void CPersistentAlignmentData::SetTrimOffset(std::int32_t offset)
{
    CDBAlignment& record = *GetDBRecord();
    if (IsComplemented())
        record.SetTrimStart(record.GetBaseCount() - record.GetTrimmedLength() - offset);
    else
        record.SetTrimStart(offset);
}

std::int32_t CPersistentAlignmentData::GetStoredLength(bool untrimmed) const
{
    return untrimmed ? GetDBRecord()->GetBaseCount() : GetDBRecord()->GetTrimmedLength();
}

std::int32_t CPersistentAlignmentData::GetLength(bool untrimmed)
{
    std::int32_t length = GetStoredLength(untrimmed);
    // A contig with children but zero length counts as not yet computed. Asking for its length
    // therefore rebuilds length and consensus, which writes to the record; GetStoredLength never
    // does.
    if (length == 0 && IsContig() && fChildren.GetCount() > 0) {
        RecomputeContigLength();
        length = GetStoredLength(untrimmed);
    }
    return length;
}

void CPersistentAlignmentData::SetLength(std::int32_t length, bool untrimmed)
{
    CDBAlignment& record = *GetDBRecord();
    if (untrimmed) {
        record.ResizeBases(length);
        return;
    }
    // The number of trimmed-away bases is read before resizing and stays constant: 100 stored with
    // 80 kept, set to 90, becomes 110 stored with 90 kept.
    const std::int32_t hidden = record.GetBaseCount() - record.GetTrimmedLength();
    record.ResizeBases(length + hidden);
    record.SetTrimmedLength(length);
}

// Hides columns [start, end) at one end of the kept range without deleting bases. A range touching
// neither end, or an empty one, changes nothing; start is returned in every case.
std::int32_t CPersistentAlignmentData::TrimRange(std::int32_t start, std::int32_t end)
{
    const std::int32_t length = GetStoredLength(false);
    if (start != 0 && end != length)
        return start;
    end = std::min(end, length);
    if (end <= start)
        return start;
    CDBAlignment& record = *GetDBRecord();
    // On a complemented item the right end as shown is the stored left end, so trimming there
    // moves the trim start. At the other end, shortening the length is enough.
    const bool atStoredLeft = IsComplemented() ? end == length : start == 0;
    if (atStoredLeft)
        record.SetTrimStart(record.GetTrimStart() + (end - start));
    record.SetTrimmedLength(length - (end - start));
    return start;
}

bool CPersistentAlignmentData::IsNumberedForward() const
{
    // Complementing and reversed numbering cancel out: numbers rise with the index when both are
    // set or neither is.
    return IsComplemented() == GetDBRecord()->GetNumberingReversed();
}

bool CPersistentAlignmentData::IsEffectivelyReversed()
{
    CPersistentAlignmentData* reference = GetNumberingReference();
    return !(reference ? reference : this)->IsNumberedForward();
}

CPersistentAlignmentData* CPersistentAlignmentData::GetNumberingReference()
{
    // A member of a contig defers to the contig, so all its members share one reference. Outside a
    // contig, an item can only be its own reference.
    if (fParent && fParent->IsContig())
        return fParent->GetNumberingReference();
    return IsReferenceSequence() ? this : nullptr;
}

void CPersistentAlignmentData::SetNumberingReference(CPersistentAlignmentData* data)
{
    if (fParent)
        fParent->SetNumberingReference(data);
}

void CPersistentAlignmentData::ForgetNumberingReference()
{
    if (fParent)
        fParent->ForgetNumberingReference();
}

void CPersistentAlignmentData::SetReferenceSequence(bool flag)
{
    GetDBRecord()->SetNumberingReference(flag);
    SetModified(2);
    if (fParent)
        fParent->SetNumberingReference(flag ? this : nullptr);
    RebuildGapRuns();
}

bool CPersistentAlignmentData::HasCircularReference()
{
    CPersistentAlignmentData* reference = GetNumberingReference();
    return reference && reference->HasCircularNumbering();
}

bool CPersistentAlignmentData::HasNumbering() const
{
    // An origin of 0 is also the unset value, so an origin deliberately placed at 0 is recognised
    // by its separate flag.
    return GetDBRecord()->GetNumberingOrigin() != 0 || IsReferenceSequence() || GetDBRecord()->GetNumberingOriginSet();
}

std::int32_t CPersistentAlignmentData::GetNumberingOrigin()
{
    const std::int32_t stored = GetDBRecord()->GetNumberingOrigin();
    // A reference numbered backwards stores its origin with all its gaps included, and they come
    // off here: stored 99 with 4 gaps gives 95. SetNumberingOrigin adds them back, so the two must
    // stay exact inverses.
    if (IsReferenceSequence() && !IsNumberedForward())
        return stored - CountGapsInRange(0, GetStoredLength(false));
    return stored;
}

void CPersistentAlignmentData::SetNumberingOrigin(std::int32_t index, std::int32_t shift)
{
    // The shift is given in columns, but a reference numbers only bases, so gaps among the first
    // shift columns are not counted: index 10, shift 5 with 2 gaps gives 13.
    if (shift > 0) {
        index += shift;
        if (IsReferenceSequence())
            index -= CountGapsInRange(0, shift);
    }
    if (IsReferenceSequence() && !IsNumberedForward())
        index += CountGapsInRange(0, GetStoredLength(false));
    GetDBRecord()->SetNumberingOrigin(index);
    GetDBRecord()->SetNumberingOriginSet(true);
}

void CPersistentAlignmentData::EnsureNumberingDefaults()
{
    CDBAlignment& record = *GetDBRecord();
    // Applies only to a complemented item whose origin was never set. A reference gets its last
    // column as origin; anything else has its numbering direction reversed, which makes it count
    // forward again. Repeating the call gives the same result.
    if (record.GetNumberingOriginSet() || !IsComplemented() || record.GetNumberingOrigin() != 0)
        return;
    if (IsReferenceSequence())
        record.SetNumberingOrigin(record.GetTrimmedLength() - 1);
    else
        record.SetNumberingReversed(true);
}

// Not a pure read: the defaults may be written to the record first, because direction and origin
// both depend on them.
CPosition CPersistentAlignmentData::GetPosition(std::int32_t index)
{
    EnsureNumberingDefaults();
    return PositionWithoutDefaults(index);
}

CPosition CPersistentAlignmentData::PositionWithoutDefaults(std::int32_t a)
{
    const bool forward = IsNumberedForward();
    const std::int64_t origin = GetNumberingOrigin();
    std::int64_t e = forward ? a - origin : origin - a;
    std::int32_t f = 0;
    std::int64_t step = 1;
    CPersistentAlignmentData* reference = GetNumberingReference();
    if (reference && reference != this) {
        // Converts the index to a contig column, then to an index in the reference. A contig's
        // indices are already columns. With own offset 100 and reference offset 20, index 5
        // becomes reference index 85.
        const std::int32_t own = IsContig() ? 0 : GetOffset();
        return reference->GetPosition(a + own - reference->GetOffset());
    }
    if (reference == this) {
        const std::int32_t g = CountGapsBefore(a);
        if (g != 0) {
            e = forward ? e - g : e + g;
            const std::int32_t length = GetStoredLength(false);
            if (a >= 0 && a < length && BaseCode::IsGapCode(GetBaseAt(a, false))) {
                const std::int64_t m = forward ? e : e - 1;
                const bool circular = HasCircularNumbering();
                // For linear numbering, a gap is counted from the neighbouring base whose number
                // lies nearer to base 1. That base is on the left or the right depending on
                // direction and sign, hence the two opposite scans.
                if ((forward && m < -1 && !circular) || (!forward && m > -2)) {
                    for (std::int32_t i = a; i < length && BaseCode::IsGapCode(GetBaseAt(i, false)); ++i)
                        ++f;
                } else {
                    for (std::int32_t i = a; i >= 0 && BaseCode::IsGapCode(GetBaseAt(i, false)); --i)
                        ++f;
                }
                if (m >= -1 || circular) {
                    e = m;
                } else {
                    e = m + 1;
                    if (m == -2)
                        step = 0;
                }
            }
        }
    }
    // There is no base 0: e of 0 becomes base 1, while -1 without a gap stays -1. Only gaps
    // directly before base 1 get base number 0, told apart by their gap index. A step of 0 keeps
    // gaps belonging to base -1 from landing there too.
    if (e >= 0 || (e == -1 && f > 0))
        e += step;
    CPosition position;
    position.baseIndex = std::int32_t(e);
    position.gapIndex = f;
    position.wrapLength = HasCircularNumbering() ? GetCircularLength() : 0;
    return position;
}

CPosition CPersistentAlignmentData::GetContigPosition(std::int32_t index)
{
    if (IsContig())
        return GetPosition(index);
    if (fParent && fParent->IsContig())
        return fParent->GetPosition(index + GetOffset());
    return GetPosition(index + GetOffset());
}

RangeList CPersistentAlignmentData::AddSegmentToRangeList(RangeSegmentState& state, const RangeList& list, std::int32_t breakIndex)
{
    const std::int32_t from = state.previousEnd;
    const std::int32_t to = breakIndex + state.include - 1;
    // Moves on even when the segment is empty, so the next one starts in the right place. From 10
    // with a break at 20, include 1 covers 10 to 20 and continues at 21; include 0 covers 10 to 19
    // and continues at 20.
    state.previousEnd = breakIndex + state.include;
    if (to < from)
        return list;
    RangeList segment = MakeSingleRangeList(GetContigPosition(from), GetContigPosition(to));
    segment.reversed = IsEffectivelyReversed();
    return MergeRangeLists(list, segment);
}

std::int32_t CPersistentAlignmentData::IndexOfPosition(const CPosition& p, bool nearest)
{
    CPersistentAlignmentData* reference = GetNumberingReference();
    if (reference && fParent && fParent->IsContig())
        return fParent->IndexOfPosition(p, nearest) - GetOffset();
    if (reference) {
        const bool ascending = reference->IsNumberedForward();
        const std::int32_t length = GetLength(false);
        // The binary search relies on positions running in one direction along the index, so the
        // comparison is flipped when the reference counts down.
        auto before = [&](const CPosition& q) { return ascending ? q < p : p < q; };
        std::int32_t low = 0;
        std::int32_t high = length;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (before(GetPosition(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        if (nearest) {
            // A gap position that does not exist falls back to its base. The second call has gap
            // index 0, so it cannot recurse again.
            if (low < length && GetPosition(low) != p && p.gapIndex > 0)
                return IndexOfPosition(CPosition{p.baseIndex, 0, p.wrapLength}, true);
            if (low >= length)
                return length - 1;
            return low;
        }
        if (low >= length || GetPosition(low) != p)
            return -1;
        return low;
    }
    // Without a reference the conversion is plain arithmetic: the gap index and nearest are
    // ignored and the result is not limited to the item's length. With origin 10 counting forward,
    // base 1 is index 10 and base -1 is index 9.
    std::int64_t n = p.baseIndex;
    if (n > 0)
        --n;
    const std::int64_t origin = GetNumberingOrigin();
    return std::int32_t(IsNumberedForward() ? origin + n : origin - n);
}

std::int32_t CPersistentAlignmentData::FindPosition(std::int32_t number, std::int32_t gapIndex, bool nearest, std::int32_t hint)
{
    CPersistentAlignmentData* reference = GetNumberingReference();
    if (!reference || !reference->HasCircularNumbering())
        return IndexOfPosition(CPosition{number, gapIndex, 0}, nearest);
    const std::int32_t wrap = reference->GetCircularLength();
    const bool ascending = !IsEffectivelyReversed();
    // Base numbers keep growing from turn to turn, so a number within one turn must be given its
    // turn k. The first occurrence at or after the hint, in index order, is chosen. With wrap 1000
    // and a hint at base 2990 (wrapped 990), asking for 50 ascending raises k from 2 to 3 and
    // gives 3050.
    auto unwrap = [&](std::int32_t near) {
        const CPosition at = GetPosition(std::max(near, 0));
        const std::int64_t sign = at.baseIndex >= 0 ? 1 : -1;
        std::int64_t k = (at.baseIndex - sign) / wrap;
        if (at.baseIndex <= 0)
            --k;
        const std::int32_t w = at.GetWrappedBase();
        if (ascending) {
            if (w > number || (w == number && at.gapIndex > gapIndex))
                ++k;
        } else {
            if (w < number || (w == number && at.gapIndex < gapIndex))
                --k;
        }
        std::int64_t result = k * wrap + number;
        // Skips the missing base 0, so results at or below it move down by one. Zero itself stays
        // when a gap index is given, since gaps before base 1 are numbered that way.
        if (result < 0 || (result == 0 && gapIndex == 0))
            --result;
        return result;
    };
    std::int64_t result = unwrap(hint);
    const std::int32_t length = GetLength(false);
    if (length > 0) {
        const std::int64_t last = GetPosition(length - 1).baseIndex;
        // When the next occurrence lies past the last column, the search starts over from the
        // first one.
        if (ascending ? result > last : result < last)
            result = unwrap(0);
    }
    return IndexOfPosition(CPosition{std::int32_t(result), gapIndex, wrap}, nearest);
}

std::int32_t CPersistentAlignmentData::ParsePosition(const std::string& text, bool nearest, std::int32_t hint)
{
    long number = 0;
    long gapIndex = 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    const long parsed = std::strtol(begin, &end, 10);
    if (end != begin) {
        number = parsed;
        if (*end == '.') {
            const char* afterPoint = end + 1;
            char* gapEnd = nullptr;
            const long gap = std::strtol(afterPoint, &gapEnd, 10);
            if (gapEnd == afterPoint) {
                number = 0;
                gapIndex = 0;
            } else {
                // The printed form of a negative base writes the gap count without its sign;
                // either way the count is negated for a negative base, so "-5.-2" and "-5.2"
                // read as the same position.
                gapIndex = number < 0 ? -std::labs(gap) : gap;
            }
        }
    }
    // Text without a number, or with a point but no digits after it, ends up as base 1. Something
    // like "0.3" is kept, because its gap index is not zero.
    if (number == 0 && gapIndex == 0)
        number = 1;
    return FindPosition(std::int32_t(number), std::int32_t(gapIndex), nearest, hint);
}

// Keeps numbers attached to their bases through an edit: kind 2 mirrors the numbering, kind 0
// moves the origin up, and other kinds move it down. The bases themselves are not touched here.
void CPersistentAlignmentData::AdjustNumbering(std::int32_t kind, std::int32_t index, std::int32_t count)
{
    CDBAlignment& record = *GetDBRecord();
    const bool numbered = HasNumbering();
    const bool reference = IsReferenceSequence();
    const bool forward = IsNumberedForward();
    auto reverse = [&] {
        const std::int32_t length = GetStoredLength(false);
        if (reference) {
            const std::int32_t gaps = CountGapsInRange(0, length);
            std::int32_t o = GetNumberingOrigin();
            // Undoes the gap handling of GetNumberingOrigin for the opposite direction, and
            // SetNumberingOrigin applies its own afterwards. The stored value ends up mirrored
            // either way: length 100, 4 gaps, stored 10 becomes 89.
            o += forward ? -gaps : gaps;
            SetNumberingOrigin(length - gaps - o - 1, 0);
        } else if (!numbered) {
            record.SetNumberingReversed(!record.GetNumberingReversed());
        } else {
            SetNumberingOrigin(length - 1 - GetNumberingOrigin(), 0);
        }
    };
    if (kind == 2) {
        reverse();
        return;
    }
    // This stored origin includes every gap, so only gaps in the edited range shift it. Going from
    // 4 gaps to 6 turns 99 into 101, and the origin without gaps remains 95.
    if (numbered && reference && !forward && index > 0) {
        const std::int32_t gaps = CountGapsInRange(index, index + count);
        record.SetNumberingOrigin(record.GetNumberingOrigin() + (kind == 0 ? gaps : -gaps));
        return;
    }
    if (numbered && index == 0) {
        std::int32_t c = count;
        // A forward reference's origin counts bases only: 5 columns with 2 gaps at the left end
        // move it by 3. Other numbered items move by the full count.
        if (reference && forward)
            c -= CountGapsInRange(0, count);
        record.SetNumberingOrigin(record.GetNumberingOrigin() + (kind == 0 ? c : -c));
    }
}
