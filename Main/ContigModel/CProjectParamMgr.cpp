/*
 * Keeps one project header as the record of an item data object and passes its fields to callers,
 * packing and unpacking the window rectangle on the way. Both constructors and LoadStored end by
 * setting a header record, and the other methods reach it through GetHeaderRecord without a null
 * test, so the object must not be left without one. Field changes stay in that record; Store hands
 * it to the database when there is one.
 */
#include "Main/ContigModel/CProjectParamMgr.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"

namespace {

// The stored header of the database, or a new record when it stores none. The store looks in its
// current database, so the given one is made current first.
std::unique_ptr<CNeoDBProjectHeader> StoredOrNewHeader(CHXNeoDatabase& database)
{
    database.MakeCurrent();
    std::unique_ptr<CNeoDBProjectHeader> stored = database.FindProjectHeaderRecord();
    // A returned record proves nothing by itself: the lookup can hand out a fresh one, so IsStored
    // decides whether the database really has a header.
    if (stored && stored->IsStored())
        return stored;
    return database.NewProjectHeaderRecord();
}

// Each half goes through uint16 first so that a negative coordinate is not sign-extended over the
// other half: low -1 and high 1 give 0x0001FFFF.
std::uint32_t PackWord(std::int16_t low, std::int16_t high)
{
    return std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16);
}

} // namespace

CProjectParamMgr::CProjectParamMgr(CHXNeoDatabase* database) : CDataItem(database)
{
    // Without a database the header is a free-standing record, so the getters and setters still
    // work and Store does nothing.
    if (database)
        SetRecord(StoredOrNewHeader(*database));
    else
        SetRecord(std::make_unique<CNeoDBProjectHeader>());
}

CProjectParamMgr::CProjectParamMgr(CProjectParamMgr& other, CHXNeoDatabase* database) : CDataItem(database)
{
    std::unique_ptr<CNeoDBProjectHeader> header =
        database ? database->NewProjectHeaderRecord() : std::make_unique<CNeoDBProjectHeader>();
    (void)header->CopyFrom(*other.GetHeaderRecord(), false);
    SetRecord(std::move(header));
}

void CProjectParamMgr::LoadStored(CHXNeoDatabase& database)
{
    SetRecord(StoredOrNewHeader(database));
}

void CProjectParamMgr::CopyStoredFrom(CHXNeoDatabase& other)
{
    other.MakeCurrent();
    std::unique_ptr<CNeoDBProjectHeader> stored = other.FindProjectHeaderRecord();
    // The own database becomes current again before the check below, so the 10015 exception also
    // leaves it current.
    if (CHXNeoDatabase* own = GetDatabase())
        own->MakeCurrent();
    // The database hands out a fresh record when it stores none: that is no header to copy.
    if (!stored || !stored->IsStored())
        throw CException(10015);
    (void)GetHeaderRecord()->CopyFrom(*stored, false);
}

void CProjectParamMgr::Store()
{
    if (CHXNeoDatabase* database = GetDatabase())
        GetHeaderRecord()->Store(*database);
}

bool CProjectParamMgr::IsStored() const
{
    return GetHeaderRecord()->IsStored();
}

std::int32_t CProjectParamMgr::GetContigCounter() const
{
    return GetHeaderRecord()->GetContigCounter();
}

void CProjectParamMgr::AdvanceContigCounter()
{
    GetHeaderRecord()->IncrementContigCounter();
}

void CProjectParamMgr::DecrementContigCounter()
{
    CDBProjectHeader& header = *GetHeaderRecord();
    header.SetContigCounter(header.GetContigCounter() - 1);
}

std::int32_t CProjectParamMgr::GetUntitledCounter() const
{
    return GetHeaderRecord()->GetUntitledCounter();
}

void CProjectParamMgr::AdvanceUntitledCounter(std::int32_t count)
{
    GetHeaderRecord()->AddToUntitledCounter(count);
}

std::uint64_t CProjectParamMgr::GetWindowBounds() const
{
    // Top 40 and left 10 give the low word 0x000A0028; bottom and right fill the upper 32 bits in
    // the same way.
    CDBProjectHeader& header = *GetHeaderRecord();
    const std::uint32_t low = PackWord(header.GetWindowTop(), header.GetWindowLeft());
    const std::uint32_t high = PackWord(header.GetWindowBottom(), header.GetWindowRight());
    return std::uint64_t(low) | (std::uint64_t(high) << 32);
}

void CProjectParamMgr::SetWindowBounds(std::uint32_t lowWord, std::uint32_t highWord)
{
    // Reverses GetWindowBounds: the narrowing to int16 brings back negative coordinates, so 0xFFFF
    // is stored as -1.
    CDBProjectHeader& header = *GetHeaderRecord();
    header.SetWindowTop(std::int16_t(lowWord & 0xFFFF));
    header.SetWindowLeft(std::int16_t(lowWord >> 16));
    header.SetWindowBottom(std::int16_t(highWord & 0xFFFF));
    header.SetWindowRight(std::int16_t(highWord >> 16));
}

std::int32_t CProjectParamMgr::GetFindFieldSetting() const
{
    return GetHeaderRecord()->GetFindFieldSetting();
}

std::int32_t CProjectParamMgr::GetHeaderModeC() const
{
    const std::int16_t mode = GetHeaderRecord()->GetDisplayModeC();
    return mode == 0 ? 2 : mode;
}

std::int32_t CProjectParamMgr::GetDisplayModeCHigh() const
{
    return GetHeaderRecord()->GetDisplayModeCHigh();
}

std::int32_t CProjectParamMgr::GetHeaderModeA() const
{
    return GetHeaderRecord()->GetDisplayModeA();
}

std::int32_t CProjectParamMgr::GetHeaderModeB() const
{
    return GetHeaderRecord()->GetDisplayModeB();
}

std::int32_t CProjectParamMgr::GetConstantYes() const
{
    return GetHeaderRecord()->ConstantYes() ? 1 : 0;
}

std::unique_ptr<CDBAlignment> CProjectParamMgr::GetRootFolder() const
{
    // The raw pointer filled by GetRelated is owned at once, so a record of another type is freed
    // when the cast fails. Ownership passes to the result only after the cast has succeeded.
    CDBInterface* related = nullptr;
    GetHeaderRecord()->GetRelated(RecordRelation::kRootFolder, 0, related);
    std::unique_ptr<CDBInterface> owned(related);
    if (auto* folder = dynamic_cast<CDBAlignment*>(owned.get())) {
        (void)owned.release();
        return std::unique_ptr<CDBAlignment>(folder);
    }
    return {};
}

void CProjectParamMgr::SetRootFolder(CPersistentAlignment& folder)
{
    GetHeaderRecord()->AddRelated(RecordRelation::kRootFolder, folder.GetRecord());
}

// The unchecked cast relies on this class setting nothing but header records; setting another kind
// of record here would break the accessors.
CDBProjectHeader* CProjectParamMgr::GetHeaderRecord() const
{
    return static_cast<CDBProjectHeader*>(GetRecord());
}
