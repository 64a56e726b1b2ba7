// Index iterators: the class walk, the choice of key per class, shared indexes and class filters.
#include "Main/ObjectStore/CNeoIndexIterator.h"

#include <algorithm>

#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoClassSelect.h"
#include "Main/ObjectStore/CNeoComplexSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSubclass.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// The class and, depth first, every class below it; a class whose entry names another file as its
// home is walked there too, right after what this file holds of it.
void CollectClasses(NeoClassID classID, bool withSubclasses, std::vector<CNeoIndexIterator::ClassStep>& classes,
                    int depth = 0)
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    const CNeoIndexIterator::ClassStep here{classID, database};
    if (std::find(classes.begin(), classes.end(), here) != classes.end() || depth > 32)
        return;
    classes.push_back(here);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false);
    if (!node)
        return;
    NeoRef hold(node);
    if (const NeoID homeReference = node->EntryAt(i).homeDatabase; homeReference != 0) {
        CNeoClass::WalkFrame frame;
        CNeoDatabase* home = database->ResolveLocation(homeReference);
        if (home != nullptr && home != database && home->IsOpen())
            classes.push_back({classID, home});
        // The entry may have moved while the location was looked up.
        node = CNeoClass::FindClassEntry(classID, i, false);
        if (!node)
            return;
    }
    if (!withSubclasses)
        return;
    for (NeoClassID subclass : CNeoSubclass::ListedClasses(CNeoClass::GetSubclassRoot(node, i, false)))
        CollectClasses(subclass, true, classes, depth + 1);
}

} // namespace

CNeoIndexIterator::CNeoIndexIterator(CNeoDatabase* database, NeoClassID classID, CNeoSelect* select,
                                     bool withSubclasses, bool forward, int16_t depth, bool reset)
    : CNeoIterator(database, nullptr, select, forward, depth, false), fStartClass(classID),
      fWithSubclasses(withSubclasses), fCallerSelect(select), fStartDatabase(database)
{
    fObjectClass = classID;
    if (reset)
        Reset();
}

CNeoIndexIterator::~CNeoIndexIterator()
{
    Scope scope(*this);
    MoveTo(nullptr);
    DropFilter();
}

NeoTag CNeoIndexIterator::GetKind() const
{
    return NeoFourCC("Indx");
}

void CNeoIndexIterator::DropFilter()
{
    if (fFilter) {
        // The caller's select is the filter's first term: it stays with the caller.
        if (fCallerSelect)
            fFilter->RemoveTerm(0);
        fFilter.reset();
        fFilterClass = nullptr;
    }
    fSelect = fCallerSelect;
}

void CNeoIndexIterator::SetSelect(CNeoSelect* select)
{
    DropFilter();
    fCallerSelect = select;
    fSelect = select;
}

NeoClassID CNeoIndexIterator::GetCurrentClass() const
{
    return fClassIndex < fClasses.size() ? fClasses[fClassIndex].classID : 0;
}

void CNeoIndexIterator::Reset()
{
    Scope scope(*this);
    MoveTo(nullptr);
    DropFilter();
    fCovered.clear();
    fClasses.clear();
    fState = kNeoIterInRange;
    fValid = false;
    // Each class step below makes its own file the iterator's: the walk starts from the file asked.
    if (fDatabase == fStartDatabase)
        fStartIndexDatabase = fIndexDatabase;
    fDatabase = fStartDatabase;
    fIndexDatabase = fStartIndexDatabase;
    if (fDatabase) {
        NeoDatabaseScope database(fDatabase);
        CollectClasses(fStartClass, fWithSubclasses, fClasses);
    }
    // Walking backwards visits the classes in the reverse order too.
    if (!fForward)
        std::reverse(fClasses.begin(), fClasses.end());
    fClassIndex = 0;
    bool found = false;
    for (; fClassIndex < fClasses.size(); ++fClassIndex)
        if ((found = StartClass()))
            break;
    if (!found) {
        MoveTo(nullptr);
        fValid = false;
        fState = EndState(WalkDirection());
    }
}

