// Readweaver's contig editor as the user has it, headless: opening the editor window on 1 Mb with
// 10^4 reads and on 100 kb with 10^5 reads, then keystrokes typed into a base the user clicked in
// the visible rows (the key event, the edit with its edited flag, the consensus over the changed
// columns, and the redraw of the window's visible rows), and scrolling a page down. Prints the
// median, 99th percentile and largest keystroke and page scroll, and the resident memory the open
// editor adds. The targets: a keystroke and a page under 16 ms at the 99th percentile, opening
// under 1 s, the editor's memory under twice the contig's data.
//
//   build-release/bench/ContigEditor/EditorKeystrokeBench [keystrokes]
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/UI/Responder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Item = HXCounted<CPersistentAlignment>;

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// What the window draws is recorded; the record is emptied between keystrokes (not timed).
Platform::RecordingCanvas* gScreen = nullptr;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Reads sampled from a random reference with 2% substitutions and 1% gaps, each with confidences.
Item MakeContig(int contigLength, int readCount, int readLength)
{
    CNeoDatabaseFactory::SetMemoryBudget(1 << 30);
    std::mt19937 random(2026);
    std::vector<std::uint8_t> reference(static_cast<std::size_t>(contigLength));
    for (auto& code : reference)
        code = std::uint8_t(1u << (random() % 4));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->Rename("bench", false);
    for (int index = 0; index < readCount; ++index) {
        const int offset = static_cast<int>(random() % static_cast<unsigned>(contigLength - readLength));
        std::vector<std::uint8_t> codes(reference.begin() + offset, reference.begin() + offset + readLength);
        for (std::size_t position = 1; position + 1 < codes.size(); ++position) {
            const unsigned roll = random() % 100;
            if (roll < 2)
                codes[position] = std::uint8_t(1u << (random() % 4));
            else if (roll < 3)
                codes[position] = 16;
        }
        Item fragment = Item::Adopt(new CPersistentAlignment(nullptr, 3, false));
        CDBAlignment& record = *fragment->GetRecord();
        record.SetBases(readLength, codes.data());
        record.SetTrimmedLength(readLength);
        std::vector<std::uint8_t> confidences(static_cast<std::size_t>(readLength));
        for (auto& value : confidences)
            value = std::uint8_t(10 + random() % 50);
        record.SetConfidences(confidences.data(), readLength);
        record.SetContigOffset(offset);
        contig->AppendChild(fragment.Get(), false, false);
    }
    contig->GetData()->RenumberChildren();
    (void)contig->GetChildExtent();
    contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
    return contig;
}

// A visible cell that holds a base of a read, as the user clicks before typing: most cells of a
// screen of 10^4 scattered reads are empty, and a key typed into one changes nothing, so timing
// those would time nothing.
bool PickVisibleBase(CBaseDisplayPane& rows, std::mt19937& random, std::int32_t* row, std::int32_t* column)
{
    LongPoint first;
    rows.GetCellPosition(&first);
    const std::int32_t lastRow = rows.LastVisibleRow(), lastColumn = rows.LastVisibleColumn();
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::int32_t candidate = first.v + std::int32_t(random() % unsigned(std::max(1, lastRow - first.v)));
        std::int32_t offset = 0;
        CPersistentAlignment* read = rows.RowItem(candidate, &offset);
        if (!read)
            continue;
        const std::int32_t from = std::max(first.h, offset);
        const std::int32_t to = std::min(lastColumn, offset + read->GetData()->GetStoredLength(false));
        if (from >= to)
            continue;
        *row = candidate;
        *column = from + std::int32_t(random() % unsigned(to - from));
        return true;
    }
    return false;
}

struct Figures {
    double median, p99, largest;
};

Figures Summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

// Runs the events the key brought (the key, then the window's update) and redraws what is left.
// The clock is the virtual one, so waiting for an event that does not come costs nothing.
void Settle(CApplication& app, CWindow& window)
{
    EventRecord pending{};
    for (int step = 0; step < 8 && EventAvail(everyEvent, &pending); ++step)
        app.ProcessOneEvent();
    window.Update();
}

