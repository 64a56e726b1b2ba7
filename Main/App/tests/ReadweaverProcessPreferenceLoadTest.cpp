// The preference file as the program reads it at start-up and writes it at quit: a person starts
// the program, quits it (with the Preferences dialog still open, a field typed into), starts it
// again; the file each run leaves is read without the program.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The export format code of the record at the head of the file (16-bit, big-endian).
constexpr std::size_t kRecordExportFormatCode = 1278;
constexpr int kPlainTextExportCode = 13;
constexpr std::size_t kRecordLowConfidence = 1966, kRecordHighConfidence = 1965;

class ReadweaverPreferenceLoad : public ReadweaverProcess {
protected:
    void quitFrom(const fs::path& log)
    {
        const std::string window = searchWindow({"--sync", "--name", "^sample\\.rwp$"});
        ASSERT_FALSE(window.empty()) << readFile(log);
        xdotool({"windowactivate", "--sync", window});
        xdotool({"key", "--clearmodifiers", "ctrl+q"});
        expectCleanExit();
    }
    int storedExportFormatCode()
    {
        const fs::path file = preferenceFile();
        EXPECT_FALSE(file.empty());
        const std::string bytes = file.empty() ? std::string() : readFile(file);
        if (bytes.size() < kRecordExportFormatCode + 2)
            return -1000;
        return std::int16_t((static_cast<unsigned char>(bytes[kRecordExportFormatCode]) << 8) |
                            static_cast<unsigned char>(bytes[kRecordExportFormatCode + 1]));
    }
};

// A file whose export format code names no format (the factory record's 0, or a code of no
// format at all) is read with plain text as the export format, and kept so by the next quit.
TEST_F(ReadweaverPreferenceLoad, AnExportFormatOfNoFormatIsReadAsPlainText)
{
    launch();
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(quitFrom(log_));
    const int first = storedExportFormatCode();
    ASSERT_NE(first, -1000) << "no record in the preference file";

    // A code inside the settings' range that no export format has.
    {
        const fs::path file = preferenceFile();
        std::string bytes = readFile(file);
        bytes[kRecordExportFormatCode] = 0;
        bytes[kRecordExportFormatCode + 1] = 16;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    const fs::path second = folder_ / "second.log";
    launchOn(project_, second);
    ASSERT_TRUE(waitForText(second, "shown \"sample.rwp\"")) << readFile(second);
    ASSERT_NO_FATAL_FAILURE(quitFrom(second));
    EXPECT_EQ(storedExportFormatCode(), kPlainTextExportCode) << "the first run left " << first;
}

// Quitting while the Preferences dialog is open with a typed field closes the dialog first, as
// leaving the page would: the typed value is in the file the quit writes.
TEST_F(ReadweaverPreferenceLoad, QuittingWithThePreferencesOpenKeepsWhatWasTyped)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-quit").string()});
    ASSERT_TRUE(waitForText(log_, "shown \"sample.rwp\"")) << readFile(log_);
    const std::string window = searchWindow({"--sync", "--name", "^sample\\.rwp$"});
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+comma"});
    ASSERT_TRUE(waitForText(log_, "shown \"Preferences\"")) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Preferences")});
    std::this_thread::sleep_for(500ms);
    // The Confidence row of the category list, then its low threshold field (page area at 180, 10).
    clickAt("Preferences", 50, 11 + 3 * 18 + 9);
    std::this_thread::sleep_for(500ms);
    clickAt("Preferences", 180 + 170, 10 + 52);
    std::this_thread::sleep_for(200ms);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "60", "27"});
    std::this_thread::sleep_for(300ms);
    screenshot("preference-quit-1.png");
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    const fs::path file = preferenceFile();
    ASSERT_FALSE(file.empty());
    const std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), kRecordLowConfidence);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordLowConfidence]), 27);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordHighConfidence]), 40);
}

} // namespace
