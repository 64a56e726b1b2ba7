// The preference pages as a person uses them: the dialog opened with Ctrl+comma, a page chosen
// with a click on its name in the category list, a field typed into or a pop-up chosen from, the
// page left for another and the program quit; the preference file it writes is then read without
// the program.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// Fields of the record at the head of the preference file (big-endian).
constexpr std::size_t kHighConfidence = 1965, kLowConfidence = 1966;
constexpr std::size_t kLeftMargin = 16;
constexpr std::size_t kNameAfterFileMirror = 1372; // 16-bit

class ReadweaverPreferencePages : public ReadweaverProcess {
protected:
    // The category list's rows (headings included, every group open) are 18 high from the list's
    // top; a page's items stand in the page area right of the list.
    static constexpr int kListLeft = 10, kListTop = 11, kRowHeight = 18, kPageLeft = 180, kPageTop = 10;
    enum Row { kConfidenceRow = 3, kMenuRow = 6, kSoundRow = 8, kFileImportRow = 18, kReportRow = 19 };
    // The middles of the fields in their pages.
    static constexpr int kLowFieldH = 170, kLowFieldV = 52, kLeftMarginH = 112, kLeftMarginV = 40;
    static constexpr int kCtrl6PopUpH = 185, kCtrl6PopUpV = 130, kNameAfterFileBoxH = 30, kNameAfterFileBoxV = 227;

    void openPreferences()
    {
        const std::string window = projectWindow();
        ASSERT_FALSE(window.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
        dialog_ = windowNamed("Preferences");
        ASSERT_FALSE(dialog_.empty());
        ASSERT_TRUE(activate(dialog_, "Preferences"));
    }
    // Some pages (the Report page's margins) keep the dialog's loop from sleeping while they are
    // shown: the clicks and keys of the pages are waited for as they come to the dialog.
    void clickInDialog(int h, int v)
    {
        const std::size_t clicked = logMark(log_);
        clickAt("Preferences", h, v);
        ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Preferences\""));
    }
    void chooseCategory(int row)
    {
        ASSERT_NO_FATAL_FAILURE(clickInDialog(kListLeft + 40, kListTop + row * kRowHeight + kRowHeight / 2));
    }
    // A click into a page's field at (h, v) of the page area, its text selected whole and the text
    // typed over it.
    void typeIntoField(int h, int v, const std::string& text)
    {
        ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + h, kPageTop + v));
        const std::size_t typed = logMark(log_);
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "60", text});
        ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Preferences\"", int(text.size()) + 1));
    }
    void clickOk()
    {
        clickAt("Preferences", 550, 395);
        ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    }
    void quit()
    {
        const std::string window = projectWindow();
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
    std::string preferenceBytes()
    {
        if (const fs::path file = preferenceFile(); !file.empty())
            return readFile(file);
        ADD_FAILURE() << "no preference file under " << (folder_ / "config");
        return {};
    }
    static int Int16At(const std::string& bytes, std::size_t at)
    {
        return std::int16_t((static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]));
    }
    static std::string ElementText(const std::string& bytes, const std::string& key)
    {
        const std::string opening = "<element key=\"" + key + "\"";
        const std::size_t at = bytes.find(opening);
        if (at == std::string::npos)
            return "(none)";
        const std::size_t start = bytes.find('>', at) + 1;
        return bytes.substr(start, bytes.find("</element>", start) - start);
    }

    std::string dialog_;
};

// Typing a new low threshold keeps the high one; the graph's bands follow both.
TEST_F(ReadweaverPreferencePages, TypingOneConfidenceThresholdKeepsTheOther)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-confidence").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kConfidenceRow);
    screenshot("preference-confidence-1.png");
    typeIntoField(kLowFieldH, kLowFieldV, "25");
    chooseCategory(kSoundRow);
    chooseCategory(kConfidenceRow);
    screenshot("preference-confidence-2.png");
    clickOk();
    quit();
    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kLowConfidence);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kLowConfidence]), 25);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kHighConfidence]), 40) << "the high threshold as it was";
}

// A choice in the "Use Ctrl+6 For" pop-up gives that command the key and is kept in the file.
TEST_F(ReadweaverPreferencePages, TheCtrl6PopUpsChoiceIsAppliedAndKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-menu").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kMenuRow);
    screenshot("preference-menu-1.png");
    // The open menu has no item highlighted: the first Down reaches None, then the commands Revert
    // to Saved, Select Revertible Items, Reverse Complement, Show Chromatogram, Redraw All Windows.
    const std::size_t popped = logMark(log_);
    clickAt("Preferences", kPageLeft + kCtrl6PopUpH, kPageTop + kCtrl6PopUpV);
    ASSERT_TRUE(popUpOpenAfter(log_, popped)) << "the pop-up menu did not open\n" << readFile(log_);
    screenshot("preference-menu-2.png");
    for (int press = 0; press < 6; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    // The click that opened the menu is handled once the menu has given its choice.
    ASSERT_TRUE(programTookInput(log_, popped, "menu \"", " Redraw All Windows"));

    screenshot("preference-menu-3.png");
    clickOk();
    quit();
    EXPECT_EQ(ElementText(preferenceBytes(), "UserDefinedCommandKey6"), "Redraw All Windows");
}

// A margin typed in centimetres is taken and kept in 1/144 inch.
TEST_F(ReadweaverPreferencePages, AMarginTypedInCentimetresIsKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-report").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kReportRow);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(kLeftMarginH, kLeftMarginV, "2 cm"));
    screenshot("preference-report-1.png");
    chooseCategory(kSoundRow);
    clickOk();
    quit();
    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kLeftMargin + 2);
    EXPECT_EQ(Int16At(bytes, kLeftMargin), 113) << "2 cm";
}

// "Name imported fragments after their files" is a file-format setting: ticked on the File Import
// page it is kept in the preference file, and the next run's page shows it ticked (a second click
// there clears it, which the file then says).
TEST_F(ReadweaverPreferencePages, TheFileFormatSettingsOutlastTheRun)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-file-import").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kFileImportRow);
    ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kNameAfterFileBoxH, kPageTop + kNameAfterFileBoxV));
    screenshot("preference-file-import-1.png");
    clickOk();
    quit();
    std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kNameAfterFileMirror + 2);
    EXPECT_EQ(Int16At(bytes, kNameAfterFileMirror), 1) << "ticked";

    const fs::path second = folder_ / "second.log";
    log_ = second;
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-file-import-again").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kFileImportRow);
    ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kNameAfterFileBoxH, kPageTop + kNameAfterFileBoxV));
    clickOk();


    quit();
    bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kNameAfterFileMirror + 2);
    EXPECT_EQ(Int16At(bytes, kNameAfterFileMirror), 0) << "the second run found it ticked, and the click cleared it";
}

} // namespace
