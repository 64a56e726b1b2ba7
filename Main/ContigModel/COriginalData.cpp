/*
 * Gives access to one stored record of original data: its feature list, its four trace channels,
 * and its called bases with their positions. Reads and writes go on to the database record; the
 * code here checks ranges, picks the right length and trims results to what was read. The feature
 * list is kept once loaded, while traces and bases are read again on request.
 */
#include "Main/ContigModel/COriginalData.h"

#include "Main/ProjectRecords/RecordLayouts.h"

COriginalData::COriginalData(CHXNeoDatabase* database, std::unique_ptr<CDBOriginalData> record)
    : CDataItem(database, std::move(record))
{
}

COriginalData::~COriginalData()
{
    // The list is counted and may live on elsewhere, so it must drop the owner address it was
    // given.
    if (fFeatureList)
        fFeatureList->DetachOwner();
}

CFeatureList* COriginalData::GetFeatureList()
{
    if (!fFeatureList) {
        auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(this, GetDatabase()));
        // Loaded while still local: if this throws, fFeatureList stays empty and the next call
        // tries again.
        list->LoadRecords(*GetDBRecord(), RecordRelation::kFeatures, true);
        fFeatureList = std::move(list);
    }
    return fFeatureList.Get();
}

void COriginalData::AddFeatureRecord(CDBFeature& feature)
{
    GetDBRecord()->AddRelated(RecordRelation::kFeatures, &feature);
}

bool COriginalData::HasTrace() const
{
    return DataKindHasTrace(GetDataKind());
}

std::int16_t COriginalData::ReadTraceChannel(std::int32_t channel, std::int32_t start, std::int32_t count, std::int32_t& read,
                                             std::uint16_t* buffer) const
{
    // Set first, so that the early returns leave 0: result 1 means no trace, 5 a bad channel, and
    // 0 with nothing read an empty request.
    read = 0;
    if (!HasTrace())
        return 1;
    if (channel < 0 || channel > 3)
        return 5;
    const std::int32_t wanted = std::min(count, GetSamplesPerChannel());
    if (wanted <= 0 || start < 0)
        return 0;
    read = GetDBRecord()->ReadTrace(channel, start, wanted, buffer);
    return 0;
}

std::int16_t COriginalData::ReadTraceChannels(std::int32_t start, std::int32_t count, std::int32_t& read, std::uint16_t* a,
                                              std::uint16_t* c, std::uint16_t* g, std::uint16_t* t) const
{
    read = std::min(count, GetSamplesPerChannel());
    if (read <= 0) {
        read = 0;
        return 0;
    }
    std::uint16_t* const buffers[4] = {a, c, g, t};
    std::int32_t fewest = read;
    for (std::int32_t channel = 0; channel < 4; ++channel) {
        std::int32_t got = 0;
        if (const std::int16_t result = ReadTraceChannel(channel, start, count, got, buffers[channel]); result != 0) {
            read = 0;
            return result;
        }
        // The caller gets one count for four buffers, so the shortest channel decides: 1200, 1200,
        // 1180 and 1200 samples give 1180.
        fewest = std::min(fewest, got);
    }
    read = fewest;
    return 0;
}

void COriginalData::WriteTraceChannel(std::int32_t channel, std::int32_t count, const std::uint16_t* samples)
{
    if (channel < 0 || channel > 3)
        return;
    GetDBRecord()->WriteTrace(channel, count, samples);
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
        // Cut to what the record delivered, so no zero filler passes for a position; a negative
        // result gives an empty list.
        positions.resize(static_cast<std::size_t>(std::max(read, 0)));
    }
    return positions;
}
