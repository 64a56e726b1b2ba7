/*
 * Splits multiplexed reads into one file, or pair of files, per barcode and steps through the
 * resulting bins. binReadsByBarcode loads and checks the barcodes, tells FASTA from FASTQ by the
 * first character, and reads records of a fixed number of lines, which BinSorter assigns through
 * FindBarcodeBin and writes without their barcode. Matching relies on loadBarcodes having made the
 * barcodes upper case and equal in length. Bin files are opened on first use, so a bin without
 * reads has none. The Bins result holds the counts and a cursor that passes over empty bins, so
 * currentReads names only files that were written.
 */
#include "Main/ToolFrontEnds/Services/Binning.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const kInvalidFormat =
    "Invalid barcode file format. The file must have 2 columns separated by a tab. Check for extra tabs.";

// The barcode file's grammar over the whole text; see readBarcodeFile.
class BarcodeGrammar {
public:
    explicit BarcodeGrammar(std::string text) : fText(std::move(text)) {}

    // Appends one record per round and returns true at the end of the text: "S01", a tab and
    // "ACGT" give the pair (S01, ACGT). On false the list may already hold earlier records, which
    // readBarcodeFile discards.
    bool Parse(std::vector<BarcodeRecord>& records)
    {
        for (;;) {
            SkipComments();
            if (AtEnd())
                return true;
            BarcodeRecord record;
            // The name runs up to the tab, and a '#' inside it is kept because comments are
            // skipped only in front of it. Text that ends before a tab is found is rejected below.
            while (!AtEnd() && fText[fAt] != '\t')
                record.first.push_back(fText[fAt++]);
            SkipComments();
            if (AtEnd() || fText[fAt] != '\t')
                return false;
            ++fAt;
            for (;;) {
                SkipComments();
                if (AtEnd() || EolLength() > 0)
                    break;
                // A second tab is taken as part of the barcode here; BarcodeFileChecker then
                // rejects it by the length or the letters.
                record.second.push_back(fText[fAt++]);
            }
            SkipComments();
            if (!AtEnd()) {
                if (EolLength() == 0)
                    return false;
                // Takes every line end that follows, so blank lines between records do not begin a
                // record of their own.
                while (std::size_t length = EolLength()) {
                    fAt += length;
                    SkipComments();
                }
            }
            records.push_back(std::move(record));
        }
    }

private:
    bool AtEnd() const { return fAt >= fText.size(); }
    // The length of the line end at the current position: 2 for CR LF, 1 for a lone CR or LF, 0
    // for other text and at the end. The zero at the end is what stops the loops that use it.
    std::size_t EolLength() const
    {
        if (AtEnd())
            return 0;
        if (fText[fAt] == '\r')
            return fAt + 1 < fText.size() && fText[fAt + 1] == '\n' ? 2 : 1;
        return fText[fAt] == '\n' ? 1 : 0;
    }
    // Comments, as many as follow one another: '#' to the line end, then its line ends.
    void SkipComments()
    {
        while (!AtEnd() && fText[fAt] == '#') {
            while (!AtEnd() && EolLength() == 0)
                ++fAt;
            while (std::size_t length = EolLength())
                fAt += length;
        }
    }

    std::string fText;
    std::size_t fAt = 0;
};

