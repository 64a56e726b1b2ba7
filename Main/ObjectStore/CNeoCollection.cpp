// The generic collection: binary search by select, removal that keeps iterators valid, movement of
// entries between nodes and navigation between the leaves of one tree.
#include "Main/ObjectStore/CNeoCollection.h"

#include <cassert>
#include <cstring>
#include <vector>

#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoClass.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ObjectStore/CNeoIDIndex.h"
#include "Main/ObjectStore/CNeoIDList.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/CNeoLaundry.h"
#include "Main/ObjectStore/CNeoLongIndex.h"
#include "Main/ObjectStore/CNeoQuery.h"
#include "Main/ObjectStore/CNeoSubclass.h"
#include "Main/ObjectStore/CNeoULongIndex.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoStream.h"
#include "Main/ObjectStore/NeoShortString.h"

namespace {

constexpr NeoTag kLongType = NeoFourCC("long");
constexpr NeoTag kShortType = NeoFourCC("shor");
constexpr NeoTag kPointerType = NeoFourCC("ptr ");

// Holds one counted reference for a scope.
class SelfHold {
public:
    explicit SelfHold(CNeoPersist* object) : fObject(object) { fObject->Retain(); }
    ~SelfHold() { fObject->Release(); }
    SelfHold(const SelfHold&) = delete;
    SelfHold& operator=(const SelfHold&) = delete;

private:
    CNeoPersist* fObject;
};

// Every node class (and the stored query) is registered from here: this file is linked whenever any
// index is used, while a class whose code lives in its header alone would never pull its own file in.
const NeoRegisterClass gNodeClasses[] = {
    {kNeoClassTreeCode, &NeoRegisterClassIndex},
    {kNeoSubclassClassID, &NeoRegisterSubclass},
    {kNeoInodeClassID, &NeoRegisterInode},
    {kNeoIDIndexClassID, &NeoRegisterIDIndex},
    {kNeoIDListClassID, &NeoRegisterIDList},
    {kNeoLongIndexClassID, &NeoRegisterLongIndex},
    {kNeoULongIndexClassID, &NeoRegisterULongIndex},
    {kNeoLaundryClassID, &NeoRegisterLaundry},
    {CNeoQuery::kClassID, &NeoRegisterQuery},
};

} // namespace

CNeoStream& NeoDatabaseStream(CNeoDatabase* database)
{
    if (!database || !database->GetStream())
        throw CException(kNeoErrNotDatabase);
    return *database->GetStream();
}

CNeoCollection::CNeoCollection(CNeoPersist* parent)
{
    fParent = parent;
    fNodeKind = kCollectionNode;
    SetPlacement(1);
}

CNeoCollection::~CNeoCollection()
{
    // An iterator may outlive its tree only when it has been detached; unlink any that remain so
    // that they never point at freed memory.
    while (fIterators)
        fIterators->Detach();
}

NeoTag CNeoCollection::GetPropertyTag(int32_t& index) const
{
    NeoTag tag = CNeoPersist::GetPropertyTag(index);
    if (tag != kNeoNullTag)
        return tag;
    if (index == 0)
        return kNeoCountTag;
    if (index == 1)
        return kNeoEntryTag;
    index -= 2;
    return kNeoNullTag;
}

bool CNeoCollection::GetPropertyName(NeoTag tag, unsigned char* name) const
{
    if (tag == kNeoCountTag) {
        ShortStringFromC(name, "fCount");
        return true;
    }
    if (tag == kNeoEntryTag) {
        ShortStringFromC(name, "fEntry");
        return true;
    }
    return CNeoPersist::GetPropertyName(tag, name);
}

NeoTag CNeoCollection::GetPropertyType(NeoTag tag) const
{
    if (tag == kNeoCountTag)
        return kLongType;
    if (tag == kNeoEntryTag)
        return kPointerType;
    return CNeoPersist::GetPropertyType(tag);
}

bool CNeoCollection::GetProperty(NeoTag tag, NeoTag type, void* value) const
{
    auto* self = const_cast<CNeoCollection*>(this);
    if (tag == kNeoCountTag) {
        int32_t count = GetCount();
        if (type == kLongType)
            std::memcpy(value, &count, sizeof count);
        else
            NeoConvertValue(&count, kLongType, value, type);
        return true;
    }
    if (tag == kNeoEntryTag) {
        void* entry = self->GetEntry(0);
        if (type == kPointerType)
            std::memcpy(value, &entry, sizeof entry);
        else
            NeoConvertValue(&entry, kPointerType, value, type);
        return true;
    }
    return CNeoPersist::GetProperty(tag, type, value);
}

