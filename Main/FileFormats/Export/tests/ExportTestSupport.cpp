#include "ExportTestSupport.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/ScfFile.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/Framework/CText.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include <fstream>
#include <sstream>

namespace ExportTest {

namespace {
std::string Name(CPersistentAlignmentData& data) { return data.GetNameString(); }

void SetName(CPersistentAlignmentData& data, const std::string& name)
{
    unsigned char pascal[256] = {static_cast<unsigned char>(name.size())};
    std::copy(name.begin(), name.end(), pascal + 1);
    data.SetName(pascal);
}

Item ItemFor(CPersistentAlignmentData* data)
{
    return Item::Adopt(CPersistentAlignment::CreateItemForData(data));
}
} // namespace

void ResetFormats()
{
    ClearFormatLists();
    BuildFileFormatRegistry();
    FileFormatSettings::Instance().Reset();
    (void)TakeUserNotices();
}

Item Fragment(const std::string& name, const std::string& letters)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(0);
    data->GetDBRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    SetName(*data, name);
    return ItemFor(data.Get());
}

Item TracedFragment(const std::string& folder, const std::string& name, const std::string& letters)
{
    Scf::Chromatogram trace;
    trace.letters = letters;
    for (std::size_t i = 0; i < letters.size(); ++i)
        trace.peaks.push_back(std::uint16_t(5 + 10 * i));
    for (auto& channel : trace.channels)
        channel.assign(10 * letters.size() + 10, 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::size_t channel = std::string("ACGT").find(letters[i]);
        if (channel != std::string::npos)
            trace.channels[channel][5 + 10 * i] = 900;
    }
    std::vector<std::uint8_t> bytes;
    if (Scf::Write(trace, 3, bytes) != 0)
        return Item();
    const std::string path = folder + "/" + name + ".scf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, 0);
    if (items.GetCount() != 1)
        return Item();
    SetName(*items.GetAt(1), name);
    return ItemFor(items.GetAt(1));
}

Item Contig(const std::string& name, const std::vector<Item>& members)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    SetName(*data, name);
    for (const Item& member : members)
        data->AppendChild(member->GetData(), false, true);
    data->RecomputeContigLength();
    return ItemFor(data.Get());
}

std::vector<std::string> TakeNotices()
{
    // Where the program has its user notice window the notices are there, one line each; the
    // format library's list keeps them only where no window can be made.
    std::vector<std::string> notices = TakeUserNotices();
    if (gUserNoticeDoc) {
        std::istringstream text(gUserNoticeDoc->GetTextPane()->GetTextAsString());
        for (std::string line; std::getline(text, line, '\r');)
            notices.push_back(line);
        gUserNoticeDoc->RequestClose(false);
    }
    return notices;
}

std::vector<std::string> ReadFastaRecords(const std::string& path)
{
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), path, items, nullptr, nullptr, 0);
    std::vector<std::string> records;
    for (std::int32_t i = 1; i <= items.GetCount(); ++i) {
        std::vector<std::uint8_t> codes = items.GetAt(i)->GetKeptBases();
        CAmbiguityMgr::Instance()->DecodeToLetters(codes.data(), std::int32_t(codes.size()), true, false);
        records.push_back(Name(*items.GetAt(i)) + "=" + std::string(codes.begin(), codes.end()));
    }
    return records;
}

} // namespace ExportTest
