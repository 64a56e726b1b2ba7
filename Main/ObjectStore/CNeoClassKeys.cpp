// Class registration and key maintenance: class entries built from metaclasses, subclass lists,
// object counts, key sharing, and UpdateKeys, which brings stored key records back in line with
// a metaclass whose keys changed.
#include "Main/ObjectStore/CNeoClass.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSubclass.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// The database keeps its own reference to the root it is given and drops the one it held. A new
// root made by a tree operation already carries the holder's reference, and the old root's
// reference now lives inside the tree: balance both around the call.
void InstallClassRoot(CNeoDatabase* database, CNeoCollection* oldRoot, CNeoCollection* newRoot)
{
    // A null or unchanged root means the operation altered the tree in place, so the references
    // are balanced already.
    if (!newRoot || newRoot == oldRoot)
        return;
    if (oldRoot)
        oldRoot->Retain();
    // The database takes its own reference before the Release below gives up the holder's. In the
    // reverse order the new root could lose its last reference while it is being installed.
    database->SetClassRoot(newRoot, true);
    newRoot->Release();
}

void EnsureClassRootMarked(CNeoDatabase* database, CNeoCollection* root)
{
    // A class index that is never given file space is never written: place it as soon as the
    // database has a file to place it in.
    if (root->fMark == 0 && database->IsOpen() && !database->IsReadOnly()) {
        root->AssignMark();
        database->SetClassRoot(root, true);
    }
}

// Visitor for CountObjects; data must point to an int64_t.
int32_t AddCount(CNeoClass* node, int16_t i, NeoClassID, void* data)
{
    // Summed wide: the counts of a damaged file's subclasses may add up past 32 bits.
    *static_cast<int64_t*>(data) += node->EntryAt(i).objectCount;
    // Zero keeps the walk going; a nonzero result would end it early and cut the total short.
    return 0;
}

// What CountSharers needs of the class whose keys are being counted. The counts are written
// through ownerEntry, so it must point at the stored entry and not at a copy.
struct SharerSearch {
    NeoClassID owner;
    CNeoClass::Entry* ownerEntry;
};

// Adds one subclass to the counts in the owner's records. A key record of the subclass that names
// the owner is matched there by index class and tag, and the matching record goes up by one. Key
// 0, the class's ID index, takes no part.
int32_t CountSharers(CNeoClass* node, int16_t i, NeoClassID, void* data)
{
    auto* search = static_cast<SharerSearch*>(data);
    const CNeoClass::Entry& entry = node->EntryAt(i);
    for (int16_t k = 1; k < entry.keyCount; ++k) {
        const CNeoClass::KeyRecord& key = entry.keys[k];
        // The owner's own entry is passed over because GetKeySharers has already counted it with
        // the starting value of 1.
        if (key.keyOwnerID != search->owner || entry.classID == search->owner)
            continue;
        for (int16_t own = 1; own < search->ownerEntry->keyCount; ++own) {
            CNeoClass::KeyRecord& ownKey = search->ownerEntry->keys[own];
            if (ownKey.keyOwnerID == search->owner && ownKey.indexClassID == key.indexClassID &&
                ownKey.keyTag == key.keyTag) {
                ++ownKey.sharers;
                break;
            }
        }
    }
    return 0;
}

// Carries the root from one key value to the next: an insertion that grows the tree replaces it,
// and BuildKey reads the last one back.
struct BuildContext {
    CNeoCollection* root;
    bool multiKey;
};

void FileKeyValue(CNeoPersist* object, const void* value, void* data)
{
    auto* context = static_cast<BuildContext*>(data);
    // The index class comes from the current node class, so the caller must have a
    // NeoNodeClassScope open for it, as BuildKey does.
    CNeoMetaClass* meta = GetMetaClass(CNeoDatabase::GetCurrentNodeClass());
    auto* select = static_cast<CNeoSelect*>(meta->GetKeyFactory()(NeoFourCC("ngky"), object, const_cast<void*>(value), nullptr));
    if (!select)
        return;
    std::unique_ptr<CNeoSelect> owned(select);
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* leaf = context->root->Locate(select, index, relation, match);
    if (!leaf)
        leaf = context->root;
    // An equal entry means this value of the object is filed already, so a value reported twice
    // leaves one entry.
    if (relation != kNeoEqual)
        if (CNeoCollection* grown = leaf->AddObject(index, object))
            context->root = grown;
}

