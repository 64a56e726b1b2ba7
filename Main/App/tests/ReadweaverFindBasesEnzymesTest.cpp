// The find dialogs of a sequence window as a person leaves them and fills them: Project > Find
// Bases… and Display > Find Amino Acids… chosen by name, an enzyme taken from the menu beside the
// pattern field or named through its "Other…" item, a typed pattern turned by Rev. Complement,
// Return for Find Next, and a click on the read's own window, which ends a find dialog and goes on
// to that window; the window's close button then ends the dialog and leaves the window open, and
// its menu bar, opened and left, leaves the dialog as it was. A plain modal dialog (Genetic
// Code) stays up through such a click. Each change is read back over the scripting socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <X11/Xlib.h>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

// What the window manager's close button sends a window: WM_DELETE_WINDOW.
void askWindowToClose(const std::string& window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ::Window(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", 0));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, 0, NoEventMask, &event);
    XCloseDisplay(display);
}


// The close and minimise buttons the window system offers a window, from its _MOTIF_WM_HINTS
// ("= flags, functions, decorations, ..."): the functions field lists them (close 32, minimise 8),
// or, with its first bit set, lists the ones taken away; no field offers every button.
struct OfferedButtons {
    bool close = true;
    bool minimise = true;
};
OfferedButtons offeredButtons(const std::string& window)
{
    const std::string hints = run({"/usr/bin/xprop", "-id", window, "_MOTIF_WM_HINTS"});
    const std::size_t equals = hints.find(" = ");
    if (equals == std::string::npos)
        return {};
    std::istringstream fields(hints.substr(equals + 3));
    unsigned long flags = 0, functions = 0;
    char comma = 0;
    fields >> std::hex >> flags >> comma >> functions;
    if (!(flags & 1))
        return {};
    const bool inverted = (functions & 1) != 0;
    return {((functions & 32) != 0) != inverted, ((functions & 8) != 0) != inverted};
}

class ReadweaverFindDialogs : public ReadweaverToolProcess {
protected:
    void openFindBases()
    {
        const int shown = occurrences(log_, "shown \"Find Bases\"");
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "Project", "Find Bases"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Find Bases\"", shown)) << readFile(log_);
        xdotool({"windowactivate", "--sync", windowNamed("Find Bases")});
    }

    // The enzyme menu beside a pattern field (the first one's at 382, 24 in the dialog), walked to
    // the item by name.
    void chooseEnzyme(const std::string& item, const std::string& dialog = "Find Bases", int v = 24)
    {
        const std::string opened = "menu \"Enzymes\" open";
        const int before = occurrences(log_, opened);
        clickAt(dialog, 382, v);
        ASSERT_TRUE(waitForMore(log_, opened, before)) << readFile(log_);
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "Enzymes", item, &why)) << why << "\n" << readFile(log_);
        const std::string chose = "menu \"Enzymes\" chose " + item;
        const int chosen = occurrences(log_, chose);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, chose, chosen)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, chose));
    }

    // "Other…" and a name typed into the naming dialog, taken with Return.
    void nameEnzyme(const std::string& name)
    {
        const int shown = occurrences(log_, "shown \"Name\"");
        ASSERT_NO_FATAL_FAILURE(chooseEnzyme("Other"));
        ASSERT_TRUE(waitForMore(log_, "shown \"Name\"", shown)) << readFile(log_);
        // The name once the dialog has the activation: typed before, it reached the window behind.
        ASSERT_TRUE(activate(shownWindowNamed("Name"), "Name"));
        xdotool({"type", "--delay", "40", name});
        xdotool({"key", "Return"});
    }

    std::string bases() { return client({"get", "bases", "fragment", "1"}); }
};

