// A contig editor opened with a double click shows the contig's overview first: a letter typed
// where the rows would be changes nothing, since the overview takes the keys; the strip's Bases
// button then shows the rows, where a clicked base takes the letter typed over it. A new editor
// does not open on the rows.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverContigClickRoad, ANewEditorOpensOnTheOverviewAndItsBasesButtonShowsTheRows)
{
    const std::string first = "ACGTACGTTTGACCA";
    saveContigProject(project_, {{"read-1", first, 0}, {"read-2", "TTTGACCAGGTACCA", 7}});
    runtime_ = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath("contig-opens").string()});
    window_ = projectWindow();
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "length", "contig", "1"}, "22"), "22") << readFile(log_);

    const std::string editor = openFirstContig(false);
    ASSERT_FALSE(editor.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, kEditorTitle), kEditorTitle) << readFile(log_);
    screenshot("contig-opens-1.png");
    // Where read 1's fourth base stands in the bases view: on the overview, a click there and a
    // letter reach no row. (The overview tracks the press itself, so the click is not awaited as
    // a row's click is: the socket's answer below comes once the program has taken both.)
    auto [x, y] = cellPoint(1, 3);
    pointerTo(x, y);
    xdotool({"click", "1"});
    xdotool({"type", "g"});
    (void)client({"count", "windows"});
    EXPECT_EQ(client({"get", "bases", "fragment", "1", "of", "contig", "1"}), first) << "the overview took a letter into the rows";

    showTheBases();
    screenshot("contig-opens-2.png");
    clickCell(1, 3);
    xdotool({"type", "g"});
    const std::string typed = "ACGGACGTTTGACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1", "of", "contig", "1"}, typed), typed) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
