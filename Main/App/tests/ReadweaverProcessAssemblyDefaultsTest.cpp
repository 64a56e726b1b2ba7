// The assembly parameters new blank projects start from, as a person sets them and changes
// preference files: Preferences > New Project > "Default Assembly Parameters…" raises the minimum
// overlap, then another preference file of the program is opened from the desktop, and becomes
// the current one. The file left keeps the new overlap, and the adopted one keeps
// its own (its values are what the defaults dialog and new projects then work with); the Label
// menu takes the adopted file's label names, and what a page changes afterwards goes into the
// adopted file at the quit.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// In the Preferences dialog's content: the category list's rows are 18 high from 11, New Project
// the 8th (headings counted); the page stands at (180, 10), its "Default Assembly Parameters…"
// button at (44, 56) to (300, 76) in it; OK at (550, 395).
constexpr int kNewProjectRowMiddle = 11 + 7 * 18 + 9, kDefaultsButtonH = 180 + 172, kDefaultsButtonV = 10 + 66;
constexpr int kPreferencesOkH = 550, kPreferencesOkV = 395;
// In the parameters dialog's content: the Minimum Overlap slider spans 280 to 500 across, 135 to
// 155 down; OK stands at (420, 400), 80 by 20.
constexpr int kOverlapSliderRight = 499, kOverlapSliderMiddle = 145, kOkH = 460, kOkV = 410;
// The project's dialog has "Save as Defaults" at (180, 400) to (320, 420).
constexpr int kSaveAsDefaultsH = 250, kSaveAsDefaultsV = 410;
constexpr const char* kDefaultsTitle = "Assembly Parameter Defaults";
// The Label & Name page's first name field (the page at (180, 10), its label rows at (10, 10) in
// it, the first row's field at (64, 23), 150 wide), clicked near its right end.
constexpr int kLabelPageFirstFieldH = 180 + 10 + 64 + 140, kLabelPageFirstFieldV = 10 + 10 + 23 + 7;
// In the record at the head of a preference file: the first label's name, a Pascal string of at
// most 19 letters, and the page the dialog showed last (big-endian 16-bit; 8 is Label & Name).
constexpr std::size_t kRecordFirstLabelName = 1494, kRecordLastCategory = 1138;

std::string RecordFirstLabelIn(const std::string& bytes)
{
    if (bytes.size() <= kRecordFirstLabelName + 19)
        return "(no record)";
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[kRecordFirstLabelName]), 19);
    return bytes.substr(kRecordFirstLabelName + 1, length);
}

class AssemblyDefaultsRoad : public ReadweaverPreferencesRoad {
protected:
    // A click on the Minimum Overlap slider's track makes it take the arrow keys; the right arrow
    // held goes on to its largest value.
    // The dialog runs a loop of its own, where the program does not sleep: the keys go once it
    // has said it got the click, and what follows once it has said it got the first key (the
    // rest queue behind it in their order; the quick presses pass for the key's repeats, of
    // which the trace says nothing).
    void holdTheOverlapToItsEnd(const std::string& title, const std::string& shot)
    {
        ASSERT_TRUE(activate(shownWindowNamed(title), title));
        ASSERT_TRUE(clickAndReceived(title, kOverlapSliderRight, kOverlapSliderMiddle));
        const std::size_t pressed = logMark(log_);
        xdotool({"key", "--repeat", "120", "--delay", "4", "Right"});
        ASSERT_TRUE(programGotInput(log_, pressed, "key down in \"" + title + "\"", {}));
        screenshot(shot);
    }

    // The defaults dialog from the New Project page, its minimum overlap raised to the slider's
    // end (100 while the wide range is off) with the right arrow held, and OK.
    void raiseTheDefaultOverlap(const std::string& window, const std::string& shot)
    {
        ASSERT_TRUE(openPreferencesAt(window, kNewProjectRowMiddle)) << readFile(log_);
        clickAt("Preferences", kDefaultsButtonH, kDefaultsButtonV);
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDefaultsTitle + "\"")) << readFile(log_);
        holdTheOverlapToItsEnd(kDefaultsTitle, shot);
        clickAt(kDefaultsTitle, kOkH, kOkV);
        ASSERT_TRUE(windowGone(kDefaultsTitle)) << readFile(log_);
        xdotool({"windowactivate", "--sync", windowNamed("Preferences")});
        clickAt("Preferences", kPreferencesOkH, kPreferencesOkV);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    }
};

