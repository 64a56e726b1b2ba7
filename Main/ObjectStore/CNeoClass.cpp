// The class node: its stored layout in every format, the loaded subclass lists and key roots its
// entries own, and the entry operations on which registration, filing and searches build.
#include "Main/ObjectStore/CNeoClass.h"

#include <cstring>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoLongSelect.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// Implements a tree node whose entries each describe one class: its object count, the tree of its
// subclasses and its key index trees. The file holds these trees as marks; GetSubclassRoot and
// GetKeyRoot read a tree on first use and hang it from the node, and SetKeyRoot, SetSubclassRoot,
// RootReplaced and Commit carry a changed root's mark back into the entry. FindClassEntry supplies
// the node and index that the static helpers take. The format version selects the layout, so
// GetFileLength, ReadEntryFields and WriteEntryFields have to agree field by field.
constexpr uint32_t kVersion200 = 0x200;
constexpr uint32_t kVersion300 = 0x300;
constexpr uint32_t kVersion301 = 0x301;
constexpr uint32_t kVersion400 = 0x400;
constexpr uint32_t kVersion501 = 0x501;
constexpr int16_t kOldKeySlots = 4;

// Classes whose objects are the store's own index nodes: they are never classes of stored objects,
// and only index classes with a key callback order a key index. A damaged class entry naming one
// would have nodes loaded as objects, or objects as nodes.
bool IsNodeClass(NeoClassID classID)
{
    switch (classID) {
    case kNeoClassTreeCode:
    case kNeoSubclassClassID:
    case kNeoFreeListTreeCode:
    case kNeoInodeClassID:
    case kNeoIDIndexClassID:
    case kNeoIDListClassID:
    case kNeoLaundryClassID:
    case kNeoLongIndexClassID:
    case kNeoULongIndexClassID:
        return true;
    default:
        return false;
    }
}

bool IsKeyIndexClass(NeoClassID classID)
{
    if (!IsNodeClass(classID))
        return true; // an index class of another program version: kept, found unusable when used
    // Of the node classes, these four may order a key; the class tree, subclass, free list, inode
    // and laundry classes are refused.
    return classID == kNeoIDIndexClassID || classID == kNeoIDListClassID || classID == kNeoLongIndexClassID ||
           classID == kNeoULongIndexClassID;
}

uint32_t VersionOf(const CNeoFormat* format)
{
    // Without a format the layout of 0x502 applies, which lies above every version threshold used
    // here, so all the newer fields are included.
    return format ? format->fVersion : 0x502;
}

int32_t IDWidth(const CNeoFormat* format)
{
    return format ? format->fIDWidth : 4;
}

int32_t MarkWidth(const CNeoFormat* format)
{
    return format ? format->fMarkWidth : 4;
}

CNeoPersist* MakeClassNode()
{
    return new CNeoClass;
}

// A new empty tree of class `classID` hanging from `node` as `id`, placed in the file when the
// node is. The class comes from a key record on disk, so it may name something else.
CNeoCollection* NewTreeUnder(CNeoClass* node, NeoClassID classID, NeoID id)
{
    CNeoMetaClass* meta = GetMetaClass(classID);
    // An unknown class, or one without a creator, leaves made null and ends in the same throw as
    // an object that is not a collection.
    CNeoPersist* made = meta != nullptr && meta->GetCreator() ? meta->GetCreator()() : nullptr;
    auto* tree = dynamic_cast<CNeoCollection*>(made);
    if (tree == nullptr) {
        if (made != nullptr)
            made->Release();
        throw CException(kNeoErrNotDatabase, classID);
    }
    tree->fParent = node;
    tree->fID = id;
    // A node that has a mark is already placed in the file, so its new tree needs a mark for the
    // entry to record. If that fails, the parent link is cut before the release, because no entry
    // of the node has received the tree yet.
    if (node->fMark) {
        try {
            tree->AssignMark();
        } catch (...) {
            tree->fParent = nullptr;
            tree->Release();
            throw;
        }
    }
    return tree;
}

} // namespace

