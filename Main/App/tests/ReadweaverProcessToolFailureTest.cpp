// An outside tool that is missing, fails or is cancelled, met from the project window as a person
// meets it: the genome selected and Assemble > BWA-MEM Alignment chosen with a tool root of the
// case's own, where bwa is absent, fails on mapping or maps for ever. Nothing of the run joins the
// project; a missing or failing tool shows its message, a cancelled run none, and a failed run's
// log holds what the tool said.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

enum class Bwa { Absent, FailsToMap, MapsForEver };

struct FailureCase {
    const char* name;
    Bwa bwa;
};

class ReadweaverToolFailure : public ReadweaverToolProcess, public testing::WithParamInterface<FailureCase> {
protected:
    // The tool root: Debian's samtools beside a bwa that is Debian's own for its version banner
    // and its index, and the case's stand-in for "bwa mem".
    fs::path makeToolRoot(Bwa bwa)
    {
        const fs::path tools = folder_ / "tools";
        fs::create_directories(tools);
        fs::create_symlink("/usr/bin/samtools", tools / "samtools");
        if (bwa == Bwa::Absent)
            return tools;
        const char* mapping = bwa == Bwa::FailsToMap ? "echo '[mem] the reads file is damaged at line 3' >&2; exit 1"
                                                     : "exec sleep 300";
        std::ofstream(tools / "bwa") << "#!/bin/sh\nif [ \"$1\" = mem ]; then " << mapping << "; fi\nexec /usr/bin/bwa \"$@\"\n";
        fs::permissions(tools / "bwa", fs::perms::owner_all);
        return tools;
    }
    // The message (an alert, a window without a title), once it is up, answered with Return.
    void answerTheMessage(int alertsBefore)
    {
        ASSERT_TRUE(waitForAlert(log_, alertsBefore, {}, 60s)) << readFile(log_);
        // The shot waits until the program has drawn the message.
        screenshot(std::string(GetParam().name) + "-1.png"); // the picture after the first, at start-up
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    // Every line of the run folders' logs.
    std::string runLogs()
    {
        std::string text;
        if (fs::exists(folder_ / "documents"))
            for (const auto& entry : fs::recursive_directory_iterator(folder_ / "documents"))
                if (entry.is_regular_file() && entry.path().extension() == ".log")
                    text += readFile(entry.path());
        return text;
    }
};

TEST_P(ReadweaverToolFailure, NothingOfTheRunJoinsTheProject)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    const fs::path tools = makeToolRoot(GetParam().bwa);
    launchForTools(GetParam().name, {"READWEAVER_TOOL_ROOT=" + tools.string()});
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();

    const int alertsBefore = alertsSaying(log_);
    if (GetParam().bwa == Bwa::Absent) {
        // The tool is looked for before its dialog opens: the message comes instead of it.
        choose("Assemble", "BWA-MEM Alignment");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose BWA-MEM Alignment")) << readFile(log_);
        answerTheMessage(alertsBefore);
        EXPECT_EQ(readFile(log_).find("shown \"Align Using BWA-MEM\""), std::string::npos) << "no dialog for a missing tool";
    } else {
        startBwaMem(reads);
        ASSERT_TRUE(waitForText(log_, "shown \"Aligning\"", 60s)) << readFile(log_);
        if (GetParam().bwa == Bwa::MapsForEver) {
            // The cancel comes while the stand-in runs (it maps for ever), a second into the run.
            std::this_thread::sleep_for(1s);
            screenshot("cancelled-1.png");
            clickAt("Aligning", 270 + 50, 150 + 10); // Cancel
            ASSERT_TRUE(windowGone("Aligning")) << readFile(log_);
            // The test: nothing is said in the seconds after the cancel.
            std::this_thread::sleep_for(2s);

            EXPECT_EQ(alertsSaying(log_), alertsBefore) << "a cancelled run says nothing";
            // (It said "Alignment completed.  No contigs were created by BWA."; answered, the
            // case goes on to what the project holds.)
            if (alertsSaying(log_) > alertsBefore) {
                screenshot("cancelled-2.png");
                xdotool({"key", "Return"});
            }
        } else {
            // The monitor closes on the failure and the message follows.
            ASSERT_TRUE(windowGone("Aligning")) << readFile(log_);
            answerTheMessage(alertsBefore);
            EXPECT_NE(runLogs().find("the reads file is damaged at line 3"), std::string::npos)
                << "the run's log keeps what the tool said\n" << runLogs();
        }
    }

