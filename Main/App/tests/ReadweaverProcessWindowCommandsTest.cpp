// The window commands the document base gives every window, as a person uses them. The Hide button
// at the end of the sequence window's map row and of the variance window's row folds the strip
// (the panes below move up into its place, judged by the X server's pixels), and the folded bar's
// grow icon brings it back as it was; before, neither row had a Hide button, so the variance
// window's strip never folded and its grow icon (10031) was out of reach. Display > Show
// Chromatogram in a sequence window whose trace window is open brings that trace window forward
// through the window command it answers itself (11025), rather than passing it to the sequence
// window, which would stay in front. The Format Ruler page's fit-to-window box, ticked, reaches a
// sequence window already open as it comes to the front: its lines fit its width, as they do in
// a window opened afterwards, and cleared, they are the page's bases per line again (before, the
// box was stored and read by nothing). The window's zoom, asked for by a script, sizes a sequence
// window to show its every row and two more, whatever its size was, and keeps its row of buttons.
// A "[Strand]" typed into the header of File > Print Options… prints as the strand the pages show.
#include "Main/App/tests/ReadweaverWindowRoad.h"
#include "Main/App/tests/RoadWaits.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Both strips are 30 pixels high. The sequence window folds its strip into a bar of 16; the
// variance window's tool pane collapses to its strip of 6, whose frame lines take 2 more.
constexpr int kToolStripHeight = 30, kSequenceFoldedBar = 16, kVarianceFoldedStrip = 8, kRowsLooked = 90;

