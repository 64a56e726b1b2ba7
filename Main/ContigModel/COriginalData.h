// COriginalData: the experimental data an item was read with (a chromatogram's channels and base
// calls, or bases only), kept beside the editable bases as sub-record 30 of the item's record.
//
// Trace channels are 0 A, 1 C, 2 G, 3 T, of (trace byte count / 8) 16-bit samples each. Their
// readers answer 0, 1 for a data kind without traces, or 5 for a channel outside 0..3.
//
// Not here yet: its feature list (the feature subsystem).
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/ProjectRecords/CDBOriginalData.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class COriginalData : public CDataItem {
public:
    COriginalData(CHXNeoDatabase* database, std::unique_ptr<CDBOriginalData> record);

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
};
