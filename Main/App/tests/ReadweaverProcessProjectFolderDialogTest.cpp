// Where the project file dialogs start for a user who has not chosen a project folder yet: in the
// "Sample Data" folder beside the application, whose demonstration project the dialog lists. Once a
// project was opened from another folder, that folder is where the next dialog starts, also after
// a restart.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverProjectFolderDialog : public ReadweaverProcess {
protected:
    // File > Open Project... from the project window, the open dialog's list once it has one.
    std::string openDialogListing(const std::string& window)
    {
        xdotool({"windowactivate", "--sync", window});
        const int listed = occurrences(log_, "file dialog lists ");
        chooseFromMenu("sample.rwp", "File", "Open Project");
        if (!waitForMore(log_, "file dialog lists ", listed))
            return {};
        // The dialog lists its folder in steps as it reads it, each said: the listing a moment
        // after the first is the whole folder's.
        std::this_thread::sleep_for(300ms);
        const std::string text = readFile(log_);
        const std::size_t at = text.rfind("file dialog lists ");
        return text.substr(at, text.find('\n', at) - at);
    }
};

// The dialogs fell back to the Documents folder although the project folder's own fallback is
// "Sample Data".
TEST_F(ReadweaverProjectFolderDialog, OpenProjectStartsInSampleDataUntilAnotherFolderIsUsed)
{
    programFile_ = mirrorProgram();
    const fs::path sampleData = mirroredApplicationFolder() / "Sample Data";
    fs::create_directories(sampleData);
    ASSERT_NO_FATAL_FAILURE(saveContigProject(sampleData / "demonstration.rwp", {{"read-1", "ACGTACGTTTGACCA", 0}, {"read-2", "TTTGACCAGGTACCA", 7}}));
    const fs::path elsewhere = folder_ / "documents" / "my projects";
    fs::create_directories(elsewhere);
    ASSERT_NO_FATAL_FAILURE(saveContigProject(elsewhere / "mine.rwp", {{"read-3", "GACCAGGTACC", 0}, {"read-4", "CCAGGTACCTT", 2}}));

    launch({"RW_SCREENSHOT=" + screenshotPath("project-folder").string()});
    std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    std::string listing = openDialogListing(window);
    EXPECT_NE(listing.find("demonstration.rwp"), std::string::npos) << "the dialog starts in Sample Data: " << listing;
    screenshot("project-folder-1.png");
    // Another folder's project opened by its full name.
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "10", (elsewhere / "mine.rwp").string()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"mine.rwp\"")) << readFile(log_);
    window = windowNamed("mine.rwp");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();

    // Restarted: the dialog starts where the project came from.
    launch();
    window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    listing = openDialogListing(window);
    EXPECT_NE(listing.find("mine.rwp"), std::string::npos) << "the dialog starts in the folder last used: " << listing;
    EXPECT_EQ(listing.find("demonstration.rwp"), std::string::npos) << listing;
    const int cancelled = occurrences(log_, "file dialog open cancelled");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitForMore(log_, "file dialog open cancelled", cancelled)) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});

    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