void NeoRegisterClassIndex()
{
    new CNeoMetaClass(kNeoClassTreeCode, 0, "CNeoClass", &MakeClassNode, nullptr, kNeoNullTag);
}

// The database current at construction is remembered, so that ForEachInHome can make it current
// again while it looks for the home file.
CNeoClass::CNeoClass() : CNeoNode(0, true, nullptr), fDatabase(CNeoDatabase::GetCurrent()) {}

CNeoClass::~CNeoClass()
{
    // All slots are visited, not just the first fCount. A slot beyond the count must therefore not
    // keep a copied pointer, or its tree would be released twice.
    for (Entry& entry : fEntries)
        ReleaseLoaded(entry);
}

// Gives up the entry's references to its loaded trees but keeps their marks, so the trees can be
// read again later.
void CNeoClass::ReleaseLoaded(Entry& entry)
{
    auto drop = [this](CNeoCollection*& child) {
        // The pointer is cleared and the parent link cut before Release, so nothing that runs
        // during the release finds the tree through this entry. The link is cut only while it
        // names this node, since another node may have adopted the tree.
        if (CNeoCollection* held = child) {
            child = nullptr;
            if (held->fParent == this)
                held->fParent = nullptr;
            held->Release();
        }
    };
    drop(entry.subclassList);
    for (KeyRecord& key : entry.keys) {
        drop(key.root);
        key.sharers = -1;
    }
}

int32_t CNeoClass::GetFileLength(const CNeoFormat* format) const
{
    const uint32_t version = VersionOf(format);
    const int32_t id = IDWidth(format);
    const int32_t mark = MarkWidth(format);
    const int32_t tag = format ? format->fTagWidth : 4;
    const int32_t entries = format ? format->fEntriesPerNode : kCapacity;
    const int32_t slots = format ? format->fKeySlots : kMaxKeys;
    // The 7 bytes are the temporary flag, the two one-byte counts and the 4-byte object count. In
    // 0x200 a filler byte and a reserved long, 5 bytes, stand where later versions keep
    // reservedMark. With 4-byte widths, 0x502 gives 7 + 4 + 4 + 4 + 8 = 27 and 0x200 gives 7 + 4 +
    // 4 + 5 = 20.
    const int32_t fixed = 7 + id + mark + (version > kVersion200 ? mark : 5) + (version >= kVersion501 ? 2 * id : 0);
    const int32_t key = id + mark + (version <= kVersion200 ? 4 : 0) + (version >= kVersion301 ? id : 0) +
                        (version >= kVersion400 ? tag : 0);
    // Space is counted for every entry and key slot, used or not, so a node can fill up without
    // outgrowing its place. With 16 entries, 0x502 needs 16 * (27 + 6 * 16) = 1968 bytes beyond
    // the base node, and 0x200 needs 16 * (20 + 4 * 12) = 1088.
    return CNeoNode::GetFileLength(format) + entries * (fixed + slots * key);
}