    EXPECT_EQ(eventually({"count", "contigs"}, "0"), "0") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the genome alone, as before the run";
    EXPECT_EQ(client({"get", "name", "fragment", "1"}), "genome");
    // The program goes on: it quits at once, with no run left waiting.
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(Bwa, ReadweaverToolFailure,
                         testing::Values(FailureCase{"missing", Bwa::Absent}, FailureCase{"failing", Bwa::FailsToMap},
                                         FailureCase{"cancelled", Bwa::MapsForEver}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });


// Velvet cancelled while velveth hashes the reads, as a person cancels it: nothing selected,
// Assemble > Velvet Assembly, reads file 1 chosen, no viewer, Assemble, and the Cancel button of
// the "Assembling" window. The tool root holds Debian's velvetg (its version is asked for before
// the dialog opens) and a velveth that hashes for ever. The hashing is stopped, velvetg never
// starts, nothing joins the project, nothing is said, and the run folder is gone.
class ReadweaverVelvetCancel : public ReadweaverToolProcess {};

TEST_F(ReadweaverVelvetCancel, WhileHashingLeavesNothingOfTheRun)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    const fs::path tools = folder_ / "tools";
    fs::create_directories(tools);
    fs::create_symlink("/usr/bin/velvetg", tools / "velvetg");
    // The shell keeps velveth's arguments (the run folder first) in its command line while it waits.
    std::ofstream(tools / "velveth") << "#!/bin/sh\nexec /bin/sh -c 'sleep 300' velveth-hashing \"$@\"\n";
    fs::permissions(tools / "velveth", fs::perms::owner_all);
    launchForTools("velvet-cancelled", {"READWEAVER_TOOL_ROOT=" + tools.string()});

    choose("Assemble", "Velvet Assembly");
    const std::string dialog = "Assemble Using Velvet";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    clickAt(dialog, 19 + 80, 30 + 10); // "Select Reads File 1"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reads));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(clickAndWait(dialog, 10 + 270 + 8, 250 + 19 + 7)); // "None" under "View Results Using"
    const int alertsBefore = alertsSaying(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"Assembling\"", 60s)) << readFile(log_);

    const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Velvet";
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (processesNaming("velveth-hashing") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms); // the look period of this wait for the tool's start
    ASSERT_GT(processesNaming("velveth-hashing"), 0) << readFile(log_);
    screenshot("velvet-cancelled-1.png");
    clickAt("Assembling", 270 + 50, 150 + 10); // "Cancel"
    ASSERT_TRUE(windowGone("Assembling")) << readFile(log_);

    const auto stopped = std::chrono::steady_clock::now() + 20s;
    while (processesNaming("velveth-hashing") > 0 && std::chrono::steady_clock::now() < stopped)
        std::this_thread::sleep_for(100ms); // the look period of this wait for the tool's end
    EXPECT_EQ(processesNaming("velveth-hashing"), 0) << "velveth ran on after the cancel";
    EXPECT_EQ(processesNaming(runs.string() + "/Run"), 0) << "velvetg started after the cancel";
    std::this_thread::sleep_for(1s); // a message would come in this second
    EXPECT_EQ(alertsSaying(log_), alertsBefore) << "a cancelled run says nothing\n" << readFile(log_);
    std::error_code ignored;
    EXPECT_TRUE(fs::is_empty(runs, ignored) || !fs::exists(runs)) << "the cancelled run's folder is gone";
    EXPECT_EQ(client({"count", "fragments"}), "0") << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
