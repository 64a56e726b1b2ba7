/*
 * Implements the item of the project tree: a folder, contig or sequence that wraps one counted
 * data object and its stored record. Items are created lazily for data that has no owner yet, and
 * child lists are loaded from the records on first access. Edits go down to the data object, mark
 * the base cache stale and mostly end in Touch or BroadcastChange, which refresh the icon and tell
 * the windows. Delete and gap edits leave their undo state in members, so an undo must follow its
 * own edit before another edit overwrites that state. Item and data refer to each other, and
 * Release breaks that cycle.
 */
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/AssemblyHandles.h"
#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/DateTimeUtils.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// Set while LoadChildren builds the children lists from the records: AddChild is then ignored.
bool gLoading = false;
// Entry 3 asks before another item becomes the reference sequence.
constexpr std::int16_t kReferenceQuestions = 4101;
// Four buttons: reverse-complement, keep the old reference, keep the numbers running backwards,
// renumber as after a reversal.
constexpr SInt16 kReversedReferenceAlert = 2920;
// The process-wide selection counter; it only grows.
std::int32_t gSelectionCounter = 0;

std::uint32_t Now()
{
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    return seconds;
}

} // namespace

// The order matters: InitCommon takes the item's own reference before the creation reference is
// dropped, and WriteDefaults needs the data and the windows interface to be in place already.
CPersistentAlignment::CPersistentAlignment(CHXNeoDatabase* database, std::int32_t kind, bool addNow)
{
    CPersistentAlignmentData* data = CPersistentAlignmentData::NewForKind(database, kind, addNow);
    InitCommon(data);
    data->Release(); // the item holds its own reference now
    WriteDefaults();
}

