// The companion's browser of the tools' runs, opened from Window > Tool Results Browser and used
// with the mouse and the keyboard as a person does: a run chosen by a click shows its log, notes
// typed into the Notes tab are saved by its Save button, notes left unsaved are asked about when
// another run is clicked and when Refresh is pressed, the filter menus hide whole groups of tools
// or one tool and keep that choice for the next window, the runs chosen at once are asked about
// before their logs open, Delete Runs asks first and then takes the run's folder off the disk, and
// a click on a column's title sorts the runs by it, the title marking it (judged by the pixels).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

const char* const kRunsBrowser = "Readweaver External Data Browser";
// Points of the browser's content (900 by 600, as it opens), as the X server shows them: the run
// table's first row and the height of a row, the tool bar's buttons, the tabs and the buttons
// below the table.
constexpr int kFirstRowMiddle = 106;
constexpr int kRowHeight = 31;
constexpr std::pair<int, int> kOpenRunFolders {77, 48};
constexpr std::pair<int, int> kOpenLogFiles {330, 48};
constexpr std::pair<int, int> kDeleteRuns {435, 48};
constexpr std::pair<int, int> kDnaSeqMenu {566, 48};
constexpr std::pair<int, int> kRnaSeqMenu {640, 48};
constexpr std::pair<int, int> kMsaMenu {703, 48};
// The run table's column titles: their middle row, and each title's right edge (the sort mark
// stands just inside it).
constexpr int kTitlesMiddle = 80;
constexpr int kRunTitleRight = 225, kDateTitleRight = 440, kAlgorithmTitleRight = 538;
constexpr int kAlgorithmTitleMiddle = 489;
constexpr std::pair<int, int> kNotesTab {114, 538};
constexpr std::pair<int, int> kNotesEditor {450, 460};
constexpr std::pair<int, int> kSaveButton {850, 500};
constexpr std::pair<int, int> kRefreshButton {47, 571};
constexpr std::pair<int, int> kCloseButton {849, 571};

class DataBrowserRoad : public ReadweaverToolProcess {
protected:
    fs::path support() const { return folder_ / "documents" / "Brindle Works" / "Readweaver"; }
    fs::path runFolder(const std::string& package, const std::string& run) const { return support() / package / run; }

    // A run folder as a tool leaves it: its log, named for the package, and the marker the log
    // writes when it closes ("" for a run still going). The runs are made oldest first, a few
    // hundredths of a second apart, so that newest first is the order they were made in reversed.
    void addRun(const std::string& package, const std::string& run, const std::string& marker)
    {
        const fs::path folder = runFolder(package, run);
        fs::create_directories(folder);
        std::ofstream(folder / (package + ".log")) << package << " log of " << run << "\n";
        if (!marker.empty())
            std::ofstream(folder / marker) << "";
        std::this_thread::sleep_for(30ms);
    }

    // Window > Tool Results Browser in the project window; the browser's X window once the X
    // server shows it for the `times`th time.
    std::string openBrowser(int times)
    {
        xdotool({"windowactivate", "--sync", window_});
        EXPECT_TRUE(chooseInWindow("Untitled Project", "Window", "Down", 3, "Tool Results Browser")) << readFile(log_);
        EXPECT_TRUE(companionBrowserShown(times)) << readFile(companionLog());
        const std::string browser = shownWindowNamed(kRunsBrowser);
        EXPECT_FALSE(browser.empty()) << readFile(companionLog());
        if (browser.empty())
            return browser;
        // Moved clear of the project window, wholly on the screen, as a person would move it.
        xdotool({"windowmove", "--sync", browser, "640", "60"});
        xdotool({"windowactivate", "--sync", browser});
        return browser;
    }

