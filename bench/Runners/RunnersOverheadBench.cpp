// Wall time of the Maq and Velvet runners against the same tool commands started directly (the
// runners' overhead), and how long the tool-run exports take to return (they must not wait for
// the tool). Data: a seeded 6 kb genome with simulated reads (samples/simulate_reads.py).
// Run with a Release build:  build-release/bench/Runners/RunnersOverheadBench [repeats]
#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/MaqService.h"
#include "BridgeGateWay/Services/VelvetService.h"

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = boost::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Starts the tool in the process's current directory, so relative names such as ref.bfa land in
// the bench folder, and blocks until it ends. Consecutive calls therefore run strictly in order,
// which the maq chain needs because each step reads files the earlier ones wrote.
int run(const fs::path& exe, const std::vector<std::string>& arguments, const fs::path& output = {})
{
    using namespace Services::process;
    // With no output path the tool's standard output is left alone; cns2fq and mapview get a path
    // because they print their result instead of writing a named file.
    const child started = output.empty() ? executor().exec(paths(exe, fs::current_path()), args(arguments))
                                         : executor().exec(paths(exe, fs::current_path()), args(arguments), std_out_to_path(output));
    return monitor(started).join();
}

// Turns the FASTA text into one code per base, skipping header and empty lines and joining the
// rest. Each plain base has a bit of its own and any other letter, lower case included, becomes
// 15, so ACGTN gives 1, 2, 4, 8, 15.
std::vector<unsigned char> codesOf(const fs::path& fasta)
{
    std::ifstream in(fasta.string());
    std::string line, codes;
    std::vector<unsigned char> bytes;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '>')
            for (char base : line)
                bytes.push_back(base == 'A' ? 1 : base == 'C' ? 2 : base == 'G' ? 4 : base == 'T' ? 8 : 15);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("rw-runners-overhead-%%%%%%%%");
    fs::create_directories(folder);
    fs::current_path(folder);
    const fs::path reference = folder / "reference.fasta", reads = folder / "reads.fastq";
    // The fixed seed gives the same data on every start: 2000 reads of 50 bases over 6000 bases,
    // about 17-fold coverage. It must finish before codesOf reads the reference, and a failure
    // ends the bench before anything is timed.
    if (run("/usr/bin/python3", { std::string(RW_SOURCE_DIR) + "/samples/simulate_reads.py", "--make-reference", "6000",
            "--reference", reference.string(), "--seed", "7", "--reads", "2000", "--length", "50", "--out", reads.string() })
        != 0)
        return 1;
    const std::vector<unsigned char> bases = codesOf(reference);

    double maqAlone = 0, maqRunner = 0, velvetAlone = 0, velvetRunner = 0;
    for (int i = 0; i < repeats; ++i) {
        auto began = Clock::now();
        run("/usr/bin/maq", { "fasta2bfa", reference.string(), "ref.bfa" });
        run("/usr/bin/maq", { "fastq2bfq", reads.string(), "reads.bfq" });
        run("/usr/bin/maq", { "map", "aln.map", "ref.bfa", "reads.bfq" });
        run("/usr/bin/maq", { "assemble", "cns.cns", "ref.bfa", "aln.map" });
        run("/usr/bin/maq", { "cns2fq", "cns.cns" }, "cns.fq");
        run("/usr/bin/maq", { "mapview", "aln.map" }, "aln.txt");
        maqAlone += seconds(began);
        began = Clock::now();
        {
            // The inner block puts the service's destructor inside the timed span, so its clean-up
            // counts as runner time.
            MaqService service(reads, "", folder, "bench");
            service.run("chr", Services::BaseCodes(bases.data(), bases.data() + bases.size()), [](const char*, const char*, const char*) {});
        }
        maqRunner += seconds(began);

        began = Clock::now();
        run("/usr/bin/velveth", { "velvet-alone", "21", "-short", "-fmtAuto", reads.string() });
        run("/usr/bin/velvetg", { "velvet-alone", "-amos_file", "yes", "-very_clean", "yes" });
        velvetAlone += seconds(began);
        began = Clock::now();
        {
            // The hash length 21 matches the velveth call above, so both sides do the same
            // assembly; the loop index gives every repeat its own run name.
            VelvetService service(reads, "", ExeArgs(), false, 21, false, folder, "bench" + std::to_string(i), "bench");
            service.run([](const char*, const char*, const char*) {});
        }
        velvetRunner += seconds(began);
    }
    std::printf("Maq alone %.3f s, through MaqService %.3f s, overhead %.3f s (mean of %d)\n", maqAlone / repeats,
        maqRunner / repeats, (maqRunner - maqAlone) / repeats, repeats);
    std::printf("Velvet alone %.3f s, through VelvetService %.3f s, overhead %.3f s\n", velvetAlone / repeats,
        velvetRunner / repeats, (velvetRunner - velvetAlone) / repeats);

    // How long an export takes to return while its run goes on.
    std::atomic<int> done { 0 };
    double slowest = 0;
    const std::string sequences = ">a\nACGTACGTTTGA\n>b\nACGTACGTGA\n";
    for (int i = 0; i < 20; ++i) {
        const auto began = Clock::now();
        // Only the call itself is timed. The completion callback may come from another thread,
        // hence the atomic counter.
        alignUsingMaq("chr", bases.data(), bases.data() + bases.size(), false, reads.c_str(), "", folder.c_str(), "bench",
            nullptr, [&] { ++done; });
        slowest = std::max(slowest, seconds(began));
    }
    // The callbacks hold a reference to the local counter and the runs use the folder, so both
    // must outlive all 20 runs.
    while (done < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::printf("alignUsingMaq returned within %.3f ms at worst (20 calls; the 6 kb reference is copied)\n", slowest * 1000);
    vxr::cancelAndJoinAllRuns();
    // Steps out of the bench folder before deleting it, so the process isn't left in a directory
    // that no longer exists.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
