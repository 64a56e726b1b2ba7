// Class-wide searches: walking the class hierarchy, choosing the key whose index serves a select,
// and scanning indexes for the matching objects.
#include "Main/ObjectStore/CNeoClass.h"

#include <algorithm>
#include <memory>

#include "Main/ObjectStore/CNeoClassSelect.h"
#include "Main/ObjectStore/CNeoComplexSelect.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoInode.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ObjectStore/CNeoSelect.h"
#include "Main/ObjectStore/CNeoSubclass.h"
#include "Main/ObjectStore/NeoMemory.h"
#include "Main/ObjectStore/NeoRef.h"

namespace {

// The classes on the walks under way, the innermost frame's from frameStart on. A frame marks
// where it starts rather than setting the list aside: every search by key opens one, and an
// emptied list took an allocation again at the first class of the walk.
struct WalkState {
    std::vector<NeoClassID> classes;
    size_t frameStart = 0;
};

WalkState& ClassesBeingWalked()
{
    static WalkState state;
    return state;
}

int32_t VisitClass(CNeoClass* node, int16_t i, NeoClassID parentClass, bool forward, bool recurse,
                   CNeoClass::ClassVisitor visitor, void* data)
{
    NeoRef hold(node);
    const NeoClassID classID = node->EntryAt(i).classID;
    CNeoClass::WalkGuard guard(classID);
    if (!guard.Entered())
        return 0;
    NeoObjectClassScope objectClass(classID);
    int32_t result = visitor(node, i, parentClass, data);
    if (result == 0 && recurse) {
        // The visitor may have changed the class index: find the entry again.
        int16_t again = 0;
        if (CNeoClass* current = CNeoClass::FindClassEntry(classID, again, false))
            result = CNeoClass::ForEachSubclassOf(current, again, forward, 0, visitor, data);
    }
    return result;
}

struct SearchContext {
    CNeoSelect* select;
    int16_t depth;
    CNeoClass::IndexVisitor visitor;
    void* data;
    std::vector<CNeoPersist*>* list;
    bool withSubclasses;
    std::vector<NeoClassID> searched;
    std::unique_ptr<CNeoAndSelect> combined;
    CNeoClassSelect* classTerm = nullptr;
    CNeoPersist* found = nullptr;
    int32_t result = 0;
};

// Reports one entry that matched: to the caller's visitor, into the list, or as the object found.
int32_t Report(SearchContext& context, CNeoCollection* node, int16_t index)
{
    if (context.visitor)
        return context.visitor(node, index, context.depth, context.data);
    CNeoPersist* object = node->GetEntryObject(index);
    if (!object)
        return 0;
    object->Retain();
    if (context.list) {
        context.list->push_back(object);
        return 0;
    }
    context.found = object;
    return 1;
}

struct MatchContext {
    SearchContext* search;
    CNeoSelect* select;
};

int32_t MatchEntry(CNeoCollection* node, int16_t index, int16_t, void* data)
{
    auto* context = static_cast<MatchContext*>(data);
    if (context->select) {
        int16_t relation = kNeoBetween;
        if (context->select->Compare(node, index, relation) != kNeoEqual)
            return 0;
    }
    return Report(*context->search, node, index);
}

// Reports the entries equal to the select from `index` of `leaf` on in `direction`, across leaves,
// stopping at the first entry outside the select's range.
int32_t ScanRun(SearchContext& context, CNeoCollection* leaf, int16_t index, int16_t direction, CNeoSelect* select)
{
    // Reporting an entry loads its object, which may purge to the memory budget and let go of
    // any leaf nothing holds: a run that had gone on into the next leaf read that leaf freed
    // (records of one key spread over several leaves, under a small budget). The leaf the run
    // stands in is held.
    NeoRef held(leaf);
    for (;;) {
        if (direction < 0 ? index < 0 : index >= leaf->GetCount()) {
            leaf = direction < 0 ? CNeoCollection::PreviousLeaf(leaf) : CNeoCollection::NextLeaf(leaf);
            if (!leaf)
                return 0;
            held = NeoRef(leaf);
            index = direction < 0 ? static_cast<int16_t>(leaf->GetCount() - 1) : 0;
            continue;
        }
        int16_t relation = kNeoBetween;
        const int16_t match = select->Compare(leaf, index, relation);
        if (relation != kNeoEqual)
            return 0;
        if (match == kNeoEqual)
            if (int32_t result = Report(context, leaf, index))
                return result;
        index = static_cast<int16_t>(index + direction);
    }
}

// Every entry equal to the select lies next to the located position: backward from it, then
// forward after it, each direction stopping at the first entry that is not equal.
int32_t ScanFrom(SearchContext& context, CNeoCollection* node, int16_t position, CNeoSelect* select)
{
    NeoRef hold(node);
    if (int32_t result = ScanRun(context, node, position, -1, select))
        return result;
    return ScanRun(context, node, static_cast<int16_t>(position + 1), 1, select);
}

bool Contains(const std::vector<NeoClassID>& set, NeoClassID classID)
{
    return std::find(set.begin(), set.end(), classID) != set.end();
}

// Searches the objects of one class that this database's own indexes hold.
int32_t SearchClassHere(CNeoClass* node, int16_t i, SearchContext& context)
{
    NeoRef hold(node);
    const NeoClassID classID = node->EntryAt(i).classID;

    int16_t keyIndex = 0;
    NeoClassID owner = classID;
    bool served = false;
    if (context.select) {
        served = CNeoClass::ChooseKey(node, i, context.searched.data(), static_cast<int16_t>(context.searched.size()),
                                      context.select, keyIndex, owner);
        if (!served && Contains(context.searched, owner))
            return 0; // this class's objects were in a shared index searched already
        if (!served)
            keyIndex = 0;
    }

    // The record holding the chosen key's index.
    CNeoClass* ownerNode = node;
    int16_t ownerIndex = i;
    int16_t ownerKey = keyIndex;
    const CNeoClass::KeyRecord chosen = node->EntryAt(i).keys[keyIndex];
    if (chosen.keyOwnerID != classID) {
        ownerNode = CNeoClass::FindClassEntry(chosen.keyOwnerID, ownerIndex, false);
        ownerKey = ownerNode ? CNeoClass::FindKeyRecord(ownerNode, ownerIndex, chosen.indexClassID, chosen.keyTag) : -1;
    }
    if (!ownerNode || ownerKey < 0 || ownerNode->EntryAt(ownerIndex).keys[ownerKey].unusable) {
        ownerNode = node;
        ownerIndex = i;
        ownerKey = 0;
        keyIndex = 0;
        served = false;
    }
    const CNeoClass::KeyRecord key = ownerNode->EntryAt(ownerIndex).keys[ownerKey];
    NeoObjectClassScope objectClass(classID);
    NeoNodeClassScope nodeClass(key.indexClassID);
    NeoKeyTagScope keyTag(key.keyTag);
    CNeoCollection* root = CNeoClass::GetKeyRoot(ownerNode, ownerIndex, ownerKey, false);
    if (!root)
        return 0;
    NeoRef holdRoot(root);

    // A shared index also holds other classes' objects: filter by class.
    CNeoSelect* select = context.select;
    if (ownerKey != 0 && CNeoClass::GetKeySharers(ownerNode, ownerIndex, ownerKey) >= 2) {
        if (context.withSubclasses)
            context.searched.push_back(key.keyOwnerID);
        if (!context.combined) {
            auto* classTerm = new CNeoClassSelect(classID, context.withSubclasses);
            context.combined = std::make_unique<CNeoAndSelect>(context.select);
            context.combined->AddTerm(classTerm);
            context.classTerm = classTerm;
        }
        context.classTerm->SetClassID(classID);
        select = context.combined.get();
    }

    int32_t result = 0;
    if (served && select) {
        int16_t position = 0;
        if (CNeoCollection* found = CNeoCollection::LocateExact(root, select, position))
            result = ScanFrom(context, found, position, select);
    } else {
        MatchContext match{&context, select};
        result = CNeoClass::ScanIndex(root, nullptr, &MatchEntry, &match);
    }
    // Collecting into a list goes on through every class.
    if (context.list && !context.visitor && context.withSubclasses)
        return 0;
    return result;
}

// The objects of a class routed to another file are filed in that file's indexes, not in ours: the
// class is searched there too, with that file current. Shared indexes there are that file's own,
// so the set of owners searched starts empty; the home file's own routing is not followed (two
// files naming each other would loop).
int32_t SearchClassInHome(NeoClassID classID, NeoID homeReference, SearchContext& context)
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    CNeoDatabase* home = nullptr;
    {
        CNeoClass::WalkFrame frame;
        home = database != nullptr ? database->ResolveLocation(homeReference) : nullptr;
    }
    if (home == nullptr || home == database || !home->IsOpen())
        return 0;
    NeoDatabaseScope current(home);
    NeoIndexDatabaseScope index(home);
    int16_t i = 0;
    CNeoClass* node = CNeoClass::FindClassEntry(classID, i, false);
    if (node == nullptr)
        return 0;
    std::vector<NeoClassID> searched;
    searched.swap(context.searched);
    int32_t result = 0;
    try {
        result = SearchClassHere(node, i, context);
    } catch (...) {
        searched.swap(context.searched);
        throw;
    }
    searched.swap(context.searched);
    return result;
}

