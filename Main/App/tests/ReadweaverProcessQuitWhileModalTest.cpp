// A quit that comes while a modal dialog is up: a script's quit event, sent while Display >
// Ambiguity Codes waits for its OK, is refused (-1708, the event not handled) and leaves the
// dialog and the project as they were; once the dialog is done, the same event quits.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class QuitWhileModal : public ReadweaverProcess {
protected:
    std::future<std::string> quitEvent() { return scriptClientLater(runtime_, {"quit", "discard"}); }
    fs::path runtime_;
};

TEST_F(QuitWhileModal, AScriptedQuitWaitsForTheModalDialog)
{
    runtime_ = privateRuntime();
    const std::string window = launchWithSocket(runtime_, "quit-while-modal");
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string dialog = dialogFromMenu(window, "Display", "Ambiguity Codes", "Ambiguity Codes");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);

    std::future<std::string> refused = quitEvent();
    ASSERT_EQ(refused.wait_for(30s), std::future_status::ready);
    const std::string answer = refused.get();
    EXPECT_EQ(answer, "rwscript: error -1708") << readFile(log_);
    // The shot waits until the program has drawn; the dialog is still there after the refusal.
    screenshot("quit-while-modal-1.png");

    EXPECT_FALSE(windowNamed("Ambiguity Codes").empty()) << readFile(log_);
    EXPECT_FALSE(windowNamed("sample.rwp").empty()) << readFile(log_);

    // OK, then the quit goes through.
    clickAt("Ambiguity Codes", 367, 306);
    ASSERT_TRUE(windowGone("Ambiguity Codes")) << readFile(log_);
    std::future<std::string> accepted = quitEvent();
    ASSERT_EQ(accepted.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(accepted.get(), "");
    expectCleanExit();
}

} // namespace
