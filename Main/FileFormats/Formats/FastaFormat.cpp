// The FASTA family: the record reader with its quality pass and auxiliary files, and the plain and
// aligned writers.
#include "Main/FileFormats/Formats/FastaFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <sys/stat.h>

namespace {

// Reads FASTA text in one or two passes and writes items back as FASTA, with quality values in a
// second file where there are some. The import runs one record reader over the sequence file and
// then, if a quality file exists, over that; the second pass finds the items of the first by name,
// so the order is fixed. Between the passes an item may be swapped for one read from a Phd or
// chromatogram file named in its notes. Items reach the caller's list only after both passes have
// ended. The writers send each record to temporary outputs and commit them after the last record,
// and guard objects put shared settings back even when an export throws.
constexpr std::int16_t kNoSequenceFile = -50; // 65486
// Thrown both when an aligned export's first item is no contig and when one of the contig's
// children cannot be fetched.
constexpr std::int16_t kMissingChild = 10001;

// stat follows links, so a link to a regular file counts, while a folder of the same name does
// not.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A bare "reads.fa" gives "." and "/reads.fa" gives an empty string, so adding "/" and a name
// yields a usable path in both cases.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The parameter is unsigned because isspace is undefined for negative values, which a plain char
// above 0x7F can have.
bool IsSpace(unsigned char c)
{
    return std::isspace(c) != 0;
}

enum class ReadMode { kSequences, kSequencesForQualities, kQualities };

// Name and notes of a header: split at the first white space, or at the first ',' that white space
// follows (the ',' and that one character go).
void SplitHeader(const std::string& header, std::string& name, std::string& notes, bool& hasNotes)
{
    // skip is the number of characters dropped at the split: 1 for the white space alone, 2 for a
    // ',' with the white space after it.
    std::size_t split = std::string::npos, skip = 1;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (IsSpace(header[i])) {
            split = i;
            break;
        }
        // "abc, def" gives the name "abc" and the notes "def". In "abc,def ghi" the ',' has a
        // letter after it and is passed over, so the blank splits: name "abc,def", notes "ghi".
        if (header[i] == ',' && i + 1 < header.size() && IsSpace(header[i + 1])) {
            split = i;
            skip = 2;
            break;
        }
    }
    hasNotes = split != std::string::npos;
    name = header.substr(0, split);
    // split + skip never exceeds the header's size, so substr cannot throw. A header ending in the
    // white space it is split at gives empty notes with hasNotes true.
    notes = hasNotes ? header.substr(split + skip) : std::string();
    // Quality keys go through the same cut, so longer names still match each other, but two names
    // that differ only after byte 255 become one.
    if (name.size() > 255)
        name.resize(255);
    std::string collapsed;
    for (char c : name)
        if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' '))
            collapsed.push_back(c);
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    name = std::move(collapsed);
}

// The name a quality record is matched by: the one its sequence record's item was given, split by
// the same rule. Cutting at every ',' would lose the qualities of ">abc,def ghi".
std::string RecordKey(const std::string& header)
{
    std::string name, notes;
    bool hasNotes = false;
    SplitHeader(header, name, notes, hasNotes);
    return name;
}

// Works as a small state machine: '>' lines gather in fHeader, the first other line opens the
// record, later lines fill fData or fValues, and Finish stores them in the item when the next
// record opens or the file ends. The format and the work list are held by reference and must
// outlive the reader.
class RecordReader {
public:
    RecordReader(CFileFormat& format, CHXNeoDatabase* database, const std::string& fastaPath,
                 std::vector<ItemData>& work)
        : fFormat(format), fDatabase(database), fFastaPath(fastaPath), fWork(work)
    {
    }

