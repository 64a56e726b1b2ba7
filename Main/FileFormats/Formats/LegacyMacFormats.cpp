// GeneJockey, Genentech, GeneWorks and MacVector files.
#include "Main/FileFormats/Formats/LegacyMacFormats.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cstring>

namespace {

// Each step shifts the value so far one byte up and adds the next, so the first byte ends as the
// highest: 00 00 01 02 with a count of 4 gives 258. The result holds four bytes; a larger count
// would push the first ones out.
std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Takes the bytes as base codes already, with no translation from letters, unlike the importers
// here that hand letters to StoreBases. The length is set before the write over positions 0 to
// size - 1. An empty vector skips the write, so it is not mistaken for a failed one, which throws.
void StoreCodes(CPersistentAlignmentData& item, const std::vector<std::uint8_t>& codes)
{
    item.SetLength(std::int32_t(codes.size()), false);
    if (!codes.empty() && !item.WriteBases(codes.data(), 0, std::int32_t(codes.size()), false))
        throw CException(FormatCodes::kOutOfMemory);
}

// Reads one fragment from the bytes after a 68-byte header, which is skipped unread. A file of
// exactly 68 bytes passes the size test and gives an item without bases.
class CGeneJockeyFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        if (input.GetSize() < 68)
            ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), 0,
                             "The file is shorter than a GeneJockey header");
        std::vector<char> bytes = input.ReadWhole(68);
        // Only bytes 33 to 126 stay, in their order, so line ends, blanks, control bytes and
        // anything above ASCII never reach StoreBases. The cast matters: where char is signed, a
        // byte of 200 would compare as negative and be dropped by the wrong test.
        bytes.erase(std::remove_if(bytes.begin(), bytes.end(),
                                   [](char c) {
                                       const unsigned char u = static_cast<unsigned char>(c);
                                       return u <= 32 || u >= 127;
                                   }),
                    bytes.end());
        ItemData item = NewFragmentData(database);
        StoreBases(item.Get(), bytes.data(), std::int32_t(bytes.size()));
        items.Append(item.Get());
    }
};