void CNeoClass::ReadEntryFields(Entry& entry, CNeoStream& stream, const CNeoFormat* format)
{
    const uint32_t version = VersionOf(format);
    // This overwrites loaded tree pointers without releasing them, so ReadObject has to call
    // ReleaseLoaded first.
    entry = Entry{};
    entry.temporary = stream.ReadBoolean();
    if (version >= kVersion501) {
        entry.homeDatabase = stream.ReadLong(kNeoIDTag);
        entry.targetDatabase = stream.ReadLong(kNeoIDTag);
    }
    entry.subclassCount = static_cast<uint8_t>(stream.ReadChar());
    entry.keyCount = static_cast<uint8_t>(stream.ReadChar());
    // A key count the entry cannot hold would run the reads past the node: the file is damaged.
    if (entry.keyCount > (version <= kVersion200 ? kOldKeySlots : kMaxKeys))
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    if (version <= kVersion200)
        stream.ReadChar();
    entry.classID = stream.ReadLong();
    // Zero is refused as well, since FindClassEntry treats ID 0 as no class.
    if (entry.classID == 0 || IsNodeClass(entry.classID))
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    entry.objectCount = stream.ReadLong();
    if (entry.objectCount < 0)
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
    entry.subclassListMark = stream.ReadMark();
    if (version <= kVersion200)
        stream.ReadLong(); // reserved, ignored: the field reads as 0
    else
        entry.reservedMark = stream.ReadMark();

    // Version 0x200 stores four key slots whatever the key count, and all of them must be read to
    // reach the next entry; later versions store only the keys in use.
    const int16_t stored = version <= kVersion200 ? kOldKeySlots : entry.keyCount;
    for (int16_t k = 0; k < stored; ++k) {
        KeyRecord& key = entry.keys[k];
        key.indexClassID = stream.ReadLong();
        // An unused 0x200 slot is read only to keep the stream in position, so its class is not
        // checked.
        if (k < entry.keyCount && !IsKeyIndexClass(key.indexClassID))
            throw CException(kNeoErrNotDatabase, static_cast<int32_t>(fMark));
        key.rootMark = stream.ReadMark();
        if (version <= kVersion200)
            stream.ReadLong();
        // Files before 0x301 store no owner, so the key counts as the class's own. ResizeForFormat
        // refuses to convert an inherited key to such a version for the same reason.
        key.keyOwnerID = version >= kVersion301 ? stream.ReadLong() : entry.classID;
        key.keyTag = version >= kVersion400 ? stream.ReadTag() : kNeoNullTag;
        key.root = nullptr;
        key.sharers = -1;
        key.unusable = false;
    }
    for (int16_t k = stored; k < kMaxKeys; ++k)
        entry.keys[k] = KeyRecord{};
}

// Mirrors ReadEntryFields field for field. A field added to one must be added to the other and to
// GetFileLength, under the same version test, or all that follows it in the node is read from the
// wrong place.
void CNeoClass::WriteEntryFields(const Entry& entry, CNeoStream& stream, const CNeoFormat* format) const
{
    const uint32_t version = VersionOf(format);
    stream.WriteBoolean(entry.temporary);
    if (version >= kVersion501) {
        stream.WriteLong(entry.homeDatabase, kNeoIDTag);
        stream.WriteLong(entry.targetDatabase, kNeoIDTag);
    }
    stream.WriteChar(static_cast<char>(entry.subclassCount));
    stream.WriteChar(static_cast<char>(entry.keyCount));
    if (version <= kVersion200)
        stream.WriteChar(0);
    stream.WriteLong(entry.classID);
    stream.WriteLong(entry.objectCount);
    stream.WriteMark(entry.subclassListMark);
    if (version <= kVersion200)
        stream.WriteLong(0);
    else
        stream.WriteMark(entry.reservedMark);
    const int16_t stored = version <= kVersion200 ? kOldKeySlots : entry.keyCount;
    for (int16_t k = 0; k < stored; ++k) {
        const KeyRecord& key = entry.keys[k];
        stream.WriteLong(key.indexClassID);
        stream.WriteMark(key.rootMark);
        if (version <= kVersion200)
            stream.WriteLong(0);
        if (version >= kVersion301)
            stream.WriteLong(key.keyOwnerID);
        if (version >= kVersion400)
            stream.WriteTag(key.keyTag);
    }
}

void CNeoClass::ReadObject(CNeoStream& stream, NeoTag tag)
{
    // Every slot is released before the base class reads the node, because the new fCount may
    // cover fewer entries than were loaded.
    for (Entry& entry : fEntries)
        ReleaseLoaded(entry);
    CNeoNode::ReadObject(stream, tag);
    for (int16_t i = 0; i < fCount; ++i)
        ReadEntryFields(fEntries[i], stream, stream.GetReadFormat());
}

