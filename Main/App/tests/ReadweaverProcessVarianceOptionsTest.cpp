// The variance table's Options button as a person uses it: the sample contig's bases table opened
// from the Assemble menu, its Options button clicked, and the preferences open at their Variance
// Table page, which the preference file keeps as the last page shown after the program quits. The
// pages reached from Ctrl+, show their captions and fields whole.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, TheVarianceTableOptionsButtonOpensTheVarianceTablePreferences)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-options").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string title = "Compare Bases to Top Sequence";
    const std::string table = topSequenceTableFrom(window);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    ::kill(program_.pid, SIGUSR1);
    ASSERT_TRUE(waitForText(log_, "variance-options-1.png")) << readFile(log_);

    // The tool strip's fourth button: Review, Refresh, Reports..., Options...
    auto [bx, by] = contentPoint(log_, title, 284, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty()) << readFile(log_);
    ASSERT_TRUE(activate(preferences, "Preferences"));
    ::kill(program_.pid, SIGUSR1);
    ASSERT_TRUE(waitForText(log_, "variance-options-2.png")) << readFile(log_);
    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    std::string bytes;
    bytes = readFile(preferenceFile());
    ASSERT_GT(bytes.size(), 1142u) << "no preference file under " << (folder_ / "config");
    const int category = (static_cast<unsigned char>(bytes[1138]) << 8) | static_cast<unsigned char>(bytes[1139]);
    EXPECT_EQ(category, 16) << "the Variance Table page";
}

// Ctrl+, and a row of the category list: a page's texts in the 12-point system face are drawn
// whole, each in an item tall enough for its line (before, an item shorter than its line showed
// only the letters' top rows: the Variance Table page's "Example:" caption, the Confidence page's
// two captions, and the bottom of the digits in its two threshold fields).
struct WholeText {
    const char* name;
    int categoryRow;                   // in the category list, from 0 at General
    int left, top, width, height;      // a strip of the page around the text alone
    int inkedRows;                     // the rows of its letters
};

class PreferencePageTexts : public ReadweaverPreferencesRoad, public testing::WithParamInterface<WholeText> {};

TEST_P(PreferencePageTexts, ShowTheirTextWhole)
{
    // The category list's rows are 18 high from 11 down; the page starts at 180, 10.
    constexpr int kPageLeft = 180, kPageTop = 10;
    const WholeText& text = GetParam();
    launch({"RW_SCREENSHOT=" + screenshotPath("page-texts").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // The page's click handled (openPreferencesAt waits for it); the shot waits until it is drawn.
    ASSERT_TRUE(openPreferencesAt(window, 11 + text.categoryRow * 18 + 9)) << readFile(log_);

    screenshot("page-texts-1.png");

    const auto inkedRows = [&] {
        ScreenPixels::XScreen screen;
        EXPECT_TRUE(screen.open());
        const auto [x, y] = contentPoint(log_, "Preferences", kPageLeft + text.left, kPageTop + text.top);
        const std::vector<unsigned long> pixels = screen.pixels({x, y, text.width, text.height});
        int rows = 0;
        for (int row = 0; row < text.height && pixels.size() == std::size_t(text.width * text.height); ++row) {
            bool inked = false;
            for (int column = 0; column < text.width; ++column) {
                const unsigned long pixel = pixels[std::size_t(row * text.width + column)];
                inked = inked || int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 300;
            }
            rows += inked ? 1 : 0;
        }
        return rows;
    };
    EXPECT_GE(settledMeasure(inkedRows), text.inkedRows) << "the text is cut";
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

// "Example:" lies between the last check box (bottom 80) and the example's frame (top 120): its
// capitals stand 9 rows high and the "p" hangs 3 rows below them. The Confidence page's captions
// lie above its threshold fields (top 42) inside the group box (top 10), their letters 10 rows
// high; the low threshold, 20, in its field right of the caret, 9 rows. The other pages' captions
// (capitals, ascenders and a descender: 12 rows) lie between their neighbours: the Menu page's
// below the Open key's group (bottom 80), Start-Stop's first below the frames' group (bottom 98),
// File Import's first at the page's top and its "or only those that are" between its two kinds of
// fragment; the numbers in the fields (9 rows) inside their frames, right of the caret.
INSTANTIATE_TEST_SUITE_P(Pages, PreferencePageTexts,
                         testing::Values(WholeText{"VarianceExample", 16, 10, 82, 100, 36, 11},
                                         WholeText{"LowConfidenceCaption", 3, 20, 14, 120, 26, 10},
                                         WholeText{"HighConfidenceCaption", 3, 230, 14, 120, 26, 10},
                                         WholeText{"LowThresholdField", 3, 156, 43, 24, 18, 9},
                                         WholeText{"MenuOwnKeysCaption", 6, 10, 82, 150, 25, 12},
                                         WholeText{"StartStopShortestCaption", 15, 20, 101, 200, 33, 12},
                                         WholeText{"StartStopShortestField", 15, 301, 113, 30, 18, 9},
                                         WholeText{"FileImportTrimmedCaption", 18, 10, 2, 200, 28, 12},
                                         WholeText{"FileImportSubsetCaption", 18, 36, 114, 150, 20, 12},
                                         WholeText{"FileImportLogLimitField", 18, 201, 253, 30, 18, 9},
                                         WholeText{"FormatRulerBasesField", 14, 145, 261, 30, 18, 9},
                                         WholeText{"SettingsRecentField", 1, 306, 59, 30, 18, 9}),
                         [](const testing::TestParamInfo<WholeText>& info) { return std::string(info.param.name); });

} // namespace
