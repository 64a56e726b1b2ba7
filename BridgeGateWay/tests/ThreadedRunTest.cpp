// The threaded run frame: the completion always comes once and last, a run's code is stored for
// its own completion, deliveries reach the thread that drains, and runs are cancelled and joined.
#include "BridgeGateWay/ThreadedRun.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/Launcher.h"
#include "BridgeGateWay/Services/Terminator.h"
#include "MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ThreadedRuns : public testing::Test {
protected:
    void SetUp() override { dllOperationFailed(); }
    void TearDown() override
    {
        vxrSetMainThreadPoster(nullptr, nullptr);
        vxr::cancelAndJoinAllRuns();
    }

    // A member, so that it outlives the clearing of the poster above: a run may still be waking
    // it after its completion has been drained.
    MainLoop loop;
};

TEST_F(ThreadedRuns, FailedRunStoresItsCodeThenCallsTheCompletionOnce)
{
    std::atomic<int> completions { 0 };
    std::atomic<int> codeSeen { -1 };
    vxr::startThreadedRun(vxr::basicLadder, [] { throw Services::ExternalProcessNotFound(); }, [&] {
        codeSeen = dllOperationFailed();
        ++completions;
    });
    for (int i = 0; i < 500 && completions == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(codeSeen, 18);
}

TEST_F(ThreadedRuns, DeliveriesRunOnTheDrainingThreadWithTheirRunsCodes)
{
    vxrSetMainThreadPoster(&MainLoop::post, &loop);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> codes;
    std::vector<bool> onMain;
    auto completion = [&] {
        codes.push_back(dllOperationFailed());
        onMain.push_back(std::this_thread::get_id() == mainThread);
    };
    vxr::startThreadedRun(vxr::basicLadder, [] { throw Services::ExternalProcessFailed(); }, completion);
    vxr::startThreadedRun(vxr::basicLadder, [] {}, completion);
    vxr::startThreadedRun(vxr::basicLadder, [] { throw Services::UnsupportedVersion(); }, completion);
    ASSERT_TRUE(loop.runUntil([&] { return codes.size() == 3; }));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int> { 0, 19, 20 })) << "each completion sees its own run's code";
    EXPECT_EQ(onMain, (std::vector<bool> { true, true, true }));
}

// A result callback that throws on the main thread fails its run, which stores the run's failure
// code, rather than the run reporting success.
TEST_F(ThreadedRuns, ACallbackThatThrowsOnTheMainThreadFailsItsRun)
{
    vxrSetMainThreadPoster(&MainLoop::post, &loop);
    std::atomic<int> codeSeen { -1 };
    std::atomic<bool> finished { false };
    vxr::startThreadedRun(vxr::basicLadder,
        [] {
            vxr::deliverOnMainThread([] { throw Services::ExternalProcessFailed(); });
        },
        [&] {
            codeSeen = dllOperationFailed();
            finished = true;
        });
    ASSERT_TRUE(loop.runUntil([&] { return finished.load(); }));
    EXPECT_EQ(codeSeen, 19);
}

TEST_F(ThreadedRuns, EmptyCompletionIsRefusedAndThrowingCompletionReported)
{
    std::atomic<bool> ran { false };
    vxr::startThreadedRun(vxr::basicLadder, [&] { ran = true; }, boost::function<void()>());
    EXPECT_EQ(dllOperationFailed(), 47);
    EXPECT_FALSE(ran);

    vxr::startThreadedRun(vxr::basicLadder, [] {}, [] { throw std::runtime_error("caller's fault"); });
    for (int i = 0; i < 500 && vxr::activeThreadedRuns() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(dllOperationFailed(), 47);
}

// A run waiting on a real child is cancelled through its tool's cancel export; it stores no code
// and its completion still comes.
TEST_F(ThreadedRuns, CancelledRunCompletesWithoutACode)
{
    std::atomic<int> completions { 0 };
    vxr::startThreadedRun(vxr::basicLadder, [] {
        Services::Terminator& terminator = Services::toolTerminator(Services::ToolKind::Velvet);
        terminator.enroll();
        auto started = Services::process::executor().exec(Services::process::paths("/bin/sleep"), Services::process::args { "30" },
            Services::process::throw_on_launch_error<Services::ExternalProcessNotFound>());
        terminator.checkedWait(started);
        const bool canceled = terminator.isCanceled();
        terminator.reset();
        if (!canceled)
            throw Services::ExternalProcessFailed();
    }, [&] { ++completions; });
    while (Services::toolTerminator(Services::ToolKind::Velvet).activeRuns() == 0)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(100ms);
    cancelGsnap(); // another tool: no effect
    cancelVelvet();
    for (int i = 0; i < 500 && completions == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dllOperationFailed(), 0);
}

// What unloading does: a run still going is cancelled and joined, and a delivery nobody will
// drain is dropped instead of blocking the join.
TEST_F(ThreadedRuns, ActiveRunsAreCancelledAndJoined)
{
    vxrSetMainThreadPoster(&MainLoop::post, &loop);
    std::atomic<bool> completed { false };
    vxr::startThreadedRun(vxr::basicLadder, [] {
        Services::Terminator& terminator = Services::toolTerminator(Services::ToolKind::Bwa);
        terminator.enroll();
        terminator.checkedWait(Services::process::executor().exec(Services::process::paths("/bin/sleep"), Services::process::args { "30" }));
        terminator.reset();
    }, [&] { completed = true; });
    while (Services::toolTerminator(Services::ToolKind::Bwa).activeRuns() == 0)
        std::this_thread::sleep_for(5ms);
    const auto before = std::chrono::steady_clock::now();
    vxr::cancelAndJoinAllRuns();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_EQ(vxr::activeThreadedRuns(), 0);
    EXPECT_FALSE(completed) << "never drained, so never delivered";
}

} // namespace
