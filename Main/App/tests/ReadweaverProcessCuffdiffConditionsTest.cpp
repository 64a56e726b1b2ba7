// Cuffdiff's conditions as a person names them. The Cufflinks family is no Debian package, so the
// case's tool root holds the project's stand-in for it beside Debian's samtools; the alignments
// are real BAM files made with samtools. Assemble > Cuffdiff, the merged GTF file chosen, then
// "Add/Remove Input Files": in "Add Conditions and Replicates" one alignment is added, its label
// double-clicked and retyped in "Edit Condition Label" with a comma and a quote among the letters
// (the field swallows both, since either would split the tool's comma-separated labels); a second
// alignment, which takes that label, is added and renamed the same way; OK. The requirement is met with two conditions, Analyze
// runs the stand-in, and it is handed the two labels and one alignment for each.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverCuffdiffConditions : public ReadweaverToolProcess {
protected:
    // A small sorted alignment against the one sequence "chr", made by samtools from SAM text.
    fs::path writeAlignment(const std::string& name)
    {
        const fs::path sam = folder_ / (name + ".sam");
        std::ofstream(sam) << "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr\tLN:1000\n"
                           << "r1\t0\tchr\t101\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\n"
                           << "r2\t0\tchr\t201\t60\t8M\t*\t0\t0\tTTGACCAG\tIIIIIIII\n";
        const fs::path bam = folder_ / (name + ".bam");
        int status = -1;
        run({"/usr/bin/samtools", "view", "-b", "-o", bam.string(), sam.string()}, &status);
        EXPECT_EQ(status, 0);
        return bam;
    }
    // "Add Input File" in the condition editor, the file chosen in the chooser.
    void addInputFile(const fs::path& file)
    {
        clickAt(kEditor, 10 + 70, 310 + 10);
        answerFileDialog(log_, "open", file);
        std::this_thread::sleep_for(500ms);
    }
    // A double click on the row's label, the label typed anew in "Edit Condition Label", OK.
    void renameRow(int row, const std::string& typed, const std::string& shot)
    {
        const std::string prompt = "shown \"Edit Condition Label\"";
        const int before = occurrences(log_, prompt);
        const auto [x, y] = contentPoint(log_, kEditor, 10 + 500, 30 + 17 + 9 + 18 * row);
        pointerTo(x, y);
        xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitForMore(log_, prompt, before, 30s)) << readFile(log_);
        std::this_thread::sleep_for(500ms);
        xdotool({"key", "End"});
        for (int press = 0; press < 20; ++press)
            xdotool({"key", "BackSpace"});
        xdotool({"type", "--delay", "50", typed});
        std::this_thread::sleep_for(300ms);
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone("Edit Condition Label")) << readFile(log_);
        std::this_thread::sleep_for(300ms);
    }
    static constexpr const char* kDialog = "Differential Expression Using Cuffdiff";
    static constexpr const char* kEditor = "Add Conditions and Replicates";
};

TEST_F(ReadweaverCuffdiffConditions, LabelsAreTypedWithoutTheCharactersThatWouldSplitThem)
{
    const fs::path control = writeAlignment("control");
    const fs::path treated = writeAlignment("treated");
    const fs::path merged = folder_ / "merged.gtf";
    std::ofstream(merged) << "chr\tCufflinks\texon\t101\t300\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    const fs::path tools = folder_ / "tools";
    fs::create_directories(tools);
    for (const char* tool : {"cufflinks", "cuffdiff"}) {
        fs::copy_file(fs::path(RW_SOURCE_DIR) / "BridgeGateWay/Services/tests/programs/tool_stand_in.py", tools / tool);
        fs::permissions(tools / tool, fs::perms::owner_all);
    }
    fs::create_symlink("/usr/bin/samtools", tools / "samtools");
    launchForTools("cuffdiff", {"READWEAVER_TOOL_ROOT=" + tools.string()});

    choose("Assemble", "Cuffdiff");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cuffdiff")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDialog + "\"", 60s)) << readFile(log_);
    clickAt(kDialog, 30 + 98, 220 + 10); // "Select Merged GTF File"
    answerFileDialog(log_, "open", merged);

    const int editorsBefore = occurrences(log_, std::string("shown \"") + kEditor + "\"");
    clickAt(kDialog, 30 + 98, 30 + 10); // "Add/Remove Input Files"
    ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kEditor + "\"", editorsBefore, 60s)) << readFile(log_);
    addInputFile(control);
    // The first row takes "Condition 1"; a double click on it asks for its label, and the new
    // label is the one the next file takes, so the second file is renamed in turn.
    renameRow(0, "con,tr\"ol", "cuffdiff-1.png");
    addInputFile(treated);
    renameRow(1, "trea\"t,ed", "cuffdiff-2.png");
    screenshot("cuffdiff-3.png");
    clickAt(kEditor, 600 + 45, 310 + 10); // OK
    ASSERT_TRUE(windowGone(kEditor)) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("cuffdiff-4.png"); // "Requirement satisfied.", two conditions
    clickAt(kDialog, 430 + 60, 590 + 10); // "Analyze"

    const fs::path calls = tools / "cuffdiff.calls";
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (occurrences(calls, "--labels") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    // The call that ran: its labels, the merged GTF file, then one alignment per condition (the
    // run's sorted copies of the chosen ones).
    const std::string called = readFile(calls);
    const std::size_t at = called.find("\"--labels\"");
    ASSERT_NE(at, std::string::npos) << called;
    const std::string call = called.substr(at, called.find('\n', at) - at);
    EXPECT_EQ(call.find("\"--labels\", \"control,treated\", \"" + merged.string() + "\""), 0u) << call;
    std::size_t alignments = 0;
    for (std::size_t found = call.find(".bam\""); found != std::string::npos; found = call.find(".bam\"", found + 1))
        ++alignments;
    EXPECT_EQ(alignments, 2u) << call;
    EXPECT_EQ(eventually({"count", "fragments"}, "0", 60s), "0") << "a Cuffdiff run adds nothing to the project";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
