// The CAF export: contigs, fragments, folders and refrigerators as CAF text, with an SCF file
// beside the CAF file for every fragment that has trace data. What it writes reads back through
// our own reader: names and texts are quoted and escaped, the process status is written under the
// keyword the reader reads, and two fragments never share an SCF file.
#include "Main/FileFormats/Formats/CafAceFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/ScfFileFormat.h"
#include "Main/FileFormats/Formats/ReadDirectionGuard.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Compared with the low five bits of a base code in WriteBases, so that a gap stays a gap when
// ambiguity codes are turned into N.
constexpr std::uint8_t kGapCode = 16;
// Top bit of a base code. WriteBases masks it off before looking up a letter, and WriteQualities
// tests it to give the base a fixed quality of 60.
constexpr std::uint8_t kEditedFlag = 0x80;

// One writer serves one whole export. The SCF names used so far, the counter for long names and
// the refrigerator answer live here, so items must all go through the same object for file names
// to stay distinct. It keeps a reference to the output, which must outlive it.
class CafWriter {
public:
    CafWriter(StdFile& output, const std::string& destination, int scfVersion, CHXNeoDatabase* database)
        : fOutput(output), fFolder(std::filesystem::path(destination).parent_path().string()),
          fScfVersion(scfVersion), fAmbiguities(database, 1002)
    {
        // A destination without a folder has an empty parent path. Left empty, the SCF path built
        // in WriteScf would begin with a slash and point at the root folder.
        if (fFolder.empty())
            fFolder = ".";
    }

    // Picks the writer by the kind of item and recurses through folders, whose own names are not
    // written. The order of the tests decides when an item answers to more than one kind, and an
    // item of no known kind is passed over. Children are counted from 1.
    void WriteItem(CPersistentAlignmentData& item)
    {
        ThrowIfImportCancelled();
        if (item.IsContig())
            WriteContig(item);
        else if (item.IsFragment())
            WriteFragment(item);
        else if (item.IsFreezer())
            WriteRefrigerator(item);
        else if (item.IsFolder())
            for (std::int32_t i = 1; i <= item.GetChildCount(); ++i)
                WriteItem(*item.GetChildData(i));
    }

    // Removes the SCF files this export wrote.
    void RemoveScfFiles()
    {
        // Called from the handlers in WriteCafFile. The overload of remove with an error code
        // keeps a file that cannot be deleted from throwing there and hiding the first failure,
        // and lets the loop go on to the next path.
        for (const std::string& path : fScfFiles) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
        fScfFiles.clear();
    }

private:
    void Text(const std::string& text) { fOutput.WriteText(text); }

    // A text in double quotes: line breaks as backslash and n, double quotes as single quotes.
    void Quoted(const std::string& text)
    {
        std::string quoted = "\"";
        // A double quote inside the text would end it early for a reader, hence the single quote.
        // Zero bytes are dropped.
        for (char c : text) {
            if (c == '\n' || c == '\r')
                quoted += "\\n";
            else if (c == '"')
                quoted += '\'';
            else if (c != '\0')
                quoted += c;
        }
        Text(quoted + "\"\n");
    }

