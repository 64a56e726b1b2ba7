// The project header record and its interface.
#include "Main/ProjectRecords/CNeoProjectHeader.h"

#include "Main/ObjectStore/CNeoDatabase.h"
#include "Main/ObjectStore/CNeoMetaClass.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"

#include <utility>

namespace {
// Registers the header class and implements the project-wide record that leads to the root folder.
// The wrapper keeps the folder only as an ID: AddRelated stores it, and GetRelated turns it back
// into an object on request. AttachStored swaps the wrapper's record for the one in the current
// database, while Store adds a record or marks an existing one changed.
const NeoRegisterClass kRegistration(CNeoProjectHeader::kClassID, [] {
    new CNeoMetaClass(CNeoProjectHeader::kClassID, 1, "CProjectParamMgr", &CNeoProjectHeader::Create, nullptr,
                      NeoFourCC("null"));
});
} // namespace

void CNeoProjectHeader::CopyFrom(const CNeoPersist* other)
{
    CNeoPersist::CopyFrom(other);
    // Assigns the whole scalar base at once, so a field added to that struct is copied with no
    // change here.
    if (const auto* header = dynamic_cast<const CNeoProjectHeader*>(other))
        static_cast<ProjectHeaderScalarFields&>(*this) = *header;
}

CNeoDBProjectHeader::CNeoDBProjectHeader() : TNeoDBRecord(nullptr) {}

bool CNeoDBProjectHeader::CopyFrom(CDBInterface& sourceRecord, bool)
{
    auto* source = dynamic_cast<CDBProjectHeader*>(&sourceRecord);
    if (!source)
        return false;
    SetSavedByVersion(source->GetSavedByVersion());
    SetContigCounter(source->GetContigCounter());
    SetUntitledCounter(source->GetUntitledCounter());
    SetSpareValue(source->GetSpareValue());
    SetWindowTop(source->GetWindowTop());
    SetWindowLeft(source->GetWindowLeft());
    SetWindowBottom(source->GetWindowBottom());
    SetWindowRight(source->GetWindowRight());
    SetFindFieldSetting(source->GetFindFieldSetting());
    SetDisplayModeC(source->GetDisplayModeC());
    SetDisplayModeA(source->GetDisplayModeA());
    SetDisplayModeB(source->GetDisplayModeB());
    // Repeats the high byte that SetDisplayModeC has already written: from 0x1234 it reads 0x1200
    // and, joined with the low byte 0x34, leaves 0x1234.
    SetDisplayModeCHigh(source->GetDisplayModeCHigh());
    return true;
}

bool CNeoDBProjectHeader::HasField(std::int32_t field)
{
    return field >= 6 && field <= 19;
}

void CNeoDBProjectHeader::GetFieldSize(std::int32_t field, std::int32_t& size)
{
    // Numbers outside these ranges, 18 among them, leave size unwritten, so the caller must set it
    // beforehand.
    if ((field >= 6 && field <= 9) || field == 14)
        size = 4;
    else if ((field >= 10 && field <= 13) || (field >= 15 && field <= 17))
        size = 2;
    else if (field == 19)
        size = 1;
}

void CNeoDBProjectHeader::GetRelated(std::int32_t relation, std::int32_t, CDBInterface*& record)
{
    // Cleared first so that an unknown relation gives null and not a leftover pointer.
    record = nullptr;
    if (relation != RecordRelation::kRootFolder)
        return;
    record = AttachStoredAlignment(ItemKind::kFolder, fRecord->fRootID).release();
}

void CNeoDBProjectHeader::AddRelated(std::int32_t relation, CDBInterface* record)
{
    if (relation != RecordRelation::kRootFolder)
        return;
    // Only the ID is kept, so the folder must have its final ID before this call. A null record or
    // one of another kind is ignored.
    if (auto* alignment = dynamic_cast<CDBAlignment*>(record))
        Set(fRecord->fRootID, alignment->GetRecordID());
}

void CNeoDBProjectHeader::Store(CHXNeoDatabase& database)
{
    // No search for an existing header is made here, so call AttachStored first when the project
    // may have one.
    if (fRecord->GetID() != 0)
        fRecord->SetDirty(kNeoChanged);
    else
        database.StoreObject(fRecord.Get());
}

bool CNeoDBProjectHeader::AttachStored()
{
    auto stored = FindStoredRecord<CNeoProjectHeader>(CNeoDatabase::GetCurrent());
    if (!stored)
        return false;
    // Values set on the previous record are not merged into the stored one.
    fRecord = std::move(stored);
    return true;
}