// Before, the parameter dialogs kept the values in a copy of their own, written into the
// preference file only when the program quit: adopting another file first saved the file left
// without the new overlap (20 stayed), then wrote the copy over the adopted file's own (100 in
// place of its 45) at the end.
TEST_F(AssemblyDefaultsRoad, AnotherPreferenceFileKeepsItsOverlapAndTheFileLeftTheNewOne)
{
    runOnceForThePreferenceFile();
    const fs::path left = preferenceFile();
    ASSERT_FALSE(left.empty());
    ASSERT_EQ(preferenceTextIn(left, "AssemblyMinOverlap"), "20");
    // Another preference file of the program (its folder copied with the file's type and
    // creator), whose default overlap someone set to 45.
    const fs::path otherFolder = folder_ / "other settings";
    ASSERT_EQ(std::system(("cp -a '" + left.parent_path().string() + "' '" + otherFolder.string() + "'").c_str()), 0);
    const fs::path other = otherFolder / left.filename();
    {
        // The same length of text, so the record's length of the XML part still holds.
        std::string bytes = readFile(other);
        const std::size_t key = bytes.find("<element key=\"AssemblyMinOverlap\"");
        ASSERT_NE(key, std::string::npos);
        const std::size_t text = bytes.find('>', key) + 1;
        ASSERT_EQ(bytes.substr(text, 2), "20");
        bytes.replace(text, 2, "45");
        // Its first label is named "Colleague", and its dialog was left on the Label & Name page.
        const std::string colleague = "Colleague";
        bytes[kRecordFirstLabelName] = char(colleague.size());
        bytes.replace(kRecordFirstLabelName + 1, colleague.size(), colleague);
        bytes[kRecordLastCategory] = 0;
        bytes[kRecordLastCategory + 1] = 8;
        std::ofstream(other, std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ASSERT_EQ(preferenceTextIn(other, "AssemblyMinOverlap"), "45");
    const std::string leftLabel = RecordFirstLabelIn(readFile(left));
    ASSERT_NE(leftLabel, "Colleague");

    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("assembly-defaults").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(raiseTheDefaultOverlap(window, "assembly-defaults-1.png"));

    // The other file opened from the desktop: the open-documents event a file manager sends.
    const int preferencesShown = occurrences(log_, "shown \"Preferences\"");
    EXPECT_EQ(client({"open", other.string()}), "") << readFile(log_);
    // The adopted file's values show in the Preferences dialog, which opens on them, at the page
    // that file's dialog was left on.
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, "shown \"Preferences\"", preferencesShown, 30s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Preferences"), "Preferences"));
    screenshot("assembly-defaults-2.png");
    clickAt("Preferences", kPreferencesOkH, kPreferencesOkV);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    EXPECT_EQ(preferenceTextIn(left, "AssemblyMinOverlap"), "100") << "the file left was saved with the new overlap";
    EXPECT_EQ(RecordFirstLabelIn(readFile(left)), leftLabel) << "the file left keeps its own label name";

    // Project > Label offers the adopted file's name: with the contig selected, Label comes after
    // Get Info and ten enabled items; its submenu opens on None, and past New Label the first label.
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(clickFirstRowAndWait(log_, "sample.rwp"));
    ASSERT_NO_FATAL_FAILURE(openMenu(log_, "sample.rwp", "Project"));
    ASSERT_TRUE(pressInMenu(log_, "Project", "Down", 12));
    ASSERT_TRUE(openSubmenu(log_, "Label"));
    ASSERT_TRUE(pressInMenu(log_, "Label", "Down", 2));
    screenshot("assembly-defaults-3.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "menu \"Project\" chose Colleague")) << "the adopted file's label names\n" << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Colleague"));

    // The label renamed on its page (the dialog opens on it after a label choice): the quit
    // writes the new name into the adopted file, and the file left is not written again.
    const int shownBefore = occurrences(log_, "shown \"Preferences\"");
    ASSERT_TRUE(activate(window, "sample.rwp"));
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(ProcessDriver::waitForMore(log_, "shown \"Preferences\"", shownBefore, 30s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Preferences"), "Preferences"));
    ASSERT_TRUE(clickAndWait("Preferences", kLabelPageFirstFieldH, kLabelPageFirstFieldV));
    const std::size_t typed = logMark(log_);
    for (int press = 0; press < 12; ++press)
        xdotool({"key", "BackSpace"});
    xdotool({"type", "--delay", "40", "Renamed"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"Preferences\"", {}, 20s, 12 + 7));
    screenshot("assembly-defaults-4.png");
    clickAt("Preferences", kPreferencesOkH, kPreferencesOkV);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceTextIn(other, "AssemblyMinOverlap"), "45") << "the adopted file keeps its own overlap";
    EXPECT_EQ(preferenceTextIn(left, "AssemblyMinOverlap"), "100");
    EXPECT_EQ(RecordFirstLabelIn(readFile(other)), "Renamed") << "the quit wrote the adopted file";
    EXPECT_EQ(RecordFirstLabelIn(readFile(left)), leftLabel) << "the file left was not written at the quit";
}

// Assemble > Assembly Parameters… of the open project: "Save as Defaults" gives the project the
// values shown and makes them the preferences new blank projects start from.
TEST_F(AssemblyDefaultsRoad, SaveAsDefaultsGivesTheProjectAndTheDefaultsTheValuesShown)
{
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("save-as-defaults").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "Aovr", "project", "1"}, "20"), "20") << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Assemble", "Assembly Parameters"));
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(holdTheOverlapToItsEnd("Assembly Parameters", "save-as-defaults-1.png"));
    clickAt("Assembly Parameters", kSaveAsDefaultsH, kSaveAsDefaultsV);
    EXPECT_EQ(eventually({"get", "Aovr", "project", "1"}, "100"), "100") << readFile(log_);
    clickAt("Assembly Parameters", kOkH, kOkV);
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("AssemblyMinOverlap"), "100");
}