int32_t FindObjectsVisitor(CNeoClass* node, int16_t i, NeoClassID, void* data)
{
    auto& context = *static_cast<SearchContext*>(data);
    NeoRef hold(node);
    const NeoClassID classID = node->EntryAt(i).classID;
    const NeoID homeReference = node->EntryAt(i).homeDatabase;
    // Objects filed here before the class was routed elsewhere come first.
    if (int32_t result = SearchClassHere(node, i, context))
        return result;
    if (homeReference == 0)
        return 0;
    const int32_t result = SearchClassInHome(classID, homeReference, context);
    if (context.list && !context.visitor && context.withSubclasses)
        return 0;
    return result;
}

// FindObjects for one object by its ID in a class of this file alone (no subclasses, no home file,
// no visitor or list): its ID index searched directly, as SearchClassHere searches it for such a
// select (key 0 serves it; the run of equal entries is the one entry). Each lookup by ID, and each
// removal that looks its object up first, went through the walk over the class, its key choice and
// the run's scan, a few calls each and a quarter of the lookup's instructions. False when the search
// must go the whole way: any other select or class, or an entry whose object is not at hand.
bool FindOneByID(NeoClassID classID, CNeoSelect* select, CNeoPersist*& found)
{
    found = nullptr;
    NeoPlainKey plain;
    if (select == nullptr || select->AsAndSelect() != nullptr || !select->GetPlainKey(plain) ||
        plain.form != NeoPlainKey::kID || plain.mask != kNeoEqual || plain.valueAny)
        return false;
    if (CNeoDatabase::GetCurrent() == nullptr)
        return false;
    int16_t i = 0;
    CNeoClass* node = nullptr;
    {
        NeoNodeClassScope classTree(kNeoClassTreeCode);
        node = CNeoClass::FindClassEntry(classID, i, false);
    }
    if (node == nullptr)
        return false;
    NeoRef hold(node);
    const CNeoClass::Entry& entry = node->EntryAt(i);
    if (entry.homeDatabase != 0 || entry.keyCount == 0)
        return false;
    const CNeoClass::KeyRecord key = entry.keys[0];
    if (key.keyOwnerID != classID || key.indexClassID != kNeoIDIndexClassID || key.unusable)
        return false;
    CNeoClass::WalkGuard guard(classID);
    if (!guard.Entered())
        return true;  // the walk under way holds the class: the search finds nothing, as VisitClass does
    NeoObjectClassScope objectClass(classID);
    NeoNodeClassScope nodeClass(key.indexClassID);
    NeoKeyTagScope keyTag(key.keyTag);
    CNeoCollection* root = CNeoClass::GetKeyRoot(node, i, 0, false);
    if (root == nullptr)
        return true;
    NeoRef holdRoot(root);
    int16_t position = 0;
    CNeoCollection* leaf = CNeoCollection::LocateExact(root, select, position);
    if (leaf == nullptr)
        return true;
    NeoRef holdLeaf(leaf);
    CNeoPersist* object = leaf->GetEntryObject(position);
    if (object == nullptr)
        return false;
    object->Retain();
    found = object;
    return true;
}

} // namespace

