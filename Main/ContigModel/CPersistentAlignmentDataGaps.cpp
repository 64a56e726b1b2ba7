// Gap columns, gap removal and reversal: a gap column goes into the contig's own bases and into
// every child that spans it, while children that start later only move; columns that became gaps
// everywhere are removed again; items are reversed and reverse-complemented with their children.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {
constexpr std::uint8_t kNoFlagBits = 255;
constexpr std::int32_t kShortGapRun = 10;

// Reverses the bytes eight at a time from both ends, each word byte-swapped: a reference
// assembly turns a contig of hundreds of kilobases and all its reads at a join, where a swap of
// one byte pair at a time was a tenth of its time.
void ReverseBytes(std::vector<std::uint8_t>& bytes)
{
    std::size_t low = 0;
    std::size_t high = bytes.size();
    while (high - low >= 16) {
        std::uint64_t front = 0;
        std::uint64_t back = 0;
        std::memcpy(&front, bytes.data() + low, sizeof front);
        std::memcpy(&back, bytes.data() + high - sizeof back, sizeof back);
        front = __builtin_bswap64(front);
        back = __builtin_bswap64(back);
        std::memcpy(bytes.data() + low, &back, sizeof back);
        std::memcpy(bytes.data() + high - sizeof front, &front, sizeof front);
        low += sizeof front;
        high -= sizeof back;
    }
    std::reverse(bytes.begin() + std::ptrdiff_t(low), bytes.begin() + std::ptrdiff_t(high));
}

// A code as the gap-column search sees it: no base, a gap, or a letter.
int ColumnKind(std::uint8_t code)
{
    const std::uint8_t low = std::uint8_t(code & 0x1F);
    return low == 0 ? 0 : low == BaseCode::kGap ? 1 : 2;
}

// The bytes a fragment may hold for its turning to wait: turned twice by the table they are
// themselves again, and turned once they are of the same kind for the gap-column search. Any other
// byte (a code past the set's, which turns into N) makes the fragment turn at once, as before.
std::array<bool, 256> BytesThatTurnBack(const CAmbiguityMgr& complements)
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = std::uint8_t(code);
    complements.ComplementCodes(table.data(), std::int32_t(table.size()));
    std::array<bool, 256> turnsBack{};
    for (std::size_t code = 0; code < table.size(); ++code)
        turnsBack[code] = table[table[code]] == code && ColumnKind(table[code]) == ColumnKind(std::uint8_t(code));
    return turnsBack;
}

} // namespace

std::int32_t CPersistentAlignmentData::InsertGapsIntoChild(CPersistentAlignmentData& child, std::int32_t column,
                                                           const std::uint8_t* gapCodes, std::int32_t count)
{
    const std::int32_t a = column - child.GetOffset();
    if (a <= 0) {
        child.SetOffset(child.GetOffset() + count);
        child.SetModified(2);
        return 0;
    }
    if (a < child.GetStoredLength(false)) {
        SettleChild(child);
        child.SetModified(2);
        bool featuresChanged = false;
        return child.InsertBases(kNoFlagBits, gapCodes, a, count, featuresChanged, false, nullptr, true);
    }
    return 0;
}

void CPersistentAlignmentData::InsertGapColumns(std::int32_t column, std::int32_t count)
{
    if (count <= 0)
        return;
    // Refused before anything changes, so a failure never leaves a half-gapped contig.
    if (column < 0 || column > GetStoredLength(false))
        throw CException(1);
    const std::vector<std::uint8_t> gaps(std::size_t(count), BaseCode::kGap);
    bool featuresChanged = false;
    const std::int32_t result = InsertBases(kNoFlagBits, gaps.data(), column, count, featuresChanged, false, nullptr, true);
    if (result != 0)
        throw CException(result);

    // What each child went through, so that a failure part-way can be taken back.
    enum class Change { None, Moved, Gapped };
    std::vector<std::pair<CPersistentAlignmentData*, Change>> done;
    try {
        for (CPersistentAlignmentData* child : fChildren.Items()) {
            if (!child)
                continue;
            const std::int32_t a = column - child->GetOffset();
            const Change change = a <= 0 ? Change::Moved : a < child->GetStoredLength(false) ? Change::Gapped : Change::None;
            const std::int32_t childResult = InsertGapsIntoChild(*child, column, gaps.data(), count);
            if (childResult != 0)
                throw CException(childResult);
            done.emplace_back(child, change);
        }
    } catch (...) {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            CPersistentAlignmentData& child = *it->first;
            if (it->second == Change::Moved)
                child.SetOffset(child.GetOffset() - count);
            else if (it->second == Change::Gapped)
                child.DeleteBases(column - child.GetOffset(), count, featuresChanged, false);
        }
        DeleteBases(column, count, featuresChanged, false);
        throw;
    }
}

