// Selection marks, children's data, whole-tree notices, consensus refreshes and the gap tidying
// of items; and the per-column agreement test.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/ColumnAgreement.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kConsensusTag = 0x436F6E63; // 'Conc'
// Consensus chunks of the gap tidying, as the assembly hands them over.
constexpr std::int32_t kTidyChunk = 2285;
// A longer run is handled in pieces, because the scan goes on behind the first 20 gaps and looks
// at the rest as a run of its own. The array of gap codes in TidyGapRuns has this size too, so the
// two must change together.
constexpr std::int32_t kLongestTidiedRun = 20;
constexpr std::int32_t kFarthestMove = 19;
// 16 is 0x10: the low four bits are zero, so IsGap accepts it, and ColumnAgreement::Add passes
// over it because bit 0x10 is set.
constexpr std::uint8_t kGapCode = 16;
// The error alert's context line "recomputing the consensus": entry 6 of 'STR#' 4002.
constexpr long kConsensusContext = (long(4002 - 1024) << 16) | 6;

// Only the low four bits decide, so flags in the upper half of the code do not matter: 0x00, 0x10
// and 0x80 all count as gaps.
bool IsGap(std::uint8_t code)
{
    return (code & 0x0F) == 0;
}

} // namespace

// Takes the records of a column one at a time. The answer is false only for a record that matches
// the reference when both directions had been seen before it and nothing has disagreed. With
// forward G, reverse G, forward G, the first two calls give true and the third false.
bool ColumnAgreement::Add(const ColumnRecord& record)
{
    if (record.code & 0x10)
        return true;
    // A confidence of 255 is treated like one at or below the threshold: the record is ignored,
    // unless bit 0x80 of its code makes it count regardless.
    if ((record.confidence == 255 || record.confidence <= fThreshold) && !(record.code & 0x80))
        return true;
    // The first record that passes the tests above becomes the reference for the later ones.
    if (fPending) {
        fReference = record;
        fForwardSeen = record.direction == 0;
        fReverseSeen = record.direction == 1;
        fPending = false;
        return true;
    }
    // Five bits are compared, so the 0x80 flag does not make two equal bases differ: 0x81 matches
    // 0x01.
    if ((record.code & 0x1F) == (fReference.code & 0x1F)) {
        if (!fForwardSeen) {
            fForwardSeen = record.direction == 0;
        } else if (fReverseSeen && !fDisagreement) {
            return false;
        }
        if (!fReverseSeen)
            fReverseSeen = record.direction == 1;
        return true;
    }
    // The reference stays the first record. Later matches may set the direction flags again, but
    // with fDisagreement set Add no longer answers false.
    fDisagreement = true;
    fForwardSeen = false;
    fReverseSeen = false;
    return true;
}

void CPersistentAlignment::AddMark(std::int32_t position, bool notify)
{
    fMarkedPositions.insert(position);
    if (notify)
        BroadcastChange(ChangeCode::kContents, nullptr);
}

void CPersistentAlignment::ClearMarks(bool notify)
{
    fMarkedPositions.clear();
    if (notify)
        BroadcastChange(ChangeCode::kContents, nullptr);
}

std::int32_t CPersistentAlignment::IndexOfChild(CPersistentAlignment& item) const
{
    // Child indexes start at 1, so 0 or less means the item is not among the children.
    const std::int32_t index = fData->Children().IndexOf(item.GetData());
    return index > 0 ? index : -1;
}

void CPersistentAlignment::InsertChildData(CPersistentAlignment& item, std::int32_t index)
{
    fData->AddChild(item.GetData(), index);
}

std::int32_t CPersistentAlignment::IndexOfSelectedChild(CPersistentAlignment& item) const
{
    const std::ptrdiff_t place = fSelectedChildren.PlaceOf(&item);
    // The list counts places from 0 and callers count from 1: place 0 is answered as 1.
    return place < 0 ? -1 : std::int32_t(place + 1);
}

void CPersistentAlignment::RemoveSelectedChild(CPersistentAlignment& item)
{
    fSelectedChildren.EraseAll(&item);
}

void CPersistentAlignment::ShiftChildren(std::int32_t delta)
{
    for (std::int32_t index = 1; index <= fData->Children().GetCount(); ++index)
        (void)fData->ShiftChild(index, delta);
}

// Goes down through the items of the children. Where a child's data has no item, the walk stops
// there and the data below it is not marked by this call.
void CPersistentAlignment::MarkTreeModified()
{
    fData->SetModified(2);
    for (CPersistentAlignmentData* child : fData->Children().Items())
        if (CPersistentAlignment* item = OwnerOf(child))
            item->MarkTreeModified();
}

