// The ReAligner: what it leaves alone, its column costs, and on random contigs with badly placed
// gaps that its score never rises and that every read keeps its bases.
#include "Main/ContigModel/ReAligner.h"

#include "ContigTestSupport.h"
#include "ToolRunner.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Builds a contig from rows of letters and start columns, with ':' for a gap. Children keep the
// order of the rows, which the tests rely on when they address reads by index.
Item ContigOf(const std::vector<std::pair<std::string, std::int32_t>>& reads)
{
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    // The holders made here end with the statement; from then on the child lives through the
    // contig.
    for (const auto& [letters, offset] : reads)
        contig->AddChild(Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, letters, offset).Get())).Get(), 100000,
                         false);
    (void)contig->GetChildExtent();
    return contig;
}

// The disagreements of the contig's columns, counted here from the children's bases.
std::int64_t ColumnScore(CPersistentAlignment& contig)
{
    // Keyed by contig column, so reads at different offsets meet in the same entry. A new entry
    // starts with six zero counts.
    std::map<std::int32_t, std::array<std::int32_t, 6>> columns;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignmentData& child = *contig.GetChild(index)->GetData();
        const std::vector<std::uint8_t> bases = child.GetKeptBases();
        for (std::size_t i = 0; i < bases.size(); ++i) {
            const std::uint8_t low = bases[i] & 0x0F;
            // The low four bits hold one bit per base: 1, 2, 4 and 8 become symbols 1 to 4, none
            // set becomes 0, and a mixture of bits becomes 5.
            const int symbol = low == 0 ? 0 : low == 1 ? 1 : low == 2 ? 2 : low == 4 ? 3 : low == 8 ? 4 : 5;
            ++columns[child.GetOffset() + std::int32_t(i)][std::size_t(symbol)];
        }
    }
    std::int64_t score = 0;
    for (const auto& [column, counts] : columns) {
        std::int32_t total = 0;
        for (const std::int32_t count : counts)
            total += count;
        // The maximum is taken over the first five symbols only, so ambiguous letters never count
        // as agreement: counts 1, 3, 0, 0, 0, 0 score 4 - 3 = 1, while three ambiguous letters
        // alone score 3.
        score += total - *std::max_element(counts.begin(), counts.begin() + 5);
    }
    return score;
}

// The children's letters with their gaps, in child order, so that lists taken before and after a
// realignment can be compared entry by entry.
std::vector<std::string> Reads(CPersistentAlignment& contig)
{
    std::vector<std::string> reads;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        reads.push_back(Kept(*contig.GetChild(index)->GetData()));
    return reads;
}

TEST(ReAligner, LeavesAloneWhatItCannotOrNeedNotImprove)
{
    // A lone read has nothing to be aligned against: the call succeeds and its gap stays.
    Item single = ContigOf({{"AC:GT", 0}});
    EXPECT_TRUE(RealignContig(*single, false, {}));
    EXPECT_EQ(Reads(*single), std::vector<std::string>{"AC:GT"});

    // No gap anywhere, and the six columns the reads share already agree, so success here means
    // unchanged reads.
    Item ungapped = ContigOf({{"ACGTACGT", 0}, {"GTACGTTT", 2}});
    EXPECT_TRUE(RealignContig(*ungapped, false, {}));
    EXPECT_EQ(Reads(*ungapped), (std::vector<std::string>{"ACGTACGT", "GTACGTTT"}));

    const std::string flank = "ACGTTGCAACGTTGCA";
    // The two cases sit on either side of the limit: a run of 17 gaps is refused with the read
    // left untouched, a run of 16 is accepted.
    Item long17 = ContigOf({{flank + std::string(17, ':') + flank, 0}, {flank, 0}});
    EXPECT_FALSE(RealignContig(*long17, false, {}));
    EXPECT_EQ(Reads(*long17)[0], flank + std::string(17, ':') + flank);
    Item long16 = ContigOf({{flank + std::string(16, ':') + flank, 0}, {flank, 0}});
    EXPECT_TRUE(RealignContig(*long16, false, {}));
}