    // Everything but the work list is reset, so one reader can run both passes. A kQualities pass
    // finds nothing unless a sequence pass has filled the list before it.
    void Read(const std::string& path, ReadMode mode)
    {
        StdFile file(path);
        fMode = mode;
        fCurrent = -1;
        fPending = false;
        fHeader.clear();
        fData.clear();
        fValues.clear();
        fRecordsRead = 0;
        fItemByName.clear();
        // The stored indices stay valid for the whole pass, because reading qualities adds no
        // items.
        if (mode == ReadMode::kQualities)
            for (std::size_t i = 0; i < fWork.size(); ++i)
                fItemByName.emplace(fWork[i]->GetNameString(), std::int32_t(i)); // the first of a name wins
        while (const char* line = file.ReadLine()) {
            ThrowIfImportCancelled();
            const std::size_t length = std::strlen(line);
            if (line[0] == '>') {
                const char* text = line + 1;
                while (*text && IsSpace(static_cast<unsigned char>(*text)))
                    ++text;
                // Header lines that follow each other directly are joined by a blank: ">a" and
                // then ">b c" become "a b c", which splits into the name "a" and the notes "b c".
                if (!fHeader.empty() && fHeader.back() != ' ')
                    fHeader.push_back(' ');
                fHeader.append(text);
                continue;
            }
            // The record opens here rather than at the '>' so that further header lines can still
            // join. This comes before the blank line test, so a header followed only by a blank
            // line does make an item, one without letters.
            if (!fHeader.empty())
                StartRecord();
            if (length == 0)
                continue; // blank lines are skipped, never a silent end of the record
            // Drops lines before the first header and the values of a quality record whose name
            // matches no item.
            if (!fPending)
                continue;
            if (fMode == ReadMode::kQualities)
                ReadValues(line, file);
            else
                ReadLetters(line, length, file);
        }
        // A header with no line after it has no letters: it makes no item.
        Finish();
    }

private:
    void StartRecord()
    {
        // The previous record must be stored first, since Finish works on fCurrent and the code
        // below overwrites it.
        Finish();
        const std::string key = RecordKey(fHeader);
        if (fMode == ReadMode::kQualities) {
            const auto found = fItemByName.find(key);
            // With -1 the record's lines are skipped by Read, and Finish has nothing to store.
            // That is not an error: the quality file may name records the sequence file lacks.
            fCurrent = found == fItemByName.end() ? -1 : found->second;
            fPending = fCurrent >= 0;
            fHeader.clear();
            return;
        }
        ItemData item = NewFragmentData(fDatabase);
        std::string name, notes;
        bool hasNotes = false;
        SplitHeader(fHeader, name, notes, hasNotes);
        // The notes must be on the item before Finish runs, because the auxiliary files are found
        // through them.
        if (hasNotes)
            SetItemNotes(*item, notes);
        // Only the first record can take the file's name; the later ones keep the names from their
        // headers.
        if (fRecordsRead == 0 && FileFormatSettings::Instance().GetNameItemsAfterFile())
            name = StripSequenceFileExtension(NameOf(fFastaPath));
        SetItemName(*item, name);
        fWork.push_back(item);
        // An index is kept rather than a pointer, since a later push_back may move the list's
        // elements.
        fCurrent = std::int32_t(fWork.size() - 1);
        ++fRecordsRead;
        fPending = true;
        fHeader.clear();
    }

