// A main thread's loop in miniature for the tests of the threaded runs: the library's poster
// wakes it, and it drains the library's queue until the awaited state holds.
#pragma once

#include "BridgeGateWay/Exports.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct MainLoop {
    std::mutex mutex;
    std::condition_variable wake;
    int posts = 0;
    static void post(void* context)
    {
        auto* loop = static_cast<MainLoop*>(context);
        std::lock_guard lock(loop->mutex);
        ++loop->posts;
        loop->wake.notify_all();
    }
    // Drains until done() holds; false when the time ran out.
    template <class Done>
    bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(20), [&] { return posts > 0; });
            posts = 0;
            lock.unlock();
            vxrDrainMainThreadQueue();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    }
};
