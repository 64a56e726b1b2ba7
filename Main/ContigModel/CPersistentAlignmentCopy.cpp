// Copies of items: a subtree into another item, a throw-away reverse-complemented fragment for the
// assembly, a plain fragment copy of an item's bases for the editors, and the import of another
// project's items into a folder.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/TextUtilities.h"

#include <algorithm>

void CPersistentAlignment::CopyItemsTo(CPersistentAlignment& destination, const std::vector<CPersistentAlignment*>& items)
{
    for (CPersistentAlignment* item : items)
        if (item)
            CopyItemTo(*item, destination);
}

namespace {

std::vector<CPersistentAlignment*> Plain(const std::vector<HXCounted<CPersistentAlignment>>& items)
{
    std::vector<CPersistentAlignment*> plain;
    for (const auto& item : items)
        plain.push_back(item.Get());
    return plain;
}

} // namespace

void CPersistentAlignment::CopyItemTo(CPersistentAlignment& item, CPersistentAlignment& destination)
{
    if (item.GetKind() == 1) {
        CopyItemsTo(destination, Plain(item.CopyChildList()));
        return;
    }
    CHXNeoDatabase* database = destination.GetData()->GetDatabase();
    const std::int32_t kind = item.IsContig() ? 2 : item.GetData()->IsFreezer() ? 4 : 3;
    auto copy = HXCounted<CPersistentAlignment>::Adopt(NewItemOfKind(database, kind));
    (void)copy->GetData()->CopyFrom(*item.GetData(), true);
    copy->GetRecord()->ClearChildren();
    destination.AppendChild(copy.Get(), false, false);
    // The children go over as the item's selection of all of them. The selection the item had
    // (reads chosen in an open contig editor, say) is put back afterwards, not emptied.
    std::vector<HXCounted<CPersistentAlignment>> before = item.CopySelection();
    item.SelectAllChildren();
    struct Restore {
        CPersistentAlignment& item;
        std::vector<HXCounted<CPersistentAlignment>>& before;
        ~Restore()
        {
            item.ClearSelection();
            for (const auto& selected : before)
                item.AddToSelection(selected.Get());
        }
    } restore{item, before};
    CopyItemsTo(*copy, Plain(item.CopySelection()));
    copy->ComputeIconID();
}

CPersistentAlignment* CPersistentAlignment::MakeReverseComplementCopy(const CAmbiguityMgr& complements)
{
    auto copy = HXCounted<CPersistentAlignment>::Adopt(NewBareFragment(nullptr));
    if (fData->GetNumberingReference())
        copy->SetAsReference(true);
    std::vector<std::uint8_t> bases = fData->GetKeptBases();
    if (!bases.empty()) {
        std::reverse(bases.begin(), bases.end());
        complements.ComplementCodes(bases.data(), std::int32_t(bases.size()));
        copy->GetData()->SetLength(std::int32_t(bases.size()), false);
        (void)copy->WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
    }
    copy->Retain();
    return copy.Get();
}

CPersistentAlignment* CPersistentAlignment::DuplicateAsFragment()
{
    auto copy = HXCounted<CPersistentAlignment>::Adopt(NewBareFragment(fData->GetDatabase()));
    if (fData->IsReferenceSequence())
        copy->SetAsReference(true);
    const std::int32_t length = fData->GetStoredLength(false);
    if (length > 0) {
        copy->GetData()->SetLength(length, false);
        const std::vector<std::uint8_t> bases = fData->GetKeptBases();
        (void)copy->WriteBases(bases.data(), 0, length, false);
        std::vector<std::uint8_t> values(static_cast<std::size_t>(length));
        if (fData->HasConfidences()) {
            fData->ReadConfidences(0, length, values.data(), false);
            copy->GetData()->WriteConfidences(values.data(), 0, length, false);
        }
        if (fData->HasSecondaryConfidences()) {
            fData->ReadSecondaryConfidences(0, length, values.data(), false);
            copy->GetData()->WriteSecondaryConfidences(values.data(), 0, length, false);
        }
    }
    copy->Retain();
    return copy.Get();
}

void CPersistentAlignment::ImportChildren(CPersistentAlignment& source, bool place)
{
    // Whatever leaves this function, stored order indexes are kept again afterwards.
    struct OrderSwitchOn {
        ~OrderSwitchOn() { CPersistentAlignmentData::SetChildOrderSwitch(true); }
    } restore;
    std::int16_t rightmost = 1;
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        if (CPersistentAlignment* child = GetChild(index))
            rightmost = std::max(rightmost, child->GetRecord()->GetIconLeft());
    const std::int32_t count = source.CountChildren();
    CHXNeoDatabase* database = fData->GetDatabase();
    for (std::int32_t index = 1; index <= count; ++index) {
        CPersistentAlignment* child = source.GetChild(index);
        if (!child)
            throw CException(-108);
        ThrowIfUserCancelled();
        const std::int32_t kind = child->IsContig() ? 2 : child->GetData()->IsFreezer() ? 4 : 3;
        auto copy = HXCounted<CPersistentAlignment>::Adopt(NewItemOfKind(database, kind));
        (void)copy->GetData()->CopyFrom(*child->GetData(), true);
        copy->GetRecord()->ClearChildren();
        // A record copy stands beside its source; an imported item keeps the place it had.
        copy->GetRecord()->SetIconLeft(child->GetRecord()->GetIconLeft());
        copy->GetRecord()->SetIconTop(child->GetRecord()->GetIconTop());
        CPersistentAlignmentData::SetChildOrderSwitch(false);
        AddChild(copy.Get(), 100000, false);
        CPersistentAlignmentData::SetChildOrderSwitch(true);
        copy->ImportChildren(*child, false);
        if (copy->IsContig())
            (void)copy->GetChildExtent();
        // Imported items stand to the right of what the project window already shows; contigs
        // keep their places.
        if (place && !copy->IsContig())
            copy->GetRecord()->SetIconLeft(std::int16_t(rightmost + copy->GetRecord()->GetIconLeft()));
        copy->ComputeIconID();
        fData->SetModified(2);
        ThrowIfUserCancelled();
    }
    SortChildren(CompareOrderIndex, false, true);
}
