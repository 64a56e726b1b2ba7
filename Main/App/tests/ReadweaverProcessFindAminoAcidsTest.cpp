// Finding amino acids in a sequence window as a person does it: the read's window opened with a
// double click, Display > Find Amino Acids… chosen with the mouse and the arrow keys, the amino
// acids typed into the dialog (lower case raised, other letters dropped), Return for Find Next and
// a click on Done; the letter typed next replaces the codons found, and Find Again (Ctrl+G) goes
// on to the next match. A query found nowhere is told in an alert. Each change is read back over
// the scripting socket; screenshots of the dialog and of the alert are taken.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, FindAminoAcidsSelectsTheCodonsAndFindAgainTheNextOnes)
{
    // M K W (ATG AAA TGG) twice, the second time in another frame.
    const std::string original = "CCATGAAATGGTTTATGAAATGGA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("find-amino-acids", "read-1 a read with two runs of MKW", original, editor));

    const auto openDialog = [&] {
        // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
        // Codes, Motif Manager, then Find Amino Acids (the trace items are off for a typed read).
        openMenu("read-1", "Display");
        for (int press = 0; press < 6; ++press)
            xdotool({"key", "Up"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Display\" chose Find Amino Acids")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"Find Amino Acids\"")) << readFile(log_);
        xdotool({"windowactivate", "--sync", windowNamed("Find Amino Acids")});
    };
    openDialog();
    screenshot("find-amino-acids-1.png");
    // Digits and a J are not amino acids of the query field: "mk1wj" reads MKW.
    xdotool({"type", "--delay", "40", "mk1wj"});
    xdotool({"key", "Return"});
    // Done, the right-hand button of the bottom row.
    clickAt("Find Amino Acids", 430, 140);
    ASSERT_TRUE(windowGone("Find Amino Acids")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);

    // The codons of the first match, bases 3 to 11, are selected: a letter typed replaces them.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"type", "n"});
    const std::string first = "CCNTTTATGAAATGGA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, first), first) << readFile(log_);

    // Find Again goes on after the selection to the second run.
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    xdotool({"type", "w"});
    const std::string second = "CCNTTTWA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, second), second) << readFile(log_);
    screenshot("find-amino-acids-2.png");

    // A query found nowhere: the alert tells it and the bases stay.
    xdotool({"windowactivate", "--sync", editor});
    openDialog();
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "40", "WWWW"});
    // Find Next from the selection: the alert (a window without a title of its own) says there is
    // no match after it.
    const int alertsBefore = alertsSaying(log_);
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
    screenshot("find-amino-acids-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    clickAt("Find Amino Acids", 430, 140);
    ASSERT_TRUE(windowGone("Find Amino Acids")) << readFile(log_);
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, second), second) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