CPersistentAlignment::CPersistentAlignment(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
{
    CPersistentAlignmentData* data = CPersistentAlignmentData::NewForRecord(database, std::move(record));
    InitCommon(data);
    data->Release();
    UpdateNameWidth(std::int16_t(ThePreferenceTable().GetProjectWindowFontSize()));
    fDisplayFlags |= 1;
    ComputeIconID();
}

// Unlike the other two constructors, this one did not create the data, so it does not release it:
// the caller's reference stays the caller's.
CPersistentAlignment::CPersistentAlignment(CPersistentAlignmentData* data)
{
    InitCommon(data);
    UpdateNameWidth(std::int16_t(ThePreferenceTable().GetProjectWindowFontSize()));
    fDisplayFlags |= 1;
    ComputeIconID();
}

// The item takes a counted reference on its data and the data gets the item as its owner. That
// mutual link is what Release later has to undo. The windows interface comes last, before anything
// can broadcast.
void CPersistentAlignment::InitCommon(CPersistentAlignmentData* data)
{
    fData.Reset(data, true);
    data->SetOwner(this);
    fWindows = std::make_unique<CDataToUIInterface>(this);
}

void CPersistentAlignment::WriteDefaults()
{
    // Bit 1 marks the item as under construction, so that Rename below does not mark the record
    // modified. It is cleared once the defaults are written.
    fConstructionFlags |= 1;
    fDisplayFlags &= std::uint16_t(~8u);
    CDBAlignment& record = *GetRecord();
    const std::uint32_t now = Now();
    record.SetCreationDate(now);
    record.SetModificationDate(now);
    record.SetLabelColor(0);
    record.SetComplemented(0);
    record.SetContigOffset(0);
    // Negative coordinates mean that the icon has no place yet: AdoptChildren takes a record as
    // placed when top or left is at least 0.
    record.SetIconTop(-100);
    record.SetIconLeft(-100);
    // This runs inside the base constructor, so C++ calls this class's Rename even when a derived
    // item is being built. A derived form that parses the name is not reached here.
    Rename("", false);
    fCacheStale = true;
    fConstructionFlags &= std::uint8_t(~1u);
    fDisplayFlags |= 1;
    if (GetKind() != 1)
        ComputeIconID();
}

// The interface is told first that its item is going, then the windows are closed while fData is
// still valid, because DetachWindows reads the original-data view from it. The owner link is
// cleared only when it still points here, since the data may have been given another item.
CPersistentAlignment::~CPersistentAlignment()
{
    if (fWindows)
        fWindows->DetachItem();
    DetachWindows();
    fWindows.reset();
    if (fData && fData->GetOwner() == this)
        fData->SetOwner(nullptr);
    fData = HXCounted<CPersistentAlignmentData>();
    fSelectedChildren.clear();
}

// Both go through the item factory, so that items loaded from the tree are of the class their kind
// selects (the assembly's contigs and fragments) and every edit reaches that class's form.
CPersistentAlignment* CPersistentAlignment::CreateItemForData(CPersistentAlignmentData* data)
{
    return MakeItemForData(data);
}

CPersistentAlignment* CPersistentAlignment::CreateItemForRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
{
    return MakeItemFromRecord(database, std::move(record));
}

void CPersistentAlignment::Release()
{
    // With one reference left, the base Release can destroy the object, so the method returns at
    // once and touches no member afterwards.
    if (GetReferenceCount() <= 1) {
        HXSwizzlerObject::Release();
        return;
    }
    // Example: with two references, a caller's and the data's, this call leaves one. If the data
    // is likewise held just once, by this item, nobody outside holds either of them and the cycle
    // is broken. A parent that still counts the data keeps both alive.
    HXSwizzlerObject::Release();
    // Only this item's data may still hold it, and only this item the data: let both go.
    if (fData && fData->GetOwner() == this && GetReferenceCount() == 1 && fData->GetReferenceCount() == 1)
        (void)fData->BreakOwnerCycle();
}

void CPersistentAlignment::DetachWindows()
{
    if (fWindows)
        fWindows->CloseAllWindows();
    // The original-data view lives only as long as the item it shows.
    if (CPersistentAlignmentData* view = fData ? fData->GetOriginalDataViewData() : nullptr) {
        if (CPersistentAlignment* viewItem = view->GetOwner())
            viewItem->Windows().CloseAllWindows();
        // The view is unlinked from this data only if it still hangs there; the back pointer is
        // cleared in either case, so a second call finds nothing to do.
        if (view->GetParent() == fData.Get())
            view->SetViewParent(nullptr);
        fData->SetOriginalDataViewData(nullptr);
    }
}

void CPersistentAlignment::SetDisplayFlag(std::uint16_t bit, bool on)
{
    fDisplayFlags = std::uint16_t(on ? (fDisplayFlags | bit) : (fDisplayFlags & ~bit));
}

// Chooses the icon from kind, child count, strand, reference flag and notes, and stores it as both
// large and small icon. BroadcastChange compares the result with the former value to decide on an
// icon notice, so whatever alters one of these inputs should end in a broadcast or call this
// directly.
std::int16_t CPersistentAlignment::ComputeIconID()
{
    CDBAlignment& record = *GetRecord();
    const bool notes = record.GetNotesLength() > 0;
    std::int16_t icon = 0;
    if (GetKind() == 1) {
        icon = 150;
    } else if (fData->IsFreezer()) {
        icon = 5010;
    } else if (IsContig()) {
        const std::int32_t children = CountChildren();
        if (children == 0)
            icon = 5009;
        else if (fDisplayFlags & 0x20)
            icon = 5006;
        else if (children >= 2 && children <= 5)
            icon = std::int16_t(5998 + 2 * children);
        else
            icon = 5004;
        if (notes)
            icon = std::int16_t(icon + 1);
    } else {
        if (record.GetBaseCount() == 0) {
            icon = 4998;
        } else {
            const bool reversed = record.GetComplemented() == 1;
            const bool reference = record.IsNumberingReference();
            icon = reference ? (reversed ? 5014 : 5012) : (reversed ? 5002 : 5000);
        }
        if (notes)
            icon = std::int16_t(icon | 1);
    }
    fLargeIconId = fSmallIconId = icon;
    return icon;
}

std::string CPersistentAlignment::GetAttribute(const std::string& name) const
{
    return GetRecord()->GetAttributeString(name);
}

void CPersistentAlignment::SetAttribute(const std::string& name, const std::string& text)
{
    GetRecord()->SetAttributeString(name, text);
}

ExternalDataKey CPersistentAlignment::GetExternalDataKey() const
{
    return ExternalDataKey::Parse(GetAttribute("ExternalDataKey"));
}

void CPersistentAlignment::SetExternalDataKey(const ExternalDataKey& key)
{
    CDBAlignment* record = GetRecord();
    record->SetAttributeString("ExternalDataKey", key.text());
    // The attribute text is written into the record's blob only on request; without it a save
    // would keep the old text.
    record->SaveAttributes();
    record->MarkDirty(2);
}

// Builds a Pascal string, with the length byte first and at most 255 characters after it; a longer
// name is cut without notice. The name is marked modified except during construction, and the
// width is measured from the cut text, not from the argument.
void CPersistentAlignment::Rename(const std::string& name, bool broadcast)
{
    unsigned char pascal[256] = {};
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    pascal[0] = std::uint8_t(length);
    std::memcpy(pascal + 1, name.data(), length);
    fData->SetName(pascal);
    if (!(fConstructionFlags & 1))
        fData->SetModified(2);
    UpdateNameWidth(std::int16_t(ThePreferenceTable().GetProjectWindowFontSize()), pascal);
    if (broadcast)
        BroadcastChange(ChangeCode::kRenamed, nullptr);
}

// ---- the item tree ----

CPersistentAlignment* CPersistentAlignment::OwnerOf(CPersistentAlignmentData* data)
{
    if (!data)
        return nullptr;
    // Data can be in the tree before an item exists for it. The item is made through the factory,
    // so it has the class its kind selects, and the owner pointer is then read back from the data
    // instead of returning the local one.
    if (!data->GetOwner()) {
        // Data loaded without its item gets one now; the data keeps it.
        CPersistentAlignment* item = CreateItemForData(data);
        item->Release();
    }
    return data->GetOwner();
}

// Null at the root. The loops that climb to the project root here depend on that to stop.
CPersistentAlignment* CPersistentAlignment::GetParent() const
{
    return OwnerOf(fData->GetParent());
}

// Indexes run from 1 to the child count; 0, negative values and count + 1 give null. The first
// valid call loads the stored tree, so it can be slow and can throw.
CPersistentAlignment* CPersistentAlignment::GetChild(std::int32_t index)
{
    const std::int32_t count = CountChildren();
    if (count == 0 || index < 1 || index > count)
        return nullptr;
    LoadItemTree();
    return OwnerOf(fData->GetChildData(index));
}

void CPersistentAlignment::LoadItemTree()
{
    // A list that already has entries is not read again, and an item without children has nothing
    // to read. This makes the call cheap enough for GetChild to repeat it every time.
    if (fData->Children().GetCount() != 0 || CountChildren() == 0)
        return;
    gLoading = true;
    try {
        LoadChildren();
    } catch (...) {
        // The switch is global to the process: left on after an exception, it would make AddChild
        // ignore every later call, so it is cleared on the failing path as well.
        gLoading = false;
        throw;
    }
    gLoading = false;
}

// Builds the items of one level and calls itself for children that have children. It calls
// LoadChildren and not LoadItemTree for them, so the loading switch stays on until the whole tree
// is built. A null record raises CException 10100 and leaves the children appended so far in the
// list.
void CPersistentAlignment::LoadChildren()
{
    CPersistentAlignmentData::SetChildOrderSwitch(true);
    auto records = GetRecord()->GetChildren();
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a && b && a->GetSortOrder() != 0 && b->GetSortOrder() != 0 && a->GetSortOrder() < b->GetSortOrder();
    });
    for (auto& record : records) {
        if (!record)
            throw CException(10100);
        // Adopt takes over the creation reference, so the item lives at least until the end of
        // this pass, by which time its data hangs in the parent's list.
        HXCounted<CPersistentAlignment> child =
            HXCounted<CPersistentAlignment>::Adopt(CreateItemForRecord(fData->GetDatabase(), std::move(record)));
        fData->AppendChild(child->GetData(), true, false);
        UpdatePlacement(*child);
        if (child->CountChildren() > 0) {
            child->LoadChildren();
            // The child's constructor chose an icon before its own children were loaded, so it is
            // computed again now.
            child->ComputeIconID();
        }
    }
}

