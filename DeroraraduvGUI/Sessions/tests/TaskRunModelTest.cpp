// The task run models: what each starts, in which order, and on how many threads.
#include "DeroraraduvGUI/Sessions/TaskRunModel.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Feeds counting tasks to the task models and checks order, overlap and completion. The tasks
// capture the test's local variables by reference, so each test has to wait for its tasks before
// it reads the results or returns: by releasing the model or by waiting for the thread pool.
TEST(TaskRunModel, SerialModelRunsAcquiresInOrderAndPollsInParallel)
{
    auto model = std::make_shared<SerialAcquireParallelPollTaskModel>();
    const int before = model->maximumThreadCount();
    std::mutex mutex;
    std::vector<std::string> order;
    std::atomic<int> polling { 0 }, mostAtOnce { 0 };
    for (int job = 0; job < 5; ++job) {
        // The job number is captured by value, because the loop variable has moved on by the time
        // the task runs.
        model->add([&, job] { std::lock_guard lock(mutex); order.push_back("acquire " + std::to_string(job)); },
            [&] {
                const int now = ++polling;
                mostAtOnce = std::max(mostAtOnce.load(), now);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                --polling;
            });
    }
    // Five added jobs raise the limit by five threads, which gives the polls room to overlap.
    EXPECT_EQ(model->maximumThreadCount(), before + 5);
    model->run();
    model.reset(); // waits for the polls
    EXPECT_EQ(order, (std::vector<std::string> { "acquire 0", "acquire 1", "acquire 2", "acquire 3", "acquire 4" }));
    // Each poll sleeps 100 ms, so polls run one after another would leave this at 1.
    EXPECT_GT(mostAtOnce.load(), 1);
}

TEST(TaskRunModel, SharedModelBoundsItsThreads)
{
    auto model = std::make_shared<ParallelSharedTaskModel>();
    std::atomic<int> running { 0 }, mostAtOnce { 0 }, done { 0 };
    for (int i = 0; i < 384; ++i) {
        model->add([&] {
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --running;
            ++done;
        });
    }
    model->run();
    EXPECT_LE(model->maximumThreadCount(), ParallelSharedTaskModel::threadBound);
    // Releasing the model waits for its tasks, so the counters below are final.
    model.reset();
    EXPECT_EQ(done.load(), 384);
    EXPECT_LE(mostAtOnce.load(), ParallelSharedTaskModel::threadBound);
}

TEST(TaskRunModel, DedicatedModelStartsEachTaskOnceOnTheGlobalPool)
{
    ParallelDedicatedTaskModel model;
    std::atomic<int> done { 0 };
    for (int i = 0; i < 10; ++i)
        model.add([&] { ++done; });
    model.run();
    model.run(); // nothing pending any more
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(done.load(), 10);
}

TEST(TaskRunModel, StartTaskModelRunsTheModelOnThePool)
{
    QThreadPool pool;
    auto model = std::make_shared<ParallelDedicatedTaskModel>();
    std::atomic<int> done { 0 };
    model->add([&] { ++done; });
    startTaskModel(pool, model);
    pool.waitForDone();
    // The order of the two waits matters: the first lets the model run and hand its task to the
    // global pool, the second lets that task finish. Reversed, the global pool could be found
    // still empty.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(done.load(), 1);
}

} // namespace
