/*
 * Turns contig columns into child positions by subtracting each child's offset, and applies edits,
 * undo and queries through the children. Edits of single bases then recompute the consensus of
 * that column, while insertions and deletions go through RecomputeLength(). That call also
 * refreshes the flag that the confidence query depends on. The handle is read from the record once
 * and kept in the object.
 */
#include "Main/Assembly/CPAContig.h"

#include "Main/Assembly/CPAFragment.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <limits>

CPAContig::CPAContig(CHXNeoDatabase* database, std::int32_t kind, bool addNow) : CPersistentAlignment(database, kind, addNow) {}

CPAContig::CPAContig(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
    : CPersistentAlignment(database, std::move(record))
{
}

CPAContig::CPAContig(CPersistentAlignmentData* data) : CPersistentAlignment(data) {}

// Child numbers start at 1, and numbers that yield no child are skipped. The result is a separate
// list, so callers can change the contig's child list while walking it.
std::vector<CPersistentAlignment*> CPAContig::Children()
{
    std::vector<CPersistentAlignment*> children;
    for (std::int32_t i = 1; i <= CountChildren(); ++i)
        if (CPersistentAlignment* child = GetChild(i))
            children.push_back(child);
    return children;
}

std::vector<std::pair<CPersistentAlignment*, std::int32_t>> CPAContig::Covering(std::int32_t column, bool withReferences)
{
    std::vector<std::pair<CPersistentAlignment*, std::int32_t>> covering;
    for (CPersistentAlignment* child : Children()) {
        // With an offset of 100 and a length of 50, column 120 gives index 20, while column 150
        // gives index 50, one past the end, and the child is left out.
        const std::int32_t index = column - child->GetData()->GetOffset();
        if (index < 0 || index >= child->GetData()->GetStoredLength(false))
            continue;
        if (!withReferences && child->GetData()->IsReferenceSequence())
            continue;
        covering.emplace_back(child, index);
    }
    return covering;
}

void CPAContig::SetBase(std::int32_t column, std::uint8_t code)
{
    for (auto [child, index] : Covering(column, false))
        child->SetBase(index, code);
    // Must follow the loop, since the consensus is derived from the bases just changed.
    GetData()->RecomputeConsensus(column, 1);
}

void CPAContig::ToggleBaseChange(std::int32_t column)
{
    for (auto [child, index] : Covering(column, false))
        child->ToggleBaseChange(index);
    GetData()->RecomputeConsensus(column, 1);
}

void CPAContig::DeleteBases(std::int32_t first, std::int32_t last)
{
    for (CPersistentAlignment* child : Children()) {
        const std::int32_t offset = child->GetData()->GetOffset();
        // The range is passed on unclipped: for columns 10 to 12 a child at offset 4 gets 6 to 8,
        // and one at offset 20 gets -10 to -8.
        child->DeleteBases(first - offset, last - offset);
    }
    RecomputeLength();
}

// The contig keeps no undo record of its own here; each child restores itself, and the length is
// then derived again.
void CPAContig::UndoDeleteBases()
{
    for (CPersistentAlignment* child : Children())
        child->UndoDeleteBases();
    RecomputeLength();
}

// Every child is called, even one that does not reach the column, so the position handed down can
// be negative or past its end. The count is held at 0 or above for the gap buffer because a
// negative value would become a huge size.
void CPAContig::InsertGapRun(const std::uint8_t* codes, std::int32_t column, std::int32_t count)
{
    // A reference sequence never takes bases from an edit: it gets gaps marked edited.
    const std::vector<std::uint8_t> editedGaps(std::size_t(std::max(count, 0)), std::uint8_t(0x90));
    for (CPersistentAlignment* child : Children()) {
        const bool reference = child->GetData()->IsReferenceSequence();
        child->InsertGapRun(reference ? editedGaps.data() : codes, column - child->GetData()->GetOffset(), count);
    }
    RecomputeLength();
}

void CPAContig::UndoInsertGapRun()
{
    for (CPersistentAlignment* child : Children())
        child->UndoInsertGapRun();
    RecomputeLength();
}

// IsLowConfidenceColumn() answers false until this has run with a child that holds confidences, so
// call it after the children change. The return value is always 0 and is not the length.
std::int32_t CPAContig::RecomputeLength()
{
    fHasConfidenceChildren = false;
    for (CPersistentAlignment* child : Children())
        fHasConfidenceChildren = fHasConfidenceChildren || child->GetData()->HasConfidences();
    (void)GetChildExtent();
    return 0;
}

std::int32_t CPAContig::GetLeadingOffset()
{
    // The maximum serves as "nothing found yet" and is turned into 0 at the end, so a contig
    // without bases reports no leading offset. The result can be negative.
    std::int32_t leading = std::numeric_limits<std::int32_t>::max();
    for (CPersistentAlignment* child : Children())
        if (child->GetData()->GetStoredLength(false) > 0)
            leading = std::min(leading, child->GetData()->GetOffset());
    return leading == std::numeric_limits<std::int32_t>::max() ? 0 : leading;
}

void CPAContig::RemoveLeadingOffset()
{
    const std::int32_t leading = GetLeadingOffset();
    // Offsets of 5 and 12 become 0 and 7. A negative leading offset is left alone.
    if (leading > 0)
        ShiftChildren(-leading);
}

bool CPAContig::IsReference()
{
    const std::vector<CPersistentAlignment*> children = Children();
    // all_of is true for an empty list, hence the separate test for children.
    return !children.empty() && std::all_of(children.begin(), children.end(), [](CPersistentAlignment* child) {
        return child->GetData()->IsReferenceSequence();
    });
}

std::vector<std::pair<std::int32_t, std::int32_t>> CPAContig::GetChildSpans()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    // Only the first reference found is left out; a further reference child still contributes a
    // span.
    CPersistentAlignmentData* reference = nullptr;
    for (CPersistentAlignment* child : Children())
        if (child->GetData()->IsReferenceSequence()) {
            reference = child->GetData();
            break;
        }
    for (CPersistentAlignment* child : Children()) {
        if (child->GetData() == reference)
            continue;
        const std::int32_t start = child->GetData()->GetOffset();
        spans.emplace_back(start, start + child->GetData()->GetStoredLength(false));
    }
    return spans;
}