TEST(ReAligner, ColumnCosts)
{
    // The contig only serves to construct the profile; the costs are computed on a column filled
    // in by hand, from its count and symbols.
    Item contig = ContigOf({{"A", 0}, {"A", 0}});
    ReAlignerProfile profile(*contig, 8);
    ReAlignerProfile::Column column;
    column.count = 4;
    column.symbols = {0, 3, 1, 0, 0, 0};
    profile.ComputeColumnCosts(column);
    // The values fit half a point for not being a most frequent symbol plus half the share of
    // reads that differ: symbol 1 costs 0 + 0.5 * 1/4, symbol 2 costs 0.5 + 0.5 * 3/4, and an
    // absent gap costs the full 1. Symbol 5 costs nothing.
    EXPECT_DOUBLE_EQ(column.costs[1], 0.125);
    EXPECT_DOUBLE_EQ(column.costs[2], 0.875);
    EXPECT_DOUBLE_EQ(column.costs[0], 1.0);
    EXPECT_DOUBLE_EQ(column.costs[5], 0.0);
    // A tie: gap and symbol 1 are both most frequent, so each pays only for the differing half,
    // 0.5 * 2/4 = 0.25.
    column.symbols = {2, 2, 0, 0, 0, 0};
    profile.ComputeColumnCosts(column);
    EXPECT_DOUBLE_EQ(column.costs[0], 0.25);
    EXPECT_DOUBLE_EQ(column.costs[1], 0.25);
    EXPECT_DOUBLE_EQ(column.costs[2], 1.0);
    column.count = 3;
    // A column of nothing but ambiguous letters charges a base nothing.
    column.symbols = {0, 0, 0, 0, 0, 3};
    profile.ComputeColumnCosts(column);
    EXPECT_DOUBLE_EQ(column.costs[1], 0.0);
}

TEST(ReAligner, MovesAMisplacedGapIntoLine)
{
    Item contig = ContigOf({{"ACGTTA:CGTACG", 0}, {"ACGTTA:CGTACG", 0}, {"ACGTT:ACGTACG", 0}, {"ACGTTA:CGTACG", 0}});
    // The third read's gap is one column early, so columns 5 and 6 each hold one disagreement and
    // the score starts at 2.
    const std::int64_t before = ColumnScore(*contig);
    int calls = 0;
    EXPECT_TRUE(RealignContig(*contig, false, [&] { ++calls; }));
    EXPECT_LT(ColumnScore(*contig), before);
    EXPECT_GE(calls, 2);
    for (const std::string& read : Reads(*contig))
        EXPECT_EQ(Ungapped(read), "ACGTTACGTACG");
}

TEST(ReAligner, PrefersThreePrimeGapsAmongEquivalentPlacements)
{
    // One row of the table: expected is the read's layout after the gaps have been pushed right,
    // and equals read where no move is allowed.
    struct Case {
        const char* name;
        std::string others; // two reads alike
        std::string read;
        std::string expected;
    };
    auto letters = [](const ReAlignerProfile::Fragment& fragment) {
        std::string text;
        // The symbol number is the index into this string, so 0 prints as a gap and 5 as N.
        for (const std::uint8_t symbol : fragment.nodes)
            text.push_back(":ACGTN"[symbol]);
        return text;
    };
    // In the first row the last A moves from column 2 to column 1, where the others also have an
    // A, and the gap ends up behind it. In the last row the T would meet G or C further left, so
    // it stays.
    for (const Case& c : {Case{"the base takes the run's first column", "AAA", "A:A", "AA:"},
                          Case{"a stretch of two agreeing columns", "AGCCCCT", "A:::CCT", "A:CC::T"},
                          Case{"one base into the run's last column, then on", "AGCCCGT", "A::CCGT", "A:CC:GT"},
                          Case{"a block no longer than its repeated base", "AGCCGGT", "A:::CGT", "A::CG:T"},
                          Case{"into the run's last column, twice", "AGTTT", "A::TT", "A:TT:"},
                          Case{"nothing agrees", "AGCTT", "A::TT", "A::TT"}}) {
        Item contig = ContigOf({{c.others, 0}, {c.others, 0}, {c.read, 0}});
        ReAlignerProfile profile(*contig, 8);
        // The return value tells whether anything moved, which is false only for the row whose
        // read is already as expected. The read under test is fragment 2, behind the two alike.
        EXPECT_EQ(profile.PreferThreePrimeGaps(), c.read != c.expected) << c.name;
        EXPECT_EQ(letters(profile.Fragments()[2]), c.expected) << c.name;
        EXPECT_EQ(letters(profile.Fragments()[0]), c.others) << c.name;
    }
    // The same preference through the whole realigner, switched on by the second argument.
    Item contig = ContigOf({{"AAA", 0}, {"AAA", 0}, {"A:A", 0}});
    EXPECT_TRUE(RealignContig(*contig, true, {}));
    // Written back, the read ends at its last base: the gap it pushed out is past its end.
    EXPECT_EQ(Reads(*contig), (std::vector<std::string>{"AAA", "AAA", "AA"}));
}

