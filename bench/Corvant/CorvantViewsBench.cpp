// Sorting a contig's 10^5 children by every sort type, and refreshing the external data browser
// on a home folder of 1,000 runs (rescan, sizes on disk worked out for the shown rows, repaint).
// Run on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen build/bench/Corvant/CorvantViewsBench [children] [runs]
#include "ApplicationModel/ProjectItems/ContigProjectItem.h"
#include "Model/ABNParams.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/ProjectContents.h"
#include "UI/Services/ExternalDataBrowser.h"

#include <QApplication>
#include <QPushButton>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;
using Clock = std::chrono::steady_clock;

// The steady clock never runs backwards, and the double-based duration keeps fractions of a
// millisecond.
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times every sort on one item, so each sort starts from the order the one before it left. The
// fixed seed gives the same children for the same count, and building them stays outside the
// timings.
void sortChildren(int childCount)
{
    std::mt19937 random(3);
    HXModel::ProjectContents contents;
    auto* contig = new HXModel::Contig();
    contig->setName("bench", true);
    for (int index = 0; index < childCount; ++index) {
        std::string letters(40 + random() % 60, 'A');
        for (char& letter : letters)
            letter = "ACGT"[random() % 4];
        // Offsets fall in 0 to childCount - 1, so many children share a position. The modulo never
        // divides by zero, as a count of 0 skips the loop.
        const int offset = int(random() % unsigned(childCount));
        auto* fragment = new HXModel::Fragment(letters, random() % 2 == 0, offset, false);
        fragment->setName("sample" + std::to_string(random() % 97) + "_read" + std::to_string(random() % 1000000), true);
        contig->push_back(*fragment, offset);
    }
    contig->calculateConsensus();
    contents.addContig(contig);
    // The item is given the address of contents, which is declared earlier and so is destroyed
    // after it.
    const ContigProjectItemPtr item = ContigProjectItem::create(contig, &contents);
    const HXModel::ABNParams parameters;
    // Indexed by sort type; slot 0 only fills the place before type 1 and is not printed.
    const char* names[] = {"", "date", "handle", "label", "name", "position", "size", "strand", "selected first"};
    std::printf("sorting %d children:", childCount);
    for (int sortType = 1; sortType <= 8; ++sortType) {
        const Clock::time_point start = Clock::now();
        if (sortType == 8)
            item->sortFragments(sortType, parameters,
                                [](const AlignedFragmentProjectItemPtr& child) { return child->size() % 2 == 0; });
        else
            item->sortFragments(sortType, parameters);
        std::printf(" %s %.0f ms%s", names[sortType], millisecondsSince(start), sortType < 8 ? "," : "\n");
        // The line has no newline until the last sort, so without a flush the finished timings
        // could sit in the buffer.
        std::fflush(stdout);
    }
}

// The temporary stream closes at the end of its statement, so the file has its full size when this
// returns. A size of 0 leaves an empty marker file.
void writeFile(const fs::path& path, std::size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string()) << std::string(bytes, 'x');
}

void refreshBrowser(int runCount)
{
    const fs::path home = fs::temp_directory_path() / fs::unique_path("corvant-browser-bench-%%%%");
    const char* packages[] = {"BWA", "GSNAP", "Velvet", "Cufflinks", "Maq", "MUSCLE"};
    for (int index = 0; index < runCount; ++index) {
        const std::string package = packages[index % 6];
        const fs::path run = home / package / ("run " + std::to_string(index));
        writeFile(run / (package + ".log"), 2000);
        writeFile(run / (index % 7 == 0 ? "FAILED" : "SUCCESS"), 0);
        writeFile(run / "Notes.txt", 120);
        // The parts are 1000, 1100, 1200, 1300 and 1400 bytes, 6000 together; with the log's 2000
        // and the notes' 120 a run holds 8120 bytes over two folder levels.
        for (int file = 0; file < 5; ++file)
            writeFile(run / "output" / ("part" + std::to_string(file) + ".txt"), 1000 + std::size_t(file) * 100);
    }
    ExternalDataBrowser browser;
    browser.resize(1200, 800);
    browser.setHomeFolder(home.string());
    browser.show();
    std::vector<double> times;
    for (int repeat = 0; repeat < 6; ++repeat) {
        const Clock::time_point start = Clock::now();
        // click() runs the connected slots before it returns, processEvents() handles what they
        // queued, and repaint() paints at once where update() would only schedule it. All three
        // must come before the clock is read.
        browser.refreshButton().click();
        QCoreApplication::processEvents();
        browser.runTable().viewport()->repaint();
        times.push_back(millisecondsSince(start));
    }
    const double first = times.front();
    std::sort(times.begin() + 1, times.end());
    std::printf("external data browser, %d runs (%d shown): first refresh %.0f ms, later ones median %.0f ms\n",
                runCount, browser.runModel().rowCount(), first, times[times.size() / 2 + 1]);
    fs::remove_all(home);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // QSettings objects made without names take the organization from here, so it is set before
    // the browser exists.
    QCoreApplication::setOrganizationName("CorvantViewsBench");
    const int childCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runCount = argc > 2 ? std::atoi(argv[2]) : 1000;
    sortChildren(childCount);
    refreshBrowser(runCount);
    return 0;
}
