// The features of an item's data: two lists over the record's feature sub-records (the main list,
// kind 29, and the secondary list, kind 32), loaded on first use and kept in step with the bases.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/CPersistentAlignment.h"

#include <algorithm>

// The list is given this item as its owner, which is why DropFeatureLists detaches it before
// letting go.
HXCounted<CFeatureList> CPersistentAlignmentData::LoadFeatureList(std::int32_t relation)
{
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(this, GetDatabase()));
    list->LoadRecords(*GetDBRecord(), relation, relation == RecordRelation::kSecondFeatures);
    return list;
}

// The pointer is borrowed: the item holds the list, and DropFeatureLists releases it. A later call
// then loads a new list from the record.
CFeatureList* CPersistentAlignmentData::GetFeatureList()
{
    if (!fFeatureList)
        fFeatureList = LoadFeatureList(RecordRelation::kFeatures);
    return fFeatureList.Get();
}

CFeatureList* CPersistentAlignmentData::GetSecondaryFeatureList()
{
    if (!fSecondaryFeatureList)
        fSecondaryFeatureList = LoadFeatureList(RecordRelation::kSecondFeatures);
    return fSecondaryFeatureList.Get();
}

// The fragment test comes first, so any other item answers false without loading a list.
bool CPersistentAlignmentData::HasFeatures(bool filtered)
{
    return IsFragment() && GetFeatureList()->GetCount(!filtered) > 0;
}

bool CPersistentAlignmentData::HasSecondaryFeatures(bool filtered)
{
    return IsFragment() && GetSecondaryFeatureList()->GetCount(!filtered) > 0;
}

// With stored set, the sub-records are counted directly and no list is loaded.
std::int32_t CPersistentAlignmentData::CountFeatures(bool stored)
{
    return stored ? GetDBRecord()->CountFeatures() : GetFeatureList()->GetCount(false);
}

std::int32_t CPersistentAlignmentData::CountSecondaryFeatures(bool stored)
{
    return stored ? GetDBRecord()->CountSecondFeatures() : GetSecondaryFeatureList()->GetCount(false);
}

void CPersistentAlignmentData::AddFeatures(CFeatureList& features)
{
    GetFeatureList()->CopyFeaturesFrom(features);
}

void CPersistentAlignmentData::ClearFeatures()
{
    GetFeatureList()->RemoveAll();
}

// The list is recognised by its address, and one that is neither member stores nothing. That
// includes a list still loading, since the member is set only after LoadFeatureList returns.
void CPersistentAlignmentData::StoreFeatureRecord(const CFeatureList& list, CDBFeature& feature)
{
    if (&list == fSecondaryFeatureList.Get())
        GetDBRecord()->AddRelated(RecordRelation::kSecondFeatures, &feature);
    else if (&list == fFeatureList.Get())
        GetDBRecord()->AddRelated(RecordRelation::kFeatures, &feature);
}

void CPersistentAlignmentData::RemoveFeatureRecord(const CFeatureList& list, CDBFeature& feature)
{
    if (&list == fSecondaryFeatureList.Get())
        GetDBRecord()->RemoveSecondFeature(&feature);
    else if (&list == fFeatureList.Get())
        RemoveMainFeatureRecord(feature);
}

void CPersistentAlignmentData::RemoveMainFeatureRecord(CDBFeature& feature)
{
    GetDBRecord()->RemoveFeature(&feature);
}

// The main list stays and loses only its sorted cache, while the secondary one is dropped and read
// again on next use. Without a loaded main list nothing happens, even if the secondary one is
// loaded.
void CPersistentAlignmentData::RefreshFeatureList()
{
    if (!fFeatureList)
        return;
    fFeatureList->ClearSortedCache();
    if (fSecondaryFeatureList) {
        fSecondaryFeatureList->DetachOwner();
        fSecondaryFeatureList.Reset();
    }
}

std::int32_t CPersistentAlignmentData::GetFeatureDisplayLength() const
{
    return GetDBRecord()->GetTrimmedLength();
}

// Unlike StoreFeatureRecord, this takes every list other than the secondary one as the main list,
// including one still being loaded.
std::int32_t CPersistentAlignmentData::CountStoredFeatures(const CFeatureList& list) const
{
    return &list == fSecondaryFeatureList.Get() ? GetDBRecord()->CountSecondFeatures() : GetDBRecord()->CountFeatures();
}

void CPersistentAlignmentData::FeatureChanged()
{
    if (fFeatureList)
        fFeatureList->ClearSortedCache();
}

void CPersistentAlignmentData::TouchFeatureOwnerItem()
{
    if (fOwner)
        fOwner->Touch(nullptr);
}

// A list not yet loaded is loaded here if the record has features of its kind, so that an edit
// reaches them too; otherwise no empty list is created.
std::vector<CFeatureList*> CPersistentAlignmentData::FeatureListsInUse()
{
    std::vector<CFeatureList*> lists;
    if (fFeatureList || GetDBRecord()->CountFeatures() > 0)
        lists.push_back(GetFeatureList());
    if (fSecondaryFeatureList || GetDBRecord()->CountSecondFeatures() > 0)
        lists.push_back(GetSecondaryFeatureList());
    return lists;
}

bool CPersistentAlignmentData::ShiftFeaturesForInsert(std::int32_t index, std::int32_t count)
{
    bool changed = false;
    // The call stands left of the || on purpose: the other way round, a change in the main list
    // would skip the shift of the secondary one.
    for (CFeatureList* list : FeatureListsInUse())
        changed = list->ShiftForInsert(index, count) || changed;
    return changed;
}

bool CPersistentAlignmentData::RemoveFeaturesInRange(std::int32_t start, std::int32_t count)
{
    bool changed = false;
    // As in ShiftFeaturesForInsert, the call comes first so that both lists lose the range.
    for (CFeatureList* list : FeatureListsInUse())
        changed = list->RemoveInRange(start, count) || changed;
    return changed;
}

void CPersistentAlignmentData::DropFeatureLists()
{
    // Walks over the addresses of the two members, so that Reset empties the members themselves.
    // Detaching comes first because afterwards the list can no longer be reached from here.
    for (HXCounted<CFeatureList>* list : {&fFeatureList, &fSecondaryFeatureList}) {
        if (*list)
            (*list)->DetachOwner();
        list->Reset();
    }
}
