// What the front end adds to a BWA-MEM run: the same temporary-index run of 100,000 simulated
// reads, once through the bridge export alone and once through BwaMemService (copy of the
// reference, the run waited for as the monitor waits, the consensus read back into project items
// and the result contig built). The front end should add under 5 % to the bridge's own time.
// Run with a Release build:  build-release/bench/ToolFrontEnds/ToolFrontEndsBench [reads]
#include "BridgeGateWay/Exports.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/ToolFrontEnds/Bridge/BridgeCalls.h"
#include "Main/ToolFrontEnds/Services/MappingServices.h"
#include "Main/ToolFrontEnds/Services/ServiceMonitorDialog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Wake(void*) {}

} // namespace

int main(int argc, char** argv)
{
    const int readCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const fs::path home = fs::temp_directory_path() / ("rw-bench-" + Path::uniqueName().utf8());
    fs::create_directories(home / "config");
    setenv("XDG_DATA_HOME", (home / "data-home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    fs::create_symlink(program.parent_path().parent_path() / "BridgeGateWay" / "CompanionPeer", home / "CorvantServer");
    std::ofstream((home / "peer-mode").string()) << "normal";
    start(home.c_str(), "CorvantServer");

    std::mt19937 random(36);
    std::string genome(100000, 'A');
    for (char& base : genome)
        base = "ACGT"[random() & 3];
    const fs::path reads = home / "reads.fq";
    {
        std::ofstream out(reads);
        for (int read = 0; read < readCount; ++read) {
            const std::size_t at = random() % (genome.size() - 150);
            out << "@r" << read << "\n" << genome.substr(at, 150) << "\n+\n" << std::string(150, 'I') << "\n";
        }
    }
    std::vector<std::uint8_t> codes(genome.begin(), genome.end());
    (void)CAmbiguityMgr::Instance()->EncodeLetters(codes.data(), std::int32_t(codes.size()));

    auto fragment = HXCounted<CPersistentAlignment>::Adopt(NewFragment(nullptr));
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("genome", false);

    // The bridge alone, its completion waited for on a drained queue.
    const auto bridgeRun = [&] {
        std::atomic<bool> finished{false};
        BridgeSetMainThreadPoster(&Wake, nullptr);
        const auto since = Clock::now();
        BridgeAlignUsingBwaMemWithTemporaryIndex("genome", codes, Path(reads.string()), Path(), Path(home.string()),
                                                 Path::uniqueName().utf8(), 1, 4, 6, 1, "bench", [] {}, [&] { finished = true; });
        while (!finished) {
            if (BridgeDrainMainThreadQueue() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        BridgeSetMainThreadPoster(nullptr, nullptr);
        return Seconds(since);
    };
    // The front end: service, wait, consensus import and result contig.
    std::size_t items = 0;
    double contigSeconds = 0;
    const auto frontEndRun = [&] {
        const auto since = Clock::now();
        BwaMemOptions options(Path(home.string()), Path(), ReadsInput{Path(reads.string()), Path(), false}, 1, 4, 6, 1, 10, 0,
                              ServiceSettings("BWA", Path(home.string())));
        BwaMemService service(options, fragment);
        RunServiceToItsEnd(service, {}, {});
        const auto contigSince = Clock::now();
        const ResultItemList results = service.ResultItems();
        contigSeconds = Seconds(contigSince);
        items = results.size();
        for (const auto& contig : results)
            contig->ReleaseTree();
        return Seconds(since);
    };
    // Alternated, best of two each, so that caches favour neither.
    double bridgeOnly = 1e30, frontEnd = 1e30;
    for (int round = 0; round < 2; ++round) {
        bridgeOnly = std::min(bridgeOnly, bridgeRun());
        frontEnd = std::min(frontEnd, frontEndRun());
    }
    std::printf("reads %d: bridge alone %.2f s, through the front end %.2f s (%+.1f %%; the last result contig took %.2f s), "
                "result contigs %zu\n",
                readCount, bridgeOnly, frontEnd, 100.0 * (frontEnd - bridgeOnly) / bridgeOnly, contigSeconds, items);
    stop();
    fs::remove_all(home);
    return 0;
}
