/*
 * Keeps an item's child tree in step with its database record, and reads and writes the record's
 * names, notes, bases and per-base values. Child operations change the in-memory list, the plain
 * parent pointers and usually the record's relations, then lower a mark that tells the next
 * renumbering where stored order indexes may be stale. Base and value calls take positions in the
 * kept part or in the whole stored sequence, and convert them before they reach the record. Gap
 * runs are held only for a reference sequence and must be rebuilt when its bases change. An item
 * and its data hold references to each other, so releasing the data includes a test for a pair
 * that nothing else holds.
 */
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CNeoAlignment.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace {

// Shared by all items. While it is off, renumbering returns without touching the marks, so the
// first renumbering after it is on again catches up.
bool gChildOrderSwitch = true;

// A new, unstored alignment record: the database files it when the data is added to it.
std::unique_ptr<CDBAlignment> NewRecord(std::int32_t kind)
{
    return std::make_unique<CNeoDBAlignment>(kind);
}

// Item kinds the model knows; anything else is refused with 10070.
void CheckKind(std::int32_t kind)
{
    if (kind < 1 || kind > 4)
        throw CException(10070);
}

} // namespace

// Runs are half open and indexes must arrive in ascending order, since only the last run can grow.
// The indexes 4, 5 and 9 give {4, 6} and {9, 10}.
void AppendToRuns(GapRuns& runs, std::int32_t index)
{
    if (!runs.empty() && runs.back().end == index)
        ++runs.back().end;
    else
        runs.push_back({index, index + 1});
}

CPersistentAlignmentData::CPersistentAlignmentData(CHXNeoDatabase* database, std::int32_t kind, bool addNow)
    : CDataItem(database, NewRecord(kind))
{
    if (addNow && database)
        GetDBRecord()->Store(*database);
    RebuildGapRuns();
    GetDBRecord()->SetIconTop(-100);
    GetDBRecord()->SetIconLeft(-100);
}

CPersistentAlignmentData::CPersistentAlignmentData(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
    : CDataItem(database, std::move(record))
{
    RebuildGapRuns();
}

CPersistentAlignmentData::~CPersistentAlignmentData()
{
    // An original-data view points to a parent whose child list does not hold it, so clearing the
    // pointer is enough. Any other child is taken out of the parent's list and record.
    if (fParent) {
        CPersistentAlignmentData* parent = fParent;
        if (fViewFlags & 1)
            fParent = nullptr;
        else
            parent->RemoveChild(this, true);
    }
    // Children can live on through other references, and their parent pointers would otherwise
    // lead to destroyed data.
    for (CPersistentAlignmentData* child : fChildren.Items())
        if (child)
            child->fParent = nullptr;
    // The view's item may outlive this data (a window can still hold it).
    SetOriginalDataViewData(nullptr);
    DropFeatureLists();
    // fOwner is emptied before the release, so code run by that release no longer finds an owner
    // here.
    if (CPersistentAlignment* owner = std::exchange(fOwner, nullptr))
        owner->Release();
}

std::uint64_t CPersistentAlignmentData::GetIconPosition() const
{
    CDBAlignment* record = GetDBRecord();
    if (!record)
        return 0;
    // Widening through a signed 32-bit value first keeps a negative coordinate within its own
    // half. Left 3 and top -1 give 0x00000003FFFFFFFF.
    const auto left = std::uint32_t(std::int32_t(record->GetIconLeft()));
    const auto top = std::uint32_t(std::int32_t(record->GetIconTop()));
    return std::uint64_t(left) << 32 | top;
}

CPersistentAlignment* CPersistentAlignmentData::GetOwner() const
{
    return fOwner;
}

HXCounted<CPersistentAlignment> CPersistentAlignmentData::GetOwnerRef() const
{
    // The counted reference keeps the item alive for the caller, which the plain pointer from
    // GetOwner does not.
    return fOwner ? HXCounted<CPersistentAlignment>::Share(fOwner) : HXCounted<CPersistentAlignment>();
}

void CPersistentAlignmentData::SetOwner(CPersistentAlignment* owner)
{
    if (owner == fOwner)
        return;
    // The new owner is retained before the old one is let go, so a chain of releases started by
    // the old one cannot destroy it.
    if (owner)
        owner->Retain();
    if (CPersistentAlignment* old = std::exchange(fOwner, owner))
        old->Release();
}

void CPersistentAlignmentData::Release()
{
    // The count is read beforehand because the last release may destroy this object, after which
    // no member may be touched. If references remain, the one left may be the owner's, which is
    // what BreakOwnerCycle tests. fBulkUpdate holds that test off while children are being
    // rearranged or renumbered.
    const std::int32_t before = GetReferenceCount();
    if (before <= 1) {
        HXSwizzlerObject::Release();
        return;
    }
    HXSwizzlerObject::Release();
    if (!fBulkUpdate)
        (void)BreakOwnerCycle();
}

bool CPersistentAlignmentData::BreakOwnerCycle()
{
    // Both counts must be 1 and the owner must point back here: then each is held only by the
    // other. fDetaching stops a second entry from the releases below.
    if (fDetaching || !fOwner || GetReferenceCount() != 1 || fOwner->GetReferenceCount() != 1 || fOwner->GetData() != this)
        return false;
    fDetaching = true;
    // The extra reference keeps this object alive while the owner gives up its own. The count goes
    // from 1 to 2, back to 1 when the owner goes, and to 0 with the last release, after which no
    // member is read.
    Retain();
    CPersistentAlignment* owner = std::exchange(fOwner, nullptr);
    owner->Release(); // releases its reference to this data
    HXSwizzlerObject::Release();
    return true;
}

CPersistentAlignmentData* CPersistentAlignmentData::NewForKind(CHXNeoDatabase* database, std::int32_t kind, bool addNow)
{
    // The kind is checked before anything is allocated. The new object comes back with one
    // reference, which the caller has to adopt or release.
    CheckKind(kind);
    if (kind == 2)
        return new CPAContigData(database, kind, addNow);
    auto* data = new CPersistentAlignmentData(database, kind, addNow);
    if (kind == 4)
        data->GetDBRecord()->SetRefrigerator(true);
    return data;
}

CPersistentAlignmentData* CPersistentAlignmentData::NewForRecord(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
{
    // The kind has to be read before the record is moved into the new object.
    const std::int32_t kind = record->GetItemKind();
    CheckKind(kind);
    if (kind == 2)
        return new CPAContigData(database, std::move(record));
    return new CPersistentAlignmentData(database, std::move(record));
}

CPersistentAlignmentData* CPersistentAlignmentData::LoadTree(CHXNeoDatabase* database, std::unique_ptr<CDBAlignment> record)
{
    // The counted holder releases the partly built tree if a record further down throws.
    HXCounted<CPersistentAlignmentData> data = HXCounted<CPersistentAlignmentData>::Adopt(NewForRecord(database, std::move(record)));
    auto children = data->GetDBRecord()->GetChildren();
    // The order indexes, where stored, give the display order; children without one keep their
    // place in the record's list.
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        const std::int32_t left = a->GetSortOrder();
        const std::int32_t right = b->GetSortOrder();
        return left != 0 && right != 0 && left < right;
    });
    for (auto& childRecord : children) {
        HXCounted<CPersistentAlignmentData> child = HXCounted<CPersistentAlignmentData>::Adopt(LoadTree(database, std::move(childRecord)));
        // The record already lists this child, so it is added to the in-memory list only; adding
        // the relation again would repeat what was just loaded.
        data->AppendChild(child.Get(), true, false);
    }
    // This balances the holder's release on return, so the caller receives a reference of its own.
    data->Retain();
    return data.Get();
}