// Drops the index of a key record: its nodes leave the file and the record forgets the root.
void DropKeyIndex(CNeoClass* node, int16_t i, int16_t k)
{
    CNeoClass::KeyRecord& key = node->EntryAt(i).keys[k];
    // Fetched before the record is cleared, since the record is what leads to the root.
    CNeoCollection* root = CNeoClass::GetKeyRoot(node, i, k, false);
    key.root = nullptr;
    key.rootMark = 0;
    // -1 marks the count as unknown; GetKeySharers counts again when next asked.
    key.sharers = -1;
    node->SetDirty(kNeoChanged);
    if (!root)
        return;
    // Takes over the reference the record held instead of adding one, so the root is let go when
    // this function returns.
    NeoRef owned = NeoRef::Adopt(root);
    root->fParent = nullptr;
    // The index class and tag are still in the record, as just the root, its mark and the sharer
    // count were cleared. Both must be current while the nodes are walked.
    NeoNodeClassScope nodeClass(key.indexClassID);
    NeoKeyTagScope keyTag(key.keyTag);
    root->ForEach(&CNeoClass::DiscardNode, nullptr, true, -1);
    if (!root->GetFlag(kNeoLeaf))
        root->SetCount(0); // its children are gone already; a leaf releases its entries itself
    // A root with mark 0 was never given file space, so it has none to give back.
    if (root->fMark)
        root->DeleteFromFile();
}

void RemoveKeyRecord(CNeoClass::Entry& entry, int16_t k)
{
    // Closes the gap and keeps the order: with four records and k = 1, records 2 and 3 move to 1
    // and 2, slot 3 is reset and the count becomes 3. The index must have been dropped first,
    // because the record's root is overwritten here.
    for (int16_t j = k; j + 1 < entry.keyCount; ++j)
        entry.keys[j] = entry.keys[j + 1];
    entry.keys[entry.keyCount - 1] = CNeoClass::KeyRecord{};
    --entry.keyCount;
}

// Files every object of the class of entry i into the index of key record l (held by the key's
// owner), building the index when it has none.
void BuildKey(CNeoClass* node, int16_t i, int16_t l, const NeoKeyEntry& metaKey)
{
    CNeoClass::Entry& entry = node->EntryAt(i);
    CNeoClass* ownerNode = node;
    int16_t ownerIndex = i;
    int16_t ownerKey = l;
    // An inherited key has its index in the entry of the class that owns it. The objects still
    // come from this class, but they are filed through the owner's record; without such a record
    // nothing is built.
    if (metaKey.classID != entry.classID) {
        ownerNode = CNeoClass::FindClassEntry(metaKey.classID, ownerIndex, false);
        if (!ownerNode)
            return;
        ownerKey = CNeoClass::FindKeyRecord(ownerNode, ownerIndex, metaKey.indexClassID, metaKey.keyTag);
        if (ownerKey < 0)
            return;
    }
    if (entry.objectCount == 0 || !metaKey.flag)
        return;
    CNeoMetaClass* indexMeta = GetMetaClass(metaKey.indexClassID);
    if (!indexMeta || !indexMeta->GetKeyFactory())
        throw CException(kNeoErrNotDatabase, metaKey.indexClassID);

    // The objects of the class, from its ID index.
    std::vector<NeoRef> objects;
    {
        // These scopes make the ID index current, and end with the block so that they don't
        // overlap those of the key being built. The references in the list keep the objects in
        // memory until they are filed.
        NeoObjectClassScope objectClass(entry.classID);
        NeoNodeClassScope nodeClass(entry.keys[0].indexClassID);
        NeoKeyTagScope keyTag(entry.keys[0].keyTag);
        if (CNeoCollection* ids = CNeoClass::GetKeyRoot(node, i, 0, false)) {
            CNeoCollection* leaf = ids->GetFlag(kNeoLeaf) ? ids : ids->FirstLeaf();
            for (; leaf; leaf = CNeoCollection::NextLeaf(leaf))
                for (int16_t e = 0; e < leaf->GetCount(); ++e)
                    objects.emplace_back(leaf->GetEntryObject(e));
        }
    }

    CNeoCollection* root = CNeoClass::GetKeyRoot(ownerNode, ownerIndex, ownerKey, true);
    NeoObjectClassScope objectClass(entry.classID);
    NeoNodeClassScope nodeClass(metaKey.indexClassID);
    NeoKeyTagScope keyTag(metaKey.keyTag);
    for (const NeoRef& object : objects) {
        // A multi-key index gets one entry for each distinct value the object reports, where a
        // plain one is filed once per object.
        if (indexMeta->IsMultiKey()) {
            BuildContext context{root, true};
            object->ForEachKey(&FileKeyValue, metaKey.keyTag, &context);
            root = context.root;
        } else if (CNeoCollection* grown = CNeoClass::FileInIndex(root, object.Get())) {
            root = grown;
        }
        // The record follows the root after each object and not just at the end, so if a later
        // object throws, the record names the tree as it then stands.
        CNeoClass::SetKeyRoot(ownerNode, ownerIndex, ownerKey, root, true);
    }
    ownerNode->EntryAt(ownerIndex).keys[ownerKey].sharers = -1;
    CNeoClass::SetKeyRoot(ownerNode, ownerIndex, ownerKey, root, false);
}

