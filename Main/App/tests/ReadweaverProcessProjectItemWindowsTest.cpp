// The project window's item views as a person meets them when windows open for items and when the
// selection changes:
// - six items selected (Project > Select All Items) and a double-click on one: the question "Do
//   you want to open an editor window for each of the 6 selected items?" comes first (Cancel opens
//   nothing, Open opens six); Project > Get Info asks the same of info windows, and its box, ticked,
//   keeps the question away from then on, in the preference file too. The windows must not open
//   at once, six on top of each other;
// - the icon view's header: "(3 items selected)" goes when a click on the empty area empties the
//   selection, not at the next arrangement;
// - new sequences named after the pattern typed on the New Project page of the Preferences dialog;
//   the bases typed into one are kept as its experimental data when its window closes, if asked.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

const char* const kSixItemNames[] = {"seq-a", "seq-b", "seq-c", "seq-d", "seq-e", "seq-f"};

class ProjectItemWindowsRoad : public ReadweaverProcess {
protected:
    void startWithItems(const std::string& shotName, std::size_t count)
    {
        ASSERT_NO_FATAL_FAILURE(saveFilledProject(project_, [count](CProject& project, CPersistentAlignment& root) {
            for (std::size_t at = 0; at < count; ++at)
                (void)addRead(project, root, kSixItemNames[at], "ACGTACGTTTGACCAGTTAC");
        }));
        shotName_ = shotName;
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, shotName);
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }
    void shot() { screenshot(shotName_ + "-" + std::to_string(++shots_) + ".png"); }
    void inProjectWindow(const std::string& menu, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", menu, item));
    }
    // How many windows whose titles start with the prefix have been shown so far.
    int shownStartingWith(const std::string& prefix) { return occurrences(log_, "shown \"" + prefix); }
    // Waits until `count` such windows have been shown; false at the deadline.
    bool waitForShown(const std::string& prefix, int count, std::chrono::seconds limit = 30s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (shownStartingWith(prefix) < count)
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            else
                std::this_thread::sleep_for(100ms);
        return true;
    }
    // The question of dialog 5002, once it has come (the count of its showings goes past `before`).
    void expectQuestion(int before)
    {
        ASSERT_TRUE(waitForMore(log_, "shown \"" + std::string(kQuestion) + "\"", before, 30s)) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(kQuestion), kQuestion));
    }
    // Its buttons and box, in the dialog's content.
    void answer(bool open, bool dontAskAgain)
    {
        if (dontAskAgain) {
            ASSERT_TRUE(clickAndWait(kQuestion, 20, 73));
        }
        shot();
        if (open)
            clickAt(kQuestion, 365, 100);
        else
            clickAt(kQuestion, 265, 100);
        ASSERT_TRUE(windowGone(kQuestion)) << readFile(log_);
    }
    // Whether the script's question gets that answer within ten seconds.
    bool answersInTime(const std::vector<std::string>& words, const std::string& wanted)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (scriptClient(runtime_, words) != wanted)
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            else
                std::this_thread::sleep_for(200ms);
        return true;
    }
    int questions() { return occurrences(log_, "shown \"" + std::string(kQuestion) + "\""); }
    void quit()
    {
        EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
        expectCleanExit();
    }

    static constexpr const char* kQuestion = "Open Windows";
    fs::path runtime_;
    std::string window_, shotName_;
    int shots_ = 0;
};

TEST_F(ProjectItemWindowsRoad, MoreThanThreeWindowsAreAskedForFirst)
{
    ASSERT_NO_FATAL_FAILURE(startWithItems("many-windows", 6));
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "Select All Items"));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "seq-f"}), "true") << readFile(log_);

    // A double-click on a selected name: the question, and Cancel opens nothing.
    int before = questions();
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_NO_FATAL_FAILURE(expectQuestion(before));
    const std::size_t cancelled = logMark(log_);
    ASSERT_NO_FATAL_FAILURE(answer(false, false));
    // Cancel handled: whatever it opened would be shown by now.
    ASSERT_TRUE(programTookInput(log_, cancelled, "mouse down at ", " in \"" + std::string(kQuestion) + "\""));
    EXPECT_EQ(shownStartingWith("seq-"), 0) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "seq-a"}), "true") << "the selection stays";

    // Again, and Open: an editor for each of the six.
    before = questions();
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_NO_FATAL_FAILURE(expectQuestion(before));
    ASSERT_NO_FATAL_FAILURE(answer(true, false));
    EXPECT_TRUE(waitForShown("seq-", 6)) << readFile(log_);

    // Get Info asks of info windows; the box ticked, Open.
    before = questions();
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "Get Info"));
    ASSERT_NO_FATAL_FAILURE(expectQuestion(before));
    ASSERT_NO_FATAL_FAILURE(answer(true, true));
    EXPECT_TRUE(waitForShown("Get Info - seq-", 6)) << readFile(log_);

    // The question does not come again: a new Get Info goes straight to the windows.
    before = questions();
    const int infoShowings = occurrences(log_, "menu \"Project\" chose Get Info");
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "Get Info"));
    ASSERT_TRUE(waitForMore(log_, "menu \"Project\" chose Get Info", infoShowings)) << readFile(log_);
    // The command run: a question it asked would be shown by now.
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Get Info"));
    EXPECT_EQ(questions(), before) << readFile(log_);
    quit();
    EXPECT_EQ(preferenceText("DontShowAgainOpenMultipleWindows"), "1");
}

