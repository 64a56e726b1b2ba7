// Strider DNA and DGN files: one sequence per file, a 112-byte big-endian header, the letters and
// the note text. Both kinds are read by one reader; DNA files are also written. The header's
// sequence and note lengths are checked against the bytes left in the file before anything is
// allocated, and writing goes through the atomic export of the format base, so a
// failed export leaves no partial file.
//
// A written file carries Strider's creator 'D@Sr' and the type of its contents: 'xDNA' for only
// A, C, G and T, 'xDGN' for anything else, so that a degenerate sequence is not announced as plain.
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kHeaderSize = 112;
constexpr std::uint32_t kMarker = 650;

std::uint32_t Big32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
void PutBig32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (24 - 8 * i));
}

class CStriderFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    std::uint32_t RecognizeContents(StdFile& file) override
    {
        std::array<std::uint8_t, kHeaderSize> header{};
        std::size_t read = 0;
        try {
            file.Seek(0);
            read = file.Read(header.data(), header.size());
            file.Seek(0);
        } catch (const CException&) {
            return 0;
        }
        const std::uint32_t kind = (std::uint32_t(header[0]) << 8) | header[1];
        return read == kHeaderSize && (kind == 1 || kind == 2) && Big32(&header[52]) == kMarker ? FourCC("xDGN") : 0;
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        auto fragment = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, 3, false));
        if (!fragment)
            throw CException(FormatCodes::kOutOfMemory);
        ThrowIfImportCancelled();
        std::array<std::uint8_t, kHeaderSize> header{};
        input.Seek(0);
        if (input.Read(header.data(), header.size()) != header.size())
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The Strider header is incomplete");
        const std::uint64_t sequenceLength = Big32(&header[28]), noteLength = Big32(&header[96]);
        const std::uint64_t left = std::uint64_t(std::max(0L, input.GetSize())) - kHeaderSize;
        if (sequenceLength > left)
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The Strider sequence runs past the end of the file");
        std::string letters(std::size_t(sequenceLength), '\0');
        if (input.Read(letters.data(), letters.size()) != letters.size())
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The Strider sequence ends early");
        StoreBases(fragment.Get(), letters.data(), std::int32_t(letters.size()));
        if (noteLength > left - sequenceLength)
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The Strider note runs past the end of the file");
        std::string note(std::size_t(noteLength), '\0');
        if (input.Read(note.data(), note.size()) != note.size())
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, "The Strider note ends early");
        if (!note.empty())
            fragment->SetNotes(note.data(), std::int32_t(note.size()));
        fragment->GetDBRecord()->SetCreationDate(Big32(&header[4]));
        fragment->GetDBRecord()->SetModificationDate(Big32(&header[8]));
        items.Append(fragment.Get());
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        const std::string letters = GetItemExportBases(item);
        const bool plain = std::all_of(letters.begin(), letters.end(), [](char c) {
            return c == 'A' || c == 'C' || c == 'G' || c == 'T' || c == 'a' || c == 'c' || c == 'g' || c == 't';
        });
        const std::string notes = item.GetNotes().c_str();
        output.SetFileCreatorCode(FourCC("D@Sr"));
        output.SetFileTypeCode(plain ? FourCC("xDNA") : FourCC("xDGN"));
        std::array<std::uint8_t, kHeaderSize> header{};
        header[1] = plain ? 1 : 2;
        PutBig32(&header[4], item.GetDBRecord()->GetCreationDate());
        PutBig32(&header[8], item.GetDBRecord()->GetModificationDate());
        PutBig32(&header[28], std::uint32_t(letters.size()));
        PutBig32(&header[52], kMarker);
        header[92] = 255;
        PutBig32(&header[96], std::uint32_t(notes.size()));
        output.Write(header.data(), header.size());
        output.WriteText(letters);
        output.WriteText(notes);
    }
};

} // namespace

RW_FORMAT_FACTORY(StriderFileFormat) { return std::make_unique<CStriderFileFormat>(answers); }