void CPersistentAlignment::AddChild(CPersistentAlignment* child, std::int32_t index, bool notify)
{
    if (gLoading || !child)
        return;
    fData->AddChild(child->GetData(), index);
    UpdatePlacement(*child);
    if (notify)
        NotifyChildren(NoticeTag::kAddedChild);
}

void CPersistentAlignment::AppendChild(CPersistentAlignment* child, bool notify, bool renumber)
{
    if (!child)
        return;
    fData->AppendChild(child->GetData(), gLoading, renumber);
    if (notify)
        NotifyChildren(NoticeTag::kAddedChild);
}

// Renumbering is put off to one pass at the end instead of running for every item. No notice is
// sent either: a caller whose windows must follow has to broadcast the change itself.
void CPersistentAlignment::AppendChildren(const std::vector<CPersistentAlignment*>& items)
{
    for (CPersistentAlignment* item : items)
        AppendChild(item, false, false);
    fData->RenumberAppendedChildren();
}

void CPersistentAlignment::ReverseChildOrder()
{
    if (CountChildren() > 0)
        (void)GetChild(1); // the list must be loaded before its order can change
    fData->ReverseChildList();
}

void CPersistentAlignment::MoveChildEntry(std::int32_t from, std::int32_t to)
{
    if (CountChildren() > 0)
        (void)GetChild(1);
    fData->MoveChildEntry(from, to);
}

void CPersistentAlignment::RemoveChild(CPersistentAlignment* child, bool notify, bool deleteStored)
{
    if (!child)
        return;
    // The list may own the last reference to the child, and the child is still used for the
    // notices below, so it is held until the method returns.
    HXCounted<CPersistentAlignment> hold = HXCounted<CPersistentAlignment>::Share(child);
    // All entries are erased, not just the first, because AddToSelection and
    // RemoveSelectedChildren can put the same item in a selection twice.
    fSelectedChildren.EraseAll(child);
    fData->RemoveChild(child->GetData(), deleteStored);
    UpdatePlacement(*child);
    if (deleteStored) {
        // When the stored record goes as well, the windows get the closing notice while the item
        // is still whole, and are closed after that. A child that just moves to another parent
        // keeps its windows.
        ChangeNotice closing;
        closing.item = child;
        child->Windows().Broadcast(ChangeCode::kClosing, nullptr, closing);
        child->DetachWindows();
    }
    if (notify)
        NotifyChildren(NoticeTag::kRemovedChild);
}

void CPersistentAlignment::NotifyChildren(std::uint32_t tag)
{
    ChangeNotice notice;
    notice.tag = tag;
    notice.item = this;
    BroadcastChange(ChangeCode::kChildren, nullptr, &notice);
}

void CPersistentAlignment::MoveChild(std::int32_t from, std::int32_t to)
{
    // Both items are fetched before the move, because afterwards the two indexes may name other
    // children. The notice carries the moved item and the one that stood at the target.
    HXCounted<CPersistentAlignment> moved = HXCounted<CPersistentAlignment>::Share(GetChild(from));
    HXCounted<CPersistentAlignment> other = HXCounted<CPersistentAlignment>::Share(GetChild(to));
    fData->MoveChild(from, to);
    ChangeNotice notice;
    notice.tag = NoticeTag::kMovedChild;
    notice.item = moved.Get();
    notice.secondItem = other.Get();
    BroadcastChange(ChangeCode::kContents, nullptr, &notice);
}

// The copy holds counted references, so a caller can go through it while children are removed from
// or moved within the real list.
std::vector<HXCounted<CPersistentAlignment>> CPersistentAlignment::CopyChildList()
{
    std::vector<HXCounted<CPersistentAlignment>> children;
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        children.push_back(HXCounted<CPersistentAlignment>::Share(GetChild(index)));
    return children;
}

// Moves the listed items out of this one and into `destination`, then empties the list. In a
// folder they lose their gaps and start at offset 0; elsewhere their offsets are carried over to
// the outer coordinates. Each offset is settled before RemoveChild, while the item is still in its
// old parent.
void CPersistentAlignment::AdoptChildren(std::vector<CPersistentAlignment*>& items, CPersistentAlignment& destination, bool notify)
{
    CDBAlignment& record = *GetRecord();
    const bool toFolder = destination.GetKind() == 1;
    const bool placed = record.GetIconTop() >= 0 || record.GetIconLeft() >= 0;
    // Sets how long a diagonal of icons gets before the next one starts. With 30 items or fewer
    // the limit is 5: the first six go 15 to 90 below and right of this icon, then the shift grows
    // by 3 and the step returns to 2, so the seventh lands 33 down and 30 right.
    const std::int32_t limit = items.size() <= 30 ? 5 : items.size() <= 100 ? 10 : 20;
    std::int32_t step = 1;
    std::int32_t shift = 0;
    for (CPersistentAlignment* item : items) {
        HXCounted<CPersistentAlignment> hold = HXCounted<CPersistentAlignment>::Share(item);
        if (toFolder) {
            item->GetData()->RemoveGaps(false, false);
            item->GetData()->SetOffset(0);
            if (placed) {
                const std::int32_t top = record.GetIconTop() + shift + 15 * step;
                item->GetRecord()->SetIconTop(std::int16_t(top));
                item->GetRecord()->SetIconLeft(std::int16_t(record.GetIconLeft() + 15 * step));
                if (top != 0 && step > limit) {
                    shift += 3;
                    step = 2;
                } else {
                    ++step;
                }
            }
        } else {
            // An offset counts from the containing item, so this item's own offset is added to
            // keep the column: a read at 20 in a contig at 300 gets 320.
            item->GetData()->SetOffset(item->GetData()->GetOffset() + fData->GetOffset());
        }
        item->GetData()->SetModified(2);
        RemoveChild(item, notify, false);
        destination.AddChild(item, 100000, notify);
    }
    items.clear();
}

