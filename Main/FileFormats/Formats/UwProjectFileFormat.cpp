// UW project import: a ".fil" list of fragments (name, strand, offset, length) whose sequences lie
// as ".seq" files in the sibling folders "working" and "archive". Two or more entries become one
// contig with the fragments at their offsets; a single entry becomes that fragment alone.
//
// Entry names come from the file, so a name is joined to a folder only when it is a plain file
// name (no "/", not "." or ".."), and names longer than an item name (255 characters) are skipped;
// offsets that do not fit 32 bits are refused.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <filesystem>

namespace {

bool IsBlankOrControl(unsigned char c) { return c < 33 || c >= 127; }
bool IsNameCharacter(unsigned char c) { return c >= '!' && c <= '}'; }
bool IsStrandMark(const std::string& text, std::size_t at)
{
    return at + 2 < text.size() && text[at] == ' ' && (text[at + 1] == '+' || text[at + 1] == '-') && text[at + 2] == ' ';
}

struct Entry {
    std::string name;
    bool reverse = false;
    std::int64_t offset = 0;
};

// The entry whose strand mark stands at `at` (on the space before the mark).
Entry ParseEntry(const std::string& text, std::size_t at)
{
    Entry entry;
    entry.reverse = text[at + 1] == '-';
    std::size_t end = at;
    while (end > 0 && IsBlankOrControl(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::size_t start = end;
    while (start > 0 && IsNameCharacter(static_cast<unsigned char>(text[start - 1])))
        --start;
    entry.name = text.substr(start, end - start);
    std::size_t pos = at + 2;
    while (pos < text.size() && IsBlankOrControl(static_cast<unsigned char>(text[pos])))
        ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        entry.offset = entry.offset * 10 + (text[pos] - '0');
        if (entry.offset > INT32_MAX)
            entry.offset = -1; // refused below; no wrap-around
        if (entry.offset < 0)
            break;
        ++pos;
    }
    return entry;
}

class CUWProjectFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void WriteItem(StdFile& output, CPersistentAlignmentData&) override
    {
        ThrowFormatError(FormatCodes::kNoExportFormat, output.GetPath(), 0, "UW projects are imported only");
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        ThrowIfImportCancelled();
        const long size = input.GetSize();
        std::string text(std::size_t(std::max(0L, size)), '\0');
        input.Seek(0);
        if (input.Read(text.data(), text.size()) != text.size())
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The UW project could not be read");

        // The header: the letters of "namestrandoffsetlength", anything at or below the space and
        // bytes above 127 skipped.
        static const std::string kHeader = "namestrandoffsetlength";
        std::size_t at = 0, matched = 0;
        for (; at < text.size() && matched < kHeader.size(); ++at) {
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c <= ' ' || c > 127)
                continue;
            if (std::tolower(c) != kHeader[matched])
                return;
            ++matched;
        }
        std::vector<std::size_t> marks;
        for (std::size_t i = at; i + 6 <= text.size(); ++i)
            if (IsStrandMark(text, i))
                marks.push_back(i);

        const std::filesystem::path project(input.GetPath());
        const std::filesystem::path siblings = project.parent_path().parent_path();
        HXCounted<CPersistentAlignmentData> contig;
        if (marks.size() >= 2) {
            contig = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 2, false));
            if (!contig)
                throw CException(FormatCodes::kOutOfMemory);
            SetName(*contig, project.filename().string());
        }
        for (std::size_t mark : marks) {
            const Entry entry = ParseEntry(text, mark);
            if (entry.name.empty() || entry.name.size() > 255 || entry.name == "." || entry.name == ".." ||
                entry.name.find('/') != std::string::npos ||
                entry.offset < 0)
                continue;
            HXCounted<CPersistentAlignmentData> fragment = ImportSeq(siblings / "working" / (entry.name + ".seq"));
            if (!fragment)
                continue;
            SetName(*fragment, entry.name);
            if (HXCounted<CPersistentAlignmentData> archive = ImportSeq(siblings / "archive" / (entry.name + ".seq"));
                archive && archive->HasOriginalData()) {
                COriginalData* target = fragment->GetOrCreateOriginalData();
                if (!target)
                    throw CException(FormatCodes::kOutOfMemory);
                target->GetDBRecord()->CopyFrom(*archive->GetOriginalData()->GetDBRecord(), true);
            }
            if (entry.reverse)
                fragment->SetComplementedFlag(1);
            if (contig) {
                contig->AddChild(fragment.Get(), 1);
                fragment->SetOffset(std::int32_t(entry.offset));
            } else {
                items.Append(fragment.Get());
            }
        }
        if (contig && contig->GetChildCount() > 0) {
            contig->RecomputeContigLength();
            items.Append(contig.Get());
        }
    }

private:
    static void SetName(CPersistentAlignmentData& item, const std::string& name)
    {
        unsigned char pascal[256] = {static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255))};
        std::copy(name.begin(), name.begin() + pascal[0], pascal + 1);
        item.SetName(pascal);
    }

    HXCounted<CPersistentAlignmentData> ImportSeq(const std::filesystem::path& path)
    {
        std::error_code error; // a name from the file that the system cannot take is a missing file
        if (!std::filesystem::is_regular_file(path, error))
            return {};
        CAlignmentDataList read;
        ImportFileIntoDataList(GetImportExportState(), path.string(), read, database, &CurrentAmbiguityMgr(), 0);
        if (read.GetCount() < 1)
            return {};
        return HXCounted<CPersistentAlignmentData>::Share(read.GetAt(1));
    }
};

} // namespace

RW_FORMAT_FACTORY(UWProjectFileFormat) { return std::make_unique<CUWProjectFileFormat>(answers); }
