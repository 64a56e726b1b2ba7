// Cuffdiff's conditions as a person names them, with the stand-ins of the RNA-Seq roads (their
// header says why). Assemble > Cuffdiff, the merged GTF file chosen, then "Add/Remove Input
// Files": in "Add Conditions and Replicates" one alignment is added, its label double-clicked and
// retyped in "Edit Condition Label" with a comma and a quote among the letters (the field swallows
// both, since either would split the tool's comma-separated labels); a second alignment, which
// takes that label, is added and renamed the same way; OK. The requirement is met with two
// conditions, Analyze runs the stand-in, and it is handed the two labels and one alignment for
// each. The options chosen for that run (a time series, the Poisson dispersion, quartile
// normalization) reach the tool, and Cuffnorm, which shares the normalization, opens on it and
// runs with it; the quit writes the choices into the preference file.
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverCuffdiffConditions : public ReadweaverRnaSeqRoad {
protected:
    // "Add Input File" in the condition editor, the file chosen in the chooser.
    void addInputFile(const fs::path& file)
    {
        clickAt(kEditor, 10 + 70, 310 + 10);
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", file));
        // The file's row is there once the program has handled the chooser's answer.
        ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + file.string()));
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
        // The keys once the prompt has the activation; the picture once it has said it got them
        // all (it runs a loop of its own, where the program does not sleep).
        const std::string label = "Edit Condition Label";
        ASSERT_TRUE(activate(shownWindowNamed(label), label));
        const std::size_t pressed = logMark(log_);
        xdotool({"key", "End"});
        for (int press = 0; press < 20; ++press)
            xdotool({"key", "BackSpace"});
        xdotool({"type", "--delay", "50", typed});
        ASSERT_TRUE(programGotInput(log_, pressed, "key down in \"" + label + "\"", {}, 20s, 1 + 20 + int(typed.size())));
        screenshot(shot);
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGone(label)) << readFile(log_);
        // What comes next goes to the editor once it has the activation back.
        ASSERT_TRUE(activate(shownWindowNamed(kEditor), kEditor));
    }
    // The condition editor from the dialog's "Add/Remove Input Files": one condition for each file,
    // labelled as given, OK. The screenshots of the labels are the case's from `firstShot` on.
    void nameConditions(const std::string& dialog, const std::vector<std::pair<fs::path, std::string>>& conditions,
                        int firstShot)
    {
        const int editorsBefore = occurrences(log_, std::string("shown \"") + kEditor + "\"");
        clickAt(dialog, 30 + 98, 30 + 10); // "Add/Remove Input Files"
        ASSERT_TRUE(waitForMore(log_, std::string("shown \"") + kEditor + "\"", editorsBefore, 60s)) << readFile(log_);
        for (std::size_t row = 0; row < conditions.size(); ++row) {
            addInputFile(conditions[row].first);
            const std::string shot = "cuffdiff-" + std::to_string(firstShot + int(row)) + ".png";
            ASSERT_NO_FATAL_FAILURE(renameRow(int(row), conditions[row].second, shot));
        }
        clickAt(kEditor, 600 + 45, 310 + 10); // OK
        ASSERT_TRUE(windowGone(kEditor)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    }
    // The first call of the stand-in that was handed labels, once there is one.
    std::string awaitCall(const std::string& tool)
    {
        const std::string called = awaitCalls(tool, "--labels");
        const std::size_t line = called.find("\"--labels\"");
        return line == std::string::npos ? called : called.substr(0, called.find('\n', line));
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
    installStandIns({"cufflinks", "cuffdiff", "cuffnorm"});
    launchForTools("cuffdiff", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()});

    choose("Assemble", "Cuffdiff");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cuffdiff")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDialog + "\"", 60s)) << readFile(log_);
    clickAt(kDialog, 30 + 98, 220 + 10); // "Select Merged GTF File"
    answerFileDialog(log_, "open", merged);

    // The first row takes "Condition 1"; a double click on it asks for its label, and the new
    // label is the one the next file takes, so the second file is renamed in turn.
    ASSERT_NO_FATAL_FAILURE(nameConditions(kDialog, {{control, "con,tr\"ol"}, {treated, "trea\"t,ed"}}, 1));
    screenshot("cuffdiff-3.png"); // "Requirement satisfied.", two conditions
    clickAt(kDialog, 30 + 8, 400 + 10); // "Treat As Time Series"
    ASSERT_NO_FATAL_FAILURE(chooseInPopUp(kDialog, 30, 464, "Dispersion Method", 4, "Poisson"));
    ASSERT_NO_FATAL_FAILURE(chooseInPopUp(kDialog, 30, 496, "Normalization Method", 3, "Quartile"));
    screenshot("cuffdiff-4.png");
    clickAt(kDialog, 430 + 60, 590 + 10); // "Analyze"

    // The call that ran: its options, its labels, the merged GTF file, then one alignment per
    // condition (the run's sorted copies of the chosen ones).
    const std::string called = awaitCall("cuffdiff");
    EXPECT_NE(called.find("\"--library-norm-method\", \"quartile\", \"--dispersion-method\", \"poisson\", \"--time-series\""),
              std::string::npos)
        << called;
    const std::size_t at = called.find("\"--labels\"");
    ASSERT_NE(at, std::string::npos) << called;
    const std::string call = called.substr(at);
    EXPECT_EQ(call.find("\"--labels\", \"control,treated\", \"" + merged.string() + "\""), 0u) << call;
    std::size_t alignments = 0;
    for (std::size_t found = call.find(".bam\""); found != std::string::npos; found = call.find(".bam\"", found + 1))
        ++alignments;
    EXPECT_EQ(alignments, 2u) << call;
    EXPECT_EQ(eventually({"count", "fragments"}, "0", 60s), "0") << "a Cuffdiff run adds nothing to the project";
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    // Cuffnorm opens on the normalization Cuffdiff ran with, and Analyze passes it on.
    const std::string normalize = "Normalization Using Cuffnorm";
    choose("Assemble", "Cuffnorm");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cuffnorm")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"" + normalize + "\"", 60s)) << readFile(log_);
    clickAt(normalize, 30 + 98, 220 + 10); // "Select Merged GTF File"
    answerFileDialog(log_, "open", merged);
    ASSERT_NO_FATAL_FAILURE(nameConditions(normalize, {{control, "control"}, {treated, "treated"}}, 5));
    screenshot("cuffdiff-7.png"); // "Quartile" in its pop-up
    clickAt(normalize, 430 + 60, 473 + 10); // "Analyze"
    const std::string normalized = awaitCall("cuffnorm");
    EXPECT_NE(normalized.find("\"--library-norm-method\", \"quartile\""), std::string::npos)
        << "Cuffnorm runs with the normalization chosen for Cuffdiff\n"
        << normalized;
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("CuffdiffTreatAsTimeSeries"), "1");
    EXPECT_EQ(preferenceText("CuffdiffDispersionMethod"), "3");
    EXPECT_EQ(preferenceText("CufflinksSuiteLibraryNormalizationMethod"), "2");
}

} // namespace
