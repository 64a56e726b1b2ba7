// The File Import and Variance Table pages of the preferences as a person uses them: the dialog
// opened with Ctrl+comma, the page chosen in the category list, its buttons, boxes and field
// clicked and typed into, the page left for another, the program quit; the preference file it
// wrote is then read without the program.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The import rules of the record at the head of the preference file (8-bit each): every
// fragment, the short ones, the revertible ones, those holding N.
constexpr std::size_t kImportTrimAll = 1389, kImportTrimShort = 1390, kImportTrimWithOriginal = 1391, kImportTrimWithN = 1392;

class ReadweaverImportAndVariancePages : public ReadweaverToolProcess {
protected:
    // The category list's rows (headings included) are 18 high from the list's top; a page's
    // items stand in the page area right of the list.
    static constexpr int kListLeft = 10, kListTop = 11, kRowHeight = 18, kPageLeft = 180, kPageTop = 10;
    enum Row { kSettingsRow = 1, kNewProjectRow = 7, kVarianceTableRow = 16, kFileImportRow = 18 };
    // The New Project page's "Start from a template:" button, by its mark.
    static constexpr int kTemplateRadioH = 34, kTemplateRadioV = 97;
    // The File Import page's marks (10 pixels into their rows) by the middle of their rows; the
    // trim log's field right of its box.
    static constexpr int kMarkH = 30, kNestedMarkH = 46;
    enum FileImportRowV { kAtOnceV = 59, kEveryFragmentV = 105, kShortV = 143, kWithNV = 183, kLimitLogV = 263 };
    static constexpr int kLogFieldH = 225, kLogFieldV = 262;
    // The Variance Table page's boxes and its example (10 to 400 across, 120 to 190 down).
    enum VarianceRowV { kAllAmbiguitiesV = 23, kHideLargeGapsV = 47, kFillEveryCellV = 71 };

    void openPreferences()
    {
        const std::string window = projectWindow();
        ASSERT_FALSE(window.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+comma"});
        ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
        ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    }
    void clickInDialog(int h, int v)
    {
        const std::size_t clicked = logMark(log_);
        clickAt("Preferences", h, v);
        ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Preferences\""));
    }
    void clickInPage(int h, int v) { clickInDialog(kPageLeft + h, kPageTop + v); }
    void chooseCategory(int row) { clickInDialog(kListLeft + 40, kListTop + row * kRowHeight + kRowHeight / 2); }
    void typeIntoField(int h, int v, const std::string& text)
    {
        ASSERT_NO_FATAL_FAILURE(clickInPage(h, v));
        const std::size_t typed = logMark(log_);
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "60", text});
        ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Preferences\"", int(text.size()) + 1));
    }
    // Dark pixels in a stretch of the page on the X server, once they hold still.
    int darkIn(int h, int v, int width, int height)
    {
        auto [x, y] = contentPoint(log_, "Preferences", kPageLeft + h, kPageTop + v);
        return settledMeasure([&] {
            ScreenPixels::XScreen screen;
            if (!screen.open())
                return -1;
            int dark = 0;
            for (const unsigned long pixel : screen.pixels(ScreenPixels::Area{x, y, width, height}))
                if (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 110)
                    ++dark;
            return dark;
        });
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
};

// "at once" chosen; "shorter than 1500 bases" ticked, then "every imported fragment", which
// makes the three narrower rules inactive (a click on "holding N bases" then ticks nothing); 5000
// typed into the trim log's field is refused as the page is left, and 25 typed then is kept (a
// minus sign and a letter typed among its digits go nowhere: a number field takes digits only).
TEST_F(ReadweaverImportAndVariancePages, TheFileImportPagesChoicesAreKeptWithinTheirLimits)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("file-import-page").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kFileImportRow));
    screenshot("file-import-page-1.png");
    ASSERT_NO_FATAL_FAILURE(clickInPage(kMarkH, kAtOnceV));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kNestedMarkH, kShortV));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kMarkH, kEveryFragmentV));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kNestedMarkH, kWithNV));
    // 5000 lies past the field's range: leaving the page is refused with the number field's
    // alert, and the page stays with the field's text selected; 25 typed over it is kept.
    ASSERT_NO_FATAL_FAILURE(typeIntoField(kLogFieldH, kLogFieldV, "5000"));
    screenshot("file-import-page-2.png");
    const std::size_t refused = logMark(log_);
    clickAt("Preferences", kListLeft + 40, kListTop + kSettingsRow * kRowHeight + kRowHeight / 2);
    EXPECT_TRUE(waitForText(log_, "alert says \"OK | Please enter a number from 1 to 1000.\"")) << readFile(log_).substr(refused);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(windowNamed("Preferences"), "Preferences"));
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "60", "2-x5"});
    ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Preferences\"", 4));
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kSettingsRow));
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kFileImportRow));
    screenshot("file-import-page-3.png");
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kImportTrimWithN);
    EXPECT_EQ(preferenceText("AutoTrimWithPreview"), "0") << "\"at once\" was not kept";
    EXPECT_EQ(int(bytes[kImportTrimAll]), 1) << "\"every imported fragment\" was not kept";
    EXPECT_EQ(int(bytes[kImportTrimShort]), 1) << "\"shorter than 1500 bases\" was not kept";
    EXPECT_EQ(int(bytes[kImportTrimWithOriginal]), 0);
    EXPECT_EQ(int(bytes[kImportTrimWithN]), 0) << "the click on an inactive box ticked it";
    EXPECT_EQ(preferenceText("TrimLogSize"), "25") << "the size typed after the refusal was not kept";
}

