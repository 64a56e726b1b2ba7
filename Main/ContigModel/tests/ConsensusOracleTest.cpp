// The plurality and inclusion consensus of random contigs against EMBOSS: em_cons with plurality 0
// (the most frequent base of each column) and consambig (every base of each column as one
// ambiguity code). EMBOSS leaves gaps out of the vote, so columns where gaps decide are skipped.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <random>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// Builds random gapped reads over a random genome, lets the contig compute its plurality and
// inclusion consensus, and compares both, column by column, with the EMBOSS tools' answers for the
// same alignment. The reads exist twice: as fragments of the contig, and as text rows padded to
// the contig's width for the tools. A tally per column, taken from both forms, decides which
// columns can be compared. The consensus method is a project-wide setting, so it is set before
// each recomputation and put back to 0 afterwards.
struct Column {
    int counts[4] = {};
    int gaps = 0;
    int covering = 0;
};

std::string ToolConsensus(const std::string& program, const std::vector<std::string>& rows, std::vector<std::string> options)
{
    const std::string input = TempPath(program + "-in.fa");
    const std::string output = TempPath(program + "-out.fa");
    {
        // The stream lives in its own block, so the file is flushed and closed before the tool
        // opens it.
        std::ofstream file(input);
        for (std::size_t i = 0; i < rows.size(); ++i)
            file << ">r" << i << "\n" << rows[i] << "\n";
    }
    std::vector<std::string> arguments = {program, "-sequence", input, "-outseq", output, "-auto"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // Starts at -1, so a run that never stores a status also fails the check below.
    int status = -1;
    RunTool(arguments, &status);
    EXPECT_EQ(status, 0) << program << " is missing: scripts/install-deps.sh installs emboss";
    std::ifstream read(output);
    const std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    std::remove(input.c_str());
    std::remove(output.c_str());
    return FastaLetters(text);
}

class ConsensusOracle : public testing::TestWithParam<unsigned> {};

TEST_P(ConsensusOracle, MatchesEmbossOnEveryColumnItDecides)
{
    std::mt19937 random(GetParam());
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string bases = "ACGT";
    std::string genome;
    for (int i = 0; i < 400; ++i)
        genome.push_back(bases[std::size_t(pick(0, 3))]);

    // Reads copied from the genome with substitutions and gaps, at random offsets.
    std::vector<Data> fragments;
    std::vector<std::string> rows;
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    for (int r = 0; r < 14; ++r) {
        // The largest offset plus the largest length is 300 + 100 = 400, the genome's size, so
        // substr never cuts a read short.
        const int offset = pick(0, 300);
        const int length = pick(60, 100);
        std::string read = genome.substr(std::size_t(offset), std::size_t(length));
        for (char& c : read) {
            // Rolls 0 to 11 redraw the base, which picks the same letter one time in four, so
            // about 9% of the bases really differ; rolls 12 to 15 make 4% gaps.
            const int roll = pick(0, 99);
            if (roll < 12)
                c = bases[std::size_t(pick(0, 3))];
            else if (roll < 16)
                c = ':';
        }
        Data fragment = Fragment(nullptr, read, offset);
        contig->AddChild(fragment.Get(), 100000);
        fragments.push_back(fragment);
        // Leading dashes make index i of a row the contig's column i: offset 3 with "AC:G" gives
        // "---AC-G".
        std::string row = std::string(std::size_t(offset), '-') + read;
        for (char& c : row)
            if (c == ':')
                c = '-';
        rows.push_back(row);
    }
    contig->RecomputeContigLength();
    // Read only after the length is recomputed from the added fragments; the rows, the tallies and
    // both recomputations rely on it.
    const std::size_t width = std::size_t(contig->GetStoredLength(false));
    for (std::string& row : rows)
        row.resize(width, '-');

    std::vector<Column> columns(width);
    for (const std::string& row : rows) {
        for (std::size_t i = 0; i < width; ++i) {
            const char c = row[i];
            const std::size_t base = bases.find(c);
            // A dash is not found in "ACGT", so gaps and padding add nothing here.
            if (base != std::string::npos) {
                ++columns[i].counts[base];
                ++columns[i].covering;
            }
        }
    }
    // In the rows a gap inside a read and the padding around it are both dashes. The fragments
    // still tell them apart: code 16 within a fragment's own length is a real gap.
    for (std::size_t r = 0; r < fragments.size(); ++r) {
        const std::int32_t offset = fragments[r]->GetOffset();
        for (std::int32_t i = 0; i < fragments[r]->GetStoredLength(false); ++i)
            if (fragments[r]->GetBaseAt(i, false) == 16)
                ++columns[std::size_t(offset + i)].gaps;
    }

    SetProjectConsensusMethod(ConsensusMethod::kPlurality);
    contig->RecomputeConsensus(0, std::int32_t(width));
    // Decoded into a string of its own before the second method recomputes the same contig's
    // bases.
    const std::string plurality = Decode(contig->GetKeptBases());
    SetProjectConsensusMethod(ConsensusMethod::kInclusion);
    contig->RecomputeConsensus(0, std::int32_t(width));
    const std::string inclusion = Decode(contig->GetKeptBases());
    SetProjectConsensusMethod(0);

    const std::string emboss = ToolConsensus("em_cons", rows, {"-plurality", "0"});
    const std::string ambiguous = ToolConsensus("consambig", rows, {});
    // Fatal checks, because the loop indexes both answers by contig column; an empty output file
    // ends the test here.
    ASSERT_EQ(emboss.size(), width);
    ASSERT_EQ(ambiguous.size(), width);
    int compared = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const Column& column = columns[i];
        // No read has a base here: the column is uncovered or holds gaps only.
        if (column.covering == 0)
            continue;
        // Checked even where gaps outnumber the bases, since the inclusion code is expected to
        // ignore them. Case is ignored too.
        EXPECT_EQ(inclusion[i], std::toupper(static_cast<unsigned char>(ambiguous[i]))) << "inclusion, column " << i;
        const int best = *std::max_element(column.counts, column.counts + 4);
        // Counts {3, 3, 1, 0} give best 3 and tied 2, so plurality has no single winner and the
        // column is skipped. With {4, 1, 0, 0}, 4 gaps are still compared and 5 are not.
        const int tied = int(std::count(column.counts, column.counts + 4, best));
        // em_cons also counts the padding of the rows that do not cover a column as gaps, and
        // then answers '-' where they are the majority.
        if (tied != 1 || column.gaps > best || emboss[i] == '-')
            continue;
        ++compared;
        EXPECT_EQ(plurality[i], std::toupper(static_cast<unsigned char>(emboss[i]))) << "plurality, column " << i;
    }
    // Keeps the test from passing because nearly every column was skipped.
    EXPECT_GT(compared, 200);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ConsensusOracle, testing::Values(11u, 12u, 13u));

} // namespace
