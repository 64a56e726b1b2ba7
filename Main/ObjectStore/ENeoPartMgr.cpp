// Part managers: lists of parts kept in an index tree owned by a persistent object.
#include "Main/ObjectStore/ENeoPartMgr.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoLocation.h"
#include "Main/ObjectStore/CNeoFormat.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoPartListIterator.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"

#include <cstring>
#include <memory>

namespace {

const NeoRegisterClass kPartMgrRegistration(CNeoPartMgr::kClassID, [] {
    new CNeoMetaClass(CNeoPartMgr::kClassID, 1, "CNeoPartMgr", &CNeoPartMgr::Create, nullptr, kNeoNullTag);
});

constexpr NeoTag kIDTag = NeoFourCC("ID  ");

// Calls visit(leaf, index, hasID, id) for each part of the list under `root`, in list order, until
// it returns true (id is 0 for an entry without one). A list of more parts than a file can hold is
// a damaged file, not a list to walk for ever.
template <typename Visit>
void WalkPartIDs(CNeoCollection* root, Visit visit)
{
    int64_t visited = 0;
    for (CNeoCollection* leaf = root->FirstLeaf(); leaf != nullptr; leaf = CNeoCollection::NextLeaf(leaf)) {
        for (int16_t i = 0; i < leaf->GetCount(); ++i) {
            if (++visited > (int64_t(1) << 31))
                throw CException(kNeoErrNotDatabase);
            NeoID id = 0;
            const bool hasID = leaf->GetEntryValue(i, kIDTag, NeoFourCC("long"), &id);
            if (visit(leaf, i, hasID, id))
                return;
        }
    }
}

// The key that places `part` in an ordered list of class `listClass`; null when the part gives none.
std::unique_ptr<CNeoSelect> ListKey(NeoClassID listClass, CNeoPersist* part)
{
    CNeoMetaClass* listMeta = GetMetaClass(listClass);
    if (listMeta == nullptr || listMeta->GetKeyFactory() == nullptr)
        throw CException(kNeoErrNotDatabase, listClass);
    return std::unique_ptr<CNeoSelect>(
        static_cast<CNeoSelect*>(listMeta->GetKeyFactory()(NeoFourCC("ngky"), part, nullptr, nullptr)));
}

} // namespace

CNeoDatabase* ENeoPartMgr::GetOwnerDatabase() const
{
    CNeoDatabase* database = fOwner != nullptr ? fOwner->GetDatabase() : nullptr;
    return database != nullptr ? database : CNeoDatabase::GetCurrent();
}

CNeoDatabase* ENeoPartMgr::GetListDatabase() const
{
    CNeoDatabase* owner = GetOwnerDatabase();
    if (fListLocationID == 0 || owner == nullptr || !owner->IsOpen())
        return owner;
    CNeoDatabase* parts = owner->ResolveLocation(fListLocationID);
    return parts != nullptr ? parts : owner;
}

void ENeoPartMgr::UpdateLocation(CNeoLocation* location)
{
    CNeoDatabase* owner = GetOwnerDatabase();
    auto* container = dynamic_cast<CNeoContainerLocation*>(location);
    const NeoID previous = fListLocationID;
    if (container != nullptr && owner != nullptr && container->GetFilePath() != owner->GetPath())
        fListLocationID = NeoRef::Adopt(InternLocation(location, owner))->fID;
    else
        fListLocationID = 0;
    if (fListLocationID != previous && fOwner != nullptr)
        fOwner->SetDirty(kNeoChanged);
}

// The nodes are the owner's, so its database is current; the parts are looked up by ID in the
// database that holds them.
ENeoPartMgr::ListScope::ListScope(const ENeoPartMgr& manager, bool setIndexDatabase)
    : fDatabase(manager.GetOwnerDatabase()),
      fObjectClass(manager.fPartClass), fNodeClass(manager.fListClass), fKeyTag(manager.fKeyTag),
      fIndexDatabase(setIndexDatabase ? manager.GetListDatabase() : CNeoDatabase::GetIndexDatabase())
{
}

ENeoPartMgr::ENeoPartMgr(CNeoPersist* owner, NeoClassID listClass, NeoTag keyTag, NeoClassID partClass, bool duplicates,
                         bool unordered)
    : fPartClass(partClass), fListClass(listClass),
      fKeyTag(keyTag == kNeoNullTag && listClass == 11 ? kIDTag : keyTag), fOwner(owner)
{
    if (duplicates)
        fFlags |= kDuplicates;
    if (unordered)
        fFlags |= kUnordered;
}

