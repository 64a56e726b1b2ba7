// Readweaver started where its companion CorvantServer is missing (the program's PlugIns folder
// without it, as a broken installation leaves it): the start-up says so at once, in the message
// of the launch failure, and the program ends when the person has read it, before any project
// window. The failure must not wait in the link's state for the first tool command, with the
// program coming up as if nothing were wrong.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AMissingCompanionIsToldAtStartUpAndEndsTheProgram)
{
    programFile_ = mirrorProgram();
    const fs::path plugIns = programFile_.parent_path() / "PlugIns";
    ASSERT_TRUE(fs::is_symlink(plugIns)) << "the mirror links the program's plug-ins";
    fs::remove(plugIns);
    fs::create_directories(plugIns);

    launch({"RW_SCREENSHOT=" + screenshotPath("companion-missing").string()});
    ASSERT_TRUE(waitForText(log_, "Readweaver must shut down.", 90s)) << readFile(log_);
    const std::string said = readFile(log_);
    EXPECT_NE(said.find("Cannot start CorvantServer."), std::string::npos) << said;
    EXPECT_NE(said.find("Please re-install Readweaver."), std::string::npos) << said;
    screenshot("companion-missing-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();
    EXPECT_EQ(readFile(log_).find("shown \"sample.rwp\""), std::string::npos) << "no project window came";
}

} // namespace
