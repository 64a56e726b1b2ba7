// Window > ZuzoDorOdaver where the primer designer's program is not installed beside this one:
// the alert names the program, says it is not installed and where it was looked for. Before, it
// read "An error occurred while launching the search program. Error -43.", which names neither
// the program nor what was wrong.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, AMissingPrimerProgramIsToldByItsName)
{
    // The program in a folder of the case's own, with nothing beside its folder.
    programFile_ = mirrorProgram();
    const fs::path expected = fs::path(programFile_).parent_path().parent_path() / "ZuzoDorOdaver.app";
    ASSERT_FALSE(fs::exists(expected));
    ASSERT_NO_FATAL_FAILURE(launchForTools("missing-primer-program"));

    // Window > the fifth item down from Project Window.
    xdotool({"windowactivate", "--sync", window_});
    const int alertsBefore = alertsSaying(log_);
    ASSERT_TRUE(chooseInWindow("Untitled Project", "Window", "Down", 5, "ZuzoDorOdaver")) << readFile(log_);
    ASSERT_TRUE(waitForAlert(log_, alertsBefore)) << readFile(log_);
    const std::string told = "ZuzoDorOdaver is not installed. Readweaver looks for it at " + expected.string() + ".";
    EXPECT_TRUE(waitForText(log_, "alert says \"OK | " + told + "\"")) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "Error -43"), 0) << readFile(log_);
    screenshot("missing-primer-program-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