ENeoPartMgr::~ENeoPartMgr()
{
    if (fListRoot != nullptr) {
        fListRoot->fParent = nullptr;
        fListRoot->Release();
        fListRoot = nullptr;
    }
}

int32_t ENeoPartMgr::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    ListScope scope(*this, true);
    CNeoCollection* root = loadAll ? LoadRoot(false) : fListRoot;
    return root != nullptr ? root->ForEach(function, data, loadAll, depth) : 0;
}

int32_t ENeoPartMgr::GetFileLength(const CNeoFormat* format) const
{
    const int32_t markWidth = format != nullptr ? format->fMarkWidth : 4;
    const int32_t idWidth = format != nullptr ? format->fIDWidth : 4;
    const int32_t tagWidth = format != nullptr ? format->fTagWidth : 4;
    int32_t length = markWidth + 4;
    if (format == nullptr || format->fPartClassesStored)
        length += idWidth;
    if (format == nullptr || format->fPartKeyTagsStored)
        length += tagWidth;
    if (format == nullptr || format->fPartOrderStored)
        length += idWidth;
    const uint32_t version = format != nullptr ? format->fVersion : 0x502;
    if (version >= 0x500)
        length += 2;
    if (version > 0x500)
        length += idWidth;
    return length;
}

void ENeoPartMgr::Read(CNeoStream& stream)
{
    const CNeoFormat* format = stream.GetReadFormat();
    const int32_t count = stream.ReadLong(NeoFourCC("NPTc"));
    const NeoMark listMark = stream.ReadMark();
    NeoClassID listClass = 11;
    NeoTag keyTag = kNeoNullTag;
    NeoClassID partClass = 1;
    if (format == nullptr || format->fPartClassesStored)
        listClass = stream.ReadLong(NeoFourCC("NPTl"));
    if (format == nullptr || format->fPartKeyTagsStored)
        keyTag = stream.ReadTag(NeoFourCC("NPlt"));
    if (format == nullptr || format->fPartOrderStored)
        partClass = stream.ReadLong(NeoFourCC("NPTo"));
    const uint32_t version = format != nullptr ? format->fVersion : 0x502;
    uint8_t flags = 0;
    if (version >= 0x500) {
        if (stream.ReadBoolean(NeoFourCC("NPrn")))
            flags |= kUnordered;
        if (stream.ReadBoolean(NeoFourCC("NPdu")))
            flags |= kDuplicates;
    }
    const NeoID location = version > 0x500 ? stream.ReadLong(kIDTag) : 0;
    // The list is read from its mark and its nodes are made from their class: bound them first.
    if (count < 0 || (listMark != 0 && (listMark < 256 || listMark >= stream.GetPhysicalLength())) ||
        GetMetaClass(listClass) == nullptr || GetMetaClass(partClass) == nullptr)
        throw CException(kNeoErrNotDatabase, static_cast<int32_t>(listMark));

    if (fListRoot != nullptr) {
        fListRoot->fParent = nullptr;
        fListRoot->Release();
        fListRoot = nullptr;
    }
    fCount = count;
    fListMark = listMark;
    fListClass = listClass;
    fKeyTag = keyTag == kNeoNullTag && listClass == 11 ? kIDTag : keyTag;
    fPartClass = partClass;
    fFlags = static_cast<uint8_t>((fFlags & kChanging) | flags);
    fListLocationID = location;
    fIDOrder = count == 0 && listMark == 0 ? IDOrder::kRising : IDOrder::kUnknown;
}

void ENeoPartMgr::Write(CNeoStream& stream) const
{
    const CNeoFormat* format = stream.GetWriteFormat();
    stream.WriteLong(fCount, NeoFourCC("NPTc"));
    stream.WriteMark(fListMark);
    if (format == nullptr || format->fPartClassesStored)
        stream.WriteLong(fListClass, NeoFourCC("NPTl"));
    if (format == nullptr || format->fPartKeyTagsStored)
        stream.WriteTag(fKeyTag, NeoFourCC("NPlt"));
    if (format == nullptr || format->fPartOrderStored)
        stream.WriteLong(fPartClass, NeoFourCC("NPTo"));
    const uint32_t version = format != nullptr ? format->fVersion : 0x502;
    if (version >= 0x500) {
        stream.WriteBoolean(IsUnordered(), NeoFourCC("NPrn"));
        stream.WriteBoolean(AllowsDuplicates(), NeoFourCC("NPdu"));
    }
    if (version > 0x500)
        stream.WriteLong(fListLocationID, kIDTag);
}