void CPersistentAlignmentData::RemoveGaps(bool keepEmptyColumns, bool untrimmed)
{
    if (IsContig())
        RemoveGapColumns(keepEmptyColumns, untrimmed);
    else
        StripGaps();
}

// Removes the columns in which no member shows a letter (a gap everywhere, or, unless
// keepEmptyColumns, no member at all) from the contig and its members. Deleting one column at a
// time from the contig and every member would take time that grows with the product of the
// contig's length and its gap columns (a CAF file with one long gap would hang the import), so the
// columns are found in one pass and each item loses all of its columns at once, linear in the
// contig's size; the result is what deleting the columns one by one from the right gives.
void CPersistentAlignmentData::RemoveGapColumns(bool keepEmptyColumns, bool untrimmed)
{
    if (fChildren.GetCount() == 0)
        return;
    std::int64_t first = std::numeric_limits<std::int32_t>::max();
    std::int64_t last = std::numeric_limits<std::int32_t>::min();
    struct Span {
        CPersistentAlignmentData* child;
        std::int32_t start;
        std::int32_t length;
    };
    std::vector<Span> spans;
    for (CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t start = untrimmed ? child->GetOffset() - child->GetTrimOffset() : child->GetOffset();
        if (untrimmed)
            SettleChild(*child);
        const std::int32_t length = std::max(child->GetStoredLength(untrimmed), 0);
        first = std::min<std::int64_t>(first, start);
        last = std::max<std::int64_t>(last, std::int64_t(start) + length - 1);
        spans.push_back({child, start, length});
    }
    if (last < first)
        return;
    // Each member's codes go into the mask through one buffer, not a copy of every member kept
    // until the end: a reference assembly's contig of thousands of reads is searched at each join.
    std::vector<std::uint8_t> mask(std::size_t(last - first + 1), 0);
    std::vector<std::uint8_t> bases;
    for (const Span& span : spans) {
        if (span.length == 0)
            continue;
        bases.resize(std::size_t(span.length));
        (void)span.child->ReadBases(bases.data(), 0, span.length, untrimmed);
        // A waiting child's codes in the contig's order; their kinds are those of its turned codes
        // (BytesThatTurnBack), which is all the search below asks of them.
        if (span.child->fReversalPending)
            ReverseBytes(bases);
        std::uint8_t* column = mask.data() + (span.start - first);
        for (std::size_t i = 0; i < bases.size(); ++i)
            column[i] |= std::uint8_t(bases[i] & 0x1F);
    }

    bool featuresChanged = false;
    if (untrimmed) {
        // Columns over hidden ends move trims as well: kept on the column-by-column form, which no
        // caller in the program uses on a large contig.
        for (std::int64_t h = last; h >= first; --h) {
            const std::uint8_t value = mask[std::size_t(h - first)];
            if (!(value == BaseCode::kGap || (!keepEmptyColumns && value == 0)))
                continue;
            const std::int32_t column = std::int32_t(h);
            if (column >= 0 && column < GetStoredLength(false)) {
                DeleteBases(column, 1, featuresChanged, false);
                SetModified(2);
            }
            for (Span& span : spans) {
                const std::int64_t m = h - span.start;
                if (m >= 0 && m < span.child->GetStoredLength(untrimmed)) {
                    span.child->DeleteBases(std::int32_t(m), 1, featuresChanged, untrimmed);
                    span.child->SetModified(2);
                } else if (m < 0 && h >= 0) {
                    span.child->SetOffset(span.child->GetOffset() - 1);
                    span.start -= 1;
                    span.child->SetModified(2);
                }
            }
        }
        return;
    }

    // The removed columns as runs [start, end) in contig columns, and how many columns lie in the
    // runs before each one.
    GapRuns removed;
    for (std::int64_t h = first; h <= last; ++h) {
        const std::uint8_t value = mask[std::size_t(h - first)];
        if (value == BaseCode::kGap || (!keepEmptyColumns && value == 0))
            AppendToRuns(removed, std::int32_t(h));
    }
    if (removed.empty())
        return;
    std::vector<std::int64_t> removedBefore(removed.size() + 1, 0);
    for (std::size_t r = 0; r < removed.size(); ++r)
        removedBefore[r + 1] = removedBefore[r] + (removed[r].end - removed[r].start);
    // The runs that meet [from, to), cut to it and counted from `from`.
    auto runsWithin = [&](std::int64_t from, std::int64_t to) {
        GapRuns within;
        auto run = std::upper_bound(removed.begin(), removed.end(), from,
                                    [](std::int64_t value, const GapRun& r) { return value < r.end; });
        for (; run != removed.end() && run->start < to; ++run)
            within.push_back({std::int32_t(std::max<std::int64_t>(run->start, from) - from),
                              std::int32_t(std::min<std::int64_t>(run->end, to) - from)});
        return within;
    };
    // Removed columns h with 0 <= h < column: what a member starting at that column moves left by.
    auto removedBelow = [&](std::int64_t limit) {
        const auto stop = std::upper_bound(removed.begin(), removed.end(), limit,
                                           [](std::int64_t value, const GapRun& run) { return value < run.end; });
        const std::size_t s = std::size_t(stop - removed.begin());
        std::int64_t total = removedBefore[s];
        if (s < removed.size() && removed[s].start < limit)
            total += limit - removed[s].start;
        return total;
    };
    auto removedFromZeroTo = [&](std::int64_t column) { return removedBelow(column) - removedBelow(0); };

    // Deletes the kept-part positions of `runs` (ascending, disjoint, inside the kept part) from
    // an item in one pass: what DeleteBases gave run by run from the right. Inside the kept part
    // no trim moves, and the trim offset stays, since stored and kept lengths shrink alike.
    auto removeKeptRuns = [&featuresChanged](CPersistentAlignmentData& item, const GapRuns& runs) {
        if (runs.empty())
            return;
        CDBAlignment& record = *item.GetDBRecord();
        const std::int32_t trimOffset = item.GetTrimOffset();
        std::int32_t count = 0;
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            const std::int32_t length = run->end - run->start;
            if (!featuresChanged)
                featuresChanged = item.RemoveFeaturesInRange(run->start + trimOffset, length);
            else
                (void)item.RemoveFeaturesInRange(run->start + trimOffset, length);
            item.AdjustNumbering(1, run->start, length);
            count += length;
        }
        auto keepOutsideRuns = [&](auto& values) {
            std::size_t kept = 0, next = 0;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::int64_t position = std::int64_t(i) - trimOffset;
                while (next < runs.size() && runs[next].end <= position)
                    ++next;
                if (next < runs.size() && position >= runs[next].start)
                    continue;
                values[kept++] = values[i];
            }
            values.resize(kept);
        };
        if (item.HasTracePositions()) {
            std::vector<std::uint16_t> positions = item.ReadAllTracePositions();
            keepOutsideRuns(positions);
            record.SetTracePositions(positions.empty() ? nullptr : positions.data(), std::int32_t(positions.size()));
        }
        for (const bool secondary : {false, true}) {
            if (!(secondary ? item.HasSecondaryConfidences() : item.HasConfidences()))
                continue;
            std::vector<std::uint8_t> values = item.ReadAllValues(secondary);
            keepOutsideRuns(values);
            item.StoreValues(secondary, values);
        }
        std::vector<std::uint8_t> bases = item.ReadAllStoredBases();
        keepOutsideRuns(bases);
        record.SetBases(std::int32_t(bases.size()), bases.empty() ? nullptr : bases.data());
        record.SetTrimmedLength(record.GetTrimmedLength() - count);
        item.RebuildGapRuns();
        item.SetModified(2);
    };

    removeKeptRuns(*this, runsWithin(0, std::max(GetStoredLength(false), 0)));
    for (Span& span : spans) {
        const GapRuns within = runsWithin(span.start, std::int64_t(span.start) + span.length);
        if (!within.empty())
            SettleChild(*span.child);
        removeKeptRuns(*span.child, within);
        if (span.start > 0) {
            const std::int64_t moved = removedFromZeroTo(span.start);
            if (moved > 0) {
                span.child->SetOffset(std::int32_t(span.start - moved));
                span.child->SetModified(2);
            }
        }
    }
}

