// The sequence window's cut map as a person uses it: a read imported into a new project, its window
// opened with a double click, the strip's Cut Map box clicked to show the digest view over the
// bases, the bases still taking typing under it, and the box clicked again to hide it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, TheSequenceWindowsCutMapBoxShowsTheDigestOverTheBases)
{
    // EcoRI (GAATTC) cuts three times, HindIII (AAGCTT) once.
    const std::string original = "ACGTACGTTTGACCAGAATTCGGTACCATTGACAACGTACGTTTGACCAAAGCTTGGCATGCAGTCGACGAATTCTAGAGGATCC"
                                 "CCGGGTACCGAGCTCGAATTCACTGGCCGTCGTTTTACAACGTCGTGACTGGGAAAACCCTGGCG";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("cut-map", "read-1 first read", original, editor));

    // The strip's Cut Map box stands right of the Restriction Map button (10 to 130): 136 to 216,
    // 6 to 24. The digest view takes the 82 pixels under the strip; the bases move below it.
    // Each click once the program has handled the one before (the box moves the bases down).
    ASSERT_TRUE(activate(editor, "read-1"));
    ASSERT_TRUE(clickAndWait("read-1", 150, 15));
    screenshot("cut-map-1.png");
    // A new user's window has no ruler: the first line stands right under the header (16).
    ASSERT_TRUE(clickAndWait("read-1", 10, 30 + 82 + 16 + 6));
    xdotool({"type", "--delay", "40", "gg"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GG" + original), "GG" + original) << readFile(log_);
    screenshot("cut-map-2.png");

    // Clicked again, the box hides the digest and the bases come back up under the strip.
    ASSERT_TRUE(clickAndWait("read-1", 150, 15));
    ASSERT_TRUE(clickAndWait("read-1", 10, 30 + 16 + 6));
    xdotool({"type", "--delay", "40", "t"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "TGG" + original), "TGG" + original) << readFile(log_);
    screenshot("cut-map-3.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
