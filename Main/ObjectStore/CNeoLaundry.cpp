// The laundry of a transaction and the state table of change requests.
#include "Main/ObjectStore/CNeoLaundry.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoObjectSelect.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// Tracks which objects a transaction has changed, as the entries of a memory-only tree.
// UpdateLaundry turns an object's four state bits and a request into one cell of the table, stores
// the new dirty level, then appends the object to the tree or searches for it and removes it. The
// database's dirty count moves by one with each entry or removal.
constexpr uint16_t kChangeStateShift = 12;

// Each cell: the new dirty level, then E (enter), L (leave) or a space. Rows are the change
// state (dirty level, lower bits), columns the request 0 to 7.
constexpr const char* kTable[16][8] = {
    {"0 ", "1E", "2E", "3E", "0 ", "1E", "2E", "3E"}, // 0,0
    {"0 ", "1 ", "2 ", "3 ", "0L", "1 ", "1 ", "0L"}, // 0,1
    {"0 ", "2 ", "2 ", "3 ", "0L", "2 ", "2 ", "3 "}, // 0,2
    {"0 ", "0 ", "2 ", "3 ", "0L", "2 ", "3 ", "3 "}, // 0,3
    {"0L", "1 ", "1 ", "0L", "0 ", "1 ", "2 ", "0 "}, // 1,0
    {"0 ", "1 ", "1 ", "0 ", "0 ", "1 ", "1 ", "0 "}, // 1,1
    {"0 ", "1 ", "1 ", "0 ", "0 ", "2 ", "2 ", "0 "}, // 1,2
    {"0 ", "1 ", "1 ", "0 ", "0 ", "2 ", "3 ", "3 "}, // 1,3
    {"0L", "2 ", "2 ", "3 ", "0 ", "1 ", "2 ", "3 "}, // 2,0
    {"0 ", "2 ", "2 ", "3 ", "0 ", "2 ", "1 ", "0 "}, // 2,1
    {"0 ", "2 ", "2 ", "3 ", "0 ", "2 ", "2 ", "3 "}, // 2,2
    {"0 ", "2 ", "2 ", "3 ", "0 ", "2 ", "3 ", "3 "}, // 2,3
    {"0L", "2 ", "3 ", "0 ", "0 ", "1 ", "2 ", "3 "}, // 3,0
    {"0 ", "2 ", "3 ", "3 ", "0 ", "1 ", "1 ", "0 "}, // 3,1
    {"0 ", "2 ", "3 ", "3 ", "0 ", "2 ", "2 ", "3 "}, // 3,2
    {"0 ", "2 ", "3 ", "3 ", "0 ", "2 ", "3 ", "3 "}, // 3,3
};

CNeoPersist* MakeLaundry()
{
    return new CNeoLaundry;
}

void AdjustDirtyCount(CNeoPersist* object, int32_t delta)
{
    if (CNeoDatabase* database = object->GetDatabase())
        database->AdjustDirtyCount(delta);
}

} // namespace

void NeoRegisterLaundry()
{
    new CNeoMetaClass(kNeoLaundryClassID, 0, "CNeoLaundry", &MakeLaundry, nullptr, kNeoNullTag);
}

CNeoLaundry::CNeoLaundry() : CNeoNode(0, true, nullptr)
{
    fID = kNeoLaundryClassID;
}

// Each slot is emptied before its object is released, so nothing that runs during the release
// finds the entry again. The mask keeps the lower twelve flag bits and clears the state.
CNeoLaundry::~CNeoLaundry()
{
    for (int16_t i = 0; i < fCount; ++i) {
        if (CNeoPersist* object = fEntries[i]) {
            fEntries[i] = nullptr;
            object->fFlags = static_cast<uint16_t>(object->fFlags & ~(0xFu << kChangeStateShift));
            object->Release();
        }
    }
}

void CNeoLaundry::ReleaseEntry(int32_t index)
{
    if (index < 0 || index >= fCount)
        return;
    if (CNeoPersist* object = fEntries[index]) {
        fEntries[index] = nullptr;
        object->Release();
    }
}

CNeoPersist* CNeoLaundry::GetEntryObject(int16_t index)
{
    return index >= 0 && index < fCount ? fEntries[index] : nullptr;
}

// Overwrites the slot without counting: `source` points to an object pointer whose reference the
// caller has already taken, as UpdateLaundry does with Retain.
void CNeoLaundry::SetEntry(int16_t index, const void* source, bool)
{
    fEntries[index] = *static_cast<CNeoPersist* const*>(source);
}

// Flags 0x9000 give 9, the table row for level 2 with lower bits 1.
int16_t CNeoLaundry::ChangeState(const CNeoPersist* object)
{
    return static_cast<int16_t>((object->fFlags >> kChangeStateShift) & 0xF);
}

CNeoCollection* CNeoLaundry::UpdateLaundry(CNeoCollection* root, CNeoPersist* object, int16_t request)
{
    request = static_cast<int16_t>(request & 7);
    // An object without a mark takes only requests 1 and 5; others leave its level alone.
    if (!object->fMark && (request & 3) != 1)
        return nullptr;
    // A clean object in row 0 with request 1 meets "1E": level 1, and it enters. From row 4,
    // request 3 meets "0L": it is clean again and leaves.
    const char* cell = kTable[ChangeState(object)][request];
    object->SetDirtyBits(static_cast<int16_t>(cell[0] - '0'));
    // The iterator below has no node class of its own, so this scope supplies it.
    NeoNodeClassScope nodeClass(kNeoLaundryClassID);

    if (cell[1] == 'L') {
        if (!root || root->GetCount() == 0)
            return nullptr;
        // Keeps the root alive through the removal, since its count is read afterwards.
        NeoRef hold(root);
        CNeoObjectSelect select(object);
        CNeoIterator iterator(nullptr, root, &select, true, -1, true);
        if (!iterator.IsValid())
            return nullptr;
        CNeoCollection* removed = iterator.RemoveCurrent();
        AdjustDirtyCount(object, -1);
        if (removed)
            return removed;
        return root->GetCount() == 0 ? root : nullptr;
    }
    if (cell[1] == 'E') {
        // This reference belongs to the new entry.
        object->Retain();
        AdjustDirtyCount(object, +1);
        CNeoCollection* last = root->GetFlag(kNeoLeaf) ? root : root->LastLeaf();
        return last->InsertEntry(last->GetCount(), &object, false);
    }
    return nullptr;
}
