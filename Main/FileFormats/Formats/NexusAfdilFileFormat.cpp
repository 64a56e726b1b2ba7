// Three export-only text formats: a NEXUS data block, interleaved (PAUP) or sequential, with one
// row per fragment of a contig laid out in contig columns; and the AFDIL forensic record of an
// item's bases with its case number, specimen and time.
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ReadDirectionGuard.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr const char* kVersionText = "5.4.6";

class CPAUPFileFormat : public CTableFileFormat {
public:
    CPAUPFileFormat(const FormatAnswers& answers, bool interleaved) : CTableFileFormat(answers), fInterleaved(interleaved) {}

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        // Its type stays the export's; the creator is the phylogenetics program's own unless the
        // settings ask for the text creator choice instead.
        const FileFormatSettings& settings = FileFormatSettings::Instance();
        output.SetFileCreatorCode(settings.GetPaupCreatorChoice() == 1 ? settings.CreatorForFileType(FourCC("TEXT"))
                                                                       : FourCC("PAUP"));
        struct Row {
            std::string name;
            std::string columns;
        };
        // A name of letters, digits, blanks and '-' is written as one word, as always (blanks and
        // '-' as '_'). A name with any other mark that ends or splits a word ("34_222_(80-A03-19)",
        // "a;b", "c[1]") is quoted whole with its own quotes doubled, so that every reader takes it
        // unchanged; those marks written bare would make the file unreadable.
        auto rowName = [](std::string name) {
            name.resize(std::min<std::size_t>(name.size(), 255));
            for (char& c : name)
                if (static_cast<unsigned char>(c) < 0x20)
                    c = ' ';
            if (name.find_first_of("()[]{}/\\,;:=*'\"`+<>") == std::string::npos && !name.empty()) {
                std::replace(name.begin(), name.end(), ' ', '_');
                std::replace(name.begin(), name.end(), '-', '_');
                return name;
            }
            std::string quoted = "'";
            for (const char c : name)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            return quoted + "'";
        };
        auto letters = [&](CPersistentAlignmentData& data) {
            std::string text = GetItemExportBases(data);
            std::replace(text.begin(), text.end(), ':', '-');
            return text;
        };
        const std::string own = letters(item);
        const std::size_t nchar = own.size();
        std::vector<Row> rows;
        const bool withChildren = item.GetChildCount() > 0;
        if (withChildren) {
            for (std::int32_t i = 1; i <= item.GetChildCount(); ++i) {
                CPersistentAlignmentData& child = *item.GetChildData(i);
                const std::string childLetters = letters(child);
                std::string columns(nchar, '-');
                const std::int64_t offset = child.GetOffset();
                for (std::size_t j = 0; j < nchar; ++j) {
                    const std::int64_t index = std::int64_t(j) - offset;
                    if (index >= 0 && index < std::int64_t(childLetters.size()))
                        columns[j] = childLetters[std::size_t(index)];
                }
                rows.push_back({rowName(child.GetNameString()), columns});
            }
        } else {
            rows.push_back({rowName(item.GetNameString()), own});
        }

        std::string text = "#NEXUS\n\nbegin data;\n";
        text += "   dimensions ntax=" + std::to_string(std::max<std::size_t>(rows.size(), 1)) +
                " nchar=" + std::to_string(nchar) + ";\n";
        text += std::string("   format datatype=dna gap=- interleave=") + (fInterleaved ? "yes" : "no") + ";\n";
        text += "   matrix\n\n";
        if (!fInterleaved) {
            for (const Row& row : rows)
                text += row.name + " " + row.columns + "\n";
        } else {
            std::size_t longest = 0;
            for (const Row& row : rows)
                longest = std::max(longest, row.name.size());
            const std::size_t blocks = std::max<std::size_t>(1, (nchar + 47) / 48);
            for (std::size_t block = 0; block < blocks; ++block) {
                for (const Row& row : rows) {
                    const std::string part = row.columns.substr(std::min(row.columns.size(), block * 48), 48);
                    if (withChildren)
                        text += row.name + std::string(std::min<std::size_t>(longest + 1 - row.name.size(), 41), ' ') +
                                part + "\n";
                    else
                        text += row.name + " " + part + "\n";
                }
                if (withChildren)
                    text += "\n";
            }
        }
        text += ";\n\nendblock;\n";
        output.WriteText(text);
    }