void CNeoClass::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoNode::WriteObject(stream, tag);
    // The write format is asked for here and the read format in ReadObject, so a node read in one
    // layout can be written in another.
    for (int16_t i = 0; i < fCount; ++i)
        WriteEntryFields(fEntries[i], stream, stream.GetWriteFormat());
}

bool CNeoClass::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    if (IsBusy())
        return false;
    bool result = false;
    if (deep) {
        // The child trees are committed before the node itself, so that any mark they change is
        // already in the entry when CNeoPersist::Commit runs at the end.
        for (int16_t i = 0; i < fCount; ++i) {
            Entry& entry = fEntries[i];
            CNeoCollection* list = entry.subclassList;
            // Only a forced commit brings in trees that are not loaded; otherwise they are passed
            // over.
            if (!list && force && entry.subclassListMark)
                list = GetSubclassRoot(this, i, false);
            if (list) {
                // The extra reference keeps the tree alive through its own commit, even if the
                // entry lets go of it meanwhile, because its mark is read afterwards.
                NeoRef hold(list);
                NeoNodeClassScope nodeClass(kNeoSubclassClassID);
                if (list->Commit(stream, force, relocate, deep))
                    result = true;
                // Relocation can move the root. The entry then takes the new mark and the node
                // becomes changed, or the file would go on pointing at the old place.
                if (relocate && list->fMark != entry.subclassListMark) {
                    entry.subclassListMark = list->fMark;
                    SetDirty(kNeoChanged);
                }
            }
            for (int16_t k = 0; k < entry.keyCount; ++k) {
                KeyRecord& key = entry.keys[k];
                CNeoCollection* root = key.root;
                // No test of rootMark is needed: GetKeyRoot returns null for a key without a mark
                // when it may not create one.
                if (!root && force)
                    root = GetKeyRoot(this, i, k, false);
                if (!root)
                    continue;
                NeoRef hold(root);
                // The three scopes name the node class, key tag and object class for the index
                // nodes handled below, and end with this pass of the loop.
                NeoNodeClassScope nodeClass(key.indexClassID);
                NeoKeyTagScope keyTag(key.keyTag);
                NeoObjectClassScope objectClass(entry.classID);
                if (root->Commit(stream, force, relocate, deep))
                    result = true;
                if (relocate && root->fMark != key.rootMark) {
                    key.rootMark = root->fMark;
                    SetDirty(kNeoChanged);
                }
            }
        }
    }
    if (CNeoPersist::Commit(stream, force, relocate, deep))
        result = true;
    return result;
}

int32_t CNeoClass::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    // For each entry the walk takes the key trees, then the home file, then the subclass list, and
    // visits this node last. The first nonzero result ends the walk and is returned.
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        NeoObjectClassScope objectClass(entry.classID);
        for (int16_t k = 0; k < entry.keyCount; ++k) {
            CNeoCollection* root = entry.keys[k].root;
            if (!root && loadAll)
                root = GetKeyRoot(this, i, k, false);
            if (!root)
                continue;
            NeoNodeClassScope nodeClass(entry.keys[k].indexClassID);
            NeoKeyTagScope keyTag(entry.keys[k].keyTag);
            if (int32_t result = root->ForEach(function, data, loadAll, depth))
                return result;
        }
        // Key 0 of a class routed to another file goes on there. This file's key 0 holds only the
        // objects filed here, so the walk does not switch files inside it; a file not opened yet
        // is visited only when everything is to be loaded.
        if (fEntries[i].homeDatabase != 0 && loadAll)
            if (int32_t result = ForEachInHome(i, function, data, loadAll, depth))
                return result;
        CNeoCollection* list = entry.subclassList;
        if (!list && loadAll)
            list = GetSubclassRoot(this, i, false);
        if (list) {
            NeoNodeClassScope nodeClass(kNeoSubclassClassID);
            if (int32_t result = list->ForEach(function, data, loadAll, depth))
                return result;
        }
    }
    // A null function still sends the walk down the trees, loading them when loadAll is set, but
    // this node then has nothing to call and returns 0.
    return function ? CNeoPersist::ForEach(function, data, loadAll, depth) : 0;
}

