// A label named on the Preferences dialog's Label & Name page outlasts the run: the
// first run types the name into the page and quits, which writes the preference file; the next
// run's Project > Label menu offers the name, and choosing it labels the selected item. (The start
// of a run applies the record's names; otherwise the page would show the menu's resource texts and
// store them back over the names.)
// And a damaged preference file at start-up: the program says so, starts with the factory
// settings, keeps the damaged file aside and writes a sound one at its quit; a file of a newer
// version of the program is told of too, and left as it is at the quit.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The first label's name field on the Label & Name page, in the dialog's content: the page lies
// at (180, 10), its label rows at (10, 10) in it, the first row's field at (64, 23), 150 wide.
constexpr int kFirstLabelFieldRight = 180 + 10 + 64 + 140;
constexpr int kFirstLabelFieldMiddle = 10 + 10 + 23 + 7;

TEST_F(ReadweaverProcess, ALabelNamedInThePreferencesIsOfferedByTheNextRun)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("label-names").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty()) << readFile(log_);
    ASSERT_TRUE(activate(preferences, "Preferences"));
    // From Settings down the General group: Auto-Save, Confidence, External Data, Label & Name,
    // each key once the program has handled the one before.
    for (int press = 0; press < 4; ++press)
        ASSERT_TRUE(keyAndWait("Preferences", "Down"));
    ASSERT_TRUE(clickAndWait("Preferences", kFirstLabelFieldRight, kFirstLabelFieldMiddle));
    // The new name once the program has taken every key of it (the Escape below closes the
    // dialog with what the field holds then).
    const std::size_t typed = logMark(log_);
    for (int press = 0; press < 12; ++press)
        xdotool({"key", "BackSpace"});
    xdotool({"type", "--delay", "40", "Sequenced"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Preferences\"", {}, 20s, 12 + 9));
    screenshot("label-names-1.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    const fs::path second = folder_ / "second.log";
    const fs::path runtime = privateRuntime();
    launchOn(project_, second, {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("label-names-next").string()});
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    window = windowNamed("sample.rwp");
    ASSERT_FALSE(window.empty()) << readFile(second);
    ASSERT_TRUE(activate(second, window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(second, "sample.rwp"));
    // Project: with the contig selected, Get Info comes after ten enabled items and Label
    // after it; its submenu opens on None, and past New Label the first label.
    ASSERT_NO_FATAL_FAILURE(openMenu(second, "sample.rwp", "Project"));
    ASSERT_TRUE(pressInMenu(second, "Project", "Down", 12));
    ASSERT_TRUE(openSubmenu(second, "Label"));
    ASSERT_TRUE(pressInMenu(second, "Label", "Down", 2));
    screenshot(second, "label-names-next-1.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(second, "menu \"Project\" chose Sequenced")) << "the label menu of the next run: " << readFile(second);
    EXPECT_TRUE(programIdleAfter(second, "menu \"Project\" chose Sequenced"));
    screenshot(second, "label-names-next-2.png");
    scriptClient(runtime, {"quit", "save"});
    expectCleanExit(second);

    // The choice labelled the selected contig, in label 1's colour.
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_NE(project->GetRootFolder(), nullptr);
    ASSERT_GE(project->GetRootFolder()->CountChildren(), 1);
    std::string label;
    std::int16_t colour = 0;
    project->GetRootFolder()->GetChild(1)->GetLabel(&label, &colour);
    EXPECT_EQ(label, "Sequenced") << readFile(second);
    EXPECT_EQ(colour, 4) << "label 1's colour";
}

fs::path PreferenceFileIn(const fs::path& folder, const std::string& name)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == name)
            return entry.path();
    return {};
}

TEST_F(ReadweaverProcess, ADamagedPreferenceFileIsToldOfKeptAsideAndReplaced)
{
    launch();
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    const fs::path file = PreferenceFileIn(folder_ / "config", "Readweaver Prefs");
    ASSERT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
    const std::string damaged(300, 'x');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second, {"RW_SCREENSHOT=" + screenshotPath("damaged-preferences").string()});
    ASSERT_TRUE(waitForText(second, "too short")) << readFile(second);
    // The alert's picture once the program has shown it, and Return once the alert has the
    // activation (answerAlertWith waits for it on the X server).
    ASSERT_TRUE(waitForText(second, "alert says")) << readFile(second);
    screenshot(second, "damaged-preferences-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    window = windowNamed("sample.rwp");
    ASSERT_FALSE(window.empty()) << readFile(second);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);

    EXPECT_EQ(readFile(file.parent_path() / "Readweaver Prefs (damaged)"), damaged) << "the damaged file kept aside";
    std::string written = readFile(file);
    ASSERT_GE(written.size(), 2266u) << "a sound file written at the quit";
    EXPECT_EQ(written.substr(0, 4), std::string("\0\0\0\x05", 4)) << "record version 5";

    // The same file as a newer version of the program would leave it (record version 6): the
    // program says so, works with the factory settings and leaves the file, and the page set-up
    // file beside it, as they were.
    written[3] = '\x06';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << written;
    const fs::path pageSetUp = file.parent_path() / "Readweaver Prefs.plist";
    ASSERT_FALSE(readFile(pageSetUp).empty()) << "the page set-up file of the quit before";
    // A comment after its end, which a rewrite would not keep.
    const std::string pageSetUpBefore = readFile(pageSetUp) + "<!-- left by a newer version -->\n";
    std::ofstream(pageSetUp, std::ios::binary | std::ios::trunc) << pageSetUpBefore;
    const fs::path third = folder_ / "third.log";
    launchOn(project_, third, {"RW_SCREENSHOT=" + screenshotPath("newer-preferences").string()});
    ASSERT_TRUE(waitForAlert(third, 0, "newer version")) << readFile(third);
    screenshot(third, "newer-preferences-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Return"));
    ASSERT_TRUE(waitForText(third, "shown \"sample.rwp\"")) << readFile(third);
    window = windowNamed("sample.rwp");
    ASSERT_FALSE(window.empty()) << readFile(third);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(third);
    EXPECT_EQ(readFile(file), written) << "the newer version's file was written over";
    EXPECT_EQ(readFile(pageSetUp), pageSetUpBefore) << "the page set-up file was written over";
}

} // namespace