    // Blanks and tabs are dropped. Every other printable ASCII byte is taken, digits and
    // punctuation included; turning them into bases is left to StoreBases in Finish.
    void ReadLetters(const char* line, std::size_t length, StdFile& file)
    {
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == '\t' || c == ' ')
                continue;
            // 0xCA is the letter every writer gives a base with no call (code 0), so what we
            // write reads back (a GeneWorks or Genentech read with such a base is written as
            // FASTA that this reader must take).
            if ((c < 0x20 || c >= 0x7F) && c != 0xCA) {
                // Eight bytes are enough: the text is two characters of prefix and two hex digits,
                // such as "0x07", plus the terminator.
                char shown[8];
                std::snprintf(shown, sizeof shown, "0x%02X", c);
                ThrowFormatError(FormatCodes::kNotThisFormat, file.GetPath(), file.GetLineNumber(),
                                 std::string("A sequence line holds the byte ") + shown + ", which is not a letter");
            }
            fData.push_back(char(c));
        }
    }

    // Every byte that is not a digit separates values, so "12,7 300" gives 12, 7 and 255. A number
    // cannot run on into the next line.
    void ReadValues(const char* line, StdFile&)
    {
        for (const char* p = line; *p;) {
            if (!std::isdigit(static_cast<unsigned char>(*p))) {
                ++p;
                continue;
            }
            long value = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                // The cap is applied at each digit, so value * 10 + 9 stays near one million and a
                // digit run of any length cannot overflow a long.
                value = std::min(value * 10 + (*p - '0'), 100000L);
                ++p;
            }
            fValues.push_back(static_cast<std::uint8_t>(std::min(value, 255L)));
        }
    }

    // Sets fCurrent back to -1 at the end, so a second call stores nothing twice.
    void Finish()
    {
        // No record is open, either before the first one or after a quality record without an
        // item; what was gathered must not leak into the next record.
        if (fCurrent < 0) {
            fData.clear();
            fValues.clear();
            return;
        }
        // A reference into the work list: when an auxiliary import below assigns to item, the
        // list's own entry is replaced.
        ItemData& item = fWork[std::size_t(fCurrent)];
        if (fMode == ReadMode::kQualities) {
            if (!fValues.empty()) {
                // By now the item may be one read from an auxiliary file, so the count is checked
                // against its length and not against the letters in the FASTA file. A mismatch
                // costs this item its qualities and the import goes on.
                if (std::int32_t(fValues.size()) != item->GetLength(true))
                    ShowFileNotice(NameOf(fFastaPath), item->GetNameString(),
                                   "Sequence " + item->GetNameString() +
                                       " quality scores were not imported because the number of quality scores does "
                                       "not match the number of bases.");
                else
                    SetItemConfidences(*item, fValues, CFileFormat::CurrentAmbiguityMgr());
            }
        } else if (!fData.empty()) {
            // The FASTA letters are stored first, so the item is complete if no auxiliary file is
            // found or its import fails; that is why the results below can be ignored.
            fFormat.StoreBases(item.Get(), fData.data(), std::int32_t(fData.size()));
            (void)ImportAuxiliaryPhd(item, fFastaPath, CFileFormat::CurrentAmbiguityMgr());
            // Tests the item as the Phd import left it. After a replacement its notes hold the
            // header's notes followed by the Phd item's own, so a "CHROMAT_FILE:" entry in either
            // can be found.
            if (!item->CanRevert())
                (void)ImportAuxiliaryChromatogram(item, fFastaPath, CFileFormat::CurrentAmbiguityMgr());
        }
        fData.clear();
        fValues.clear();
        fCurrent = -1;
    }

    CFileFormat& fFormat;
    CHXNeoDatabase* fDatabase;
    // Stays the sequence file's path during the quality pass too; auxiliary files are looked up
    // from it and notices name it.
    std::string fFastaPath;
    std::vector<ItemData>& fWork;
    ReadMode fMode = ReadMode::kSequences;
    // Index in fWork of the record being read, -1 when there is none.
    std::int32_t fCurrent = -1;
    // Whether the lines now being read belong to an item.
    bool fPending = false;
    std::string fHeader;
    std::vector<char> fData;
    std::vector<std::uint8_t> fValues;
    std::int32_t fRecordsRead = 0;
    // The items a quality record may belong to, by name: looking each record's name up among all
    // the items made importing a file of many records grow with the square of their number.
    std::unordered_map<std::string, std::int32_t> fItemByName;
};

std::string QualityFileFor(const std::string& path)
{
    const std::string candidates[] = {ReplaceExtension(path, ".qual"), ReplaceExtension(path, ".qua"), path + ".qual",
                                      path + ".qua"};
    // Skipping path itself keeps a sequence file that is named "x.qual" from being read as its own
    // quality file.
    for (const std::string& candidate : candidates)
        if (candidate != path && Exists(candidate))
            return candidate;
    return {};
}

