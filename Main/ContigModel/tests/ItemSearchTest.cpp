// Searching and counting the bases of an item: the three pattern rules, navigation stops and
// composition, with pattern hits checked against EMBOSS fuzznuc and composition against compseq
// and geecee.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

TEST(ItemSearch, TheThreeRulesTreatAmbiguityCodesDifferently)
{
    // Counting from 0, the N is at 2, the R at 4, the only A at 6, the G at 8 and the gap at 10.
    // The hits expected below are these positions, and the last two arguments of a plain search
    // are a start and a length.
    Item item = ItemOf("TTNTRTATGT:T");
    const std::vector<std::uint8_t> r = Encode("R");
    const std::vector<std::uint8_t> a = Encode("A");
    // Here a code in the text has to lie wholly within the pattern's code. N may be a C or T, so R
    // does not accept it, and likewise a pattern A does not accept an R.
    EXPECT_EQ(item->FindPattern(r.data(), 1, 0, 12), 4);        // R, not N
    EXPECT_EQ(item->FindPattern(a.data(), 1, 0, 12), 6);        // not the R
    // Under this rule it is enough that the two codes share a base, so the N at 2 already matches
    // an A.
    EXPECT_EQ(item->FindPatternInRange(a.data(), 1, 0, 12), 2); // the N matches
    EXPECT_EQ(item->FindMotif(r.data(), 1, 0, 12, 15), 4);      // exact: only R
    EXPECT_EQ(item->FindMotif(a.data(), 1, 5, 7, 15), 6);
    const std::vector<std::uint8_t> n = Encode("N");
    EXPECT_EQ(item->FindPatternInRange(n.data(), 1, 10, 2), 11); // never the gap
    // A start at the end of the text, an empty pattern and a range without a match give -1 in all
    // three searches below.
    EXPECT_EQ(item->FindPattern(a.data(), 1, 12, 5), -1);
    EXPECT_EQ(item->FindMotif(a.data(), 0, 0, 12, 15), -1);
    EXPECT_EQ(item->FindPatternInRange(a.data(), 1, 7, 1), -1);
}