// Folders are recalculated too but send no notice. Failures leave as exceptions, since the result
// is 0 on the only return.
std::int16_t CPersistentAlignment::RecomputeAll()
{
    fData->Recalculate();
    fCacheStale = true;
    if (GetKind() != ItemKind::kFolder) {
        ChangeNotice notice;
        notice.tag = kConsensusTag;
        notice.item = this;
        BroadcastChange(ChangeCode::kContents, nullptr, &notice);
    }
    return 0;
}

void CPersistentAlignment::RecomputeConsensusRange(std::int32_t start, std::int32_t length)
{
    try {
        fData->ComputeConsensusByInclusion(start, length);
        // Reached only when the computation succeeded; after a reported failure the flag keeps its
        // former value.
        fCacheStale = true;
    } catch (const CException& failure) {
        ReportError(failure.code, kConsensusContext);
    } catch (const std::bad_alloc&) {
        ReportError(-108, kConsensusContext);
    }
}

std::int16_t CPersistentAlignment::CountFeatures() const
{
    return fData->GetFeatureList()->CountFeatures();
}

void CPersistentAlignment::GatherChildFeatures(CPersistentAlignment& target)
{
    CFeatureList* list = target.GetFeatureList();
    if (!list)
        return;
    for (std::int32_t index = 1; index <= fData->GetChildCount(); ++index) {
        CPersistentAlignmentData* child = fData->GetChildData(index);
        if (!child)
            throw CException(-108);
        // The child's offset goes along with its list, because the features of a child are merged
        // into the list of another item. FinishMerge follows once, after the last child.
        if (child->HasFeatures(false))
            list->MergeFeaturesFrom(*child->GetFeatureList(), child->GetOffset());
    }
    list->FinishMerge();
}

// Collects the gaps of a range at one of its ends while the bases keep their order. The length of
// the item stays the same, and UndoMoveGapsToRangeEnd depends on that when it writes the saved
// bases back over the same positions.
void CPersistentAlignment::MoveGapsToRangeEnd(std::int32_t first, std::int32_t last, bool toTheRight)
{
    // Cleared before the range is checked, so a call that returns early leaves nothing for the
    // undo to restore.
    fSavedDeletedBases.clear();
    fHasSavedDeletedBases = false;
    fDeletedLength = 0;
    last = std::min(last, fData->GetStoredLength(false) - 1);
    first = std::max(first, 0);
    const std::int32_t count = last - first + 1;
    if (count <= 1)
        return;
    // Values and bases must be saved before RemoveGapsInRange changes them.
    SaveBaseValues(first, count);
    fSavedDeletedBases.resize(std::size_t(count));
    (void)fData->ReadBases(fSavedDeletedBases.data(), first, count, false);
    fHasSavedDeletedBases = true;
    fDeletedLength = count;
    fEditPosition = first;
    const std::string removed = fData->RemoveGapsInRange(first, count);
    const auto gaps = std::int32_t(removed.size());
    if (gaps > 0) {
        // The removal has already shortened the range by the number of gaps. For 10 to 19 with 3
        // gaps, the seven bases now lie at 10 to 16, so the gaps go in at 19 - 3 + 1 = 17.
        const std::vector<std::uint8_t> codes(removed.begin(), removed.end());
        (void)InsertBases(-1, codes.data(), toTheRight ? last - gaps + 1 : first, gaps, false, nullptr, false);
    }
    Touch(nullptr);
}

void CPersistentAlignment::UndoMoveGapsToRangeEnd()
{
    if (!fHasSavedDeletedBases || fSavedDeletedBases.empty())
        return;
    RestoreBaseValues();
    (void)fData->WriteBases(fSavedDeletedBases.data(), fEditPosition, std::int32_t(fSavedDeletedBases.size()), false);
    fCacheStale = true;
    Touch(nullptr);
}

