// The sequence window's overview and its own edits as a person uses them: the Overview button at
// the end of the strip's row shows the read at a glance (seen in the picture) and Bases brings the
// bases back, and Help > Readweaver Help opens the page of the view shown (the bases', the
// overview's, the restriction map's); then the right button on a base of the first line opens the caret's menu, Split Here
// is chosen with the arrow keys and the question answered with Return: the read is two reads, the
// bases before the caret and the rest.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, TheSequenceWindowsOverviewAndASplitFromTheCaretsMenu)
{
    // The desktop's opener is a stand-in that notes the help pages it is given.
    const fs::path bin = folder_ / "bin", notes = folder_ / "opened.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << notes.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const PathInFront path(bin);
    // Help > Readweaver Help over the window: whether the opener was given the topic's page.
    const auto helpOpens = [&](const std::string& topic) {
        if (!chooseNamedInWindow("read-1", "Help", "Readweaver Help"))
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (readFile(notes).find(topic) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        return readFile(notes).find(topic) != std::string::npos;
    };

    const std::string original = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACAACGT";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-window", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    EXPECT_TRUE(helpOpens("x_sequence_editor")) << readFile(notes) << "\n" << readFile(log_);

    // The Overview button is the row's last (546 to 626); the overview's row starts with Bases
    // (10 to 80). Each view has its own help page: the overview's, then the restriction map's (the
    // strip's first button, 10 to 130, whose row starts with Bases too).
    ASSERT_TRUE(clickAndWait("read-1", 585, 15));
    screenshot("sequence-window-1.png");
    EXPECT_TRUE(helpOpens("x_sesf_codon_maps")) << readFile(notes) << "\n" << readFile(log_);
    ASSERT_TRUE(clickAndWait("read-1", 45, 15));
    ASSERT_TRUE(clickAndWait("read-1", 60, 16));
    EXPECT_TRUE(helpOpens("x_editor_cut_map")) << readFile(notes) << "\n" << readFile(log_);
    ASSERT_TRUE(clickAndWait("read-1", 45, 16));

    // A new user's window has no ruler: the first line of bases lies under the strip (30) and the
    // header (16). Its 21st base stands 8 + 20 + 2 columns of 7 pixels in (two group gaps).
    const int x = 7 * (7 + 20 + 2) + 2;
    auto [pressX, pressY] = contentPoint(log_, "read-1", x, 30 + 16 + 6);
    pointerTo(pressX, pressY);
    const int opened = occurrences(log_, "menu \"Sequence\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Sequence\" open", opened)) << readFile(log_);
    screenshot("sequence-window-2.png");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Sequence", "Split Here", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Sequence\" chose Split Here")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Split After Selection\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Split After Selection\""));
    screenshot("sequence-window-3.png");
    xdotool({"key", "Return"});
    ASSERT_EQ(eventually({"count", "fragments"}, "2"), "2") << readFile(log_);
    // The project lists the two reads by name: the 3' end before the 5' end.
    std::map<std::string, std::string> reads;
    for (const char* number : {"1", "2"})
        reads[client({"get", "name", "fragment", number})] = client({"get", "bases", "fragment", number});
    EXPECT_EQ(reads["read-1 5' end"], original.substr(0, 20)) << "the bases before the caret";
    EXPECT_EQ(reads["read-1 3' end"], original.substr(20));
    // The shot waits until the program has drawn the split.
    screenshot("sequence-window-4.png");


    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The same menu's Search BLAST on a computer whose desktop opener finds no browser (xdg-open ends
// with status 3): a message names the search's address, where before nothing was said; the project
// window's Search BLAST says so too.
TEST_F(ReadweaverToolProcess, SearchBlastWithoutABrowserSaysThePageCouldNotBeOpened)
{
    const NoBrowserOnPath path(folder_ / "bin");
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-blast", "read-1 first read", "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACC", editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    auto [pressX, pressY] = contentPoint(log_, "read-1", 7 * (7 + 20 + 2) + 2, 30 + 16 + 6);
    pointerTo(pressX, pressY);
    const int opened = occurrences(log_, "menu \"Sequence\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Sequence\" open", opened)) << readFile(log_);
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Sequence", "Search BLAST", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Sequence\" chose Search BLAST")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "alert says \"OK | The web page could not be opened: no program showed "
                                  "\"https://blast.ncbi.nlm.nih.gov/Blast.cgi\".\""))
        << readFile(log_);
    screenshot("sequence-blast-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The project window's Project > Search BLAST on the same read, selected there, says the same.
    const std::string said = "alert says \"OK | The web page could not be opened";
    const std::size_t before = countOf(readFile(log_), said);
    ASSERT_TRUE(activate(windowNamed("Untitled Project"), "Untitled Project"));
    ASSERT_TRUE(chooseNamedInWindow("Untitled Project", "Project", "Search BLAST")) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, said, before)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