int32_t CNeoClass::ForEachInHome(int16_t i, NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    // The class node belongs to this file: make it current while the home file is found.
    NeoDatabaseScope scope(fDatabase != nullptr ? fDatabase : CNeoDatabase::GetCurrent());
    return VisitHomeKeyZero(fEntries[i].homeDatabase, fEntries[i].classID,
                            [&](CNeoDatabase*, CNeoCollection* root) {
                                return root->ForEach(function, data, loadAll, depth);
                            });
}

// Forgets a child without calling Release on it. The mark stays in the entry, so the next
// GetKeyRoot or GetSubclassRoot reads the tree again. A child that no entry holds is ignored.
void CNeoClass::ReleaseChild(CNeoPersist* child)
{
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        if (entry.subclassList == child) {
            entry.subclassList = nullptr;
            if (child->fParent == this)
                child->fParent = nullptr;
            return;
        }
        for (KeyRecord& key : entry.keys) {
            if (key.root == child) {
                key.root = nullptr;
                key.sharers = -1;
                if (child->fParent == this)
                    child->fParent = nullptr;
                return;
            }
        }
    }
}

// Clears the entry's tree pointers without a Release, unlike ReleaseLoaded, so something else must
// already own those references, such as a copy of the entry made by SetEntry. A parent link is cut
// only while it names this node, which leaves the link set by an adopting node alone. An index
// outside 0 to fCount - 1 does nothing.
void CNeoClass::ReleaseEntry(int32_t index)
{
    if (index < 0 || index >= fCount)
        return;
    Entry& entry = fEntries[index];
    if (CNeoCollection* list = entry.subclassList) {
        entry.subclassList = nullptr;
        if (list->fParent == this)
            list->fParent = nullptr;
    }
    for (KeyRecord& key : entry.keys) {
        if (CNeoCollection* root = key.root) {
            key.root = nullptr;
            key.sharers = -1;
            if (root->fParent == this)
                root->fParent = nullptr;
        }
    }
}

bool CNeoClass::RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot)
{
    // The cast is unchecked: callers must pass a CNeoCollection or null. Null empties both pointer
    // and mark, and the old root is not released here.
    auto* replacement = static_cast<CNeoCollection*>(newRoot);
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        if (entry.subclassList == oldRoot) {
            if (oldRoot->fParent == this)
                oldRoot->fParent = nullptr;
            entry.subclassList = replacement;
            entry.subclassListMark = replacement ? replacement->fMark : 0;
            if (replacement)
                replacement->fParent = this;
            SetDirty(kNeoChanged);
            return true;
        }
        for (KeyRecord& key : entry.keys) {
            if (key.root != oldRoot)
                continue;
            if (oldRoot->fParent == this)
                oldRoot->fParent = nullptr;
            key.root = replacement;
            key.rootMark = replacement ? replacement->fMark : 0;
            key.sharers = -1;
            if (replacement)
                replacement->fParent = this;
            SetDirty(kNeoChanged);
            return true;
        }
    }
    // False tells the caller that no entry here held the old root, and nothing was changed.
    return false;
}

bool CNeoClass::Revert()
{
    // The loaded trees go first, as they may hold changes and hang from marks that belong to the
    // state being reverted.
    for (int16_t i = 0; i < fCount; ++i)
        ReleaseLoaded(fEntries[i]);
    return CNeoPersist::Revert();
}