void CPersistentAlignmentData::SetOriginalDataViewData(CPersistentAlignmentData* view)
{
    if (view == fOriginalDataView.Get())
        return;
    // The old view is held until the end of the function, so it still exists when its parent
    // pointer is cleared. The pointer is left alone if the view has since been given another
    // parent.
    HXCounted<CPersistentAlignmentData> old = std::exchange(fOriginalDataView, HXCounted<CPersistentAlignmentData>::Share(view));
    if (old && old->fParent == this)
        old->fParent = nullptr;
}

void CPersistentAlignmentData::SetOriginalDataView(bool flag)
{
    // Bit 0 marks data whose fParent names a parent that does not list it as a child. Destruction
    // and CopyFrom test it before they treat fParent as an ordinary parent.
    fViewFlags = std::uint8_t(flag ? (fViewFlags | 1) : (fViewFlags & ~1));
}

bool CPersistentAlignmentData::IsModifiedInTree() const
{
    if (GetDBRecord()->IsDirty())
        return true;
    for (const CPersistentAlignmentData* child : fChildren.Items())
        if (child && child->IsModifiedInTree())
            return true;
    return false;
}

void CPersistentAlignmentData::SetModified(std::uint8_t level)
{
    // A change climbs to the root, so each ancestor is marked as well. Level 0 stays with this
    // item and leaves its parents as they are.
    if (level != 0 && fParent)
        fParent->SetModified(level);
    GetDBRecord()->MarkDirty(level);
    fModifiedLevel = level;
}

void CPersistentAlignmentData::Store()
{
    // Feature attributes go into their records first, then the item's own. Lists that have not
    // been made are passed over rather than built just for saving.
    for (CFeatureList* list : {fFeatureList.Get(), fSecondaryFeatureList.Get()})
        if (list)
            for (const auto& feature : list->GetAllFeatures())
                if (feature->GetRecord().HasAttributeStore())
                    feature->GetRecord().SaveAttributes();
    if (fOriginalData && fOriginalData->GetFeatureListIfMade())
        for (const auto& feature : fOriginalData->GetFeatureListIfMade()->GetAllFeatures())
            if (feature->GetRecord().HasAttributeStore())
                feature->GetRecord().SaveAttributes();
    GetDBRecord()->SaveAttributes();
}