// The zeros fill the columns an aligned row has outside its read: before 2, values 30 and 40,
// after 1 gives "0 0 30 40 0 ". A count of zero or less adds nothing.
void WriteQualityLine(StdFile& file, const std::string& name, const std::vector<std::uint8_t>& values,
                      std::int32_t before, std::int32_t after)
{
    std::string text = ">" + name + "\n";
    for (std::int32_t i = 0; i < before; ++i)
        text += "0 ";
    for (std::uint8_t value : values)
        text += std::to_string(value) + " ";
    for (std::int32_t i = 0; i < after; ++i)
        text += "0 ";
    text += "\n";
    file.WriteText(text);
}

// Replaces item by the first item read from path, carrying over name and notes.
ItemData ReadReplacement(const std::string& path, CPersistentAlignmentData& old)
{
    CAlignmentDataList imported;
    ImportFileIntoDataList(GetImportExportState(), path, imported, old.GetDatabase(), nullptr, 0);
    // Turns an empty import into an error, so the callers' handlers keep the old item and show a
    // notice.
    if (imported.GetCount() == 0)
        throw CException(FormatCodes::kNotThisFormat);
    // Positions in the list count from 1; any further items in the file are ignored. The result
    // must hold its own share of the item, because the list ends with this function.
    ItemData replacement = ItemData::Share(imported.GetAt(1));
    const std::string oldNotes = old.GetNotes();
    const std::string ownNotes = replacement->GetNotes();
    SetItemName(*replacement, old.GetNameString());
    // The old notes go first, so a key present in both is found with the FASTA header's value.
    SetItemNotes(*replacement, ownNotes.empty() ? oldNotes : oldNotes + "\r" + ownNotes);
    return replacement;
}

// The codes that must stop the whole import; any other failure of an auxiliary file costs only
// that file.
bool PassesOn(std::int16_t code)
{
    return code == FormatCodes::kUserCancelled || code == FormatCodes::kOutOfMemory;
}

} // namespace

std::string ReplaceExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A '.' in a folder name is not an extension: "/data.v2/reads" becomes "/data.v2/reads.qual",
    // while "reads.tar.gz" becomes "reads.tar.qual".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

std::string ParseNoteValue(const std::string& notes, const std::string& key)
{
    // The first occurrence counts, wherever it stands. From "CHROMAT_FILE: a.scf PHD_FILE: a.phd"
    // the key "PHD_FILE:" gives "a.phd". A file name holding a blank is cut at the blank.
    const std::size_t at = notes.find(key);
    if (at == std::string::npos)
        return {};
    std::size_t start = at + key.size();
    while (start < notes.size() && IsSpace(static_cast<unsigned char>(notes[start])))
        ++start;
    std::size_t end = start;
    while (end < notes.size() && !IsSpace(static_cast<unsigned char>(notes[end])))
        ++end;
    return notes.substr(start, end - start);
}

std::string FindAuxiliaryFile(const std::string& path, const std::string& name, const std::string& folder)
{
    // The name comes from the file: only a plain name is looked up, never a path.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    const std::string here = FolderOf(path) + "/" + name;
    if (Exists(here))
        return here;
    // For "/run/edit_dir/reads.fa" and the folder "phd_dir" this looks in "/run/phd_dir". A file
    // beside the FASTA file has already won.
    const std::string sibling = FolderOf(FolderOf(path)) + "/" + folder + "/" + name;
    if (Exists(sibling))
        return sibling;
    return {};
}