std::string Upper(std::string text)
{
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The position just after the next line end, or npos when there is none. In "ab\r\ncd" from 0 the
// CR is at 2 and an LF follows, so the result is 4.
std::size_t EolEnd(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\n')
            return i + 1;
        if (text[i] == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return std::string_view::npos;
}

// Views into the record text, line ends included; the text must outlive them.
struct ReadParts {
    std::string_view header, sequence, plus, quality;
};

ReadParts ParseFasta(std::string_view text)
{
    ReadParts parts;
    const std::size_t headerEnd = EolEnd(text, 0);
    // Without a line end the parts stay empty; FindBarcodeBin answers -1 for an empty sequence, so
    // such a read counts as unmatched.
    if (headerEnd == std::string_view::npos)
        return parts;
    parts.header = text.substr(0, headerEnd);
    parts.sequence = text.substr(headerEnd);
    return parts;
}

ReadParts ParseFastq(std::string_view text)
{
    ReadParts parts;
    const std::size_t headerEnd = EolEnd(text, 0);
    if (headerEnd == std::string_view::npos)
        return parts;
    parts.header = text.substr(0, headerEnd);
    // The search starts behind the header, so a '+' in the read's name is not taken for the
    // separator. A separator directly after the header means there is no sequence, and the read
    // goes unmatched.
    const std::size_t plus = text.find('+', headerEnd);
    if (plus == std::string_view::npos || plus == headerEnd)
        return parts;
    parts.sequence = text.substr(headerEnd, plus - headerEnd);
    const std::size_t plusEnd = EolEnd(text, plus);
    if (plusEnd == std::string_view::npos)
        return parts;
    parts.plus = text.substr(plus, plusEnd - plus);
    if (plusEnd < text.size())
        parts.quality = text.substr(plusEnd);
    return parts;
}

// One record text: up to `lines` lines, each with its LF; "\n" alone after the last line.
std::string ReadRecordText(std::istream& in, int lines)
{
    std::string text;
    for (int line = 0; line < lines; ++line) {
        std::string content;
        // getline drops the LF but keeps a CR, so records with CR LF keep their line ends. When
        // the file ends with a line end, one more call gives "\n" alone, which the caller takes as
        // the end mark.
        std::getline(in, content);
        text += content;
        text += '\n';
        if (in.eof())
            break;
    }
    return text;
}

void CheckRecordText(const std::string& text, char marker, int linesPerRecord, std::int64_t recordsBefore)
{
    // A wrapped sequence shifts the fixed line count, so a later record no longer starts with its
    // marker. The number given is that of the lines before the record: after two FASTA records it
    // is 2 * 2 = 4.
    if (text.empty() || text[0] != marker)
        throw std::runtime_error("Check for multi-line sequence records [Line: " +
                                 std::to_string(std::int64_t(linesPerRecord) * recordsBefore) + "].");
}

class BinSorter {
public:
    BinSorter(const std::vector<BarcodeRecord>& barcodes, const Path& folder, char firstCharacter)
        : fBarcodes(barcodes), fFolder(folder.toFilesystemPath()), fExtension(firstCharacter == '>' ? ".fa" : ".fq")
    {
        fEntries.resize(barcodes.size());
        // One length serves all bins, because the checker refuses barcodes of different lengths.
        fLength = barcodes.empty() ? 0 : barcodes.front().second.size();
    }
    const std::string& Extension() const { return fExtension; }

    void AddRead(const ReadParts& parts)
    {
        const int bin = FindBarcodeBin(fBarcodes, parts.sequence);
        if (bin < 0)
            return;
        ++fEntries[std::size_t(bin)].count;
        Write(std::size_t(bin), 1, parts);
    }
    void AddPair(const ReadParts& first, const ReadParts& second)
    {
        // A pair is kept only when both mates fall into the same bin, and it counts once. Other
        // pairs still enter the caller's total and so show up as unmatched.
        const int bin = FindBarcodeBin(fBarcodes, first.sequence);
        if (bin < 0 || FindBarcodeBin(fBarcodes, second.sequence) != bin)
            return;
        ++fEntries[std::size_t(bin)].count;
        Write(std::size_t(bin), 1, first);
        Write(std::size_t(bin), 2, second);
    }
    std::vector<BinSummary> Summaries() const
    {
        std::vector<BinSummary> summaries;
        for (std::size_t i = 0; i < fBarcodes.size(); ++i)
            summaries.push_back({fBarcodes[i].first, fBarcodes[i].second, fEntries[i].count});
        return summaries;
    }

private:
    // The output streams and the count of one bin, at the same index as its barcode. A null stream
    // means that nothing has been written for that mate yet.
    struct Entry {
        std::unique_ptr<std::ofstream> mate[2];
        std::int32_t count = 0;
    };
    void Write(std::size_t bin, int mate, const ReadParts& parts)
    {
        std::unique_ptr<std::ofstream>& file = fEntries[bin].mate[mate - 1];
        // The first read of a bin creates the folder "1" or "2" and the file; truncation removes
        // what an earlier run left under the same name.
        if (!file) {
            const fs::path folder = fFolder / std::to_string(mate);
            fs::create_directories(folder);
            const fs::path path = folder / (fBarcodes[bin].first + fExtension);
            file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
            if (!*file)
                throw std::runtime_error("The bin file " + path.string() + " cannot be written.");
        }
        // Cuts the barcode off the sequence and the quality alike, so the two stay equally long:
        // with length 4, "ACGTTTGA\n" becomes "TTGA\n".
        const auto afterBarcode = [&](std::string_view part) { return part.size() > fLength ? part.substr(fLength) : std::string_view(); };
        std::ostream& out = *file;
        out.write(parts.header.data(), std::streamsize(parts.header.size()));
        const std::string_view sequence = afterBarcode(parts.sequence);
        out.write(sequence.data(), std::streamsize(sequence.size()));
        out.write(parts.plus.data(), std::streamsize(parts.plus.size()));
        const std::string_view quality = afterBarcode(parts.quality);
        out.write(quality.data(), std::streamsize(quality.size()));
        if (!out)
            throw std::runtime_error("The bin file of " + fBarcodes[bin].first + " cannot be written.");
    }

    std::vector<BarcodeRecord> fBarcodes;
    fs::path fFolder;
    std::string fExtension;
    std::size_t fLength = 0;
    std::vector<Entry> fEntries;
};

// Called for its checks: file_size throws when the file is missing, and a size of zero is refused
// here.
std::uintmax_t ReadsFileSize(const Path& file)
{
    const std::uintmax_t size = fs::file_size(file.toFilesystemPath());
    if (size == 0)
        throw std::runtime_error("Empty reads file.");
    return size;
}

} // namespace

std::vector<BarcodeRecord> readBarcodeFile(std::istream& in)
{
    // The parentheses around the first iterator are needed; without them the line would declare a
    // function instead of a string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BarcodeRecord> records;
    BarcodeGrammar grammar(std::move(text));
    if (!grammar.Parse(records))
        return {};
    return records;
}

void BarcodeFileChecker::CheckNotEmpty(const std::vector<BarcodeRecord>& records)
{
    if (records.empty())
        throw std::runtime_error(kInvalidFormat);
}

// Records must come in file order, because the first one sets the length the others are held to.
// Zero can stand for "not set yet" since an empty barcode is refused before that test.
std::string BarcodeFileChecker::Check(const BarcodeRecord& record)
{
    const std::string& mid = record.first;
    const std::string barcode = Upper(record.second);
    if (barcode.empty())
        throw std::runtime_error(kInvalidFormat);
    if (mid.size() > 100)
        throw std::runtime_error("MID must not exceed 100 characters.");
    if (fBarcodeLength == 0)
        fBarcodeLength = barcode.size();
    else if (barcode.size() != fBarcodeLength)
        throw std::runtime_error("Different length barcodes found.");
    // Tested on the upper-case form, so "acgt" passes, while an N, a space or a tab is refused.
    if (barcode.find_first_not_of("ACGT") != std::string::npos)
        throw std::runtime_error(mid + " barcode contains illegal characters. Check for extra tabs.");
    if (mid.empty())
        throw std::runtime_error(kInvalidFormat);
    if (mid.find(':') != std::string::npos)
        throw std::runtime_error("\"" + mid + "\" contains illegal characters.");
    fMids.insert(mid);
    fBarcodes.insert(barcode);
    return barcode;
}

void BarcodeFileChecker::Finish(std::size_t records) const
{
    // The sets drop repeats, so a smaller set reveals them: three records with two equal barcodes
    // leave a set of 2. Barcodes are compared in upper case, MIDs exactly as written.
    if (records != fBarcodes.size())
        throw std::runtime_error("Duplicate barcodes found.");
    if (records != fMids.size())
        throw std::runtime_error("Duplicate MIDs found.");
}

std::vector<BarcodeRecord> loadBarcodes(const Path& barcodesFile)
{
    if (fs::file_size(barcodesFile.toFilesystemPath()) == 0)
        throw std::runtime_error("Empty barcodes file.");
    std::ifstream in(barcodesFile.utf8(), std::ios::binary);
    std::vector<BarcodeRecord> records = readBarcodeFile(in);
    BarcodeFileChecker::CheckNotEmpty(records);
    BarcodeFileChecker checker;
    // The upper-case form replaces the written one, because FindBarcodeBin raises only the read to
    // upper case before comparing.
    for (BarcodeRecord& record : records)
        record.second = checker.Check(record);
    checker.Finish(records.size());
    return records;
}

int FindBarcodeBin(const std::vector<BarcodeRecord>& barcodes, std::string_view sequencePart)
{
    if (barcodes.empty())
        return -1;
    const std::size_t length = barcodes.front().second.size();
    std::size_t first = 0, last = sequencePart.size();
    while (first < last && IsSpace(sequencePart[first]))
        ++first;
    while (last > first && IsSpace(sequencePart[last - 1]))
        --last;
    // The trimmed bounds serve this test alone and keep the line end from counting as sequence.
    // With a barcode length of 4, "ACGT\n" has four letters, nothing would remain after the cut,
    // and the read is left out.
    if (last - first <= length)
        return -1;
    const std::string readBarcode = Upper(std::string(sequencePart.substr(0, length)));
    int best = 1000000000;
    int chosen = -1;
    int tie = -1;
    // The loop may stop at distance 0, because the barcodes are distinct and no second one can
    // match exactly.
    for (std::size_t index = 0; index < barcodes.size() && best != 0; ++index) {
        const std::string& barcode = barcodes[index].second;
        int distance = 0;
        for (std::size_t i = 0; i < barcode.size(); ++i)
            if (i >= readBarcode.size() || readBarcode[i] != barcode[i])
                ++distance;
        // A strictly nearer barcode clears an earlier tie, and an equal one sets it. Distances 2,
        // 2, 1 choose index 2; distances 2, 1, 1 end in a tie and give -1.
        if (distance < best) {
            best = distance;
            chosen = int(index);
            tie = -1;
        } else if (distance == best) {
            tie = chosen;
            chosen = int(index);
        }
    }
    return tie < 0 && best < 5 ? chosen : -1;
}

Bins::Bins(const Path& binsFolder, const ReadsInput& reads, const std::string& extension, std::int32_t totalCount,
           std::vector<BinSummary> summaries)
    : fBinsFolder(binsFolder), fReads(reads), fExtension(extension), fTotalCount(totalCount), fSummaries(std::move(summaries))
{
    SkipEmpty();
}

Bins::Bins(const Bins& other) = default;

Bins& Bins::operator=(const Bins& other)
{
    fBinsFolder = other.fBinsFolder;
    fReads = other.fReads;
    fExtension = other.fExtension;
    fTotalCount = other.fTotalCount;
    fSummaries = other.fSummaries;
    fCurrent = other.fCurrent;
    SkipEmpty();
    return *this;
}

void Bins::SkipEmpty()
{
    // When all bins are empty the cursor ends at the list's size, and hasCurrent is false from the
    // start.
    while (fCurrent < fSummaries.size() && fSummaries[fCurrent].count <= 0)
        ++fCurrent;
}

void Bins::next()
{
    if (!hasCurrent())
        return;
    ++fCurrent;
    SkipEmpty();
}

ReadsInput Bins::currentReads() const
{
    // Requires hasCurrent: past the last bin, current() throws through at().
    const std::string name = current().mid + fExtension;
    return MakeBinReadsInput(fReads, fBinsFolder / "1" / name, fBinsFolder / "2" / name);
}

std::int32_t Bins::unmatchedCount() const
{
    // Works from the reads actually taken in, so it also holds after a cancelled binning: 10 reads
    // with bins of 4 and 3 leave 3.
    std::int32_t matched = 0;
    for (const BinSummary& summary : fSummaries)
        matched += summary.count;
    return fTotalCount - matched;
}

std::string Bins::progressText() const
{
    // The position counts the empty bins as well, so the number can jump from one bin to the next.
    return "Processing bin " + current().mid + " (barcode " + std::to_string(fCurrent + 1) + " of " +
           std::to_string(fSummaries.size()) + ")...";
}

Bins binReadsByBarcode(const Path& binsFolder, const ReadsInput& reads, const Path& barcodesFile, const volatile bool& cancelled)
{
    const bool paired = !reads.secondReadsFile.empty() || reads.isPaired;
    if (paired && reads.secondReadsFile.empty())
        throw std::logic_error("single paired mid data not supported");
    ReadsFileSize(reads.firstReadsFile);
    if (paired)
        ReadsFileSize(reads.secondReadsFile);
    std::ifstream first(reads.firstReadsFile.utf8(), std::ios::binary);
    std::ifstream second;
    if (paired)
        second.open(reads.secondReadsFile.utf8(), std::ios::binary);
    // peek leaves the character in the stream, so the first record is still read whole.
    const int peeked = first.peek();
    const std::vector<BarcodeRecord> barcodes = loadBarcodes(barcodesFile);
    BinSorter sorter(barcodes, binsFolder, char(peeked));
    const bool fasta = peeked == '>';
    if (!fasta && peeked != '@')
        throw std::runtime_error("Not a FASTA or FASTQ file.");
    const char marker = fasta ? '>' : '@';
    const int lines = fasta ? 2 : 4;
    // The parts point into the string passed in, so it has to be a named string or a temporary
    // that lasts until the sorter has written them.
    const auto parse = [&](const std::string& text) { return fasta ? ParseFasta(text) : ParseFastq(text); };

    std::int32_t total = 0;
    bool stoppedByCancel = false;
    if (!paired) {
        if (first.peek() != std::char_traits<char>::eof()) {
            for (;;) {
                // Looked at once per record, so a stop never leaves a record half written and the
                // counts agree with the files.
                if (cancelled) {
                    stoppedByCancel = true;
                    break;
                }
                const std::string text = ReadRecordText(first, lines);
                // A lone "\n" can arise only at the end of the stream, since a record takes at
                // least two lines; it is not counted as a read.
                if (text != "\n") {
                    CheckRecordText(text, marker, lines, total);
                    sorter.AddRead(parse(text));
                    ++total;
                }
                if (first.eof())
                    break;
            }
        }
    } else if (first.peek() != std::char_traits<char>::eof()) {
        while (!second.eof()) {
            if (cancelled) {
                stoppedByCancel = true;
                break;
            }
            const std::string one = ReadRecordText(first, lines);
            const std::string two = ReadRecordText(second, lines);
            const bool oneEmpty = one == "\n", twoEmpty = two == "\n";
            if (!oneEmpty && !twoEmpty) {
                CheckRecordText(one, marker, lines, total);
                CheckRecordText(two, marker, lines, total);
                sorter.AddPair(parse(one), parse(two));
                ++total;
            } else if (oneEmpty != twoEmpty) {
                throw std::runtime_error("paired files don't have same number of sequences");
            }
            if (first.eof())
                break;
        }
        if (!stoppedByCancel) {
            // If one file ended first, the other may still hold records, and anything but line
            // feeds there means unequal counts. Only failbit is cleared, so a stream already at
            // its end fails at the first get. After a cancel the test is skipped, because unread
            // records are then expected.
            for (std::ifstream* file : {&first, &second}) {
                file->clear(file->rdstate() & ~std::ios::failbit);
                char c = 0;
                while (file->get(c))
                    if (c != '\n')
                        throw std::runtime_error("paired files don't have same number of sequences");
            }
        }
    }
    // The sorter is destroyed on return, which flushes and closes the bin files before the caller
    // can hand them to a tool.
    return Bins(binsFolder, reads, sorter.Extension(), total, sorter.Summaries());
}
