// The library type that the Cufflinks family shares, as a person meets it: Assemble > Cuffquant,
// an alignment and a transcripts file chosen, "ff-firststrand" picked from the "Library Type"
// pop-up, Analyze; then Assemble > Cufflinks opens with that library type, and Analyze hands it to
// the tool without the pop-up being touched. The stand-ins for the tools (no Debian package) record
// how they were called; the quit writes the choice into the preference file.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverRnaSeqChoices : public ReadweaverToolProcess {
protected:
    // A small sorted alignment against the one sequence "chr", made by samtools from SAM text.
    fs::path writeAlignment()
    {
        const fs::path sam = folder_ / "reads.sam";
        std::ofstream(sam) << "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr\tLN:1000\n"
                           << "r1\t0\tchr\t101\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\n"
                           << "r2\t0\tchr\t201\t60\t8M\t*\t0\t0\tTTGACCAG\tIIIIIIII\n";
        const fs::path bam = folder_ / "reads.bam";
        int status = -1;
        run({"/usr/bin/samtools", "view", "-b", "-o", bam.string(), sam.string()}, &status);
        EXPECT_EQ(status, 0);
        return bam;
    }
    // The argument lists the stand-in of that name was called with, one line of its record each,
    // once there is one (or the time is up).
    std::string awaitCalls(const std::string& tool)
    {
        const fs::path calls = folder_ / "tools" / (tool + ".calls");
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (occurrences(calls, "--library-type") == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(200ms);
        return readFile(calls);
    }
    // The "Library Type" pop-up of the dialog, whose top left corner is at (h, v) of its content:
    // opened with a click, `downs` presses of Down from no item, Return.
    void chooseLibraryType(const std::string& dialog, int h, int v, int downs, const std::string& item)
    {
        const int opened = occurrences(log_, "menu \"Library Type\" open");
        clickAt(dialog, h + 70, v + 12);
        ASSERT_TRUE(waitForMore(log_, "menu \"Library Type\" open", opened)) << readFile(log_);
        std::this_thread::sleep_for(500ms);
        for (int press = 0; press < downs; ++press)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, "menu \"Library Type\" chose " + item)) << readFile(log_);
        std::this_thread::sleep_for(300ms);
    }
};

TEST_F(ReadweaverRnaSeqChoices, CuffquantsLibraryTypeIsTheOneCufflinksOpensWith)
{
    const fs::path alignment = writeAlignment();
    const fs::path transcripts = folder_ / "merged.gtf";
    std::ofstream(transcripts) << "chr\tCufflinks\texon\t101\t300\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    const fs::path tools = folder_ / "tools";
    fs::create_directories(tools);
    for (const char* tool : {"cufflinks", "cuffquant"}) {
        fs::copy_file(fs::path(RW_SOURCE_DIR) / "BridgeGateWay/Services/tests/programs/tool_stand_in.py", tools / tool);
        fs::permissions(tools / tool, fs::perms::owner_all);
    }
    fs::create_symlink("/usr/bin/samtools", tools / "samtools");
    launchForTools("rnaseq-choices", {"READWEAVER_TOOL_ROOT=" + tools.string()});

    choose("Assemble", "Cuffquant");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cuffquant")) << readFile(log_);
    const std::string quantify = "Quantify RNA-Seq Data Using Cuffquant";
    ASSERT_TRUE(waitForText(log_, "shown \"" + quantify + "\"", 60s)) << readFile(log_);
    clickAt(quantify, 20 + 60, 30 + 10); // "Select SAM or BAM File"
    answerFileDialog(log_, "open", alignment);
    clickAt(quantify, 20 + 60, 80 + 10); // "Select GTF Transcripts File"
    answerFileDialog(log_, "open", transcripts);
    // The fifth item, ff-firststrand (code 4), under the pop-up's corner at (19, 260).
    ASSERT_NO_FATAL_FAILURE(chooseLibraryType(quantify, 19, 260, 5, "ff-firststrand"));
    screenshot("rnaseq-choices-1.png");
    xdotool({"key", "Return"}); // Analyze
    const std::string quantified = awaitCalls("cuffquant");
    EXPECT_NE(quantified.find("\"--library-type\", \"ff-firststrand\""), std::string::npos) << quantified;
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    // Cufflinks shares the key: its dialog opens on the saved type, which Analyze passes on.
    choose("Assemble", "Cufflinks");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cufflinks")) << readFile(log_);
    const std::string assemble = "RNA-Seq Using Cufflinks";
    ASSERT_TRUE(waitForText(log_, "shown \"" + assemble + "\"", 60s)) << readFile(log_);
    clickAt(assemble, 20 + 60, 30 + 10); // "Select SAM or BAM File"
    answerFileDialog(log_, "open", alignment);
    std::this_thread::sleep_for(500ms);
    screenshot("rnaseq-choices-2.png"); // "ff-firststrand" in the pop-up
    xdotool({"key", "Return"}); // Analyze
    const std::string assembled = awaitCalls("cufflinks");
    EXPECT_NE(assembled.find("\"--library-type\", \"ff-firststrand\""), std::string::npos)
        << "Cufflinks runs with the library type chosen for Cuffquant\n"
        << assembled;
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("CufflinksLibraryType"), "4");
}

} // namespace
