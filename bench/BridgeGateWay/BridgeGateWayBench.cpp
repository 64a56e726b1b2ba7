// The companion link and the tool frame: start-to-connected time (launch the stand-in companion,
// accept, check its process), the time to send one item, the time a threaded export takes to
// return, and child launches per second. Run with a Release build:
//   build-release/bench/BridgeGateWay/BridgeGateWayBench
#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"
#include "BridgeGateWay/PortInterval.h"
#include "BridgeGateWay/ThreadedRun.h"
#include "Platform/CFPreferences.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <atomic>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

#ifdef RW_COMPANION_PEER
// The folder is built once, by the static's initialiser on the first call, and both link
// benchmarks then share it with its preferences and its port range.
fs::path companionFolder()
{
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / fs::unique_path("rw-bench-%%%%%%%%");
        fs::create_directories(made / "config");
        ::setenv("XDG_CONFIG_HOME", (made / "config").c_str(), 1);
        // Reset after the environment variable changes and before the write below, so that
        // settings cached from the user's own folder are not used.
        Platform::ResetPreferencesCache();
        fs::create_symlink(RW_COMPANION_PEER, made / "CorvantServer");
        // The process id spreads simultaneous runs over different ports: id 20123 gives 12000 +
        // 4123 = 16123, written as "[16123, 16323]".
        const int first = 12000 + int(::getpid() % 8000);
        PersistentPreferences::write(CommunicationPreferences::key(), "[" + std::to_string(first) + ", " + std::to_string(first + 200) + "]");
        return made;
    }();
    return folder;
}

void startToConnected(benchmark::State& state)
{
    // Fetched before the loop, so that making the folder is not timed.
    const fs::path folder = companionFolder();
    for (auto _ : state) {
        start(folder.c_str(), "CorvantServer");
        if (sessionFailed() != 0)
            state.SkipWithError("the link did not start");
        state.PauseTiming();
        stop();
        state.ResumeTiming();
    }
}
BENCHMARK(startToConnected)->Unit(benchmark::kMillisecond)->Iterations(30);

void sendOneItem(benchmark::State& state)
{
    start(companionFolder().c_str(), "CorvantServer");
    for (auto _ : state)
        openExternalDataBrowserAsCompanion("/tmp/Run 0123456789abcdef", 2000);
    // Read once after the loop, which keeps the check out of the time per send.
    if (sessionFailed() != 0)
        state.SkipWithError("a send failed");
    stop();
}
BENCHMARK(sendOneItem)->Unit(benchmark::kMicrosecond);
#endif

void threadedExportReturns(benchmark::State& state)
{
    std::atomic<int> done { 0 };
    // The work sleeps 20 ms, so a start that waited for it would show at least 20,000 microseconds
    // an iteration.
    for (auto _ : state)
        vxr::startThreadedRun(vxr::basicLadder, [] { ::usleep(20000); }, [&] { ++done; });
    // The completion callback holds a reference to done, so the runs must be joined before this
    // function returns.
    vxr::cancelAndJoinAllRuns();
}
BENCHMARK(threadedExportReturns)->Unit(benchmark::kMicrosecond)->Iterations(200);

void launchAndWait(benchmark::State& state)
{
    // The join keeps launches from overlapping: an iteration ends only when its monitor has
    // finished.
    for (auto _ : state)
        Services::process::monitor(Services::process::executor().exec(Services::process::paths("/bin/true"))).join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(launchAndWait)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