// Moves runs of gaps in the children to nearby columns where the consensus has a gap as well. Each
// move deletes and reinserts equally many gaps, so the bases outside the stretch moved over keep
// their columns.
void CPersistentAlignment::TidyGapRuns(std::int32_t startColumn, std::int32_t columnCount)
{
    if (!IsContig() || CountChildren() == 0 || columnCount <= 0)
        return;
    const std::int32_t contigLength = fData->GetStoredLength(false);
    const std::int32_t end = std::min(startColumn + columnCount, contigLength);
    const std::uint8_t gaps[kLongestTidiedRun] = {kGapCode, kGapCode, kGapCode, kGapCode, kGapCode, kGapCode, kGapCode,
                                                  kGapCode, kGapCode, kGapCode, kGapCode, kGapCode, kGapCode, kGapCode,
                                                  kGapCode, kGapCode, kGapCode, kGapCode, kGapCode, kGapCode};
    for (std::int32_t chunkStart = std::max(startColumn, 0); chunkStart < end; chunkStart += kTidyChunk) {
        const std::int32_t chunkEnd = std::min(end, chunkStart + kTidyChunk);
        // One copy serves all children of the chunk. It is not renewed after a move; the consensus
        // is recomputed after the last child, before the next chunk is read.
        std::vector<std::uint8_t> consensus(std::size_t(chunkEnd - chunkStart));
        (void)fData->ReadBases(consensus.data(), chunkStart, chunkEnd - chunkStart, false);
        auto inChunk = [&](std::int32_t column) { return column >= chunkStart && column < chunkEnd; };
        auto consensusAt = [&](std::int32_t column) { return consensus[std::size_t(column - chunkStart)]; };
        std::int32_t lowest = chunkEnd;
        std::int32_t highest = -1;
        for (CPersistentAlignmentData* child : fData->Children().Items()) {
            if (!child)
                throw CException(-108);
            const std::int32_t offset = child->GetOffset();
            // A child that begins before the chunk is entered part way: with offset 100 and a
            // chunk start of 2285, the scan begins at index 2185.
            std::int32_t index = std::max(0, chunkStart - offset);
            while (true) {
                const std::int32_t length = child->GetStoredLength(false);
                const std::int32_t column = offset + index;
                if (index >= length || column >= chunkEnd)
                    break;
                if (!IsGap(child->GetBaseAt(index, false)) || IsGap(consensusAt(column))) {
                    ++index;
                    continue;
                }
                // The run, at most 20 long and not past the child's second-to-last base.
                std::int32_t run = 0;
                while (run < kLongestTidiedRun && index + run <= length - 2 && IsGap(child->GetBaseAt(index + run, false)))
                    ++run;
                // Happens when the gap is the child's last base, which the loop above leaves out.
                if (run == 0) {
                    ++index;
                    continue;
                }
                std::int32_t moveTo = -1;
                std::int32_t mismatches = 0;
                for (std::int32_t step = 1; step <= kFarthestMove; ++step) {
                    if (index - step <= 0 || !inChunk(column + run - step) || !inChunk(column - step))
                        break;
                    // Moving the run left by step pushes this base right by the length of the run.
                    // With 2 gaps at column 100 and step 3, the base from column 97 lands on 99,
                    // so it is compared with the consensus there.
                    if ((child->GetBaseAt(index - step, false) & 0x1F) != (consensusAt(column + run - step) & 0x1F))
                        ++mismatches;
                    // Integer division sets the tolerance: no mismatch for steps 1 and 2, one for
                    // 3 to 5, and six for 18 and 19.
                    if (IsGap(consensusAt(column - step)) && mismatches <= step / 3) {
                        moveTo = index - step;
                        break;
                    }
                }
                // The right side is tried only when the left offered no place, with a fresh
                // mismatch count.
                if (moveTo < 0) {
                    mismatches = 0;
                    for (std::int32_t step = 1; step <= kFarthestMove; ++step) {
                        if (index + step >= length - run || column - run + step <= chunkStart || !inChunk(column + step))
                            break;
                        if ((child->GetBaseAt(index + step, false) & 0x1F) != (consensusAt(column - run + step) & 0x1F))
                            ++mismatches;
                        if (IsGap(consensusAt(column + step)) && mismatches <= step / 3) {
                            moveTo = index + step;
                            break;
                        }
                    }
                }
                if (moveTo < 0) {
                    index += run;
                    continue;
                }
                bool featuresChanged = false;
                child->DeleteBases(index, run, featuresChanged, false);
                (void)child->InsertBases(255, gaps, moveTo, run, featuresChanged, false, nullptr, false);
                child->SetModified(2);
                // Both the old and the new place need a new consensus. A run of 2 moved from
                // column 100 to 97 gives 97 to 101, five columns.
                lowest = std::min({lowest, column, offset + moveTo});
                highest = std::max({highest, column + run - 1, offset + moveTo + run - 1});
                // Scanning goes on after the run where it now lies (a run moved left is passed
                // over: its bases were checked on the way).
                index = std::max(index, moveTo) + run;
            }
        }
        // The starting values, chunkEnd and -1, keep this false when no run was moved.
        if (highest >= lowest) {
            fData->RecomputeConsensus(lowest, highest - lowest + 1);
            fCacheStale = true;
        }
    }
}

void CPersistentAlignment::InsertGapColumns(std::int32_t column, std::int32_t count)
{
    // Set before the insertion, so the cache counts as stale even if the insertion throws.
    fCacheStale = true;
    fData->InsertGapColumns(column, count);
}
