// Items that stand beside an item: the temporary fragment that shows its original bases, a linked
// data object, and a second item over a stored record that a data item refers to.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <algorithm>
#include <vector>

CPersistentAlignment* CPersistentAlignment::GetOriginalDataView()
{
    // A chromatogram has trace windows of its own; only original data made of bases gets a view.
    if (!fData->HasOriginalData())
        return nullptr;
    COriginalData* original = fData->GetOriginalData();
    if (!original || original->HasTrace())
        return nullptr;
    if (CPersistentAlignmentData* view = fData->GetOriginalDataViewData(); view && view->GetOwner())
        return view->GetOwner();

    auto made = HXCounted<CPersistentAlignment>::Adopt(NewPersistentAlignmentFrom(fData->GetDatabase(), this, false));
    if (!made)
        return nullptr;
    CPersistentAlignmentData& view = *made->GetData();
    CDBAlignment& record = *view.GetDBRecord();
    view.ClearFeatures();
    view.SetOriginalDataViewData(nullptr);
    view.SetOriginalDataView(true);
    view.SetViewParent(fData.Get());
    CDBOriginalData& originalRecord = *original->GetDBRecord();
    record.SetCreationDate(originalRecord.GetCreationDate());
    record.SetModificationDate(originalRecord.GetModificationDate());
    record.SetComplemented(0);

    // The copy brought the edited bases' per-base values along; the view shows the original calls
    // with their own confidences or none.
    const std::vector<std::uint8_t> bases = original->ReadBases();
    const auto count = std::int32_t(bases.size());
    record.SetBases(count, bases.empty() ? nullptr : bases.data());
    record.SetTrimStart(0);
    record.SetTrimmedLength(count);
    record.SetTracePositions(nullptr, 0);
    std::vector<std::uint8_t> confidences;
    if (originalRecord.HasConfidences() && count > 0) {
        confidences.assign(std::size_t(count), 0);
        originalRecord.ReadConfidences(0, std::min(count, originalRecord.GetConfidenceCount()), confidences.data());
    }
    record.SetConfidences(confidences.empty() ? nullptr : confidences.data(), std::int32_t(confidences.size()));
    record.SetSecondValues(nullptr, 0);
    view.RebuildGapRuns();
    made->fCacheStale = true;
    made->ComputeIconID();

    fData->SetOriginalDataViewData(&view);
    // The view's data now holds its item; the reference made here goes.
    return made.Get();
}

void CPersistentAlignment::LinkData(CPersistentAlignment* other)
{
    fData->SetOriginalDataViewData(other ? other->GetData() : nullptr);
}

CPersistentAlignment* CPersistentAlignment::NewItemForDataItem(CDataItem& dataItem)
{
    auto* record = dynamic_cast<CDBAlignment*>(dataItem.GetRecord());
    CHXNeoDatabase* database = dataItem.GetDatabase();
    if (!record || !database || !database->GetDatabase() || !record->IsStored())
        return nullptr;
    std::unique_ptr<CDBAlignment> attached;
    {
        NeoDatabaseScope current(database->GetDatabase());
        attached = AttachStoredAlignment(record->GetItemKind(), record->GetRecordID());
    }
    if (!attached)
        return nullptr;
    return CreateItemForRecord(database, std::move(attached));
}
