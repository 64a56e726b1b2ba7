// The preference file across runs of the program: the first run's quit writes the project window's
// columns into it; a preference file that asks for the Preferences dialog at start-up (its record's
// start-up switch, which only a file can set) makes the next run open the dialog at its Settings
// page by itself, and that run's quit keeps the columns of the first.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

constexpr std::size_t kStartUpSwitch = 1776; // a big-endian 16-bit field of the record
constexpr std::size_t kLastCategory = 1138;  // the page shown last, big-endian 16-bit

std::string ColumnSettingsIn(const std::string& bytes)
{
    const std::string key = "<element key=\"ProjectWindowColumnSettings\" type=\"string\">";
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + key.size();
    return bytes.substr(start, bytes.find("</element>", start) - start);
}

TEST_F(ReadweaverProcess, APreferenceFileThatAsksForTheDialogOpensItAtStartUp)
{
    launch();
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_EQ(readFile(log_).find("shown \"Preferences\""), std::string::npos) << "not asked for";

    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty()) << "no preference file under " << (folder_ / "config");
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), kStartUpSwitch + 2);
    const std::string columns = ColumnSettingsIn(bytes);
    EXPECT_EQ(columns.rfind("22 serialization::archive ", 0), 0u) << "the project window's columns: " << columns;
    bytes[kStartUpSwitch] = 0;
    bytes[kStartUpSwitch + 1] = 1;
    bytes[kLastCategory] = 0;
    bytes[kLastCategory + 1] = 9;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    const fs::path second = folder_ / "second.log";
    launchOn(project_, second, {"RW_SCREENSHOT=" + screenshotPath("preferences-at-start-up").string()});
    ASSERT_TRUE(waitForText(second, "shown \"Preferences\"")) << readFile(second);
    const std::string preferences = windowNamed("Preferences");
    ASSERT_FALSE(preferences.empty()) << readFile(second);
    // The shot waits until the program has drawn the dialog.
    screenshot(second, "preferences-at-start-up-1.png");

    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(second);
    const std::string project = projectWindow();
    xdotool({"windowactivate", "--sync", project});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit(second);

    bytes = readFile(file);
    ASSERT_GT(bytes.size(), kStartUpSwitch + 2);
    const int category = (static_cast<unsigned char>(bytes[kLastCategory]) << 8) | static_cast<unsigned char>(bytes[kLastCategory + 1]);
    EXPECT_EQ(category, 1) << "opened at Settings, not at the page shown last";
    EXPECT_EQ(ColumnSettingsIn(bytes), columns) << "the columns as the first run left them";
}

} // namespace