CNeoCollection* ENeoPartMgr::LoadRoot(bool create)
{
    if (fListRoot != nullptr)
        return fListRoot;
    NeoDatabaseScope scope(GetOwnerDatabase());
    NeoNodeClassScope nodeClass(fListClass);
    if (fListMark != 0) {
        fListRoot = CNeoCollection::ReadNode(fListClass, fListMark, fOwner, fListClass);
        fListRoot->fParent = fOwner;
        return fListRoot;
    }
    if (!create)
        return nullptr;
    CNeoMetaClass* metaClass = GetMetaClass(fListClass);
    CNeoPersist* made = metaClass != nullptr && metaClass->GetCreator() != nullptr ? metaClass->GetCreator()() : nullptr;
    auto* root = dynamic_cast<CNeoCollection*>(made);
    if (root == nullptr) {
        if (made != nullptr)
            made->Release();
        throw CException(kNeoErrOutOfMemory);
    }
    root->SetFlag(kNeoLeaf, true);
    root->SetFlag(kNeoRoot, true);
    root->fParent = fOwner;
    root->fID = fListClass;
    fListRoot = root;
    if (fOwner != nullptr && fOwner->fMark != 0) {
        root->AssignMark();
        fListMark = root->fMark;
    }
    return fListRoot;
}

bool ENeoPartMgr::RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot)
{
    if (oldRoot != fListRoot)
        return false;
    if (newRoot != nullptr) {
        // The tree hands the owner's reference over to the new root.
        fListRoot = static_cast<CNeoCollection*>(newRoot);
        newRoot->fID = fListClass;
        newRoot->fParent = fOwner;
        fListMark = newRoot->fMark;
    } else {
        if (oldRoot != nullptr)
            oldRoot->fParent = nullptr;
        fListRoot = nullptr;
        fListMark = 0;
        fIDOrder = IDOrder::kRising;
    }
    if (fOwner != nullptr)
        fOwner->SetDirty(kNeoChanged);
    return true;
}

void ENeoPartMgr::AddPart(CNeoPersist* part)
{
    ListScope scope(*this, true);
    NeoRef holdPart(part);
    CNeoCollection* root = LoadRoot(true);
    CNeoCollection* lastLeaf = root->LastLeaf();
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (fCount == 0) {
        CNeoDatabase* home = part->GetDatabase();
        if (home != nullptr && home != database)
            UpdateLocation(home->GetLocation());
    }
    if (part->fMark == 0 && lastLeaf->fMark != 0 && !lastLeaf->HoldsObjects())
        database->AddObject(part, true, nullptr);

    CNeoCollection* node = lastLeaf;
    int16_t index = lastLeaf->GetCount();
    if (!IsUnordered()) {
        const std::unique_ptr<CNeoSelect> key = ListKey(fListClass, part);
        if (!key)
            return;
        int16_t relation = kNeoBetween;
        int16_t match = kNeoBetween;
        index = 0;
        node = root->Locate(key.get(), index, relation, match);
        if (node == nullptr) {
            node = root;
            index = 0;
        }
        if (relation == kNeoEqual && !AllowsDuplicates())
            return;
    } else {
        fIDOrder = OrderAfterAppending(root, lastLeaf, part->fID);
    }
    AddToList(node, index, part);
}

ENeoPartMgr::IDOrder ENeoPartMgr::OrderAfterAppending(CNeoCollection* root, CNeoCollection* lastLeaf, NeoID id) const
{
    if (fIDOrder == IDOrder::kNotRising || id <= 0)
        return IDOrder::kNotRising;
    const int16_t count = lastLeaf->GetCount();
    if (count == 0)
        // Only a root is ever an empty leaf: the list is empty.
        return lastLeaf == root && fCount == 0 ? IDOrder::kRising : IDOrder::kUnknown;
    if (fIDOrder == IDOrder::kUnknown)
        return IDOrder::kUnknown;
    NeoID last = 0;
    if (!lastLeaf->GetEntryValue(static_cast<int16_t>(count - 1), kIDTag, NeoFourCC("long"), &last))
        return IDOrder::kUnknown;
    return id > last ? IDOrder::kRising : IDOrder::kNotRising;
}