bool CNeoIndexIterator::StartClass()
{
    const NeoClassID classID = fClasses[fClassIndex].classID;
    // The nodes and objects of this step are read from the file that holds them.
    fDatabase = fClasses[fClassIndex].database;
    fIndexDatabase = fDatabase == fStartDatabase ? fStartIndexDatabase : fDatabase;
    NeoDatabaseScope database(fDatabase);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false);
    if (!node || node->EntryAt(i).keyCount == 0)
        return false;
    NeoRef hold(node);

    int16_t key = 0;
    NeoClassID owner = classID;
    bool served = false;
    if (fCallerSelect)
        served = CNeoClass::ChooseKey(node, i, nullptr, 0, fCallerSelect, key, owner);
    if (!served) {
        key = 0;
        owner = classID;
    }
    CNeoClass::KeyRecord record = node->EntryAt(i).keys[key];
    CNeoClass* ownerNode = node;
    int16_t ownerIndex = i;
    int16_t ownerKey = key;
    if (record.keyOwnerID != classID) {
        ownerNode = CNeoClass::FindClassEntry(record.keyOwnerID, ownerIndex, false);
        ownerKey = ownerNode ? CNeoClass::FindKeyRecord(ownerNode, ownerIndex, record.indexClassID, record.keyTag) : -1;
    }
    if (!ownerNode || ownerKey < 0 || ownerNode->EntryAt(ownerIndex).keys[ownerKey].unusable) {
        ownerNode = node;
        ownerIndex = i;
        ownerKey = key = 0;
        served = false;
        record = node->EntryAt(i).keys[0];
    }
    const CNeoClass::KeyRecord ownerRecord = ownerNode->EntryAt(ownerIndex).keys[ownerKey];
    const NeoClassID keyOwner = ownerNode->EntryAt(ownerIndex).classID;

    // A shared index holds the objects of several classes: walk it once per covering class.
    const bool shared = ownerKey != 0 && CNeoClass::GetKeySharers(ownerNode, ownerIndex, ownerKey) >= 2;
    if (shared) {
        CNeoMetaClass* meta = GetMetaClass(classID);
        for (const Coverage& covered : fCovered) {
            if (covered.owner != keyOwner || covered.indexClassID != ownerRecord.indexClassID ||
                covered.keyTag != ownerRecord.keyTag || covered.database != fDatabase)
                continue;
            if (classID == covered.coveringClass ||
                (covered.withSubclasses && meta && InheritsFrom(meta, covered.coveringClass)))
                return false;
        }
        fCovered.push_back({keyOwner, ownerRecord.indexClassID, ownerRecord.keyTag, classID, fWithSubclasses, fDatabase});
    }

    fObjectClass = shared ? keyOwner : classID;
    fNodeClass = ownerRecord.indexClassID;
    fKeyTag = ownerRecord.keyTag;
    Scope scope(*this);
    CNeoCollection* root = CNeoClass::GetKeyRoot(ownerNode, ownerIndex, ownerKey, false);
    if (!root || root->GetCount() == 0)
        return false;

    DropFilter();
    if (shared) {
        fFilterClass = new CNeoClassSelect(classID, fWithSubclasses);
        fFilter = std::make_unique<CNeoAndSelect>(fCallerSelect);
        if (!fCallerSelect)
            fFilter->RemoveTerm(0);
        fFilter->AddTerm(fFilterClass);
        fSelect = fFilter.get();
    }
    fScan = !served;
    fState = kNeoIterInRange;
    fValid = false;
    StartInTree(root);
    return fValid && fState == kNeoIterInRange;
}

bool CNeoIndexIterator::NextClass(bool forward)
{
    if (forward != fForward)
        return false;
    while (++fClassIndex < fClasses.size())
        if (StartClass())
            return true;
    fClassIndex = fClasses.size();
    MoveTo(nullptr);
    fValid = false;
    fState = EndState(WalkDirection());
    return false;
}

bool CNeoIndexIterator::Step(int16_t direction)
{
    Scope scope(*this);
    if (fLeaf && CNeoIterator::Step(direction))
        return true;
    // This class's index ended: go on with the next class in walking order.
    if ((direction > 0) != fForward || fState == kNeoIterBeforeStart)
        return false;
    return NextClass(fForward);
}

int32_t CNeoIndexIterator::Advance(int32_t count)
{
    Scope scope(*this);
    int32_t left = count;
    while (left != 0 && fLeaf) {
        left = CNeoIterator::Advance(left);
        if (left == 0)
            return 0;
        if ((left > 0) != fForward || !NextClass(fForward))
            return left;
        --left; // the first entry of the next class is one step
        if (left == 0)
            return 0;
    }
    return left;
}

CNeoPersist* CNeoIndexIterator::CurrentObject()
{
    return CNeoIterator::CurrentObject();
}

CNeoCollection* CNeoIndexIterator::RemoveCurrent()
{
    NeoRef object(CurrentObject());
    if (!object || !fStartDatabase)
        return nullptr;
    // Move on first, so that the removal never steps the iterator back onto an object it has
    // passed (at the end of an index the entry's neighbour in walking order is missing).
    const bool more = Next() != nullptr;
    // Removed through the file asked, which keeps the class's count for objects kept elsewhere.
    fStartDatabase->RemoveObject(object.Get(), false);
    if (!more) {
        fValid = false;
        fState = EndState(WalkDirection());
    } else if (fState == kNeoIterNoTree) {
        NextClass(fForward);
    }
    return nullptr;
}

CNeoCollection* CNeoIndexIterator::InsertAfterCurrent(CNeoPersist* object)
{
    if (fStartDatabase)
        fStartDatabase->AddObject(object, false, nullptr);
    return nullptr;
}
