// The preference file as the program reads it at start-up and writes it at quit: a person starts
// the program, quits it (with the Preferences dialog still open, a field typed into), starts it
// again; the file each run leaves is read without the program.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include <fstream>


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The export format code of the record at the head of the file (16-bit, big-endian).
constexpr std::size_t kRecordExportFormatCode = 1278;
constexpr int kPlainTextExportCode = 13;
constexpr std::size_t kRecordLowConfidence = 1966, kRecordHighConfidence = 1965;

class ReadweaverPreferenceLoad : public ReadweaverPreferenceFileRoad {
protected:
    std::string sampleWindow() { return windowNamed("sample.rwp"); }
    static int ExportFormatCodeIn(const std::string& bytes)
    {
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
    const int first = ExportFormatCodeIn(quitAndReadPreferenceFile(sampleWindow()));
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
    EXPECT_EQ(ExportFormatCodeIn(quitAndReadPreferenceFile(sampleWindow())), kPlainTextExportCode)
        << "the first run left " << first;
}

// Quitting while the Preferences dialog is open with a typed field closes the dialog first, as
// leaving the page would: the typed value is in the file the quit writes.
TEST_F(ReadweaverPreferenceLoad, QuittingWithThePreferencesOpenKeepsWhatWasTyped)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("preference-quit").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ASSERT_TRUE(openPreferencesAt(window, kConfidenceRowMiddle)) << readFile(log_);
    // The low threshold's field.
    // Some of the dialog's pages keep its loop from sleeping: the click and keys are waited for
    // as they come to it.
    const std::size_t clicked = logMark(log_);
    clickAt("Preferences", kPageLeft + 170, kPageTop + 52);
    ASSERT_TRUE(inputArrived(log_, clicked, "mouse up in \"Preferences\""));
    const std::size_t typed = logMark(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "60", "27"});
    ASSERT_TRUE(inputArrived(log_, typed, "key down in \"Preferences\"", 3));
    screenshot("preference-quit-1.png");
    const std::string bytes = quitAndReadPreferenceFile(window);
    ASSERT_GT(bytes.size(), kRecordLowConfidence);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordLowConfidence]), 27);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordHighConfidence]), 40);
}

} // namespace
