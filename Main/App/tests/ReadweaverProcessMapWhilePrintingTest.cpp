// The restriction map keeps its window's layout while a print job asks a question (issue 74): the
// map shown in a read's window, printed once to a PDF and then again to the same file, so that the
// print dialog asks whether to write over it. Behind the question the window's map, as the X server
// shows it, is the one shown before printing. It was laid out at the page's width (half the
// window) until the job ended.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The left part of the map under the window's button strip, as the screen shows it.
class ReadweaverMapWhilePrinting : public ReadweaverToolProcess {
protected:
    std::vector<unsigned long> mapPixels(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return {};
        const auto [x, y] = contentPoint(log_, title, 0, 40);
        return screen.pixels(ScreenPixels::Area{x, y, 220, 140});
    }
};

TEST_F(ReadweaverMapWhilePrinting, TheMapKeepsTheWindowsLayoutBehindThePrintQuestion)
{
    const fs::path printed = folder_ / "documents" / "read-1.pdf";
    const std::string bases = "ACGTACGTTTGACCAGAATTCGGTACCATTGACAACGTACGTTTGACCAAAGCTTGGCATGCAGTCGACGAATTCTAGAGGATCC"
                              "CCGGGTACCGAGCTCGAATTCACTGGCCGTCGTTTTACAACGTCGTGACTGGGAAAACCCTGGCG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("map-while-printing", "read-1 first read", bases, editor));
    // The strip's first button: the map in place of the bases.
    clickAt("read-1", 60, 16);
    std::this_thread::sleep_for(1500ms);
    const std::vector<unsigned long> before = mapPixels("read-1");
    ASSERT_FALSE(before.empty());
    (void)printFrontWindow(editor, printed);
    ASSERT_TRUE(fs::exists(printed)) << readFile(log_);
    std::this_thread::sleep_for(1s);

    // Again, to the same file: the question comes; the map behind it.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"key", "--clearmodifiers", "ctrl+p"});
    ASSERT_TRUE(waitForText(log_, "print dialog open " + printed.string())) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed("Print")});
    std::this_thread::sleep_for(500ms);
    const int asked = occurrences(log_, "print dialog asks ");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "print dialog asks ", asked)) << readFile(log_);
    std::this_thread::sleep_for(1500ms);
    const std::vector<unsigned long> behind = mapPixels("read-1");
    ASSERT_EQ(behind.size(), before.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != behind[i];
    EXPECT_LT(changed, before.size() / 50) << "pixels of the map that changed behind the question";
    // No to the question, then the print dialog cancelled: the job ends without printing.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (occurrences(log_, "print dialog cancelled") == 0 && std::chrono::steady_clock::now() < deadline) {
        xdotool({"key", "Escape"});
        std::this_thread::sleep_for(1s);
    }
    ASSERT_GT(occurrences(log_, "print dialog cancelled"), 0) << readFile(log_);
    // The map is drawn for the window again once the job has ended.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