private:
    bool fInterleaved;
};

class CAFDILFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    // "07 MAR 2024 0915" in local time.
    static std::string FormatDateTime(std::time_t moment)
    {
        static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        std::tm local{};
        localtime_r(&moment, &local);
        char text[64];
        std::snprintf(text, sizeof text, "%02d %s %4d %02d%02d", local.tm_mday,
                      local.tm_mon >= 0 && local.tm_mon < 12 ? kMonths[local.tm_mon] : "???", local.tm_year + 1900,
                      local.tm_hour, local.tm_min);
        return text;
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        const FileFormatSettings& settings = FileFormatSettings::Instance();
        CAmbiguityMgr ambiguities(item.GetDatabase(), settings.GetAmbiguitiesAsN() ? 1005 : 1001);
        std::string text = std::string("VERSION: Readweaver ") + kVersionText + "\n";
        text += "CASENO: " + item.GetNameString() + "\n";
        text += "SPECIMEN: " + Specimen(item) + "\n";
        text += "DATETIME: " + FormatDateTime(std::time(nullptr)) + "\n";
        text += item.IsContig() ? "SEQUENCE_TYPE: Consensus Sequence\n" : "SEQUENCE_TYPE: Fragment\n";
        text += "COMMENTS: " + item.GetNotes() + "\n";
        text += "SEQUENCE_DATA:\n";
        // A fragment goes out in its read orientation, or reverse-complemented when the export
        // strand asks for it; it is turned back also when writing fails.
        const bool wantReversed = !item.IsContig() && settings.GetExportStrand() != 0;
        ReadDirectionGuard turned(item, ambiguities, !item.IsContig() && item.IsComplemented() != wantReversed);
        const std::int32_t count = item.GetLength(false);
        std::vector<std::uint8_t> codes(std::size_t(std::max(0, count)));
        if (count > 0)
            item.ReadBases(codes.data(), 0, count, false);
        ambiguities.DecodeToLetters(codes.data(), count, !settings.GetLowerCaseLetters(), false);
        // The set that writes ambiguities as N has no gap letter; a zero byte would end the
        // record's text for most readers, so a gap keeps its column as '-'.
        std::replace(codes.begin(), codes.end(), std::uint8_t(0), std::uint8_t('-'));
        for (std::size_t i = 0; i < codes.size(); i += 80)
            text += std::string(codes.begin() + std::ptrdiff_t(i), codes.begin() + std::ptrdiff_t(std::min(codes.size(), i + 80))) + "\n";
        text += "SEQUENCE_DATA_END:\n";
        output.WriteText(text);
    }

private:
    static std::string SampleName(CPersistentAlignmentData& item)
    {
        COriginalData* original = item.HasOriginalData() ? item.GetOriginalData() : nullptr;
        if (!original)
            return {};
        char name[256] = {};
        original->GetDBRecord()->GetSampleName(name, sizeof name);
        return name;
    }
    static std::string Specimen(CPersistentAlignmentData& item)
    {
        if (!item.IsContig())
            return SampleName(item);
        for (std::int32_t i = 1; i <= item.GetChildCount(); ++i) {
            std::string name = SampleName(*item.GetChildData(i));
            if (!name.empty())
                return name;
        }
        return {};
    }
};

} // namespace

RW_FORMAT_FACTORY(PAUPFileFormat) { return std::make_unique<CPAUPFileFormat>(answers, true); }
RW_FORMAT_FACTORY(NEXUSSequentialFileFormat) { return std::make_unique<CPAUPFileFormat>(answers, false); }
RW_FORMAT_FACTORY(AFDILFileFormat) { return std::make_unique<CAFDILFileFormat>(answers); }