class ReAlignerOnRandomContigs : public testing::TestWithParam<unsigned> {};

TEST_P(ReAlignerOnRandomContigs, ScoreNeverRisesAndReadsKeepTheirBases)
{
    std::mt19937 random(GetParam());
    std::string genome;
    for (int i = 0; i < 300; ++i)
        genome.push_back("ACGT"[random() % 4]);
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int r = 0; r < 12; ++r) {
        // Offsets stay below 200 and reads take 80 bases, so they end inside the genome's 300.
        const int offset = int(random() % 200);
        std::string read = genome.substr(std::size_t(offset), 80);
        // The insert position runs from 1 to size - 2, so a read never begins or ends with a gap.
        for (int g = 0; g < 3; ++g)
            read.insert(std::size_t(1 + random() % (read.size() - 2)), 1, ':');
        // This can hit one of the gaps just inserted and turn it into a base. The expected letters
        // are therefore read back from the contig below, not from the genome.
        if (random() % 2)
            read[std::size_t(random() % read.size())] = "ACGT"[random() % 4];
        reads.emplace_back(read, offset);
    }
    Item contig = ContigOf(reads);
    std::vector<std::string> ungapped;
    for (const std::string& read : Reads(*contig))
        ungapped.push_back(Ungapped(read));
    const std::int64_t before = ColumnScore(*contig);
    // Even seeds also run the three-prime preference and odd seeds go without, so the suite covers
    // both settings.
    EXPECT_TRUE(RealignContig(*contig, GetParam() % 2 == 0, {}));
    // Equal is allowed, since a contig may have nothing left to gain.
    EXPECT_LE(ColumnScore(*contig), before);
    std::vector<std::string> after;
    for (const std::string& read : Reads(*contig))
        after.push_back(Ungapped(read));
    EXPECT_EQ(after, ungapped);
}

// The assembly answers the scripts' questions from its progress calls: on a contig of thousands
// of reads a pass over every read, or the writing of a long reference's gaps, would keep the main
// thread for a quarter of a second and more between two calls. Every read is realigned and
// written with a call before it, and what a question sees at any call is every read with its own
// bases.
TEST_P(ReAlignerOnRandomContigs, CallsItsCallerBeforeEachReadAndShowsWholeReadsThere)
{
    std::mt19937 random(GetParam());
    std::string genome;
    for (int i = 0; i < 300; ++i)
        genome.push_back("ACGT"[random() % 4]);
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int r = 0; r < 12; ++r) {
        const int offset = int(random() % 200);
        std::string read = genome.substr(std::size_t(offset), 80);
        for (int g = 0; g < 3; ++g)
            read.insert(std::size_t(1 + random() % (read.size() - 2)), 1, ':');
        reads.emplace_back(read, offset);
    }
    Item contig = ContigOf(reads);
    std::vector<std::string> ungapped;
    for (const std::string& read : Reads(*contig))
        ungapped.push_back(Ungapped(read));
    int calls = 0;
    int torn = 0;
    // The callback reads the contig while the realigner is in the middle of its work, so each call
    // checks that no read is half written at that moment.
    ASSERT_TRUE(RealignContig(*contig, false, [&] {
        ++calls;
        std::vector<std::string> seen;
        for (const std::string& read : Reads(*contig))
            seen.push_back(Ungapped(read));
        // Adds one for each call that saw a read with other bases than at the start; the sum is
        // judged once, after the run.
        torn += seen != ungapped;
    }));
    // At least one pass over the twelve reads and the writing of the reads it moved.
    EXPECT_GE(calls, contig->CountChildren() + 1);
    EXPECT_EQ(torn, 0);
}

