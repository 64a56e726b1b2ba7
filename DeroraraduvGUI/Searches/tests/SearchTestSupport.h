// Shared pieces of the search tests: the states a job reports, waited for with a time limit.
#pragma once

#include "DeroraraduvGUI/Sessions/BasicDeroraraduvService.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Records every reported state and, like the grid model, stores 0..8 into the job.
class StateRecorder {
public:
    explicit StateRecorder(BasicDeroraraduvService* job = nullptr) : job(job) {}

    JobStateCallback callback()
    {
        return [this](int state) { record(state); };
    }
    RunStateCallback runCallback(std::function<BasicDeroraraduvService*(unsigned row, unsigned column)> jobOf)
    {
        return [this, jobOf](unsigned row, unsigned column, int state) {
            if (state >= 0 && state <= 8)
                jobOf(row, column)->state = BasicDeroraraduvService::State(state);
            record(state);
        };
    }
    void record(int state)
    {
        std::lock_guard lock(mutex);
        if (job && state >= 0 && state <= 8)
            job->state = BasicDeroraraduvService::State(state);
        seen.push_back(state);
        changed.notify_all();
    }
    // Waits until one of the final states (Done, Failed, Cancelled, DoneRestored, Queued) was reported
    // after at least `after` reports; the states seen.
    std::vector<int> waitForEnd(std::chrono::seconds limit = std::chrono::seconds(120), std::size_t after = 0)
    {
        std::unique_lock lock(mutex);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ended(after)) {
            if (changed.wait_until(lock, deadline) == std::cv_status::timeout)
                break;
        }
        return seen;
    }
    std::vector<int> states()
    {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    bool ended(std::size_t after) const
    {
        if (seen.size() <= after)
            return false;
        const int last = seen.back();
        return last == 0 || last == 5 || last == 6 || last == 7 || last == 8;
    }
    BasicDeroraraduvService* job;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> seen;
};

inline std::string stateList(const std::vector<int>& states)
{
    std::string text;
    for (int state : states)
        text += (text.empty() ? "" : ",") + std::to_string(state);
    return text;
}
