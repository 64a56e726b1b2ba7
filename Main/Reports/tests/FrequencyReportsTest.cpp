// The frequency reports: counting small cases worked by hand (pairs across gaps, windows sliding over
// ambiguity codes), the layout of a base frequency report read back by Python's XML parser (every
// count, the order of pairs and triplets, page breaks between items, escaped names), the 500- and
// 10-item limits with and without the alert, and the histogram payload with lengths of unescaped
// names.
#include "Main/Reports/FrequencyReports.h"

#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/Reports/ReportXml.h"
#include "Main/Reports/tests/ReportReading.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Letters to stored codes: A C G T, N (15), R (A|G), '-' a gap (the gap bit, no base code).
std::vector<std::uint8_t> Codes(const std::string& letters)
{
    std::vector<std::uint8_t> codes;
    for (const char letter : letters) {
        switch (letter) {
        // Each base has a bit of its own and an ambiguity code is the union of its bases: R is 1 |
        // 4 = 5 and N is 1 | 2 | 4 | 8 = 15. "A-C" becomes 1, 16, 2.
        case 'A': codes.push_back(1); break;
        case 'C': codes.push_back(2); break;
        case 'G': codes.push_back(4); break;
        case 'T': codes.push_back(8); break;
        case 'R': codes.push_back(5); break;
        case '-': codes.push_back(16); break;
        // Any letter not listed above, N included, is stored as fully ambiguous.
        default: codes.push_back(15); break;
        }
    }
    return codes;
}

// An item with the letters all kept, under a name (Mac OS Roman bytes).
HXCounted<CPersistentAlignment> Item(const std::string& name, const std::string& letters, std::int32_t keptStart = 0,
                                     std::int32_t keptLength = -1)
{
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    const std::vector<std::uint8_t> codes = Codes(letters);
    // An empty vector's data pointer is not relied on; null is passed with the length 0.
    data->GetDBRecord()->SetBases(std::int32_t(codes.size()), codes.empty() ? nullptr : codes.data());
    data->GetDBRecord()->SetTrimStart(keptStart);
    // A negative length, the default, stands for the full number of codes, gaps included.
    data->GetDBRecord()->SetTrimmedLength(keptLength < 0 ? std::int32_t(codes.size()) : keptLength);
    unsigned char pascal[256];
    // A Pascal string keeps its length in the first byte, so a name is cut at 255 bytes and the
    // 256-byte buffer is exactly enough.
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
    std::copy_n(name.begin(), pascal[0], pascal + 1);
    data->SetName(pascal);
    return HXCounted<CPersistentAlignment>::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// One hand-worked count. The singles are in the order A, C, G, T, ambiguity. A pair or triplet
// left out of the lists is expected to be zero, so the test covers all 16 pairs and 64 triplets.
struct CountCase {
    const char* name;
    std::string letters;
    std::array<int, 5> singles;
    std::vector<std::pair<std::string, int>> pairs;    // every non-zero pair
    std::vector<std::pair<std::string, int>> triplets; // every non-zero triplet
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) { return out << c.name; }

class Counting : public testing::TestWithParam<CountCase> {};

// Walks the flat count array: indexes 0 to 4 hold the singles, 5 to 20 the pairs and 21 to 84 the
// triplets, with the first base varying slowest.
TEST_P(Counting, CountsSinglesPairsAndTriplets)
{
    const CountCase& c = GetParam();
    const ItemBaseFrequencies counted = ComputeItemBaseFrequencies(*Item("x", c.letters));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(counted.counts.counts[std::size_t(i)], c.singles[std::size_t(i)]) << "single " << i;
    const std::string letters = "ACGT";
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            const std::string label{letters[std::size_t(a)], letters[std::size_t(b)]};
            // Stays zero when the label is not in the list, which turns each omission into a
            // check.
            int expected = 0;
            for (const auto& [text, count] : c.pairs)
                if (text == label)
                    expected = count;
            // For CG, a = 1 and b = 2, so the index is 5 + 4 + 2 = 11.
            EXPECT_EQ(counted.counts.counts[std::size_t(5 + 4 * a + b)], expected) << label;
            for (int t = 0; t < 4; ++t) {
                const std::string triplet = label + letters[std::size_t(t)];
                int expectedTriplet = 0;
                for (const auto& [text, count] : c.triplets)
                    if (text == triplet)
                        expectedTriplet = count;
                // For CGT, a = 1, b = 2 and t = 3, so the index is 21 + 16 + 8 + 3 = 48.
                EXPECT_EQ(counted.counts.counts[std::size_t(21 + 16 * a + 4 * b + t)], expectedTriplet) << triplet;
            }
        }
    // The singles-only function has to agree with the first five counts of the full one.
    const ItemBaseCounts singles = ComputeItemBaseCounts(*Item("x", c.letters));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(int(singles.counts[std::size_t(i)]), c.singles[std::size_t(i)]);
}

