// The strand commands of a read's own window, chosen from its Project menu as a person does:
// Complement changes every base to its partner in place (an ambiguity to its own partner, R to Y)
// without turning the read round; Reverse Complement turns it round; Restore Stored Strand, dimmed
// until then, turns it back. The read's bases are read back over the scripting socket.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverSequenceStrand : public ReadweaverToolProcess {
protected:
    static constexpr const char* kRead = "read-1";

    std::string bases() { return client({"get", "bases", "fragment", "1"}); }
    // Whether the Project menu over the read's window offers the item enabled; the menu is closed
    // again either way.
    bool offered(const std::string& item)
    {
        openMenu(kRead, "Project");
        const bool there = walkMenuTo(log_, "Project", item);
        const std::string closed = "menu \"Project\" closed without a choice";
        const int before = occurrences(log_, closed);
        xdotool({"key", "Escape"});
        EXPECT_TRUE(ProcessDriver::waitForMore(log_, closed, before, 10s)) << readFile(log_);
        return there;
    }
};

TEST_F(ReadweaverSequenceStrand, ComplementReverseAndRestoreFromTheProjectMenu)
{
    const std::string original = "AACGTTTGCARGGATCCAAGT";
    const std::string complement = "TTGCAAACGTYCCTAGGTTCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("sequence-strand", "read-1 first read", original, editor));
    ASSERT_TRUE(activate(editor, kRead));
    EXPECT_FALSE(offered("Restore Stored Strand")) << "offered on the stored strand\n" << readFile(log_);

    // Complement: each base its partner, in the same order.
    ASSERT_TRUE(activate(editor, kRead));
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Complement")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, complement), complement) << readFile(log_);
    screenshot("sequence-strand-1.png");

    // Reverse Complement of that: the original read backwards, and Restore Stored Strand is
    // offered.
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Reverse Complement")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, std::string(original.rbegin(), original.rend())),
              std::string(original.rbegin(), original.rend()))
        << readFile(log_);
    screenshot("sequence-strand-2.png");
    ASSERT_TRUE(offered("Restore Stored Strand")) << readFile(log_);

    // Restore Stored Strand turns it back to the complemented bases in their first order, and is
    // dimmed again.
    ASSERT_TRUE(chooseNamedInWindow(kRead, "Project", "Restore Stored Strand")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, complement), complement) << readFile(log_);
    EXPECT_FALSE(offered("Restore Stored Strand")) << "offered once restored\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
