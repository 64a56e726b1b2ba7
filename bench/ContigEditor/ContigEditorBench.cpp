// Opens a contig editor on 10^4 and 10^5 reads, scrolls it page by page, sorts its rows, types
// bases into one read and adds reads while it is open, printing wall times. Only exposed cells are painted, so a frame should not grow with the read
// count. Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/ContigEditor/ContigEditorBench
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
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

    const Clock::time_point openStart = Clock::now();
    ContigEditorWindow window(item, actions, paths, &root, {}, {});
    window.resize(1200, 800);
    window.repaint();
    QCoreApplication::processEvents();
    const double openTime = millisecondsSince(openStart);

    // Page by page down and right, one repaint each.
    QScrollBar* vertical = window.basesRowsView().verticalScrollBar();
    QScrollBar* horizontal = window.basesRowsView().horizontalScrollBar();
    std::vector<double> frames;
    for (int step = 0; step < 200; ++step) {
        vertical->setValue(int(std::int64_t(vertical->maximum()) * step / 200));
        horizontal->setValue(int(std::int64_t(horizontal->maximum()) * step / 200));
        const Clock::time_point frameStart = Clock::now();
        window.basesRowsView().viewport()->repaint();
        window.namesView().viewport()->repaint();
        window.consensusRowView().viewport()->repaint();
        frames.push_back(millisecondsSince(frameStart));
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p95 = frames[frames.size() * 95 / 100];

    const Clock::time_point sortStart = Clock::now();
    item->sortFragments(4, HXModel::ABNParams());
    const double sortTime = millisecondsSince(sortStart);
    const Clock::time_point layoutStart = Clock::now();
    window.layoutRows();
    const double layoutTime = millisecondsSince(layoutStart);

    // One keystroke, as the user types into a read in the middle: the edit, the consensus of its
    // column, and the views brought up to date.
    const ContigSelectionPtr selection = ContigSelection::create(item.get());
    window.selectBasesInto(selection);
    selection->toFragmentBases(contig->fragments()[contig->fragments().size() / 2]);
    selection->setCaret(10);
    std::vector<double> keystrokes;
    for (int key = 0; key < 40; ++key) {
        const char letter = "ACGT"[key % 4];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'A'), Qt::NoModifier, QString(QChar(letter)));
        const Clock::time_point keyStart = Clock::now();
        QApplication::sendEvent(&window.basesRowsView(), &press);
        keystrokes.push_back(millisecondsSince(keyStart));
    }
    std::sort(keystrokes.begin(), keystrokes.end());

    // A hundred reads joining the open contig at once.
    std::vector<std::pair<HXModel::Fragment*, int>> joining;
    for (int index = 0; index < 100; ++index)
        joining.emplace_back(new HXModel::Fragment(std::string(300, "ACGT"[index % 4]), true, 0, false), index * 7);
    const Clock::time_point addStart = Clock::now();
    item->addSequences(joining);
    const double addTime = millisecondsSince(addStart);

    std::printf("%7d reads: open %8.1f ms, scroll frame median %6.2f ms p95 %6.2f ms, sort by name %8.1f ms, "
                "relayout %7.1f ms, keystroke median %7.2f ms max %7.2f ms, 100 reads added %8.1f ms\n",
                readCount, openTime, median, p95, sortTime, layoutTime, keystrokes[keystrokes.size() / 2],
                keystrokes.back(), addTime);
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
