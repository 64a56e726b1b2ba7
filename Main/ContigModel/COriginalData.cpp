#include "Main/ContigModel/COriginalData.h"

#include "Main/ProjectRecords/RecordLayouts.h"

COriginalData::COriginalData(CHXNeoDatabase* database, std::unique_ptr<CDBOriginalData> record)
    : CDataItem(database, std::move(record))
{
}

bool COriginalData::HasTrace() const
{
    return DataKindHasTrace(GetDataKind());
}

std::int32_t COriginalData::GetCalledBaseCount() const
{
    const std::uint32_t kind = GetDataKind();
    if (kind == DataKind::kPackedBases || kind == DataKind::kPackedContigBases)
        return GetDBRecord()->GetBaseCount();
    return GetDBRecord()->GetBasesLength();
}

std::vector<std::uint8_t> COriginalData::ReadBases() const
{
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(std::max(GetCalledBaseCount(), 0)));
    if (!codes.empty())
        GetDBRecord()->ReadBases(0, std::int32_t(codes.size()), codes.data());
    return codes;
}

std::vector<std::uint16_t> COriginalData::ReadCalledPositions() const
{
    const std::int32_t count = std::max(GetCalledBaseCount(), 0);
    std::vector<std::uint16_t> positions(static_cast<std::size_t>(count));
    if (count > 0) {
        const std::int32_t read = GetDBRecord()->ReadPeakPositions(positions.data(), 0, count);
        positions.resize(static_cast<std::size_t>(std::max(read, 0)));
    }
    return positions;
}
