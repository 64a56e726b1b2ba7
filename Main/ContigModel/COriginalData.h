// COriginalData: the experimental data an item was read with (a chromatogram's channels and base
// calls, or bases only), kept beside the editable bases as sub-record 30 of the item's record.
//
// Trace channels are 0 A, 1 C, 2 G, 3 T, of (trace byte count / 8) 16-bit samples each. Their
// readers answer 0, 1 for a data kind without traces, or 5 for a channel outside 0..3.
//
// Its features (the 'MacV' kind's, read with the data) are a list of their own, made on first use
// from the record's feature sub-records; they are never mapped through a trim.
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/CDBOriginalData.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class COriginalData : public CDataItem, public CFeatureOwner {
public:
    COriginalData(CHXNeoDatabase* database, std::unique_ptr<CDBOriginalData> record);
    ~COriginalData() override;

    // Made on first use, sorted after each feature loaded.
    CFeatureList* GetFeatureList();
    CFeatureList* GetFeatureListIfMade() const { return fFeatureList.Get(); }
    std::int32_t GetFeatureCount() const { return GetDBRecord()->CountFeatures(); }
    void AddFeatureRecord(CDBFeature& feature);

    // CFeatureOwner
    bool IsAlignmentOwner() const override { return false; }
    std::int32_t GetFeatureTrimOffset() const override { return 0; }
    std::int32_t GetFeatureDisplayLength() const override { return GetCalledBaseCount(); }
    std::int32_t CountStoredFeatures(const CFeatureList&) const override { return GetFeatureCount(); }
    void LinkFeatureRecord(const CFeatureList&, CDBFeature& record) override { AddFeatureRecord(record); }
    void UnlinkFeatureRecord(const CFeatureList&, CDBFeature& record) override { GetDBRecord()->RemoveFeature(&record); }
    void FeatureChanged() override {}

    CDBOriginalData* GetDBRecord() const { return static_cast<CDBOriginalData*>(GetRecord()); }
    std::uint32_t GetDataKind() const { return GetDBRecord()->GetDataKind(); }
    bool HasTrace() const;
    // For packed kinds the stored base count value, else one per stored code.
    std::int32_t GetCalledBaseCount() const;
    std::vector<std::uint8_t> ReadBases() const;
    std::vector<std::uint16_t> ReadCalledPositions() const;
    void WriteBases(const std::uint8_t* codes, std::int32_t count) { GetDBRecord()->WriteBases(count, codes); }

    std::int32_t GetSamplesPerChannel() const { return std::max(GetDBRecord()->GetTraceByteCount(), 0) / 8; }
    // `read` is the number of samples delivered into the buffer: never more than were stored from
    // `start` on, so a caller never takes unread buffer for samples.
    std::int16_t ReadTraceChannel(std::int32_t channel, std::int32_t start, std::int32_t count, std::int32_t& read,
                                  std::uint16_t* buffer) const;
    std::int16_t ReadTraceChannels(std::int32_t start, std::int32_t count, std::int32_t& read, std::uint16_t* a,
                                   std::uint16_t* c, std::uint16_t* g, std::uint16_t* t) const;
    // Replaces channel 0..3; any other channel is ignored.
    void WriteTraceChannel(std::int32_t channel, std::int32_t count, const std::uint16_t* samples);

private:
    HXCounted<CFeatureList> fFeatureList;
};