    // A name as one word where it reads back as one (MIRA keeps quotes as part of a name), else
    // quoted and escaped: names with blanks or quotes, numbers, single letters and the argument
    // keywords would not read back as a name otherwise.
    static bool IsPlainWord(const std::string& name)
    {
        // The length test comes first because the next test looks at the first character, which an
        // empty name does not have.
        if (name.size() < 2 || name == "Contig" || name == "Group" || name == "Forward" || name == "Reverse")
            return false;
        if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_')
            return false;
        // The cast to unsigned char is needed: isalnum is undefined for the negative values a
        // plain char can hold for non-ASCII bytes. As examples, read_1.f passes as a plain word,
        // while a name with a blank or a plus sign is quoted.
        return std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '|';
        });
    }
    // The caller passes what follows the name, so the same method ends a header line or continues
    // an Assembled_from line. Unlike Quoted, it turns a line break into a blank.
    void Name(const std::string& name, const char* after)
    {
        if (IsPlainWord(name))
            Text(name + after);
        else {
            std::string quoted = "\"";
            for (char c : name)
                quoted += c == '"' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
            Text(quoted + "\"" + after);
        }
    }

    void Header(const char* keyword, const std::string& name)
    {
        Text(std::string(keyword) + " : ");
        Name(name, "\n");
    }

    // The members come first: MIRA's reader wants every read defined before a contig names it.
    void WriteContig(CPersistentAlignmentData& contig)
    {
        // Writing a member may turn it to its own direction, but the guard in WriteFragment has
        // turned it back by the time this loop ends. The second loop relies on that: it reads
        // offset, trim and complement flag as they stand in the contig.
        for (std::int32_t i = 1; i <= contig.GetChildCount(); ++i)
            WriteItem(*contig.GetChildData(i));
        const std::string name = contig.GetNameString();
        Header("Sequence", name);
        Text("Is_contig\nPadded\n");
        WriteNumbering(contig);
        for (std::int32_t i = 1; i <= contig.GetChildCount(); ++i) {
            CPersistentAlignmentData& member = *contig.GetChildData(i);
            const long o = member.GetOffset(), length = member.GetLength(false);
            // The read range counts along the read as written (its own direction), as its DNA and
            // clippings do: for a complemented member the left trim of the turned read.
            const long t = member.IsComplemented() ? member.GetLength(true) - member.GetTrimOffset() - length
                                                   : member.GetTrimOffset();
            // Contig positions are 1-based and inclusive: offset 100 and length 50 give 101 to
            // 150. A complemented member has the pair swapped, 150 101, and that order alone
            // carries its direction. With 80 bases in all and 10 trimmed on the left in the
            // contig, its read range starts from t = 80 - 10 - 50 = 20 and is written as 21 70.
            const long first = o + 1, last = o + length;
            char line[160];
            std::snprintf(line, sizeof line, " %ld %ld %ld %ld \n", member.IsComplemented() ? last : first,
                          member.IsComplemented() ? first : last, t + 1, t + length);
            Text("Assembled_from ");
            Name(member.GetNameString(), line);
        }
        WriteTags(contig);
        Text("\n");
        Header("DNA", name);
        WriteBases(contig);
    }

    void WriteNumbering(CPersistentAlignmentData& item)
    {
        CDBAlignment& record = *item.GetDBRecord();
        // Without an origin neither line is written, so a direction never appears without the
        // origin it belongs to.
        if (!record.GetNumberingOriginSet())
            return;
        Text("X-ReadweaverOrigin " + std::to_string(record.GetNumberingOrigin()) + "\n");
        Text(std::string("X-ReadweaverNumbering ") + (record.GetNumberingReversed() ? "reverse" : "forward") + "\n");
    }

    void WriteFragment(CPersistentAlignmentData& fragment)
    {
        // The name is fetched once and shared by the sequence, DNA and quality headers and the SCF
        // file, which ties these sections to the same read.
        const std::string name = fragment.GetNameString();
        Header("Sequence", name);
        Text("Is_read\nPadded\n");
        // Written in the read's own direction; turned back also when writing fails.
        ReadDirectionGuard turned(fragment, fAmbiguities, fragment.IsComplemented());
        Text("Strand Forward\n");
        WriteTags(fragment);
        // Has to come after the guard above, since the SCF file is written from the fragment in
        // its present direction and must match the DNA that follows.
        if (fragment.CanRevert() && fragment.HasChromatogram())
            WriteScf(fragment, name);
        WriteNumbering(fragment);
        if (fragment.IsReferenceSequence())
            Text("X-ReadweaverIsReferenceSequence\n");
        Text("\n");
        Header("DNA", name);
        WriteBases(fragment);
        if (fragment.HasConfidences())
            WriteQualities(fragment, name);
    }

    void WriteScf(CPersistentAlignmentData& fragment, const std::string& name)
    {
        // The set holds finished file names, not item names. It therefore also catches names that
        // become equal only when a slash is replaced, such as a/b and a_b.
        std::string fileName = MakeScfFileName(name, fLongNames);
        // Equal short names would share one SCF file, the second overwriting the first.
        while (!fUsedScfNames.insert(fileName).second) {
            // Padding to 27 characters pushes a short name into the branch of MakeScfFileName that
            // adds counter letters, so this length must follow the limit there. A second r1
            // becomes r1, underscores and aaaa. Each further pass advances the counter and so
            // tries another name.
            std::string longer = name.substr(0, 21);
            while (longer.size() < 27)
                longer += '_';
            fileName = MakeScfFileName(longer, fLongNames);
        }
        // The SCF file is made from this same fragment, so its bases and the read run one to one
        // over the full length and a single Align_to_SCF range is enough. The trimmed ends are
        // included.
        const long whole = fragment.GetLength(true);
        Text("SCF_File ");
        Quoted(fileName);
        Text("Align_to_SCF 1 " + std::to_string(whole) + " 1 " + std::to_string(whole) + "\n");
        const std::string path = fFolder + "/" + fileName;
        // Noted before the file is opened, so that RemoveScfFiles also covers a file whose writing
        // fails halfway. The CAF text above names the file without its folder, as both lie side by
        // side.
        fScfFiles.push_back(path);
        AtomicOutputFile scf(path, "wb", FourCC(".scf"));
        if (std::int16_t code = WriteScfFile(scf.File(), fragment, fScfVersion, true))
            ThrowFormatError(code, path, 0, "The SCF file could not be written");
        scf.Commit();
    }

    void WriteRefrigerator(CPersistentAlignmentData& refrigerator)
    {
        if (refrigerator.GetChildCount() == 0)
            return;
        // The setting is read at the first refrigerator with contents and kept for the rest of the
        // export, so all refrigerators are treated alike.
        if (!fRefrigeratorAnswer)
            fRefrigeratorAnswer = FileFormatSettings::Instance().GetCafFolderContents() ? 2 : 1;
        if (fRefrigeratorAnswer != 2)
            return;
        const std::string name = refrigerator.GetNameString();
        Text("// ----- Start Contents of refrigerator \"" + name + "\" -----\n\n");
        for (std::int32_t i = 1; i <= refrigerator.GetChildCount(); ++i)
            WriteItem(*refrigerator.GetChildData(i));
        Text("// ----- End contents of refrigerator \"" + name + "\" -----\n\n");
    }

    // The features over the kept bases, in position order, as vector clips and tags (1-based).
    void WriteFeatures(CPersistentAlignmentData& item)
    {
        CFeatureList* list = item.GetFeatureList();
        if (!list || list->Size() == 0)
            return;
        // Both ends are inclusive and count from 0 over the whole item, trimmed ends included, as
        // the feature positions do. With 10 trimmed and 80 kept, lo is 10 and hi is 89.
        const long lo = item.GetTrimOffset(), hi = lo + item.GetLength(false) - 1;
        std::vector<HXCounted<CFeature>> features = list->GetAllFeatures();
        std::reverse(features.begin(), features.end()); // oldest first among equal starts
        // The sort must be stable, or the order just set up by the reversal would be lost among
        // features with equal starts.
        std::stable_sort(features.begin(), features.end(),
                         [](const auto& a, const auto& b) { return a->GetStart(true) < b->GetStart(true); });
        for (const HXCounted<CFeature>& feature : features) {
            const long start = feature->GetStart(true), end = feature->GetEnd(true);
            // Only features wholly in the trimmed ends are left out. One that crosses an edge
            // keeps its full range: with lo at 10, a feature from 5 to 12 is written as 6 13.
            if (end < lo || start > hi)
                continue;
            std::string type = feature->GetKeyName().substr(0, 29);
            const char* keyword = "Tag";
            if (feature->GetRecord().IsSequencingVector())
                keyword = "Seq_vec";
            else if (feature->GetRecord().IsCloningVector())
                keyword = "Clone_vec";
            else if (type.empty())
                type = "FEAT";
            Text(std::string(keyword) + " " + type + " " + std::to_string(start + 1) + " " + std::to_string(end + 1) + " ");
            Quoted(feature->GetName().substr(0, 127));
        }
    }

    // The item's clip features (its second feature list), in position order, as clippings that
    // keep what lies beyond them: a clip from the first base keeps what follows it, any other clip
    // keeps what comes before it. Read back, the kept part is the overlap of all clippings.
    void WriteClipFeatures(CPersistentAlignmentData& item, long whole)
    {
        CFeatureList* list = item.GetSecondaryFeatureList();
        if (!list || list->Size() == 0)
            return;
        std::vector<HXCounted<CFeature>> features = list->GetAllFeatures();
        std::stable_sort(features.begin(), features.end(),
                         [](const auto& a, const auto& b) { return a->GetStart(true) < b->GetStart(true); });
        for (const HXCounted<CFeature>& feature : features) {
            std::string type = feature->GetKeyName().substr(0, 29);
            if (type.empty())
                type = "CLIP";
            const long start = feature->GetStart(true), end = feature->GetEnd(true);
            // The numbers name the kept part, not the clipped one. In a read of 100 bases a clip
            // over 0 to 9 gives 11 100, because end + 2 is the 1-based position after the clip. A
            // clip that starts at 80 gives 1 80.
            if (start == 0)
                Text("Clipping " + type + " " + std::to_string(end + 2) + " " + std::to_string(whole) + " ");
            else
                Text("Clipping " + type + " 1 " + std::to_string(start) + " ");
            Quoted(feature->GetName().substr(0, 127));
        }
    }

    void WriteTags(CPersistentAlignmentData& item)
    {
        std::string comment;
        // An item lying directly in a refrigerator records that refrigerator's name ahead of its
        // notes, so the line appears even when the notes are empty.
        CPersistentAlignmentData* parent = item.GetParent();
        if (parent && parent->IsFreezer())
            comment = "</X-ReadweaverRefrigerator " + parent->GetNameString() + ">";
        comment += item.GetNotes();
        if (!comment.empty()) {
            Text("X-ReadweaverComment ");
            Quoted(comment);
        }
        WriteFeatures(item);
        if (item.GetChildCount() == 0 && !item.IsContig()) {
            const long lo = item.GetTrimOffset(), kept = item.GetLength(false), whole = item.GetLength(true);
            // The trims go out as two overlapping ranges, one for each end, in the same sense as
            // the clip features. With 10 trimmed on the left, 80 kept and 100 in all, they are 1
            // 90 and 11 100, whose overlap 11 to 90 is the kept part.
            Text("Clipping CLIP 1 " + std::to_string(lo + kept) + " \"Readweaver trims\"\n");
            Text("Clipping CLIP " + std::to_string(lo + 1) + " " + std::to_string(whole) + " \"Readweaver trims\"\n");
            WriteClipFeatures(item, whole);
        }
        COriginalData* original = item.HasOriginalData() ? item.GetOriginalData() : nullptr;
        // Everything below depends on the original data record. A line meant for all items has to
        // be written above this return.
        if (!original)
            return;
        CDBOriginalData& record = *original->GetDBRecord();
        auto text = [&](CDBOriginalData::Text which) {
            // Filled with zeros, so a buffer that nothing is written to reads as an empty text and
            // its line is left out.
            char buffer[128] = {};
            record.GetText(which, buffer, sizeof buffer);
            return std::string(buffer);
        };
        auto quotedLine = [&](const char* keyword, const std::string& value) {
            if (value.empty())
                return;
            Text(std::string(keyword) + " ");
            Quoted(value);
        };
        // A value of the form name "text" came from a two-word line and is written as it was.
        auto twoWordLine = [&](const char* keyword, const std::string& value) {
            if (value.empty())
                return;
            // Passing such a value through Quoted would wrap it a second time and turn its inner
            // double quotes into single ones, which would make the two words one text.
            if (value.back() == '"')
                Text(std::string(keyword) + " " + value + "\n");
            else
                quotedLine(keyword, value);
        };
        quotedLine("Asped", text(CDBOriginalData::Text::kText3));
        twoWordLine("ProcessStatus", text(CDBOriginalData::Text::kProcessStatus));
        quotedLine("Template", text(CDBOriginalData::Text::kTemplate));
        quotedLine("Stolen", text(CDBOriginalData::Text::kStolen));
        quotedLine("Ligation_no", text(CDBOriginalData::Text::kLigationNumber));
        quotedLine("Sequencing_vector", text(CDBOriginalData::Text::kSequencingVector));
        quotedLine("Base_caller", text(CDBOriginalData::Text::kBaseCaller));
        if (record.HasStadenID())
            Text("Staden_id " + std::to_string(record.GetStadenID()) + "\n");
        quotedLine("Dye", text(CDBOriginalData::Text::kDye));
        twoWordLine("Primer", text(CDBOriginalData::Text::kPrimer));
        // The line holds a pair of numbers, so it is written only when both are present.
        if (record.HasInsertSize(0) && record.HasInsertSize(1))
            Text("Insert_size " + std::to_string(record.GetInsertSize(0)) + " " + std::to_string(record.GetInsertSize(1)) +
                 "\n");
    }

    void WriteBases(CPersistentAlignmentData& item)
    {
        const std::int32_t count = item.GetLength(true);
        // A negative count would turn into a huge size in the conversion to size_t, so it is
        // raised to zero first.
        std::vector<std::uint8_t> codes(std::size_t(std::max(0, count)));
        if (count > 0)
            item.ReadBases(codes.data(), 0, count, true);
        const bool asN = FileFormatSettings::Instance().GetCafAmbiguitiesAsN();
        std::string letters;
        letters.reserve(codes.size() + codes.size() / 60 + 2);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // Drops the edited flag and bit 0x40. Bit 0x20 stays for the letter lookup but is left
            // out of the comparison below, as otherwise 0x21 would be taken for an ambiguity.
            std::uint8_t code = codes[i] & 0x3F;
            const std::uint8_t low = code & 0x1F;
            // With the setting on, codes other than the four single bases, 15 and the gap become
            // 15: code 3 is replaced, while codes 1 and 16 stay.
            if (asN && low != 1 && low != 2 && low != 4 && low != 8 && low != 15 && low != kGapCode)
                code = 15;
            std::uint8_t letter = fAmbiguities.GetLetterForCode(code, true);
            // The lookup can return a value that is no usable letter. N takes its place, so that
            // the text keeps one character for each base and positions still agree with tags and
            // qualities.
            letters += (letter == 0 || letter == 0xCA) ? 'N' : char(letter);
            // One condition covers both full lines and the last short one, so 120 bases end with
            // one break, not two. The break added after the loop then makes the blank line that
            // closes the section.
            if (i % 60 == 59 || i + 1 == codes.size())
                letters += '\n';
        }
        Text(letters + "\n");
    }

    void WriteQualities(CPersistentAlignmentData& item, const std::string& name)
    {
        const std::int32_t count = item.GetLength(true);
        std::vector<std::uint8_t> codes(std::size_t(std::max(0, count))), confidences(codes.size());
        if (count > 0) {
            item.ReadBases(codes.data(), 0, count, true);
            item.ReadConfidences(0, count, confidences.data(), true);
        }
        Header("BaseQuality", name);
        std::string text;
        char value[16];
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // An edited base gets 60 whatever its stored confidence. Bases are read here only for
            // that flag, and both arrays cover the whole read, so the values match the DNA section
            // one for one.
            std::snprintf(value, sizeof value, "%2ld", long((codes[i] & kEditedFlag) ? 60 : confidences[i]));
            text += value;
            text += i % 30 == 29 ? '\n' : ' ';
        }
        Text(text + "\n\n");
    }

    StdFile& fOutput;
    std::string fFolder;
    int fScfVersion;
    CAmbiguityMgr fAmbiguities;
    // Passed by reference to MakeScfFileName, which advances it for each long name. It must not be
    // reset during an export.
    int fLongNames = 0;
    int fRefrigeratorAnswer = 0; // 0 not asked, 1 no, 2 yes
    std::set<std::string> fUsedScfNames;
    std::vector<std::string> fScfFiles;
};

} // namespace