// The profile's all-gap columns go at once, as removing them one at a time from the right left
// it: every column's counts, every fragment's first column and nodes. Contigs with gap columns
// at their first and last columns, inside reads, before and after reads and in runs.
TEST_P(ReAlignerOnRandomContigs, GapColumnsGoAtOnceAsOneAtATime)
{
    std::mt19937 random(GetParam());
    std::string genome;
    for (int i = 0; i < 200; ++i)
        genome.push_back("ACGT"[random() % 4]);
    // Columns every read leaves a gap in (a gap where it covers them).
    std::set<int> gapColumns = {0, 1, 57, 58, 59, 120, 239};
    // Draws that repeat a column already in the set add nothing.
    for (int g = 0; g < 8; ++g)
        gapColumns.insert(int(random() % 240));
    // The genome's letters are laid out over 240 columns. base moves on only where a letter is
    // placed, and wraps after 200.
    std::string gapped;
    for (int column = 0, base = 0; column < 240; ++column)
        gapped.push_back(gapColumns.count(column) ? ':' : genome[std::size_t(base++ % 200)]);
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int r = 0; r < 10; ++r) {
        // Read 0 starts at column 0 and read 1 covers 160 to 239, so the gap columns at both ends
        // are covered. substr shortens reads that would run past 240.
        const int offset = r == 0 ? 0 : r == 1 ? 160 : int(random() % 180);
        reads.emplace_back(gapped.substr(std::size_t(offset), std::size_t(r == 1 ? 80 : 20 + random() % 60)), offset);
    }
    Item contig = ContigOf(reads);
    ReAlignerProfile profile(*contig, 8);
    // Copies, taken before the profile changes, on which the removal is done by hand to get the
    // expected result.
    std::vector<ReAlignerProfile::Column> columns = profile.Columns();
    std::vector<ReAlignerProfile::Fragment> fragments = profile.Fragments();
    int removed = 0;
    // From right to left, so that erasing a column leaves the numbers of those still to be visited
    // unchanged.
    for (std::int32_t c = std::int32_t(columns.size()) - 1; c >= 0; --c) {
        const ReAlignerProfile::Column& column = columns[std::size_t(c)];
        // A column no read covers has count 0 and stays; a column goes only if it is covered and
        // all its symbols are gaps.
        if (column.count <= 0 || column.count != column.symbols[0])
            continue;
        ++removed;
        columns.erase(columns.begin() + c);
        for (ReAlignerProfile::Fragment& fragment : fragments) {
            const std::int32_t last = fragment.first + std::int32_t(fragment.nodes.size()) - 1;
            // A fragment to the right of the column moves one left. One that covers it loses the
            // node there: with first 5 and column 7, node 2. If the column is its first, first
            // stays, as the next column slides into that place.
            if (fragment.first > c)
                --fragment.first;
            else if (last >= c)
                fragment.nodes.erase(fragment.nodes.begin() + (c - fragment.first));
        }
    }
    // Keeps the comparison from passing on a profile with hardly anything to remove.
    ASSERT_GE(removed, 5);
    profile.RemoveGapColumns();
    ASSERT_EQ(profile.Columns().size(), columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(profile.Columns()[c].count, columns[c].count) << "column " << c;
        EXPECT_EQ(profile.Columns()[c].symbols, columns[c].symbols) << "column " << c;
    }
    ASSERT_EQ(profile.Fragments().size(), fragments.size());
    for (std::size_t f = 0; f < fragments.size(); ++f) {
        EXPECT_EQ(profile.Fragments()[f].first, fragments[f].first) << "fragment " << f;
        EXPECT_EQ(profile.Fragments()[f].nodes, fragments[f].nodes) << "fragment " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReAlignerOnRandomContigs, testing::Values(21u, 22u, 23u, 24u, 25u));

// Residue pairs (read, residue index) x (read, residue index) that share a column.
using AlignedPairs = std::set<std::array<std::int32_t, 4>>;

// Lists which bases stand in one column. For rows 0 \"AC:G\" and 1 \"C-G\" the result is (0,1,1,0)
// for the C's and (0,2,1,1) for the G's.
AlignedPairs PairsOf(const std::vector<std::pair<std::int32_t, std::string>>& rows)
{
    std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::int32_t>>> columns;
    for (std::size_t read = 0; read < rows.size(); ++read) {
        // Counts bases, not columns, so a pair is named alike in two alignments with different
        // gaps and column numbers.
        std::int32_t residue = 0;
        const auto& [first, letters] = rows[read];
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (letters[i] != ':' && letters[i] != '-')
                columns[first + std::int32_t(i)].emplace_back(std::int32_t(read), residue++);
    }
    // Rows were entered in ascending order, so the lower read comes first and a pair has only one
    // spelling.
    AlignedPairs pairs;
    for (const auto& [column, residues] : columns)
        for (std::size_t a = 0; a < residues.size(); ++a)
            for (std::size_t b = a + 1; b < residues.size(); ++b)
                pairs.insert({residues[a].first, residues[a].second, residues[b].first, residues[b].second});
    return pairs;
}