bool CPersistentAlignmentData::CopyFrom(CPersistentAlignmentData& source, bool withTracePositions)
{
    // The record gets new content, so a later RemoveChild may delete the stored record again.
    fStoredRecordRemoved = false;
    // Attributes still held in memory must reach the source's record first, or the record copy
    // would miss them.
    source.Store();
    const bool copied = GetDBRecord()->CopyFrom(*source.GetDBRecord(), withTracePositions);
    // The copy brought the source's order index, which need not be this child's place.
    if (fParent && !(fViewFlags & 1))
        fParent->ChildrenMovedFrom(fParent->fChildren.IndexOf(this));
    // The record copy brought the source's features as records of its own.
    DropFeatureLists();
    // The runs are taken from the source, which saves reading all copied bases again.
    SetGapRuns(source.fGapRuns);
    fOriginalData = HXCounted<COriginalData>();
    return copied;
}

// ---- children ----

void CPersistentAlignmentData::SetChildOrderSwitch(bool on)
{
    gChildOrderSwitch = on;
}

std::int32_t CPersistentAlignmentData::GetChildCount() const
{
    return GetDBRecord()->CountChildren();
}

CPersistentAlignmentData* CPersistentAlignmentData::GetChildData(std::int32_t index) const
{
    const std::int32_t count = GetChildCount();
    // Indexes count from 1, and the limit is the record's count, not the list's.
    if (count == 0 || index < 1 || index > count)
        return nullptr;
    return fChildren.GetAt(index);
}

void CPersistentAlignmentData::AddChild(CPersistentAlignmentData* child, std::int32_t index)
{
    GetDBRecord()->AddRelated(RecordRelation::kChildAlignments, child->GetDBRecord());
    // The list clamps the index the same way.
    const std::int32_t at = std::clamp(index, 1, fChildren.GetCount() + 1);
    fChildren.InsertAt(at, child);
    child->fParent = this;
    // Only children from the insertion point on get new numbers. With five numbered children and
    // an insertion at 3, the first two keep theirs and positions 3 to 6 are written.
    ChildrenMovedFrom(at);
    RenumberChangedChildren();
}

void CPersistentAlignmentData::AppendChild(CPersistentAlignmentData* child, bool listOnly, bool renumber)
{
    fChildren.Append(child);
    child->fParent = this;
    // Loading stops here because the record has the relation already. An append without
    // renumbering needs no change to the mark, since the new child lies beyond the numbered ones.
    if (listOnly)
        return;
    GetDBRecord()->AddRelated(RecordRelation::kChildAlignments, child->GetDBRecord());
    if (renumber)
        RenumberChangedChildren();
}

// Takes the child out of the in-memory list only; the record keeps its relation to the child's
// record. RemoveChild is the one that changes both.
void CPersistentAlignmentData::DetachChild(CPersistentAlignmentData* child)
{
    const std::int32_t index = fChildren.IndexOf(child);
    if (index < 0)
        return;
    if (child->IsReferenceSequence())
        ForgetNumberingReference();
    // The pointer must be cleared before the release below: a child destroyed with its parent
    // still set would call RemoveChild and have its stored record deleted.
    child->fParent = nullptr;
    ChildrenMovedFrom(index);
    if (CPersistentAlignmentData* removed = fChildren.RemoveAt(index))
        removed->Release();
}

void CPersistentAlignmentData::RemoveChild(CPersistentAlignmentData* child, bool deleteStored)
{
    if (GetChildCount() == 0 || !child)
        return;
    const std::int32_t index = fChildren.IndexOf(child);
    if (index < 0)
        return;
    if (child->IsReferenceSequence())
        ForgetNumberingReference();
    // Keep the child alive until its record has left ours.
    ChildrenMovedFrom(index);
    // The holder takes over the list's reference. When it ends, the child may be destroyed, and
    // with its parent pointer already cleared its destructor does not come back here.
    HXCounted<CPersistentAlignmentData> hold = HXCounted<CPersistentAlignmentData>::Adopt(fChildren.RemoveAt(index));
    child->fParent = nullptr;
    // The flag on the child keeps its stored record from being deleted twice.
    const bool deleteNow = deleteStored && !child->fStoredRecordRemoved;
    GetDBRecord()->RemoveChild(child->GetDBRecord(), deleteNow);
    if (deleteNow)
        child->fStoredRecordRemoved = true;
}

