// The plurality consensus of a contig against `samtools consensus --mode simple` on a SAM written
// from the contig's fragments. Columns where the highest counts tie (an ambiguity code, or a base
// beside an equal number of gaps) are left out: samtools settles ties its own way.
#include "Model/Contig.h"
#include "TestSupport/ProgramRun.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace HXModel {
namespace {

namespace fs = boost::filesystem;

struct Read {
    std::string letters; // with "-" for deleted columns, never at either end
    int offset;
};

// Reads sampled from a random reference with substitutions and deletions, heavy enough that
// many columns are contested.
std::vector<Read> simulatedReads(unsigned seed, int referenceLength, int readCount)
{
    // The generator's output is used directly with a remainder, so a seed gives the same reads
    // with any conforming standard library.
    std::mt19937 random(seed);
    std::string reference;
    for (int index = 0; index < referenceLength; ++index)
        reference += "ACGT"[random() % 4];
    std::vector<Read> reads;
    for (int index = 0; index < readCount; ++index) {
        int const length = 60 + static_cast<int>(random() % 200);
        // Lengths run from 60 to 259, so the reference must be longer than 259 for the remainder
        // to have a positive divisor. The largest offset is one less than the space left, so a
        // read ends before the last reference column.
        int const offset = static_cast<int>(random() % static_cast<unsigned>(referenceLength - length));
        std::string letters = reference.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        // The first and last letters are skipped, so a read begins and ends on a base and its
        // CIGAR with a match.
        for (std::size_t position = 1; position + 1 < letters.size(); ++position) {
            unsigned const roll = random() % 100;
            // Fifteen rolls in a hundred draw a random base, which may be the same one again, and
            // seven make a deletion.
            if (roll < 15)
                letters[position] = "ACGT"[random() % 4];
            else if (roll < 22)
                letters[position] = '-';
        }
        reads.push_back({letters, offset});
    }
    return reads;
}

// One SAM record per read: matches for bases, deletions for gap columns.
void writeSam(fs::path const& path, std::vector<Read> reads, int contigLength)
{
    // The reads are taken by value, so this sort leaves the caller's order alone while the file
    // gets the coordinate order its header declares.
    std::sort(reads.begin(), reads.end(), [](Read const& a, Read const& b) { return a.offset < b.offset; });
    std::ofstream sam(path.string());
    sam << "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:contig\tLN:" << contigLength << "\n";
    int number = 0;
    for (Read const& read : reads) {
        std::string cigar, sequence;
        std::size_t run = 0;
        for (std::size_t index = 0; index < read.letters.size(); ++index) {
            bool const gap = read.letters[index] == '-';
            if (!gap)
                sequence += read.letters[index];
            ++run;
            bool const last = index + 1 == read.letters.size();
            // A run ends at the last letter or where the next one is of the other kind. Testing
            // for the last letter first keeps the look ahead inside the string. "AC--G" is written
            // as 2M2D1M.
            if (last || (read.letters[index + 1] == '-') != gap) {
                cigar += std::to_string(run) + (gap ? "D" : "M");
                run = 0;
            }
        }
        sam << "read" << ++number << "\t0\tcontig\t" << read.offset + 1 << "\t60\t" << cigar << "\t*\t0\t0\t"
            << sequence << "\t*\n";
    }
}

std::string samtoolsConsensus(fs::path const& sam)
{
    // Uncovered positions and deletions are printed and insertions are not, which gives one
    // character per column of the length declared in the header.
    TestSupport::ProgramRun const samtools = TestSupport::RunProgram({"samtools", "consensus", "--mode", "simple",
        "-a", "--show-del", "yes", "--show-ins", "no", "--call-fract", "0", "-l", "0", sam.string()});
    std::istringstream output(samtools.output);
    std::string line, consensus;
    while (std::getline(output, line))
        if (!line.empty() && line[0] != '>')
            consensus += line;
    // An EXPECT is needed here because GoogleTest's fatal ASSERT macros return without a value and
    // do not compile in a function that returns a string.
    EXPECT_EQ(samtools.status, 0) << samtools.errors;
    return consensus;
}

TEST(ContigConsensusSamtoolsTest, PluralityAgreesWithSamtoolsSimpleMode)
{
    ASSERT_FALSE(TestSupport::FindProgram("samtools").empty()) << "samtools must be installed (scripts/install-deps.sh)";
    fs::path const folder = fs::temp_directory_path() / fs::unique_path("model-consensus-%%%%-%%%%");
    fs::create_directories(folder);
    for (unsigned seed : {7u, 8u, 9u}) {
        std::vector<Read> const reads = simulatedReads(seed, 1500, 80);
        Contig contig;
        for (Read const& read : reads)
            contig.push_back(*new Fragment(read.letters, true, 0, false), read.offset);
        contig.calculateConsensus(ConsensusByPluralityMethod);
        ASSERT_GT(contig.size(), 1000u);

        fs::path const sam = folder / ("reads" + std::to_string(seed) + ".sam");
        // The contig's length is declared rather than the 1500 of the simulated reference, since
        // the reads stop short of that end. With it samtools prints as many columns as the contig
        // has.
        writeSam(sam, reads, static_cast<int>(contig.size()));
        std::string const theirs = samtoolsConsensus(sam);
        ASSERT_EQ(theirs.size(), contig.size());

        int compared = 0, differing = 0;
        for (std::size_t column = 0; column < contig.size(); ++column) {
            // The column's counts, to tell ties from real disagreements.
            int counts[5] = {0, 0, 0, 0, 0};
            for (Read const& read : reads) {
                int const index = static_cast<int>(column) - read.offset;
                if (index < 0 || index >= static_cast<int>(read.letters.size()))
                    continue;
                // The place in "ACGT-" picks the counter, so index 4 counts gaps. The simulated
                // reads contain no other letters.
                ++counts[std::string("ACGT-").find(read.letters[static_cast<std::size_t>(index)])];
            }
            int const best = *std::max_element(counts, counts + 4);
            int const atBest = static_cast<int>(std::count(counts, counts + 4, best));
            // In a column of gaps alone the best base count is 0 and the four bases share it, so
            // it is skipped as a tie. So are two bases sharing the lead and a base level with the
            // gaps. A lead of the gaps over a single best base is compared.
            if (best + counts[4] == 0 || atBest > 1 || best == counts[4])
                continue; // uncovered, or a tie
            char const ours = contig.bases().at(column).code().letter();
            char const expected = theirs[column] == '*' ? '-' : theirs[column];
            ++compared;
            // The counter grows for each difference, but at most five per seed are printed, so a
            // broad failure stays readable. The check after the loop still sees the full number.
            if (ours != expected && ++differing <= 5)
                ADD_FAILURE() << "seed " << seed << " column " << column << ": ours " << ours << ", samtools "
                              << theirs[column];
        }
        // Without a lower bound the test could pass with almost no column compared.
        EXPECT_GT(compared, 1000);
        EXPECT_EQ(differing, 0);
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace HXModel
