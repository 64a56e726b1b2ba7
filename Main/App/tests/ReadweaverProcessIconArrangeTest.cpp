// Arranging the project window's icons from the Display menu, as a person does: two reads picked
// in the list (a click, then a Ctrl-click), the icon view chosen, then Display > Selected Fragments
// First, Sort Fragments by Length and Sort Fragments by Strand, each of which the icon view answers
// by arranging its icons. The order each leaves in the project is read back over the scripting
// socket, and the screen is looked at after each.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

void makeThreeReads(const fs::path& path)
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    CPersistentAlignment* root = project->GetRootFolder();
    (void)addRead(*project, *root, "alpha", "ACGTACGTTT");
    (void)addRead(*project, *root, "beta", "ACGTACGTTTGACCAGTTAC");
    (void)addRead(*project, *root, "gamma", "ACGTACGTTTGACCA");
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    ASSERT_TRUE(project->GetDatabase()->Save(&spec));
}

class IconArrange : public ReadweaverProcess {
protected:
    void SetUp() override
    {
        ReadweaverProcess::SetUp();
        if (IsSkipped())
            return;
        fs::remove(project_);
        ASSERT_NO_FATAL_FAILURE(makeThreeReads(project_));
        runtime_ = privateRuntime();
        window_ = launchWithSocket(runtime_, "icon-arrange");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }
    // The project's top-level reads in their stored order, once it is `wanted` (or after ten
    // seconds).
    std::string order(const std::string& wanted)
    {
        std::string now;
        for (int tries = 0; tries < 50; ++tries) {
            now.clear();
            for (int at = 1; at <= 3; ++at)
                now += std::string(at > 1 ? " " : "") + scriptClient(runtime_, {"get", "name", "fragment", std::to_string(at)});
            if (now == wanted)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return now;
    }
    // A click on row `row` (from 1) of the list, Ctrl held when asked.
    void clickRow(int row, bool control)
    {
        auto [x, y] = contentPoint(log_, "sample.rwp", 45, 74 + 18 * (row - 1));
        pointerTo(x, y);
        if (control)
            xdotool({"keydown", "ctrl"});
        xdotool({"click", "1"});
        if (control)
            xdotool({"keyup", "ctrl"});
        std::this_thread::sleep_for(400ms);
    }
    void display(const std::string& item)
    {
        xdotool({"windowactivate", "--sync", window_});
        ASSERT_NO_FATAL_FAILURE(chooseFromMenu("sample.rwp", "Display", item));
    }
    void shot() { screenshot("icon-arrange-" + std::to_string(++shots_) + ".png"); }

    fs::path runtime_;
    std::string window_;
    int shots_ = 0;
};

TEST_F(IconArrange, TheDisplayMenuArrangesTheIcons)
{
    // The list shows the reads by name; gamma is picked first, then alpha.
    xdotool({"windowactivate", "--sync", window_});
    clickRow(3, false);
    clickRow(1, true);
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "gamma"}), "true");
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "alpha"}), "true");
    EXPECT_EQ(scriptClient(runtime_, {"get", "selected", "fragment", "beta"}), "false");

    ASSERT_NO_FATAL_FAILURE(display("As Large Icons"));
    // The picked ones first in the order they were picked, then the rest by name; the order is
    // then turned round, so that the first picked lies at the back.
    ASSERT_NO_FATAL_FAILURE(display("Selected Fragments First"));
    EXPECT_EQ(order("beta alpha gamma"), "beta alpha gamma") << readFile(log_);
    shot();
    // Longest first.
    ASSERT_NO_FATAL_FAILURE(display("Sort Fragments by Length"));
    EXPECT_EQ(order("beta gamma alpha"), "beta gamma alpha") << readFile(log_);
    shot();
    // Items without children by the code their records keep (the same for these reads), then by
    // name.
    ASSERT_NO_FATAL_FAILURE(display("Sort Fragments by Strand"));
    EXPECT_EQ(order("alpha beta gamma"), "alpha beta gamma") << readFile(log_);
    shot();

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
