// Unformatted text (letters only, written) and unknown text (the sequence-like lines of any text
// file, read into one item).
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/ReadseqEngine.h"
#include "Main/ObjectStore/CException.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Writes the bare letters of an item. This method adds neither a name nor a line break, and the
// letters go in as an argument to "%s", not as the format itself.
class CUnformattedTextFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        output.WriteFormatted("%s", GetItemExportBases(item));
    }
};

} // namespace

// A line is sequence when, after its leading digits, the leading run of sequence letters is longer
// than 0.7 of what is left.
bool LooksLikeSequenceLine(const std::string& collected, std::size_t& restStart)
{
    // Set on every call, also when the answer is false. A line of digits alone leaves it at the
    // end of the line and is not sequence, as nothing remains.
    restStart = 0;
    while (restStart < collected.size() && std::isdigit(static_cast<unsigned char>(collected[restStart])))
        ++restStart;
    const std::size_t rest = collected.size() - restStart;
    std::size_t run = 0;
    while (restStart + run < collected.size() &&
           IsSequenceLetter(static_cast<unsigned char>(collected[restStart + run])))
        ++run;
    // The comparison is strict: of ten characters left after the digits, a leading run of 8
    // letters passes and one of 7 does not. Letters after the first other character do not count
    // towards the run.
    return rest > 0 && double(run) > 0.7 * double(rest);
}

namespace {

class CUnknownTextFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    // Gathers the accepted lines into one growing code array and fills the item only after the
    // last line, so a cancelled import appends nothing.
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        ItemData item = NewFragmentData(database);
        std::vector<std::uint8_t> codes;
        while (const char* line = input.ReadLine()) {
            ThrowIfImportCancelled();
            std::string collected;
            // Spacing goes before the line is judged, so " 61 ACGT ACGT" is tested as
            // "61ACGTACGT": restStart becomes 2 and all 8 remaining characters are letters.
            for (const char* p = line; *p; ++p)
                if (!std::isspace(static_cast<unsigned char>(*p)) && *p != 3)
                    collected.push_back(*p);
            if (collected.empty() || std::strchr(".;<>", collected[0]))
                continue;
            std::size_t restStart = 0;
            if (!LooksLikeSequenceLine(collected, restStart))
                continue;
            // Kept as an index because the insert may move the array. It also limits the encoding
            // to the new tail, so codes from earlier lines are not encoded a second time.
            const std::size_t before = codes.size();
            // Everything after the digits is taken, not just the leading run that made the line
            // pass.
            codes.insert(codes.end(), collected.begin() + std::ptrdiff_t(restStart), collected.end());
            (void)CurrentAmbiguityMgr().EncodeLetters(codes.data() + before, std::int32_t(codes.size() - before));
        }
        item->SetLength(std::int32_t(codes.size()), false);
        if (!codes.empty() && !item->WriteBases(codes.data(), 0, std::int32_t(codes.size()), false))
            throw CException(FormatCodes::kOutOfMemory);
        // Appended even when no line passed; the item then has length 0.
        items.Append(item.Get());
    }
};

class CMSFFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    // Rows are built in full before the first byte is written, and the file is written beside the
    // destination and renamed over it when complete: a failed export leaves no partial file.
    void ExportDataList(const std::string& destination, const CAlignmentDataList& items) override
    {
        // The list counts from 1. Only its first item is exported, and it must be a contig.
        CPersistentAlignmentData* contig = items.GetAt(1);
        if (!contig || !contig->IsContig())
            ThrowFormatError(FormatCodes::kNoSuchVariant, destination, 0, "MSF files are written from one contig");
        // The destructor runs on every way out, including a throw from ContigText, which prepares
        // ambiguity sets as it goes.
        struct Reset {
            ~Reset() { CFileFormat::ResetAmbiguityMgr(); }
        } reset;
        importing = false;
        const std::string text = ContigText(*contig);
        AtomicOutputFile output(destination, "wb", FourCC("TEXT"));
        output.File().WriteText(text);
        output.Commit();
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        if (!item.IsContig())
            throw CException(FormatCodes::kNoSuchVariant);
        output.WriteText(ContigText(item));
    }