void CPersistentAlignmentData::StripGaps()
{
    if (IsReferenceSequence() && !fGapRuns.empty()) {
        const GapRuns runs = fGapRuns;
        SetReferenceSequence(false);
        RemoveGapRuns(runs);
        SetReferenceSequence(true);
        return;
    }
    RemoveGapRuns(ComputeGapRuns());
}

void CPersistentAlignmentData::StripShortGaps()
{
    const bool reference = IsReferenceSequence() && !fGapRuns.empty();
    GapRuns runs = reference ? fGapRuns : ComputeGapRuns();
    std::erase_if(runs, [](const GapRun& run) { return run.end - run.start >= kShortGapRun; });
    if (reference)
        SetReferenceSequence(false);
    RemoveGapRuns(runs);
    if (reference)
        SetReferenceSequence(true);
}

void CPersistentAlignmentData::RemoveGapRuns(const GapRuns& runs)
{
    if (runs.empty())
        return;
    const std::int32_t offset = GetTrimOffset();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        (void)RemoveFeaturesInRange(run->start + offset, run->end - run->start);
        RemoveTracePositionRange(run->start + offset, run->end - run->start);
        RemoveConfidenceRange(run->start + offset, run->end - run->start);
    }
    CDBAlignment& record = *GetDBRecord();
    const std::vector<std::uint8_t> all = ReadAllStoredBases();
    const std::int32_t keptLength = record.GetTrimmedLength();
    std::vector<std::uint8_t> packed(all.begin(), all.begin() + offset);
    std::size_t next = 0;
    for (std::int32_t index = 0; index < keptLength; ++index) {
        while (next < runs.size() && runs[next].end <= index)
            ++next;
        if (next < runs.size() && index >= runs[next].start && index < runs[next].end)
            continue;
        packed.push_back(all[std::size_t(offset + index)]);
    }
    const std::int32_t keptLeft = std::int32_t(packed.size()) - offset;
    packed.insert(packed.end(), all.begin() + offset + keptLength, all.end());
    record.SetBases(std::int32_t(packed.size()), packed.empty() ? nullptr : packed.data());
    record.SetTrimmedLength(keptLeft);
    RebuildGapRuns();
}

