// The companion's browser of the tools' runs, opened from Window > Tool Results Browser and used
// with the mouse and the keyboard as a person does: a run chosen by a click shows its log, notes
// typed into the Notes tab are saved by its Save button, notes left unsaved are asked about when
// another run is clicked and when Refresh is pressed, the filter menus hide whole groups of tools
// and keep that choice for the next window, five runs chosen at once are asked about before their
// logs open, and Delete Runs asks first and then takes the run's folder off the disk.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>
#include <sstream>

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

// Five runs chosen with Ctrl+A are asked about before their logs open (No opens none, Yes all
// five); DNA-Seq > Hide all leaves only the RNA-Seq run, and a browser closed and opened again
// shows the same choice; the table's own menu offers Tablet, which says it cannot show a
// Cufflinks run; a run folder gone from the disk cannot be opened and says so; Delete Runs asks
// first, and Cancel keeps the run while OK takes its folder off the disk.
TEST_F(DataBrowserRoad, LargeSelectionsFiltersAndDeletionAskFirst)
{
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

    clickRow(browser, 0);
    xdotool({"key", "ctrl+a"});
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    ASSERT_TRUE(answerBox("Large Selection Warning", "Escape")) << readFile(companionLog());
    clickIn(browser, kOpenLogFiles.first, kOpenLogFiles.second);
    ASSERT_TRUE(answerBox("Large Selection Warning", "Return")) << readFile(companionLog());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (countOf(readFile(opened), "\n") < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    const std::string logs = readFile(opened);
    EXPECT_EQ(countOf(logs, "\n"), 5u) << "No opened nothing, Yes each of the five:\n" << logs;
    EXPECT_NE(logs.find((runFolder("Maq", "c-maq") / "Maq.log").string()), std::string::npos) << logs;

    const fs::path store = folder_ / "config" / "brindleworks" / "CorvantServer.conf";
    openFilterMenu(browser, kDnaSeqMenu, "Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"0,1,1,1,1,1,0,0,1,0,0,0\"")) << readFile(store);
    rootShot("data-browser-runs-1"); // "1 Runs": the Cufflinks run alone

    clickIn(browser, kCloseButton.first, kCloseButton.second);
    ASSERT_TRUE(windowGone(kRunsBrowser));
    browser = openBrowser(2);
    ASSERT_FALSE(browser.empty());
    rootShot("data-browser-runs-2"); // the same choice in the new window
    openFilterMenu(browser, kDnaSeqMenu, "Up Up");
    EXPECT_TRUE(waitForFileText(store, "ExternalDataBrowserSettings=\"1,1,1,1,1,1,1,1,1,1,1,1\"")) << readFile(store);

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
    EXPECT_EQ(countOf(readFile(opened), "\n"), 5u) << "nothing more was opened";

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
    rootShot("data-browser-runs-3");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
