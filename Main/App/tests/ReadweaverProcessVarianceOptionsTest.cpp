// The variance table's Options button as a person uses it: the sample contig's bases table opened
// from the Assemble menu, its Options button clicked, and the preferences open at their Variance
// Table page, which the preference file keeps as the last page shown after the program quits. The
// page reached from Ctrl+, shows its example's caption whole.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, TheVarianceTableOptionsButtonOpensTheVarianceTablePreferences)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-options").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    clickFirstRow(log_, "sample.rwp");

    openMenu("sample.rwp", "Assemble");
    for (int press = 0; press < 3; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    const std::string title = "Compare Bases to Top Sequence";
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string table = windowNamed(title);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    ::kill(program_.pid, SIGUSR1);
    ASSERT_TRUE(waitForText(log_, "variance-options-1.png")) << readFile(log_);

    // The tool strip's fourth button: Review, Refresh, Reports..., Options...
    auto [bx, by] = contentPoint(log_, title, 284, 15);
    pointerTo(bx, by);
    xdotool({"click", "1"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty()) << readFile(log_);
    std::this_thread::sleep_for(500ms);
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

// Ctrl+, and the Variance Table row of the category list: the caption over the example, "Example:",
// is drawn whole, its letters down to the tail of the "p" (before, its item was shorter than the
// caption's one line, and only the top 8 rows of the letters showed).
TEST_F(ReadweaverPreferencesRoad, TheVarianceTablePageShowsItsExamplesCaptionWhole)
{
    // The category list's rows are 18 high from 11 down; Variance Table is the seventeenth. The
    // page starts at 180, 10; the caption lies between the last check box (bottom 80) and the
    // example's frame (top 120), from 10 across.
    constexpr int kVarianceRowMiddle = 11 + 16 * 18 + 9, kPageLeft = 180, kPageTop = 10;
    constexpr int kStripTop = 82, kStripHeight = 36, kStripLeft = 10, kStripWidth = 100;
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-page").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kVarianceRowMiddle)) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("variance-page-1.png");

    const auto inkedRows = [&] {
        ScreenPixels::XScreen screen;
        EXPECT_TRUE(screen.open());
        const auto [x, y] = contentPoint(log_, "Preferences", kPageLeft + kStripLeft, kPageTop + kStripTop);
        const std::vector<unsigned long> pixels = screen.pixels({x, y, kStripWidth, kStripHeight});
        int rows = 0;
        for (int row = 0; row < kStripHeight && pixels.size() == std::size_t(kStripWidth * kStripHeight); ++row) {
            bool inked = false;
            for (int column = 0; column < kStripWidth; ++column) {
                const unsigned long pixel = pixels[std::size_t(row * kStripWidth + column)];
                inked = inked || int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 300;
            }
            rows += inked ? 1 : 0;
        }
        return rows;
    };
    // Its capitals stand 9 rows high and the "p" hangs 3 rows below them.
    EXPECT_GE(settledMeasure(inkedRows), 11) << "the caption is cut";
    xdotool({"key", "Escape"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
