// Filing objects in the key indexes of their class when they are added to a database, removing
// them again, and discarding temporary objects.
#include "Main/ObjectStore/CNeoClass.h"

#include <memory>
#include <vector>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// The key select of an object under the current node class's key callback; none when the object
// has no value for the key.
std::unique_ptr<CNeoSelect> MakeKey(CNeoPersist* object, const void* keyValue = nullptr)
{
    CNeoMetaClass* meta = GetMetaClass(CNeoDatabase::GetCurrentNodeClass());
    if (!meta || !meta->GetKeyFactory())
        return nullptr;
    return std::unique_ptr<CNeoSelect>(static_cast<CNeoSelect*>(
        meta->GetKeyFactory()(NeoFourCC("ngky"), object, const_cast<void*>(keyValue), nullptr)));
}

// The record that holds key k's index: the entry's own, or for an inherited key the owner's
// record with the same index class and key tag. False when there is none or it is unusable.
bool ResolveKey(CNeoClass* node, int16_t i, int16_t k, CNeoClass*& ownerNode, int16_t& ownerIndex,
                int16_t& ownerKey)
{
    const CNeoClass::KeyRecord& key = node->EntryAt(i).keys[k];
    ownerNode = node;
    ownerIndex = i;
    ownerKey = k;
    if (key.keyOwnerID != node->EntryAt(i).classID && key.keyOwnerID != 0) {
        ownerNode = CNeoClass::FindClassEntry(key.keyOwnerID, ownerIndex, false);
        if (!ownerNode)
            return false;
        ownerKey = CNeoClass::FindKeyRecord(ownerNode, ownerIndex, key.indexClassID, key.keyTag);
        if (ownerKey < 0)
            return false;
    }
    return !ownerNode->EntryAt(ownerIndex).keys[ownerKey].unusable;
}

struct KeyValueFiling {
    CNeoCollection* root;
    bool remove;
};

void FileKeyValue(CNeoPersist* object, const void* value, void* data)
{
    auto* filing = static_cast<KeyValueFiling*>(data);
    std::unique_ptr<CNeoSelect> select = MakeKey(object, value);
    if (!select)
        return;
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* leaf = filing->root->Locate(select.get(), index, relation, match);
    CNeoCollection* grown = nullptr;
    if (filing->remove) {
        if (leaf && relation == kNeoEqual)
            grown = CNeoClass::RemoveFromIndex(leaf, index, object);
    } else if (relation != kNeoEqual) {
        grown = (leaf ? leaf : filing->root)->AddObject(index, object);
    }
    if (grown)
        filing->root = grown;
}

// Deletes from the file the objects an ID index tree holds (the tree's own nodes go separately).
void DeleteHeldObjects(CNeoCollection* root)
{
    CNeoCollection* leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf();
    for (; leaf; leaf = CNeoCollection::NextLeaf(leaf)) {
        if (!leaf->HoldsObjects())
            return;
        for (int16_t e = 0; e < leaf->GetCount(); ++e)
            if (CNeoPersist* object = leaf->GetEntryObject(e))
                if (object->fMark)
                    object->DeleteFromFile();
    }
}

} // namespace

CNeoCollection* CNeoClass::FileInIndex(CNeoCollection* root, CNeoPersist* object)
{
    NeoObjectClassScope objectClass(object->GetClassID());
    std::unique_ptr<CNeoSelect> select = MakeKey(object);
    if (!select)
        return nullptr;
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* leaf = root->Locate(select.get(), index, relation, match);
    if (!leaf) {
        leaf = root;
        index = 0;
    }
    select.reset();
    return leaf->AddObject(index, object);
}

CNeoCollection* CNeoClass::RemoveFromIndex(CNeoCollection* node, int16_t index, CNeoPersist* object)
{
    NeoRef hold(node);
    if (node->HoldsObjects()) {
        CNeoPersist* held = node->GetEntryObject(index);
        node->ReleaseEntry(index);
        if (held) {
            // The entry's reference goes with the entry, whether or not the object is in the file
            // (the old store kept it for objects without a mark).
            if (held->fMark && !held->fParent)
                held->DeleteFromFile();
            held->Release();
        }
    }
    (void)object;
    return node->RemoveAt(index);
}

namespace {

// The class node holding classID's entry, registering the class in the current database first
// when it is missing.
CNeoClass* FindOrRegister(NeoClassID classID, int16_t& i)
{
    CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false);
    if (node)
        return node;
    CNeoMetaClass* meta = GetMetaClass(classID);
    if (!meta)
        throw CException(kNeoErrNotDatabase, classID);
    if (!CNeoDatabase::GetCurrent()->AddClass(meta))
        CNeoClass::RegisterClass(meta);
    node = CNeoClass::FindClassEntry(classID, i, false);
    if (!node)
        throw CException(kNeoErrNotDatabase, classID);
    return node;
}

// Location objects describe other files: they stay in the database that refers to them.
bool IsLocationClass(NeoClassID classID)
{
    return classID == CNeoLocation::kClassID || classID == CNeoContainerLocation::kClassID ||
           classID == CNeoFileLocation::kClassID;
}