// The part of the reference's pairs that test also has. Extra pairs in test do not lower it, and
// an empty reference gives 0 instead of a division by zero.
double ShareOf(const AlignedPairs& reference, const AlignedPairs& test)
{
    std::size_t shared = 0;
    for (const auto& pair : reference)
        shared += test.count(pair);
    return reference.empty() ? 0.0 : double(shared) / double(reference.size());
}

// MUSCLE, given the same reads without gaps, is the reference alignment: the ReAligner must bring
// the contig's columns at least as close to it as they were, and close in absolute terms.
TEST(ReAligner, ColumnsComeCloseToMuscleOnTheSameReads)
{
    std::mt19937 random(41);
    std::string genome;
    for (int i = 0; i < 160; ++i)
        genome.push_back("ACGT"[random() % 4]);
    std::vector<std::pair<std::string, std::int32_t>> reads;
    std::vector<std::string> ungapped;
    for (int r = 0; r < 8; ++r) {
        const int offset = int(random() % 20);
        std::string read = genome.substr(std::size_t(offset), 130);
        if (random() % 2)
            read[std::size_t(random() % read.size())] = "ACGT"[random() % 4];
        // Stored before the gaps go in: this is what MUSCLE is given.
        ungapped.push_back(read);
        for (int g = 0; g < 2; ++g)
            read.insert(std::size_t(5 + random() % (read.size() - 10)), 1, ':');
        reads.emplace_back(read, offset);
    }
    Item contig = ContigOf(reads);
    // Pairs name reads by row number, so the rows must come in the same order as the FASTA records
    // below.
    auto rowsOf = [&](CPersistentAlignment& item) {
        std::vector<std::pair<std::int32_t, std::string>> rows;
        for (std::int32_t index = 1; index <= item.CountChildren(); ++index) {
            CPersistentAlignmentData& child = *item.GetChild(index)->GetData();
            rows.emplace_back(child.GetOffset(), Kept(child));
        }
        return rows;
    };
    // Taken now because realigning changes the contig in place.
    const AlignedPairs before = PairsOf(rowsOf(*contig));

    const std::string input = TempPath("muscle-in.fa");
    const std::string output = TempPath("muscle-out.fa");
    {
        // The inner block closes the file, so its contents are written out before the tool reads
        // it.
        std::ofstream file(input);
        for (std::size_t r = 0; r < ungapped.size(); ++r)
            file << ">r" << r << "\n" << ungapped[r] << "\n";
    }
    int status = -1;
    RunTool({"muscle3", "-in", input, "-out", output, "-quiet"}, &status);
    ASSERT_EQ(status, 0) << "muscle3 is missing: scripts/install-deps.sh installs it";
    std::vector<std::pair<std::int32_t, std::string>> muscleRows(ungapped.size());
    {
        std::ifstream file(output);
        std::string line;
        std::size_t current = 0;
        while (std::getline(file, line)) {
            // Headers read \">r3\", and the number after the r picks the row, so the order of the
            // output does not matter. Sequence lines are appended because a record may span
            // several.
            if (!line.empty() && line[0] == '>')
                current = std::size_t(std::stoi(line.substr(2)));
            else
                muscleRows[current].second += line;
        }
    }
    // Removed before the next assertions, so that a failure there leaves no files behind.
    std::remove(input.c_str());
    std::remove(output.c_str());
    const AlignedPairs muscle = PairsOf(muscleRows);
    ASSERT_FALSE(muscle.empty());

    ASSERT_TRUE(RealignContig(*contig, false, {}));
    const AlignedPairs after = PairsOf(rowsOf(*contig));
    const double shareBefore = ShareOf(muscle, before);
    const double shareAfter = ShareOf(muscle, after);
    EXPECT_GE(shareAfter, shareBefore);
    EXPECT_GE(shareAfter, 0.97) << "before realigning: " << shareBefore;
    // Guards the test itself: had the inserted gaps left the columns in full agreement with
    // MUSCLE, there would have been nothing to improve.
    EXPECT_LT(shareBefore, 1.0) << "the misplaced gaps must put the reads out of line";
}

} // namespace