ENeoPartMgr::IDOrder ENeoPartMgr::ReadIDOrder(CNeoCollection* root) const
{
    NeoID previous = 0;
    bool rising = true;
    WalkPartIDs(root, [&](CNeoCollection*, int16_t, bool hasID, NeoID id) {
        rising = hasID && id > previous;
        previous = id;
        return !rising;
    });
    return rising ? IDOrder::kRising : IDOrder::kNotRising;
}

bool ENeoPartMgr::SearchesByID() const
{
    return IsUnordered() && fListClass == kNeoIDListClassID && fIDOrder == IDOrder::kRising;
}

void ENeoPartMgr::RemovePart(CNeoPersist* part)
{
    ListScope scope(*this, true);
    NeoRef holdPart(part);
    CNeoCollection* root = LoadRoot(false);
    if (root == nullptr)
        return;
    if (IsUnordered() && fListClass == kNeoIDListClassID && part->fID > 0) {
        // An ID select for 0 would take any part; no part of a rising list has that ID.
        if (fIDOrder == IDOrder::kUnknown)
            fIDOrder = ReadIDOrder(root);
        if (fIDOrder == IDOrder::kRising) {
            // No two parts share an ID: the one found is the first with it.
            RemoveFoundByKey(root, part);
            return;
        }
    }
    if (IsUnordered()) {
        // The parts in insertion order: the first with the part's ID goes.
        WalkPartIDs(root, [&](CNeoCollection* leaf, int16_t i, bool hasID, NeoID id) {
            if (!hasID || id != part->fID)
                return false;
            RemovePartAt(leaf, i, leaf->HoldsObjects() ? part : nullptr);
            return true;
        });
        return;
    }
    if (!RemoveFoundByKey(root, part))
        return;
    if (fCount == 0)
        fListLocationID = 0;
}

bool ENeoPartMgr::RemoveFoundByKey(CNeoCollection* root, CNeoPersist* part)
{
    const std::unique_ptr<CNeoSelect> key = ListKey(fListClass, part);
    if (!key)
        return false;
    int16_t index = 0;
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* node = root->Locate(key.get(), index, relation, match);
    if (node != nullptr && relation == kNeoEqual)
        RemovePartAt(node, index, node->HoldsObjects() ? part : nullptr);
    return true;
}

void ENeoPartMgr::RemovePartAt(CNeoCollection* node, int16_t index, CNeoPersist* part)
{
    ListScope scope(*this, true);
    const bool wasRoot = node == fListRoot;
    // A root emptied by this removal may be dropped by the tree itself (its owner is the list's
    // owning object, not this manager): hold it so that it is still there to be looked at below.
    CNeoCollection* heldRoot = fListRoot;
    if (heldRoot != nullptr)
        heldRoot->Retain();
    struct ReleaseHeld {
        CNeoCollection* root;
        ~ReleaseHeld()
        {
            if (root != nullptr)
                root->Release();
        }
    } releaseHeld{heldRoot};
    CNeoCollection* grown = part != nullptr ? CNeoClass::RemoveFromIndex(node, index, part) : node->RemoveAt(index);
    --fCount;
    if (grown != nullptr) {
        RootReplaced(fListRoot, grown);
    } else if (fCount <= 0) {
        fCount = 0;
        if (fListRoot != nullptr && (wasRoot || fListRoot->GetCount() == 0)) {
            // An empty root the tree did not drop itself.
            if (fListRoot->fParent == fOwner) {
                fListRoot->fParent = nullptr;
                if (fListRoot->fMark != 0)
                    fListRoot->DeleteFromFile();
                fListRoot->Release();
            }
        }
        fListRoot = nullptr;
        fListMark = 0;
        fListLocationID = 0;
        fIDOrder = IDOrder::kRising;
    }
    if (fOwner != nullptr)
        fOwner->SetDirty(kNeoChanged);
}

void ENeoPartMgr::AddToList(CNeoCollection* node, int16_t index, CNeoPersist* part)
{
    CNeoCollection* grown = node->AddObject(index, part);
    if (grown != nullptr)
        RootReplaced(fListRoot, grown);
    else if (fOwner != nullptr)
        fOwner->SetDirty(kNeoChanged);
    ++fCount;
}

void ENeoPartMgr::InsertPartAt(CNeoPersist* part, CNeoCollection* node, int16_t index)
{
    ListScope scope(*this, true);
    CNeoCollection* root = LoadRoot(false);
    if (root == nullptr) {
        node = LoadRoot(true);
        index = 0;
    }
    // A part put anywhere: the order is learnt again when it is needed.
    fIDOrder = IDOrder::kUnknown;
    AddToList(node, index, part);
}