// "Limit the trim log to" cleared: its field is then off, so a click there and 7 typed change
// nothing; the page left and the dialog closed with OK, the file keeps the log unlimited at the
// size it had (10).
TEST_F(ReadweaverImportAndVariancePages, TheTrimLogsSizeTakesNoTypingWhileTheLogHasNoLimit)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("trim-log-field").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kFileImportRow));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kMarkH, kLimitLogV));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kLogFieldH, kLogFieldV));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "60", "7"});
    ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Preferences\"", 2));
    screenshot("trim-log-field-1.png");
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kSettingsRow));
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(preferenceText("LimitTrimLogSize"), "0");
    EXPECT_EQ(preferenceText("TrimLogSize"), "10") << "a size was typed into the field of an unlimited log";
}

// The second box ticked: the example below the boxes changes at once; the page left and the
// dialog closed with OK, the file holds that box alone.
TEST_F(ReadweaverImportAndVariancePages, TheVarianceTablePagesExampleFollowsItsBoxesWhichAreKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-table-page").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kVarianceTableRow));
    const int before = darkIn(10, 120, 390, 70);
    screenshot("variance-table-page-1.png");
    ASSERT_NO_FATAL_FAILURE(clickInPage(kMarkH, kHideLargeGapsV));
    const int after = darkIn(10, 120, 390, 70);
    screenshot("variance-table-page-2.png");
    EXPECT_GT(before, 50) << "no example is drawn";
    EXPECT_NE(after, before) << "the example did not follow the box";
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kSettingsRow));
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(preferenceText("VarianceAllAmbiguities"), "0");
    EXPECT_EQ(preferenceText("VarianceHideLargeGaps"), "1");
    EXPECT_EQ(preferenceText("VariancePopulateAllCells"), "0");
}

// A project file in the templates folder; the New Project page's "Start from a template:"
// chosen (its pop-up offers the file) and OK: File > New Project then makes a project holding
// the template's contig and reads, and the choice is in the preference file at quit.
TEST_F(ReadweaverImportAndVariancePages, ATemplateChosenOnTheNewProjectPageStartsTheNextNewProject)
{
    const fs::path data = folder_ / "data";
    const fs::path templates = data / "Brindle Works" / "Readweaver" / "Templates";
    fs::create_directories(templates);
    saveContigProject(templates / "Road pair.rwp", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + data.string(),
            "RW_SCREENSHOT=" + screenshotPath("new-project-page").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    ASSERT_NO_FATAL_FAILURE(chooseCategory(kNewProjectRow));
    ASSERT_NO_FATAL_FAILURE(clickInPage(kTemplateRadioH, kTemplateRadioV));
    screenshot("new-project-page-1.png");
    clickAt("Preferences", 550, 395);
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);

    const std::string window = projectWindow();
    ASSERT_TRUE(activate(window, "sample.rwp"));
    ASSERT_TRUE(chooseNamedInWindow("sample.rwp", "File", "New Project")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Untitled Project\"")) << readFile(log_);
    EXPECT_EQ(eventually({"count", "contigs"}, "1"), "1") << "the new project does not hold the template's contig once";
    EXPECT_EQ(client({"get", "name", "fragment", "2", "of", "contig", "1"}), "read-2");
    screenshot("new-project-page-2.png");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_NE(preferenceText("TemplateDefaultProjectBlob"), "") << "the template choice was not kept";
}

} // namespace