// Takes the loaded tree apart from the leaves up, without touching the stored records. It walks
// backwards because DetachChild shortens the list, and holds each child so that it outlives its
// own detachment and can still send the closing notice.
void CPersistentAlignment::ReleaseTree()
{
    DetachWindows();
    fSelectedChildren.clear();
    for (std::int32_t index = fData->Children().GetCount(); index >= 1; --index) {
        CPersistentAlignmentData* childData = fData->Children().GetAt(index);
        HXCounted<CPersistentAlignment> child = HXCounted<CPersistentAlignment>::Share(OwnerOf(childData));
        child->ReleaseTree();
        ChangeNotice closing;
        closing.item = child.Get();
        child->Windows().Broadcast(ChangeCode::kClosing, nullptr, closing);
        fData->DetachChild(childData);
    }
}

void CPersistentAlignment::MoveChildrenToRoot()
{
    CPersistentAlignment* root = this;
    while (CPersistentAlignment* parent = root->GetParent())
        root = parent;
    if (root == this)
        return;
    // Entry 1 is taken again and again, because each removal moves the next child into that place.
    // The false argument keeps the stored record, as the child goes straight on to the root.
    while (fData->Children().GetCount() > 0) {
        HXCounted<CPersistentAlignment> child = HXCounted<CPersistentAlignment>::Share(OwnerOf(fData->Children().GetAt(1)));
        fData->RemoveChild(child->GetData(), false);
        UpdatePlacement(*child);
        root->AppendChild(child.Get(), false, false);
        // The moved children join the root's selection, so the user can see what has arrived
        // there.
        root->fSelectedChildren.push_back(child);
    }
    fSelectedChildren.clear();
    ChangeNotice removed;
    removed.tag = NoticeTag::kRemovedChildren;
    // One notice for the old parent and one for the root are sent after all the moves, so windows
    // redraw once and do not see a half-moved list.
    BroadcastChange(ChangeCode::kChildren, nullptr, &removed);
    ChangeNotice added;
    added.tag = NoticeTag::kAddedChildren;
    root->BroadcastChange(ChangeCode::kChildren, nullptr, &added);
}

// Removes the selected items, contents first. Every round takes one entry off the front, which is
// what ends the loop, and the popped reference keeps the item alive until it has been removed.
void CPersistentAlignment::RemoveSelectedChildren(bool deleteStored)
{
    while (!fSelectedChildren.empty()) {
        HXCounted<CPersistentAlignment> item = fSelectedChildren.PopFront();
        if (item->CountChildren() > 0) {
            for (std::int32_t index = item->CountChildren(); index >= 1; --index) {
                CPersistentAlignment* grandchild = item->GetChild(index);
                // A grandchild that is selected here too has its own turn in this loop, so it is
                // not added to the selection of its parent. The others are added, so that the call
                // below empties the container before it is removed itself.
                const bool selectedHere = fSelectedChildren.Contains(grandchild);
                if (grandchild && !selectedHere)
                    item->fSelectedChildren.push_back(HXCounted<CPersistentAlignment>::Share(grandchild));
            }
            item->RemoveSelectedChildren(deleteStored);
        }
        RemoveChild(item.Get(), false, deleteStored);
    }
}

// Gives a child's first and last column, both inclusive, in this item's coordinates. The offsets
// of containers between the two are added, as a selected item can lie deeper than one level: a
// read of 50 bases at 10, in a contig at 100, spans 110 to 159. On null, `start` and `end` stay
// unchanged.
CPersistentAlignment* CPersistentAlignment::GetChildSpan(bool fromSelection, std::int32_t index, std::int32_t& start, std::int32_t& end)
{
    CPersistentAlignment* child = nullptr;
    if (fromSelection) {
        if (index >= 1 && index <= std::int32_t(fSelectedChildren.size()))
            child = fSelectedChildren.At(std::size_t(index - 1));
    } else {
        child = GetChild(index);
    }
    if (!child)
        return nullptr;
    start = child->GetData()->GetOffset();
    for (CPersistentAlignment* container = child->GetParent(); container && container != this; container = container->GetParent())
        start += container->GetData()->GetOffset();
    end = start + child->GetData()->GetStoredLength(false) - 1;
    return child;
}

std::int32_t CPersistentAlignment::GetContigOffset(const CPosition& position, bool untrimmed)
{
    const std::int32_t index = fData->IndexOfPosition(position, false);
    return untrimmed ? index + fData->GetTrimOffset() : index;
}

void CPersistentAlignment::UpdatePlacement(CPersistentAlignment& item)
{
    item.BroadcastChange(ChangeCode::kPlacement, nullptr);
}

void CPersistentAlignment::SelectChildren(std::int32_t index, bool select)
{
    std::vector<CPersistentAlignment*> targets;
    // The index -99 stands for all children. Any other index must name a child, or nothing is
    // selected.
    if (index == -99) {
        for (std::int32_t i = 1; i <= CountChildren(); ++i)
            targets.push_back(GetChild(i));
    } else if (CPersistentAlignment* child = GetChild(index)) {
        targets.push_back(child);
    }
    for (CPersistentAlignment* child : targets) {
        if (select) {
            // The stamp is renewed even for a child that is selected already, so it tells which
            // was chosen last, while the list keeps one entry and its old place.
            child->fSelectionStamp = ++gSelectionCounter;
            if (!fSelectedChildren.Contains(child))
                fSelectedChildren.push_back(HXCounted<CPersistentAlignment>::Share(child));
        } else {
            child->fSelectionStamp = 0;
            fSelectedChildren.EraseFirst(child);
        }
    }
}

void CPersistentAlignment::SelectChildrenAt(const std::vector<std::int32_t>& indexes)
{
    fSelectedChildren.reserve(fSelectedChildren.size() + indexes.size());
    for (const std::int32_t index : indexes) {
        CPersistentAlignment* child = GetChild(index);
        if (!child)
            continue;
        child->fSelectionStamp = ++gSelectionCounter;
        if (!fSelectedChildren.Contains(child))
            fSelectedChildren.push_back(HXCounted<CPersistentAlignment>::Share(child));
    }
}

