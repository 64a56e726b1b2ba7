#include "Main/SequenceEditor/CGetAbiInfoDoc.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"

namespace {
// The item has no chromatogram data.
constexpr std::int16_t kNoChromatogram = 10012;
}

void CGetAbiInfoDoc::IGetAbiInfoDoc()
{
    if (!GetItem().GetData()->HasChromatogram())
        throw CException(kNoChromatogram);
    MakeTextWindow(Rect{}, "Trace Info: " + GetItem().GetName(), false);
    ReloadItem();
}

void CGetAbiInfoDoc::ReloadItem()
{
    if (!text_ || !IsItemAttached())
        return;
    COriginalData* original = GetItem().GetData()->HasChromatogram() ? GetItem().GetData()->GetOriginalData() : nullptr;
    if (!original) {
        ShowLines({});
        return;
    }
    CDBOriginalData& record = *original->GetDBRecord();
    char text[256] = {};
    std::vector<std::string> lines{"Called bases: " + std::to_string(original->GetCalledBaseCount()),
                                   "Samples per channel: " + std::to_string(original->GetSamplesPerChannel())};
    record.GetMachineName(text, sizeof text);
    lines.push_back(std::string("Machine: ") + text);
    lines.push_back("Lane: " + std::to_string(record.GetLane()));
    text[0] = 0;
    record.GetComment(text, sizeof text);
    lines.push_back(std::string("Comment: ") + text);
    static const char* const kChannels[4] = {"A", "C", "G", "T"};
    std::string signal = "Signal:";
    for (std::int32_t channel = 0; channel < 4; ++channel)
        if (record.HasSignalStrength(channel))
            signal += std::string(" ") + kChannels[channel] + " " + std::to_string(record.GetSignalStrength(channel));
    lines.push_back(signal);
    ShowLines(lines);
}