int32_t SetTargetVisitor(CNeoClass* node, int16_t i, NeoClassID, void* data)
{
    node->EntryAt(i).targetDatabase = *static_cast<NeoID*>(data);
    node->SetDirty(kNeoChanged);
    CNeoClass::ForEachSubclassOf(node, i, true, 0, &SetTargetVisitor, data);
    return 0;
}

} // namespace

void CNeoClass::SetClassDatabase(CNeoDatabase* database, NeoClassID classID, bool withSubclasses)
{
    CNeoDatabase* current = CNeoDatabase::GetCurrent();
    if (current == nullptr || classID == 0)
        throw CException(kNeoErrParam);
    NeoID target = 0;
    if (database != nullptr && database != current) {
        CNeoLocation* location = database->GetLocation();
        if (location == nullptr)
            throw CException(kNeoErrParam);
        target = NeoRef::Adopt(InternLocation(location, current))->fID;
    }
    int16_t i = 0;
    CNeoClass* node = FindOrRegister(classID, i);
    NeoRef holdNode(node);
    if (withSubclasses) {
        (void)SetTargetVisitor(node, i, 0, &target);
        return;
    }
    node->EntryAt(i).targetDatabase = target;
    node->SetDirty(kNeoChanged);
}

void CNeoClass::FileObject(CNeoPersist* object, CNeoDatabase* given)
{
    const NeoClassID classID = object->GetClassID();
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    int16_t i = 0;
    CNeoClass* node = FindOrRegister(classID, i);

    // A new object of a class kept in another file goes there (filed in that file's own indexes);
    // this database's entry then names that file as the class's home and counts the object.
    if (object->fMark == 0 && (given == nullptr || given == database) && !IsLocationClass(classID)) {
        const NeoID reference = node->EntryAt(i).targetDatabase != 0 ? node->EntryAt(i).targetDatabase
                                                                      : database->GetExternalLocationID();
        CNeoDatabase* home = reference != 0 ? database->ResolveLocation(reference) : nullptr;
        if (home != nullptr && home != database) {
            NeoRef holdNode(node);
            // Its identifier comes from the file that keeps it, where it is looked up.
            object->fID = home->NextID(1);
            home->AddObject(object, false, nullptr);
            node = FindClassEntry(classID, i, false);
            if (node) {
                if (node->fEntries[i].homeDatabase == 0)
                    node->fEntries[i].homeDatabase = reference;
                ++node->fEntries[i].objectCount;
                node->SetDirty(kNeoChanged);
            }
            return;
        }
    }
    NeoRef holdNode(node);
    NeoObjectClassScope objectClass(classID);
    const int16_t keyCount = node->fEntries[i].keyCount;
    for (int16_t k = 0; k < keyCount; ++k) {
        CNeoClass* ownerNode = nullptr;
        int16_t ownerIndex = 0;
        int16_t ownerKey = 0;
        if (!ResolveKey(node, i, k, ownerNode, ownerIndex, ownerKey))
            continue;
        const KeyRecord key = ownerNode->fEntries[ownerIndex].keys[ownerKey];
        NeoNodeClassScope nodeClass(key.indexClassID);
        NeoKeyTagScope keyTag(key.keyTag);
        CNeoCollection* root = GetKeyRoot(ownerNode, ownerIndex, ownerKey, true);
        CNeoMetaClass* indexMeta = GetMetaClass(key.indexClassID);
        CNeoCollection* grown = nullptr;
        if (indexMeta && indexMeta->IsMultiKey()) {
            KeyValueFiling filing{root, false};
            object->ForEachKey(&FileKeyValue, key.keyTag, &filing);
            if (filing.root != root)
                grown = filing.root;
        } else {
            grown = FileInIndex(root, object);
        }
        if (grown)
            SetKeyRoot(ownerNode, ownerIndex, ownerKey, grown, false);
    }
    // The key indexes may have moved entries; find the entry again before counting.
    node = FindClassEntry(classID, i, false);
    if (node) {
        ++node->fEntries[i].objectCount;
        node->SetDirty(kNeoChanged);
    }
}