CNeoClass::WalkGuard::WalkGuard(NeoClassID classID)
{
    WalkState& state = ClassesBeingWalked();
    std::vector<NeoClassID>& classes = state.classes;
    constexpr size_t kDeepest = 64;
    const auto frame = classes.begin() + static_cast<std::ptrdiff_t>(state.frameStart);
    fEntered = classes.size() - state.frameStart < kDeepest && std::find(frame, classes.end(), classID) == classes.end();
    if (fEntered)
        classes.push_back(classID);
}

CNeoClass::WalkGuard::~WalkGuard()
{
    if (fEntered)
        ClassesBeingWalked().classes.pop_back();
}

CNeoClass::WalkFrame::WalkFrame() : fOuterStart(ClassesBeingWalked().frameStart)
{
    WalkState& state = ClassesBeingWalked();
    state.frameStart = state.classes.size();
}

CNeoClass::WalkFrame::~WalkFrame()
{
    // The guards inside the frame have left it by now (they live in narrower scopes).
    WalkState& state = ClassesBeingWalked();
    state.classes.resize(state.frameStart);
    state.frameStart = fOuterStart;
}

int32_t CNeoClass::ForEachSubclassOf(CNeoClass* node, int16_t i, bool forward, NeoClassID startAfter,
                                     ClassVisitor visitor, void* data)
{
    CNeoCollection* list = GetSubclassRoot(node, i, false);
    if (!list)
        return 0;
    NeoRef hold(list);
    return CNeoSubclass::ForEachSubclass(list, forward, startAfter, visitor, data);
}