NeoMark CNeoClass::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    bool changed = false;
    for (int16_t i = 0; i < fCount; ++i) {
        Entry& entry = fEntries[i];
        if (CNeoCollection* list = GetSubclassRoot(this, i, false)) {
            NeoNodeClassScope nodeClass(kNeoSubclassClassID);
            // A nonzero result is the tree's new mark, which the entry must record; 0 leaves the
            // recorded mark as it is.
            if (NeoMark moved = list->ResizeForFormat(oldFormat, newFormat)) {
                entry.subclassListMark = moved;
                changed = true;
            }
        }
        for (int16_t k = 0; k < entry.keyCount; ++k) {
            KeyRecord& key = entry.keys[k];
            // An old format cannot record a key inherited from another class.
            if (VersionOf(newFormat) <= kVersion300 && key.keyOwnerID != entry.classID)
                throw CException(kNeoErrNoFormat, entry.classID);
            NeoNodeClassScope nodeClass(key.indexClassID);
            NeoKeyTagScope keyTag(key.keyTag);
            NeoObjectClassScope objectClass(entry.classID);
            if (CNeoCollection* root = GetKeyRoot(this, i, k, false)) {
                if (NeoMark moved = root->ResizeForFormat(oldFormat, newFormat)) {
                    key.rootMark = moved;
                    changed = true;
                }
            }
        }
    }
    // The node follows its trees, and its own new mark goes back through the result for whoever
    // records it.
    const NeoMark moved = CNeoPersist::ResizeForFormat(oldFormat, newFormat);
    if (changed)
        SetDirty(kNeoChanged);
    return moved;
}

bool CNeoClass::Purge(int32_t& wanted)
{
    if (IsBusy())
        return false;
    bool keptAny = false;
    const int16_t count = fCount;
    // Starting at the entry where the last purge stopped spreads repeated small requests over all
    // entries. With 5 entries and fCursor 3 the order is 3, 4, 0, 1, 2, and a full round ends at 3
    // again. A cursor past the count restarts at 0, and an empty node skips the loop, so there is
    // no division by zero.
    int16_t i = fCursor < count ? fCursor : 0;
    for (int16_t visited = 0; visited < count; ++visited, i = static_cast<int16_t>((i + 1) % count)) {
        Entry& entry = fEntries[i];
        for (int16_t k = 0; k < entry.keyCount; ++k) {
            KeyRecord& key = entry.keys[k];
            if (!key.root)
                continue;
            NeoNodeClassScope nodeClass(key.indexClassID);
            CNeoCollection* root = key.root;
            if (root->Purge(wanted))
                key.root = nullptr; // it told this node through ReleaseChild already
            else
                keptAny = true;
            // Once wanted reaches 0 the request is met: the place is remembered, and false tells
            // the caller that this node stays.
            if (wanted == 0) {
                fCursor = static_cast<uint8_t>(i);
                return false;
            }
        }
        if (CNeoCollection* list = entry.subclassList) {
            if (list->Purge(wanted))
                entry.subclassList = nullptr;
            else
                keptAny = true;
            if (wanted == 0) {
                fCursor = static_cast<uint8_t>(i);
                return false;
            }
        }
    }
    fCursor = static_cast<uint8_t>(i);
    // The node itself may go only when none of its trees stayed loaded, because a remaining tree
    // still has this node as its parent.
    return !keptAny && CNeoPersist::Purge(wanted);
}

bool CNeoClass::GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value)
{
    if (tag != kNeoIDTag)
        return CNeoCollection::GetEntryValue(index, tag, type, value);
    const NeoClassID classID = fEntries[index].classID;
    // Both types take the ID's bytes unchanged, so value needs room for a NeoClassID; other types
    // go through the conversion.
    if (type == NeoFourCC("long") || type == NeoFourCC("ulng"))
        std::memcpy(value, &classID, sizeof classID);
    else
        NeoConvertValue(&classID, NeoFourCC("long"), value, type);
    return true;
}

