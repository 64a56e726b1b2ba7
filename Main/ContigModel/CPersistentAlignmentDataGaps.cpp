// Gap columns, gap removal and reversal: a gap column goes into the contig's own bases and into
// every child that spans it, while children that start later only move; columns that became gaps
// everywhere are removed again; items are reversed and reverse-complemented with their children.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::uint8_t kNoFlagBits = 255;
constexpr std::int32_t kShortGapRun = 10;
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

void CPersistentAlignmentData::RemoveGapColumns(bool keepEmptyColumns, bool untrimmed)
{
    if (fChildren.GetCount() == 0)
        return;
    std::int64_t first = std::numeric_limits<std::int32_t>::max();
    std::int64_t last = std::numeric_limits<std::int32_t>::min();
    struct Span {
        CPersistentAlignmentData* child;
        std::int32_t start;
        std::vector<std::uint8_t> bases;
    };
    std::vector<Span> spans;
    for (CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t start = untrimmed ? child->GetOffset() - child->GetTrimOffset() : child->GetOffset();
        std::vector<std::uint8_t> bases(std::size_t(std::max(child->GetStoredLength(untrimmed), 0)));
        if (!bases.empty())
            (void)child->ReadBases(bases.data(), 0, std::int32_t(bases.size()), untrimmed);
        first = std::min<std::int64_t>(first, start);
        last = std::max<std::int64_t>(last, std::int64_t(start) + std::int64_t(bases.size()) - 1);
        spans.push_back({child, start, std::move(bases)});
    }
    if (last < first)
        return;
    std::vector<std::uint8_t> mask(std::size_t(last - first + 1), 0);
    for (const Span& span : spans)
        for (std::size_t i = 0; i < span.bases.size(); ++i)
            mask[std::size_t(span.start - first) + i] |= std::uint8_t(span.bases[i] & 0x1F);

    bool featuresChanged = false;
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
        std::reverse(bases.begin(), bases.end());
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
        std::reverse(values.begin(), values.end());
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
    const std::int32_t length = GetStoredLength(false);
    for (CPersistentAlignmentData* child : fChildren.Items()) {
        if (!child)
            continue;
        const std::int32_t start = child->GetOffset();
        child->ReverseComplementAll(complements);
        child->SetOffset(length - start - child->GetStoredLength(false));
    }
    Complement(complements);
}
