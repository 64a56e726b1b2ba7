// Readweaver's windows as frames of the desktop's window manager: the project window opens wide
// enough for its whole toolbar, Maximize (a double click on the title bar) enlarges what the
// program draws and not only the frame, and a saved project opens again at the size it was saved
// with. The contig editor opens at a usable size, keeps the keys after the person went to another
// window and back, and Ctrl+W closes it alone while Ctrl+Shift+W is the project's. Judged by the
// X server's pixels and the program's report of where its windows lie.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// Where the program last said a window's content lies and how large it is.
struct Placed {
    int x = 0, y = 0, width = 0, height = 0;
};

Placed lastPlace(const fs::path& log, const std::string& title)
{
    const std::string marker = "content \"" + title + "\" at ";
    const std::string text = readFile(log);
    const std::size_t at = text.rfind(marker);
    Placed placed;
    if (at == std::string::npos)
        return placed;
    std::istringstream line(text.substr(at + marker.size()));
    std::string size;
    line >> placed.x >> placed.y >> size >> placed.width >> placed.height;
    return placed;
}

// Waits until the program says the window's content is at least that large.
Placed waitForSize(const fs::path& log, const std::string& title, int width, int height, std::chrono::seconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Placed placed = lastPlace(log, title);
    while ((placed.width < width || placed.height < height) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms); // the look period of this deadline wait
        placed = lastPlace(log, title);
    }
    return placed;
}

class ReadweaverDesktopFrames : public ReadweaverContigRoad {
protected:
    // A double click on the window's title bar, which the window manager answers with Maximize.
    void doubleClickTitleBar(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area client;
        ASSERT_TRUE(screen.place(screen.find(title), &client)) << title;
        pointerTo(client.x + client.width / 2, client.y - 8);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    }
    // How many colours the screen shows in a part of a window's content (left, top from it).
    int coloursIn(const std::string& title, int left, int top, int width, int height)
    {
        const Placed content = lastPlace(log_, title);
        ScreenPixels::XScreen screen;
        return screen.colours(ScreenPixels::Area{content.x + left, content.y + top, width, height}, 1);
    }
};