CNeoIterator* ENeoPartMgr::NewIterator(CNeoSelect* select, int32_t, int32_t)
{
    // The walk reads the list's nodes from the owner's file and finds the parts by ID in theirs.
    auto* iterator = new CNeoPartListIterator(GetOwnerDatabase(), this, select);
    if (CNeoDatabase* parts = GetListDatabase(); parts != GetOwnerDatabase())
        iterator->SetIndexDatabase(parts);
    return iterator;
}

bool ENeoPartMgr::AssignMark()
{
    if (!IsChanging() && fListRoot != nullptr) {
        ListScope scope(*this, false);
        if (fListRoot->fMark == 0)
            fListRoot->AssignMark();
        fListMark = fListRoot->fMark;
    }
    return IsChanging();
}

void ENeoPartMgr::DeleteFromFile()
{
    if (IsChanging())
        return;
    ListScope scope(*this, false);
    if (CNeoCollection* root = LoadRoot(false)) {
        NeoRef hold(root);
        if (root->fMark != 0)
            root->DeleteFromFile();
    }
    fListMark = 0;
    fIDOrder = IDOrder::kUnknown;
}

bool ENeoPartMgr::Revert()
{
    fListLocationID = 0;
    fIDOrder = IDOrder::kUnknown;
    if (fListRoot != nullptr) {
        fListRoot->fParent = nullptr;
        fListRoot->Release();
        fListRoot = nullptr;
    }
    return true;
}

void ENeoPartMgr::DeleteParts()
{
    ListScope scope(*this, false);
    if (CNeoCollection* root = LoadRoot(false)) {
        if (root->fMark != 0) {
            root->DeleteFromFile();
            fListMark = 0;
        }
        fListRoot = nullptr;
        root->fParent = nullptr;
        root->Release();
    }
    fCount = 0;
    fListLocationID = 0;
    fIDOrder = IDOrder::kRising;
}

void ENeoPartMgr::CopyFrom(ENeoPartMgr& other)
{
    DeleteParts();
    fListClass = other.fListClass;
    fPartClass = other.fPartClass;
    fKeyTag = other.fKeyTag;
    fListLocationID = other.fListLocationID;
    fFlags = static_cast<uint8_t>((fFlags & kChanging) | (other.fFlags & (kDuplicates | kUnordered)));
    // The parts come over in the other's order.
    fIDOrder = other.fIDOrder;

    CNeoCollection* otherRoot = other.LoadRoot(false);
    if (otherRoot == nullptr) {
        fCount = 0;
        fListMark = 0;
        return;
    }
    if (otherRoot->fMark != 0) {
        ListScope scope(*this, true);
        LoadRoot(true);
        NeoRef holdOther(otherRoot);
        for (CNeoCollection* leaf = otherRoot->FirstLeaf(); leaf != nullptr; leaf = CNeoCollection::NextLeaf(leaf)) {
            for (int16_t i = 0; i < leaf->GetCount(); ++i) {
                CNeoCollection* last = fListRoot->LastLeaf();
                CNeoCollection* grown = leaf->HoldsObjects()
                                            ? last->InsertEntry(last->GetCount(), leaf->GetEntryObject(i), true)
                                            : last->InsertEntry(last->GetCount(), leaf->GetEntry(i), false);
                if (grown != nullptr)
                    RootReplaced(fListRoot, grown);
                ++fCount;
            }
        }
        if (fOwner != nullptr)
            fOwner->SetDirty(kNeoChanged);
        return;
    }
    // The other list exists only in memory: take it over.
    fCount = other.fCount;
    other.fCount = 0;
    other.fListRoot = nullptr;
    other.fListMark = 0;
    other.fIDOrder = IDOrder::kRising;
    fListRoot = otherRoot;
    otherRoot->fParent = fOwner;
    if (fOwner != nullptr && fOwner->fMark != 0) {
        ListScope scope(*this, false);
        otherRoot->AssignMark();
    }
    fListMark = otherRoot->fMark;
}

bool ENeoPartMgr::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    CNeoCollection* root = force ? LoadRoot(false) : fListRoot;
    if (root == nullptr)
        return false;
    ListScope scope(*this, false);
    const NeoMark before = root->fMark;
    const bool moved = root->Commit(stream, force, relocate, deep);
    if (relocate && root->fMark != before) {
        fListMark = root->fMark;
        if (fOwner != nullptr)
            fOwner->SetDirty(kNeoChanged);
        return true;
    }
    return moved;
}

