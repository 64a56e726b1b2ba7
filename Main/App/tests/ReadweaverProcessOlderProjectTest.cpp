// A project in an older format opened as a person opens it: the program asks, converts it into a
// new project that holds the same items under the old file's name, and leaves the file itself as
// it was. Before, the open failed with an error code (issue 52).
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverProcess, AnOlderProjectIsConvertedIntoANewProjectOnOpen)
{
    const fs::path runtime = privateRuntime();
    auto client = [&](std::vector<std::string> words) { return scriptClient(runtime, std::move(words)); };
    auto waitForSocket = [&] {
        for (int tries = 0; tries < 100 && !fs::exists(runtime / "Readweaver.sock"); ++tries)
            std::this_thread::sleep_for(100ms);
    };
    // The older file is written by the program itself, as its Save As in format 4 writes it.
    const fs::path older = folder_ / "older.rwp";
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_FALSE(projectWindow().empty()) << readFile(log_);
    waitForSocket();
    EXPECT_EQ(client({"export-project", older.string(), "4"}), "");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    ASSERT_TRUE(fs::exists(older));
    const std::string before = readFile(older);

    const fs::path second = folder_ / "second.log";
    launchOn(older, second, {"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("older").string()});
    // The question, untitled, comes after the splash; Return converts.
    ASSERT_TRUE(waitForMore(second, "shown \"\"", 1, 30s)) << readFile(second);
    std::this_thread::sleep_for(1s);
    screenshot(second, "older-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForText(second, "shown \"older.rwp\"")) << readFile(second);
    waitForSocket();
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "lone read");
    EXPECT_EQ(client({"get", "name", "fragment", "-1", "of", "contig", "1"}), "read-2");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit(second);
    EXPECT_EQ(readFile(older), before) << "the older file was changed";
}

} // namespace
