// The variance table's Options button as a person uses it: the sample contig's bases table opened
// from the Assemble menu, its Options button clicked, and the preferences open at their Variance
// Table page, which the preference file keeps as the last page shown after the program quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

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

} // namespace