void CPersistentAlignmentData::RemoveAllChildren()
{
    const std::int32_t count = GetChildCount();
    if (count == 0)
        return;
    // The quick way clears all record relations in one call, which is right only while the list
    // matches the record.
    if (count != fChildren.GetCount()) {
        // A list and record that disagree (never after a load or a join) go the long way.
        while (fChildren.GetCount() > 0)
            RemoveChild(fChildren.GetAt(fChildren.GetCount()), false);
        return;
    }
    GetDBRecord()->RemoveAllChildren();
    bool reference = false;
    ChildrenMovedFrom(1);
    // Going from the end keeps the remaining indexes valid. Whether a child is the reference is
    // asked while the holder still keeps it alive, and the cached reference is forgotten once,
    // after the loop.
    for (std::int32_t index = fChildren.GetCount(); index >= 1; --index) {
        HXCounted<CPersistentAlignmentData> hold = HXCounted<CPersistentAlignmentData>::Adopt(fChildren.RemoveAt(index));
        reference = reference || hold->IsReferenceSequence();
        hold->fParent = nullptr;
    }
    if (reference)
        ForgetNumberingReference();
}

void CPersistentAlignmentData::MoveChild(std::int32_t from, std::int32_t to)
{
    if (GetChildCount() == 0)
        return;
    fChildren.MoveItem(from, to);
    // Positions below the lower of the two are unaffected. A move from 5 to 2 lowers the mark to
    // 1, so numbering resumes at child 2.
    ChildrenMovedFrom(std::min(from, to));
    // The stored order follows at once: a project saved after rows were reordered (dragged in the
    // contig editor's names or overview, or put back by Undo) opened with the old order.
    RenumberChangedChildren();
    SetModified(2);
    // The first reference sequence in list order counts, so a new order can change which child
    // that is.
    ForgetNumberingReference();
}

void CPersistentAlignmentData::RenumberChildren()
{
    fNumberedChildren = 0;
    RenumberChangedChildren();
}

void CPersistentAlignmentData::ChildrenMovedFrom(std::int32_t index)
{
    // fNumberedChildren is how many leading children have a correct stored order, and a change can
    // only lower it. From 8, a change at 3 gives 2, while one at 12 leaves 8.
    fNumberedChildren = std::clamp(index - 1, 0, fNumberedChildren);
}

void CPersistentAlignmentData::RenumberChangedChildren()
{
    if (!gChildOrderSwitch)
        return;
    // Under a hold the request is only remembered, so many changes cost a single pass when the
    // last hold ends.
    if (fNumberingHolds > 0) {
        fNumberingWanted = true;
        return;
    }
    const std::vector<CPersistentAlignmentData*>& items = fChildren.Items();
    const auto count = std::int32_t(items.size());
    // The flags here and on each child keep a reference released during SetSortOrder from being
    // taken for the last outside one, which would break up an item and its data.
    fBulkUpdate = true;
    for (std::int32_t order = std::min(fNumberedChildren, count) + 1; order <= count; ++order) {
        CPersistentAlignmentData* child = items[std::size_t(order - 1)];
        if (!child)
            continue;
        child->fBulkUpdate = true;
        // Orders start at 1 because LoadTree reads 0 as no stored order. An empty list entry is
        // skipped but still uses up its number.
        child->GetDBRecord()->SetSortOrder(order);
        child->fBulkUpdate = false;
    }
    fNumberedChildren = count;
    fBulkUpdate = false;
}

void CPersistentAlignmentData::ReleaseChildNumbering()
{
    // Holds nest, and only the last release goes on. A release without a matching hold is ignored.
    if (fNumberingHolds <= 0 || --fNumberingHolds > 0)
        return;
    if (std::exchange(fNumberingWanted, false))
        RenumberChangedChildren();
}

ChildNumberingHold::ChildNumberingHold(CPersistentAlignmentData* data)
    : fData(HXCounted<CPersistentAlignmentData>::Share(data))
{
    // Null data is accepted and makes the hold do nothing. Otherwise the counted reference keeps
    // the data alive until the hold is released.
    if (fData)
        fData->HoldChildNumbering();
}

ChildNumberingHold::~ChildNumberingHold()
{
    if (fData)
        fData->ReleaseChildNumbering();
}

bool CPersistentAlignmentData::ReorderChildren(const std::vector<CPersistentAlignment*>& items)
{
    const std::vector<CPersistentAlignmentData*>& children = fChildren.Items();
    // Each child still to be placed; a listed item leaves the set when it takes its place.
    std::unordered_set<const CPersistentAlignmentData*> unplaced(children.begin(), children.end());
    std::vector<CPersistentAlignmentData*> order;
    order.reserve(children.size());
    for (CPersistentAlignment* item : items) {
        CPersistentAlignmentData* data = item ? item->GetData() : nullptr;
        // The erase succeeds once per child, so repeated items and items that are not children
        // here drop out. Children A B C D with the list C, A, C become C, A, B, D: unlisted ones
        // follow in their former order.
        if (data && unplaced.erase(data) > 0)
            order.push_back(data);
    }
    for (CPersistentAlignmentData* child : children)
        if (unplaced.count(child) > 0)
            order.push_back(child);
    // This has to be compared before Rearrange, because children refers to the live list. The
    // numbers are written afresh even when the order is unchanged.
    const bool changed = order != children;
    fBulkUpdate = true;
    if (changed)
        fChildren.Rearrange(std::move(order));
    RenumberChildren();
    fBulkUpdate = false;
    return changed;
}