std::string CPersistentAlignmentData::RemoveGapsInRange(std::int32_t start, std::int32_t count)
{
    std::string removed;
    GapRuns runs;
    const std::int32_t length = GetStoredLength(false);
    const std::int32_t from = std::max(start, 0);
    const std::int32_t to = std::int32_t(std::min<std::int64_t>(std::int64_t(start) + std::max(count, 0), length));
    for (std::int32_t index = from; index < to; ++index) {
        const std::uint8_t code = GetBaseAt(index, false);
        if (BaseCode::IsGapCode(code)) {
            removed.push_back(char(code));
            AppendToRuns(runs, index);
        }
    }
    bool featuresChanged = false;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        DeleteBases(run->start, run->end - run->start, featuresChanged, false);
    return removed;
}

HXCounted<CPersistentAlignmentData> CPersistentAlignmentData::CreateUngappedCopy()
{
    auto copy = HXCounted<CPersistentAlignmentData>::Adopt(NewForKind(GetDatabase(), 3, false));
    (void)copy->CopyFrom(*this, true);
    // A fragment's features came with the record copy; a contig gathers its fragments' features in
    // contig columns. Merging leaves out any already there.
    CFeatureList& features = *copy->GetFeatureList();
    if (IsContig()) {
        for (CPersistentAlignmentData* child : fChildren.Items())
            if (child && child->HasFeatures(false))
                features.MergeFeaturesFrom(*child->GetFeatureList(), child->GetOffset());
    } else if (GetDBRecord()->CountFeatures() > 0) {
        features.MergeFeaturesFrom(*GetFeatureList(), 0);
    }
    copy->RemoveGapRuns(copy->ComputeGapRuns());
    return copy;
}