std::vector<std::pair<std::int32_t, std::int32_t>> CPAContig::GetBaseIntervals()
{
    std::vector<std::pair<std::int32_t, std::int32_t>> intervals;
    for (auto [start, end] : GetChildSpans()) {
        // A half-open span of 10 to 15 becomes the closed pair 10, 14. An empty child at 7 gives
        // 7, 7, which looks the same as a child of one base.
        const std::int32_t last = end > start ? end - 1 : start;
        intervals.emplace_back(std::min(start, last), std::max(start, last));
    }
    std::stable_sort(intervals.begin(), intervals.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return intervals;
}

std::int32_t CPAContig::GetLongestChildLength()
{
    std::int32_t longest = 0;
    for (std::int32_t i = 1; i <= CountChildren(); ++i) {
        CPersistentAlignment* child = GetChild(i);
        // A missing child raises an exception here, whereas Children() passes over it.
        if (!child)
            throw CException(-108);
        longest = std::max(longest, child->GetData()->GetStoredLength(false));
    }
    return longest;
}

bool CPAContig::HasCustomName() const
{
    // The model's test answers true at the first character that differs from Contig[dddd].
    return IsDefaultContigName(GetName().substr(0, 255).c_str());
}

void CPAContig::TrimGapEnds()
{
    for (CPersistentAlignment* child : Children()) {
        // The fragment's own form has to be reached through its class because the model's
        // operations are not virtual. Other children that are not contigs use the free function,
        // and nested contigs are left untouched.
        if (auto* fragment = dynamic_cast<CPAFragment*>(child))
            fragment->TrimGapEnds();
        else if (!child->IsContig())
            TrimFragmentGapEnds(*child);
    }
}

void CPAContig::SplitAt(std::int32_t column)
{
    // The pieces join this contig's child list as they are made; the walk covers the children
    // there were before.
    for (CPersistentAlignment* child : Children())
        if (!child->IsContig())
            (void)SplitFragmentAt(*child, column - child->GetData()->GetOffset());
}

// One covering child at or above the threshold clears the column. With a threshold of 20, readings
// of 12 and 15 give true, and 12 and 30 give false. Readings of 255 count neither way, so a column
// with nothing else gives false. References take part.
bool CPAContig::IsLowConfidenceColumn(std::int32_t column, std::int32_t threshold)
{
    if (!fHasConfidenceChildren)
        return false;
    bool marked = false;
    for (auto [child, index] : Covering(column, true)) {
        if (!child->GetData()->HasConfidences())
            continue;
        std::uint8_t confidence = 255;
        child->GetData()->ReadConfidences(index, 1, &confidence, false);
        if (confidence == 255)
            continue;
        if (confidence >= threshold)
            return false;
        marked = true;
    }
    return marked;
}

bool CPAContig::HasEditedBaseAt(std::int32_t column)
{
    // References are included, so the edited gaps that InsertGapRun() puts into them count too.
    for (auto [child, index] : Covering(column, true))
        if (child->GetData()->GetBaseAt(index, false) & BaseCode::kEditedMark)
            return true;
    return false;
}

const CAssemblyHandle& CPAContig::GetAssemblyHandle()
{
    // The record is read on the first call only; later changes to its attributes show up only if
    // made through SetAssemblyHandle(). The returned reference points at the member, so its value
    // follows such a change.
    if (!fAssemblyHandle)
        fAssemblyHandle = StoredContigHandle(*this);
    return *fAssemblyHandle;
}

void CPAContig::SetAssemblyHandle(const CAssemblyHandle& handle)
{
    // The kept copy and the record are updated together so that GetAssemblyHandle() agrees with
    // what is stored.
    fAssemblyHandle = handle;
    SetContigAssemblyHandle(*this, handle);
}
