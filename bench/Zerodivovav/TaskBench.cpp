// 384 Primer-BLAST rows on the shared task model: every task waits as a network job does until it is
// cancelled. Measures the most threads busy at once, the time until all were started as far as the
// bound allows, and the time from the cancel until every task has returned.
#include "BenchSupport.h"
#include "DeroraraduvGUI/Sessions/TaskRunModel.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    constexpr int rows = 384;
    std::atomic<bool> cancelled { false };
    std::atomic<int> busy { 0 }, mostBusy { 0 }, finished { 0 };
    ParallelSharedTaskModel model;
    for (int row = 0; row < rows; ++row) {
        model.add([&] {
            const int now = ++busy;
            for (int seen = mostBusy; now > seen && !mostBusy.compare_exchange_weak(seen, now);) {
            }
            while (!cancelled)
                QThread::msleep(5);
            --busy;
            ++finished;
        });
    }
    const auto start = std::chrono::steady_clock::now();
    QThread runner;
    QObject::connect(&runner, &QThread::started, [&] { model.run(); });
    runner.start();
    while (busy < ParallelSharedTaskModel::threadBound && secondsSince(start) < 10)
        QThread::msleep(1);
    const double startSeconds = secondsSince(start);
    QThread::msleep(200);
    const auto cancelStart = std::chrono::steady_clock::now();
    cancelled = true;
    while (finished < rows && secondsSince(cancelStart) < 60)
        QThread::msleep(1);
    const double cancelSeconds = secondsSince(cancelStart);
    runner.quit();
    runner.wait();
    std::printf("%d rows: at most %d tasks at once (bound %d), %d busy after %.3f s; cancel to all %d returned: %.3f s\n", rows,
        mostBusy.load(), ParallelSharedTaskModel::threadBound, ParallelSharedTaskModel::threadBound, startSeconds, finished.load(),
        cancelSeconds);
    return mostBusy <= ParallelSharedTaskModel::threadBound && finished == rows ? 0 : 1;
}
