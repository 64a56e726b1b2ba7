// The user-interface level's speed targets: waiting for events costs (almost) no CPU, a full
// redraw of 1,000 rows stays well under a frame (16 ms), and scripted Apple events round-trip
// through the socket at thousands per second.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Windows.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One second of WaitNextEvent with nothing to do (sleep 60 ticks): the CPU share it used.
void IdleEventWait(benchmark::State& state)
{
    Platform::ResetPlatformForTests();
    for (auto _ : state) {
        double cpuBefore = cpuSeconds();
        EventRecord event;
        WaitNextEvent(everyEvent, &event, 60, nullptr);
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpuBefore);
    }
}
BENCHMARK(IdleEventWait)->Iterations(3)->Unit(benchmark::kMillisecond);

// 1,000 rows of a table drawn in one update: a text per row and a rule under it.
void RedrawThousandRows(benchmark::State& state, bool toImage)
{
    Platform::ResetPlatformForTests();
    Platform::RecordingCanvas recording;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 768, 1024});
    Platform::SetScreenCanvas(toImage ? image.get() : static_cast<Platform::Canvas*>(&recording));
    Rect bounds{40, 10, 760, 1010};
    WindowPtr window = NewWindow(nullptr, &bounds, nullptr, true, plainDBox, kFirstWindowOfClass, false, 0);
    SetPort(GetWindowPort(window));
    for (auto _ : state) {
        recording.clear();
        InvalWindowRect(window, &window->port.portRect);
        BeginUpdate(window);
        for (int row = 0; row < 1000; ++row) {
            SInt16 top = SInt16(row * 16 - 8000);  // rows scrolled so that most lie outside the view
            std::string text = "Contig " + std::to_string(row) + "  ACGTTGCA  1234  99.5%";
            MoveTo(4, SInt16(top + 12));
            DrawText(text.data(), 0, SInt16(text.size()));
            MoveTo(0, SInt16(top + 15));
            LineTo(1000, SInt16(top + 15));
        }
        EndUpdate(window);
    }
    DisposeWindow(window);
    Platform::SetScreenCanvas(nullptr);
}
BENCHMARK_CAPTURE(RedrawThousandRows, recording, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RedrawThousandRows, image, true)->Unit(benchmark::kMillisecond);

OSErr echoHandler(const AppleEvent* event, AppleEvent* reply, long)
{
    AEDesc direct;
    if (AEGetParamDesc(event, keyDirectObject, typeWildCard, &direct) == noErr) {
        AEPutParamDesc(reply, keyDirectObject, &direct);
        AEDisposeDesc(&direct);
    }
    return noErr;
}

// 10,000 events sent by a client thread and answered by the main thread's event loop.
void SocketRoundTrip(benchmark::State& state)
{
    Platform::ResetPlatformForTests();
    AEInstallEventHandler(FOUR_CHAR_CODE("RWbn"), FOUR_CHAR_CODE("echo"), echoHandler, 0, false);
    std::string path = "/tmp/rw-bench-" + std::to_string(::getpid()) + ".sock";
    std::string error;
    if (!Platform::StartAppleEventSocket(path, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr int kEvents = 10000;
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::thread client([&] {
            AEDesc target;
            AECreateDesc(typeScriptingSocket, path.data(), Size(path.size()), &target);
            for (int i = 0; i < kEvents; ++i) {
                AppleEvent event, reply;
                AECreateAppleEvent(FOUR_CHAR_CODE("RWbn"), FOUR_CHAR_CODE("echo"), &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
                SInt32 value = i;
                AEPutParamPtr(&event, keyDirectObject, typeSInt32, &value, sizeof value);
                if (AESend(&event, &reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr) == noErr)
                    AEDisposeDesc(&reply);
                AEDisposeDesc(&event);
                ++done;
            }
            AEDisposeDesc(&target);
        });
        int handled = 0;
        while (handled < kEvents) {
            EventRecord event;
            if (WaitNextEvent(highLevelEventMask, &event, 1, nullptr) && event.what == kHighLevelEvent) {
                AEProcessAppleEvent(&event);
                ++handled;
            }
        }
        client.join();
        state.SetItemsProcessed(state.items_processed() + kEvents);
    }
    Platform::StopAppleEventSocket();
}
BENCHMARK(SocketRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
