// libFuzzer entry over the tool front ends' readers of outside text: the barcode file (grammar and
// checks), the ClustalW argument text (read, written, read again) and a run's insert list. The
// first byte picks the reader; the rest is its input.
#include "Main/ToolFrontEnds/Services/Binning.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"

#include <boost/archive/archive_exception.hpp>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 2) {
        // The insert list: refused or read, never a read or an allocation past its bytes.
        std::istringstream in(text);
        try {
            (void)ReadKeptInsertions(in, text.size(), std::uint32_t(data[0] >> 2));
        } catch (const std::runtime_error&) {
        } catch (const boost::archive::archive_exception&) {
        }
        return 0;
    }
    if (data[0] & 1) {
        std::istringstream in(text);
        std::vector<BarcodeRecord> records = readBarcodeFile(in);
        try {
            BarcodeFileChecker::CheckNotEmpty(records);
            BarcodeFileChecker checker;
            for (BarcodeRecord& record : records)
                record.second = checker.Check(record);
            checker.Finish(records.size());
        } catch (const std::runtime_error&) {
        }
        for (const BarcodeRecord& record : records)
            (void)FindBarcodeBin(records, record.second + "ACGT");
    } else {
        const ClustalWParameters read(text);
        const std::string written = ClustalWArgumentText(read);
        const ClustalWParameters again(written);
        // What was written from a parameter set reads back to the same choices of group and end gaps.
        if (again.QuickTree() != read.QuickTree() || again.EndGaps() != read.EndGaps())
            __builtin_trap();
    }
    return 0;
}