// A gap is skipped, so A-C still yields the pair AC. An ambiguity code goes into the fifth count
// and breaks each window that contains it: AANAA has AA on either side of the N but no clean run
// of three. Windows overlap, so AAAA gives three pairs and two triplets.
INSTANTIATE_TEST_SUITE_P(
    FrequencyReports, Counting,
    testing::Values(CountCase{"ACGT", "ACGT", {1, 1, 1, 1, 0}, {{"AC", 1}, {"CG", 1}, {"GT", 1}}, {{"ACG", 1}, {"CGT", 1}}},
                    CountCase{"GapJoinsNeighbours", "A-C", {1, 1, 0, 0, 0}, {{"AC", 1}}, {}},
                    CountCase{"AmbiguityBreaksWindows", "ANA", {2, 0, 0, 0, 1}, {}, {}},
                    CountCase{"WindowsSlideOverAmbiguity", "AANAA", {4, 0, 0, 0, 1}, {{"AA", 2}}, {}},
                    CountCase{"TwoBaseAmbiguity", "CRC", {0, 2, 0, 0, 1}, {}, {}},
                    CountCase{"GapsOnly", "---", {0, 0, 0, 0, 0}, {}, {}},
                    CountCase{"Repeat", "AAAA", {4, 0, 0, 0, 0}, {{"AA", 3}}, {{"AAA", 2}}}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The trim start counts from zero: start 1 and length 2 keep the second and third letters of TACG.
TEST(FrequencyCounting, OnlyTheKeptBasesCount)
{
    // T and G trimmed at the ends.
    const ItemBaseCounts counts = ComputeItemBaseCounts(*Item("x", "TACG", 1, 2));
    EXPECT_EQ(counts.counts, (std::array<std::uint32_t, 5>{1, 1, 0, 0, 0}));
}

TEST(FrequencyHistogram, PayloadListsEntriesWithByteLengths)
{
    std::vector<ItemBaseCounts> entries(2);
    entries[0] = ItemBaseCounts{"F1", {3, 1, 0, 2, 1}};
    entries[1] = ItemBaseCounts{"F22", {0, 0, 5, 0, 0}};
    // The payload is the number of entries, then for each entry the name's byte length, the name
    // and its five counts, with a space before every field. The length lets a reader take a name
    // without searching for its end: 2 for F1, 3 for F22.
    EXPECT_EQ(FrequencyHistogramPayload(entries), " 2 2 F1 3 1 0 2 1 3 F22 0 0 5 0 0");
    // Even an empty list writes its count.
    EXPECT_EQ(FrequencyHistogramPayload({}), " 0");
}

// Gives each test a temporary folder of its own by pointing TMPDIR at it, so the reports land
// there and can be removed together. The previous environment is put back afterwards.
class FrequencyReportFiles : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/rw-freq-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        const char* saved = std::getenv("TMPDIR");
        // Remembers whether the variable existed at all, since an empty value and an unset one
        // must be restored differently.
        hadTmp = saved != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        savedTmp = saved ? saved : "";
        ::setenv("TMPDIR", folder.c_str(), 1);
        // The angle brackets make each project name row a check of escaping as well.
        SetReportProjectNameSource([] { return std::string("Mito <2026>"); });
    }
    void TearDown() override
    {
        SetReportProjectNameSource({});
        if (hadTmp)
            ::setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(folder);
        stopApplication();
    }
    // The reader's lines, one per element.
    std::vector<std::string> Read(const Path& path)
    {
        const ReportReading::Outcome read = ReportReading::ReadReport(path.utf8());
        // Not fatal, because the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_EQ(read.status, 0) << read.output;
        std::vector<std::string> lines;
        std::istringstream in(read.output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }
    // Gives the first match, or lines.size() when there is none; the ASSERT_LT checks on table
    // titles catch that before lines are read at an offset.
    static std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
    // Looks through the whole log for the text of the 500-sequence alert, so other alerts do not
    // count.
    bool AlertWasShown()
    {
        for (const std::string& entry : Platform::ResponderLog())
            if (entry.find("Only 500 sequences will be included in the Frequency Report.") != std::string::npos)
                return true;
        return false;
    }

    std::string folder;
    std::string savedTmp;
    bool hadTmp = false;
};

TEST_F(FrequencyReportFiles, BaseFrequencyReportHoldsEveryTableInOrder)
{
    // The first name holds characters XML reserves, and the rows below expect it back unchanged
    // after parsing. The second item has an ambiguity code in the middle.
    CAlignmentList items{Item("A&B <1>", "ACGTA"), Item("second", "AANAA")};
    Path returned;
    const Path path = WriteBaseFrequencyReport(returned, items);
    // The writer hands the path back twice, through the reference and as its result.
    EXPECT_EQ(path, returned);
    EXPECT_EQ(path.fileName().rfind("FrequencyDetailReport_", 0), 0u);
    const std::vector<std::string> lines = Read(path);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "title Base Frequency Report");
    // The first section follows the disclaimer at once; the second starts with the page break.
    EXPECT_EQ(lines[1], "table") << "the disclaimer";
    EXPECT_EQ(lines[3], "table border=0 width=");
    // Two items make one break: it separates sections and does not follow the last one.
    EXPECT_EQ(CountOf(lines, "pagebreak"), 1u);
    const std::size_t pageBreak = IndexOf(lines, "pagebreak");
    EXPECT_LT(IndexOf(lines, "row Sample Name:|A&B <1>"), pageBreak);
    EXPECT_GT(IndexOf(lines, "row Sample Name:|second"), pageBreak);
    EXPECT_EQ(CountOf(lines, "row Project Name:|Mito <2026>"), 2u);
    EXPECT_EQ(CountOf(lines, "row |"), 2u) << "the spacer row";
    EXPECT_LT(IndexOf(lines, "row Length:|5"), pageBreak);
    EXPECT_GT(IndexOf(lines, "row Length:|5"), IndexOf(lines, "row Sample Name:|A&B <1>"));

    // First item ACGTA: singles A 2, C G T 1 each of 5.
    const std::size_t nucleotides = IndexOf(lines, "table border=1 width= title=Nucleotide Frequencies");
    // Guards the largest offset used below; reading past the vector's end would be undefined.
    ASSERT_LT(nucleotides + 6, lines.size());
    EXPECT_EQ(lines[nucleotides + 1], "row Base|Total|% ");
    EXPECT_EQ(lines[nucleotides + 2], "row A|2|40.00");
    EXPECT_EQ(lines[nucleotides + 3], "row C|1|20.00");
    // Offsets 2 to 5 are A, C, G and T, which puts the ambiguity row at 6.
    EXPECT_EQ(lines[nucleotides + 6], "row Ambiguity|0|0.00");

    // Pairs AC CG GT TA, one each of 4: rows run over the second base, columns over the first.
    const std::size_t pairs = IndexOf(lines, "table border=1 width= title=Dinucleotide Frequencies");
    ASSERT_LT(pairs + 5, lines.size());
    EXPECT_EQ(lines[pairs + 1], "row Base|Total|% ||Base|Total|% ||Base|Total|% ||Base|Total|% ");
    // The row is chosen by the second base, so TA is in the fourth column of the A row. One of
    // four pairs gives 25.00.
    EXPECT_EQ(lines[pairs + 2], "row AA|0|0.00||CA|0|0.00||GA|0|0.00||TA|1|25.00");
    EXPECT_EQ(lines[pairs + 3], "row AC|1|25.00||CC|0|0.00||GC|0|0.00||TC|0|0.00");
    EXPECT_EQ(lines[pairs + 5], "row AT|0|0.00||CT|0|0.00||GT|1|25.00||TT|0|0.00");

    // Triplets ACG CGT GTA, one each of 3; 16 rows, the second and third bases major.
    const std::size_t triplets = IndexOf(lines, "table border=1 width= title=Trinucleotide Frequencies");
    ASSERT_LT(triplets + 17, lines.size());
    EXPECT_EQ(lines[triplets + 2], "row AAA|0|0.00||CAA|0|0.00||GAA|0|0.00||TAA|0|0.00");
    EXPECT_EQ(lines[triplets + 3], "row AAC|0|0.00||CAC|0|0.00||GAC|0|0.00||TAC|0|0.00");
    // The row offset is 4 times the second base plus the third, with A C G T as 0 to 3. ACG is at
    // 4 * 1 + 2 = 6, CGT at 4 * 2 + 3 = 11 and GTA at 4 * 3 + 0 = 12.
    EXPECT_EQ(lines[triplets + 2 + 6], "row ACG|1|33.33||CCG|0|0.00||GCG|0|0.00||TCG|0|0.00");
    EXPECT_EQ(lines[triplets + 2 + 11], "row AGT|0|0.00||CGT|1|33.33||GGT|0|0.00||TGT|0|0.00");
    EXPECT_EQ(lines[triplets + 2 + 12], "row ATA|0|0.00||CTA|0|0.00||GTA|1|33.33||TTA|0|0.00");
    EXPECT_EQ(lines[triplets + 17], "row ATT|0|0.00||CTT|0|0.00||GTT|0|0.00||TTT|0|0.00");
    EXPECT_FALSE(AlertWasShown());
}