bool ImportAuxiliaryPhd(ItemData& item, const std::string& path, CAmbiguityMgr& codes)
{
    const std::string phd = FindAuxiliaryFile(path, ParseNoteValue(item->GetNotes(), "PHD_FILE:"), "phd_dir");
    if (phd.empty())
        return false;
    try {
        ItemData replacement = ReadReplacement(phd, *item);
        EnsureOriginalData(*replacement, codes);
        // Assigned only after every step that can throw, so a failure leaves the caller's item as
        // it was.
        item = replacement;
        return true;
    } catch (const CException& error) {
        if (PassesOn(error.code))
            throw;
        char text[512];
        std::snprintf(text, sizeof text, "Auxilliary Phd file %s not imported due to error #%hd.", NameOf(phd).c_str(),
                      error.code);
        ShowUserNotice(text);
        return false;
    }
}

bool ImportAuxiliaryChromatogram(ItemData& item, const std::string& path, CAmbiguityMgr& codes)
{
    // Declared outside the try so that the handler can name the file.
    std::string chromatogram;
    try {
        chromatogram = FindAuxiliaryFile(path, ParseNoteValue(item->GetNotes(), "CHROMAT_FILE:"), "chromat_dir");
        if (chromatogram.empty())
            return false;
        // Confidences the item already has, for instance from a Phd file read just before, are set
        // aside here because the replacement would otherwise lose them.
        std::vector<std::uint8_t> kept;
        if (item->HasOriginalData() && item->HasConfidences()) {
            kept.resize(std::size_t(item->GetLength(true)));
            item->ReadConfidences(0, std::int32_t(kept.size()), kept.data(), true);
        }
        ItemData replacement = ReadReplacement(chromatogram, *item);
        if (!replacement->HasOriginalData())
            replacement->SaveOriginalData(DataKind::kChromatogram, codes);
        // The kept values go by position, so they are used only if the chromatogram's item has the
        // same length; otherwise it keeps its own.
        if (!kept.empty() && std::int32_t(kept.size()) == replacement->GetLength(true))
            SetItemConfidences(*replacement, kept, codes);
        item = replacement;
        return true;
    } catch (const CException& error) {
        if (PassesOn(error.code))
            throw;
        ShowUserNotice("Auxiliary chromatogram file " + NameOf(chromatogram) + " not imported due to error " +
                       std::to_string(error.code) + ".");
        return false;
    }
}

void CPearsonFileFormat::ImportToDataList(StdFile& input, CAlignmentDataList& items)
{
    const std::string path = input.GetPath();
    if (GetFileType() != FourCC("PRSN")) {
        // A quality or aligned file on its own: it belongs to a sequence file, which is read instead.
        std::string name = NameOf(path);
        // Strips one extension after another from the right: for "x.fa.qual" it tries "x.fa" and
        // "x.fa.seq", then "x" and "x.seq". A hit returns without adding items. The test dot > 0
        // stops at a leading '.' and keeps dot - 1 from wrapping around.
        for (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0; dot = name.rfind('.', dot - 1)) {
            const std::string stem = FolderOf(path) + "/" + name.substr(0, dot);
            if (Exists(stem) || Exists(stem + ".seq"))
                return;
        }
        throw CException(kNoSequenceFile);
    }
    std::vector<ItemData> work;
    RecordReader reader(*this, database, path, work);
    const std::string quality = QualityFileFor(path);
    reader.Read(path, quality.empty() ? ReadMode::kSequences : ReadMode::kSequencesForQualities);
    if (!quality.empty())
        reader.Read(quality, ReadMode::kQualities);
    for (ItemData& item : work)
        items.Append(item.Get());
}

void CPearsonFileFormat::WriteFastaRecord(StdFile& output, CPersistentAlignmentData& item, const char* letters)
{
    std::string text = ">" + SafeRecordName(item);
    const std::string notes = item.GetNotes();
    // Only the first line of the notes is written, since a second one would be read back as
    // sequence letters.
    if (!notes.empty())
        text += " " + notes.substr(0, notes.find_first_of("\r\n"));
    text += "\n";
    const std::size_t length = std::strlen(letters);
    // 120 letters give lines of 50, 50 and 20; 100 give two full lines with no blank one after
    // them; none leaves just the header.
    for (std::size_t i = 0; i < length; i += 50) {
        text.append(letters + i, std::min<std::size_t>(50, length - i));
        text += "\n";
    }
    output.WriteText(text);
}