// The preferences are written last as the program quits, after every window has closed: a quit the
// project's save question cancels leaves them in use, and what is chosen afterwards is in the file
// the next quit writes. (The Contig page's "Allow minimum overlaps up to 500 bases" box, at (20,
// 300) on the page, the page the 13th row of the category list.)
TEST_F(AssemblyDefaultsRoad, AQuitTheProjectCancelsLeavesThePreferencesInUse)
{
    constexpr int kContigRowMiddle = 11 + 12 * 18 + 9, kWideBoxH = 180 + 20 + 8, kWideBoxV = 10 + 300 + 9;
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("cancelled-quit").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // The project changed, so that quitting asks whether to save it.
    xdotool({"windowactivate", "--sync", window});
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Assemble", "Assembly Parameters"));
    ASSERT_TRUE(waitForText(log_, "shown \"Assembly Parameters\"")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(holdTheOverlapToItsEnd("Assembly Parameters", "cancelled-quit-1.png"));
    clickAt("Assembly Parameters", kOkH, kOkV);
    ASSERT_TRUE(windowGone("Assembly Parameters")) << readFile(log_);

    ASSERT_TRUE(activate(window, "sample.rwp"));
    const int asked = occurrences(log_, "alert says");
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_TRUE(waitForMore(log_, "alert says", asked, 20s)) << "no save question at the quit\n" << readFile(log_);
    screenshot("cancelled-quit-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));

    ASSERT_TRUE(openPreferencesAt(window, kContigRowMiddle)) << readFile(log_);
    ASSERT_TRUE(clickAndWait("Preferences", kWideBoxH, kWideBoxV));
    screenshot("cancelled-quit-3.png");
    clickAt("Preferences", kPreferencesOkH, kPreferencesOkV);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("UseIncreasedMinimumOverlapRange"), "1");
    EXPECT_EQ(preferenceText("AssemblyMinOverlap"), "20") << "the project's own set took the overlap";
}

} // namespace