// With no bases counted the totals are zero, so a plain division would print something other than
// 0.00.
TEST_F(FrequencyReportFiles, GapsOnlyGiveLengthZeroAndZeroPercentages)
{
    CAlignmentList items{Item("gaps", "----")};
    Path out;
    const std::vector<std::string> lines = Read(WriteBaseFrequencyReport(out, items));
    EXPECT_EQ(CountOf(lines, "row Length:|0"), 1u);
    // Leaves out the column headings, the labelled rows with a colon and the spacer, so what
    // remains are the count rows.
    for (const std::string& line : lines)
        if (line.rfind("row ", 0) == 0 && line.find('|') != std::string::npos && line.find("Base|") == std::string::npos &&
            line.find(':') == std::string::npos && line != "row |") {
            EXPECT_NE(line.find("0.00"), std::string::npos) << line;
        }
    // Names one row outright, so the test cannot pass merely because the loop found nothing to
    // check.
    EXPECT_EQ(CountOf(lines, "row A|0|0.00"), 1u);
}

TEST_F(FrequencyReportFiles, FiveHundredItemsNoAlertFiveHundredOneTheAlertAndFiveHundredSections)
{
    // Supplies the answer to the alert that the second report raises.
    Platform::SetResponderScript("always alert * -> item 1\n");
    CAlignmentList items;
    for (int i = 0; i < 500; ++i)
        items.Append(Item("s" + std::to_string(i), "AC").Get());
    Path out;
    std::vector<std::string> lines = Read(WriteBaseFrequencyReport(out, items));
    // AlertWasShown searches the whole log, so this check has to come before the report with 501
    // items.
    EXPECT_FALSE(AlertWasShown());
    // The first section has no break before it, so 500 sections have 499.
    EXPECT_EQ(CountOf(lines, "pagebreak"), 499u);

    // The same list grows by one. The break count stays at 499, s499 is the last sample included
    // and s500 is left out.
    items.Append(Item("s500", "AC").Get());
    lines = Read(WriteBaseFrequencyReport(out, items));
    EXPECT_TRUE(AlertWasShown());
    EXPECT_EQ(CountOf(lines, "pagebreak"), 499u);
    EXPECT_EQ(CountOf(lines, "row Sample Name:|s499"), 1u);
    EXPECT_EQ(CountOf(lines, "row Sample Name:|s500"), 0u);
}