// Reads and writes letters with comments in angle brackets. A comment line that ends before the
// first letter becomes item notes; a later one becomes a feature on the letter that follows it.
// WriteItem lays out its text by the same rules, so a change to how one side treats line ends or
// brackets needs the matching change on the other.
class CGenentechFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        std::vector<char> sequence;
        std::vector<ImportedFeature> features;
        std::string comment, notes;
        // inComment holds between '<' and '>', or to the end of the line. pending outlasts it:
        // comment text is still waiting for a letter to mark or for the notes. beforeFirstLetter
        // decides which of the two a line end chooses.
        bool inComment = false, pending = false, beforeFirstLetter = true;
        input.Seek(0);
        int c = input.ReadChar();
        while (c >= 0) {
            if (c == '\r' || c == '\n') {
                if (c == '\r') {
                    // CR, LF and CR LF each count as one line end. After a lone CR the character
                    // read ahead belongs to the next line, so it is put in c and the loop goes
                    // round without reading another.
                    const int next = input.ReadChar();
                    if (next != '\n' && next >= 0) {
                        EndOfLine(inComment, pending, beforeFirstLetter, comment, notes);
                        c = next;
                        continue;
                    }
                }
                EndOfLine(inComment, pending, beforeFirstLetter, comment, notes);
            } else if (c == '<') {
                // A '<' inside an open comment is dropped and opens no second level, so the first
                // '>' closes the comment.
                if (!inComment)
                    inComment = pending = true;
            } else if (c == '>') {
                inComment = false;
                const int next = input.ReadChar();
                if (next < 0)
                    break;
                // "><" carries on the comment, and the '>' is kept in its text as the sign of
                // that: "<a><b>" collects "a>b", and a line "><b>" collects ">b". WriteItem turns
                // a leading '>' back into "><". Any other character after '>' has yet to be
                // handled, so it goes round the loop as c.
                if (next == '<') {
                    comment.push_back('>');
                    inComment = pending = true;
                } else {
                    c = next;
                    continue;
                }
            } else if (inComment) {
                comment.push_back(char(c));
            } else if (!std::isspace(c)) {
                sequence.push_back(char(c));
                // A comment after the first letters marks this letter: a feature per comment line.
                if (pending) {
                    // Positions count from 0. In "AC<x>GT" the G is the third letter, so x becomes
                    // a feature at 2.
                    const std::int32_t at = std::int32_t(sequence.size()) - 1;
                    std::size_t start = 0;
                    // EndOfLine closes each waiting line with a CR, so "a\rb\r" gives two
                    // features, a and b, at the same letter. Text after the last CR comes from a
                    // comment on the letter's own line and is added below.
                    for (std::size_t cr = comment.find('\r'); cr != std::string::npos; cr = comment.find('\r', start)) {
                        features.push_back(MarkFeature(comment.substr(start, cr - start), at));
                        start = cr + 1;
                    }
                    if (start < comment.size())
                        features.push_back(MarkFeature(comment.substr(start), at));
                    comment.clear();
                    pending = false;
                }
                beforeFirstLetter = false;
            }
            c = input.ReadChar();
        }
        // A comment still waiting when the file ends has no letter to mark, so it joins the notes
        // instead of being lost.
        notes += comment;
        ItemData item = NewFragmentData(database);
        StoreBases(item.Get(), sequence.data(), std::int32_t(sequence.size()));
        AttachImportedFeatures(*item, features);
        if (!notes.empty())
            SetItemNotes(*item, notes);
        items.Append(item.Get());
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        std::string text;
        const std::string notes = item.GetNotes();
        if (!notes.empty()) {
            std::size_t start = 0;
            // The notes count only up to their first NUL, if there is one. Each line ended by CR
            // is then written as a comment of its own: "a\rb" becomes "<a>" and "<b>" on two
            // lines.
            const std::string body = notes.substr(0, notes.find('\0'));
            for (;;) {
                const std::size_t end = body.find('\r', start);
                if (end == std::string::npos && start == body.size())
                    break; // the last line ended with its CR: no empty line after it
                std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
                // Brackets inside the text would end or reopen the comment when read back, so they
                // become square ones. The test for a leading '>' below therefore looks at body,
                // and substr(1) drops the ']' that took its place in line.
                std::replace(line.begin(), line.end(), '<', '[');
                std::replace(line.begin(), line.end(), '>', ']');
                if (!body.empty() && body[start] == '>')
                    text += "><" + line.substr(1) + ">\n";
                else
                    text += "<" + line + ">\n";
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        const char* letters = GetItemExportBases(item);
        const std::size_t count = std::strlen(letters);
        const bool lower = FileFormatSettings::Instance().GetLowerCaseLetters();
        const std::vector<std::pair<std::int32_t, std::string>> marks = FeatureComments(item);
        auto mark = marks.begin();
        int onLine = 0;
        for (std::size_t n = 0; n < count; ++n) {
            // Marks are sorted, and those at n are all used up in this round, so a mark below n
            // can only lie before the first letter, as with a fragment whose offset is negative;
            // it is passed over. Marks at or beyond count are never reached.
            for (; mark != marks.end() && mark->first <= std::int32_t(n); ++mark) {
                if (mark->first < std::int32_t(n))
                    continue;
                // A mark inside the sequence stands on its own line. At n = 0 no line break
                // follows it, since a line end before the first letter would make the reader file
                // it under notes: "<x>ACGT" keeps x as a mark on letter 0.
                if (n > 0 && onLine > 0)
                    text += '\n';
                text += mark->second;
                if (n > 0) {
                    text += '\n';
                    onLine = 0;
                }
            }
            text += letters[n] == 0 ? (lower ? 'n' : 'N') : letters[n];
            // onLine counts the letters since the last line break. Setting it to 0 after a full
            // line of 60 keeps a mark at letter 60, or the end of the sequence, from adding an
            // empty line.
            if (++onLine == 60) {
                text += '\n';
                onLine = 0;
            }
        }
        if (onLine > 0)
            text += '\n';
        output.WriteText(text);
    }

private:
    static ImportedFeature MarkFeature(const std::string& line, std::int32_t at)
    {
        ImportedFeature feature;
        // FeatureComments leaves this key out of the text it writes, so a comment read from a file
        // does not grow by a key each time it is exported.
        feature.key = "Gtch";
        feature.name = line;
        feature.start = feature.end = at;
        return feature;
    }

    // The comment of each feature at its start, in position order: for a contig its own features
    // and those of its fragments moved by their offsets.
    static std::vector<std::pair<std::int32_t, std::string>> FeatureComments(CPersistentAlignmentData& item)
    {
        std::vector<std::pair<std::int32_t, std::string>> marks;
        auto add = [&](CPersistentAlignmentData& owner, std::int32_t offset) {
            CFeatureList* list = owner.GetFeatureList();
            if (!list)
                return;
            // The list keeps the newest first: taken oldest first, marks at one letter keep the
            // order in which they were read.
            const std::vector<HXCounted<CFeature>> all = list->GetAllFeatures();
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                const HXCounted<CFeature>& feature = *it;
                if (feature->GetRecord().IsSequencingVector() || feature->GetRecord().IsCloningVector())
                    continue; // vector ranges are trims, not marks
                // The key is cut to 30 bytes and the name to 128. Other keys go before the name:
                // key "exon" with name "1" gives "<exon 1>".
                std::string key = feature->GetKeyName().substr(0, 30), name = feature->GetName().substr(0, 128);
                std::string comment;
                // The continuation sign is taken off before brackets are replaced and put outside
                // the comment, so the name ">b" is written as "><b>".
                if (!name.empty() && name.front() == '>') {
                    comment = ">";
                    name.erase(0, 1);
                }
                std::string body = (key == "Sequ" || key == "Gtch" ? std::string() : key + " ") + name;
                std::replace(body.begin(), body.end(), '<', '[');
                std::replace(body.begin(), body.end(), '>', ']');
                marks.emplace_back(feature->GetStart(false) + offset, comment + "<" + body + ">");
            }
        };
        add(item, 0);
        if (item.IsContig())
            for (CPersistentAlignmentData* child : item.Children().Items())
                if (child && child->IsFragment())
                    add(*child, child->GetOffset());
        // The sort must be stable: marks at one position keep the order they were added in, the
        // item's own before those of its fragments.
        std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return marks;
    }

    // Ends a comment left open on the line. Waiting text gets a CR as its line end; before the
    // first letter it moves to the notes at once, while later it stays pending and may gather more
    // lines until a letter comes.
    static void EndOfLine(bool& inComment, bool& pending, bool beforeFirstLetter, std::string& comment, std::string& notes)
    {
        inComment = false;
        if (pending) {
            comment.push_back('\r');
            if (beforeFirstLetter) {
                notes += comment;
                comment.clear();
                pending = false;
            }
        }
    }
};