// Writes metaclass key m into record l (appending when l is the key count) and builds its index.
bool FillKeyRecord(CNeoClass* node, int16_t i, int16_t l, const NeoKeyEntry& metaKey)
{
    CNeoClass::Entry& entry = node->EntryAt(i);
    // Worked out before the count changes; l equal to the key count means the next free slot.
    const bool appended = l >= entry.keyCount;
    CNeoClass::KeyRecord& record = entry.keys[l];
    // Wipes the root and sharer count along with the key, so an index the old record held must
    // have been dropped by now.
    record = CNeoClass::KeyRecord{};
    record.indexClassID = metaKey.indexClassID;
    record.keyOwnerID = metaKey.classID;
    record.keyTag = metaKey.keyTag;
    // The record has to be counted before the build, since the failure path removes it again and
    // lowers the count.
    if (appended)
        entry.keyCount = static_cast<uint8_t>(l + 1);
    try {
        BuildKey(node, i, l, metaKey);
    } catch (...) {
        // The entry goes back to how it was before this key was added.
        DropKeyIndex(node, i, l);
        RemoveKeyRecord(entry, l);
        node->SetDirty(kNeoChanged);
        throw;
    }
    record.unusable = false;
    node->SetDirty(kNeoChanged);
    return true;
}

} // namespace

// Returns how many classes file into the index of key k, or -1 for key 0. One walk fills in the
// counts of all the entry's keys: a key the class owns starts at 1 for the class itself, so two
// subclasses carrying it make 3. From 2 up, a search of that index adds a filter by class.
int16_t CNeoClass::GetKeySharers(CNeoClass* node, int16_t i, int16_t k)
{
    if (k <= 0)
        return -1;
    Entry& entry = node->fEntries[i];
    if (entry.keys[k].sharers == -1) {
        // Opens a fresh walk, so classes already on an outer walk are not taken for visited and
        // left out of the count.
        WalkFrame frame;
        for (int16_t own = 1; own < entry.keyCount; ++own)
            entry.keys[own].sharers = entry.keys[own].keyOwnerID == entry.classID ? 1 : 0;
        SharerSearch search{entry.classID, &entry};
        ForEachSubclassOf(node, i, true, 0, &CountSharers, &search);
    }
    return entry.keys[k].sharers;
}