int32_t CNeoClass::ForEachClass(NeoClassID classID, NeoClassID parentClass, bool forward, bool recurse,
                                ClassVisitor visitor, void* data)
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (!database)
        return 0;
    NeoNodeClassScope nodeClass(kNeoClassTreeCode);
    auto* root = NeoAsCollection(database->GetClassRoot(false));
    if (!root)
        return 0;
    if (classID) {
        int16_t i = 0;
        CNeoClass* node = FindClassEntry(classID, i, false);
        return node ? VisitClass(node, i, parentClass, forward, recurse, visitor, data) : 0;
    }
    // Every class of the index, read first: visitors may register classes.
    std::vector<NeoClassID> classes;
    for (CNeoCollection* leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf(); leaf; leaf = NextLeaf(leaf))
        for (int16_t e = 0; e < leaf->GetCount(); ++e)
            classes.push_back(static_cast<Entry*>(leaf->GetEntry(e))->classID);
    if (!forward)
        std::reverse(classes.begin(), classes.end());
    for (NeoClassID each : classes) {
        int16_t i = 0;
        if (CNeoClass* node = FindClassEntry(each, i, false))
            if (int32_t result = VisitClass(node, i, parentClass, forward, recurse, visitor, data))
                return result;
    }
    return 0;
}

int32_t CNeoClass::ApplyToClass(NeoClassID classID, ClassVisitor visitor, void* data)
{
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node)
        return 0;
    NeoObjectClassScope objectClass(classID);
    return visitor(node, i, 0, data);
}

int32_t CNeoClass::ScanClass(CNeoPersist* startObject, NeoClassID classID, int16_t keyIndex, bool withSubclasses,
                             IndexVisitor visitor, void* data)
{
    if (startObject)
        classID = startObject->GetClassID();
    WalkGuard guard(classID);
    if (!guard.Entered())
        return 0;
    int16_t i = 0;
    CNeoClass* node = FindClassEntry(classID, i, false);
    if (!node || keyIndex < 0 || keyIndex >= node->fEntries[i].keyCount)
        return 0;
    NeoRef hold(node);
    int32_t result = 0;
    {
        const KeyRecord key = node->fEntries[i].keys[keyIndex];
        CNeoClass* ownerNode = node;
        int16_t ownerIndex = i;
        int16_t ownerKey = keyIndex;
        if (key.keyOwnerID != classID) {
            ownerNode = FindClassEntry(key.keyOwnerID, ownerIndex, false);
            ownerKey = ownerNode ? FindKeyRecord(ownerNode, ownerIndex, key.indexClassID, key.keyTag) : -1;
        }
        // A start object kept in the class's home file is not in this file's index of the class.
        const bool startsInHome = startObject != nullptr && keyIndex == 0 && node->fEntries[i].homeDatabase != 0 &&
                                  startObject->GetDatabase() != CNeoDatabase::GetCurrent();
        if (ownerNode && ownerKey >= 0 && !startsInHome) {
            NeoObjectClassScope objectClass(classID);
            NeoNodeClassScope nodeClass(key.indexClassID);
            NeoKeyTagScope keyTag(key.keyTag);
            if (CNeoCollection* root = GetKeyRoot(ownerNode, ownerIndex, ownerKey, false))
                result = ScanIndex(root, startObject, visitor, data);
        }
    }
    // Key 0 of a class routed to another file goes on in that file's own index of the class.
    if (result == 0 && keyIndex == 0)
        result = ScanClassInHome(node, i, startObject, visitor, data);
    if (result == 0 && withSubclasses)
        if (CNeoCollection* list = GetSubclassRoot(node, i, false))
            result = CNeoSubclass::FindInSubclasses(list, keyIndex, visitor, data);
    return result;
}