void CPersistentAlignment::SelectAllChildren()
{
    fSelectedChildren.clear();
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        if (CPersistentAlignment* child = GetChild(index))
            fSelectedChildren.push_back(HXCounted<CPersistentAlignment>::Share(child));
}

void CPersistentAlignment::ClearSelectionsDeep()
{
    ClearSelection();
    // Only the loaded tree holds selections; walking GetChild would load a tree that has none.
    for (CPersistentAlignmentData* child : fData->Children().Items())
        if (CPersistentAlignment* item = child ? child->GetOwner() : nullptr)
            item->ClearSelectionsDeep();
}

// Takes the item as it is: no duplicate test, no new stamp and no check that it is a child of this
// one. SelectChildren does the first two.
void CPersistentAlignment::AddToSelection(CPersistentAlignment* item)
{
    if (item)
        fSelectedChildren.push_back(HXCounted<CPersistentAlignment>::Share(item));
}

std::int32_t CPersistentAlignment::CountChildren(bool selectedOnly)
{
    const std::int32_t count = CountChildren();
    if (count == 0)
        return 0;
    return selectedOnly ? CountSelectedChildren() : count;
}

CPersistentAlignment* CPersistentAlignment::GetSelectedChild(std::int32_t index)
{
    if (CountChildren() == 0 || index < 1 || index > CountSelectedChildren())
        return nullptr;
    return fSelectedChildren.At(std::size_t(index - 1));
}

bool CPersistentAlignment::IsChildSelected(std::int32_t index)
{
    if (CountChildren() == 0)
        return false;
    CPersistentAlignment* child = GetChild(index);
    return child && IsSelected(child);
}

bool CPersistentAlignment::IsSelected(const CPersistentAlignment* item) const
{
    if (!item || CountChildren() == 0)
        return false;
    return fSelectedChildren.Contains(item);
}

void CPersistentAlignment::BroadcastChange(std::int32_t code, const void* sender, const ChangeNotice* notice,
                                           CPersistentAlignment* secondItem)
{
    ChangeNotice record;
    if (notice) {
        record = *notice;
    } else {
        record.ticks = TickCount();
        record.item = secondItem ? secondItem : this;
    }
    // A closing item gets no new icon and no icon notice; the windows just receive the message.
    if (code == ChangeCode::kClosing) {
        fWindows->Broadcast(code, sender, record);
        return;
    }
    const std::int16_t before = fLargeIconId;
    ComputeIconID();
    fWindows->Broadcast(code, sender, record);
    // The icon notice comes from a nested call. That call computes the same icon again, finds no
    // difference and stops, so the nesting is one level deep unless a listener changes the item
    // meanwhile.
    if (fLargeIconId != before)
        BroadcastChange(ChangeCode::kIcon, nullptr, nullptr, this);
}

// Marks an edit: date, modified flag and contents notice for this item, then the same for the root
// of its tree. Items between the two are not stamped. On the root the climb ends at itself, so the
// recursion goes no further.
void CPersistentAlignment::Touch(const void* sender)
{
    GetRecord()->SetModificationDate(Now());
    fData->SetModified(2);
    BroadcastChange(ChangeCode::kContents, sender);
    if (GetKind() == 1)
        return;
    // Stamp the project root too, so its date and its windows follow.
    CPersistentAlignment* root = this;
    while (CPersistentAlignment* parent = root->GetParent())
        root = parent;
    if (root != this)
        root->Touch(sender);
}

void CPersistentAlignment::SetNotes(const char* text, std::int32_t length, bool notify, const void* sender)
{
    fData->SetNotes(text, length);
    if (notify)
        BroadcastChange(ChangeCode::kNotes, sender);
}

void CPersistentAlignment::AppendNotes(const char* text, std::int32_t length)
{
    fData->AppendNotes(text, length);
    BroadcastChange(ChangeCode::kNotes, nullptr);
}

CPersistentAlignment* CPersistentAlignment::GetReferenceItem()
{
    return OwnerOf(fData->GetNumberingReference());
}

void CPersistentAlignment::SetAsReference(bool set, bool ask)
{
    CPersistentAlignment* previous = nullptr;
    if (set) {
        // Choosing the present reference again ends here, before any question. A refused question
        // also leaves everything as it was, because the old reference is cleared only after the
        // answer.
        previous = GetReferenceItem();
        if (previous == this)
            return;
        if (ask && !StandardAlertFromIndexedString(kAlertCautionAlert, true, true, kReferenceQuestions, 3))
            return;
        if (previous) {
            previous->GetData()->SetReferenceSequence(false);
            previous->ComputeIconID();
        }
    }
    // A reversed sequence becoming the reference: the user decides which way its numbers run.
    if (set && ask && fData->IsComplemented() && !GetRecord()->GetNumberingOriginSet()) {
        switch (Alert(kReversedReferenceAlert, nullptr)) {
        case 1: {
            CPersistentAlignment* parent = GetParent();
            // Inside a contig the whole contig is turned, not this sequence alone, so that it
            // stays aligned with its neighbours.
            CPersistentAlignment& reversed = parent && parent->IsContig() ? *parent : *this;
            reversed.ReverseComplementData(*CAmbiguityMgr::Instance());
            break;
        }
        case 2:
            // The old reference lost its flag above, so keeping it means setting it again; `ask`
            // is false so that no second question appears.
            if (previous)
                previous->SetAsReference(true, false);
            return;
        case 3:
            GetRecord()->SetNumberingReversed(true);
            GetRecord()->SetNumberingOriginSet(true);
            break;
        case 4:
            fData->AdjustNumbering(2, 0, 0);
            break;
        default:
            break;
        }
    }
    fData->SetReferenceSequence(set);
    BroadcastChange(ChangeCode::kContents, nullptr);
    BroadcastChange(ChangeCode::kIcon, nullptr, nullptr, this);
}

