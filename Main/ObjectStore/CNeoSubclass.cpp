// Subclass lists: appending and walking the class IDs of a class's subclasses.
#include "Main/ObjectStore/CNeoSubclass.h"

#include <algorithm>

#include "Main/ObjectStore/CNeoMetaClass.h"

namespace {

CNeoPersist* MakeSubclass()
{
    return new CNeoSubclass;
}

} // namespace

void NeoRegisterSubclass()
{
    new CNeoMetaClass(kNeoSubclassClassID, 0, "CNeoSubclass", &MakeSubclass, nullptr, kNeoNullTag);
}

std::vector<NeoClassID> CNeoSubclass::ListedClasses(CNeoCollection* root)
{
    std::vector<NeoClassID> classes;
    if (!root)
        return classes;
    NeoNodeClassScope nodeClass(kNeoSubclassClassID);
    CNeoCollection* leaf = root->GetFlag(kNeoLeaf) ? root : root->FirstLeaf();
    for (; leaf; leaf = NextLeaf(leaf))
        for (int16_t i = 0; i < leaf->GetCount(); ++i)
            classes.push_back(static_cast<NeoIDEntry*>(leaf->GetEntry(i))->id);
    return classes;
}

int32_t CNeoSubclass::ForEachSubclass(CNeoCollection* root, bool forward, NeoClassID startAfter,
                                      CNeoClass::ClassVisitor visitor, void* data)
{
    // The list is read whole first: visitors may register classes and so append to it.
    std::vector<NeoClassID> classes = ListedClasses(root);
    if (!forward)
        std::reverse(classes.begin(), classes.end());
    auto start = classes.begin();
    if (startAfter) {
        auto found = std::find(classes.begin(), classes.end(), startAfter);
        if (found != classes.end())
            start = found + 1;
    }
    const NeoClassID parent = root->fID;
    for (auto it = start; it != classes.end(); ++it)
        if (int32_t result = CNeoClass::ForEachClass(*it, parent, forward, true, visitor, data))
            return result;
    return 0;
}

int32_t CNeoSubclass::FindInSubclasses(CNeoCollection* root, int16_t keyIndex, CNeoClass::IndexVisitor visitor,
                                       void* data)
{
    for (NeoClassID subclass : ListedClasses(root))
        if (int32_t found = CNeoClass::ScanClass(nullptr, subclass, keyIndex, true, visitor, data))
            return found;
    return 0;
}

CNeoCollection* CNeoSubclass::AppendSubclass(CNeoCollection* root, NeoClassID classID)
{
    NeoNodeClassScope nodeClass(kNeoSubclassClassID);
    CNeoCollection* last = root->GetFlag(kNeoLeaf) ? root : root->LastLeaf();
    if (!last)
        last = root;
    NeoIDEntry entry{classID};
    return last->InsertEntry(last->GetCount(), &entry, false);
}