void CPersistentAlignmentData::ReverseBaseOrder()
{
    CDBAlignment& record = *GetDBRecord();
    const std::int32_t length = record.GetBaseCount();
    if (length == 0)
        return;
    AdjustNumbering(2, 0, 0);
    if (length > 1) {
        std::vector<std::uint8_t> bases = ReadAllStoredBases();
        ReverseBytes(bases);
        record.WriteBases(0, length, bases.data());
        RebuildGapRuns();
    }
    if (HasTracePositions()) {
        std::vector<std::uint16_t> positions = ReadAllTracePositions();
        std::reverse(positions.begin(), positions.end());
        record.SetTracePositions(positions.data(), std::int32_t(positions.size()));
    }
    for (const bool secondary : {false, true}) {
        if (!(secondary ? HasSecondaryConfidences() : HasConfidences()))
            continue;
        std::vector<std::uint8_t> values = ReadAllValues(secondary);
        ReverseBytes(values);
        StoreValues(secondary, values);
    }
    if (IsFragment())
        for (CFeatureList* list : FeatureListsInUse())
            list->MirrorForReverseComplement(length);
}

void CPersistentAlignmentData::Complement(const CAmbiguityMgr& complements)
{
    SetComplementedFlag(IsComplemented() ? 0 : 1);
    std::vector<std::uint8_t> bases = ReadAllStoredBases();
    if (!bases.empty()) {
        complements.ComplementCodes(bases.data(), std::int32_t(bases.size()));
        GetDBRecord()->WriteBases(0, std::int32_t(bases.size()), bases.data());
    }
    ReverseBaseOrder();
}

void CPersistentAlignmentData::ReverseComplementAll(const CAmbiguityMgr& complements)
{
    TurnChildrenAndSelf(complements, nullptr);
}

void CPersistentAlignmentData::ReverseComplementAllDeferred(const CAmbiguityMgr& complements)
{
    const std::array<bool, 256> turnsBack = BytesThatTurnBack(complements);
    TurnChildrenAndSelf(complements, &turnsBack);
}

void CPersistentAlignmentData::TurnChildrenAndSelf(const CAmbiguityMgr& complements,
                                                   const std::array<bool, 256>* turnsBack)
{
    std::vector<std::uint8_t> bases;
    const std::int32_t length = GetStoredLength(false);
    for (CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t start = child->GetOffset();
        if (child->fReversalPending == &complements) {
            // Turned back before anything read it: as it was.
            child->fReversalPending = nullptr;
        } else if (turnsBack && MayWaitToTurn(*child, *turnsBack, bases)) {
            child->fReversalPending = &complements;
        } else {
            SettleChild(*child);
            child->ReverseComplementAll(complements);
        }
        child->SetOffset(length - start - child->GetStoredLength(false));
    }
    Complement(complements);
}

bool CPersistentAlignmentData::MayWaitToTurn(CPersistentAlignmentData& child, const std::array<bool, 256>& turnsBack,
                                             std::vector<std::uint8_t>& bases)
{
    // A read whose every byte the turn back gives back. Not the reference, which the join's gap
    // placement and the consensus read whole: it turns now; nor an item with features, whose
    // places a turn mirrors.
    if (child.fReversalPending || !child.IsFragment() || child.fChildren.GetCount() != 0 || child.IsReferenceSequence())
        return false;
    CDBAlignment& record = *child.GetDBRecord();
    if (child.fFeatureList || child.fSecondaryFeatureList || record.CountFeatures() > 0 || record.CountSecondFeatures() > 0)
        return false;
    bases.resize(std::size_t(std::max(record.GetBaseCount(), 0)));
    if (!bases.empty())
        record.ReadBases(0, std::int32_t(bases.size()), bases.data());
    return std::all_of(bases.begin(), bases.end(), [&](std::uint8_t code) { return turnsBack[code]; });
}

void CPersistentAlignmentData::SettleChild(CPersistentAlignmentData& child)
{
    if (const CAmbiguityMgr* complements = child.fReversalPending) {
        child.fReversalPending = nullptr;
        child.ReverseComplementAll(*complements);
    }
}

void CPersistentAlignmentData::SettleChildrenIn(std::int64_t from, std::int64_t to)
{
    for (CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child || !child->fReversalPending)
            continue;
        const std::int64_t start = child->GetOffset();
        if (start < to && start + child->GetStoredLength(false) > from)
            SettleChild(*child);
    }
}

void CPersistentAlignmentData::SettleAllChildren()
{
    for (CPersistentAlignmentData* child : fChildren.Items())
        if (child)
            SettleChild(*child);
}
