// The item-level operations on original experimental data: loading it, keeping the current bases
// as original data, revert tests, and matching bases to the original base calls.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CNeoOriginalData.h"

#include <cstdlib>

// Reads the related record on first use and keeps the resulting object in fOriginalData, so later
// calls return the same one. The raw pointer from GetRelated belongs to this method: it is deleted
// when it has another type and otherwise handed to the new object. Returns null when there is no
// usable record.
COriginalData* CPersistentAlignmentData::GetOriginalData()
{
    if (fOriginalData)
        return fOriginalData.Get();
    if (!HasOriginalData())
        return nullptr;
    CDBInterface* related = nullptr;
    GetDBRecord()->GetRelated(RecordRelation::kOriginalData, 0, related);
    auto* record = dynamic_cast<CDBOriginalData*>(related);
    if (!record) {
        delete related;
        return nullptr;
    }
    fOriginalData = HXCounted<COriginalData>::Adopt(new COriginalData(GetDatabase(), std::unique_ptr<CDBOriginalData>(record)));
    return fOriginalData.Get();
}

COriginalData* CPersistentAlignmentData::GetOrCreateOriginalData()
{
    if (!HasOriginalData()) {
        CDBInterface* made = nullptr;
        GetDBRecord()->NewRelated(RecordRelation::kOriginalData, &made);
        // The new record is not used directly. Clearing the cached handle makes GetOriginalData
        // below read the record through the relation again.
        delete made;
        fOriginalData = HXCounted<COriginalData>();
    }
    return GetOriginalData();
}

bool CPersistentAlignmentData::HasChromatogram()
{
    COriginalData* data = GetOriginalData();
    return data && data->HasTrace();
}

bool CPersistentAlignmentData::GetOriginalCalledCount(std::int32_t& count)
{
    count = 0;
    COriginalData* data = GetOriginalData();
    if (!data)
        return false;
    count = data->GetCalledBaseCount();
    return true;
}

// An item without children needs a trace of its own; an item with children can revert as soon as
// one child, at whatever depth, can.
bool CPersistentAlignmentData::CanRevert()
{
    if (fChildren.GetCount() == 0)
        return HasChromatogram();
    for (std::int32_t index = fChildren.GetCount(); index >= 1; --index) {
        CPersistentAlignmentData* child = fChildren.GetAt(index);
        if (child && child->CanRevert())
            return true;
    }
    return false;
}

void CPersistentAlignmentData::SaveOriginalData(std::uint32_t dataKind, const CAmbiguityMgr& complements)
{
    // Existing original data is never overwritten, so a second call changes nothing.
    if (HasOriginalData() || (fViewFlags & 1) || IsContig())
        return;
    CDBAlignment& record = *GetDBRecord();
    if (record.GetTrimmedLength() == 0)
        record.SetTrimmedLength(record.GetBaseCount());
    // The bases in the orientation the item was read with: a complemented item is read from a
    // reverse-complemented copy, so the item itself is never touched.
    std::vector<std::uint8_t> bases = GetKeptBases();
    if (IsComplemented()) {
        complements.ComplementCodes(bases.data(), std::int32_t(bases.size()));
        std::reverse(bases.begin(), bases.end());
    }
    COriginalData* data = GetOrCreateOriginalData();
    if (!data)
        throw CException(10018);
    data->GetDBRecord()->SetDataKind(dataKind);
    data->GetDBRecord()->SetCreationDate(record.GetCreationDate());
    data->GetDBRecord()->SetModificationDate(record.GetModificationDate());
    if (!bases.empty())
        data->WriteBases(bases.data(), std::int32_t(bases.size()));
    SetModified(2);
}

// Returns the index of the called base whose trace position lies nearest to that of the given
// base, or -1 without positions. The halving search needs the called positions in ascending order.
// With positions 10, 20, 30, 40 and a base at 24, it probes 20, then 30, and the neighbour check
// picks 20 (distance 4 against 6).
std::int32_t CPersistentAlignmentData::FindOriginalBaseIndex(std::int32_t index, bool untrimmed)
{
    if (!HasTracePositions())
        return -1;
    COriginalData* data = GetOriginalData();
    if (!data)
        return -1;
    const std::vector<std::uint16_t> called = data->ReadCalledPositions();
    const std::int32_t n = std::int32_t(called.size());
    if (n == 0)
        return -1;
    const std::int32_t e = GetTracePositionAt(index, untrimmed);
    // With just two called positions and a base between them no search runs; index 0 stands and
    // the neighbour check compares it with index 1.
    std::int32_t candidate = 0;
    if (e <= called[0]) {
        candidate = 0;
    } else if (e >= called[std::size_t(n - 1)]) {
        candidate = n - 1;
    } else if (n > 2) {
        std::int32_t low = 0;
        std::int32_t high = n - 1;
        while (low + 1 < high) {
            candidate = (low + high) / 2;
            if (called[std::size_t(candidate)] == e)
                break;
            if (called[std::size_t(candidate)] < e)
                low = candidate;
            else
                high = candidate;
        }
    }
    const std::int32_t at = called[std::size_t(candidate)];
    if (at == e)
        return candidate;
    if ((candidate == 0 && e < at) || (candidate == n - 1 && e > at))
        return candidate;
    // The last probe is one of the two positions that enclose e, so the neighbour towards e is the
    // other one. On equal distances the probed one stays: for 25 between 20 and 30 above, that is
    // 30.
    const std::int32_t neighbour = e > at ? candidate + 1 : candidate - 1;
    if (neighbour >= 0 && neighbour < n && std::abs(called[std::size_t(neighbour)] - e) < std::abs(at - e))
        return neighbour;
    return candidate;
}

// Accepts the nearest called base only when its position is exactly the same; a near miss gives -1
// although FindOriginalBaseIndex returned an index.
std::int32_t CPersistentAlignmentData::MatchOriginalBase(std::int32_t index, bool untrimmed)
{
    if (!HasTracePositions() || !GetOriginalData())
        return -1;
    const std::int32_t candidate = FindOriginalBaseIndex(index, untrimmed);
    if (candidate < 0)
        return -1;
    const std::vector<std::uint16_t> called = fOriginalData->ReadCalledPositions();
    return called[std::size_t(candidate)] == GetTracePositionAt(index, untrimmed) ? candidate : -1;
}