std::string MakeScfFileName(const std::string& itemName, int& longNameCounter)
{
    std::string name;
    // Either branch gives at most 30 characters: 26 plus the extension of 4, or 21 plus an
    // underscore, 4 letters and the extension.
    if (itemName.size() < 27) {
        name = itemName + ".scf";
    } else {
        int counter = longNameCounter++;
        char letters[5] = {};
        // Writes the counter in base 26 from the right: 0 gives aaaa, 1 gives aaab and 27 gives
        // aabb. The fifth element stays zero and ends the string.
        for (int i = 3; i >= 0; --i) {
            letters[i] = char('a' + counter % 26);
            counter /= 26;
        }
        name = itemName.substr(0, 21) + "_" + letters + ".scf";
    }
    // The name is later joined to a folder path, where a slash would point into a subfolder.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

std::int16_t WriteCafFile(const CAlignmentDataList& items, StdFile& output, const std::string& destination,
                          int scfVersion)
{
    if (items.GetCount() == 0)
        return 0;
    // Declared outside the try block so that the handlers can still reach the list of SCF files.
    // It is null there if the constructor itself failed, hence the tests.
    std::unique_ptr<CafWriter> writer;
    try {
        // The list counts from 1, and the return for an empty list above makes this access valid.
        // The database of the first item serves the whole export.
        writer = std::make_unique<CafWriter>(output, destination, scfVersion, items.GetAt(1)->GetDatabase());
        for (CPersistentAlignmentData* item : items.Items())
            writer->WriteItem(*item);
        return 0;
    } catch (const CException& failure) {
        if (writer)
            writer->RemoveScfFiles();
        return failure.code;
    } catch (const std::bad_alloc&) {
        if (writer)
            writer->RemoveScfFiles();
        return FormatCodes::kOutOfMemory;
    }
}

void CCAFFileFormat::ExportDataList(const std::string& destination, const CAlignmentDataList& items)
{
    // The file type settles only the SCF version, 2 for CAF2 and 3 otherwise. The CAF text is the
    // same for both.
    const int scfVersion = GetFileType() == FourCC("CAF2") ? 2 : 3;
    AtomicOutputFile output(destination, "w", FourCC("TEXT"));
    // Zero means success, also for an empty list, which then commits a file without content.
    // Commit must stay last, after the whole text has been written.
    if (std::int16_t code = WriteCafFile(items, output.File(), destination, scfVersion))
        ThrowFormatError(code, destination, 0, "The CAF file could not be written");
    output.Commit();
}