// Takes over how the other item's numbers run, for a sequence that now counts as uncomplemented.
// The direction is kept only if the source has numbering of its own; if a reference sequence
// supplies it, both flags are cleared.
void CPersistentAlignment::CopyNumberingOrientation(CPersistentAlignment& other)
{
    CDBAlignment& record = *GetRecord();
    record.SetComplemented(0);
    CPersistentAlignmentData& source = *other.GetData();
    const bool keepsNumbering = source.HasNumbering() && !source.GetNumberingReference();
    record.SetNumberingReversed(keepsNumbering && source.GetDBRecord()->GetNumberingReversed());
    record.SetNumberingOriginSet(keepsNumbering);
}

// ---- base editing ----

std::uint8_t CPersistentAlignment::GetBaseCached(std::int32_t index, bool reload)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (index < 0 || index >= length)
        return 0;
    const std::int32_t block = index / 256;
    if (fCacheStale) {
        fCacheStale = false;
        fCachedBlock = -1;
    } else if (!reload && fCachedBlock == block) {
        return fBaseCache[std::size_t(index % 256)];
    }
    // Index 300 lies in block 1, which starts at 256, and is entry 44 of it. For a length of 600,
    // block 2 starts at 512 and just 88 codes are read; the rest is zeroed first so that no codes
    // of the former block remain.
    const std::int32_t start = block * 256;
    if (start < length - 256) {
        (void)fData->ReadBases(fBaseCache.data(), start, 256, false);
    } else {
        fBaseCache.fill(0);
        (void)fData->ReadBases(fBaseCache.data(), start, length - start, false);
    }
    fCachedBlock = block;
    return fBaseCache[std::size_t(index % 256)];
}

bool CPersistentAlignment::WriteBases(const std::uint8_t* codes, std::int32_t start, std::int32_t count, bool untrimmed)
{
    fCacheStale = true;
    return fData->WriteBases(codes, start, count, untrimmed);
}

void CPersistentAlignment::WriteBaseCode(std::int32_t index, std::uint8_t code)
{
    fCacheStale = true;
    (void)fData->SetBaseAt(index, code);
}

void CPersistentAlignment::SetBaseAtContigPosition(const CPosition& position, std::uint8_t code)
{
    WriteBaseCode(GetContigOffset(position, false), code);
}

std::uint8_t CPersistentAlignment::GetBaseAtContigPosition(const CPosition& position)
{
    return fData->GetBaseAt(GetContigOffset(position, false), false);
}

void CPersistentAlignment::ToggleBaseChangeAtContigPosition(const CPosition& position)
{
    ToggleBaseChange(GetContigOffset(position, false));
}

void CPersistentAlignment::InsertGapRunAtContigPosition(const std::uint8_t* codes, const CPosition& position,
                                                        std::int32_t count)
{
    InsertGapRun(codes, GetContigOffset(position, false), count);
}

std::int32_t CPersistentAlignment::InsertBaseCodes(const std::uint8_t* codes, std::int32_t index, std::int32_t count,
                                                   bool untrimmed, std::int32_t* removedCount, bool replaceHidden)
{
    return InsertBases(-1, codes, index, count, untrimmed, removedCount, replaceHidden);
}

// The bases are copied out before they are removed, and `buffer` must have room for `count` codes.
// Unlike DeleteBases, this keeps nothing for undo and sends no notice.
void CPersistentAlignment::CutBases(std::int32_t index, std::int32_t count, std::uint8_t* buffer)
{
    if (count <= 0 || !buffer)
        return;
    (void)fData->ReadBases(buffer, index, count, false);
    bool featuresChanged = false;
    RemoveBasesAt(index, count, featuresChanged, false);
}

void CPersistentAlignment::SetSavedBases(const std::uint8_t* codes, std::int32_t length)
{
    if (codes && length > 0)
        fSavedDeletedBases.assign(codes, codes + length);
    else
        fSavedDeletedBases.clear();
    fHasSavedDeletedBases = true;
}

void CPersistentAlignment::FreeSavedBases()
{
    fSavedDeletedBases.clear();
    fSavedDeletedBases.shrink_to_fit();
    fHasSavedDeletedBases = false;
}

// Prepares a pair of codes and lets the toggle write the first. Only the low six bits name the
// base: going from 1 to 2 stores 2 with the edited mark and keeps 1 for the way back. Setting the
// base that is already there writes the present code, marks included, and adds no edited mark.
void CPersistentAlignment::SetBase(std::int32_t index, std::uint8_t code)
{
    const std::uint8_t current = fData->GetBaseAt(index, false);
    if ((code & 0x3F) != (current & 0x3F)) {
        fCodePair[0] = std::uint8_t(code | BaseCode::kEditedMark);
        fCodePair[1] = current;
    } else {
        fCodePair[0] = fCodePair[1] = current;
    }
    // This item's own base: a subclass's forwarding form of the toggle is not wanted here.
    CPersistentAlignment::ToggleBaseChange(index);
}

void CPersistentAlignment::ToggleBaseChange(std::int32_t index)
{
    fCacheStale = true;
    (void)fData->SetBaseAt(index, fCodePair[0]);
    // After the swap the next call writes the other code, so toggling the same index undoes the
    // edit and toggling once more redoes it. SetBase must have filled the pair for that index.
    std::swap(fCodePair[0], fCodePair[1]);
    Touch(nullptr);
}

// The lower-level insertion under InsertBaseCodes, InsertGapRun and UndoDeleteBases. A `markBits`
// of -1 is passed on as 255. Marked positions move only when the data returns 0; with another
// result they stay where they are.
std::int32_t CPersistentAlignment::InsertBases(std::int32_t markBits, const std::uint8_t* codes, std::int32_t index,
                                               std::int32_t count, bool untrimmed, std::int32_t* removedCount, bool replaceHidden)
{
    bool featuresChanged = false;
    fCacheStale = true;
    const std::uint8_t flags = markBits == -1 ? 255 : std::uint8_t(markBits);
    const std::int32_t result = fData->InsertBases(flags, codes, index, count, featuresChanged, untrimmed, removedCount, replaceHidden);
    if (result == 0)
        ShiftMarks(index, count);
    return result;
}

