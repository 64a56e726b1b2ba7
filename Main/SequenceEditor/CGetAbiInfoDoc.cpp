// The chromatogram information window (see the header).
#include "Main/SequenceEditor/CGetAbiInfoDoc.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cstdio>

namespace {
// The item has no chromatogram data.
constexpr std::int16_t kNoChromatogram = 10012;
constexpr short kLabelsId = 2012;
using Text = CDBOriginalData::Text;

std::string TextOf(CDBOriginalData& record, Text which)
{
    char buffer[256] = {};
    record.GetText(which, buffer, sizeof buffer);
    return buffer;
}
} // namespace

void CGetAbiInfoDoc::IGetAbiInfoDoc()
{
    if (!GetItem().GetData()->HasChromatogram())
        throw CException(kNoChromatogram);
    MakeTextWindow(Rect{}, "Trace Info: " + GetItem().GetName(), false);
    ReloadItem();
}

COriginalData* CGetAbiInfoDoc::Original() const
{
    CPersistentAlignmentData& data = *GetItem().GetData();
    return data.HasChromatogram() ? data.GetOriginalData() : nullptr;
}

std::string CGetAbiInfoDoc::GetLabelText(int line)
{
    Str255 label = {};
    GetIndString(label, kLabelsId, short(line + 1));
    return std::string(reinterpret_cast<const char*>(label + 1), label[0]);
}

bool CGetAbiInfoDoc::GetValueText(int line, std::string& value) const
{
    value.clear();
    COriginalData* original = Original();
    if (!original || IsHeading(line))
        return false;
    CDBOriginalData& record = *original->GetDBRecord();
    auto text = [&](Text which) { value = TextOf(record, which); };
    auto number = [&](bool has, long n) {
        if (has)
            value = std::to_string(n);
        return has;
    };
    bool available = true;
    switch (line) {
    case 1: text(Text::kFileName); break;
    case 2: text(Text::kSampleName); break;
    case 3:
        // An empty comment shows nothing rather than "not available".
        text(Text::kComment);
        return false;
    case 4: available = number(record.HasLane(), record.GetLane()); break;
    case 5: available = number(record.HasLastDataPoint(), record.GetLastDataPoint()); break;
    case 6: available = number(record.HasBaseCount() || original->GetCalledBaseCount() > 0, original->GetCalledBaseCount()); break;
    case 7: text(Text::kRunStartText); break;
    case 8: text(Text::kRunStopText); break;
    case 9: text(Text::kGelName); break;
    case 10: {
        const std::string mobility = TextOf(record, Text::kDye), dye = TextOf(record, Text::kPrimer);
        if (!mobility.empty() || !dye.empty())
            value = mobility + "{" + dye + "}";
        break;
    }
    case 11: text(Text::kCombFile); break;
    case 12: text(Text::kMachineName); break;
    case 13: text(Text::kCollectionSoftware); break;
    case 15: available = number(record.HasFirstBasePoint(), record.GetFirstBasePoint()); break;
    case 16: available = number(record.HasAnalysisStart(), record.GetAnalysisStart()); break;
    case 17: available = number(record.HasAnalysisEnd(), record.GetAnalysisEnd()); break;
    case 18: {
        // The strengths in their stored order, which is the dye order G, A, T, C.
        static constexpr const char* kDyes[4] = {"G:", "A:", "T:", "C:"};
        bool any = false;
        for (std::int32_t channel = 0; channel < 4; ++channel) {
            any = any || record.HasSignalStrength(channel);
            value += std::string(kDyes[channel]) + std::to_string(record.GetSignalStrength(channel)) + "  ";
        }
        available = any;
        break;
    }
    case 19: text(Text::kMatrixFile); break;
    case 20: available = number(record.HasNavg(), record.GetNavg()); break;
    case 21: text(Text::kAnalysisSoftware); break;
    case 22:
        if (record.HasPeakSpacing()) {
            char spacing[64];
            std::snprintf(spacing, sizeof spacing, "%8.4f", double(record.GetPeakSpacing()));
            value = std::string(spacing).substr(0, 8);
        } else {
            available = false;
        }
        break;
    default: available = false; break;
    }
    if (!available || value.empty()) {
        value = kNotAvailable;
        return true;
    }
    if (value.size() > 255)
        value.resize(255);
    return false;
}

std::string CGetAbiInfoDoc::WriteText() const
{
    std::size_t widest = 0;
    for (int line = 0; line < kLineCount; ++line)
        widest = std::max(widest, GetLabelText(line).size());
    const bool withValues = Original() != nullptr;
    std::string out;
    for (int line = 0; line < kLineCount; ++line) {
        std::string label = GetLabelText(line);
        if (IsHeading(line)) {
            label.resize(std::max(label.size(), widest + 5), ' ');
        } else {
            if (!label.empty())
                label.pop_back(); // the colon
            label.resize(std::max(label.size(), widest + 4), ' ');
            label += ':';
        }
        out += label + '\t';
        if (withValues) {
            std::string value;
            (void)GetValueText(line, value);
            out += value + '\r';
        }
    }
    return out;
}

std::int32_t CGetAbiInfoDoc::MeasureText() const
{
    return std::int32_t(WriteText().size());
}

void CGetAbiInfoDoc::ReloadItem()
{
    if (!text_ || !IsItemAttached())
        return;
    std::vector<std::string> lines;
    if (Original())
        for (int line = 0; line < kLineCount; ++line) {
            std::string value;
            (void)GetValueText(line, value);
            lines.push_back(IsHeading(line) ? GetLabelText(line) : GetLabelText(line) + " " + value);
        }
    ShowLines(lines);
}
