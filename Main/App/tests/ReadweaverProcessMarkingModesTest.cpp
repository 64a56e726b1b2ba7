// The project's two marking modes switched from the Display menu with a contig editor in front,
// judged by the X server's pixels of the editor's base rows: an edited base bold in magenta, not
// marked, then bold magenta in lower case; and N (with the other ambiguity codes and the gaps)
// underlined and no longer.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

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
        const bool chosen = chooseNamedInWindow(kEditorTitle, "Display", item);
        std::this_thread::sleep_for(300ms);
        return chosen;
    }
};

// Two reads, the first with an N at column 8; a G typed over the second read's T at column 3.
// The edited cell's magenta pixels are there in the project's first mode, gone after "Don't Mark
// Edited Bases", and back in another shape (a small g) after "Mark Edited Bases in Lower Case".
// The N's cell gains a line of dark pixels under its letter with "Underline Ambiguous Bases" and
// loses it with "Don't Underline Ambiguous Bases".
TEST_F(ReadweaverMarkingModes, TheDisplayMenuSwitchesTheMarksOfEditsAndAmbiguities)
{
    const std::string withN = "ACGTACGTNTGACCAGGTACCA", plain = "ACGTACGTTTGACCAGGTACCA";
    ASSERT_FALSE(openContigProject("marking-modes", {{"read-1", withN, 0}, {"read-2", plain, 0}}).empty());
    const int edited = 3, ambiguous = 8;
    const auto cellMask = [&](int row, int column, int top, int height, const std::function<bool(int, int, int)>& wanted) {
        return settledMask(kRowsLeft + column * kCellWidth - 1, kFirstRowTop + (row - 1) * kCellHeight + top, kCellWidth + 2, height,
                           wanted);
    };
    const auto magenta = [](int r, int g, int b) { return r > 160 && g < 100 && b > 160; };
    const auto dark = [](int r, int g, int b) { return r + g + b < 3 * 110; };
    const auto editMarks = [&] { return cellMask(2, edited, 0, kCellHeight, magenta); };
    // The cell's foot, from the letters' baseline (4 pixels above the cell's bottom) down: an N
    // has no ink there but its underline.
    const auto underInk = [&] { return countOn(cellMask(1, ambiguous, kCellHeight - 4, 4, dark)); };

    clickCell(2, edited);
    xdotool({"type", "g"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "2", "of", "contig", "1"}, "ACGGACGTTTGACCAGGTACCA"), "ACGGACGTTTGACCAGGTACCA")
        << readFile(log_);
    clickCell(1, 15);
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
    openMenu(kEditorTitle, "Display");
    std::this_thread::sleep_for(500ms);
    rootShot("marking-modes-menu");
    xdotool({"key", "Escape"});
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
