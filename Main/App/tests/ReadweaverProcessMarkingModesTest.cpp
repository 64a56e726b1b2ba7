// The project's two marking modes switched from the Display menu with a contig editor in front,
// judged by the X server's pixels of the editor's base rows: an edited base bold in magenta, not
// marked, then bold magenta in lower case; and N (with the other ambiguity codes and the gaps)
// underlined and no longer; and both kept with the project.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/ProjectRecords/CDBProjectHeader.h"

#include "Main/ContigModel/CProject.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverMarkingModes : public ReadweaverContigTraceRoad {
protected:
    // Which pixels of an area of the editor's content (left, top from the content's corner) have
    // the wanted colour, row by row, once their number has held (the rows redraw after a menu).
    std::vector<bool> settledMask(int left, int top, int width, int height, const std::function<bool(int, int, int)>& wanted)
    {
        const auto content = editorContent();
        std::vector<bool> mask;
        const auto measure = [&] {
            ScreenPixels::XScreen screen;
            mask.clear();
            if (!screen.open())
                return -1;
            int found = 0;
            for (unsigned long pixel : screen.pixels(ScreenPixels::Area{content[0] + left, content[1] + top, width, height})) {
                mask.push_back(wanted(int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)));
                found += mask.back();
            }
            return found;
        };
        (void)settledMeasure(measure);
        return mask;
    }
    static int countOn(const std::vector<bool>& mask) { return int(std::count(mask.begin(), mask.end(), true)); }
    static int differing(const std::vector<bool>& a, const std::vector<bool>& b)
    {
        int found = 0;
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            found += a[k] != b[k];
        return found;
    }
    void rootShot(const std::string& name) { run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath(name).string()}); }
    bool choose(const std::string& item)
    {
        return chooseNamedInWindow(kEditorTitle, "Display", item) && programIdleAfter(log_, "menu \"Display\" chose " + item);
    }

    // Two reads, the first with an N at column 8; a G typed over the second read's T at column 3.
    static constexpr const char* kWithN = "ACGTACGTNTGACCAGGTACCA";
    static constexpr const char* kEditedBases = "ACGGACGTTTGACCAGGTACCA";
    static constexpr int kEdited = 3, kAmbiguous = 8;
    void openAndEdit(const std::string& shots)
    {
        ASSERT_FALSE(openContigProject(shots, {{"read-1", kWithN, 0}, {"read-2", "ACGTACGTTTGACCAGGTACCA", 0}}).empty());
        clickCell(2, kEdited);
        xdotool({"type", "g"});
        ASSERT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, kEditedBases), kEditedBases) << readFile(log_);
        clickCell(1, 15);
    }
    std::vector<bool> cellMask(int row, int column, int top, int height, const std::function<bool(int, int, int)>& wanted)
    {
        return settledMask(kRowsLeft + column * kCellWidth - 1, kFirstRowTop + (row - 1) * kCellHeight + top, kCellWidth + 2, height,
                           wanted);
    }
    // The edited cell's magenta pixels.
    std::vector<bool> editMarks()
    {
        return cellMask(2, kEdited, 0, kCellHeight, [](int r, int g, int b) { return r > 160 && g < 100 && b > 160; });
    }
    // The N cell's foot, from the letters' baseline (4 pixels above the cell's bottom) down: an N
    // has no ink there but its underline.
    int underInk()
    {
        return countOn(cellMask(1, kAmbiguous, kCellHeight - 4, 4, [](int r, int g, int b) { return r + g + b < 3 * 110; }));
    }
};