// Has to follow the same steps as the item's export letters (range, gaps, orientation), or the
// values would belong to other bases.
std::vector<std::uint8_t> CPearsonFileFormat::ExportConfidences(CPersistentAlignmentData& item)
{
    std::int32_t first = 0, count = item.GetLength(false);
    if (CanExportRange() && rangeActive) {
        first = rangeFirst;
        count = rangeCount;
    }
    std::vector<std::uint8_t> values(std::size_t(std::max(count, 0)));
    if (!values.empty())
        item.ReadConfidences(first, count, values.data(), false);
    // With "remove gaps" the letters leave out the gaps, so their values go too: otherwise the
    // quality record would hold one value a gap more than its sequence.
    if (removeGaps && !values.empty()) {
        std::vector<std::uint8_t> bases(values.size());
        // Reads the same first and count as the values, so index i means the same position in
        // both.
        if (!item.ReadBases(bases.data(), first, count, false))
            throw CException(FormatCodes::kOutOfMemory);
        std::size_t kept = 0;
        // Compacts in place: kept never passes i, so no value is overwritten before it is read.
        // 30, 0, 20 with a gap in the middle becomes 30, 20. The mask drops the upper two bits
        // before the comparison with the gap code 16.
        for (std::size_t i = 0; i < values.size(); ++i)
            if ((bases[i] & 0x3F) != 16)
                values[kept++] = values[i];
        values.resize(kept);
    }
    // The last part is true when a complemented item is written in its original orientation, or an
    // uncomplemented one in the opposite. With the shown orientation kept, as the aligned export
    // sets it, nothing is reversed.
    if (!IgnoresExportOptions() && !FileFormatSettings::Instance().GetKeepShownOrientation() && !item.IsContig() &&
        item.IsComplemented() != !originalOrientation)
        std::reverse(values.begin(), values.end());
    return values;
}

void CPearsonFileFormat::ExportDataList(const std::string& destination, const CAlignmentDataList& items)
{
    // Declared before the output files, so it runs after them on every way out, an exception
    // included.
    struct Reset {
        ~Reset() { CFileFormat::ResetAmbiguityMgr(); }
    } reset;
    if (items.GetCount() > 0)
        PrepareAmbiguitySet(items.GetAt(1)->GetDatabase());
    importing = false;
    bool qualities = false;
    // Contigs do not count, so a list of contigs alone, or of items without confidences, gets no
    // quality file.
    if (GetFileType() == FourCC("PRSQ"))
        for (CPersistentAlignmentData* item : items.Items())
            qualities = qualities || (!item->IsContig() && item->HasConfidences());
    AtomicOutputFile fasta(destination, "w", FourCC("TEXT"));
    std::unique_ptr<AtomicOutputFile> quality;
    if (qualities)
        quality = std::make_unique<AtomicOutputFile>(ReplaceExtension(destination, ".qual"), "w", FourCC("TEXT"));
    for (CPersistentAlignmentData* item : items.Items()) {
        if (!item)
            throw CException(FormatCodes::kOutOfMemory);
        ThrowIfImportCancelled();
        WriteFastaRecord(fasta.File(), *item, GetItemExportBases(*item));
        // An item without confidences gets no quality record at all rather than a row of zeros.
        if (quality && item->HasConfidences() && !item->IsContig())
            WriteQualityLine(quality->File(), SafeRecordName(*item), ExportConfidences(*item), 0, 0);
    }
    // Neither file is committed until all records are written, so a cancel or error in the loop
    // commits nothing.
    fasta.Commit();
    if (quality)
        quality->Commit();
}