bool CNeoCollection::SetProperty(NeoTag tag, NeoTag type, const void* value)
{
    if (tag == kNeoCountTag) {
        int16_t count = 0;
        if (type == kShortType)
            std::memcpy(&count, value, sizeof count);
        else
            NeoConvertValue(value, type, &count, kShortType);
        SetCount(count);
        return true;
    }
    if (tag == kNeoEntryTag)
        return false;
    return CNeoPersist::SetProperty(tag, type, value);
}

void CNeoCollection::ReleaseChild(CNeoPersist* child)
{
    ReleaseEntry(IndexOf(child));
}

int32_t CNeoCollection::ForEach(NeoForEachFunction function, void* data, bool loadAll, int16_t depth)
{
    if (HoldsObjects()) {
        for (int16_t i = 0; i < GetCount(); ++i) {
            CNeoPersist* object = PeekEntryObject(i);
            if (!object && loadAll)
                object = GetEntryObject(i);
            if (!object)
                continue;
            if (int32_t result = object->ForEach(function, data, loadAll, depth))
                return result;
        }
    }
    return function ? CNeoPersist::ForEach(function, data, loadAll, depth) : 0;
}

void CNeoCollection::AssignMark()
{
    // A node's fID is its position or tree code, never an object ID: keep it from drawing one.
    NeoID saved = fID;
    fID = 1;
    try {
        CNeoPersist::AssignMark();
    } catch (...) {
        fID = saved;
        throw;
    }
    fID = saved;
}

void CNeoCollection::SetMark(NeoMark newMark)
{
    CNeoPersist::SetMark(newMark);
    if (fParent || !fMark)
        return;
    // The database header names the two roots it holds; follow a relocated root.
    if (fID == kNeoClassTreeCode)
        GetDatabase()->SetClassRoot(this, true);
    else if (fID == kNeoFreeListTreeCode)
        GetDatabase()->SetFreeListRoot(this);
}

int32_t CNeoCollection::ReadEntry(int16_t, CNeoStream&, int16_t)
{
    return 0;
}

void CNeoCollection::WriteEntry(int16_t, CNeoStream&) {}

CNeoCollection* CNeoCollection::RemoveAt(int16_t index)
{
    SelfHold hold(this);
    if (!fIterators)
        return RemoveEntry(index);

    CNeoTempIterator place(this, index);
    std::vector<CNeoIterator*> standing;
    for (CNeoIterator* it = fIterators; it; it = it->fNext)
        if (it != &place && it->fPosition == index)
            standing.push_back(it);
    bool stuck = false;
    for (CNeoIterator* it : standing) {
        if (it->StepOffCurrent()) {
            stuck = true;
            break;
        }
    }
    if (stuck) {
        // Some iterator has nowhere else to go: every iterator of this collection loses its tree.
        while (fIterators) {
            CNeoIterator* it = fIterators;
            it->Detach();
            it->fState = kNeoIterNoTree;
        }
        return RemoveEntry(index);
    }
    return place.GetLeaf()->RemoveEntry(place.GetPosition());
}

