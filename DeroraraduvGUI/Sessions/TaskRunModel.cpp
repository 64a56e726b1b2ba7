// The three task run models.
#include "DeroraraduvGUI/Sessions/TaskRunModel.h"

#include <QMutexLocker>
#include <QRunnable>
#include <QThread>

#include <algorithm>

namespace {

// Runs queued functions on Qt thread pools, each wrapped in a runnable that the pool deletes after
// use. Callers add tasks first, then start the model, whose run() hands them to a pool. The two
// parallel models take the whole batch at once, while the serial one runs each acquire step itself
// and passes only the poll step on.
class FunctionTask : public QRunnable {
public:
    explicit FunctionTask(TaskFunction task) : task(std::move(task)) { setAutoDelete(true); }
    void run() override { task(); }

private:
    TaskFunction task;
};

} // namespace

// The lambda holds a shared pointer, so the model stays alive until run() returns.
void startTaskModel(QThreadPool& pool, const SharedTaskRunModel& model)
{
    pool.start(new FunctionTask([model] { model->run(); }));
}

void ParallelDedicatedTaskModel::add(const TaskFunction& task)
{
    QMutexLocker lock(&pendingMutex);
    pending.push_back(task);
}

void ParallelDedicatedTaskModel::run()
{
    std::vector<TaskFunction> batch;
    {
        QMutexLocker lock(&pendingMutex);
        // Swapping empties the list under the lock, so tasks start without holding it and a later
        // run() does not start them again.
        batch.swap(pending);
    }
    for (const auto& task : batch)
        QThreadPool::globalInstance()->start(new FunctionTask(task));
}

ParallelSharedTaskModel::ParallelSharedTaskModel() = default;

// Waits for the started tasks before the members are destroyed.
ParallelSharedTaskModel::~ParallelSharedTaskModel()
{
    pool.waitForDone();
}

void ParallelSharedTaskModel::add(const TaskFunction& task)
{
    QMutexLocker lock(&pendingMutex);
    pending.push_back(task);
}

void ParallelSharedTaskModel::run()
{
    std::vector<TaskFunction> batch;
    {
        QMutexLocker lock(&pendingMutex);
        batch.swap(pending);
    }
    // The lower bound keeps one thread for an empty batch.
    pool.setMaxThreadCount(std::clamp(int(batch.size()), 1, threadBound));
    for (const auto& task : batch)
        pool.start(new FunctionTask(task));
}

SerialAcquireParallelPollTaskModel::SerialAcquireParallelPollTaskModel() = default;

SerialAcquireParallelPollTaskModel::~SerialAcquireParallelPollTaskModel()
{
    pool.waitForDone();
}

void SerialAcquireParallelPollTaskModel::add(const TaskFunction& acquire, const TaskFunction& poll)
{
    QMutexLocker lock(&queueMutex);
    queue.emplace_back(acquire, poll);
    // Each added pair raises the limit by one, leaving room for its poll beside those already
    // running.
    pool.setMaxThreadCount(pool.maxThreadCount() + 1);
}

int SerialAcquireParallelPollTaskModel::maximumThreadCount() const
{
    QMutexLocker lock(&queueMutex);
    return pool.maxThreadCount();
}

void SerialAcquireParallelPollTaskModel::run()
{
    // Held for the whole loop, so two simultaneous run() calls cannot overlap their acquire steps.
    QMutexLocker drain(&drainMutex);
    QThread::msleep(10);
    for (;;) {
        std::pair<TaskFunction, TaskFunction> job;
        {
            // Released before the acquire step runs, so add() is not blocked during it.
            QMutexLocker lock(&queueMutex);
            if (queue.empty())
                break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // Runs on this thread and finishes before its poll is started or the next job is taken.
        job.first();
        pool.start(new FunctionTask(job.second));
    }
}
