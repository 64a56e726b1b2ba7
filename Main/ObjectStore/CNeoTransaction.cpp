// Transactions: the dirty objects of a database between two commits.
#include "Main/ObjectStore/CNeoTransaction.h"

#include "Main/ObjectStore/CNeoCollection.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoStream.h"

#include <algorithm>
#include <vector>

namespace {
int32_t gSerialCounter = 0;
}

CNeoTransaction::CNeoTransaction(CNeoDatabase* database, CNeoTransaction* parent, int32_t serial)
    : fSerial(serial != 0 ? serial : ++gSerialCounter), fDatabase(database), fParent(parent)
{
    if (parent == nullptr)
        return;
    CNeoTransaction** link = &parent->fFirstChild;
    while (*link != nullptr)
        link = &(*link)->fNextSibling;
    *link = this;
}

CNeoTransaction::~CNeoTransaction()
{
    fLaundry.clear();
    while (fFirstChild != nullptr)
        delete fFirstChild;  // the child unlinks itself
    if (fParent != nullptr) {
        CNeoTransaction** link = &fParent->fFirstChild;
        while (*link != nullptr && *link != this)
            link = &(*link)->fNextSibling;
        if (*link == this)
            *link = fNextSibling;
    }
}

void CNeoTransaction::AddToTransaction(CNeoPersist* object, int16_t level)
{
    const bool wasBusy = fBusy;
    fBusy = true;
    const int16_t present = object->GetDirty();
    auto found = fLaundry.find(object);
    if (level == kNeoClean) {
        object->SetDirtyBits(kNeoClean);
        if (found != fLaundry.end()) {
            fLaundry.erase(found);  // may release the object: nothing touches it afterwards
            fDatabase->AdjustDirtyCount(-1);
        }
    } else {
        // A placed object that changes stays "placed": it still has never been written.
        const int16_t next = (present == kNeoPlaced && level == kNeoChanged) ? int16_t(kNeoPlaced) : level;
        object->SetDirtyBits(next);
        if (found == fLaundry.end()) {
            fLaundry.emplace(object, std::make_pair(fNextOrder++, NeoRef(object)));
            fDatabase->AdjustDirtyCount(1);
        }
        if (next == kNeoDeleted)
            fDeleted.push_back(object);
    }
    fBusy = wasBusy;
}

size_t CNeoTransaction::DropDeleted()
{
    if (fBusy || fCommitting)
        return 0;
    size_t dropped = 0;
    std::vector<const CNeoPersist*> kept;
    for (const CNeoPersist* candidate : fDeleted) {
        auto found = fLaundry.find(candidate);
        if (found == fLaundry.end())
            continue;
        CNeoPersist* object = found->second.second.Get();
        if (object->GetDirty() != kNeoDeleted || object->fMark != 0 || object->IsBusy())
            continue;
        // An index node that a merge or collapse took out of its tree is emptied first, and once
        // only the laundry holds it no tree names it: it goes too, without telling the node that
        // was its parent (issue 37: a removal of half a large store kept every such node
        // resident until the commit and stopped with -108). A node still holding entries stays.
        CNeoCollection* node = object->AsCollection();
        if (node != nullptr && node->GetCount() != 0)
            continue;
        if (object->fRefCnt != 1) {
            kept.push_back(candidate);
            continue;
        }
        if (node != nullptr)
            node->fParent = nullptr;
        object->SetDirtyBits(kNeoClean);
        fLaundry.erase(found);  // releases the object
        fDatabase->AdjustDirtyCount(-1);
        ++dropped;
    }
    fDeleted = std::move(kept);
    return dropped;
}

bool CNeoTransaction::CommitTransaction(CNeoStream& stream, int32_t option, bool force, bool relocate, bool revert)
{
    if (fBusy)
        return false;
    fCommitting = true;
    bool complete = true;
    for (CNeoTransaction* child = fFirstChild; child != nullptr; child = child->fNextSibling)
        complete = child->CommitTransaction(stream, option, force, relocate, revert) && complete;

    std::vector<std::pair<uint64_t, NeoRef>> ordered;
    ordered.reserve(fLaundry.size());
    for (auto& [object, entry] : fLaundry)
        ordered.push_back(entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    try {
        for (auto& [order, reference] : ordered) {
            CNeoPersist* object = reference.Get();
            if (revert) {
                object->Revert();
            } else if (!object->IsBusy()) {
                if (object->fMark != 0)
                    object->WriteObject(stream, NeoFourCC("obj "));
                object->SetDirtyBits(kNeoClean);
            }
            if (object->IsDirty()) {
                complete = false;
                continue;
            }
            if (fLaundry.erase(object) != 0)
                fDatabase->AdjustDirtyCount(-1);
        }
    } catch (...) {
        fCommitting = false;
        throw;
    }
    fCommitting = false;
    if (fLaundry.empty())
        fDeleted.clear();
    return complete;
}