// The project window: every toolbar button shows at the opening width (the last, A+, ends it);
// Maximize makes the program draw its content (the size box in the corner) at the new size, with
// the toolbar still whole; the maximized size is what the project opens at after a save.
TEST_F(ReadweaverDesktopFrames, TheProjectWindowFitsItsToolbarMaximizesAndOpensAtItsSavedSize)
{
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("frames-project").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    const Placed opened = lastPlace(log_, "sample.rwp");
    // The toolbar ends with the A+ button and a gap: no button crosses the window's edge. The
    // screen shows the toolbar once the program's drawing has reached the X server, which may be
    // a moment after the picture is written.
    int lastButton = 1;
    for (const auto drawn = std::chrono::steady_clock::now() + 5s;
         (lastButton = coloursIn("sample.rwp", opened.width - 30, 5, 25, 20)) <= 1 && std::chrono::steady_clock::now() < drawn;)
        std::this_thread::sleep_for(20ms); // the look period of this deadline wait
    EXPECT_EQ(coloursIn("sample.rwp", opened.width - 3, 2, 3, 26), 1) << "a toolbar button is cut off at " << opened.width;
    EXPECT_GT(lastButton, 1) << "the toolbar's last button is not there";

    // The window manager may take a double click made while it is busy for two single ones.
    Placed maximized;
    for (int attempt = 0; attempt < 3 && maximized.width < 1200; ++attempt) {
        doubleClickTitleBar("sample.rwp");
        maximized = waitForSize(log_, "sample.rwp", 1200, 900, 5s);
    }
    ASSERT_GE(maximized.width, 1200) << readFile(log_);
    // The size box, drawn by the program in the content's bottom right corner, once the X server
    // shows the drawing at the new size.
    const int sizeBox = measureUntil([&] { return coloursIn("sample.rwp", maximized.width - 16, maximized.height - 16, 16, 16); },
                                     [](int colours) { return colours > 1; });
    screenshot("frames-project-1.png");
    EXPECT_GT(sizeBox, 1) << "the content was not drawn at the maximized size\n" << readFile(log_);
    EXPECT_GT(coloursIn("sample.rwp", opened.width - 30, 5, 25, 20), 1) << "the toolbar lost its last button";

    // A change (a read renamed) to save, then Ctrl+S and Ctrl+Q; started again on the file.
    EXPECT_EQ(client({"set-name", "lone one", "fragment", "lone read"}), "");
    ASSERT_TRUE(activate(window_, "sample.rwp"));
    // The save runs in the key's handler: it has written the file once the program has handled it.
    ASSERT_TRUE(keyAndAnswered("sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    const fs::path again = folder_ / "again.log";
    launchOn(project_, again, {"XDG_RUNTIME_DIR=" + runtime_.string()});
    ASSERT_TRUE(waitForText(again, "shown \"sample.rwp\"")) << readFile(again);
    // Once the program says the content is about as large as it was saved (the window manager
    // places the window after the program has shown it), or after ten seconds.
    const Placed reopened = waitForSize(again, "sample.rwp", maximized.width - 12, maximized.height - 30, 10s);
    EXPECT_NEAR(reopened.width, maximized.width, 12) << readFile(again);
    EXPECT_NEAR(reopened.height, maximized.height, 30) << readFile(again);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(again);
    expectCleanExit(again);
}

// The contig editor opens large enough to work in; typed bases reach its rows after the person went
// to the project window and came back; Ctrl+W closes the editor and leaves the project open.
TEST_F(ReadweaverDesktopFrames, TheContigEditorOpensUsableKeepsItsKeysAndClosesAlone)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("frames-editor").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    const Placed opened = waitForSize(log_, kEditorTitle, 800, 450, 5s);
    EXPECT_GE(opened.width, 800) << readFile(log_);
    EXPECT_GE(opened.height, 450) << readFile(log_);

    // Read 1's fourth base (T) selected with a click; the project window brought forward and
    // the editor again, by the window manager (as a click on their frames would).
    auto [x, y] = cellPoint(1, 3);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, x, y));
    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(activate(editor, kEditorTitle));
    xdotool({"type", "c"});
    const std::string typed = "ACGCACGTTTGACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, typed), typed) << readFile(log_);

    // The key's handler closes what it closes: once the program has handled it, the project
    // window would be gone too.
    ASSERT_TRUE(keyAndAnswered(kEditorTitle, "ctrl+w"));
    EXPECT_TRUE(windowGone(kEditorTitle)) << readFile(log_);
    EXPECT_FALSE(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^sample\\.rwp$"}).empty()) << "the project closed";
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}


// A refrigerator's window opens at its own size, not at the size of the icon double-clicked.
TEST_F(ReadweaverDesktopFrames, ARefrigeratorWindowOpensAtAUsableSize)
{
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("frames-fridge").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    // Every item into a new refrigerator: the contig cannot go (Return continues with the read)
    // and the refrigerator's name is asked for; it is then the second row, below the contig.
    EXPECT_EQ(client({"menu", "Select All Items"}), "");
    std::thread put([this] { (void)client({"menu", "Put into Refrigerator"}); });
    const bool warned = waitForAlert(log_, 0);
    answerAlertWithReturn();
    const bool asked = waitForText(log_, "shown \"Name\"");
    // The name once the dialog has the activation: typed before, it reached the window behind.
    EXPECT_TRUE(asked && activate(shownWindowNamed("Name"), "Name")) << readFile(log_);
    xdotool({"type", "--delay", "20", "Fridge"});
    xdotool({"key", "Return"});
    put.join();
    ASSERT_TRUE(warned && asked) << readFile(log_);
    EXPECT_EQ(eventually({"count", "refrigerators"}, "1"), "1") << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    auto [x, y] = contentPoint(log_, "sample.rwp", 25, 74 + 16);
    pointerTo(x, y);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Fridge\"")) << readFile(log_);
    const Placed opened = waitForSize(log_, "Fridge", 400, 250, 5s);
    EXPECT_GE(opened.width, 400) << readFile(log_);
    EXPECT_GE(opened.height, 250) << readFile(log_);
    screenshot("frames-fridge-1.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

}  // namespace