std::int32_t CPersistentAlignmentData::ShiftChild(std::int32_t index, std::int32_t delta)
{
    CPersistentAlignmentData* child = GetChildData(index);
    // A missing child gives 0, which is also a possible offset, so the result alone does not show
    // a failure.
    if (!child)
        return 0;
    child->SetOffset(child->GetOffset() + delta);
    child->SetModified(2);
    return child->GetOffset();
}

std::int32_t CPersistentAlignmentData::CountFragments() const
{
    if (IsFragment())
        return 1;
    std::int32_t count = 0;
    for (const CPersistentAlignmentData* child : fChildren.Items())
        if (child)
            count += child->CountFragments();
    return count;
}

std::int32_t CPersistentAlignmentData::CountFreezers() const
{
    std::int32_t count = 0;
    for (const CPersistentAlignmentData* child : fChildren.Items())
        if (child && child->IsFreezer())
            ++count;
    return count;
}

// ---- names and texts ----

void CPersistentAlignmentData::GetName(std::int32_t capacity, unsigned char* buffer) const
{
    GetDBRecord()->GetName(capacity, buffer);
}

void CPersistentAlignmentData::SetName(const unsigned char* pascalName)
{
    GetDBRecord()->SetName(pascalName);
}

bool CPersistentAlignmentData::GetSampleNameAsName(std::int32_t capacity, unsigned char* buffer)
{
    if (!IsFragment() || !buffer || capacity <= 0)
        return false;
    COriginalData* original = GetOriginalData();
    if (!original)
        return false;
    char sample[256] = {};
    original->GetDBRecord()->GetSampleName(sample, std::int32_t(sizeof sample));
    // The capacity counts characters without the length byte, so the buffer needs one byte more.
    // The cap of 255 is what that byte can hold, and on failure the buffer is left as it was.
    const std::size_t length = std::min<std::size_t>(std::strlen(sample), std::size_t(std::min(capacity, 255)));
    if (length == 0)
        return false;
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, sample, length);
    return true;
}