TEST(ItemSearch, PatternHitsMatchFuzznuc)
{
    // The seed is fixed and the generator's output is laid down by the C++ standard, so each run
    // searches the same 2000 bases.
    std::mt19937 random(5);
    std::string sequence;
    for (int i = 0; i < 2000; ++i)
        sequence.push_back("ACGT"[random() % 4]);
    Item item = ItemOf(sequence);
    for (const std::string pattern : {"RNAY", "GATC", "WSWSN", "ACGTN"}) {
        const std::string input = TempPath("fuzznuc.fa");
        const std::string output = TempPath("fuzznuc.txt");
        std::ofstream(input) << ">s\n" << sequence << "\n";
        // Starting from -1 means that a status left unset cannot pass for success in the assertion
        // below.
        int status = -1;
        RunTool({"fuzznuc", "-sequence", input, "-pattern", pattern, "-outfile", output, "-rformat", "excel", "-auto"}, &status);
        ASSERT_EQ(status, 0) << "fuzznuc is missing: scripts/install-deps.sh installs emboss";
        std::ifstream read(output);
        std::string line;
        std::vector<std::int32_t> expected;
        std::getline(read, line); // header
        while (std::getline(read, line)) {
            std::istringstream fields(line);
            std::string name;
            std::int32_t start = 0;
            // The first field is the sequence name and the second the start of the hit, counted
            // from 1. One is taken off because FindPattern counts from 0.
            fields >> name >> start;
            expected.push_back(start - 1);
        }
        // The search loop below yields its hits in rising order. Sorting the tool's list makes the
        // comparison independent of the order it writes them in.
        std::sort(expected.begin(), expected.end());
        const std::vector<std::uint8_t> codes = Encode(pattern);
        std::vector<std::int32_t> found;
        // Each search resumes one base after the last hit, so overlapping hits are found as well;
        // a step of a whole pattern length would lose them. The length shrinks with the start so
        // that the range keeps ending at 2000.
        for (std::int32_t at = item->FindPattern(codes.data(), std::int32_t(codes.size()), 0, 2000); at >= 0;
             at = item->FindPattern(codes.data(), std::int32_t(codes.size()), at + 1, 2000 - at - 1))
            found.push_back(at);
        EXPECT_EQ(found, expected) << pattern;
        // Without this check a pattern that hits nothing on either side would pass and prove
        // nothing.
        EXPECT_FALSE(expected.empty()) << pattern;
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
}

TEST(ItemSearch, CompositionMatchesCompseqAndGeecee)
{
    std::mt19937 random(8);
    std::string sequence;
    // G is drawn three times in nine and the other letters twice. The uneven share helps to show
    // up a count that was credited to the wrong letter.
    for (int i = 0; i < 1500; ++i)
        sequence.push_back("AACCGGGTT"[random() % 9]);
    Item item = ItemOf(sequence);
    const CPersistentAlignment::Composition composition = item->CountBaseComposition(0, 1500);

    const std::string input = TempPath("composition.fa");
    const std::string counts = TempPath("compseq.txt");
    const std::string gc = TempPath("geecee.txt");
    std::ofstream(input) << ">s\n" << sequence << "\n";
    int status = -1;
    RunTool({"compseq", "-sequence", input, "-word", "1", "-outfile", counts, "-auto"}, &status);
    ASSERT_EQ(status, 0) << "compseq is missing: scripts/install-deps.sh installs emboss";
    std::ifstream read(counts);
    std::string line;
    const std::string letters = "ACGT";
    int seen = 0;
    while (std::getline(read, line)) {
        // The report has heading lines too. A count line starts with one of the four letters
        // followed by a tab or a space; an empty line stands in as a question mark, which is not
        // among the letters.
        const std::size_t letter = letters.find(line.empty() ? '?' : line[0]);
        if (letter == std::string::npos || line.size() < 2 || (line[1] != '\t' && line[1] != ' '))
            continue;
        // The table is indexed by base code, one bit for each letter: A is 1, C is 2, G is 4 and T
        // is 8. The count starts at the third character, and atoi passes over leading blanks.
        EXPECT_EQ(composition.table[1u << letter], std::uint32_t(std::atoi(line.c_str() + 2))) << line;
        ++seen;
    }
    // If the report's layout were not recognised, every line would be skipped and no count
    // compared. Four lines seen proves that each letter was checked.
    EXPECT_EQ(seen, 4);

    RunTool({"geecee", "-sequence", input, "-outfile", gc, "-auto"}, &status);
    ASSERT_EQ(status, 0);
    std::ifstream readGc(gc);
    // The first line read is the heading; the second holds the name and the GC fraction.
    std::getline(readGc, line);
    std::getline(readGc, line);
    std::istringstream fields(line);
    std::string name;
    double fraction = 0;
    fields >> name >> fraction;
    const double ours = double(composition.table[2] + composition.table[4]) / 1500.0;
    // The tolerance is half of a hundredth, enough for a fraction that was rounded to two
    // decimals.
    EXPECT_NEAR(ours, fraction, 0.005);
    for (const std::string& path : {input, counts, gc})
        std::remove(path.c_str());
}

TEST(ItemSearch, CompositionCountsMarksGapsAndOddCodes)
{
    Item item = ItemOf("ACGTN:M");
    // The A at 0 is written back with the edited bit and stays an ordinary A, counted as edited
    // but not as non-standard. The C at 1 becomes a code above 15.
    item->WriteBaseCode(0, 1 | 0x80);
    item->WriteBaseCode(1, 63);
    // The length of 100 is cut to the seven bases present. The N and the 63 make two unknown, and
    // with the M they make three non-standard codes; the gap is counted apart from them.
    const auto all = item->CountBaseComposition(0, 100);
    EXPECT_EQ(all.table[15], 2u); // a code of 63 counts as N
    EXPECT_EQ(all.unknown, 2u);
    EXPECT_EQ(all.gaps, 1u);
    EXPECT_EQ(all.edited, 1u);
    EXPECT_EQ(all.nonStandard, 3u);
    EXPECT_EQ(item->CountBaseComposition(5, 10).gaps, 1u);
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The run is found from a position on the gap itself, here the single gap at 5, while the N
    // just before it belongs to no run.
    EXPECT_TRUE(item->GapRunAt(5, first, last));
    EXPECT_EQ(first, 5);
    EXPECT_FALSE(item->GapRunAt(4, first, last));
    EXPECT_EQ(item->GetPositionString(5, false), "6");
}

TEST(ItemSearch, StopsFindOddCodesAndGapRuns)
{
    Item item = ItemOf("ACGTACGTMACGT");
    std::int32_t at = -1;
    // The M at 8 is the one code here other than A, C, G and T. With the last argument true it is
    // no stop, so the next search from 0 finds nothing. Coming back from the end, 13, meets the
    // same M.
    EXPECT_TRUE(item->FindNextStop(0, at, false));
    EXPECT_EQ(at, 8);
    EXPECT_FALSE(item->FindNextStop(0, at, true));
    EXPECT_TRUE(item->FindPreviousStop(13, at, false));
    EXPECT_EQ(at, 8);

    // The long run covers 4 to 15 and the short one 20 to 22, with plain bases between them.
    Item gaps = ItemOf("ACGT" + std::string(12, ':') + "ACGT:::ACGT");
    EXPECT_TRUE(gaps->FindNextStop(0, at, false));
    EXPECT_EQ(at, 4);  // the first gap of a run
    EXPECT_TRUE(gaps->FindNextStop(6, at, false));
    EXPECT_EQ(at, 15); // inside a long run: its last gap
    EXPECT_TRUE(gaps->FindNextStop(16, at, false));
    EXPECT_EQ(at, 20);
    EXPECT_TRUE(gaps->FindNextStop(21, at, false));
    EXPECT_EQ(at, 21); // inside a short run: the next gap
}

} // namespace

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// Every label of the ruler from the start, as "column:label".
std::string RulerLabels(CPersistentAlignment& item, std::int32_t step)
{
    std::string labels;
    std::string text;
    // The search for the next label starts after the column given, so -1 lets column 0 have one.
    // Each column found is fed back in, and a negative result ends the ruler.
    for (std::int32_t column = item.NextNumberLabel(-1, text, step); column >= 0;
         column = item.NextNumberLabel(column, text, step))
        labels += (labels.empty() ? "" : " ") + std::to_string(column) + ":" + text;
    return labels;
}

