// libFuzzer entry over Glancer's readers of report files: arbitrary bytes as a report (with its
// payloads), and as each payload on its own; a chromatogram list that reads is written and read
// again and must come back equal.
#include "Main/External/ReadweaverBrowser/ReportDocument.h"
#include "Main/External/ReadweaverBrowser/ReportPayloads.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    try {
        (void)Glancer::ReadReportXml(bytes);
    } catch (const Glancer::ReportReadError&) {
    }
    try {
        (void)Glancer::ReadFrequencyHistogram(bytes);
    } catch (const Glancer::ReportPayloadError&) {
    }
    try {
        const auto records = Glancer::ReadChromatogramRecordList(bytes);
        const auto again = Glancer::ReadChromatogramRecordList(Glancer::WriteChromatogramRecordList(records));
        if (again.size() != records.size())
            std::abort();
        for (int i = 0; i < records.size(); ++i)
            if (again[i].title != records[i].title || again[i].channels != records[i].channels)
                std::abort();
    } catch (const Glancer::ReportPayloadError&) {
    }
    return 0;
}