CNeoCollection* CNeoCollection::Locate(CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
{
    const int16_t count = GetCount();
    index = 0;
    if (count == 0) {
        relation = kNeoBelow;
        match = kNeoBelow;
        return nullptr;
    }
    if (!select) {
        relation = kNeoEqual;
        match = kNeoEqual;
        return this;
    }
    // An entry of plain values is compared by the select from its values (see NeoEntryValues);
    // any other through this collection.
    NeoEntryValues values;
    auto compare = [&](int16_t at, int16_t& entryRelation) -> int16_t {
        int16_t entryMatch = kNeoBetween;
        if (GetEntryValues(at, values) && select->CompareValues(values, entryRelation, entryMatch)) {
#ifndef NDEBUG
            int16_t checkRelation = entryRelation;
            const int16_t checkMatch = select->Compare(this, at, checkRelation);
            assert(checkRelation == entryRelation && checkMatch == entryMatch);
#endif
            return entryMatch;
        }
        return select->Compare(this, at, entryRelation);
    };
    match = compare(0, relation);
    if (relation != kNeoBelow)
        return this; // the key lies at or before the first entry
    if (count == 1) {
        index = 1;
        return this;
    }
    index = count - 1;
    match = compare(index, relation);
    if (relation == kNeoEqual)
        return this;
    if (relation != kNeoAbove) {
        index = count;
        return this;
    }
    // The key lies between the first and the last entry.
    relation = kNeoBetween;
    match = kNeoBetween;
    if (count == 2) {
        index = 1;
        return this;
    }
    int16_t low = 1;
    int16_t high = count - 1;
    for (;;) {
        int16_t middle = static_cast<int16_t>((low + high) / 2);
        index = middle;
        int16_t probeRelation = kNeoBetween;
        compare(middle, probeRelation);
        if (probeRelation == kNeoBetween)
            break;
        if (probeRelation == kNeoEqual) {
            relation = kNeoEqual;
            match = kNeoEqual;
            break;
        }
        if (probeRelation == kNeoBelow) {
            low = middle + 1;
            if (high <= low) {
                index = middle + 1;
                break;
            }
        } else {
            high = middle;
            if (middle <= low)
                break;
        }
    }
    return this;
}

int16_t CNeoCollection::IndexOf(const CNeoPersist*) const
{
    return -1;
}

bool CNeoCollection::GetEntryValue(int16_t index, NeoTag tag, NeoTag type, void* value)
{
    CNeoPersist* object = GetEntryObject(index);
    return object && object->GetProperty(tag, type, value);
}

CNeoCollection* CNeoCollection::GetNextNode(int16_t)
{
    return nullptr;
}

CNeoCollection* CNeoCollection::GetPreviousNode(int16_t)
{
    return nullptr;
}

CNeoPersist* CNeoCollection::GetEntryObject(int16_t)
{
    return nullptr;
}

CNeoPersist* CNeoCollection::PeekEntryObject(int16_t)
{
    return nullptr;
}

CNeoCollection* CNeoCollection::AddObject(int16_t, CNeoPersist*)
{
    return nullptr;
}

int32_t CNeoCollection::DeleteTemporaries(bool)
{
    return 0;
}

void CNeoCollection::AdoptEntry(int16_t) {}

void CNeoCollection::SetEntry(int16_t, const void*, bool) {}

CNeoCollection* CNeoCollection::ReadNode(NeoClassID classID, NeoMark mark, CNeoPersist* parent, NeoID id)
{
    // The node's bytes come in one read of the file, apart from its page cache (see
    // FillReadBuffer): the leaves and inner nodes of every index but the class index fit. A purge
    // writes an ID index leaf just before the objects it lists, and an object is nearly always
    // looked up in that leaf to be read next: an ID index leaf is read further on and the bytes
    // are kept for it (the stream lets them go itself when anything newer comes).
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    CNeoFileStream* fileStream = database != nullptr ? database->GetStream() : nullptr;
    // Nodes met going forward a little way apart (a scan in key order over leaves placed in key
    // order) come several to a read, and the bytes are kept for the next ones.
    const bool objectsAhead = classID == kNeoIDIndexClassID;
    bool scanning = false;
    if (fileStream != nullptr) {
        fileStream->PrefetchNodeEnds(mark);
        size_t ahead = fileStream->NodeReadAheadBytes(classID, mark);
        scanning = ahead > CNeoFileStream::kLongReadAheadBytes;
        if (objectsAhead)
            ahead = std::max(ahead, CNeoFileStream::kLongReadAheadBytes);
        fileStream->FillReadBuffer(mark, ahead);
    }
    const bool leaf = NeoIsLeafAt(mark);
    if (fileStream != nullptr && leaf)
        fileStream->NoteLeafRead(classID, mark);
    struct DropAhead {
        CNeoFileStream* stream;
        ~DropAhead()
        {
            if (stream != nullptr)
                stream->DropReadAhead();
        }
    } dropAhead{(objectsAhead && leaf) || scanning ? nullptr : fileStream};
    NeoClassID makeClass = leaf ? classID : kNeoInodeClassID;
    CNeoMetaClass* meta = GetMetaClass(makeClass);
    CNeoPersist* made = meta && meta->GetCreator() ? meta->GetCreator()() : nullptr;
    CNeoCollection* node = made ? made->AsCollection() : nullptr;
    if (!node) {
        // A stored tree names a class that makes no index node: the file is not ours to trust.
        if (made)
            made->Release();
        throw CException(28787, static_cast<int32_t>(mark));
    }
    node->fMark = mark;
    node->fParent = parent;
    node->fID = id;
    try {
        CNeoStream& stream = NeoDatabaseStream(CNeoDatabase::GetCurrent());
        node->ReadObject(stream, kNeoObjectTag);
        // Resident again, the node answers for itself (and may change).
        CNeoDatabase::GetCurrent()->GetStream()->ForgetNodeEnds(mark);
    } catch (...) {
        node->fParent = nullptr;
        node->Release();
        throw;
    }
    return node;
}

bool NeoLocateBetweenEnds(CNeoCollection& probe, int16_t count, CNeoSelect* select, int16_t& index, int16_t& relation,
                          int16_t& match)
{
    const auto inProbe = [&](int16_t end, int16_t& endRelation, int16_t& endMatch) {
        endMatch = select->Compare(&probe, end, endRelation);
        return true;
    };
    return NeoLocateBetweenEndsBy(count, inProbe, index, relation, match) == 1;
}

int NeoLocateBetweenEndValues(const NeoEntryValues& first, const NeoEntryValues& last, int16_t count,
                              CNeoSelect* select, int16_t& index, int16_t& relation, int16_t& match)
{
    const auto byValues = [&](int16_t end, int16_t& endRelation, int16_t& endMatch) {
        return select->CompareValues(end == 0 ? first : last, endRelation, endMatch);
    };
    return NeoLocateBetweenEndsBy(count, byValues, index, relation, match);
}

CNeoCollection* CNeoCollection::LocateExact(CNeoCollection* collection, CNeoSelect* select, int16_t& index)
{
    int16_t relation = kNeoBetween;
    int16_t match = kNeoBetween;
    CNeoCollection* found = collection->Locate(select, index, relation, match);
    return relation == kNeoEqual ? found : nullptr;
}

CNeoCollection* CNeoCollection::NextLeaf(CNeoCollection* node)
{
    if (node->GetFlag(kNeoRoot) || !node->fParent)
        return nullptr;
    // A walk in key order: the leaves after this one are read with it when they lie close by.
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    CNeoFileStream::SteppingScope stepping(database != nullptr ? database->GetStream() : nullptr);
    CNeoCollection* parent = node->fParent ? node->fParent->AsCollection() : nullptr;
    if (!parent)
        return nullptr;
    CNeoCollection* next = parent->GetNextNode(static_cast<int16_t>(node->fID));
    if (!next || next->GetFlag(kNeoLeaf))
        return next;
    return next->FirstLeaf();
}

CNeoCollection* CNeoCollection::PreviousLeaf(CNeoCollection* node)
{
    if (node->GetFlag(kNeoRoot) || !node->fParent)
        return nullptr;
    CNeoCollection* parent = node->fParent ? node->fParent->AsCollection() : nullptr;
    if (!parent)
        return nullptr;
    CNeoCollection* previous = parent->GetPreviousNode(static_cast<int16_t>(node->fID));
    if (!previous || previous->GetFlag(kNeoLeaf))
        return previous;
    return previous->LastLeaf();
}

CNeoCollection* CNeoCollection::GetTreeRoot(CNeoCollection* node)
{
    while (!node->GetFlag(kNeoRoot) && node->fParent) {
        CNeoCollection* parent = node->fParent ? node->fParent->AsCollection() : nullptr;
        if (!parent)
            break;
        node = parent;
    }
    return node;
}

void CNeoCollection::MoveEntries(CNeoCollection* source, int16_t sourceIndex, CNeoCollection* target,
                                 int16_t targetIndex, int16_t count, int16_t step)
{
    if (count <= 0)
        return;
    if (!target->MovePlainEntries(source, sourceIndex, targetIndex, count)) {
        if (step > 0) {
            for (int16_t f = 0; f < count; ++f) {
                target->SetEntry(targetIndex + f, source->GetEntry(sourceIndex + f), false);
                target->AdoptEntry(targetIndex + f);
            }
        } else {
            for (int16_t f = count - 1; f >= 0; --f) {
                target->SetEntry(targetIndex + f, source->GetEntry(sourceIndex + f), false);
                target->AdoptEntry(targetIndex + f);
            }
        }
    }
    std::vector<CNeoIterator*> moving;
    for (CNeoIterator* it = source->fIterators; it; it = it->fNext)
        if (it->fPosition >= sourceIndex && it->fPosition < sourceIndex + count)
            moving.push_back(it);
    for (CNeoIterator* it : moving)
        it->MoveTo(target, static_cast<int16_t>(targetIndex + it->fPosition - sourceIndex));
}