// Marks at or after the insertion point move right: inserting 3 bases at 10 turns marks 9, 10 and
// 15 into 9, 13 and 18. A second set is built because the keys of a std::set cannot be changed in
// place.
void CPersistentAlignment::ShiftMarks(std::int32_t index, std::int32_t count)
{
    std::set<std::int32_t> shifted;
    for (const std::int32_t position : fMarkedPositions)
        shifted.insert(position >= index ? position + count : position);
    fMarkedPositions = std::move(shifted);
}

void CPersistentAlignment::RemoveBasesAt(std::int32_t index, std::int32_t count, bool& featuresChanged, bool untrimmed)
{
    fCacheStale = true;
    fData->DeleteBases(index, count, featuresChanged, untrimmed);
    featuresChanged = true;
}

// Keeps the trace positions and confidences of a range that is about to be deleted, for the tracks
// the item has. It must run before the removal. The range is checked in 64 bits, so a large index
// plus count cannot wrap around and pass the test.
void CPersistentAlignment::SaveBaseValues(std::int32_t index, std::int32_t count)
{
    if (count <= 0 || index < 0 || std::int64_t(index) + count > fData->GetStoredLength(false))
        return;
    if (fData->HasTracePositions()) {
        fSavedTracePositions.assign(std::size_t(count), 0);
        fData->ReadTracePositions(fSavedTracePositions.data(), index, count, false);
    }
    if (fData->HasConfidences()) {
        fSavedConfidences.assign(std::size_t(count), 0);
        fData->ReadConfidences(index, count, fSavedConfidences.data(), false);
    }
    if (fData->HasSecondaryConfidences()) {
        fSavedSecondaryConfidences.assign(std::size_t(count), 0);
        fData->ReadSecondaryConfidences(index, count, fSavedSecondaryConfidences.data(), false);
    }
}

// The counterpart of SaveBaseValues, run after the bases are back in place: reinserting codes does
// not bring their former values with them. A track is written only if the item has it and enough
// values were saved.
void CPersistentAlignment::RestoreBaseValues()
{
    if (fDeletedLength <= 0 || fEditPosition < 0 || std::int64_t(fEditPosition) + fDeletedLength > fData->GetStoredLength(false))
        return;
    const std::size_t count = std::size_t(fDeletedLength);
    if (fData->HasTracePositions() && fSavedTracePositions.size() >= count)
        fData->WriteTracePositionRange(fSavedTracePositions.data(), fEditPosition, fDeletedLength, false);
    if (fData->HasConfidences() && fSavedConfidences.size() >= count)
        fData->WriteConfidences(fSavedConfidences.data(), fEditPosition, fDeletedLength, false);
    if (fData->HasSecondaryConfidences() && fSavedSecondaryConfidences.size() >= count)
        fData->WriteSecondaryConfidences(fSavedSecondaryConfidences.data(), fEditPosition, fDeletedLength, false);
}

// Deletes the columns `first` to `last`, both inclusive and counted from the item's own start, so
// negative values lie before it. `first` must not exceed `last`. The offset is saved before
// anything else, because undo needs it in every case below.
void CPersistentAlignment::DeleteBases(std::int32_t first, std::int32_t last)
{
    fDeletedLength = 0;
    fSavedOffset = fData->GetOffset();
    if (first >= fData->GetStoredLength(false))
        return;
    if (last < 0) {
        // The whole range lies before the item, so no base goes and the item just moves left by
        // the number of columns. At offset 50, deleting -5 to -3 gives 50 - 5 + 3 - 1 = 47.
        fData->SetOffset(fData->GetOffset() + first - last - 1);
        fSavedDeletedBases.clear();
        fHasSavedDeletedBases = false;
        return;
    }
    // Deletions that start before the item lose the columns before it and move the item left.
    if (first < 0) {
        // At offset 50, deleting -2 to 4 moves the item to 48 and then removes its bases 0 to 4.
        // The two columns before the item count for the move but not for fDeletedLength.
        fData->SetOffset(fData->GetOffset() + first);
        first = 0;
    }
    last = std::min(last, fData->GetStoredLength(false) - 1);
    const std::int32_t count = last - first + 1;
    SaveBaseValues(first, count);
    std::vector<std::uint8_t> removed(static_cast<std::size_t>(count));
    (void)fData->ReadBases(removed.data(), first, count, false);
    bool featuresChanged = false;
    RemoveBasesAt(first, count, featuresChanged, false);
    fSavedDeletedBases = std::move(removed);
    fHasSavedDeletedBases = true;
    fDeletedLength = count;
    fEditPosition = first;
    Touch(nullptr);
}

// Puts the bases back first, then the offset, then the saved values, which need the bases to be
// there. If the deletion lay wholly before the item, no bases were saved and restoring the offset
// is all there is to undo.
void CPersistentAlignment::UndoDeleteBases()
{
    if (fHasSavedDeletedBases && !fSavedDeletedBases.empty()) {
        (void)InsertBases(-1, fSavedDeletedBases.data(), fEditPosition, fDeletedLength, false, nullptr, true);
        fData->SetOffset(fSavedOffset);
        RestoreBaseValues();
    } else {
        fData->SetOffset(fSavedOffset);
    }
    Touch(nullptr);
}

void CPersistentAlignment::InsertGapRun(const std::uint8_t* codes, std::int32_t index, std::int32_t count)
{
    // Zero tells UndoInsertGapRun that no bases were added, so it restores the offset instead;
    // that is why it is set before the early returns.
    fInsertedGapRunLength = 0;
    fSavedOffset = fData->GetOffset();
    if (index >= fData->GetStoredLength(false))
        return;
    // Gaps placed before the item push it to the right: with offset 12 and 3 gaps it moves to 15.
    // Gaps at or past its end do not concern it and were left out above.
    if (index < 0) {
        fData->SetOffset(fData->GetOffset() + count);
        return;
    }
    (void)InsertBases(-1, codes, index, count, false, nullptr, true);
    fEditPosition = index;
    fInsertedGapRunLength = count;
    Touch(nullptr);
}

void CPersistentAlignment::UndoInsertGapRun()
{
    if (fInsertedGapRunLength != 0) {
        bool featuresChanged = false;
        RemoveBasesAt(fEditPosition, fInsertedGapRunLength, featuresChanged, false);
    } else {
        fData->SetOffset(fSavedOffset);
    }
    Touch(nullptr);
}

