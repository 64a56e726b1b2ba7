// The variance window's context menu as a person uses it: the sample contig's bases table opened
// from the Assemble menu, a right click (the control-click) on the second read's name pops up the
// selected sequences' menu, whose Add Shuffled Copies item puts a shuffled copy of that read at
// the project's top level, as the scripting socket counts and the saved project holds it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <algorithm>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, TheVarianceTablesContextMenuAddsAShuffledCopyOfTheClickedRead)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("variance-menu").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words), false); };
    for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(client({"count", "fragments"}), "1") << "the lone read";
    const std::string title = "Compare Bases to Top Sequence";
    ASSERT_FALSE(topSequenceTableFrom(window).empty()) << readFile(log_);

    // read-2's name in the column header: below the tool strip (30) and the description (70),
    // right of the position and reference columns (98) and read-1's column (72).
    auto [x, y] = contentPoint(log_, title, 98 + 72 + 36, 30 + 70 + 10);
    pointerTo(x, y);
    const std::string opened = "menu \"Selected Sequences\" open";
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForText(log_, opened)) << readFile(log_);
    screenshot("variance-menu-1.png");
    // Get Info, the two reports, then the shuffled copies.
    for (int press = 0; press < 4; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Selected Sequences\" chose Add Shuffled Copies to Project")) << readFile(log_);

    std::string count;
    for (int tries = 0; tries < 50 && (count = client({"count", "fragments"})) != "2"; ++tries)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(count, "2") << "a copy beside the lone read";
    EXPECT_EQ(client({"count", "contigs"}), "1");

    // The copy made the project modified: quitting asks, and Return saves.
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    std::vector<std::string> names;
    for (std::int32_t index = 1; index <= project->GetRootFolder()->CountChildren(); ++index)
        names.push_back(project->GetRootFolder()->GetChild(index)->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "read-2 - Shuffle 1"), names.end()) << ::testing::PrintToString(names);
    EXPECT_EQ(names.size(), 3u) << ::testing::PrintToString(names);
}

// Search the Web with BLAST in the same menu, on a computer whose desktop opener finds no browser
// (xdg-open ends with status 3): a message names the search's address, where before nothing
// happened and nothing was said.
TEST_F(ReadweaverProcess, SearchingTheWebWithoutABrowserSaysThePageCouldNotBeOpened)
{
    const NoBrowserOnPath path(folder_ / "bin");
    launch({"RW_SCREENSHOT=" + screenshotPath("variance-blast-no-browser").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string title = "Compare Bases to Top Sequence";
    const std::string table = topSequenceTableFrom(window);
    ASSERT_FALSE(table.empty()) << readFile(log_);
    ASSERT_TRUE(activate(table, title));

    // read-2's name, as above; Get Info, the two reports, the shuffled copies, then the search.
    auto [x, y] = contentPoint(log_, title, 98 + 72 + 36, 30 + 70 + 10);
    pointerTo(x, y);
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForText(log_, "menu \"Selected Sequences\" open")) << readFile(log_);
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Selected Sequences\" chose Search the Web with BLAST")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | The web page could not be opened: no program showed "
                                  "\"https://blast.ncbi.nlm.nih.gov/Blast.cgi\".\""))
        << readFile(log_);
    screenshot("variance-blast-no-browser-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