private:
    // Works in two passes: the first lays each child out as a row of the contig's full length, the
    // second writes the header, the name list with checksums and the blocks. The widest name must
    // be known before any block is written.
    std::string ContigText(CPersistentAlignmentData& contig)
    {
        const std::int32_t childCount = contig.GetChildCount();
        const std::int32_t length = std::max(contig.GetLength(false), 0);
        std::vector<std::string> rows, names;
        std::size_t width = 0;
        for (std::int32_t i = 1; i <= childCount; ++i) {
            CPersistentAlignmentData* child = contig.GetChildData(i);
            if (!child)
                throw CException(FormatCodes::kNoSuchVariant);
            PrepareAmbiguitySet(child->GetDatabase());
            // Places the child does not cover stay dots, which makes every row equally long; the
            // block loop relies on that.
            std::string row(std::size_t(length), '.');
            const char* letters = GetItemExportBases(*child);
            const std::int32_t offset = child->GetOffset();
            const std::int32_t count = std::int32_t(std::strlen(letters));
            // Letters outside the contig are dropped. With length 10, offset -2 and letters
            // "ACGTA", the first two fall away and the row reads "GTA.......".
            for (std::int32_t j = 0; j < count; ++j)
                if (offset + j >= 0 && offset + j < length)
                    row[std::size_t(offset + j)] = letters[j] == '-' ? '.' : letters[j];
            rows.push_back(std::move(row));
            std::string name = child->GetNameString().substr(0, 255);
            std::replace(name.begin(), name.end(), '.', '_');
            width = std::max(width, name.size());
            names.push_back(std::move(name));
        }
        // Leaves at least five spaces after the longest name: if that has 8 characters, the bases
        // start after 13.
        width += 5;
        // The loop left the set of the last child's database in place, so the contig's own is
        // prepared before its bases are read.
        PrepareAmbiguitySet(contig.GetDatabase());
        // The consensus is not written as a row; only its checksum appears, in the header line.
        const std::string consensus = GetExportBases(contig, 0, length);
        std::string text = "PileUp\nReadweaver(tm) Export\n\n";
        char line[1024];
        std::snprintf(line, sizeof line, "   MSF: %ld  Type: N  Check:  %-4d   ..\n\n", long(length),
                      int(GcgChecksum(consensus.data(), consensus.size())));
        text += line;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::snprintf(line, sizeof line, " Name: %s  Len:  %ld  Check:  %-4d  Weight:  1.0\n", names[i].c_str(),
                          long(length), int(GcgChecksum(rows[i].data(), rows[i].size())));
            text += line;
        }
        text += "\n//\n\n";
        // A length of 120 gives blocks of 50, 50 and 20 columns; a length of 0 gives none.
        for (std::int32_t block = 0; block * 50 < length; ++block) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::snprintf(line, sizeof line, "%-*s", int(width), names[i].c_str());
                text += line;
                const std::string part = rows[i].substr(std::size_t(block) * 50, 50);
                for (std::size_t group = 0; group < part.size(); group += 10)
                    text += part.substr(group, 10) + " ";
                text += "\n";
            }
            text += "\n";
        }
        return text;
    }
};

} // namespace

// The classes sit in an unnamed namespace, so other files can reach them only through these
// factories.
RW_FORMAT_FACTORY(UnformattedTextFileFormat) { return std::make_unique<CUnformattedTextFileFormat>(answers); }
RW_FORMAT_FACTORY(UnknownTextFileFormat) { return std::make_unique<CUnknownTextFileFormat>(answers); }
RW_FORMAT_FACTORY(MSFFileFormat) { return std::make_unique<CMSFFileFormat>(answers); }
