// A project in an older format opened as a person opens it: the program asks, converts it into a
// new project that holds the same items under the old file's name, and leaves the file itself as
// it was, rather than failing with an error code. File > Revert to Saved on the converted project,
// which has no file of its own, converts the older file again, so that the changes can be thrown
// away.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class OlderProject : public ReadweaverProcess {
protected:
    std::string client(std::vector<std::string> words) { return scriptClient(runtime_, std::move(words)); }
    void waitForSocket()
    {
        for (int tries = 0; tries < 100 && !fs::exists(runtime_ / "Readweaver.sock"); ++tries)
            std::this_thread::sleep_for(100ms);
    }
    // The older file, written by the program itself as its Save As in format 4 writes it; its
    // bytes in `contents`.
    void writeOlderProject(std::string* contents)
    {
        runtime_ = privateRuntime();
        launch({"XDG_RUNTIME_DIR=" + runtime_.string()});
        ASSERT_FALSE(projectWindow().empty()) << readFile(log_);
        waitForSocket();
        EXPECT_EQ(client({"export-project", older().string(), "4"}), "");
        EXPECT_EQ(client({"quit", "discard"}), "");
        expectCleanExit();
        ASSERT_TRUE(fs::exists(older()));
        *contents = readFile(older());
    }
    // The program started on the older file, logging into `log`: the question comes after the
    // splash, and Return converts.
    void openConverted(const fs::path& log, const std::string& shot)
    {
        launchOn(older(), log, {"XDG_RUNTIME_DIR=" + runtime_.string(), "RW_SCREENSHOT=" + screenshotPath(shot).string()});
        ASSERT_TRUE(waitForAlert(log, 0, {}, 30s)) << readFile(log);
        // The shot waits until the program has drawn the question.
        screenshot(log, shot + "-1.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(waitForText(log, "shown \"older.rwp\"")) << readFile(log);
        waitForSocket();
    }

    fs::path older() const { return folder_ / "older.rwp"; }

    fs::path runtime_;
};

TEST_F(OlderProject, AnOlderProjectIsConvertedIntoANewProjectOnOpen)
{
    std::string before;
    ASSERT_NO_FATAL_FAILURE(writeOlderProject(&before));
    const fs::path second = folder_ / "second.log";
    ASSERT_NO_FATAL_FAILURE(openConverted(second, "older"));
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"count", "fragments"}), "1");
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "lone read");
    EXPECT_EQ(client({"get", "name", "fragment", "-1", "of", "contig", "1"}), "read-2");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit(second);
    EXPECT_EQ(readFile(older()), before) << "the older file was changed";
}

TEST_F(OlderProject, RevertToSavedConvertsTheOlderFileAgain)
{
    std::string before;
    ASSERT_NO_FATAL_FAILURE(writeOlderProject(&before));
    const fs::path second = folder_ / "second.log";
    ASSERT_NO_FATAL_FAILURE(openConverted(second, "older-revert"));
    EXPECT_EQ(client({"set-name", "renamed read", "fragment", "lone read"}), "");
    ASSERT_EQ(client({"get", "name", "fragment", "1"}), "renamed read");

    // The revert question names the older file; Return reverts, without asking to convert again.
    const int questions = alertsSaying(second);
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(second, "older.rwp", "File", "Revert to Saved"));
    ASSERT_TRUE(waitForAlert(second, questions, {}, 30s)) << readFile(second);
    ASSERT_TRUE(programIdleAfter(second, "shown \"\""));
    screenshot(second, "older-revert-2.png");

    const int shown = occurrences(second, "shown \"older.rwp\"");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForMore(second, "shown \"older.rwp\"", shown, 30s)) << readFile(second);
    EXPECT_EQ(alertsSaying(second), questions + 1) << "one question, the revert's";
    std::string name;
    for (int tries = 0; tries < 100 && (name = client({"get", "name", "fragment", "1"})) != "lone read"; ++tries)
        std::this_thread::sleep_for(200ms);
    EXPECT_EQ(name, "lone read") << readFile(second);
    EXPECT_EQ(client({"count", "contigs"}), "1");
    EXPECT_EQ(client({"get", "name", "fragment", "-1", "of", "contig", "1"}), "read-2");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit(second);
    EXPECT_EQ(readFile(older()), before) << "the older file was changed";
}

} // namespace