void CNeoClass::UnfileObject(CNeoPersist* object)
{
    const NeoClassID classID = object->GetClassID();
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node)
        return;
    NeoRef holdNode(node);
    NeoRef holdObject(object);
    --node->fEntries[i].objectCount;
    node->SetDirty(kNeoChanged);
    // An object kept in the class's home file is filed there, not here: only the count changes.
    if (node->fEntries[i].homeDatabase != 0 && object->GetDatabase() != CNeoDatabase::GetCurrent()) {
        if (node->fEntries[i].objectCount <= 0) {
            node->fEntries[i].objectCount = 0;
            node->fEntries[i].homeDatabase = 0;
        }
        return;
    }
    NeoObjectClassScope objectClass(classID);

    for (int16_t k = static_cast<int16_t>(node->fEntries[i].keyCount - 1); k >= 0; --k) {
        CNeoClass* ownerNode = nullptr;
        int16_t ownerIndex = 0;
        int16_t ownerKey = 0;
        if (!ResolveKey(node, i, k, ownerNode, ownerIndex, ownerKey))
            continue;
        const KeyRecord key = ownerNode->fEntries[ownerIndex].keys[ownerKey];
        NeoNodeClassScope nodeClass(key.indexClassID);
        NeoKeyTagScope keyTag(key.keyTag);
        CNeoCollection* grown = nullptr;
        auto* parent = NeoAsCollection(object->fParent);
        const int16_t position = k == 0 && parent ? parent->IndexOf(object) : -1;
        if (position >= 0) {
            // Key 0 of a loaded object: its own place in the ID index.
            grown = RemoveFromIndex(parent, position, object);
        } else {
            CNeoCollection* root = GetKeyRoot(ownerNode, ownerIndex, ownerKey, false);
            if (!root)
                continue;
            CNeoMetaClass* indexMeta = GetMetaClass(key.indexClassID);
            if (indexMeta && indexMeta->IsMultiKey()) {
                KeyValueFiling filing{root, true};
                object->ForEachKey(&FileKeyValue, key.keyTag, &filing);
                if (filing.root != root)
                    grown = filing.root;
            } else {
                std::unique_ptr<CNeoSelect> select = MakeKey(object);
                int16_t index = 0;
                CNeoCollection* leaf = select ? LocateExact(root, select.get(), index) : nullptr;
                if (leaf)
                    grown = RemoveFromIndex(leaf, index, object);
            }
        }
        if (grown)
            SetKeyRoot(ownerNode, ownerIndex, ownerKey, grown, false);
    }
    if (node->fEntries[i].objectCount <= 0) {
        node->fEntries[i].objectCount = 0;
        node->fEntries[i].homeDatabase = 0;
    }
}

int32_t CNeoClass::DiscardNode(CNeoPersist* node, void*, int16_t, int16_t)
{
    if (node->GetFlag(kNeoRoot))
        return 0;
    auto* collection = NeoAsCollection(node);
    if (!collection)
        return 0;
    if (CNeoPersist* parent = node->fParent)
        parent->ReleaseEntry(node->fID);
    // The parent's reference is ours now: it goes even when leaving the file fails.
    NeoRef owned = NeoRef::Adopt(node);
    node->fParent = nullptr;
    // Children were discarded before their parent; a leaf keeps its count so that its entries'
    // objects are let go with it.
    if (!node->GetFlag(kNeoLeaf))
        collection->SetCount(0);
    if (node->fMark)
        node->DeleteFromFile();
    return 0;
}

int32_t CNeoClass::DeleteTemporaries(bool all)
{
    int32_t result = 0;
    NeoRef hold(this);
    std::vector<NeoClassID> ordinary;
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        if (!(entry.temporary || all) || entry.keyCount == 0 || !(entry.keys[0].root || entry.keys[0].rootMark))
            continue;
        if (!entry.temporary) {
            ordinary.push_back(entry.classID);
            continue;
        }
        NeoObjectClassScope objectClass(entry.classID);
        for (int16_t k = 0; k < entry.keyCount; ++k) {
            KeyRecord& key = entry.keys[k];
            NeoNodeClassScope nodeClass(key.indexClassID);
            NeoKeyTagScope keyTag(key.keyTag);
            CNeoCollection* root = GetKeyRoot(this, i, k, false);
            if (!root)
                continue;
            // The temporary objects leave the file with their index (the old store left their
            // space behind).
            if (k == 0)
                DeleteHeldObjects(root);
            root->ForEach(&DiscardNode, nullptr, true, -1);
            key.root = nullptr;
            key.rootMark = 0;
            key.sharers = -1;
            NeoRef owned = NeoRef::Adopt(root);
            root->fParent = nullptr;
            if (!root->GetFlag(kNeoLeaf))
                root->SetCount(0); // its children are gone already; a leaf releases its entries itself
            if (root->fMark)
                root->DeleteFromFile();
        }
        entry.objectCount = 0;
        SetDirty(kNeoChanged);
    }
    // Ordinary classes: their objects flagged temporary leave the database one by one.
    CNeoDatabase* database = GetDatabase();
    for (NeoClassID classID : ordinary) {
        std::vector<NeoRef> doomed;
        struct Collect {
            static int32_t Visit(CNeoCollection* leaf, int16_t index, int16_t, void* data)
            {
                CNeoPersist* object = leaf->GetEntryObject(index);
                if (object && object->GetFlag(kNeoTemporary))
                    static_cast<std::vector<NeoRef>*>(data)->emplace_back(object);
                return 0;
            }
        };
        int16_t i = 0;
        CNeoClass* node = FindClassEntry(classID, i, false);
        if (!node)
            continue;
        NeoObjectClassScope objectClass(classID);
        NeoNodeClassScope nodeClass(node->fEntries[i].keys[0].indexClassID);
        NeoKeyTagScope keyTag(node->fEntries[i].keys[0].keyTag);
        if (CNeoCollection* root = GetKeyRoot(node, i, 0, false))
            ScanIndex(root, nullptr, &Collect::Visit, &doomed);
        for (NeoRef& object : doomed) {
            database->RemoveObject(object.Get(), false);
            result = 1;
        }
    }
    return result;
}
