// The sequence window's Display items as a person uses them: a read imported into a new project,
// its window opened with a double click, Display > Translation in Three Frames chosen with a click
// and the keys (the amino acids of the three frames under the bases, in the picture), then
// Complementary Strand, then the checked item again to show the bases alone; the bases stay as
// they were.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverSequenceDisplay : public ReadweaverToolProcess {
protected:
    // Opens the Display menu over the sequence window, walks down to the enabled item `downs`
    // from the top and chooses it; answers whether the item chosen was `item`.
    bool chooseDisplayItem(const std::string& windowTitle, int downs, const std::string& item)
    {
        const std::string chose = "menu \"Display\" chose ";
        const int before = occurrences(log_, chose);
        openMenu(windowTitle, "Display");
        std::this_thread::sleep_for(300ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        if (!waitForMore(log_, chose, before))
            return false;
        const std::string text = readFile(log_);
        const std::size_t at = text.rfind(chose) + chose.size();
        return text.substr(at, text.find('\n', at) - at) == item;
    }
};

TEST_F(ReadweaverSequenceDisplay, TheDisplayMenuShowsTranslationsAndTheOtherStrandUnderTheBases)
{
    const std::string original = "ATGGCCAAATTTGGGCCCTAGATGGCCAAATTTGGGCCCTAGATGGCAAATTTCCCGGG";
    const fs::path reads = folder_ / "reads.fasta";
    std::ofstream(reads) << ">read-1 first read\n" << original << "\n";
    launchForTools("sequence-display");
    EXPECT_EQ(client({"open", reads.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"read-1\"")) << readFile(log_);
    const std::string editor = windowNamed("read-1");
    ASSERT_FALSE(editor.empty());
    xdotool({"windowactivate", "--sync", editor});
    std::this_thread::sleep_for(500ms);

    // The six items follow the four consensus kinds (the view items are off in a sequence
    // window): No Translation is the fifth enabled item.
    ASSERT_TRUE(chooseDisplayItem("read-1", 9, "Translation in Three Frames")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("sequence-display-1.png");
    ASSERT_TRUE(chooseDisplayItem("read-1", 10, "Complementary Strand")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("sequence-display-2.png");
    // The checked item again: the bases alone.
    ASSERT_TRUE(chooseDisplayItem("read-1", 10, "Complementary Strand")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("sequence-display-3.png");
    EXPECT_EQ(client({"get", "bases", "fragment", "1"}), original);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