// Three items selected in the icon view: the header names them; a click on the empty area empties
// the selection, and the header no longer says how many are selected.
TEST_F(ProjectItemWindowsRoad, TheIconHeaderForgetsAnEmptiedSelection)
{
    ASSERT_NO_FATAL_FAILURE(startWithItems("icon-header", 3));
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Display", "As Large Icons"));
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "Select All Items"));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "seq-c"}), "true") << readFile(log_);

    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.place(screen.find("sample.rwp"), &area));
    // The middle of the header strip, where the selected count is written: below the tool pane (30)
    // and the status band (16), above the strip's bottom line.
    const auto [left, top] = contentPoint(log_, "sample.rwp", 0, 0);
    const ScreenPixels::Area middle{left + area.width / 2 - 60, top + 48, 120, 11};
    const auto textInMiddle = [&](bool wanted) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        bool shown = !wanted;
        while ((shown = screen.colours(middle, 1) > 1) != wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        return shown;
    };
    EXPECT_TRUE(textInMiddle(true)) << "the header names the three selected";
    shot();

    // The empty area, well below the first row of icons.
    xdotool({"windowactivate", "--sync", window_});
    clickAt("sample.rwp", area.width / 2, 260);
    ASSERT_TRUE(answersInTime({"get", "selected", "fragment", "seq-c"}, "false")) << readFile(log_);
    EXPECT_FALSE(textInMiddle(false)) << "the header still says that items are selected";
    shot();
    quit();
}

// A name pattern typed on the New Project page names the next new sequence; the bases typed into
// it are kept as its experimental data when its window closes and the user says Keep.
TEST_F(ProjectItemWindowsRoad, NewSequencesFollowTheNamePatternOfThePreferences)
{
    ASSERT_NO_FATAL_FAILURE(startWithItems("sequence-names", 1));
    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    // The category list's rows are 18 high from 11 down: row 7 is New Project, row 8 Sound; the
    // page's items stand 180 right and 10 down.
    ASSERT_TRUE(clickAndWait("Preferences", 50, 11 + 7 * 18 + 9));
    ASSERT_TRUE(clickAndWait("Preferences", 180 + 297, 10 + 270));
    ASSERT_TRUE(keyAndWait("Preferences", "ctrl+a"));
    const std::string nameTemplate = "Clone-*";
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "60", nameTemplate});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Preferences\"", {}, 20s, int(nameTemplate.size())));
    shot();
    ASSERT_TRUE(clickAndWait("Preferences", 50, 11 + 8 * 18 + 9));
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    const int named = occurrences(log_, "shown \"Name\"");
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "New Sequence"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Name\"", named)) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Name"), "Name"));
    shot();

    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Clone-0001\"")) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime_, {"get", "name", "fragment", "1"}), "Clone-0001");

    // Bases typed into the new sequence and its window closed: the question whether they are to
    // be kept as its experimental data, and Keep (its default button). Opened again (Project >
    // Select All Items, then File > Open...), its Display > Show Experimental Data shows them in a
    // window of their own.
    ASSERT_TRUE(activate(windowNamed("Clone-0001"), "Clone-0001"));
    xdotool({"type", "--delay", "60", "acgtacgtac"});
    ASSERT_TRUE(answersInTime({"get", "bases", "fragment", "1"}, "ACGTACGTAC")) << readFile(log_);
    const int asked = alertsSaying(log_, "Keep the bases of");
    xdotool({"key", "--clearmodifiers", "ctrl+w"});
    ASSERT_TRUE(waitForAlert(log_, asked, "Keep the bases of")) << "closing asked nothing\n" << readFile(log_);
    shot();
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(windowGone("Clone-0001")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("Project", "Select All Items"));
    ASSERT_TRUE(answersInTime({"get", "selected", "fragment", "Clone-0001"}, "true")) << readFile(log_);
    const int reopened = occurrences(log_, "shown \"Clone-0001\"");
    ASSERT_NO_FATAL_FAILURE(inProjectWindow("File", "Open\u2026"));
    ASSERT_TRUE(waitForMore(log_, "shown \"Clone-0001\"", std::size_t(reopened))) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Clone-0001"), "Clone-0001"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("Clone-0001", "Display", "Show Experimental Data"));
    ASSERT_TRUE(waitForText(log_, "shown \"{Experimental Data} Clone-0001\"")) << "the typed bases were not kept\n"
                                                                               << readFile(log_);
    shot();
    quit();
    EXPECT_EQ(preferenceText("NewSequenceNameTemplate"), "Clone-*");
}

} // namespace