Data Reference(const std::string& letters, std::int32_t offset = 0)
{
    Data reference = Fragment(nullptr, letters, offset);
    reference->SetReferenceSequence(true);
    return reference;
}

TEST(ItemRuler, LabelsFollowTheNumbering)
{
    Item forward = ItemOf(std::string(24, 'A'));
    Item reversed = ItemOf(std::string(24, 'A'));
    // Numbering backwards takes both the flag and an origin at the last column. Column 23 then has
    // number 1 and column 4 has 24 - 4 = 20.
    reversed->GetRecord()->SetNumberingReversed(true);
    reversed->GetData()->SetNumberingOrigin(23, 0);
    Item leading = ItemOf(std::string(12, 'A'));
    // With the origin at column 4 the columns before it count from -4 to -1 and column 4 is 1.
    // There is no number 0.
    leading->GetData()->SetNumberingOrigin(4, 0);
    Item gappedReference = Item::Adopt(CPersistentAlignment::CreateItemForData(Reference("ACGTA:::CGTAC").Get()));
    Data circularData = Reference("ACGTACGTAC");
    circularData->SetCircularLength(4);
    Item circular = Item::Adopt(CPersistentAlignment::CreateItemForData(circularData.Get()));
    // Before zero the inserted columns count towards the run's far end: one label for the run.
    Data farSideData = Reference("AC:::::GTACGT");
    // The origin is 2, so the five gap columns, 2 to 6, belong to -1 and are counted down towards
    // number 1: column 3 is -1.4 and column 6 is -1.1. The labels go on at column 7 with 1.
    farSideData->SetNumberingOrigin(2, 0);
    Item farSide = Item::Adopt(CPersistentAlignment::CreateItemForData(farSideData.Get()));
    Data shortRunData = Reference("AC::GTACGT");
    shortRunData->SetNumberingOrigin(2, 0);
    Item shortRun = Item::Adopt(CPersistentAlignment::CreateItemForData(shortRunData.Get()));

    // The rows hold plain pointers; the items above own what they point to and have to outlive the
    // loop.
    struct Case {
        const char* what;
        CPersistentAlignment* item;
        std::int32_t step;
        const char* labels;
    };
    // In the gapped reference the three inserted columns after number 5 are 5.1 to 5.3, and column
    // 8 continues with 6. On the circle of 4, number 1 comes back at columns 4 and 8.
    const Case cases[] = {
        {"forward", forward.Get(), 10, "0:1 9:10 19:20"},
        {"numbered backwards", reversed.Get(), 10, "4:20 14:10 23:1"},
        {"through zero", leading.Get(), 2, "0:-4 2:-2 4:1 5:2 7:4 9:6 11:8"},
        {"reference gaps", gappedReference.Get(), 2, "0:1 1:2 3:4 5:5.1 6:5.2 8:6 10:8 12:10"},
        {"circular", circular.Get(), 2, "0:1 1:2 3:4 4:1 5:2 7:4 8:1 9:2"},
        {"far-side gap run", farSide.Get(), 2, "0:-2 3:-1.4 7:1 8:2 10:4 12:6"},
        {"far-side run shorter than the step", shortRun.Get(), 5, "3:-1.1 4:1 8:5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulerLabels(*c.item, c.step), c.labels) << c.what;
}

TEST(ItemRuler, AFragmentIsNumberedByTheContigsReference)
{
    Data contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    Data reference = Reference("ACGTA:::CGTAC");
    Data read = Fragment(nullptr, "GTA:::CGTA", 2);
    contig->AddChild(reference.Get(), 100000);
    contig->AddChild(read.Get(), 100000);
    contig->RecomputeContigLength();
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(read.Get()));
    Item whole = Item::Adopt(CPersistentAlignment::CreateItemForData(contig.Get()));
    // The read starts at contig column 2, so its column c takes the number of contig column c + 2:
    // its column 1 is contig column 3, number 4. The contig's labels at columns 0, 1 and 12 lie
    // outside the read.
    EXPECT_EQ(RulerLabels(*item, 2), "1:4 3:5.1 4:5.2 6:6 8:8");
    EXPECT_EQ(RulerLabels(*whole, 2), "0:1 1:2 3:4 5:5.1 6:5.2 8:6 10:8 12:10");
    // The text starts filled to show that a search without a further label also empties it,
    // instead of leaving the last label behind.
    std::string text = "stale";
    EXPECT_EQ(item->NextNumberLabel(8, text, 2), -1);
    EXPECT_EQ(text, "");
}

} // namespace
