// Part-list iterators.
#include "Main/ObjectStore/CNeoPartListIterator.h"

#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/ENeoPartMgr.h"
#include "Main/ObjectStore/NeoRef.h"

// Walks one part manager's list on top of CNeoIterator. The constructor takes the manager's
// classes and key tag and moves to the root if there is one; Reset then chooses between a keyed
// search and a scan before the base class positions the walk. Insertions and removals go through
// the manager, not straight to the tree.
CNeoPartListIterator::CNeoPartListIterator(CNeoDatabase* database, ENeoPartMgr* manager, CNeoSelect* select,
                                           bool forward, int16_t depth, bool reset)
    : CNeoIterator(database, nullptr, select, forward, depth, false), fManager(manager), fOwner(manager->GetOwner())
{
    if (fOwner)
        fOwner->Retain();
    TakeManagerValues();
    if (CNeoCollection* root = fManager->GetResidentRoot() ? fManager->GetResidentRoot() : fManager->LoadRoot(false)) {
        Scope scope(*this);
        MoveTo(root, 0);
    }
    // By now fManager and the values taken from it are set, which Reset needs.
    if (reset)
        Reset();
}

CNeoPartListIterator::~CNeoPartListIterator()
{
    {
        // The position is dropped while the owner is still held, since the release below may be
        // the last.
        Scope scope(*this);
        MoveTo(nullptr);
    }
    if (fOwner)
        fOwner->Release();
}

void CNeoPartListIterator::TakeManagerValues()
{
    fObjectClass = fManager->GetPartClass();
    fNodeClass = fManager->GetListClass();
    fKeyTag = fManager->GetKeyTag();
    // An ID list ordered by "null" is ordered by ID.
    if (fKeyTag == kNeoNullTag && fNodeClass == kNeoIDListClassID)
        fKeyTag = kNeoIDTag;
}

NeoTag CNeoPartListIterator::GetKind() const
{
    return NeoFourCC("Iprt");
}

NeoClassID CNeoPartListIterator::GetObjectClass() const
{
    return fManager->GetPartClass();
}

NeoClassID CNeoPartListIterator::GetNodeClass() const
{
    return fManager->GetListClass();
}

void CNeoPartListIterator::Reset()
{
    ENeoPartMgr::ListScope list(*fManager, true);
    Scope scope(*this);
    bool scan = !fSelect || fManager->IsUnordered();
    // A keyed search needs a select, an ordered list and a list class whose key factory makes
    // something for this select. If one of these is lacking, the list is scanned.
    if (!scan) {
        CNeoMetaClass* meta = GetMetaClass(fManager->GetListClass());
        scan = !meta || !meta->GetKeyFactory() ||
               meta->GetKeyFactory()(NeoFourCC("ncsp"), fSelect, nullptr, nullptr) == nullptr;
    }
    CNeoCollection* root = fManager->LoadRoot(false);
    if (!root) {
        MoveTo(nullptr);
        fValid = false;
        fState = EndState(WalkDirection());
        return;
    }
    MoveTo(root, 0);
    fScan = scan;
    CNeoIterator::Reset();
}

bool CNeoPartListIterator::Step(int16_t direction)
{
    if (!fLeaf) {
        fState = kNeoIterNoTree;
        return false;
    }
    ENeoPartMgr::ListScope list(*fManager, true);
    return CNeoIterator::Step(direction);
}

CNeoPersist* CNeoPartListIterator::CurrentObject()
{
    ENeoPartMgr::ListScope list(*fManager, true);
    return CNeoIterator::CurrentObject();
}

bool CNeoPartListIterator::Skip(int32_t count)
{
    // Skipping none moves by one.
    return CNeoIterator::Skip(count == 0 ? 1 : count);
}

CNeoCollection* CNeoPartListIterator::InsertAfterCurrent(CNeoPersist* object)
{
    // The part is added while the walk stands in range, or when there is no list at all; then
    // Reset takes up the list the addition made. Otherwise nothing is added.
    if (fLeaf && fState == kNeoIterInRange) {
        fManager->AddPart(object);
    } else if (!fManager->LoadRoot(false)) {
        fManager->AddPart(object);
        Reset();
    }
    return nullptr;
}

CNeoCollection* CNeoPartListIterator::RemoveCurrent()
{
    if (!IsValid())
        return nullptr;
    // Held here because removing the part may drop the list's own reference.
    NeoRef object(CurrentObject());
    ENeoPartMgr::ListScope list(*fManager, true);
    CNeoMetaClass* meta = GetMetaClass(fManager->GetListClass());
    if (meta && meta->IsMultiKey() && object)
        fManager->RemovePart(object.Get());
    else
        fManager->RemovePartAt(fLeaf, fPosition, fLeaf->HoldsObjects() ? object.Get() : nullptr);
    return nullptr;
}

void CNeoPartListIterator::ObjectReplaced(CNeoPersist* oldObject, CNeoPersist* newObject)
{
    // The parts of a stored owner must have file space too, so the new object gets its mark before
    // it joins the list.
    if (fOwner && fOwner->fMark && !newObject->fMark)
        newObject->AssignMark();
    fManager->RemovePart(oldObject);
    fManager->AddPart(newObject);
}
