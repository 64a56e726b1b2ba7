// Print Options as a person reaches it: File > Print Options… in the project window, three up from
// the bottom of the File menu (above Page Setup and Print), opens the print options dialog with
// the margins, header and footer the printed pages get; Escape leaves it as it was.
#include "Main/App/tests/ReadweaverProcessFixture.h"


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, PrintOptionsOpensFromTheFileMenu)
{
    const fs::path runtime = privateRuntime();
    const std::string window = launchWithSocket(runtime, "print-options");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    openMenu("sample.rwp", "File");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "File", "Print Options", &why)) << why << "\n" << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"File\" chose Print Options")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Print Options\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Print Options"), "Print Options"));
    screenshot("print-options-1.png");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Print Options")) << readFile(log_);
    EXPECT_EQ(scriptClient(runtime, {"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