// The edited cell's magenta pixels are there in the project's first mode, gone after "Don't Mark
// Edited Bases", and back in another shape (a small g) after "Mark Edited Bases in Lower Case".
// The N's cell gains a line of dark pixels under its letter with "Underline Ambiguous Bases" and
// loses it with "Don't Underline Ambiguous Bases".
TEST_F(ReadweaverMarkingModes, TheDisplayMenuSwitchesTheMarksOfEditsAndAmbiguities)
{
    ASSERT_NO_FATAL_FAILURE(openAndEdit("marking-modes"));
    const std::vector<bool> upper = editMarks();
    rootShot("marking-modes-1");
    EXPECT_GT(countOn(upper), 6) << "the edited base is not magenta in the project's first mode";

    ASSERT_TRUE(choose("Don't Mark Edited Bases")) << readFile(log_);
    const int unmarked = countOn(editMarks());
    rootShot("marking-modes-2");
    EXPECT_LT(unmarked, 2) << "the edited base stays magenta after Don't Mark Edited Bases";

    ASSERT_TRUE(choose("Mark Edited Bases in Lower Case")) << readFile(log_);
    const std::vector<bool> lower = editMarks();
    rootShot("marking-modes-3");
    EXPECT_GT(countOn(lower), 4) << "the edited base is not magenta in lower case mode";
    EXPECT_GT(differing(upper, lower), 4) << "the small letter has the capital's shape";

    ASSERT_TRUE(choose("Mark Edited Bases")) << readFile(log_);
    EXPECT_LE(differing(upper, editMarks()), 2) << "Mark Edited Bases does not bring the capital back";

    const int plainFoot = underInk();
    ASSERT_TRUE(choose("Underline Ambiguous Bases")) << readFile(log_);
    const int underlined = underInk();
    rootShot("marking-modes-4");
    EXPECT_GE(underlined, plainFoot + kCellWidth - 1) << plainFoot << " dark pixels under the N before, " << underlined << " after";
    ASSERT_TRUE(choose("Don't Underline Ambiguous Bases")) << readFile(log_);
    const int notUnderlined = underInk();
    EXPECT_LT(notUnderlined, plainFoot + 2) << plainFoot << " dark pixels under the N at first, " << notUnderlined << " after Don't";

    // The menu's picture with the modes' check marks, for a person to look at.
    // Said open once the menu runs its own loop.
    openMenu(kEditorTitle, "Display");
    rootShot("marking-modes-menu");
    xdotool({"key", "Escape"});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The modes are the project's: saved with Ctrl+S, they are in the file's header, and the project
// opened again shows the edit in lower case and the N underlined as it was left.
TEST_F(ReadweaverMarkingModes, TheModesAreSavedWithTheProject)
{
    ASSERT_NO_FATAL_FAILURE(openAndEdit("marking-modes-saved"));
    const int plainFoot = underInk();
    ASSERT_TRUE(choose("Mark Edited Bases in Lower Case")) << readFile(log_);
    ASSERT_TRUE(choose("Underline Ambiguous Bases")) << readFile(log_);
    const std::vector<bool> lower = editMarks();
    const int underlined = underInk();
    ASSERT_GE(underlined, plainFoot + kCellWidth - 1) << readFile(log_);
    ASSERT_TRUE(keyAndWait("", "ctrl+s"));
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);

    expectCleanExit();

    HXCounted<CProject> saved = savedProject();
    ASSERT_NE(saved.Get(), nullptr);
    ASSERT_NE(saved->GetProjectHeader(), nullptr);
    EXPECT_EQ(saved->GetProjectHeader()->GetDisplayModeA(), 1);
    EXPECT_EQ(saved->GetProjectHeader()->GetDisplayModeB(), 2);

    log_ = folder_ / "second.log";
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("marking-modes-reopened").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_FALSE(openFirstContig().empty()) << readFile(log_);
    EXPECT_EQ(client({"get", "bases", "fragment", "2", "of", "contig", "1"}), kEditedBases);
    EXPECT_LE(differing(lower, editMarks()), 2) << "the edit is no longer marked in lower case";
    EXPECT_GE(underInk(), plainFoot + kCellWidth - 1) << "the N is no longer underlined";
    rootShot("marking-modes-reopened-1");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
