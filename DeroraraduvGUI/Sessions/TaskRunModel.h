// Where and in which order the jobs of a session's channels run. Channels add task functions (bound
// job steps) on the GUI thread; the channel collection then starts each model's run() on a pool
// thread, which dispatches what was gathered:
//   ParallelDedicatedTaskModel         every task on the process-wide pool (local BLAST+, MUSCLE)
//   ParallelSharedTaskModel            a batch at once on the model's own pool (Primer-BLAST)
//   SerialAcquireParallelPollTaskModel (acquire, poll) pairs: acquires one after another on the
//                                      run() thread, polls in parallel on the model's pool (web BLAST)
// Task functions must not let exceptions out; the jobs report failures through their states.
#pragma once

#include <QMutex>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using TaskFunction = std::function<void()>;

class TaskRunModel {
public:
    virtual ~TaskRunModel() = default;
    virtual void run() = 0;
};

using SharedTaskRunModel = std::shared_ptr<TaskRunModel>;

class ParallelDedicatedTaskModel : public TaskRunModel {
public:
    void add(const TaskFunction& task);
    void run() override;

private:
    QMutex pendingMutex;
    std::vector<TaskFunction> pending;
};

class ParallelSharedTaskModel : public TaskRunModel {
public:
    ParallelSharedTaskModel();
    ~ParallelSharedTaskModel() override;
    void add(const TaskFunction& task);
    void run() override;
    int maximumThreadCount() const { return pool.maxThreadCount(); }

    // A batch runs on at most this many threads at once: its jobs mostly wait on the network, and a
    // session of 384 rows must not start 384 threads.
    static constexpr int threadBound = 16;

private:
    QMutex pendingMutex;
    std::vector<TaskFunction> pending;
    QThreadPool pool;
};

class SerialAcquireParallelPollTaskModel : public TaskRunModel {
public:
    SerialAcquireParallelPollTaskModel();
    ~SerialAcquireParallelPollTaskModel() override;
    // Queues the pair and raises the pool's maximum by one, so a poll never waits for a thread.
    void add(const TaskFunction& acquire, const TaskFunction& poll);
    void run() override;
    int maximumThreadCount() const;

private:
    std::deque<std::pair<TaskFunction, TaskFunction>> queue;
    QThreadPool pool;
    mutable QMutex queueMutex;
    QMutex drainMutex;
};

// Starts a model's run() on a pool.
void startTaskModel(QThreadPool& pool, const SharedTaskRunModel& model);
