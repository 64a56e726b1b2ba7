// The format tool's dump and conversion.
#include "Main/FileFormats/Formats/FormatDump.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatRegistry.h"
#include "Main/FileFormats/Formats/ImportDriver.h"

#include <cstring>

namespace {

// Reads a file through the registered formats and either describes its items as tab-separated text
// or writes them out in another format. ImportForDump and ConvertFile both fill the registry
// first, because finding a format and looking up its name depend on it, and then import through
// the same shared state. DumpItems works on an already filled list and prints the format name it
// is given, which ImportForDump returns.
void EnsureRegistry()
{
    // An empty text import list is taken as a registry not yet built, so repeated calls do not
    // build it again.
    if (TextImportList().empty())
        BuildFileFormatRegistry();
}

std::string Letters(const CPersistentAlignmentData& item)
{
    std::vector<std::uint8_t> codes = item.GetKeptBases();
    std::string letters(codes.size(), '-');
    // Decoding overwrites its buffer, so it works on a copy; the loop below still needs the raw
    // codes.
    std::vector<std::uint8_t> decoded = codes;
    CAmbiguityMgr::Instance()->DecodeToLetters(decoded.data(), std::int32_t(decoded.size()), true, false);
    // Positions whose low six bits are 16 keep the '-' they were filled with; 0x50, for example,
    // masks to 0x10 and stays '-'.
    for (std::size_t i = 0; i < codes.size(); ++i)
        if ((codes[i] & 0x3F) != 16)
            letters[i] = char(decoded[i]);
    return letters;
}

template <class T>
std::string Joined(const std::vector<T>& values)
{
    std::string text;
    for (const T& value : values)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

} // namespace

std::uint32_t FormatTypeFromName(const std::string& name)
{
    // Class names are tried first, so a four-character class name wins over reading the same text
    // as a type code.
    for (const FormatAnswers& answers : RegisteredFormats())
        if (name == answers.className)
            return answers.type;
    if (name.size() == 4)
        return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
               (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
    return 0;
}

std::string ImportForDump(const std::string& path, CAlignmentDataList& items, CHXNeoDatabase* database)
{
    EnsureRegistry();
    std::uint32_t type = 0;
    {
        // The inner block ends the life of this file object and the format handle before the
        // import opens the path itself. If no format claims the file, the type stays 0.
        StdFile file(path);
        if (FormatHandle format = FindFormatForFile(file))
            type = format->GetFileType();
    }
    ImportFileIntoDataList(GetImportExportState(), path, items, database, nullptr, 0);
    return FormatDisplayName(type);
}

std::string DumpItems(const CAlignmentDataList& items, const std::string& formatName)
{
    std::string text;
    for (CPersistentAlignmentData* item : items.Items()) {
        const std::int32_t length = item->GetLength(false);
        std::vector<int> qualities;
        if (item->HasConfidences()) {
            // A negative length would become a huge size in the cast, so it is raised to 0 first.
            std::vector<std::uint8_t> values(std::size_t(std::max(length, 0)));
            item->ReadConfidences(0, length, values.data(), false);
            qualities.assign(values.begin(), values.end());
        }
        std::vector<int> peaks;
        if (item->HasTracePositions()) {
            std::vector<std::uint16_t> values(std::size_t(std::max(length, 0)));
            item->ReadTracePositions(values.data(), 0, length, false);
            peaks.assign(values.begin(), values.end());
        }
        std::string samples;
        if (COriginalData* original = item->GetOriginalData(); original && original->HasTrace()) {
            std::vector<std::uint16_t> buffer(65536);
            for (std::int32_t channel = 0; channel < 4; ++channel) {
                std::int64_t total = 0;
                // Each pass reads on from the number of samples counted so far and stops when
                // nothing more comes: 150000 samples arrive as 65536, 65536 and 18928 if the reads
                // fill the buffer. Only the count is kept.
                for (std::int32_t got;
                     (got = original->GetDBRecord()->ReadTrace(channel, std::int32_t(total), 65536, buffer.data())) > 0;)
                    total += got;
                samples += (channel ? " " : "") + std::to_string(total);
            }
        }
        // Six lines are written for every item; one without qualities, peaks or trace still gets
        // those lines, with nothing after the tab.
        text += "item\t" + item->GetNameString() + "\n";
        text += "format\t" + formatName + "\n";
        text += "bases\t" + Letters(*item) + "\n";
        text += "qualities\t" + Joined(qualities) + "\n";
        text += "peaks\t" + Joined(peaks) + "\n";
        text += "samples\t" + samples + "\n";
    }
    return text;
}

void ConvertFile(const std::string& from, const std::string& to, const std::string& formatName,
                 CHXNeoDatabase* database)
{
    EnsureRegistry();
    const std::uint32_t type = FormatTypeFromName(formatName);
    CAlignmentDataList items;
    ImportFileIntoDataList(GetImportExportState(), from, items, database, nullptr, 0);
    CAlignmentList list;
    for (CPersistentAlignmentData* item : items.Items())
        list.push_back(HXCounted<CPersistentAlignment>::Share(CPersistentAlignment::OwnerOf(item)));
    // The export takes alignments rather than their data, so each item's owner is looked up and
    // held by a counted handle until the list goes.
    ExportItemsAs(GetImportExportState(), to, list, type);
}
