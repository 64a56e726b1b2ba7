// The task threads, the main-thread queue and the joining of runs at unload.
#include "BridgeGateWay/ThreadedRun.h"

#include "BridgeGateWay/Services/Terminator.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <iostream>
#include <list>
#include <mutex>
#include <thread>

namespace vxr {

namespace {

struct Delivery {
    std::function<void()> call;
    bool done = false;
    std::exception_ptr error; // what the call threw, handed back to the waiting thread
};

class RunRegistry {
public:
    RunRegistry()
    {
        // Construct the terminator list and the tools' terminators first, so that they outlive
        // this registry, which cancels through them when it is destroyed.
        Services::Terminator::cancelAll();
        Services::toolTerminator(Services::ToolKind::Clustal);
    }
    ~RunRegistry() { shutdown(); }

    void start(std::function<void()> body)
    {
        std::lock_guard lock(mutex);
        joinFinishedLocked();
        auto slot = runs.emplace(runs.end());
        slot->finished = false;
        slot->thread = std::thread([this, slot, body = std::move(body)] {
            body();
            std::lock_guard done(mutex);
            slot->finished = true;
        });
    }

    int active()
    {
        std::lock_guard lock(mutex);
        joinFinishedLocked();
        return int(runs.size());
    }

    void shutdown()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        queueChanged.notify_all();
        Services::Terminator::cancelAll();
        std::list<Run> all;
        {
            std::lock_guard lock(mutex);
            all.splice(all.end(), runs);
        }
        for (Run& run : all)
            if (run.thread.joinable())
                run.thread.join();
        std::lock_guard lock(mutex);
        stopping = false;
    }

    // Once this returns, the old poster is never called again: a caller that clears its poster
    // may then free the poster's context, even while a run is still waking it.
    void setPoster(MainThreadPoster newPoster, void* newContext)
    {
        std::unique_lock lock(mutex);
        queueChanged.wait(lock, [&] { return wakesInFlight == 0; });
        poster = newPoster;
        posterContext = newContext;
    }

    bool deliver(const std::function<void()>& call)
    {
        std::unique_lock lock(mutex);
        if (!poster || drainingThread == std::this_thread::get_id()) {
            lock.unlock();
            call();
            return true;
        }
        if (stopping)
            return false;
        auto delivery = std::make_shared<Delivery>();
        delivery->call = call;
        queue.push_back(delivery);
        const MainThreadPoster wake = poster;
        void* const wakeContext = posterContext;
        ++wakesInFlight;
        lock.unlock();
        wake(wakeContext);
        lock.lock();
        --wakesInFlight;
        queueChanged.notify_all();
        queueChanged.wait(lock, [&] { return delivery->done || stopping; });
        // A callback's failure belongs to the run that called it: the runner maps it to the run's
        // failure code, as when the callback runs on the task thread itself (dropped here, a
        // consensus that could not be read would end as a successful run).
        if (delivery->done && delivery->error)
            std::rethrow_exception(delivery->error);
        return delivery->done;
    }

    int drain()
    {
        int ran = 0;
        std::unique_lock lock(mutex);
        drainingThread = std::this_thread::get_id();
        while (!queue.empty()) {
            std::shared_ptr<Delivery> next = queue.front();
            queue.pop_front();
            lock.unlock();
            try {
                next->call();
            } catch (...) {
                next->error = std::current_exception();
            }
            lock.lock();
            next->done = true;
            ++ran;
            queueChanged.notify_all();
        }
        drainingThread = std::thread::id();
        return ran;
    }

private:
    struct Run {
        std::thread thread;
        bool finished = false;
    };

    void joinFinishedLocked()
    {
        for (auto run = runs.begin(); run != runs.end();) {
            if (run->finished) {
                run->thread.join();
                run = runs.erase(run);
            } else {
                ++run;
            }
        }
    }

    std::mutex mutex;
    std::condition_variable queueChanged;
    std::list<Run> runs;
    std::deque<std::shared_ptr<Delivery>> queue;
    MainThreadPoster poster = nullptr;
    void* posterContext = nullptr;
    int wakesInFlight = 0;
    std::thread::id drainingThread;
    bool stopping = false;
};

RunRegistry& registry()
{
    static RunRegistry runs;
    return runs;
}

} // namespace

void setMainThreadPoster(MainThreadPoster poster, void* context)
{
    registry().setPoster(poster, context);
}

int drainMainThreadQueue()
{
    return registry().drain();
}

bool deliverOnMainThread(const std::function<void()>& call)
{
    return registry().deliver(call);
}

void startThreadedRun(Ladder ladder, std::function<void()> task, boost::function<void()> completion)
{
    if (completion.empty()) {
        storeOperationCode(UnknownVXRException);
        return;
    }
    runLaddered(ladder, [&] {
        registry().start([ladder, task = std::move(task), completion = std::move(completion)] {
            int code = 0;
            try {
                task();
            } catch (...) {
                code = ladder(std::current_exception());
            }
            deliverOnMainThread([&] {
                if (code)
                    storeOperationCode(code);
                try {
                    completion();
                } catch (...) {
                    // The caller's completion must not take the process down.
                    std::cerr << "libVXRBridge: a run's completion threw\n";
                    storeOperationCode(UnknownVXRException);
                }
            });
        });
    });
}

int activeThreadedRuns()
{
    return registry().active();
}

void cancelAndJoinAllRuns()
{
    registry().shutdown();
}

} // namespace vxr
