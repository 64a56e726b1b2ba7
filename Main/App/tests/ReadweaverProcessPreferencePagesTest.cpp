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
// The chromatogram pages' fields (16-bit unless said): channels, one or two pixels per sample,
// columns beside the contig editor, following the placement hint, complement colours (0 when
// on), called bases hidden, trace height; the overviews' open reading frames (mode 8-bit, then
// the two shortest lengths).
constexpr std::size_t kTracePattern = 1148, kTraceScale = 1152, kTraceColumns = 1150, kTraceFollowHint = 1154,
                      kTraceComplement = 1156, kTraceCalledHidden = 1226, kTraceSize = 1364;
constexpr std::size_t kOrfMode = 1940, kOrfStartToStop = 1942, kOrfStopToStop = 1944;

class ReadweaverPreferencePages : public ReadweaverProcess {
protected:
    // The category list's rows (headings included, every group open) are 18 high from the list's
    // top; a page's items stand in the page area right of the list.
    static constexpr int kListLeft = 10, kListTop = 11, kRowHeight = 18, kPageLeft = 180, kPageTop = 10;
    enum Row {
        kConfidenceRow = 3, kMenuRow = 6, kSoundRow = 8, kChromatogramRow = 10, kContigChromatogramRow = 11,
        kStartStopRow = 15, kFileImportRow = 18, kReportRow = 19
    };
    // The middles of the fields in their pages.
    static constexpr int kLowFieldH = 170, kLowFieldV = 52, kLeftMarginH = 112, kLeftMarginV = 40;
    static constexpr int kCtrl6PopUpH = 185, kCtrl6PopUpV = 130, kNameAfterFileBoxH = 30, kNameAfterFileBoxV = 227;
    // The buttons and boxes of the chromatogram pages, by the middle of their row; each is
    // clicked on its mark, 10 pixels into the row (the Channels buttons stand right of the
    // Trace Height ones).
    static constexpr int kMarkH = 30, kChannelsMarkH = 230;
    enum ChromatogramRowV { kLargeV = 101, kColourAndLineV = 61, kHideCalledV = 161, kOnePixelV = 255 };
    enum ContigChromatogramRowV { kThreeColumnsV = 81, kKeepInPlaceV = 161, kCompressV = 181 };
    enum StartStopRowV { kBetweenStopsV = 81 };
    static constexpr int kStartToStopFieldH = 330, kStartToStopFieldV = 122;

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

// A margin typed in centimetres is taken and kept in 1/144 inch. A letter that belongs to no unit
// (the x typed among them) never reaches the field, so the text still reads as a length.
TEST_F(ReadweaverPreferencePages, AMarginTypedInCentimetresIsKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-report").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kReportRow);
    ASSERT_NO_FATAL_FAILURE(typeIntoField(kLeftMarginH, kLeftMarginV, "2 cxm"));
    screenshot("preference-report-1.png");
    chooseCategory(kSoundRow);
    clickOk();
    quit();
    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kLeftMargin + 2);
    EXPECT_EQ(Int16At(bytes, kLeftMargin), 113) << "2 cxm typed, the x kept out of the field";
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

// The Chromatogram, Contig Chromatogram and Start-Stop pages chosen in turn: a click on a button
// or box is kept at once, the Start-Stop page's length once the page is left; with one pixel per
// sample chosen, the Contig Chromatogram page's compress box takes no click.
TEST_F(ReadweaverPreferencePages, TheChromatogramPagesChoicesAreKept)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-chromatogram").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kChromatogramRow);
    for (const auto& [h, v] : {std::pair{kMarkH, int(kLargeV)}, std::pair{kChannelsMarkH, int(kColourAndLineV)},
                               std::pair{kMarkH, int(kHideCalledV)}, std::pair{kMarkH, int(kOnePixelV)}})
        ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + h, kPageTop + v));
    screenshot("preference-chromatogram-1.png");
    chooseCategory(kContigChromatogramRow);
    for (const int v : {int(kThreeColumnsV), int(kKeepInPlaceV), int(kCompressV)})
        ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kMarkH, kPageTop + v));
    screenshot("preference-chromatogram-2.png");
    chooseCategory(kStartStopRow);
    ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kMarkH, kPageTop + kBetweenStopsV));
    ASSERT_NO_FATAL_FAILURE(typeIntoField(kStartToStopFieldH, kStartToStopFieldV, "250"));
    screenshot("preference-chromatogram-3.png");
    chooseCategory(kSoundRow);
    clickOk();
    quit();

    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kOrfStopToStop + 2);
    struct Field {
        const char* what;
        std::size_t at;
        int expected;
    };
    const Field fields[] = {
        {"trace height (Large)", kTraceSize, 1},
        {"channels by colour and line", kTracePattern, 1},
        {"called bases hidden", kTraceCalledHidden, 1},
        {"complement colours as they were (on)", kTraceComplement, 0},
        {"one pixel per sample", kTraceScale, 1},
        {"three columns", kTraceColumns, 2},
        {"traces follow the cursor (box cleared)", kTraceFollowHint, 1},
        {"shortest frame from start to stop", kOrfStartToStop, 250},
    };
    for (const Field& field : fields)
        EXPECT_EQ(Int16At(bytes, field.at), field.expected) << field.what;
    EXPECT_EQ(static_cast<unsigned char>(bytes[kOrfMode]), 2) << "frames between two stop codons";
    EXPECT_NE(ElementText(bytes, "kContigChromCompressSCFDisplay"), "1") << "the disabled compress box took the click";
}

// Compressed SCF traces ticked on the Contig Chromatogram page take two pixels per sample: the
// Chromatogram page then shows its Samples buttons disabled, and a click on one pixel is not kept.
TEST_F(ReadweaverPreferencePages, CompressedScfTracesHoldTheChromatogramPageAtTwoPixels)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-compressed").string()});
    ASSERT_NO_FATAL_FAILURE(openPreferences());
    chooseCategory(kContigChromatogramRow);
    ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kMarkH, kPageTop + kCompressV));
    chooseCategory(kChromatogramRow);
    ASSERT_NO_FATAL_FAILURE(clickInDialog(kPageLeft + kMarkH, kPageTop + kOnePixelV));
    screenshot("preference-compressed-1.png");
    clickOk();
    quit();
    const std::string bytes = preferenceBytes();
    ASSERT_GT(bytes.size(), kTraceScale + 2);
    EXPECT_EQ(ElementText(bytes, "kContigChromCompressSCFDisplay"), "1");
    // Any value but 1 is two pixels per sample.
    EXPECT_NE(Int16At(bytes, kTraceScale), 1) << "the disabled one-pixel button took the click";
}

} // namespace
