/*
 * Runs one assembly over a selection that is split into groups at construction. Assemble takes
 * each matched group through a fixed sequence: pull out its reference anchor, join its items with
 * the engine, name the contigs after the handle, count the outcome, then append what is left to
 * the caller's list. BuildContigsWithoutComparison follows the same outline but puts a group's
 * items into one contig by the process-wide placement setting, with no comparing and no outcome
 * counts. The statistic object carries timing and progress to the observer during Assemble.
 */
#include "Main/Assembly/CAssembler.h"

#include "Main/Assembly/AssemblyProject.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

namespace {
std::int16_t gPlacement = 1;
}

void SetContigPlacement(std::int16_t placement) { gPlacement = placement; }
std::int16_t GetContigPlacement() { return gPlacement; }

CAssembler::CAssembler(bool byName, ItemList* selection, ItemList* others, std::int32_t handleNumber,
                       CPersistentAlignment* reference)
    : fReferenceMode(reference != nullptr), fSelection(selection), fOthers(others), fByName(byName)
{
    // Grouping must happen here, while the caller's list still holds the input: both run methods
    // clear that same list before they fill it with results.
    fChunker = NewChunker(byName, handleNumber, selection ? *selection : ItemList{}, fReferenceMode);
    fStatistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    fStatistic->SetGroupCount(std::uint32_t(fChunker->GetGroupCount()));
    fStatistic->SetByName(byName);
    if (reference)
        fReference = HXCounted<CPersistentAlignment>::Share(reference);
}

HXCounted<CAssembler> NewAssembler(bool byName, ItemList* selection)
{
    return HXCounted<CAssembler>::Adopt(new CAssembler(byName, selection, nullptr, GetEffectiveActiveHandle(), nullptr));
}

HXCounted<CAssembler> NewAssemblerWithOthers(bool byName, ItemList* selection, ItemList* others)
{
    return HXCounted<CAssembler>::Adopt(new CAssembler(byName, selection, others, GetEffectiveActiveHandle(), nullptr));
}

HXCounted<CAssembler> NewAssemblerForHandle(bool byName, ItemList* selection, std::int32_t handleNumber)
{
    return HXCounted<CAssembler>::Adopt(new CAssembler(byName, selection, nullptr, handleNumber, nullptr));
}

HXCounted<CAssembler> NewReferenceAssembler(bool byName, ItemList* selection, CPersistentAlignment& reference)
{
    return HXCounted<CAssembler>::Adopt(new CAssembler(byName, selection, nullptr, GetEffectiveActiveHandle(), &reference));
}

CPersistentAlignment* CAssembler::GetReferenceFragment() const
{
    // Kind 3 is a fragment. A reference of another kind gives null, so the groups make no copy of
    // it, although fReferenceMode is still true.
    return fReference && fReference->GetKind() == 3 ? fReference.Get() : nullptr;
}

std::string CAssembler::GetHandleName() const
{
    return GetEffectiveHandleName(fChunker->GetActiveHandle());
}

void CAssembler::Assemble(CHXObserver* observer)
{
    if (fSelection)
        fSelection->clear();
    // Collects the references that lost the anchor place in their group. They were taken out of
    // the group's items, so they would vanish from the results if they were not appended at the
    // end.
    ItemList displaced;
    fStatistic->Attach(observer);
    fStatistic->MarkStart();
    const auto& groups = fChunker->Groups();
    for (auto at = groups.begin(); at != groups.end(); ++at) {
        const auto& group = at->second;
        if (!group->IsUnmatched()) {
            fStatistic->StartGroup(&group->GetHandle());
            // This must come before GetItems, which puts the chosen anchor back at the end of the
            // list. Fetched the other way round, the list would lack its anchor.
            group->ExtractAnchors(displaced, GetReferenceFragment());
            ItemList& items = group->GetItems();
            try {
                AssembleItems(items, fOthers, *fStatistic);
            } catch (...) {
                // A cancel (or a failure) ends the run here, but the user still sees every item:
                // the contigs joined so far, named after the group's handle, the group's other
                // items, and the groups not yet run, as they were.
                group->ApplyHandles();
                // Starts at the failing group itself, because the rethrow skips its normal
                // AppendResults. With four groups and a cancel in the second, the first is already
                // in the list and this adds the other three.
                for (auto rest = at; rest != groups.end(); ++rest)
                    rest->second->AppendResults(fSelection);
                if (fSelection)
                    fSelection->insert(fSelection->end(), displaced.begin(), displaced.end());
                fStatistic->MarkEnd();
                throw;
            }
            group->ApplyHandles();
            ClassifyGroup(*group);
            // StartGroup sets the group's comparison count back to 0, so it has to be added to the
            // total before the next group starts.
            fComparisonCount += std::int32_t(fStatistic->GetGroupComparisons());
        }
        group->AppendResults(fSelection);
    }
    if (fSelection)
        fSelection->insert(fSelection->end(), displaced.begin(), displaced.end());
    fStatistic->MarkEnd();
}