TEST_F(FrequencyReportFiles, HistogramTakesTenItemsAndEscapesNamesAfterMeasuringThem)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    CAlignmentList items{Item("F&1", "ACGTN")};
    // Numbers 2 to 11 add ten items to the first, one more than the histogram takes.
    for (int i = 2; i <= 11; ++i)
        items.Append(Item("F" + std::to_string(i), "GG").Get());
    Path out;
    const Path path = WriteFrequencyHistogramReport(out, items);
    EXPECT_EQ(path.fileName().rfind("FrequencyHistogramReport_", 0), 0u);
    std::ifstream in(path.utf8(), std::ios::binary);
    std::stringstream raw;
    raw << in.rdbuf();
    // Checked on the raw bytes: the length is 3, measured on the name as typed, although its
    // escaped form in the file is seven characters long. The N of ACGTN is the fifth count.
    EXPECT_NE(raw.str().find("<td ><FrequencyHistogram> 10 3 F&amp;1 1 1 1 1 1 2 F2 0 0 2 0 0"), std::string::npos);
    const std::vector<std::string> lines = Read(path);
    EXPECT_EQ(lines[0], "title Frequency Histogram Report");
    EXPECT_EQ(CountOf(lines, "row Project Name:|Mito <2026>"), 1u);
    std::string histogram;
    // The prefix is ten characters long, so the payload keeps its own leading space.
    for (const std::string& line : lines)
        if (line.rfind("histogram ", 0) == 0)
            histogram = line.substr(10);
    // Parsing turns the escaped name back into three characters, so the length written before it
    // fits what a reader sees.
    EXPECT_EQ(histogram.rfind(" 10 3 F&1 1 1 1 1 1 2 F2 0 0 2 0 0", 0), 0u) << histogram;
    // F11 is the eleventh item and must be missing.
    EXPECT_EQ(histogram.find("F11"), std::string::npos);
    // Leaving out an item here does not bring up the 500-sequence alert.
    EXPECT_FALSE(AlertWasShown());
}

} // namespace
