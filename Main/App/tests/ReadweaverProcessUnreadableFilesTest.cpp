// Files that cannot be read, chosen as a person chooses them: a text file named as a trace and a
// real trace cut off halfway through File > Import Sequence Files, and a damaged project through
// File > Open Project. Each gets an
// alert that names the file and says what is wrong with it, adds nothing, and leaves the open
// project, its window and its items as they were (the damaged project is found out before the
// open project is asked to close).
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverProcess, UnreadableFilesAreNamedAndTheOpenProjectStays)
{
    const fs::path notes = folder_ / "run notes.ab1";
    std::ofstream(notes) << "Lane 3 was weak; rerun on Monday.\n";
    std::string bytes = readFile(project_);
    ASSERT_GT(bytes.size(), 1024u);
    for (std::size_t at = 300; at < bytes.size(); at += 5)
        bytes[at] = char(~bytes[at]);
    const fs::path damaged = folder_ / "damaged.rwp";
    std::ofstream(damaged, std::ios::binary) << bytes;
    // A real trace cut off halfway: its directory, at the file's end, is gone with the rest.
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    const std::string traceBytes = readFile(trace);
    const fs::path cutTrace = folder_ / "cut off.ab1";
    std::ofstream(cutTrace, std::ios::binary) << traceBytes.substr(0, traceBytes.size() / 2);

    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string(), "RW_SCREENSHOT=" + screenshotPath("unreadable").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    const std::string fragments = scriptClient(runtime, {"count", "fragments"});
    ASSERT_EQ(fragments, "1"); // the loose read; the contig holds two more

    // Each item walked to by its name.
    struct Step {
        const char* item;
        fs::path file;
        const char* shot;
    };
    const Step steps[] = {
        {"Import Sequence Files", notes, "unreadable-1.png"},
        {"Import Sequence Files", cutTrace, "unreadable-2.png"},
        {"Open Project", damaged, "unreadable-3.png"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.item) + ": " + step.file.filename().string());
        const int shownBefore = occurrences(log_, "shown \"");
        const int namingBefore = alertsSaying(log_, step.file.filename().string());
        xdotool({"windowactivate", "--sync", window});
        openMenu("sample.rwp", "File");
        std::string why;
        ASSERT_TRUE(walkMenuTo(log_, "File", step.item, &why)) << why << "\n" << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, std::string("menu \"File\" chose ") + step.item)) << readFile(log_);
        answerFileDialog(log_, "open", step.file);
        ASSERT_TRUE(waitForMore(log_, "shown \"", shownBefore)) << readFile(log_);
        // The shot waits until the program has drawn the message; the count is asked once the
        // message has gone.
        screenshot(step.shot);
        EXPECT_TRUE(waitForAlert(log_, namingBefore, step.file.filename().string())) << "the alert does not name the file\n"
                                                                                     << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

        EXPECT_EQ(scriptClient(runtime, {"count", "fragments"}), fragments) << readFile(log_);
        EXPECT_FALSE(windowNamed("sample.rwp").empty());
    }
    const std::string log = readFile(log_);
    EXPECT_EQ(log.find("Save changes"), std::string::npos) << "the open project was not asked to close";

    EXPECT_EQ(scriptClient(runtime, {"quit", "save"}), "");
    expectCleanExit();
    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    EXPECT_EQ(project->GetRootFolder()->CountChildren(), 2);
}

} // namespace