// Enters the class in the class index, then links it into the subclass list of each superclass,
// registering those that are absent. Returns false when the class has an entry already, even one
// with no objects, since CountObjects gives -1 just for an unknown class.
bool CNeoClass::RegisterClass(CNeoMetaClass* metaClass)
{
    const NeoClassID classID = metaClass->GetClassID();
    if (CountObjects(classID, false) != -1)
        return false;
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (!database)
        throw CException(kNeoErrNotDatabase, classID);

    NeoNodeClassScope nodeClass(kNeoClassTreeCode);
    auto* root = NeoAsCollection(database->GetClassRoot(true));
    if (!root)
        throw CException(kNeoErrNotDatabase, classID);
    EnsureClassRootMarked(database, root);

    CNeoIDSelect select(classID);
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* leaf = root->Locate(&select, index, relation, match);
    if (!leaf)
        leaf = root;

    Entry entry;
    entry.classID = classID;
    entry.temporary = metaClass->GetClassEntryFlag();
    entry.keyCount = static_cast<uint8_t>(metaClass->GetKeyCount());
    for (int16_t k = 0; k < entry.keyCount; ++k) {
        const NeoKeyEntry& metaKey = metaClass->GetKey(k);
        KeyRecord& key = entry.keys[k];
        key.indexClassID = metaKey.indexClassID;
        key.keyOwnerID = metaKey.classID;
        key.keyTag = metaKey.keyTag;
        if (metaKey.classID != classID) {
            int16_t ownerIndex = 0;
            if (CNeoClass* owner = FindClassEntry(metaKey.classID, ownerIndex, false)) {
                const int16_t ownerKey = FindKeyRecord(owner, ownerIndex, metaKey.indexClassID, metaKey.keyTag);
                // A count of -1 is left alone: adding one would make it 0, which reads as a known
                // count and would stop the full recount.
                if (ownerKey >= 0 && owner->fEntries[ownerIndex].keys[ownerKey].sharers != -1)
                    ++owner->fEntries[ownerIndex].keys[ownerKey].sharers;
            }
        }
    }
    InstallClassRoot(database, root, leaf->InsertEntry(index, &entry, false));

    // The superclasses come after the class's own entry is in place, so a registration that leads
    // back to this class finds it and stops.
    for (int16_t s = 0; s < metaClass->fSuperclassCount; ++s) {
        const NeoClassID superclassID = metaClass->GetSuperclassID(s);
        int16_t superIndex = 0;
        CNeoClass* superNode = FindClassEntry(superclassID, superIndex, false);
        if (!superNode) {
            CNeoMetaClass* superMeta = metaClass->GetSuperclass(s);
            if (!database->AddClass(superMeta))
                RegisterClass(superMeta);
            // Looked up afresh, because registering the superclass may have moved entries between
            // nodes.
            superNode = FindClassEntry(superclassID, superIndex, false);
        }
        if (superNode)
            AddSubclass(superNode, superIndex, classID);
    }
    return true;
}

// Gives -1 for a class with no entry, which callers must keep apart from 0, a registered class
// without objects.
int32_t CNeoClass::CountObjects(NeoClassID classID, bool withSubclasses)
{
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node)
        return -1;
    int64_t count = node->fEntries[i].objectCount;
    if (withSubclasses) {
        WalkFrame frame;
        // Marks the starting class as being walked, so a subclass list leading back to it does not
        // count it twice.
        WalkGuard guard(classID);
        ForEachSubclassOf(node, i, true, 0, &AddCount, &count);
    }
    // Clamped instead of wrapped: 2,000,000,000 and 1,000,000,000 objects give 2,147,483,647,
    // never a negative number that could pass for the -1 above.
    return static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
}

// The flag can be turned on but not off again: an entry already temporary is left as it is,
// whatever flag says.
void CNeoClass::SetTemporary(NeoClassID classID, bool flag)
{
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node || node->fEntries[i].temporary)
        return;
    node->fEntries[i].temporary = flag;
    node->SetDirty(kNeoChanged);
}

