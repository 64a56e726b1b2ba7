// Arbitrary text through the chromatogram archive reader; what it reads must write back and read
// back the same.
#include "Main/Variance/ChromatogramArchive/ChromatogramArchive.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<HXModel::ChromatogramRecord> records;
    HXModel::iArchive in(std::string(reinterpret_cast<const char*>(data), size));
    if (!in.readChromatogramRecordList(records))
        return 0;
    HXModel::oArchive out;
    out.WriteChromatogramRecordList(records);
    std::vector<HXModel::ChromatogramRecord> again;
    HXModel::iArchive back(out.str());
    if (!back.readChromatogramRecordList(again) || again != records)
        std::abort();
    return 0;
}
