// Arranging the project window's large icons by selection, as a person does it: Display > As Large
// Icons, two reads selected one after the other through Project > Select Items Whose Names
// Contain, then Display > Selected Fragments First, and Ctrl+S. The icons are laid out in the order
// of selection, the project keeps that order, and only the drawing order is turned round, so that
// the first selected lies at the back.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverArrangeBySelection : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        fs::remove(project_);
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        for (const char* name : {"a-read", "b-read", "c-read"})
            (void)addRead(*project, *project->GetRootFolder(), name, "ACGTACGTTTGACCA");
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(project_.string(), &spec);
        ASSERT_TRUE(project->GetDatabase()->Save(&spec));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "arrange");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // The menu of the project window, `downs` enabled items from the top, with Return.
    void chooseFromTop(const std::string& menu, int downs, const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        openMenu("sample.rwp", menu);
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"" + menu + "\" chose " + item)) << readFile(log_);
    }

    // Selects the items whose names hold the text, adding to the selection.
    void selectNamed(const std::string& text)
    {
        const std::string title = "All Items Whose Names Contain";
        const int shown = occurrences(log_, "shown \"" + title + "\"");
        ASSERT_NO_FATAL_FAILURE(chooseFromTop("Project", 5, "Select Items Whose Names Contain"));
        ASSERT_TRUE(waitForMore(log_, "shown \"" + title + "\"", shown)) << readFile(log_);
        xdotool({"windowactivate", "--sync", windowNamed(title)});
        std::this_thread::sleep_for(500ms);
        xdotool({"type", "--delay", "40", text});
        xdotool({"key", "Return"});
        std::this_thread::sleep_for(800ms);
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(title)) << readFile(log_);
    }

    fs::path runtime_;
    std::string window_;
};

TEST_F(ReadweaverArrangeBySelection, IconsFollowTheSelectionOrderAndTheProjectKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(chooseFromTop("Display", 3, "As Large Icons"));
    ASSERT_NO_FATAL_FAILURE(chooseFromTop("Project", 2, "Select None"));
    ASSERT_NO_FATAL_FAILURE(selectNamed("c-read"));
    ASSERT_NO_FATAL_FAILURE(selectNamed("a-read"));
    ASSERT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "b-read"}), "false");
    // Enabled from the top of Display for two selected reads in the icon view: the three views,
    // four consensus kinds and Reference Fills Gaps, Redraw All Windows and the seven drawing
    // switches, four Sort Fragments items, then Selected Fragments First.
    ASSERT_NO_FATAL_FAILURE(chooseFromTop("Display", 21, "Selected Fragments First"));
    std::this_thread::sleep_for(1s);
    screenshot("arrange-1.png");
    // Drawn last to first: the first selected read at the back, the unselected one in front.
    EXPECT_EQ(scriptClient(runtime_, {"get", "name", "fragment", "1"}), "b-read");
    EXPECT_EQ(scriptClient(runtime_, {"get", "name", "fragment", "3"}), "c-read");

    xdotool({"windowactivate", "--sync", window_});
    xdotool({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();

    // The stored order is the arranged one, selected reads first in their order, then the rest.
    HXCounted<CProject> saved = savedProject();
    ASSERT_TRUE(saved);
    CPersistentAlignment* root = saved->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 3);
    std::string order;
    for (std::int32_t index = 1; index <= 3; ++index)
        order += (index > 1 ? " " : "") + root->GetChild(index)->GetName();
    EXPECT_EQ(order, "c-read a-read b-read");
}

} // namespace