// Import takes the whole file, from its first byte, as base codes, one byte to a base, with no
// header or check of the contents. Writing is refused with an error.
class CGeneWorksFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::vector<char> bytes = input.ReadWhole(0);
        ItemData item = NewFragmentData(database);
        std::vector<std::uint8_t> codes(bytes.begin(), bytes.end());
        StoreCodes(*item, codes);
        items.Append(item.Get());
    }
    void WriteItem(StdFile& output, CPersistentAlignmentData&) override
    {
        ThrowFormatError(FormatCodes::kNoExportFormat, output.GetPath(), 0, "GeneWorks files cannot be written");
    }
};

// The feature records after the bases: a count, 15 bytes, then per record a name length, the name,
// start and end (0-based) and 15 bytes. Ends are kept within the bases; a record ending before it
// starts is left out.
std::vector<ImportedFeature> ReadMacVectorFeatures(StdFile& input, std::uint32_t baseCount)
{
    std::vector<ImportedFeature> features;
    if (baseCount == 0)
        return features;
    const std::int64_t size = input.GetSize();
    // The bases start at 36, after 32 bytes and the 4-byte count, so 100 bases put the feature
    // block at 136.
    std::int64_t at = 36 + std::int64_t(baseCount);
    // Seeks to its own offset each time and checks the remaining size before reading, so a cut-off
    // block throws instead of giving a partial record. A count of 0, from an empty name, reads
    // nothing and passes.
    auto read = [&](unsigned char* bytes, std::size_t count, const char* what) {
        input.Seek(long(at));
        if (at + std::int64_t(count) > size || input.Read(bytes, count) != count)
            ThrowFormatError(FormatCodes::kReadError, input.GetPath(), 0, std::string("The MacVector file ends inside ") + what);
        at += std::int64_t(count);
    };
    if (at >= size)
        return features; // a file without the feature block
    unsigned char head[17];
    read(head, sizeof head, "its feature count");
    const std::uint32_t count = BigEndian(head, 2);
    const std::int32_t last = std::int32_t(baseCount) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char length = 0;
        read(&length, 1, "a feature name");
        std::string name(length, '\0');
        read(reinterpret_cast<unsigned char*>(name.data()), length, "a feature name");
        unsigned char block[23];
        read(block, sizeof block, "a feature record");
        // The cast to a signed value comes first, so FF FF FF FF is -1 and becomes 0 rather than
        // the last base. With 100 bases, 90 to 250 is kept as 90 to 99, and 120 to 130 shrinks to
        // the single base 99. The test for end before start sees the clamped values.
        const std::int64_t start = std::clamp<std::int64_t>(std::int32_t(BigEndian(block, 4)), 0, last);
        const std::int64_t end = std::clamp<std::int64_t>(std::int32_t(BigEndian(block + 4, 4)), 0, last);
        if (end < start)
            continue;
        ImportedFeature feature;
        feature.key = "MacVector";
        feature.name = name;
        feature.start = std::int32_t(start);
        feature.end = std::int32_t(end);
        features.push_back(std::move(feature));
    }
    return features;
}