TEST_F(ReadweaverFindDialogs, EnzymeSitesFillTheFieldAndAClickElsewhereEndsTheFind)
{
    // A BamHI site at bases 5 to 10, an EcoRI site at 13 to 18.
    const std::string original = "ACGTGGATCCAAGAATTCGGTTACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("find-enzymes", "read-1 a read with a BamHI and an EcoRI site", original, editor));

    // The project window's Find Sequence… (Add To Selection All Items Containing) has a menu beside
    // each field: with BamHI's and EcoRI's sites, Deselect (at 205, 190) takes the read out of the
    // selection; with NotI's in the second field, Select finds no read holding both.
    const std::string adding = "Add To Selection All Items Containing";
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Untitled Project", "Project", "Find Sequence"));
    ASSERT_TRUE(waitForText(log_, "shown \"" + adding + "\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed(adding)});
    ASSERT_EQ(client({"get", "selected", "fragment", "read-1"}), "true");
    ASSERT_NO_FATAL_FAILURE(chooseEnzyme("BamHI", adding, 24));
    ASSERT_NO_FATAL_FAILURE(chooseEnzyme("EcoRI", adding, 52));
    clickAt(adding, 205, 190);
    ASSERT_NO_FATAL_FAILURE(chooseEnzyme("NotI", adding, 52));
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(adding)) << readFile(log_);
    EXPECT_EQ(eventually({"get", "selected", "fragment", "read-1"}, "false"), "false") << readFile(log_);
    xdotool({"windowactivate", "--sync", editor});

    // The read's Edit menu, opened and left while the dialog is up, leaves the dialog in front.
    // BamHI from the menu puts GGATCC into the field, and Find Next selects it.
    ASSERT_NO_FATAL_FAILURE(openFindBases());
    ASSERT_NO_FATAL_FAILURE(openMenu("read-1", "Edit"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForText(log_, "menu \"Edit\" closed without a choice")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseEnzyme("BamHI"));
    screenshot("find-enzymes-1.png");
    xdotool({"key", "Return"});
    // A click on the read's window presses Done, and the window takes the click: the letter typed
    // next replaces the match there.
    const int clicks = occurrences(log_, "mouse down at ");
    clickAt("read-1", 200, 60);
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);
    EXPECT_GT(occurrences(log_, "mouse down at "), clicks);
    xdotool({"type", "n"});
    const std::string first = "ACGTNAAGAATTCGGTTACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, first), first) << readFile(log_);

    // The read's close button while the dialog is up ends the dialog and leaves the window open:
    // the dialog runs on the window's behalf.
    ASSERT_NO_FATAL_FAILURE(openFindBases());
    ASSERT_NO_FATAL_FAILURE(askWindowToClose(editor));
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);
    // The socket answers from the run loop once the close has been handled: the window would be
    // gone by then.
    EXPECT_EQ(bases(), first);
    EXPECT_FALSE(windowNamed("read-1").empty());

    // A name the enzyme table lacks: the alert, and the field keeps what it had.
    ASSERT_NO_FATAL_FAILURE(openFindBases());
    const int alerts = alertsSaying(log_);
    ASSERT_NO_FATAL_FAILURE(nameEnzyme("NoSuchI"));
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    screenshot("find-enzymes-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // Any enzyme of the table by name, case ignored: EcoRI's GAATTC, found from the first base.
    ASSERT_NO_FATAL_FAILURE(nameEnzyme("ecori"));
    // Find once the naming dialog has gone and the program has put the site into the field.
    ASSERT_TRUE(windowGone("Name")) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Find Bases"), "Find Bases"));
    clickAt("Find Bases", 295, 150);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"type", "w"});
    const std::string second = "ACGTNAAWGGTTACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, second), second) << readFile(log_);

    // Rev. Complement turns the typed GGTAACC into GGTTACC, which Find takes from the first base.
    ASSERT_NO_FATAL_FAILURE(openFindBases());
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "ggtaacc"});
    ASSERT_TRUE(clickAndWait("Find Bases", 367, 60));
    screenshot("find-enzymes-3.png");
    clickAt("Find Bases", 295, 150);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"type", "k"});
    const std::string third = "ACGTNAAWKA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, third), third) << readFile(log_);

    // Find Amino Acids ends the same way.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "Display", "Find Amino Acids"));
    ASSERT_TRUE(waitForText(log_, "shown \"Find Amino Acids\"")) << readFile(log_);
    clickAt("read-1", 200, 60);
    ASSERT_TRUE(windowGone("Find Amino Acids")) << readFile(log_);

    // A plain modal dialog holds the program through a click on another window, and Done still
    // ends it.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "Display", "Genetic Code"));
    ASSERT_TRUE(waitForText(log_, "shown \"Genetic Code\"")) << readFile(log_);
    clickAt("read-1", 200, 60);
    // Nothing shows that a click was refused: the dialog is given a second to close wrongly.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(windowNamed("Genetic Code").empty());
    screenshot("find-enzymes-4.png");
    clickAt("Genetic Code", 302, 338);
    ASSERT_TRUE(windowGone("Genetic Code")) << readFile(log_);
    EXPECT_EQ(bases(), third);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// While a find dialog (Find Bases, Find Amino Acids, the project window's Find) is up the other
// windows offer neither a close nor a minimise button, and the dialog a close button; once it ends (Escape, or a click on the read's window, presses Done) every
// window offers both again. The
// buttons are read from what the window system is told of each window (the suite's openbox reads
// that only when a window is mapped, so its frames keep their buttons meanwhile).
TEST_F(ReadweaverFindDialogs, OtherWindowsLoseTheirBoxesWhileAFindDialogIsUp)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("find-boxes", "read-1 a read", "ACGTGGATCCAAGAATTCGGTTACCA", editor));
    const std::string project = windowNamed("Untitled Project");
    ASSERT_FALSE(project.empty()) << readFile(log_);
    // Whether the window comes to offer (or not) both buttons within a few seconds.
    const auto offers = [](const std::string& window, bool both) {
        for (int tries = 0; tries < 50; ++tries) {
            const OfferedButtons buttons = offeredButtons(window);
            if (buttons.close == both && buttons.minimise == both)
                return true;
            std::this_thread::sleep_for(100ms); // the look period of this five-second wait
        }
        return false;
    };
    for (const std::string& window : {editor, project})
        EXPECT_TRUE(offers(window, true)) << window;

    const auto whileUp = [&](const std::string& dialog, const std::string& shot, const std::function<void()>& end) {
        for (const std::string& window : {editor, project})
            EXPECT_TRUE(offers(window, false)) << dialog << " " << window << "\n" << readFile(log_);
        screenshot(shot);
        EXPECT_TRUE(offeredButtons(windowNamed(dialog)).close) << dialog;
        end();
        ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
        for (const std::string& window : {editor, project})
            EXPECT_TRUE(offers(window, true)) << dialog << " " << window << "\n" << readFile(log_);
    };
    ASSERT_NO_FATAL_FAILURE(openFindBases());
    ASSERT_NO_FATAL_FAILURE(whileUp("Find Bases", "find-boxes-1.png", [&] { xdotool({"key", "Escape"}); }));
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("read-1", "Display", "Find Amino Acids"));
    ASSERT_TRUE(waitForText(log_, "shown \"Find Amino Acids\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Find Amino Acids")});
    ASSERT_NO_FATAL_FAILURE(whileUp("Find Amino Acids", "find-boxes-2.png", [&] { clickAt("read-1", 200, 60); }));
    // The find item dialog, Ctrl+F over the project window.
    xdotool({"windowactivate", "--sync", project});
    xdotool({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(waitForText(log_, "shown \"Find\"")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(whileUp("Find", "find-boxes-3.png", [&] { xdotool({"key", "Escape"}); }));

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