// Completes the move of an entry from another node: its loaded key trees still name the former
// parent, and ReleaseChild and RootReplaced would then be sent to a node that no longer holds
// them.
void CNeoClass::AdoptEntry(int16_t index)
{
    Entry& entry = fEntries[index];
    if (entry.subclassList && entry.subclassListMark)
        entry.subclassList->fParent = this;
    for (KeyRecord& key : entry.keys)
        if (key.root)
            key.root->fParent = this;
}

void CNeoClass::SetEntry(int16_t index, const void* source, bool)
{
    // Copies the whole record, tree pointers included, without taking a reference or releasing
    // what the slot held. The source must be an Entry.
    fEntries[index] = *static_cast<const Entry*>(source);
}

CNeoClass* CNeoClass::FindClassEntry(NeoClassID classID, int16_t& i, bool create)
{
    i = 0;
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (!database || classID == 0)
        return nullptr;
    NeoNodeClassScope nodeClass(kNeoClassTreeCode);
    // The create flag applies to the class tree alone; an entry for a missing class is not added
    // here, and the result is then null.
    auto* root = NeoAsCollection(database->GetClassRoot(create));
    if (!root)
        return nullptr;
    // Class IDs are unique: an entry of the root leaf that holds the ID is the one a search finds.
    const bool rootLeaf = root->GetFlag(kNeoLeaf) && root->GetClassID() == kNeoClassTreeCode;
    const int16_t hint = database->GetClassEntryHint();
    // The hint may be stale, so it is checked against the count and then against the ID itself; a
    // wrong one costs only the normal search below.
    if (rootLeaf && hint >= 0 && hint < root->GetCount()) {
        auto* classes = static_cast<CNeoClass*>(root);
        if (classes->fEntries[hint].classID == classID) {
            i = hint;
            return classes;
        }
    }
    CNeoIDSelect select(classID);
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* found = root->Locate(&select, i, relation, match);
    // Locate may stop at a neighbouring position, so anything but an equal relation means that the
    // class has no entry.
    if (relation != kNeoEqual || !found)
        return nullptr;
    // The index is kept as a hint only when the root is the leaf that holds it, because the check
    // above applies the hint to the root.
    if (found == root && rootLeaf)
        database->SetClassEntryHint(i);
    // Only the class tree's leaves have its code for their class (a dynamic_cast compared type
    // names at every filing and removal).
    return found->GetClassID() == kNeoClassTreeCode ? static_cast<CNeoClass*>(found) : nullptr;
}

CNeoCollection* CNeoClass::GetKeyRoot(CNeoClass* node, int16_t i, int16_t k, bool create)
{
    KeyRecord& key = node->fEntries[i].keys[k];
    // The entry keeps the reference to the returned tree. A caller that needs the tree across work
    // that might drop it must hold its own, as Commit does.
    if (key.root)
        return key.root;
    CNeoCollection* root = nullptr;
    if (key.rootMark) {
        NeoNodeClassScope nodeClass(key.indexClassID);
        root = ReadNode(key.indexClassID, key.rootMark, node, key.indexClassID);
        // The stored root flag is trusted only for a tree's top.
        root->SetFlag(kNeoRoot, true);
        // A root read back from the mark the class node holds changes nothing in that node.
        // Installed as a new root, it would mark the class node changed on every read: a read-only
        // store can write nothing out, so a changed class node would keep the class tree and every
        // index under it resident, and walking a store larger than the budget would stop with
        // -108; a read-write one would write the class node out again after every read of a root
        // the purge had let go of, and be left changed by reading alone.
        key.root = root;
        root->fParent = node;
        return root;
    } else if (create) {
        root = NewTreeUnder(node, key.indexClassID, key.indexClassID);
    } else {
        return nullptr;
    }
    // A tree just made has no entries yet, so keepEmpty must be true here, or SetKeyRoot would
    // discard it at once.
    SetKeyRoot(node, i, k, root, true);
    return root;
}

