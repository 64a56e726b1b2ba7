// A first save in a fresh home: the test home has no Desktop folder, as a new account on
// a plain install has none. Project > Vectors…, a vector typed, Save…, and the name the dialog
// proposes taken with Return: the file is written into the Documents folder, with no message. A
// proposed ~/Desktop/Vector Sites.vct would make the save fail with -120.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverFreshHomeSave : public ReadweaverProcess {};

TEST_F(ReadweaverFreshHomeSave, TheVectorSitesSaveProposesAFolderThatExists)
{
    const fs::path home = folder_ / "fresh home";
    fs::create_directories(home);
    launch({"HOME=" + home.string(), "RW_SCREENSHOT=" + screenshotPath("fresh-home-save").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string vectors = dialogFromMenu(window, "Project", "Vectors", "Vectors");
    ASSERT_FALSE(vectors.empty()) << readFile(log_);
    // Each key once the program has handled the one before.
    ASSERT_TRUE(typeAndWait("Vectors", "pUC19"));
    ASSERT_TRUE(keyAndWait("Vectors", "Tab"));
    ASSERT_TRUE(typeAndWait("Vectors", "AAGCTTGCATGCCTGCAGG"));

    // Save, the second button of the window's top row; the proposed name taken as it is.
    const int alertsBefore = alertsSaying(log_);
    clickAt("Vectors", 160, 20);
    ASSERT_NO_FATAL_FAILURE(focusNameField(log_, "save"));
    screenshot("fresh-home-save-1.png");
    xdotool({"key", "Return"});
    const fs::path expected = folder_ / "documents" / "Vector Sites.vct";
    ASSERT_TRUE(waitForText(log_, "file dialog save chose ")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "file dialog save chose " + expected.string(), 5s)) << "the save goes where a folder is\n" << readFile(log_);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists(expected) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms); // the look period of this deadline wait
    EXPECT_TRUE(fs::exists(expected)) << readFile(log_);
    // A message about the save would come from the answer's handler: none has come once the
    // program has gone to sleep after it.
    ASSERT_TRUE(programIdleAfter(log_, "file dialog save chose "));
    EXPECT_EQ(alertsSaying(log_), alertsBefore) << "no message: the save worked\n" << readFile(log_);
    EXPECT_FALSE(fs::exists(home / "Desktop")) << "no desktop is made";
    if (alertsSaying(log_) > alertsBefore) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    // The typed vector is not saved in the project: quit without saving it, should the program
    // ask (an alert comes) rather than end (its last line comes).
    const auto asked = std::chrono::steady_clock::now() + 20s;
    while (alertsSaying(log_) == alertsBefore && readFile(log_).find("screen: stopped after") == std::string::npos
           && std::chrono::steady_clock::now() < asked)
        std::this_thread::sleep_for(kLookPeriod);
    if (alertsSaying(log_) > alertsBefore) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    expectCleanExit();
}

} // namespace