// Reads a base count at offset 32, the codes right after it, then the features. The item is
// appended last, so an error on the way leaves the list as it was.
class CMacVectorFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    bool RecognizesExtension(const std::string& fileName) const override
    {
        std::string lower = fileName;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // The text may stand anywhere in the name and in either case: "A.MCV" and "clone.mcv.bak"
        // both match.
        return lower.find(".mcv") != std::string::npos;
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const long size = input.GetSize();
        unsigned char count[4];
        input.Seek(32);
        if (input.Read(count, 4) != 4)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0, "The MacVector file has no base count");
        const std::uint32_t baseCount = BigEndian(count, 4);
        // The count is checked against the bytes after offset 36 before the vector is sized by it;
        // otherwise a damaged count could ask for nearly 4 GB. The comparison is in signed 64
        // bits, so a small size cannot wrap round.
        if (std::int64_t(baseCount) > std::int64_t(size) - 36)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0,
                             "The MacVector file says it holds more bases than it does");
        std::vector<std::uint8_t> codes(baseCount);
        if (baseCount > 0 && input.Read(codes.data(), baseCount) != baseCount)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0, "The MacVector file ends inside its bases");
        ItemData item = NewFragmentData(database);
        StoreCodes(*item, codes);
        AttachImportedFeatures(*item, ReadMacVectorFeatures(input, baseCount));
        COriginalData* original = item->GetOrCreateOriginalData();
        if (!original)
            throw CException(FormatCodes::kOutOfMemory);
        // The codes are stored a second time as original data, tagged with their kind, apart from
        // the item's own bases.
        original->WriteBases(codes.data(), std::int32_t(codes.size()));
        original->GetDBRecord()->SetDataKind(FourCC("MacV"));
        items.Append(item.Get());
    }
};

} // namespace

// Judges by line starts and brackets over the whole file. "<note>" above letters is accepted; a
// line such as ">name" or one starting with '!', '.' or ';' rules the file out. The answer is in
// found; the return value is 0, or the error code when a CException ended the reading.
int RecognizeGenentech(StdFile& input, bool& found)
{
    found = false;
    try {
        input.Seek(0);
        long special = 0, quoteLines = 0, continued = 0, topLevel = 0, plainLineOpen = 0;
        int depth = 0;
        bool lineStart = true, lineIsQuote = false, anyByte = false;
        int c;
        int previous = -1;
        while ((c = input.ReadChar()) >= 0) {
            anyByte = true;
            if (c == '\r' || c == '\n') {
                lineStart = true;
                depth = 0;
                previous = c;
                continue;
            }
            if (lineStart) {
                lineStart = false;
                lineIsQuote = c == '>';
                if (c == '!' || c == '.' || c == ';')
                    ++special;
                if (c == '>') {
                    // One character of lookahead separates "><", a continued comment, from a plain
                    // '>' line. That character is already consumed, so it must be handled in this
                    // round: as c, or, for a line end, by setting lineStart here.
                    const int next = input.ReadChar();
                    if (next == '<') {
                        ++continued;
                        c = next;
                    } else {
                        ++quoteLines;
                        if (next < 0)
                            break;
                        if (next == '\r' || next == '\n') {
                            lineStart = true;
                            continue;
                        }
                        c = next;
                    }
                }
            }
            if (c == '<') {
                // Depth restarts at each line end, so a bracket left open on one line does not
                // hide a top-level '<' on the next.
                if (depth == 0)
                    ++topLevel;
                ++depth;
                if (!lineIsQuote)
                    ++plainLineOpen;
            } else if (c == '>' && depth > 0) {
                --depth;
            }
            previous = c;
        }
        (void)previous;
        input.Seek(0);
        // All tests must hold: "><more>" alone passes through continued, while one plain '>' line
        // anywhere fails the file, whatever else it holds. An empty file has no '<' and fails too.
        found = anyByte && special == 0 && quoteLines == 0 && topLevel > 0 && (continued > 0 || plainLineOpen > 0);
        return 0;
    } catch (const CException& error) {
        found = false;
        return error.code;
    }
}

// The answers pass through the inherited constructors to CTableFileFormat. The four classes add no
// fields, so they differ from one another only in the methods they override.
RW_FORMAT_FACTORY(GeneJockeyFileFormat) { return std::make_unique<CGeneJockeyFileFormat>(answers); }
RW_FORMAT_FACTORY(GenentechFileFormat) { return std::make_unique<CGenentechFileFormat>(answers); }
RW_FORMAT_FACTORY(GeneWorksFileFormat) { return std::make_unique<CGeneWorksFileFormat>(answers); }
RW_FORMAT_FACTORY(MacVectorFileFormat) { return std::make_unique<CMacVectorFileFormat>(answers); }