void CNeoClass::SetKeyRoot(CNeoClass* node, int16_t i, int16_t k, CNeoCollection* root, bool keepEmpty)
{
    KeyRecord& key = node->fEntries[i].keys[k];
    if (root && root->GetCount() == 0 && !keepEmpty) {
        // An empty index is dropped with its nodes. Its own file space goes too (the old store
        // released the root without giving its space back).
        NeoNodeClassScope nodeClass(key.indexClassID);
        // Adopt takes over the reference the entry held, so the root stays alive through the steps
        // below and is released at the end of this block.
        NeoRef owned = NeoRef::Adopt(root);
        // Pointer and mark are cleared before the nodes are discarded, so nothing can find the
        // index through this entry meanwhile.
        key.root = nullptr;
        key.rootMark = 0;
        // With loadAll set, the walk also reaches nodes that are not in memory, since they take up
        // file space too.
        root->ForEach(&DiscardNode, nullptr, true, -1);
        if (root->fParent == node)
            root->fParent = nullptr;
        if (!root->GetFlag(kNeoLeaf))
            root->SetCount(0); // its children are gone already; a leaf releases its entries itself
        if (root->fMark)
            root->DeleteFromFile();
        root = nullptr;
    }
    // After an empty index was dropped, root is null here, which leaves the key without tree or
    // mark. A different root held before is not released, so the caller must have dealt with it.
    key.root = root;
    key.rootMark = root ? root->fMark : 0;
    if (root)
        root->fParent = node;
    node->SetDirty(kNeoChanged);
}

CNeoCollection* CNeoClass::GetSubclassRoot(CNeoClass* node, int16_t i, bool create)
{
    Entry& entry = node->fEntries[i];
    if (entry.subclassList)
        return entry.subclassList;
    if (entry.subclassListMark) {
        NeoNodeClassScope nodeClass(kNeoSubclassClassID);
        CNeoCollection* list = ReadNode(kNeoSubclassClassID, entry.subclassListMark, node, entry.classID);
        // As in GetKeyRoot, a list read back from its mark leaves the node unchanged, so reading
        // alone causes no write.
        list->SetFlag(kNeoRoot, true);
        entry.subclassList = list;
        return list;
    }
    if (!create)
        return nullptr;
    CNeoCollection* list = NewTreeUnder(node, kNeoSubclassClassID, entry.classID);
    // The new list is stored directly because SetSubclassRoot would drop it for being empty. The
    // node becomes changed, as its entry now records a new mark.
    entry.subclassList = list;
    entry.subclassListMark = list->fMark;
    node->SetDirty(kNeoChanged);
    return list;
}

void CNeoClass::SetSubclassRoot(CNeoClass* node, int16_t i, CNeoCollection* root)
{
    Entry& entry = node->fEntries[i];
    // There is no way to keep an empty list here: its entry is cleared, its file space is given
    // back if it has a mark, and the adopted reference ends with the block.
    if (root && root->GetCount() == 0) {
        NeoRef owned = NeoRef::Adopt(root);
        entry.subclassList = nullptr;
        entry.subclassListMark = 0;
        if (root->fParent == node)
            root->fParent = nullptr;
        if (root->fMark)
            root->DeleteFromFile();
        root = nullptr;
    }
    entry.subclassList = root;
    entry.subclassListMark = root ? root->fMark : 0;
    if (root)
        root->fParent = node;
    node->SetDirty(kNeoChanged);
}

int16_t CNeoClass::FindKeyRecord(CNeoClass* node, int16_t i, NeoClassID indexClassID, NeoTag keyTag)
{
    const Entry& entry = node->fEntries[i];
    // Both the index class and the tag must match, since a class can have several keys ordered by
    // the same index class. The first match wins, and -1 means none.
    for (int16_t k = 0; k < entry.keyCount; ++k)
        if (entry.keys[k].indexClassID == indexClassID && entry.keys[k].keyTag == keyTag)
            return k;
    return -1;
}