bool ENeoPartMgr::Purge(int32_t& wanted)
{
    if (fListRoot == nullptr)
        return true;
    ListScope scope(*this, false);
    CNeoCollection* root = fListRoot;
    root->Retain();
    fListRoot = nullptr;
    root->fParent = nullptr;
    if (root->Purge(wanted)) {
        root->Release();
        return true;
    }
    // Not purged: keep it as it was.
    fListRoot = root;
    root->fParent = fOwner;
    root->Release();
    return false;
}

void ENeoPartMgr::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    CNeoCollection* root = LoadRoot(false);
    if (root == nullptr)
        return;
    ListScope scope(*this, false);
    if (const NeoMark mark = root->ResizeForFormat(oldFormat, newFormat)) {
        fListMark = mark;
        if (fOwner != nullptr)
            fOwner->SetDirty(kNeoChanged);
    }
}

bool ENeoPartMgr::SetChanging(bool changing)
{
    const bool previous = IsChanging();
    fFlags = changing ? (fFlags | kChanging) : (fFlags & ~kChanging);
    return previous;
}

int32_t CNeoPartMgr::GetFileLength(const CNeoFormat* format) const
{
    return CNeoPersist::GetFileLength(format) + fParts.GetFileLength(format);
}

bool CNeoPartMgr::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    if (tag == NeoFourCC("part")) {
        const ENeoPartMgr* parts = &fParts;
        std::memcpy(value, &parts, sizeof parts);
        return true;
    }
    return CNeoPersist::GetProperty(tag, type, value);
}

bool CNeoPartMgr::Commit(CNeoStream& stream, bool force, bool relocate, bool deep)
{
    const bool listMoved = fParts.Commit(stream, force, relocate, deep);
    const bool moved = CNeoPersist::Commit(stream, force || listMoved, relocate, deep);
    return listMoved || moved;
}

void CNeoPartMgr::ReadObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::ReadObject(stream, tag);
    fParts.Read(stream);
}

void CNeoPartMgr::WriteObject(CNeoStream& stream, NeoTag tag)
{
    CNeoPersist::WriteObject(stream, tag);
    fParts.Write(stream);
}

int32_t CNeoPartMgr::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    if (const int32_t result = fParts.ForEach(function, data, loadAll, depth))
        return result;
    return CNeoPersist::ForEach(function, data, loadAll, depth);
}

bool CNeoPartMgr::RootReplaced(CNeoPersist* oldRoot, CNeoPersist* newRoot)
{
    return fParts.RootReplaced(oldRoot, newRoot) || CNeoPersist::RootReplaced(oldRoot, newRoot);
}

void CNeoPartMgr::AssignMark()
{
    CNeoPersist::AssignMark();
    fParts.AssignMark();
}

void CNeoPartMgr::DeleteFromFile()
{
    fParts.DeleteFromFile();
    CNeoPersist::DeleteFromFile();
}

bool CNeoPartMgr::Revert()
{
    fParts.Revert();
    return CNeoPersist::Revert();
}

void CNeoPartMgr::SetID(NeoID id)
{
    if (fMark != 0) {
        const bool previous = fParts.SetChanging(true);
        try {
            CNeoPersist::SetID(id);
        } catch (...) {
            fParts.SetChanging(previous);
            throw;
        }
        fParts.SetChanging(previous);
    } else {
        CNeoPersist::SetID(id);
    }
}

void CNeoPartMgr::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    if (auto* manager = dynamic_cast<const CNeoPartMgr*>(other))
        fParts.CopyFrom(const_cast<CNeoPartMgr*>(manager)->fParts);
}

NeoMark CNeoPartMgr::ResizeForFormat(const CNeoFormat* oldFormat, const CNeoFormat* newFormat)
{
    fParts.ResizeForFormat(oldFormat, newFormat);
    return CNeoPersist::ResizeForFormat(oldFormat, newFormat);
}

bool CNeoPartMgr::CanPurge(int32_t& wanted)
{
    return fParts.Purge(wanted) && CNeoPersist::CanPurge(wanted);
}

bool CNeoPartMgr::Purge(int32_t& wanted)
{
    return fParts.Purge(wanted) && CNeoPersist::Purge(wanted);
}