    // The whole screen as the X server shows it.
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }

    // The top left corner of the companion window's content on the screen.
    std::pair<int, int> origin(const std::string& window)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        EXPECT_TRUE(screen.place(std::stoul(window), &area)) << window;
        return {area.x, area.y};
    }
    // A click (button 3 for the context menu) at a point of the companion window's content.
    void clickIn(const std::string& window, int x, int y, const std::string& button = "1")
    {
        const auto [left, top] = origin(window);
        pointerTo(left + x, top + y); // (no move when the pointer is there already)
        xdotool({"click", button});
    }
    // A click on the run's name in that row of the run table.
    void clickRow(const std::string& window, int row, const std::string& button = "1")
    {
        clickIn(window, 60, kFirstRowMiddle + row * kRowHeight, button);
    }
    // A filter menu opened by a click on its tool bar button, walked with the keys (xdotool's
    // names, one press each) and its item chosen with Return.
    void openFilterMenu(const std::string& window, std::pair<int, int> button, const std::string& keys)
    {
        // The keys reach the menu the press opened: the program takes its input in turn.
        clickIn(window, button.first, button.second);
        std::istringstream presses(keys);
        for (std::string key; presses >> key;)
            xdotool({"key", key});
        xdotool({"key", "Return"});
    }
    // The dark pixels (their places, row by row) of the strip just inside a column title's right
    // edge, where the title's sort mark stands; the titles' words keep clear of it.
    std::vector<bool> markStrip(const std::string& window, int titleRight)
    {
        const auto [left, top] = origin(window);
        ScreenPixels::XScreen screen;
        std::vector<bool> dark;
        for (unsigned long pixel : screen.pixels({left + titleRight - 15, top + kTitlesMiddle - 5, 12, 10}))
            dark.push_back(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 160);
        return dark;
    }
    static int darkCount(const std::vector<bool>& strip) { return int(std::count(strip.begin(), strip.end(), true)); }
    // Whether within ten seconds the strip of that title comes to differ from `before` (the mark
    // came, went or turned) and, when `darkWanted` is given, holds that many dark pixels.
    bool markStripChanges(const std::string& window, int titleRight, const std::vector<bool>& before, int darkWanted = -1)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            const std::vector<bool> now = markStrip(window, titleRight);
            if (now != before && (darkWanted < 0 || darkCount(now) == darkWanted))
                return true;
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        }
        return false;
    }
    // How many of the run table's first five rows (all it shows without scrolling) hold a run,
    // once that many do within ten seconds: a row's name cell with letters shows more than its
    // ground's colour.
    int rowsShown(const std::string& window, int wanted)
    {
        int shown = -1;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            const auto [left, top] = origin(window);
            ScreenPixels::XScreen screen;
            shown = 0;
            for (int row = 0; row < 5; ++row)
                shown += screen.colours({left + 20, top + kFirstRowMiddle + row * kRowHeight - 6, 130, 12}, 1, 4) >= 3 ? 1 : 0;
            if (shown == wanted)
                break;
            std::this_thread::sleep_for(ProcessDriver::kLookPeriod);
        }
        return shown;
    }
    // The last line the stand-in opener wrote: the file the companion had opened last.
    static std::string lastOpened(const fs::path& opened, std::size_t lines)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (countOf(readFile(opened), "\n") < lines && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        const std::string text = readFile(opened);
        const std::size_t end = text.empty() ? 0 : text.size() - 1;
        const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
        return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }
    // The companion's message box titled `title`, once the X server shows it, answered with the
    // key as it has the activation; whether it then went.
    bool answerBox(const std::string& title, const std::string& key)
    {
        const std::string box = shownWindowNamed(title);
        if (box.empty())
            return false;
        xdotool({"windowactivate", "--sync", box});
        xdotool({"key", key});
        return windowGone(title);
    }
    // Whether the file holds exactly `text` within twenty seconds (the companion writes it).
    static bool waitForFileText(const fs::path& file, const std::string& text)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
            if (readFile(file).find(text) != std::string::npos && (text.find('=') != std::string::npos || readFile(file) == text))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
};

