// The GSNAP dialog's options group as a person uses it: Assemble > GSNAP Alignment over a selected
// genome, the second unaligned-reads button clicked, and "Advanced (Edit)" under the group opens
// the companion's GSNAP advanced options editor while the dialog stays up; Cancel leaves no run.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, TheGsnapOptionsGroupOpensTheAdvancedEditor)
{
    const fs::path genome = folder_ / "genome.fasta";
    std::ofstream(genome) << ">genome\nACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACA\n";
    launchForTools("gsnap-options");
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "GSNAP Alignment");
    const std::string dialog = "Align Using GSNAP";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    (void)contentPoint(log_, dialog, 0, 0);

    // The group lies at (10, 335), 600 by 120: its buttons from 20 down, 20 apart; the advanced
    // button on its last line, from 470.
    // The dialog runs a loop of its own, where the program does not sleep: the picture once it has
    // said it got the click.
    ASSERT_TRUE(clickAndReceived(dialog, 10 + 10 + 60, 335 + 40 + 10));
    screenshot("gsnap-options-1.png");
    clickAt(dialog, 10 + 470 + 60, 335 + 90 + 10);
    const std::string editor = windowNamed("GSNAP Advanced Options");
    EXPECT_FALSE(editor.empty()) << "the companion showed no GSNAP advanced options editor\n" << readFile(log_) << "\n"
                                 << readFile(companionLog());
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        EXPECT_TRUE(screen.place(screen.find(dialog), &area)) << "the GSNAP dialog went with the editor";
    }
    if (!editor.empty())
        xdotool({"windowclose", editor});

    // Cancel: the dialog goes and nothing runs.
    xdotool({"windowactivate", "--sync", windowNamed(dialog)});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
