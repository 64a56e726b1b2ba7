// A click on another window while a modal dialog runs, as a person makes one: the window system
// must not swallow it, leaving the window clicked behind the read's window and bringing the read's
// window forward again when the dialog ends. The dialog comes forward and keeps the keys, and
// the project window clicked is the one in front once the dialog ends.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverModalClick : public ReadweaverToolProcess {
protected:
    // The X window that has the keyboard, once it is `window` (within ten seconds); the last one
    // seen otherwise.
    std::string activeWindowBecomes(const std::string& window)
    {
        std::string active;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            int status = -1;
            active = firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"}, &status));
            if (active == window)
                break;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return active;
    }
};

TEST_F(ReadweaverModalClick, AClickBehindADialogBringsTheDialogForwardAndTheWindowBehindIt)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("modal-click", "read-1 a read", "ACGTACGTTTGACCA", editor));
    // The project window's Rename Item… runs its dialog over the project window, the read's
    // window behind them.
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Rename Item"));
    ASSERT_TRUE(waitForText(log_, "shown \"Name\"")) << readFile(log_);
    const std::string dialog = windowNamed("Name");
    ASSERT_FALSE(dialog.empty());
    ASSERT_EQ(activeWindowBecomes(dialog), dialog) << readFile(log_);

    // A click on the read's window, below the project window: the program hears it (the window
    // system no longer swallows it), and the dialog is in front with the keyboard.
    const std::string down = "in \"read-1\"";
    const int downs = occurrences(log_, down);
    clickAt("read-1", 60, 450);
    ASSERT_TRUE(waitForMore(log_, down, downs)) << readFile(log_);
    EXPECT_EQ(activeWindowBecomes(dialog), dialog) << readFile(log_);
    // The shot waits until the program has drawn the dialog.
    screenshot("modal-click-1.png");

    // The dialog keeps the keys and ends with Escape, the name unchanged; the read's window,
    // clicked while it ran, is the one in front.
    xdotool({"type", "x"});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
    EXPECT_EQ(activeWindowBecomes(editor), editor) << readFile(log_);
    EXPECT_EQ(eventually({"get", "name", "window", "1"}, "read-1"), "read-1") << readFile(log_);
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "read-1");
    screenshot("modal-click-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Clicks in a dialog's text field, as a person makes them: two quick clicks on a word select it,
// and typing replaces it; two clicks on the same place a while apart only place the caret there,
// and typing goes in between. The field times each click when the window system saw it.
TEST_F(ReadweaverModalClick, ClicksInTheNameFieldSelectAWordOnlyWhenTheyAreADoubleClick)
{
    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">read-1\nACGTACGTTTGACCA\n";
    ASSERT_NO_FATAL_FAILURE(launchForTools("name-field-clicks"));
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);

    const std::string typed = "alpha betabetabeta gamma";
    const struct {
        const char* name;
        std::chrono::milliseconds apart;  // between the two clicks
        std::string then;                 // typed after them
        bool word;                        // whether the middle word was selected
    } cases[] = {
        {"a double click", 0ms, "delta", true},
        {"two clicks 0.8 s apart", 800ms, "X", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "Untitled Project");
        ASSERT_EQ(client({"get", "selected", "fragment", "1"}), "true");
        const int shown = occurrences(log_, "shown \"Name\"");
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Rename Item"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Name\"", shown)) << readFile(log_);
        const std::string dialog = windowNamed("Name");
        ASSERT_FALSE(dialog.empty());
        xdotool({"windowactivate", "--sync", dialog});
        (void)client({"count", "fragments"});
        // The name comes selected: what is typed replaces it.
        xdotool({"type", "--delay", "10", typed});
        // Inside the middle word, whatever the field's character width (it starts 15 pixels in,
        // the word spans its characters 6 to 18).
        auto [x, y] = contentPoint(log_, "Name", 92, 36);
        pointerTo(x, y);
        if (c.apart == 0ms) {
            xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        } else {
            xdotool({"click", "1"});
            // The test: the two clicks that far apart.
            std::this_thread::sleep_for(c.apart);

            xdotool({"click", "1"});
        }
        xdotool({"type", "--delay", "10", c.then});
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("Name")) << readFile(log_);
        const std::string name = client({"get", "name", "fragment", "1"});
        if (c.word) {
            EXPECT_EQ(name, "alpha delta gamma");
        } else {
            // Typed in at the caret, inside the middle word.
            const size_t at = name.find(c.then);
            ASSERT_NE(at, std::string::npos) << name;
            EXPECT_GT(at, 6u) << name;
            EXPECT_LT(at, 18u) << name;
            EXPECT_EQ(std::string(name).erase(at, c.then.size()), typed) << name;
        }
        EXPECT_EQ(eventually({"get", "name", "fragment", "1"}, name), name);
    }
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