// Notes typed into the Notes tab of a run picked by a click: Save writes them, in UTF-8; notes
// left unsaved are asked about when another run is clicked (Yes, the default, saves them into the
// run they were written for) and when Refresh is pressed (No drops them); a run whose notes
// cannot be read or written is told, and nothing is written; a log that grows while notes are
// typed brings the question with the auto refresh.
TEST_F(DataBrowserRoad, NotesAreSavedAndAskedAboutAsAPersonWritesThem)
{
    addRun("Velvet", "zero-velvet", "SUCCESS");
    fs::create_directories(runFolder("Velvet", "zero-velvet") / "Notes.txt");
    addRun("BWA", "first-bwa", "SUCCESS");
    addRun("GSNAP", "second-gsnap", "FAILED");
    addRun("Cufflinks", "third-cufflinks", "SUCCESS");
    ASSERT_NO_FATAL_FAILURE(launchForTools("data-browser-notes"));
    const std::string browser = openBrowser(1);
    ASSERT_FALSE(browser.empty());
    rootShot("data-browser-notes-1"); // newest first, the first row chosen and its log shown

    // The é on a key of its own before the clicks, which the program takes after the keyboard's
    // change (see bindKeysym).
    {
        ScreenPixels::XScreen keyboard;
        ASSERT_TRUE(keyboard.open() && keyboard.bindKeysym("eacute"));
    }
    clickRow(browser, 2); // first-bwa
    clickIn(browser, kNotesTab.first, kNotesTab.second);
    clickIn(browser, kNotesEditor.first, kNotesEditor.second);
    xdotool({"type", "--delay", "40", "checked: \u00e9 fine"});
    clickIn(browser, kSaveButton.first, kSaveButton.second);
    const fs::path bwaNotes = runFolder("BWA", "first-bwa") / "Notes.txt";
    EXPECT_TRUE(waitForFileText(bwaNotes, "checked: \xc3\xa9 fine")) << readFile(bwaNotes);
    rootShot("data-browser-notes-2"); // the preview column holds the notes

    clickIn(browser, kNotesEditor.first, kNotesEditor.second);
    xdotool({"type", "--delay", "40", " more"});
    clickRow(browser, 1); // second-gsnap, the notes not saved
    ASSERT_TRUE(answerBox("Unsaved Notes", "Return")) << readFile(companionLog());
    EXPECT_TRUE(waitForFileText(bwaNotes, "checked: \xc3\xa9 fine more")) << readFile(bwaNotes);

    clickIn(browser, kNotesEditor.first, kNotesEditor.second);
    xdotool({"type", "--delay", "40", "gsnap note"});
    clickIn(browser, kRefreshButton.first, kRefreshButton.second);
    ASSERT_TRUE(answerBox("Unsaved Notes", "Escape")) << readFile(companionLog());
    // A run whose Notes.txt cannot be opened (a folder of that name: the tests run as the
    // superuser, whom no file's permissions stop): clicked, it is told; saved, it is told again.
    clickRow(browser, 3);
    ASSERT_FALSE(shownWindowNamed("Readweaver Error").empty()) << readFile(companionLog());
    rootShot("data-browser-notes-3"); // "An unknown error occurred trying to open the selected Notes.txt file."
    ASSERT_TRUE(answerBox("Readweaver Error", "Return"));
    clickIn(browser, kNotesEditor.first, kNotesEditor.second);
    xdotool({"type", "--delay", "40", "lost"});
    clickIn(browser, kSaveButton.first, kSaveButton.second);
    ASSERT_FALSE(shownWindowNamed("Readweaver Error").empty()) << readFile(companionLog());
    rootShot("data-browser-notes-4"); // "Readweaver was unable to save a Notes.txt file for this run."
    ASSERT_TRUE(answerBox("Readweaver Error", "Return"));
    EXPECT_TRUE(fs::is_directory(runFolder("Velvet", "zero-velvet") / "Notes.txt"));

    // The chosen run's log grows while notes are being typed: within the five seconds of the
    // auto refresh the browser rescans, and asks about the notes first.
    clickRow(browser, 1); // second-gsnap
    clickIn(browser, kNotesEditor.first, kNotesEditor.second);
    xdotool({"type", "--delay", "40", "while it runs"});
    std::ofstream(runFolder("GSNAP", "second-gsnap") / "GSNAP.log", std::ios::app) << "more of the run\n";
    ASSERT_FALSE(shownWindowNamed("Unsaved Notes", 15s).empty()) << readFile(companionLog());
    ASSERT_TRUE(answerBox("Unsaved Notes", "Escape"));
    EXPECT_FALSE(fs::exists(runFolder("GSNAP", "second-gsnap") / "Notes.txt")) << "No dropped the notes";
    EXPECT_EQ(readFile(bwaNotes), "checked: \xc3\xa9 fine more");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Six runs chosen with Ctrl+A are asked about before their logs open (No opens none, Yes all
// six); DNA-Seq > Hide all leaves only the RNA-Seq and MSA runs, DNA-Seq > GSNAP brings the GSNAP
// run back alone, and a browser closed and opened again shows the same choice; RNA-Seq > Cufflinks
// and MSA > MUSCLE hide their runs one by one, and the menus' Show all bring them back; the table's
// own menu offers Tablet, which says it cannot show a Cufflinks run; a run folder gone from the
// disk cannot be opened and says so; Delete Runs asks first, and Cancel keeps the run while OK
// takes its folder off the disk. The Date title carries the sort mark as the runs come newest
// first; a click on the Algorithm title sorts them by tool, a second click the other way round,
// and the mark follows.
TEST_F(DataBrowserRoad, LargeSelectionsFiltersAndDeletionAskFirst)
{
    addRun("MUSCLE", "0-muscle", "SUCCESS");
    addRun("BWA", "a-bwa", "SUCCESS");
    addRun("GSNAP", "b-gsnap", "FAILED");
    addRun("Maq", "c-maq", "");
    addRun("Velvet", "d-velvet", "SUCCESS");
    addRun("Cufflinks", "e-cufflinks", "SUCCESS");
    const fs::path opened = folder_ / "opened.txt";
    const fs::path opener = folder_ / "opener";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ASSERT_NO_FATAL_FAILURE(launchForTools("data-browser-runs", {"READWEAVER_OPENER=" + opener.string()}));
    std::string browser = openBrowser(1);
    ASSERT_FALSE(browser.empty());
    // Newest first, and the Date title says so with its mark; the Run title has none.
    EXPECT_EQ(rowsShown(browser, 5), 5);
    EXPECT_GT(darkCount(markStrip(browser, kDateTitleRight)), 0) << "no sort mark on the Date title";
    EXPECT_EQ(darkCount(markStrip(browser, kRunTitleRight)), 0) << "a sort mark on the Run title";

    clickRow(browser, 0);
    xdotool({"key", "ctrl+a"});
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    ASSERT_TRUE(answerBox("Large Selection Warning", "Escape")) << readFile(companionLog());
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    ASSERT_TRUE(answerBox("Large Selection Warning", "Return")) << readFile(companionLog());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (countOf(readFile(opened), "\n") < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    const std::string logs = readFile(opened);
    EXPECT_EQ(countOf(logs, "\n"), 6u) << "No opened nothing, Yes each of the six:\n" << logs;
    EXPECT_NE(logs.find((runFolder("Maq", "c-maq") / "Maq.log").string()), std::string::npos) << logs;

    const fs::path store = folder_ / "config" / "brindleworks" / "CorvantServer.conf";
    openFilterMenu(browser, kDnaSeqMenu, "Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,1,1,1,1,1,0,0,1,0,0,0\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 2), 2) << "the Cufflinks and MUSCLE runs alone";
    // The menu's fourth tool, after BWA Indexes, BWA and GSNAP Databases.
    openFilterMenu(browser, kDnaSeqMenu, "Down Down Down Down");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,1,1,1,1,1,1,0,1,0,0,0\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 3), 3) << "the GSNAP run back";
    rootShot("data-browser-runs-1"); // "3 Runs"

    clickIn(browser, kCloseButton.first, kCloseButton.second);
    ASSERT_TRUE(windowGone(kRunsBrowser));
    browser = openBrowser(2);
    ASSERT_FALSE(browser.empty());
    EXPECT_EQ(rowsShown(browser, 3), 3) << "the new window forgot the choice";
    rootShot("data-browser-runs-2"); // the same choice in the new window
    openFilterMenu(browser, kRnaSeqMenu, "Down");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,0,1,1,1,1,1,0,1,0,0,0\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 2), 2) << "RNA-Seq > Cufflinks kept its run";
    openFilterMenu(browser, kMsaMenu, "Down");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,0,1,1,1,1,1,0,0,0,0,0\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 1), 1) << "MSA > MUSCLE kept its run";
    rootShot("data-browser-runs-3"); // "1 Runs", the GSNAP run
    openFilterMenu(browser, kMsaMenu, "Up Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,0,1,1,1,1,1,0,1,0,0,0\"")) << readFile(store);
    openFilterMenu(browser, kRnaSeqMenu, "Up Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,1,1,1,1,1,1,0,1,0,0,0\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 3), 3) << "Show all of MSA and RNA-Seq";
    openFilterMenu(browser, kDnaSeqMenu, "Up Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"1,1,1,1,1,1,1,1,1,1,1,1\"")) << readFile(store);
    EXPECT_EQ(rowsShown(browser, 5), 5);

    // The run table's own menu: View Using Tablet on a Cufflinks run, which Tablet cannot show.
    clickRow(browser, 0, "3"); // e-cufflinks, the newest
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(answerBox("View Using Tablet", "Return")) << readFile(companionLog());
    // A run whose folder went by other means: Open Run Folders says so.
    fs::remove_all(runFolder("Maq", "c-maq"));
    clickRow(browser, 2);
    clickIn(browser, kOpenRunFolders.first, kOpenRunFolders.second);
    ASSERT_TRUE(answerBox("Readweaver Error", "Return")) << readFile(companionLog());
    EXPECT_EQ(countOf(readFile(opened), "\n"), 6u) << "nothing more was opened";

    clickRow(browser, 0);
    clickIn(browser, kDeleteRuns.first, kDeleteRuns.second);
    ASSERT_TRUE(answerBox("Delete Run", "Escape")) << readFile(companionLog());
    EXPECT_TRUE(fs::is_directory(runFolder("Cufflinks", "e-cufflinks")));
    clickIn(browser, kDeleteRuns.first, kDeleteRuns.second);
    ASSERT_TRUE(answerBox("Delete Run", "Return")) << readFile(companionLog());
    const auto gone = std::chrono::steady_clock::now() + 20s;
    while (fs::exists(runFolder("Cufflinks", "e-cufflinks")) && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(runFolder("Cufflinks", "e-cufflinks")));
    EXPECT_TRUE(fs::is_directory(runFolder("Velvet", "d-velvet")));
    rootShot("data-browser-runs-4");

    // The Algorithm title clicked: the runs by tool, BWA first, the mark gone from Date to it;
    // clicked again, Velvet first and the mark turned. The first row's log tells which run leads.
    const std::vector<bool> unsorted = markStrip(browser, kAlgorithmTitleRight);
    const std::vector<bool> byDate = markStrip(browser, kDateTitleRight);
    clickIn(browser, kAlgorithmTitleMiddle, kTitlesMiddle);
    clickRow(browser, 0);
    EXPECT_TRUE(markStripChanges(browser, kDateTitleRight, byDate, 0)) << "the Date title kept its mark";
    EXPECT_TRUE(markStripChanges(browser, kAlgorithmTitleRight, unsorted)) << "no sort mark on the Algorithm title";
    const std::vector<bool> ascending = markStrip(browser, kAlgorithmTitleRight);
    rootShot("data-browser-runs-5");
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    EXPECT_EQ(lastOpened(opened, 7), (runFolder("BWA", "a-bwa") / "BWA.log").string()) << readFile(opened);
    clickIn(browser, kAlgorithmTitleMiddle, kTitlesMiddle);
    clickRow(browser, 0);
    EXPECT_TRUE(markStripChanges(browser, kAlgorithmTitleRight, ascending)) << "the Algorithm title's mark did not turn";
    EXPECT_EQ(darkCount(markStrip(browser, kDateTitleRight)), 0);
    rootShot("data-browser-runs-6");
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    EXPECT_EQ(lastOpened(opened, 8), (runFolder("Velvet", "d-velvet") / "Velvet.log").string()) << readFile(opened);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
