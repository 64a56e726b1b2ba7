// Timings of the tool runners: paired FASTA interleaving throughput (and that its memory stays
// flat), the hand-over of a large result file by mapping, and the wall time of a BWA-MEM run and
// of the samtools workflow through the runners against the same tools started directly.
// Run with a Release build:  build-release/bench/ToolRunners/ToolRunnersBench [pairs]
#include "BridgeGateWay/Services/BwaIndexService.h"
#include "BridgeGateWay/Services/BwaMemService.h"
#include "BridgeGateWay/Services/GsnapService.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/SamtoolsService.h"

#include <boost/filesystem.hpp>
#include <boost/filesystem/fstream.hpp>

#include <chrono>
#include <cstdio>
#include <random>
#include <sys/resource.h>

namespace fs = boost::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The highest resident size the process has reached so far, in kilobytes on Linux. It never falls,
// so a difference of two readings shows only growth beyond the earlier peak.
long maxResidentKilobytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Unlike the runners it sets no working directory, so the callers pass full paths. It waits for
// the tool to end, which lets each call read the previous one's output.
int runDirect(const fs::path& exe, const std::vector<std::string>& arguments, const fs::path& output = {})
{
    using namespace Services::process;
    const child started = output.empty() ? executor().exec(paths(exe), args(arguments))
                                         : executor().exec(paths(exe), args(arguments), std_out_to_path(output));
    return monitor(started).join();
}

// The two low bits of each draw pick the letter: a draw of 6 gives 6 & 3 = 2, a G. The generator
// is taken by reference so that successive calls continue one sequence instead of repeating it.
std::string randomBases(std::mt19937& random, std::size_t length)
{
    std::string bases(length, 'A');
    for (char& base : bases)
        base = "ACGT"[random() & 3];
    return bases;
}

} // namespace

int main(int argc, char** argv)
{
    const long pairs = argc > 1 ? std::atol(argv[1]) : 1000000;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("rw-runners-bench-%%%%%%%%");
    fs::create_directories(folder);
    std::mt19937 random(17);

    {
        // The block closes both files, flushing them to disk before the interleaver opens them.
        fs::ofstream first(folder / "a.fa"), second(folder / "b.fa");
        for (long index = 0; index < pairs; ++index) {
            first << ">r" << index << "/1\n" << randomBases(random, 100) << '\n';
            second << ">r" << index << "/2\n" << randomBases(random, 100) << '\n';
        }
    }
    // Read after the input is written, so the peak of generating it isn't charged to the
    // interleaving.
    const long residentBefore = maxResidentKilobytes();
    auto started = Clock::now();
    {
        fs::ifstream first(folder / "a.fa", std::ios::binary), second(folder / "b.fa", std::ios::binary);
        fs::ofstream paired(folder / "paired.fa", std::ios::binary);
        GsnapService::fastaInterleave(first, second, paired);
    }
    // Taken after the block has closed the output, so the final flush is part of the time.
    const double interleave = seconds(started);
    const double megabytes = double(fs::file_size(folder / "a.fa") + fs::file_size(folder / "b.fa")) / 1e6;
    std::printf("interleave %ld pairs: %.2f s, %.1f MB/s, peak resident growth %ld kB\n", pairs, interleave,
        megabytes / interleave, maxResidentKilobytes() - residentBefore);

    {
        fs::ofstream big(folder / "contigs.fa", std::ios::binary);
        for (int line = 0; line < 1000000; ++line)
            big << randomBases(random, 99) << '\n';
    }
    HXUtilities::Log log(folder / "bench.log");
    started = Clock::now();
    std::size_t seen = 0;
    // The callback only subtracts the two pointers and reads none of the bytes. The file is
    // 1,000,000 lines of 99 bases and a newline, so 100 MB should be reported.
    Services::handMappedFile(log, folder / "contigs.fa", "contigs.fa", "Velvet/Run0",
        [&](const char* begin, const char* end, const char*) { seen = std::size_t(end - begin); });
    std::printf("hand over %.0f MB by mapping: %.4f s\n", double(seen) / 1e6, seconds(started));

    // A 50 kb reference and 20000 reads of 150 bases drawn from it.
    const std::string reference = randomBases(random, 50000);
    {
        fs::ofstream fasta(folder / "ref.fa");
        fasta << ">ref\n" << reference << '\n';
        fs::ofstream reads(folder / "reads.fq");
        for (int index = 0; index < 20000; ++index) {
            // Starts run from 0 to 49849, so the last possible read ends at 49999 and substr
            // always yields the full 150 bases that the quality string needs.
            const std::size_t start = random() % (reference.size() - 150);
            reads << "@q" << index << '\n' << reference.substr(start, 150) << "\n+\n" << std::string(150, 'I') << '\n';
        }
    }
    const fs::path bwa = BwaPaths::exe();
    // Indexing stays outside the clock, here and for BwaIndexer below, so both timed runs start
    // from a finished index.
    runDirect(bwa, { "index", (folder / "ref.fa").string() });
    started = Clock::now();
    // bwa mem prints its SAM to standard output, so it is redirected to a file, which the samtools
    // steps below take as input. One thread is used here and in the service's arguments, to keep
    // the two times comparable.
    runDirect(bwa, { "mem", "-t", "1", (folder / "ref.fa").string(), (folder / "reads.fq").string() }, folder / "direct.sam");
    const double directBwa = seconds(started);
    {
        BwaIndexer indexer("ref", folder / "ref.fa", folder, "BWA_Indexes", "bench");
        indexer.run();
    }
    started = Clock::now();
    {
        // The index path repeats the folder and name given to BwaIndexer above; change them
        // together.
        BwaMemService service(folder / "BWA_Indexes" / "ref", "00000000000000be", "bench", folder / "reads.fq", "", folder,
            BwaScores {}, ExeArgs({ CommandlineArg(true, CommandlineArg::Valued, "-t", "1", "") }));
        service.runWithPersistentIndex();
    }
    const double runnerBwa = seconds(started);
    const fs::path samtools = SamtoolsPaths::exe();
    started = Clock::now();
    runDirect(samtools, { "view", "-b", "-o", (folder / "direct.bam").string(), (folder / "direct.sam").string() });
    // Sorting has to come before indexing, since samtools index needs a coordinate-sorted BAM.
    runDirect(samtools, { "sort", "-o", (folder / "direct.sorted.bam").string(), (folder / "direct.bam").string() });
    runDirect(samtools, { "index", (folder / "direct.sorted.bam").string() });
    const double directSamtools = seconds(started);
    // The service runs both tools, so both direct times are subtracted: 5.0 s through the runner
    // against 4.0 s and 0.7 s alone would leave 0.3 s of overhead.
    std::printf("bwa mem alone %.2f s; BWA-MEM run (mem, then view/sort/index) %.2f s; samtools view/sort/index alone %.2f s;"
                " runner overhead %.2f s\n",
        directBwa, runnerBwa, directSamtools, runnerBwa - directBwa - directSamtools);
    fs::remove_all(folder);
    return 0;
}