int32_t CNeoClass::VisitHomeKeyZero(NeoID homeReference, NeoClassID classID, const HomeRootVisitor& visit)
{
    CNeoDatabase* database = CNeoDatabase::GetCurrent();
    if (homeReference == 0 || database == nullptr)
        return 0;
    CNeoDatabase* home = nullptr;
    {
        WalkFrame frame;
        home = database->ResolveLocation(homeReference);
    }
    if (home == nullptr || home == database || !home->IsOpen())
        return 0;
    NeoDatabaseScope current(home);
    NeoIndexDatabaseScope index(home);
    WalkFrame frame;
    int16_t h = 0;
    CNeoClass* homeNode = FindClassEntry(classID, h, false);
    if (homeNode == nullptr || homeNode->fEntries[h].keyCount == 0)
        return 0;
    NeoRef hold(homeNode);
    const KeyRecord key = homeNode->fEntries[h].keys[0];
    NeoObjectClassScope objectClass(classID);
    NeoNodeClassScope nodeClass(key.indexClassID);
    NeoKeyTagScope keyTag(key.keyTag);
    CNeoCollection* root = GetKeyRoot(homeNode, h, 0, false);
    return root != nullptr ? visit(home, root) : 0;
}

int32_t CNeoClass::ScanClassInHome(CNeoClass* node, int16_t i, CNeoPersist* startObject, IndexVisitor visitor,
                                   void* data)
{
    return VisitHomeKeyZero(node->fEntries[i].homeDatabase, node->fEntries[i].classID,
                            [&](CNeoDatabase* home, CNeoCollection* root) {
                                // A start object of this file was passed already; one of the home
                                // file starts the scan there.
                                CNeoPersist* start = startObject != nullptr && startObject->GetDatabase() == home
                                                         ? startObject
                                                         : nullptr;
                                return ScanIndex(root, start, visitor, data);
                            });
}

int32_t CNeoClass::ScanIndex(CNeoCollection* root, CNeoPersist* startObject, IndexVisitor visitor, void* data)
{
    NeoRef hold(root);
    NeoNodeClassScope nodeClass(root->fID);
    CNeoCollection* leaf = nullptr;
    int16_t index = 0;
    if (startObject) {
        CNeoMetaClass* meta = GetMetaClass(root->fID);
        std::unique_ptr<CNeoSelect> select;
        if (meta && meta->GetKeyFactory())
            select.reset(static_cast<CNeoSelect*>(meta->GetKeyFactory()(NeoFourCC("ngky"), startObject, nullptr, nullptr)));
        if (!select)
            return 0;
        leaf = LocateExact(root, select.get(), index);
        if (!leaf)
            return 0;
    } else {
        leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf();
    }
    while (leaf) {
        for (; index < leaf->GetCount(); ++index)
            if (int32_t result = visitor(leaf, index, 0, data))
                return result;
        NeoRef passed(leaf);  // reading the next leaf may purge
        CNeoCollection* next = NextLeaf(leaf);
        // A scan in a store larger than its budget reads every leaf once: one it has passed goes
        // at once while memory is short, rather than staying for the purges that make room for
        // the next leaves, which walked every inner node in memory (a fifth of a scan of a 10^6-
        // object store under 8 MiB). Leaves holding objects stay: the visitor may hold those.
        const size_t budget = NeoGetMemoryBudget();
        const bool memoryShort = NeoBytesInUse() + budget / 8 > budget;
        auto* parent = memoryShort && !leaf->HoldsObjects() ? dynamic_cast<CNeoInode*>(leaf->fParent) : nullptr;
        const auto at = static_cast<int16_t>(leaf->fID);
        passed = NeoRef();
        if (parent != nullptr && parent->GetLoadedChild(at) == leaf)
            (void)parent->LetGoOfLeaf(at);
        leaf = next;
        index = 0;
    }
    return 0;
}

