// COriginalData: the experimental data an item was read with (a chromatogram's channels and base
// calls, or bases only), kept beside the editable bases as sub-record 30 of the item's record.
//
// Not here yet: its feature list (the feature subsystem) and the trace-channel readers (the trace
// displays read the record directly until they come).
#pragma once

#include "Main/ContigModel/CDataItem.h"
#include "Main/ProjectRecords/CDBOriginalData.h"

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
};
