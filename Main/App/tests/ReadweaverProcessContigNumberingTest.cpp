// The contig editor's base numbering as a person sets it: a base of the first read clicked, the
// right button pressed on the status line for the selection's menu, Set Base Number... chosen with
// the arrow keys, 120 typed into its dialog; the ruler then numbers that column 120, and the saved
// project keeps the numbering. And the space bar going on from one conflict to the next.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/CProject.h"

#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverContigNumberingProcess : public ReadweaverContigRoad {
protected:
    // A point of the status line, bottom left of the editor's window: the window's settled size
    // from its last report.
    std::pair<int, int> statusLinePoint()
    {
        (void)contentPoint(log_, kEditorTitle, 0, 0); // waits until the place holds
        const std::string marker = std::string("content \"") + kEditorTitle + "\" at ";
        const std::string text = readFile(log_);
        const std::size_t at = text.rfind(marker);
        if (at == std::string::npos)
            return {0, 0};
        std::istringstream line(text.substr(at + marker.size()));
        int left = 0, top = 0, width = 0, height = 0;
        std::string size;
        line >> left >> top >> size >> width >> height;
        return {left + 30, top + height - 30};
    }
};

TEST_F(ReadweaverContigNumberingProcess, SetBaseNumberFromTheSelectionsMenuNumbersTheRulerAndIsSaved)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTTTGACCAGGT", 0}, {"read-2", "TTTGACCAGGTACCA", 7}, {"read-3", "GACCAGGTACC", 10}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-numbering").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "3", "of", "contig", "1"}, "read-3"), "read-3") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    // The first read's base in column 5.
    auto [cellX, cellY] = cellPoint(1, 5);
    ASSERT_TRUE(clickPointAndWait(log_, kEditorTitle, cellX, cellY));
    auto [statusX, statusY] = statusLinePoint();
    pointerTo(statusX, statusY);
    const int opened = occurrences(log_, "menu \"Contig\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
    screenshot("contig-numbering-1.png");
    // Match Other Fragments, Number Bases from Here, Set Base Number...
    ASSERT_TRUE(pressInMenu(log_, "Contig", "Down", 3));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Contig\" chose Set Base Number...")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Set Base Number\"")) << readFile(log_);
    const std::string dialog = windowNamed("Set Base Number");
    // The dialog runs a loop of its own, where the program does not sleep: each key once the
    // dialog has said it got the one before (they queue in their order).
    ASSERT_TRUE(activate(dialog, "Set Base Number"));
    ASSERT_TRUE(keyReceived(log_, "Set Base Number", "ctrl+a"));
    ASSERT_TRUE(typeAndReceived("Set Base Number", "120"));
    screenshot("contig-numbering-2.png");
    xdotool({"key", "Return"});
    EXPECT_TRUE(windowGone("Set Base Number")) << readFile(log_);
    screenshot("contig-numbering-3.png");

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* contig = project->GetRootFolder()->GetChild(1);
    ASSERT_NE(contig, nullptr);
    ASSERT_TRUE(contig->IsContig());
    EXPECT_EQ(contig->GetPositionString(5, false), "120");
    EXPECT_EQ(contig->GetPositionString(6, false), "121");
    EXPECT_EQ(contig->GetPositionString(4, false), "119");
}

// Next Conflict from the status line's menu finds the first column where the reads disagree, the
// space bar goes on to the next one, and Number Bases from Here makes that column base 1, which
// the saved project keeps.
TEST_F(ReadweaverContigNumberingProcess, TheSpaceBarGoesOnToTheNextConflict)
{
    saveContigProject(project_, {{"read-1", "ACGTACGTACGTACGTACGT", 0}, {"read-2", "ACGTAAGTACGTACCTACGT", 0}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-space").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "read-2"), "read-2") << readFile(log_);
    const std::string editor = openFirstContig();
    ASSERT_FALSE(editor.empty()) << readFile(log_);

    auto [statusX, statusY] = statusLinePoint();
    auto chooseFromMenu = [&](int downPresses, const std::string& item) {
        pointerTo(statusX, statusY);
        const int opened = occurrences(log_, "menu \"Contig\" open");
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" open", opened)) << readFile(log_);
        ASSERT_TRUE(pressInMenu(log_, "Contig", "Down", downPresses));
        const int chosen = occurrences(log_, "menu \"Contig\" chose " + item);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Contig\" chose " + item, chosen)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"Contig\" chose " + item));
    };
    // Nothing selected: Overview, Restriction Map, Find Amino Acids..., ReAlign Contig, Next Conflict.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(5, "Next Conflict"));
    screenshot("contig-space-1.png");
    ASSERT_TRUE(keyAndWait(kEditorTitle, "space"));
    screenshot("contig-space-2.png");
    // A consensus column selected: Find Amino Acids..., Overview, Number Bases from Here.
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(3, "Number Bases from Here"));
    screenshot("contig-space-3.png");

    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    CPersistentAlignment* contig = project->GetRootFolder()->GetChild(1);
    ASSERT_NE(contig, nullptr);
    EXPECT_EQ(contig->GetPositionString(14, false), "1") << "the second conflict, column 14, is base 1";
    EXPECT_EQ(contig->GetPositionString(5, false), "-9");
}

} // namespace
