// Where the ambiguity code editor's file dialogs start: in the folder that holds the application.
// The program is started from a mirror of its folder with an ambiguity file beside it;
// Display > Ambiguity Codes, Open lists that file, and Save with the proposed name writes
// "Ambiguities.amb" there, not three folders above it, outside the installation.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverAmbiguityFiles : public ReadweaverProcess {};

TEST_F(ReadweaverAmbiguityFiles, OpenAndSaveStartInTheApplicationsFolder)
{
    programFile_ = mirrorProgram();
    const fs::path applicationFolder = mirroredApplicationFolder();
    std::ofstream(applicationFolder / "Lab codes.amb") << "";
    launch({"RW_SCREENSHOT=" + screenshotPath("ambiguity-files").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string dialog = dialogFromMenu(window, "Display", "Ambiguity Codes", "Ambiguity Codes");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);

    // Open, the left one of the two file buttons at the dialog's top left.
    const int listed = occurrences(log_, "file dialog lists ");
    clickAt("Ambiguity Codes", 40, 21);
    ASSERT_TRUE(waitForMore(log_, "file dialog lists ", listed)) << "the open dialog's list\n" << readFile(log_);
    std::string text = readFile(log_);
    std::size_t at = text.rfind("file dialog lists ");
    // The listing once its line is whole.
    for (const auto written = std::chrono::steady_clock::now() + 10s;
         text.find('\n', at) == std::string::npos && std::chrono::steady_clock::now() < written;
         text = readFile(log_), at = text.rfind("file dialog lists "))
        std::this_thread::sleep_for(kLookPeriod);
    const std::string listing = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(listing.find("Lab codes.amb"), std::string::npos) << "the open dialog starts beside the program: " << listing;
    screenshot("ambiguity-files-1.png");
    // Escape, again should the dialog not yet have taken the keyboard (it says nothing of that).
    for (int attempt = 0; attempt < 3 && readFile(log_).find("file dialog open cancelled") == std::string::npos; ++attempt) {
        xdotool({"key", "Escape"});
        (void)waitForText(log_, "file dialog open cancelled", 5s);
    }
    ASSERT_TRUE(waitForText(log_, "file dialog open cancelled")) << readFile(log_);

    // Save, the right one, answered with the name it proposes.
    const fs::path saved = applicationFolder / "Ambiguities.amb";
    clickAt("Ambiguity Codes", 125, 21);
    ASSERT_NO_FATAL_FAILURE(focusNameField(log_, "save"));
    screenshot("ambiguity-files-2.png");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "file dialog save chose " + saved.string())) << readFile(log_);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(saved) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms); // the look period of this deadline wait
    EXPECT_TRUE(fs::exists(saved)) << "the set is written beside the program\n" << readFile(log_);

    clickAt("Ambiguity Codes", 280, 306); // Cancel
    ASSERT_TRUE(windowGone("Ambiguity Codes")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
