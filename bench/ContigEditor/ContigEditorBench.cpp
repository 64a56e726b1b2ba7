// Opens a contig editor on 10^4 and 10^5 reads, scrolls it page by page, sorts its rows, types
// bases into reads and adds reads while it is open. Each phase prints its wall time and the CPU
// time of this thread: on a shared, loaded machine the wall time mostly measures the waiting, and
// the CPU time is the figure to compare. Only exposed cells are painted, so a frame should not
// grow with the read count. Targets at 10^5 reads: a keystroke under 16 ms at the 99th
// percentile, a sort under 1 s.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/ContigEditor/ContigEditorBench
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "Model/ABNParams.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "UI/Application/PathSettings.h"
#include "UI/Application/RwQActions.h"
#include "UI/ContigEditor/ContigEditorWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and CPU time of one phase.
struct Stopwatch {
    Clock::time_point wallStart = Clock::now();
    double cpuStart = threadCpuMilliseconds();
    double wall() const { return millisecondsSince(wallStart); }
    double cpu() const { return threadCpuMilliseconds() - cpuStart; }
};

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * std::size_t(percent) / 100)];
}

// Reads of 300 random bases, each starting a few columns after the previous one.
HXModel::Contig* makeContig(int readCount)
{
    std::mt19937 random(7);
    auto* contig = new HXModel::Contig();
    contig->setName("bench", true);
    for (int index = 0; index < readCount; ++index) {
        std::string letters(300, 'A');
        for (char& letter : letters)
            letter = "ACGT"[random() % 4];
        const int offset = index * 3;
        auto* fragment = new HXModel::Fragment(letters, index % 2 == 0, offset, false);
        fragment->setName("read" + std::to_string(random() % 1000000), true);
        contig->push_back(*fragment, offset);
    }
    contig->calculateConsensus();
    return contig;
}

void run(int readCount)
{
    HXModel::ProjectContents contents;
    HXModel::Contig* contig = makeContig(readCount);
    contents.addContig(contig);
    const ContigProjectItemPtr item = ContigProjectItem::create(contig, &contents);
    RwQActions actions;
    PathSettings paths;
    ActivePathRoot root;

    const Stopwatch open;
    ContigEditorWindow window(item, actions, paths, &root, {}, {});
    window.resize(1200, 800);
    window.repaint();
    QCoreApplication::processEvents();
    std::printf("%7d reads: open %8.1f ms (CPU %8.1f ms)\n", readCount, open.wall(), open.cpu());

    // Page by page down and right, one repaint each.
    QScrollBar* vertical = window.basesRowsView().verticalScrollBar();
    QScrollBar* horizontal = window.basesRowsView().horizontalScrollBar();
    std::vector<double> frames;
    std::vector<double> frameCpu;
    for (int step = 0; step < 200; ++step) {
        vertical->setValue(int(std::int64_t(vertical->maximum()) * step / 200));
        horizontal->setValue(int(std::int64_t(horizontal->maximum()) * step / 200));
        const Stopwatch frame;
        window.basesRowsView().viewport()->repaint();
        window.namesView().viewport()->repaint();
        window.consensusRowView().viewport()->repaint();
        frames.push_back(frame.wall());
        frameCpu.push_back(frame.cpu());
    }
    std::printf("%7d reads: scroll frame median %6.2f ms p95 %6.2f ms (CPU median %6.2f ms p95 %6.2f ms)\n",
                readCount, percentile(frames, 50), percentile(frames, 95), percentile(frameCpu, 50),
                percentile(frameCpu, 95));

    // Sorted by name (the rows' names are random), then back into contig order; each sort
    // restacks every row of both scenes.
    for (const auto& [sortType, title] : {std::pair {4, "name"}, std::pair {5, "position"}}) {
        const Stopwatch sort;
        item->sortFragments(sortType, HXModel::ABNParams());
        std::printf("%7d reads: sort by %-8s %8.1f ms (CPU %8.1f ms)\n", readCount, title, sort.wall(), sort.cpu());
    }
    const Stopwatch layout;
    window.layoutRows();
    std::printf("%7d reads: relayout %8.1f ms (CPU %8.1f ms)\n", readCount, layout.wall(), layout.cpu());

    // Keystrokes as the user types into reads across the contig: the edit, the consensus of its
    // column and the views brought up to date; then, apart, the repaint of the visible rows that
    // the event loop runs next (about one scroll frame, whatever the read count). Ten reads,
    // twenty bases each.
    const ContigSelectionPtr selection = ContigSelection::create(item.get());
    window.selectBasesInto(selection);
    std::vector<double> keystrokes;
    std::vector<double> keystrokeCpu;
    std::vector<double> withRepaint;
    std::vector<double> withRepaintCpu;
    const std::vector<HXModel::Fragment*> rows = contig->fragments();
    for (int read = 0; read < 10; ++read) {
        selection->toFragmentBases(rows[rows.size() * std::size_t(read) / 10 + rows.size() / 20]);
        selection->setCaret(10);
        QCoreApplication::processEvents();
        for (int key = 0; key < 20; ++key) {
            const char letter = "ACGT"[key % 4];
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'A'), Qt::NoModifier, QString(QChar(letter)));
            const Stopwatch keystroke;
            QApplication::sendEvent(&window.basesRowsView(), &press);
            keystrokes.push_back(keystroke.wall());
            keystrokeCpu.push_back(keystroke.cpu());
            QCoreApplication::processEvents();
            withRepaint.push_back(keystroke.wall());
            withRepaintCpu.push_back(keystroke.cpu());
        }
    }
    std::printf("%7d reads: %zu keystrokes median %7.2f ms p99 %7.2f ms (CPU median %7.2f ms p99 %7.2f ms)\n",
                readCount, keystrokes.size(), percentile(keystrokes, 50), percentile(keystrokes, 99),
                percentile(keystrokeCpu, 50), percentile(keystrokeCpu, 99));
    std::printf("%7d reads: keystrokes with the repaint median %7.2f ms p99 %7.2f ms (CPU median %7.2f ms p99 %7.2f ms)\n",
                readCount, percentile(withRepaint, 50), percentile(withRepaint, 99), percentile(withRepaintCpu, 50),
                percentile(withRepaintCpu, 99));

    // A hundred reads joining the open contig at once.
    std::vector<std::pair<HXModel::Fragment*, int>> joining;
    for (int index = 0; index < 100; ++index)
        joining.emplace_back(new HXModel::Fragment(std::string(300, "ACGT"[index % 4]), true, 0, false), index * 7);
    const Stopwatch add;
    item->addSequences(joining);
    std::printf("%7d reads: 100 reads added %8.1f ms (CPU %8.1f ms)\n", readCount, add.wall(), add.cpu());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Read counts may be given as arguments; by default 10^4 and 10^5.
    std::vector<int> readCounts;
    for (int index = 1; index < argc; ++index)
        readCounts.push_back(std::atoi(argv[index]));
    if (readCounts.empty())
        readCounts = {10000, 100000};
    for (int readCount : readCounts)
        run(readCount);
    return 0;
}