std::string CPersistentAlignmentData::GetNameString() const
{
    unsigned char name[256] = {};
    GetName(255, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::string CPersistentAlignmentData::GetFileSafeName() const
{
    std::string name = GetNameString();
    // Each character is replaced one for one, so the length stays the same: "A:1 b" becomes
    // "A_1_b".
    for (char& c : name)
        if (c == ' ' || c == ':' || c == ';')
            c = '_';
    return name;
}

void CPersistentAlignmentData::GetLabelText(std::int32_t capacity, unsigned char* buffer) const
{
    GetDBRecord()->GetLabelText(capacity, buffer);
}

void CPersistentAlignmentData::SetLabel(const unsigned char* pascalText, std::int16_t value)
{
    GetDBRecord()->SetLabelColor(value);
    GetDBRecord()->SetLabelText(pascalText);
    SetModified(2);
}

void CPersistentAlignmentData::SetNotes(const void* bytes, std::int32_t length)
{
    const auto* text = static_cast<const std::uint8_t*>(bytes);
    // Trailing zero bytes are not kept as text: four bytes "ab" plus two zeros store as two. Input
    // that is null or only zeros clears the notes.
    while (text && length > 0 && text[length - 1] == 0)
        --length;
    if (!text || length <= 0)
        GetDBRecord()->SetNotes(0, nullptr);
    else
        GetDBRecord()->SetNotes(length, text);
    SetModified(2);
}

void CPersistentAlignmentData::AppendNotes(const char* text, std::int32_t length)
{
    if (GetDBRecord()->GetNotesLength() > 0) {
        // The old notes are copied out, extended and stored whole. No separator is put between the
        // parts, and a negative length adds nothing.
        std::string notes = GetDBRecord()->GetNotes();
        notes.append(text, std::size_t(std::max(length, 0)));
        SetNotes(notes.data(), std::int32_t(notes.size()));
    } else {
        SetNotes(text, length);
    }
    SetModified(2);
}

std::string CPersistentAlignmentData::GetNotes() const
{
    return GetDBRecord()->GetNotes();
}

void CPersistentAlignmentData::SetSourceFileName(const unsigned char* pascalName)
{
    if (!pascalName)
        GetDBRecord()->SetSourceFileName(0, nullptr);
    else
        GetDBRecord()->SetSourceFileName(pascalName[0] + 1, pascalName);
}

bool CPersistentAlignmentData::GetSourceFileName(unsigned char* buffer256) const
{
    const std::int32_t length = GetDBRecord()->GetSourceFileNameLength();
    if (length <= 0)
        return false;
    std::uint8_t stored[256] = {};
    GetDBRecord()->GetSourceFileName(std::min(length, 256), stored);
    // The count is held to the stored length byte, to the 255 that fit behind the buffer's first
    // byte, and to the bytes really present. Five stored bytes with a length byte of 9 yield 4
    // characters.
    const std::uint8_t characters = std::uint8_t(std::min<std::int32_t>({stored[0], 255, length - 1}));
    buffer256[0] = characters;
    std::memcpy(buffer256 + 1, stored + 1, characters);
    return true;
}

std::string CPersistentAlignmentData::GetTopology() const
{
    return GetDBRecord()->GetAttributeString("FragmentTopology");
}

void CPersistentAlignmentData::SetTopology(const std::string& text)
{
    GetDBRecord()->SetAttributeString("FragmentTopology", text);
}

// ---- bases and per-base values ----

bool CPersistentAlignmentData::ReadBases(std::uint8_t* buffer, std::int32_t start, std::int32_t count, bool untrimmed) const
{
    // The sum is taken in 64 bits so that a large start and count cannot wrap round. A range that
    // does not fit is refused whole, with the buffer untouched.
    if (start < 0 || count < 0 || std::int64_t(start) + count > GetStoredLength(untrimmed))
        return false;
    if (count == 0)
        return true;
    GetDBRecord()->ReadBases(ToUntrimmed(start, untrimmed), count, buffer);
    return true;
}

bool CPersistentAlignmentData::WriteBases(const std::uint8_t* codes, std::int32_t start, std::int32_t count, bool untrimmed)
{
    if (count <= 0)
        return count == 0;
    // The start is converted first and then checked against the full stored length, unlike
    // ReadBases, which checks in the caller's own positions.
    start = ToUntrimmed(start, untrimmed);
    if (start < 0 || std::int64_t(start) + count > GetStoredLength(true))
        return false;
    GetDBRecord()->WriteBases(start, count, codes);
    // Any write may add or remove gaps. For a reference sequence this reads all kept bases again,
    // so one write of a range costs less than many single ones.
    RebuildGapRuns();
    return true;
}

std::uint8_t CPersistentAlignmentData::GetBaseAt(std::int32_t index, bool untrimmed) const
{
    std::uint8_t code = 0;
    // A position outside the sequence gives 0 instead of an error.
    if (!ReadBases(&code, index, 1, untrimmed))
        return 0;
    return code;
}

bool CPersistentAlignmentData::SetBaseAt(std::int32_t index, std::uint8_t code)
{
    return WriteBases(&code, index, 1, false);
}

void CPersistentAlignmentData::ReadBasesPadded(std::uint8_t* buffer, std::int32_t start, std::int32_t count) const
{
    if (start < 0) {
        // Positions before the sequence read as zero, and the limit keeps a window that lies
        // wholly before it inside the buffer. Start -8 with count 5 writes 5 zeros and leaves
        // nothing to read.
        const std::int32_t before = std::min(-start, std::max(count, 0));
        std::memset(buffer, 0, std::size_t(before));
        buffer += before;
        count -= before;
        start = 0;
    }
    const std::int32_t length = GetStoredLength(false);
    if (std::int64_t(start) + count > length) {
        // The rest of the window is cleared before the part that exists is read over it. For
        // length 10, start -3 and count 20, three zeros come first, then 17 bytes are cleared and
        // 10 of them filled.
        std::memset(buffer, 0, std::size_t(std::max(count, 0)));
        count = std::max(0, length - start);
    }
    if (count > 0)
        (void)ReadBases(buffer, start, count, false);
}

std::vector<std::uint8_t> CPersistentAlignmentData::GetKeptBases() const
{
    std::vector<std::uint8_t> bases(std::size_t(std::max(GetStoredLength(false), 0)));
    if (!bases.empty())
        (void)ReadBases(bases.data(), 0, std::int32_t(bases.size()), false);
    return bases;
}

std::vector<std::uint8_t> CPersistentAlignmentData::ReadAllStoredBases() const
{
    // The size comes from the record's own base count, so trimmed ends are included, which
    // GetKeptBases leaves out.
    std::vector<std::uint8_t> bases(std::size_t(std::max(GetDBRecord()->GetBaseCount(), 0)));
    if (!bases.empty())
        GetDBRecord()->ReadAllBases(std::int32_t(bases.size()), bases.data());
    return bases;
}

std::vector<std::uint8_t> CPersistentAlignmentData::ReadAllValues(bool secondary) const
{
    CDBAlignment& record = *GetDBRecord();
    const std::int32_t count = secondary ? record.GetSecondValueCount() : record.GetConfidenceCount();
    std::vector<std::uint8_t> values(std::size_t(std::max(count, 0)));
    if (!values.empty()) {
        if (secondary)
            record.ReadSecondValues(0, count, values.data());
        else
            record.ReadConfidences(0, count, values.data());
    }
    return values;
}

void CPersistentAlignmentData::StoreValues(bool secondary, const std::vector<std::uint8_t>& values)
{
    const std::uint8_t* bytes = values.empty() ? nullptr : values.data();
    if (secondary)
        GetDBRecord()->SetSecondValues(bytes, std::int32_t(values.size()));
    else
        GetDBRecord()->SetConfidences(bytes, std::int32_t(values.size()));
}

std::vector<std::uint16_t> CPersistentAlignmentData::ReadAllTracePositions() const
{
    const std::int32_t count = GetDBRecord()->GetTracePositionCount();
    std::vector<std::uint16_t> positions(std::size_t(std::max(count, 0)));
    if (!positions.empty())
        GetDBRecord()->ReadTracePositions(positions.data(), 0, count);
    return positions;
}

void CPersistentAlignmentData::ReadByteArray(bool secondary, std::int32_t start, std::int32_t count, std::uint8_t* buffer) const
{
    if (count <= 0)
        return;
    std::memset(buffer, 0, std::size_t(count));
    // The arrays come from outside files and may be shorter than the bases: read only what exists.
    const std::int32_t stored = secondary ? GetDBRecord()->GetSecondValueCount() : GetDBRecord()->GetConfidenceCount();
    // The buffer offset below makes up for a start before 0. Start -2, count 6 and three stored
    // values read values 0 to 2 into buffer positions 2 to 4; positions 0, 1 and 5 stay zero.
    const std::int32_t first = std::max(start, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(start) + count, stored);
    if (last <= first)
        return;
    if (secondary)
        GetDBRecord()->ReadSecondValues(first, std::int32_t(last - first), buffer + (first - start));
    else
        GetDBRecord()->ReadConfidences(first, std::int32_t(last - first), buffer + (first - start));
}

void CPersistentAlignmentData::ReadConfidences(std::int32_t start, std::int32_t count, std::uint8_t* buffer, bool untrimmed) const
{
    ReadByteArray(false, ToUntrimmed(start, untrimmed), count, buffer);
}

void CPersistentAlignmentData::ReadSecondaryConfidences(std::int32_t start, std::int32_t count, std::uint8_t* buffer, bool untrimmed) const
{
    ReadByteArray(true, ToUntrimmed(start, untrimmed), count, buffer);
}

void CPersistentAlignmentData::WriteByteArray(bool secondary, const std::uint8_t* values, std::int32_t start, std::int32_t count)
{
    // Null drops the whole array, whatever the range says.
    if (!values) {
        StoreValues(secondary, {});
        return;
    }
    if (start < 0 || count < 0)
        return;
    std::vector<std::uint8_t> merged = ReadAllValues(secondary);
    // The array grows when needed and never shrinks, and a hole is filled with zeros. Three values
    // written at 8 over five stored ones give 11, with 5 to 7 zero.
    const std::size_t size = std::max<std::size_t>(merged.size(), std::size_t(start) + std::size_t(count));
    merged.resize(size, 0);
    std::memcpy(merged.data() + start, values, std::size_t(count));
    StoreValues(secondary, merged);
}

void CPersistentAlignmentData::WriteConfidences(const std::uint8_t* values, std::int32_t start, std::int32_t count, bool untrimmed)
{
    WriteByteArray(false, values, ToUntrimmed(start, untrimmed), count);
}

void CPersistentAlignmentData::WriteSecondaryConfidences(const std::uint8_t* values, std::int32_t start, std::int32_t count, bool untrimmed)
{
    WriteByteArray(true, values, ToUntrimmed(start, untrimmed), count);
}

std::uint16_t CPersistentAlignmentData::GetTracePositionAt(std::int32_t index, bool untrimmed) const
{
    std::uint16_t position = 0;
    ReadTracePositions(&position, index, 1, untrimmed);
    return position;
}

void CPersistentAlignmentData::ReadTracePositions(std::uint16_t* buffer, std::int32_t start, std::int32_t count, bool untrimmed) const
{
    if (count <= 0)
        return;
    // Entries without a stored position stay 0, by the same clipping as in ReadByteArray.
    std::fill(buffer, buffer + count, std::uint16_t(0));
    start = ToUntrimmed(start, untrimmed);
    const std::int32_t stored = GetDBRecord()->GetTracePositionCount();
    const std::int32_t first = std::max(start, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(start) + count, stored);
    if (last > first)
        GetDBRecord()->ReadTracePositions(buffer + (first - start), first, std::int32_t(last - first));
}

void CPersistentAlignmentData::SetTracePositions(const std::uint16_t* positions, std::int32_t count, bool untrimmed)
{
    if (count < 0)
        return;
    // In untrimmed positions, or with no bases, the given entries replace the whole array and
    // count becomes its length.
    if (untrimmed || GetDBRecord()->GetBaseCount() == 0) {
        GetDBRecord()->SetTracePositions(positions, count);
        return;
    }
    // Kept positions are laid over a full array with one entry per base, so entries in the trimmed
    // ends survive.
    std::vector<std::uint16_t> all(std::size_t(GetDBRecord()->GetBaseCount()), 0);
    ReadTracePositions(all.data(), 0, std::int32_t(all.size()), true);
    const std::int32_t offset = GetTrimOffset();
    // Entries beyond the last base are dropped. With 100 bases, a trim offset of 20 and a count of
    // 90, 80 are copied, to entries 20 to 99.
    const std::int32_t copied = std::max(0, std::min<std::int32_t>(count, std::int32_t(all.size()) - offset));
    std::copy(positions, positions + copied, all.begin() + offset);
    GetDBRecord()->SetTracePositions(all.data(), std::int32_t(all.size()));
}

void CPersistentAlignmentData::WriteTracePositionRange(const std::uint16_t* positions, std::int32_t start, std::int32_t count, bool untrimmed)
{
    const std::int32_t length = GetStoredLength(untrimmed);
    if (start < 0 || count < 0 || std::int64_t(start) + count > length)
        return;
    // The record takes positions as a whole array, so the range is merged into a full copy in the
    // caller's own positions and written back.
    std::vector<std::uint16_t> all(std::size_t(length), 0);
    ReadTracePositions(all.data(), 0, length, untrimmed);
    std::copy(positions, positions + count, all.begin() + start);
    SetTracePositions(all.data(), length, untrimmed);
}

// ---- gap runs ----

GapRuns CPersistentAlignmentData::ComputeGapRuns() const
{
    GapRuns runs;
    const std::vector<std::uint8_t> kept = GetKeptBases();
    for (std::size_t index = 0; index < kept.size(); ++index)
        if (BaseCode::IsGapCode(kept[index]))
            AppendToRuns(runs, std::int32_t(index));
    return runs;
}

void CPersistentAlignmentData::RebuildGapRuns()
{
    // Other items get empty runs, so the gap counts below return 0 for them even if their bases
    // contain gaps.
    SetGapRuns(IsReferenceSequence() ? ComputeGapRuns() : GapRuns());
}

void CPersistentAlignmentData::SetGapRuns(GapRuns runs)
{
    fGapRuns = std::move(runs);
    // Entry i holds the gaps in all runs before run i, with one more entry for the total. Runs {4,
    // 6} and {9, 10} give 0, 2, 3, so a count needs no walk over the runs.
    fGapsBeforeRun.assign(fGapRuns.size() + 1, 0);
    for (std::size_t i = 0; i < fGapRuns.size(); ++i)
        fGapsBeforeRun[i + 1] = fGapsBeforeRun[i] + std::max(0, fGapRuns[i].end - fGapRuns[i].start);
}

std::int32_t CPersistentAlignmentData::CountGapsBelow(std::int32_t x) const
{
    // The runs are ascending and apart (ComputeGapRuns makes them so): those that start below x
    // count whole, but for the last one's part at or above x.
    const auto after = std::partition_point(fGapRuns.begin(), fGapRuns.end(), [x](const GapRun& run) { return run.start < x; });
    const auto before = std::size_t(after - fGapRuns.begin());
    if (before == 0)
        return 0;
    const GapRun& last = fGapRuns[before - 1];
    // With runs {4, 6} and {9, 10} and x = 5, one run starts below x: its 2 gaps less the 1 at
    // position 5 give 1. For x = 9 nothing is taken off and the result is 2.
    return fGapsBeforeRun[before] - std::max(0, last.end - std::max(x, last.start));
}

std::int32_t CPersistentAlignmentData::CountGapsInRange(std::int32_t start, std::int32_t end) const
{
    if (end <= start || fGapRuns.empty())
        return 0;
    // The range is half open. For the same two runs, 5 to 10 gives 3 - 1 = 2, the gaps at 5 and 9.
    return CountGapsBelow(end) - CountGapsBelow(start);
}

std::int32_t CPersistentAlignmentData::CountGapsBefore(std::int32_t index) const
{
    if (index < 0)
        return 0;
    const std::int32_t length = GetStoredLength(false);
    // The position itself is included, hence index + 1. An index past the end counts all gaps in
    // the kept part.
    if (index < length)
        return CountGapsInRange(0, index + 1);
    return CountGapsInRange(0, length);
}

// ---- contig data ----

CPersistentAlignmentData* CPAContigData::GetNumberingReference()
{
    // Validity is kept apart from the pointer so that finding no reference is remembered too, and
    // the children are not searched again on each call.
    if (fNumberingReferenceValid)
        return fNumberingReference;
    fNumberingReference = nullptr;
    for (CPersistentAlignmentData* child : Children().Items()) {
        if (child && child->IsReferenceSequence()) {
            fNumberingReference = child;
            break;
        }
    }
    fNumberingReferenceValid = true;
    return fNumberingReference;
}

void CPAContigData::SetNumberingReference(CPersistentAlignmentData* data)
{
    fNumberingReference = data;
    // Null is a valid answer here: it records that there is no reference until the cache is
    // forgotten.
    fNumberingReferenceValid = true;
}

void CPAContigData::ForgetNumberingReference()
{
    // The pointer holds no reference of its own, so it must be dropped when its child leaves the
    // list. The next request searches the children again.
    fNumberingReference = nullptr;
    fNumberingReferenceValid = false;
}
