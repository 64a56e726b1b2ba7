// The motif manager as a person reaches it: a read's window opened with a double click, Display >
// Motif Manager…, a pattern typed into the first entry (lower case raised, letters that are no base
// codes dropped), then back to the read's window, which leaves the manager and keeps its entries.
// The pattern is in the preferences the program writes as it quits. Screenshots of the manager and
// of the read's window are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, TheMotifManagerKeepsATypedPatternInThePreferences)
{
    const std::string original = "ACGTGAATTCAAGAATTCGGTTACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("motif-manager", "read-1 a read with two EcoRI sites", original, editor));

    // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
    // Codes, then Motif Manager (the trace items are off for a typed read).
    openMenu("read-1", "Display");
    for (int press = 0; press < 5; ++press)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Motif Manager")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Motifs\"")) << readFile(log_);
    const std::string motifs = windowNamed("Motifs");
    ASSERT_FALSE(motifs.empty());
    xdotool({"windowactivate", "--sync", motifs});
    std::this_thread::sleep_for(1s);
    // The first entry's field is the target: "gaXattc" reads GAATTC.
    xdotool({"type", "--delay", "60", "gaXattc"});
    std::this_thread::sleep_for(500ms);
    screenshot("motif-manager-1.png");

    // Back to the read: the manager is left and hands its entries to the preferences.
    xdotool({"windowactivate", "--sync", editor});
    std::this_thread::sleep_for(1s);
    screenshot("motif-manager-2.png");
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::string stored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "config"))
        if (entry.is_regular_file()) {
            const std::string text = readFile(entry.path());
            if (const std::size_t at = text.find("DefaultMotifDefs"); at != std::string::npos)
                stored = text.substr(at, 400);
        }
    ASSERT_FALSE(stored.empty()) << "the motif definitions were never stored";
    EXPECT_NE(stored.find("GAATTC"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("GAXATTC"), std::string::npos) << stored;
}

} // namespace