intptr_t CNeoClass::FindObjects(NeoClassID classID, CNeoSelect* select, bool withSubclasses, IndexVisitor visitor,
                                void* data, std::vector<CNeoPersist*>* list, int16_t depth)
{
    if (!visitor && !list && !withSubclasses) {
        CNeoPersist* found = nullptr;
        if (FindOneByID(classID, select, found))
            return reinterpret_cast<intptr_t>(found);
    }
    SearchContext context{select, depth, visitor, data, list, withSubclasses, {}, nullptr, nullptr, nullptr, 0};
    int32_t result = 0;
    try {
        result = ForEachClass(classID, 0, true, withSubclasses, &FindObjectsVisitor, &context);
    } catch (...) {
        // The caller's select is the combination's first term: it stays with the caller.
        if (context.combined)
            context.combined->RemoveTerm(0);
        if (context.found)
            context.found->Release();
        throw;
    }
    if (context.combined)
        context.combined->RemoveTerm(0);
    if (!visitor && !list)
        return reinterpret_cast<intptr_t>(context.found);
    return result;
}

bool CNeoClass::ChooseKey(CNeoClass* node, int16_t i, const NeoClassID* searched, int16_t searchedCount,
                          CNeoSelect* select, int16_t& keyIndex, NeoClassID& ownerClass)
{
    const Entry& entry = node->fEntries[i];
    auto* andSelect = select ? select->AsAndSelect() : nullptr;
    const bool reorder = andSelect && andSelect->GetReorder();
    const int16_t prefix = andSelect ? andSelect->GetPrefixCount() : 0;
    const int16_t whole = andSelect ? std::max<int16_t>(prefix, 1) : 1;

    auto served = [&](int16_t k) -> int16_t {
        const KeyRecord& key = entry.keys[k];
        CNeoMetaClass* meta = GetMetaClass(key.indexClassID);
        if (!meta || !meta->GetKeyFactory())
            return 0;
        NeoNodeClassScope nodeClass(key.indexClassID);
        NeoKeyTagScope keyTag(key.keyTag);
        return static_cast<int16_t>(reinterpret_cast<intptr_t>(meta->GetKeyFactory()(NeoFourCC("ncsp"), select, nullptr, nullptr)));
    };

    int16_t best = 0;
    int16_t bestKey = -1;
    bool bestReordered = false;
    NeoClassID lastOwner = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !(reorder && best < prefix))
            break;
        if (andSelect)
            andSelect->SetReorder(pass == 1);
        for (int16_t k = 0; k < entry.keyCount; ++k) {
            if (entry.keys[k].keyOwnerID == 0)
                continue;
            lastOwner = entry.keys[k].keyOwnerID;
            const int16_t count = served(k);
            if (count > best) {
                best = count;
                bestKey = k;
                bestReordered = pass == 1;
            }
            if (best >= whole)
                break;
        }
    }
    if (andSelect) {
        // Leave the terms ordered, and the prefix counted, for the key chosen.
        if (bestKey >= 0) {
            andSelect->SetReorder(bestReordered);
            served(bestKey);
        }
        andSelect->SetReorder(reorder);
        if (reorder)
            andSelect->SetPrefixCount(best);
    }
    if (bestKey < 0) {
        ownerClass = searchedCount > 0 ? lastOwner : 0;
        return false;
    }
    keyIndex = bestKey;
    ownerClass = entry.keys[bestKey].keyOwnerID;
    return std::find(searched, searched + searchedCount, ownerClass) == searched + searchedCount;
}

NeoClassID CNeoClass::FindSharedKeyClass(NeoClassID searchedClass, NeoClassID, NeoClassID, NeoTag, int16_t)
{
    // Every class sharing the index below the searched class inherits from it, so the searched
    // class itself (with its subclasses) selects exactly the objects that belong to the search.
    return searchedClass;
}