// Accepts the ends in either order and limits them to 0 up to the length, which is itself allowed
// because the ends are boundaries between bases: 120 and 30 in an item of 100 become 30 and 100.
// An unchanged selection sends no notice and keeps the remembered previous one.
void CPersistentAlignment::SetSelection(std::int32_t start, std::int32_t end)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (start > end)
        std::swap(start, end);
    start = std::clamp(start, 0, std::max(length, 0));
    end = std::clamp(end, 0, std::max(length, 0));
    if (start == fSelectionStart && end == fSelectionEnd)
        return;
    fPreviousSelectionStart = fSelectionStart;
    fPreviousSelectionEnd = fSelectionEnd;
    fSelectionStart = start;
    fSelectionEnd = end;
    BroadcastChange(ChangeCode::kSelection, nullptr);
}

// Keeps the same bases selected after a reversal: in an item of 100, 10 to 30 becomes 70 to 90.
// Both arguments are worked out before SetSelection changes the members.
void CPersistentAlignment::MirrorSelection()
{
    const std::int32_t length = fData->GetStoredLength(false);
    SetSelection(length - fSelectionEnd, length - fSelectionStart);
}

void CPersistentAlignment::ReverseBaseOrder()
{
    fCacheStale = true;
    fData->ReverseBaseOrder();
    MirrorSelection();
}

void CPersistentAlignment::ReverseComplementData(const CAmbiguityMgr& complements)
{
    fCacheStale = true;
    fData->ReverseComplementAll(complements);
    MirrorSelection();
    ComputeIconID();
}

// The same steps as ReverseComplementData around the data's deferred form: the cache, selection
// and icon must follow the new strand here too.
void CPersistentAlignment::ReverseComplementDataDeferred(const CAmbiguityMgr& complements)
{
    fCacheStale = true;
    fData->ReverseComplementAllDeferred(complements);
    MirrorSelection();
    ComputeIconID();
}

void CPersistentAlignment::ReverseComplement(const CAmbiguityMgr& complements)
{
    // Only sequences have a strand: a folder (or the refrigerator) is left as it is.
    if (!fData->IsContig() && !fData->IsFragment())
        return;
    ReverseComplementData(complements);
    BroadcastChange(ChangeCode::kContents, this);
    // Turning a contig changes how its children lie, so their windows are told as well; each child
    // names itself as the sender.
    for (std::int32_t index = 1; index <= CountChildren(); ++index)
        if (CPersistentAlignment* child = GetChild(index))
            child->BroadcastChange(ChangeCode::kContents, child);
}

// Removes the mark bits above the low six from the kept bases, so 67 becomes 3. The codes are
// written back in any case, but the item counts as modified only if a mark was found.
void CPersistentAlignment::ClearEditFlags()
{
    std::vector<std::uint8_t> bases = fData->GetKeptBases();
    bool changed = false;
    for (std::uint8_t& code : bases) {
        if (code >= 64) {
            code &= 63;
            changed = true;
        }
    }
    (void)WriteBases(bases.data(), 0, std::int32_t(bases.size()), false);
    if (changed)
        fData->SetModified(2);
}

void CPersistentAlignment::ReplaceGradedCodesByN()
{
    // An item with children passes the work down and leaves its own bases alone; a contig then has
    // its length computed again from the changed children.
    if (CountChildren() > 0) {
        for (std::int32_t index = 1; index <= CountChildren(); ++index)
            GetChild(index)->ReplaceGradedCodesByN();
        if (IsContig())
            (void)GetChildExtent();
        return;
    }
    const std::vector<std::uint8_t> bases = fData->GetKeptBases();
    bool replaced = false;
    for (std::size_t index = 0; index < bases.size(); ++index) {
        // Codes with bit 0x10 or 0x20 set become N, whatever their other bits: 0x12 is replaced
        // and 0x02 stays. The gap code is exempt, so the alignment columns do not change.
        if ((bases[index] & 0x30) != 0 && bases[index] != BaseCode::kGap) {
            WriteBaseCode(std::int32_t(index), BaseCode::kN);
            replaced = true;
        }
    }
    if (replaced)
        fData->SetModified(2);
}

// First and last base, both inclusive. An item of 10 bases at offset 40 gives 0 to 9, or 40 to 49
// in contig columns. An empty item gives 0 and -1, so a loop from first to last does not run.
std::pair<std::int32_t, std::int32_t> CPersistentAlignment::GetBaseRange(bool inContig)
{
    const std::int32_t length = fData->GetStoredLength(false);
    if (length <= 0)
        return {0, -1};
    const std::int32_t first = inContig ? fData->GetOffset() : 0;
    return {first, first + length - 1};
}

bool CPersistentAlignment::InitFromSource(CPersistentAlignment& source, bool withTracePositions)
{
    // A copy belongs to no project file and has no joins of its own yet.
    ClearFileLocation();
    DiscardOverlapCandidates();
    const bool copied = fData->CopyFrom(*source.GetData(), withTracePositions);
    // The width is measured even when the copy failed, so it fits whatever name the data now has.
    // The caller learns of the failure from the result.
    UpdateNameWidth(std::int16_t(ThePreferenceTable().GetProjectWindowFontSize()));
    return copied;
}

// The plain item has no name rules, so every index gets the unmatched handle; CPAFragment
// overrides this with its parsed table.
CAssemblyHandle CPersistentAlignment::GetAssemblyHandle(std::int32_t)
{
    return UnmatchedHandle();
}

// Has the data recompute the contig's length from its children and returns the new value; 0 for an
// item that is no contig or has no children. This is more than a query: the base cache is dropped,
// because the columns may have changed.
std::int32_t CPersistentAlignment::GetChildExtent()
{
    if (!IsContig() || CountChildren() == 0)
        return 0;
    fCacheStale = true;
    fData->RecomputeContigLength();
    // The whole 32-bit length: a contig of 40,000 columns is not -25,536 long.
    return fData->GetStoredLength(false);
}
