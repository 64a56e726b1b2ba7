// Plurality consensus of a contig built from real short-read alignments against `samtools
// consensus --mode simple`. Reads simulated from a random reference (substitutions only, both
// strands) are mapped with `bwa mem`; reads that map without insertions or deletions become the
// contig's fragments at their mapped columns, and the same reads go to samtools. Where samtools
// calls a base (three quarters of the column agree) ours must be that base, and where three
// quarters of our column agree samtools must call it.
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace ContigTest;

namespace {

using Data = HXCounted<CPersistentAlignmentData>;

// Any letter other than A, C or G turns into A, so the input must be upper-case ACGT. "AACG" is
// read backwards as "GCAA" and becomes "CGTT".
std::string ReverseComplement(const std::string& letters)
{
    std::string out(letters.rbegin(), letters.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'C' ? 'G' : c == 'G' ? 'C' : 'A';
    return out;
}

// `column` counts from 0 on the reference. Reads with insertions or deletions are dropped, so
// `aligned[i]` lies at reference column `column + i`; the counting loop of the test relies on
// that.
struct MappedRead {
    std::int32_t column;
    std::string aligned; // the bases inside the alignment, soft clips left out
};

// Reads that map on the primary alignment with matches and soft clips only; the SAM lines kept
// are written to `filtered`.
std::vector<MappedRead> ReadMatchOnlyAlignments(const std::string& sam, std::ostream& filtered)
{
    std::vector<MappedRead> reads;
    std::istringstream lines(sam);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        if (line[0] == '@') {
            filtered << line << '\n';
            continue;
        }
        std::istringstream fields(line);
        std::string name, cigar, reference, mate, sequence;
        int flag = 0, position = 0, quality = 0, matePosition = 0, insert = 0;
        fields >> name >> flag >> reference >> position >> quality >> cigar >> mate >> matePosition >> insert >> sequence;
        // The mask joins three SAM flag bits: 0x4 for unmapped, 0x100 for secondary and 0x800 for
        // supplementary alignments.
        if ((flag & 0x904) != 0 || cigar == "*")
            continue;
        std::int32_t leadingClip = 0, trailingClip = 0, matched = 0;
        bool plain = true;
        std::size_t at = 0;
        // Each round takes one length and its operation letter. "5S90M5S" gives a leading clip of
        // 5, 90 matched and a trailing clip of 5: a clip counts as leading as long as no match has
        // been seen.
        while (at < cigar.size()) {
            std::size_t used = 0;
            const int length = std::stoi(cigar.substr(at), &used);
            const char operation = cigar[at + used];
            at += used + 1;
            if (operation == 'M')
                matched += length;
            else if (operation == 'S')
                (matched == 0 ? leadingClip : trailingClip) += length;
            else
                plain = false;
        }
        if (!plain || matched == 0)
            continue;
        filtered << line << '\n';
        // SAM positions count from 1, columns here from 0. For "5S90M5S" the substring starts at 5
        // and takes 90 letters, which leaves out both clips.
        reads.push_back({position - 1, sequence.substr(std::size_t(leadingClip), std::size_t(matched))});
    }
    return reads;
}

TEST(SamtoolsConsensusOracle, PluralityAgreesWithSimpleModeOnBwaAlignments)
{
    const std::filesystem::path folder = TempPath("samtools-consensus");
    std::filesystem::create_directories(folder);
    auto path = [&](const char* name) { return (folder / name).string(); };

    // The fixed seed repeats the same reference and reads from run to run with the same standard
    // library.
    std::mt19937 random(31);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string bases = "ACGT";
    std::string reference;
    for (int i = 0; i < 1500; ++i)
        reference.push_back(bases[std::size_t(pick(0, 3))]);
    {
        // The inner block closes both streams at its end, so the files are complete on disk before
        // bwa opens them.
        std::ofstream fasta(path("reference.fa"));
        fasta << ">reference\n" << reference << "\n";
        std::ofstream fastq(path("reads.fq"));
        for (int r = 0; r < 160; ++r) {
            // The last possible start is 1400, so a read of 100 bases still ends inside the 1500
            // of the reference.
            std::string read = reference.substr(std::size_t(pick(0, 1400)), 100);
            for (char& c : read)
                if (pick(0, 99) < 3)
                    c = bases[std::size_t(pick(0, 3))];
            if (pick(0, 1))
                read = ReverseComplement(read);
            fastq << "@read" << r << "\n" << read << "\n+\n" << std::string(read.size(), 'I') << "\n";
        }
    }
    // Starts nonzero because RunTool leaves it alone when it cannot open a pipe. Otherwise it
    // receives the raw wait status, which is 0 only for a normal exit with code 0.
    int status = -1;
    RunTool({"bwa", "index", path("reference.fa")}, &status);
    ASSERT_EQ(status, 0) << "bwa is missing: scripts/install-deps.sh installs it";
    const std::string sam = RunTool({"bwa", "mem", "-v", "1", path("reference.fa"), path("reads.fq")}, &status);
    ASSERT_EQ(status, 0);
    std::vector<MappedRead> reads;
    {
        std::ofstream filtered(path("filtered.sam"));
        reads = ReadMatchOnlyAlignments(sam, filtered);
    }
    ASSERT_GT(reads.size(), 120u);
    RunTool({"samtools", "sort", "-o", path("filtered.bam"), path("filtered.sam")}, &status);
    ASSERT_EQ(status, 0) << "samtools is missing: scripts/install-deps.sh installs it";
    // `-a` prints every reference position and the two `--show` switches keep insertions and
    // deletions out, so letter n of the output belongs to column n. The size check below depends
    // on it.
    RunTool({"samtools", "consensus", "--mode", "simple", "-a", "--show-ins", "no", "--show-del", "no", "--call-fract", "0.75",
             "--min-depth", "1", "-o", path("consensus.fa"), path("filtered.bam")},
            &status);
    ASSERT_EQ(status, 0);
    std::ifstream consensusFile(path("consensus.fa"));
    const std::string samtools =
        FastaLetters(std::string((std::istreambuf_iterator<char>(consensusFile)), std::istreambuf_iterator<char>()));
    ASSERT_EQ(samtools.size(), reference.size());

    std::vector<Data> fragments;
    std::vector<std::array<int, 4>> counts(reference.size(), std::array<int, 4>{});
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    for (const MappedRead& read : reads) {
        fragments.push_back(Fragment(nullptr, read.aligned, read.column));
        contig->AddChild(fragments.back().Get(), 100000);
        // SAM stores a reverse-strand read already turned to the reference strand, so the letters
        // are counted as they stand. `bases.find` gives the slot 0 to 3.
        for (std::size_t i = 0; i < read.aligned.size(); ++i)
            ++counts[std::size_t(read.column) + i][bases.find(read.aligned[i])];
    }
    contig->RecomputeContigLength();
    // The method is set without naming a contig, so it goes back to 0 as soon as the consensus
    // letters have been read.
    SetProjectConsensusMethod(ConsensusMethod::kPlurality);
    contig->RecomputeConsensus(0, contig->GetStoredLength(false));
    const std::string ours = Decode(contig->GetKeptBases());
    SetProjectConsensusMethod(0);

    int decided = 0;
    for (std::size_t column = 0; column < ours.size() && column < samtools.size(); ++column) {
        const auto& columnCounts = counts[column];
        int depth = 0, best = 0;
        for (const int count : columnCounts) {
            depth += count;
            best = std::max(best, count);
        }
        if (depth == 0)
            continue;
        const char theirs = samtools[column];
        if (bases.find(theirs) != std::string::npos) {
            EXPECT_EQ(ours[column], theirs) << "column " << column;
            ++decided;
        }
        // Three quarters in whole numbers: 6 of 8 passes with 24 against 24, 5 of 7 fails with 20
        // against 21.
        if (4 * best >= 3 * depth) {
            EXPECT_EQ(theirs, ours[column]) << "column " << column << " (three quarters agree)";
        }
    }
    // Without this the loop would also pass if samtools had called hardly any column.
    EXPECT_GT(decided, 1200);
    std::filesystem::remove_all(folder);
}

} // namespace