class WindowCommands : public ReadweaverWindowRoad {
protected:
    // Whether the X server shows the window titled `title` at least `height` pixels tall within
    // ten seconds (a size the program was asked for over its socket, which it applies as its
    // loop comes round).
    static bool shownAtLeastAsTall(const std::string& title, int height)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            ScreenPixels::XScreen screen;
            ScreenPixels::Area area;
            if (screen.open() && screen.place(screen.find(title), &area) && area.height >= height)
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Folded: waits until the rows under the strip stand higher than before and answers the top
    // they have then. Not folded: waits until the whole top is as it was and answers 0. -1 when
    // neither came.
    int waitForTop(const std::string& title, const std::vector<unsigned long>& before, int width, bool folded,
                   std::vector<unsigned long>* now)
    {
        const int rows = folded ? kRowsLooked - kToolStripHeight : kRowsLooked;
        for (int tries = 0; tries < 50; ++tries) {
            int nowWidth = 0;
            *now = topRows(title, kRowsLooked, &nowWidth);
            if (nowWidth == width && now->size() == before.size()) {
                if (!folded && sameRows(*now, 0, before, 0, rows, width))
                    return 0;
                for (int top = 1; folded && top < kToolStripHeight; ++top)
                    if (sameRows(*now, top, before, kToolStripHeight, rows, width))
                        return top;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }
    // Clicks the Hide button at (hideH, 15) of `title`'s strip and expects the panes under the
    // strip to stand `folded` pixels from the top; then clicks the grow icon at (growH, growV) and
    // expects the window's top as it was.
    void expectHideAndGrow(const std::string& title, int hideH, int folded, int growH, int growV, const std::string& shots)
    {
        int width = 0;
        const std::vector<unsigned long> shown = topRows(title, kRowsLooked, &width);
        ASSERT_EQ(shown.size(), std::size_t(width * kRowsLooked)) << readFile(log_);
        clickAt(title, hideH, 15);
        std::vector<unsigned long> hidden;
        const int top = waitForTop(title, shown, width, true, &hidden);
        rootShot(shots + "-folded.png");
        EXPECT_EQ(top, folded) << "the panes under the strip moved up into its place\n" << readFile(log_);
        ASSERT_EQ(hidden.size(), shown.size());
        EXPECT_GT(changedPixels(hidden, 0, shown, 0, folded, width), std::size_t(width)) << "the strip's buttons are gone";

        clickAt(title, growH, growV);
        std::vector<unsigned long> again;
        EXPECT_EQ(waitForTop(title, shown, width, false, &again), 0) << "the strip came back as it was\n" << readFile(log_);
        rootShot(shots + "-grown.png");
    }
};

TEST_F(WindowCommands, HideEndsTheSequenceWindowsMapRow)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("window-commands-map", "read-1", "ACGTTGCAAGAATTCGTTGCAACGTAAGCTTCCTTGGATCCAA", editor));
    // The strip's first button (10 to 130): the map in place of the bases, with the map's row of
    // Bases (10 to 80), Enzymes (86 to 176), Map Options (182 to 292) and Hide (about 305 to 365).
    ASSERT_TRUE(clickAndWait("read-1", 60, 16));
    rootShot("window-commands-map-shown.png");
    // Folded, the bar's grow icon sits at its left.
    ASSERT_NO_FATAL_FAILURE(expectHideAndGrow("read-1", 328, kSequenceFoldedBar, 30, 8, "window-commands-map"));
    // The map's row came back with the strip: its Bases button shows the bases again.
    ASSERT_TRUE(clickAndWait("read-1", 45, 16));
    ASSERT_TRUE(clickAndWait("read-1", 10, 30 + 16 + 6));
    xdotool({"type", "--delay", "40", "t"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "TACGTTGCAAGAATTCGTTGCAACGTAAGCTTCCTTGGATCCAA"),
              "TACGTTGCAAGAATTCGTTGCAACGTAAGCTTCCTTGGATCCAA")
        << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(WindowCommands, HideFoldsTheVarianceWindowsStrip)
{
    std::string window;
    const std::string table = openTopSequenceTable("window-commands-variance", &window);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    const std::string title = kTopSequenceTable;
    ASSERT_TRUE(activate(table, title));
    rootShot("window-commands-variance-shown.png");
    // Hide is the row's last button (about 617 to 673), after the six of the table; the collapsed
    // strip's grow icon stands at its left.
    ASSERT_NO_FATAL_FAILURE(expectHideAndGrow(title, 645, kVarianceFoldedStrip, 12, 3, "window-commands-variance"));
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

TEST_F(WindowCommands, ShowChromatogramBringsTheOpenTraceWindowForward)
{
    std::string editor;
    const std::string name = openRealTraceRead("3100.ab1", "window-commands-trace", &editor);
    if (name.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_TRUE(chooseNamedInWindow(name, "Display", "Show Chromatogram")) << readFile(log_);
    const std::string title = "{Experimental Data} " + name;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string traceWindow = windowNamed(title);
    ASSERT_FALSE(traceWindow.empty());
    const auto active = [&] {
        std::string window = run({"/usr/bin/xdotool", "getactivewindow"});
        return window.substr(0, window.find_first_of("\r\n"));
    };
    for (int tries = 0; tries < 50 && active() != traceWindow; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(active(), traceWindow) << "the new trace window comes up in front";

    // The sequence window in front again, over the trace; the same command brings the trace window
    // there is forward, and makes no second one. Once the program has taken the activation there:
    // xdotool's activation carries no time of a person's input, so the program's own request to
    // bring the new trace window forward, handled late by a loaded window manager, can still take
    // it back, where a person's click would outrank it.
    ASSERT_TRUE(activate(editor, name));
    ASSERT_EQ(active(), editor);
    ASSERT_TRUE(chooseNamedInWindow(name, "Display", "Show Chromatogram")) << readFile(log_);
    for (int tries = 0; tries < 50 && active() != traceWindow; ++tries)
        std::this_thread::sleep_for(100ms);
    rootShot("window-commands-trace.png");
    EXPECT_EQ(active(), traceWindow) << "the trace window came forward\n" << readFile(log_);
    EXPECT_EQ(countOf(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", wholeTitlePattern(title)}), "\n"), 1u);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(WindowCommands, TheFitToWindowBoxRefitsAnOpenSequenceWindowAsItComesForward)
{
    std::string bases;
    for (int group = 0; group < 30; ++group)
        bases += "ACGTTGCAAC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("window-commands-fit", "read-1", bases, editor));
    // A letter typed one line down from the first base (the first line right under the strip and
    // the header, no ruler in a new user's window) lands after the first line's bases: where, is
    // the length of the window's lines.
    const auto lineLength = [&](char letter) {
        const std::string before = client({"get", "bases", "fragment", "1"});
        EXPECT_TRUE(activate(editor, "read-1"));
        EXPECT_TRUE(clickAndWait("read-1", 10, 30 + 16 + 6));
        xdotool({"key", "Down"});
        xdotool({"type", std::string(1, letter)});
        std::string after = before;
        for (int tries = 0; tries < 50 && (after = client({"get", "bases", "fragment", "1"})).size() == before.size(); ++tries)
            std::this_thread::sleep_for(100ms);
        std::size_t at = 0;
        while (at < before.size() && before[at] == after[at])
            ++at;
        return after.size() == before.size() + 1 ? int(at) : -1;
    };
    const int opened = lineLength('t');
    EXPECT_EQ(opened, 40) << "the Format Ruler page's bases per line\n" << readFile(log_);

    // Preferences over the sequence window open at Format Ruler; the box (item 6, in the page area
    // that starts at 180, 10) clicked, then OK.
    const auto clickFitBox = [&](const std::string& shot) {
        xdotool({"windowactivate", "--sync", editor});
        const int dialogs = occurrences(log_, "shown \"Preferences\"");
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForMore(log_, "shown \"Preferences\"", dialogs)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "shown \"Preferences\""));
        ASSERT_TRUE(clickAndWait("Preferences", 180 + 20, 10 + 301));
        rootShot(shot);
        clickAt("Preferences", 550, 395);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    };
    ASSERT_NO_FATAL_FAILURE(clickFitBox("window-commands-fit-ticked.png"));

    // Back in front, the window's lines fill its width: more bases a line, whole groups of ten.
    const int fitted = lineLength('g');
    rootShot("window-commands-fit-fitted.png");
    EXPECT_GT(fitted, opened + 10) << readFile(log_);
    EXPECT_EQ(fitted % 10, 0) << fitted;

    // Closed (the question whether its bases become its experimental data answered No) and opened
    // again, the window fits its lines from the start.
    ASSERT_TRUE(keyAndWait("read-1", "ctrl+w"));
    // Ctrl+W handled: the window is gone, or the question waits for its answer.
    if (!alertOnScreen().empty()) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    }

    ASSERT_TRUE(windowGone("read-1")) << readFile(log_);
    const int shown = occurrences(log_, "shown \"read-1\"");
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForMore(log_, "shown \"read-1\"", shown)) << readFile(log_);
    // The closed window's X window may linger unmapped under the same name: the shown one.
    editor = searchWindow({"--sync", "--onlyvisible", "--name", wholeTitlePattern("read-1")});
    EXPECT_EQ(lineLength('c'), fitted) << readFile(log_);

    // The box cleared: the lines are the page's 40 bases again.
    ASSERT_NO_FATAL_FAILURE(clickFitBox("window-commands-fit-cleared.png"));
    EXPECT_EQ(lineLength('a'), opened) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(WindowCommands, TheZoomShowsEveryRowOfTheSequenceWindow)
{
    // 50 rows of 40 bases.
    std::string bases;
    for (int i = 0; i < 2000; ++i)
        bases += "ACGT"[(i * 7 + i / 13) % 4];
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("window-commands-zoom", "read-1", bases, editor));
    ASSERT_EQ(client({"get", "name", "window", "1"}), "read-1");
    const auto zoomedFrom = [&](const std::string& bottom, const std::string& rightEdge) {
        EXPECT_EQ(client({"set-bounds", "80", "40", bottom, rightEdge, "window", "1"}), "");
        EXPECT_EQ(client({"set", "pzum", "true", "window", "1"}), "");
        std::istringstream bounds(client({"get", "pbnd", "window", "1"}));
        int top = 0, left = 0, low = 0, right = 0;
        bounds >> top >> left >> low >> right;
        return std::pair<int, int>{right - left, low - top};
    };
    const auto [lowWidth, lowHeight] = zoomedFrom("300", "440");
    const auto [tallWidth, tallHeight] = zoomedFrom("700", "900");
    EXPECT_TRUE(shownAtLeastAsTall("read-1", tallHeight)) << readFile(log_);
    rootShot("window-commands-zoom.png");
    EXPECT_EQ(lowHeight, tallHeight) << "the zoomed height follows the rows, not the window's own";
    EXPECT_EQ(lowWidth, tallWidth);
    EXPECT_GT(lowHeight, 700) << "50 rows and two more are taller than the window was";
    EXPECT_LT(lowHeight, 1000) << "and shorter than the screen, which the zoom filled before";
    // A line of 40 bases is narrower than the row of buttons, which the zoom does not cut: the row
    // ends with Hide at 692.
    EXPECT_GE(lowWidth, 692) << readFile(log_);
    EXPECT_LT(lowWidth, 800);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(WindowCommands, TheStrandInThePageHeaderSaysWhichStrandIsPrinted)
{
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("window-commands-strand", "read-1", "ACGTTGCAACGTAAGGCCTTACGTTGCAAC", editor));
    // The header field (84 to 520, 12 to 44) takes the new text; OK.
    ASSERT_TRUE(chooseNamedInWindow("read-1", "File", "Print Options\xE2\x80\xA6")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Print Options"), "Print Options"));
    // The dialog's loop does not sleep while it is up: the field's clicks and keys are waited for
    // as they come to the dialog.
    const std::size_t clicked = logMark(log_);
    clickAt("Print Options", 300, 28);
    ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Print Options\""));
    const std::string header = "[Strand], page <page>";
    const std::size_t typed = logMark(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "30", header});
    ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Print Options\"", int(header.size()) + 1));
    rootShot("window-commands-strand-options.png");
    clickAt("Print Options", 480, 430);
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);
    // Turned round, the read is stored complemented.
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseNamedInWindow("read-1", "Project", "Reverse Complement")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GTTGCAACGTAAGGCCTTACGTTGCAACGT"), "GTTGCAACGTAAGGCCTTACGTTGCAACGT")
        << readFile(log_);
    const std::string printed = printFrontWindow(editor, documents / "read-1.pdf");
    EXPECT_NE(printed.find("Complemented sequence, page 1"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("[Strand]"), std::string::npos) << printed;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