void NewContigItem(HXCounted<CPersistentAlignment>& out)
{
    CHXNeoDatabase* database = HasAssemblyProjectRoot() ? GetAssemblyProjectRoot().GetData()->GetDatabase() : nullptr;
    if (!database)
        throw CException(-108);
    out = HXCounted<CPersistentAlignment>::Adopt(NewContig(database));
    if (!out)
        throw CException(-108);
}

// Must run after the engine has changed the group's items. One contig left from several items is
// complete, two or more items left are partial, and a group with one plain item and no reference
// counts as not assembled.
void CAssembler::ClassifyGroup(CChunk& group)
{
    if (group.IsComplete())
        ++fCompleteCount;
    else if (group.IsPartial())
        ++fPartialCount;
    else
        ++fNotAssembledCount;
}

void CAssembler::BuildContigsWithoutComparison()
{
    if (fSelection)
        fSelection->clear();
    for (const auto& [key, group] : fChunker->Groups()) {
        if (!group->IsUnmatched()) {
            BuildContigFromItems(group->GetItems());
            group->ApplyHandles();
        }
        group->AppendResults(fSelection);
    }
}

void CAssembler::BuildContigFromItems(ItemList& items)
{
    // A single item needs no contig and stays as it is.
    if (items.size() <= 1)
        return;
    CPersistentAlignment& root = GetAssemblyProjectRoot();
    auto contig = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(root.GetData()->GetDatabase(), 2, false));
    CPersistentAlignment::NameMergedContig(*contig, nullptr, nullptr);
    root.AddChild(contig.Get(), 1, true);
    contig->GetData()->SetSourceFileName(nullptr);
    contig->GetRecord()->SetSourceKind(2);

    for (auto& item : items) {
        HXCounted<CPersistentAlignment> hold = item;
        if (CPersistentAlignment* parent = item->GetParent())
            parent->RemoveChild(item.Get(), false, false);
        contig->AppendChild(item.Get(), false, true);
    }

    // Right alignment needs the longest length before the first offset is set, hence two passes.
    // For lengths 100 and 60 the offsets are 0 and 0 with placement 0, 0 and 40 with placement 2,
    // and 0 and 100 end to end.
    std::int32_t longest = 0;
    for (std::int32_t i = 1; i <= contig->CountChildren(); ++i)
        longest = std::max(longest, contig->GetChild(i)->GetData()->GetLength(false));
    std::int32_t running = 0;
    std::int32_t iconLeft = 0;
    std::int32_t iconTop = 0;
    for (std::int32_t i = 1; i <= contig->CountChildren(); ++i) {
        CPersistentAlignment& child = *contig->GetChild(i);
        const std::int32_t length = child.GetData()->GetLength(false);
        std::int32_t offset = running;
        if (gPlacement == 0)
            offset = 0;
        else if (gPlacement == 2)
            offset = longest - length;
        else
            running += length;
        child.GetData()->SetOffset(offset);
        // The position packs left into the high 32 bits and top into the low 32. The contig takes
        // the icon place of the child with the smallest left + top; on a tie the earlier child
        // wins.
        const std::uint64_t position = child.GetData()->GetIconPosition();
        const auto left = std::int32_t(std::uint32_t(position >> 32));
        const auto top = std::int32_t(std::uint32_t(position));
        if (i == 1 || left + top < iconLeft + iconTop) {
            iconLeft = left;
            iconTop = top;
        }
    }

    // Contigs among the items give their children to the new contig.
    const std::int32_t present = contig->CountChildren();
    // Child 1 is taken each time, and the step either removes it or moves it to the back, so the
    // next one comes to the front. The number of steps is fixed beforehand because adopted
    // children change the count.
    for (std::int32_t step = 0; step < present; ++step) {
        HXCounted<CPersistentAlignment> first = HXCounted<CPersistentAlignment>::Share(contig->GetChild(1));
        if (first->IsContig()) {
            std::vector<CPersistentAlignment*> children;
            // The pointers are copied first, since adoption takes children away from the list
            // being read.
            for (std::int32_t c = 1; c <= first->CountChildren(); ++c)
                children.push_back(first->GetChild(c));
            first->AdoptChildren(children, *contig, false);
            contig->RemoveChild(first.Get(), true, true);
        } else {
            // The bases are saved once per fragment; one that already has original data keeps it.
            if (!first->GetData()->HasOriginalData())
                first->GetData()->SaveOriginalData(DataKind::kBases, *CAmbiguityMgr::Instance());
            contig->MoveChild(1, contig->CountChildren());
        }
    }
    (void)contig->GetChildExtent();
    contig->GetRecord()->SetIconLeft(std::int16_t(iconLeft));
    contig->GetRecord()->SetIconTop(std::int16_t(iconTop));
    root.Touch(nullptr);
    // The group's own list is replaced, so the handle, the name and the results that follow apply
    // to the new contig.
    items.assign(1, contig);
}