void CPearsonAlignedFileFormat::ExportDataList(const std::string& destination, const CAlignmentDataList& items)
{
    CPersistentAlignmentData* contig = items.GetAt(1);
    if (!contig || !contig->IsContig())
        ThrowFormatError(kMissingChild, destination, 0, "An aligned export needs a contig as its first item");
    const std::int32_t length = contig->GetLength(false);
    const std::int32_t childCount = contig->GetChildCount();
    bool qualities = false;
    // Looks at all children before any output is opened, so a missing child stops a quality export
    // early.
    if (GetFileType() == FourCC("PSAQ"))
        for (std::int32_t i = 1; i <= childCount; ++i) {
            CPersistentAlignmentData* child = contig->GetChildData(i);
            if (!child)
                throw CException(kMissingChild);
            qualities = qualities || child->HasConfidences();
        }
    FileFormatSettings& settings = FileFormatSettings::Instance();
    // Takes the orientation setting before it is changed below and puts it back on every way out;
    // the setting is shared by the whole program, not owned by this export.
    struct Restore {
        FileFormatSettings& settings;
        bool shown;
        ~Restore()
        {
            settings.SetKeepShownOrientation(shown);
            CFileFormat::ResetAmbiguityMgr();
        }
    } restore{settings, settings.GetKeepShownOrientation() != 0};
    // The rows must be in the orientation shown in the contig, or their letters would not stand in
    // its columns. ExportConfidences obeys the same setting.
    settings.SetKeepShownOrientation(true);
    importing = false;
    AtomicOutputFile fasta(destination, "w", FourCC("TEXT"));
    std::unique_ptr<AtomicOutputFile> quality;
    if (qualities)
        quality = std::make_unique<AtomicOutputFile>(ReplaceExtension(destination, ".qual"), "w", FourCC("TEXT"));
    for (std::int32_t i = 1; i <= childCount; ++i) {
        CPersistentAlignmentData* child = contig->GetChildData(i);
        // Checked again because the loop above runs only for the quality type.
        if (!child)
            throw CException(kMissingChild);
        ThrowIfImportCancelled();
        PrepareAmbiguitySet(child->GetDatabase());
        // Every row starts as gaps over the contig's full length, which makes all rows equally
        // long.
        std::string row(std::size_t(std::max(length, 0)), '-');
        const char* letters = GetItemExportBases(*child);
        const std::int32_t offset = child->GetOffset();
        const std::int32_t letterCount = std::int32_t(std::strlen(letters));
        // Length 10, offset 2 and "ACGT" give "--ACGT----". Letters that fall outside the contig
        // are left out: offset -2 gives "GT--------".
        for (std::int32_t j = 0; j < letterCount; ++j)
            if (offset + j >= 0 && offset + j < length)
                row[std::size_t(offset + j)] = letters[j];
        WriteFastaRecord(fasta.File(), *child, row.c_str());
        if (quality && child->HasConfidences()) {
            const std::vector<std::uint8_t> values = ExportConfidences(*child);
            const std::int32_t before = std::max(offset, 0);
            // In the same example, 4 values at offset 2 get 2 zeros before and 10 - 2 - 4 = 4
            // after, 10 in all, one for each column.
            const std::int32_t after = std::max(length - offset - std::int32_t(values.size()), 0);
            WriteQualityLine(quality->File(), SafeRecordName(*child), values, before, after);
        }
    }
    fasta.Commit();
    if (quality)
        quality->Commit();
}

// The plain and quality types share a class; GetFileType() decides at run time whether a quality
// file is written and whether the import reads anything.
RW_FORMAT_FACTORY(PearsonFileFormat) { return std::make_unique<CPearsonFileFormat>(answers); }
RW_FORMAT_FACTORY(PearsonQualFileFormat) { return std::make_unique<CPearsonFileFormat>(answers); }
RW_FORMAT_FACTORY(PearsonAlignedFileFormat) { return std::make_unique<CPearsonAlignedFileFormat>(answers); }
RW_FORMAT_FACTORY(PearsonAlignedQualFileFormat) { return std::make_unique<CPearsonAlignedFileFormat>(answers); }
