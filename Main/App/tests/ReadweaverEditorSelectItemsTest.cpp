// The select items dialogs in the contig editor, as a person uses them: the editor opened with a
// double click on the contig's row, the Project menu's "Select Items Whose Comments Contain…"
// (and the label form) chosen with the mouse and the arrow keys, the text typed,
// Return for Select and Escape for Done. The rows selected are read from the X server's pixels:
// a selected row's name is drawn inverted.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

const char* const kCommented = "ACGTACGTTTGACCA";
const char* const kPlain = "GGTACCATTGACA";

class ReadweaverEditorSelectItems : public ReadweaverContigRoad {
protected:
    void SetUp() override
    {
        ReadweaverContigRoad::SetUp();
        if (IsSkipped())
            return;
        // read-1 carries a comment, read-2 a label.
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
        contig->Rename(kEditorTitle, false);
        project->GetRootFolder()->AppendChild(contig.Get(), false, true);
        HXCounted<CPersistentAlignment> commented = addRead(*project, *contig, "read-1", kCommented);
        HXCounted<CPersistentAlignment> labelled = addRead(*project, *contig, "read-2", kPlain);
        labelled->SetLabel("Sequenced", 1, false);
        const std::string comment = "primer ABC run";
        commented->GetData()->SetNotes(comment.c_str(), std::int32_t(comment.size()));
        (void)contig->GetChildExtent();
        FSSpec location{};
        (void)FSSpecFromPOSIXPath(project_.string(), &location);
        ASSERT_TRUE(project->GetDatabase()->Save(&location));
        runtime_ = privateRuntime();
        windowTitle_ = "sample.rwp";
        window_ = launchWithSocket(runtime_, "editor-select-items");
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        editor_ = openFirstContig();
        ASSERT_FALSE(editor_.empty()) << readFile(log_);
    }

    // The editor's Project menu, `downs` items down from the top; the dialog typed into, Select
    // (Return) and Done (Escape).
    void selectRows(int downs, const std::string& item, const std::string& title, const std::string& text)
    {
        ASSERT_TRUE(chooseInWindow(kEditorTitle, "Project", "Down", downs, item)) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
        // The keys once the dialog has the activation; Escape once it has said it got the Return
        // (it runs a loop of its own, where the program does not sleep; the keys queue in order).
        ASSERT_TRUE(activate(shownWindowNamed(title), title));
        xdotool({"key", "--clearmodifiers", "ctrl+a"});
        xdotool({"type", "--delay", "40", text});
        ASSERT_TRUE(keyReceived(log_, title, "Return"));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(windowGone(title)) << readFile(log_);
        screenshot("editor-select-items-" + std::to_string(++shots_) + ".png");
    }

    // The dark pixels the X server shows over a row's name in the editor: a selected row's name
    // is drawn white on black.
    int nameInk(int row)
    {
        auto [left, top] = contentPoint(log_, kEditorTitle, 18, kFirstRowTop + (row - 1) * kCellHeight + 2);
        const std::string script = "import os, sys\n"
                                   "from PIL import ImageGrab\n"
                                   "l, t = map(int, sys.argv[1:3])\n"
                                   "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).convert('L')\n"
                                   "print(sum(1 for x in range(l, l + 40) for y in range(t, t + 12) if shot.getpixel((x, y)) < 100))\n";
        return std::atoi(run({"/usr/bin/python3", "-c", script, std::to_string(left), std::to_string(top)}).c_str());
    }

    std::string editor_;
    int shots_ = 0; // the program numbers its pictures after the first
};

// Comments and labels each pick their read's row. From the top of the editor's Project menu over
// its enabled items, with no row selected: three selection items, Names, then Comments.
TEST_F(ReadweaverEditorSelectItems, CommentsAndLabelsSelectTheirRows)
{
    const int unselected = nameInk(2);
    ASSERT_NO_FATAL_FAILURE(selectRows(4, "Select Items Whose Comments Contain\xE2\x80\xA6", "All Items Whose Comments Contain", "abc"));
    EXPECT_GT(nameInk(1), 3 * std::max(unselected, 10)) << "read-1, whose comment holds ABC, is not selected";
    EXPECT_LT(nameInk(2), 2 * std::max(unselected, 10)) << "read-2 has no comment";


    // The label's search adds read-2, whose label holds "quenc" in another case; with a row
    // selected one more item above is on, so Labels is the sixth.
    ASSERT_NO_FATAL_FAILURE(selectRows(6, "Select Items Whose Labels Contain\xE2\x80\xA6", "All Items Whose Labels Contain", "QUENC"));
    EXPECT_GT(nameInk(2), 3 * std::max(unselected, 10)) << "read-2's label holds quenc";

    EXPECT_EQ(scriptClient(runtime_, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