void Run(CApplication& app, int contigLength, int readCount, int readLength, int keystrokes)
{
    const long before = ResidentKilobytes();
    Item contig = MakeContig(contigLength, readCount, readLength);
    const long built = ResidentKilobytes();
    const double dataMegabytes = double(readCount) * readLength * 2 / 1e6; // bases and confidences
    std::printf("%d bases, %d reads of %d: contig data %.1f MB, resident growth %.1f MB\n", contigLength, readCount,
                readLength, dataMegabytes, double(built - before) / 1024);

    CDirector* director = nullptr;
    const Clock::time_point opening = Clock::now();
    if (!contig->OpenEditor(nullptr, true, &director) || !dynamic_cast<CConcensusDoc*>(director)) {
        std::printf("  the editor did not open\n");
        return;
    }
    auto* editor = static_cast<CConcensusDoc*>(director);
    CWindow& window = *editor->GetWindow();
    window.Update();
    const double openMs = Milliseconds(Clock::now() - opening);
    const long opened = ResidentKilobytes();
    std::printf("  opening the editor %.1f ms, resident +%.1f MB for the open editor\n", openMs, double(opened - built) / 1024);

    CBaseDisplayPane& rows = *editor->GetBaseList();
    std::mt19937 random(7);
    std::vector<double> strokes, pages;
    const char letters[] = {'a', 'c', 'g', 't', '-'};
    bool moveOn = true;
    int unchanged = 0;
    for (int stroke = 0; stroke < keystrokes; ++stroke) {
        // Every tenth keystroke goes to a base somewhere else: the rows scroll there first (not
        // timed), as when the user moves on.
        if (stroke % 10 == 0 || moveOn) {
            const std::int32_t column = std::int32_t(random() % unsigned(contigLength - 200));
            const std::int32_t row = 1 + std::int32_t(random() % unsigned(std::max(1, readCount - 40)));
            rows.ScrollToCell(LongPoint{row, column}, true);
            window.Update();
            moveOn = false;
        }
        std::int32_t row = 0, column = 0;
        if (!PickVisibleBase(rows, random, &row, &column)) {
            moveOn = true; // nothing but empty cells on this screen
            --stroke;
            continue;
        }
        rows.DoClickCell(row, column, Point{}, 0, 0);
        window.Update();
        gScreen->clear();
        EventRecord key{};
        key.what = keyDown;
        key.message = static_cast<unsigned char>(letters[random() % 5]);
        const Clock::time_point typed = Clock::now();
        (void)Platform::PostEventRecord(key);
        Settle(app, window);
        strokes.push_back(Milliseconds(Clock::now() - typed));
        // A keystroke that redraws nothing changed nothing: its time says nothing of an edit.
        if (gScreen->ops.empty())
            ++unchanged;
    }
    if (unchanged > 0)
        std::printf("  %d of %d keystrokes drew nothing\n", unchanged, keystrokes);
    for (int page = 0; page < std::max(20, keystrokes / 10); ++page) {
        LongPoint first;
        rows.GetCellPosition(&first);
        const std::int32_t height = std::max(1, rows.LastVisibleRow() - first.v);
        gScreen->clear();
        const Clock::time_point scrolled = Clock::now();
        rows.ScrollToCell(LongPoint{first.v + height, first.h}, true);
        window.Update();
        pages.push_back(Milliseconds(Clock::now() - scrolled));
    }
    const Figures k = Summary(strokes), p = Summary(pages);
    std::printf("  keystroke median %.2f ms, p99 %.2f ms, max %.2f ms (%d keys)\n", k.median, k.p99, k.largest, keystrokes);
    std::printf("  page down median %.2f ms, p99 %.2f ms, max %.2f ms\n", p.median, p.p99, p.largest);
    (void)editor->RequestClose(true);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int keystrokes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    Platform::ResetPlatformForTests();
    Platform::UseVirtualClock();
    if (Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres") == 0) {
        std::printf("the application's resources are missing under %s\n", RW_BINARY_DIR);
        return 1;
    }
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    gScreen = &screen;
    Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
    auto* app = new CApplication;
    app->Initialize();
    InstallContigEditorWindows();
    Run(*app, 1000000, 10000, 1000, keystrokes);
    Run(*app, 100000, 100000, 500, keystrokes);
    app->ShutDown();
    delete app;
    Platform::SetScreenCanvas(nullptr);
    return 0;
}