void CNeoClass::AddSubclass(CNeoClass* node, int16_t i, NeoClassID subclassID)
{
    // Reading or growing the list may load nodes and purge others; the hold keeps this one until
    // its count is updated.
    NeoRef hold(node);
    CNeoCollection* list = GetSubclassRoot(node, i, true);
    if (CNeoCollection* grown = CNeoSubclass::AppendSubclass(list, subclassID))
        SetSubclassRoot(node, i, grown);
    // Goes up by one per call with no look for a duplicate. RegisterClass calls this once per
    // superclass entry, for a class it has just entered.
    ++node->fEntries[i].subclassCount;
    node->SetDirty(kNeoChanged);
}

int16_t CNeoClass::GetKeySharersOf(NeoClassID classID, NeoClassID indexClassID, NeoTag keyTag)
{
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node)
        return -1;
    const int16_t k = FindKeyRecord(node, i, indexClassID, keyTag);
    // -1 covers an unknown class, an unknown key and key 0 alike.
    return k < 0 ? -1 : GetKeySharers(node, i, k);
}

// Walks the metaclass keys (m) and the stored records (l) side by side from key 1, keeping records
// that match and rebuilding the rest. Returns whether anything changed. A class already being
// walked returns false at once, which ends a cycle among subclasses.
bool CNeoClass::UpdateKeys(NeoClassID classID, bool withSubclasses)
{
    WalkGuard guard(classID);
    if (!guard.Entered())
        return false;
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    CNeoMetaClass* meta = GetMetaClass(classID);
    if (!node || !meta)
        return false;
    NeoRef hold(node);
    NeoKeyTagScope keyTag(CNeoDatabase::GetCurrentKeyTag());
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    Entry& entry = node->fEntries[i];
    bool changed = false;

    int16_t l = 1;
    const int16_t wanted = meta->GetKeyCount();
    for (int16_t m = 1; m < wanted; ++m) {
        const NeoKeyEntry& metaKey = meta->GetKey(m);
        // In files of format 0x300 and below, a key owned by another class cannot be brought up to
        // date, so the update stops with an exception. Keys handled before this one stay updated.
        if (metaKey.classID != classID && database && database->GetFormatVersion() <= 0x300)
            throw CException(kNeoErrNoFormat, classID);
        for (;;) {
            if (l >= entry.keyCount) {
                changed |= FillKeyRecord(node, i, l, metaKey);
                ++l;
                break;
            }
            KeyRecord& record = entry.keys[l];
            const bool same = record.indexClassID == metaKey.indexClassID && record.keyOwnerID == metaKey.classID &&
                              record.keyTag == metaKey.keyTag;
            // An unusable record fails this test even when its key matches, so its index is
            // dropped and built again in the same slot.
            if (same && !record.unusable) {
                ++l;
                break;
            }
            // The stored key is obsolete (or to be rebuilt): its index goes.
            DropKeyIndex(node, i, l);
            changed = true;
            // With the same index class the slot is reused for the new key. Otherwise the record
            // is removed and the loop tries the one that slid into its place: stored A, B, C
            // against metaclass A, C drops B, then finds C at the same l and keeps its index.
            if (same || record.indexClassID != metaKey.indexClassID) {
                FillKeyRecord(node, i, l, metaKey);
                ++l;
                break;
            }
            RemoveKeyRecord(entry, l);
        }
    }
    // Records the metaclass no longer has lose their indexes.
    while (entry.keyCount > wanted && entry.keyCount > 1) {
        // Taken from the end, so no records shift. Record 0, the ID index, survives even if the
        // metaclass has no keys.
        DropKeyIndex(node, i, static_cast<int16_t>(entry.keyCount - 1));
        RemoveKeyRecord(entry, static_cast<int16_t>(entry.keyCount - 1));
        node->SetDirty(kNeoChanged);
        changed = true;
    }
    if (withSubclasses) {
        // The list is copied out before the recursion, which may change or purge the nodes it was
        // read from. Subclasses follow their superclass because their inherited keys are filed
        // through the owner's records, which must be current by then.
        std::vector<NeoClassID> subclasses = CNeoSubclass::ListedClasses(GetSubclassRoot(node, i, false));
        for (NeoClassID subclass : subclasses)
            changed |= UpdateKeys(subclass, true);
    }
    return changed;
}
