// The library type that the Cufflinks family shares, as a person meets it: Assemble > Cuffquant,
// an alignment and a transcripts file chosen, "ff-firststrand" picked from the "Library Type"
// pop-up, Analyze; then Assemble > Cufflinks opens with that library type, and Analyze hands it to
// the tool without the pop-up being touched. Cuffmerge's minimum isoform fraction, typed for one
// merge, is the fraction of the next. The stand-ins for the tools (no Debian package) record how
// they were called; the quit writes the choices into the preference file.
#include "Main/App/tests/ReadweaverRnaSeqRoad.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

using ReadweaverRnaSeqChoices = ReadweaverRnaSeqRoad;

TEST_F(ReadweaverRnaSeqChoices, CuffquantsLibraryTypeIsTheOneCufflinksOpensWith)
{
    const fs::path alignment = writeAlignment("reads");
    const fs::path transcripts = folder_ / "merged.gtf";
    std::ofstream(transcripts) << "chr\tCufflinks\texon\t101\t300\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    installStandIns({"cufflinks", "cuffquant"});
    launchForTools("rnaseq-choices", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()});

    choose("Assemble", "Cuffquant");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cuffquant")) << readFile(log_);
    const std::string quantify = "Quantify RNA-Seq Data Using Cuffquant";
    ASSERT_TRUE(waitForText(log_, "shown \"" + quantify + "\"", 60s)) << readFile(log_);
    clickAt(quantify, 20 + 60, 30 + 10); // "Select SAM or BAM File"
    answerFileDialog(log_, "open", alignment);
    clickAt(quantify, 20 + 60, 80 + 10); // "Select GTF Transcripts File"
    answerFileDialog(log_, "open", transcripts);
    // The fifth item, ff-firststrand (code 4), under the pop-up's corner at (19, 260).
    ASSERT_NO_FATAL_FAILURE(chooseInPopUp(quantify, 19, 260, "Library Type", 5, "ff-firststrand"));
    screenshot("rnaseq-choices-1.png");
    xdotool({"key", "Return"}); // Analyze
    const std::string quantified = awaitCalls("cuffquant", "--library-type");
    EXPECT_NE(quantified.find("\"--library-type\", \"ff-firststrand\""), std::string::npos) << quantified;
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    // Cufflinks shares the key: its dialog opens on the saved type, which Analyze passes on.
    choose("Assemble", "Cufflinks");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Cufflinks")) << readFile(log_);
    const std::string assemble = "RNA-Seq Using Cufflinks";
    ASSERT_TRUE(waitForText(log_, "shown \"" + assemble + "\"", 60s)) << readFile(log_);
    clickAt(assemble, 20 + 60, 30 + 10); // "Select SAM or BAM File"
    answerFileDialog(log_, "open", alignment);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));
    screenshot("rnaseq-choices-2.png"); // "ff-firststrand" in the pop-up
    xdotool({"key", "Return"}); // Analyze
    const std::string assembled = awaitCalls("cufflinks", "--library-type");
    EXPECT_NE(assembled.find("\"--library-type\", \"ff-firststrand\""), std::string::npos)
        << "Cufflinks runs with the library type chosen for Cuffquant\n"
        << assembled;
    ASSERT_TRUE(windowGone("Analyzing")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("CufflinksLibraryType"), "4");
}

TEST_F(ReadweaverRnaSeqChoices, CuffmergesFractionIsKeptForTheNextMerge)
{
    // Two runs' assemblies, the least a merge takes.
    std::vector<fs::path> assemblies;
    for (const char* run : {"first", "second"}) {
        fs::create_directories(folder_ / run);
        assemblies.push_back(folder_ / run / "transcripts.gtf");
        std::ofstream(assemblies.back()) << "chr\tCufflinks\texon\t101\t300\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    }
    const fs::path reference = folder_ / "reference.gtf";
    fs::copy_file(assemblies.front(), reference);
    installStandIns({"cufflinks", "cuffmerge"}); // the merge looks for Cufflinks first
    launchForTools("cuffmerge-choices", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()});

    const std::string dialog = "Merge Cufflinks Alignments with Cuffmerge";
    // Assemble > Cuffmerge, the assemblies added, the reference chosen; the fraction typed over
    // the field when asked; Merge.
    const auto merge = [&](const char* fraction, const std::string& shot) {
        const int shown = occurrences(log_, "shown \"" + dialog + "\"");
        choose("Assemble", "Cuffmerge");
        ASSERT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", shown, 60s)) << readFile(log_);
        for (const fs::path& assembly : assemblies) {
            clickAt(dialog, 10 + 540 - 110 + 50, 10 + 20 + 10); // "Add Files"
            answerFileDialog(log_, "open", assembly);
        }
        clickAt(dialog, 20 + 60, 160 + 20 + 10); // "Select GTF Reference File"
        answerFileDialog(log_, "open", reference);
        if (fraction) {
            ASSERT_TRUE(clickAndWait(dialog, 30 + 25, 310 + 8));
            const std::size_t typed = logMark(log_);
            xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
            xdotool({"type", fraction});
            ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 6 + int(std::string(fraction).size())));
        } else {
            ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose "));
        }

        screenshot(shot);
        xdotool({"key", "Return"}); // Merge
    };
    ASSERT_NO_FATAL_FAILURE(merge("0.2", "cuffmerge-choices-1.png"));
    std::string calls = awaitCalls("cuffmerge", "--min-isoform-fraction");
    EXPECT_NE(calls.find("\"--min-isoform-fraction\", \"0.2\""), std::string::npos) << calls;
    ASSERT_TRUE(windowGone("Merging")) << readFile(log_);

    ASSERT_NO_FATAL_FAILURE(merge(nullptr, "cuffmerge-choices-2.png")); // "0.2" in the field
    calls = awaitCalls("cuffmerge", "--min-isoform-fraction", 2);
    const std::size_t second = calls.find('\n') + 1;
    ASSERT_LT(second, calls.size()) << calls;
    EXPECT_NE(calls.find("\"--min-isoform-fraction\", \"0.2\"", second), std::string::npos)
        << "the second merge takes the fraction typed for the first\n"
        << calls;
    ASSERT_TRUE(windowGone("Merging")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("CuffmergeMinimumIsoformFraction"), "0.2");
}

// Merge waits for a second assembly: with one and the reference, Return starts nothing. Two
// assemblies of the same name from different runs are both listed, their paths clear of the
// list's scroll bar, and both merged; Restore Defaults puts the stored fraction back over a typed
// one, the files kept.
TEST_F(ReadweaverRnaSeqChoices, MergeWaitsForTwoAssembliesAndRestoresTheFraction)
{
    std::vector<fs::path> assemblies;
    for (const char* run : {"first", "second"}) {
        fs::create_directories(folder_ / run);
        assemblies.push_back(folder_ / run / "transcripts.gtf");
        std::ofstream(assemblies.back()) << "chr\tCufflinks\texon\t101\t300\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    }
    const fs::path reference = folder_ / "reference.gtf";
    fs::copy_file(assemblies.front(), reference);
    installStandIns({"cufflinks", "cuffmerge"});
    launchForTools("cuffmerge-waits", {"READWEAVER_TOOL_ROOT=" + toolRoot().string()});

    const std::string dialog = "Merge Cufflinks Alignments with Cuffmerge";
    choose("Assemble", "Cuffmerge");
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    const auto addAssembly = [&](const fs::path& assembly) {
        clickAt(dialog, 10 + 540 - 110 + 50, 10 + 20 + 10); // "Add Files"
        ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", assembly));
        ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    };
    ASSERT_NO_FATAL_FAILURE(addAssembly(assemblies[0]));
    clickAt(dialog, 20 + 60, 160 + 20 + 10); // "Select GTF Reference File"
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", reference));
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    screenshot("cuffmerge-waits-1.png");
    const int monitors = occurrences(log_, "shown \"Merging\"");
    ASSERT_TRUE(keyAndWait(dialog, "Return"));
    ASSERT_TRUE(programIdleAfter(log_, "key down in \"" + dialog + "\""));
    EXPECT_EQ(occurrences(log_, "shown \"Merging\""), monitors) << "one assembly was merged\n" << readFile(log_);
    EXPECT_FALSE(windowNamed(dialog).empty()) << "Return with one assembly closed the dialog";

    ASSERT_NO_FATAL_FAILURE(addAssembly(assemblies[1]));
    ASSERT_TRUE(clickAndWait(dialog, 30 + 25, 310 + 8)); // the fraction
    const std::size_t typed = logMark(log_);
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "0.7"});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, 6 + 3));
    ASSERT_TRUE(clickAndWait(dialog, 10 + 60, 425 + 10)); // "Restore Defaults"
    screenshot("cuffmerge-waits-2.png");
    // The list's paths end left of its scroll bar (16 wide at the right of the list's 410 x 110
    // pane at (20, 30)), shortened to the 394-pixel column less 10: the four columns left of the
    // bar stay blank beside the two rows. A path shortened to the pane's width ran on there and
    // under the bar, which hid the file's name.
    {
        const auto [left, top] = contentPoint(log_, dialog, 20 + 410 - 16 - 4, 30 + 2);
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        EXPECT_EQ(screen.colours({left, top, 4, 2 * 16 - 4}, 1), 1) << "a path runs under the list's scroll bar";
    }
    ASSERT_TRUE(keyAndWait(dialog, "Return")); // Merge
    const std::string calls = awaitCalls("cuffmerge", "--min-isoform-fraction");
    EXPECT_NE(calls.find("\"--min-isoform-fraction\", \"0.05\""), std::string::npos) << calls;
    ASSERT_TRUE(windowGone("Merging")) << readFile(log_);
    // The tool is given the list of assemblies in a file of its own: both runs' files are in it.
    const fs::path runs = folder_ / "documents" / "Brindle Works" / "Readweaver" / "Cuffmerge";
    std::string listed;
    for (const auto& entry : fs::recursive_directory_iterator(runs))
        if (entry.path().filename() == "gtf_list.txt")
            listed = readFile(entry.path());
    EXPECT_NE(listed.find(assemblies[0].string()), std::string::npos) << listed << calls;
    EXPECT_NE(listed.find(assemblies[1].string()), std::string::npos) << listed;
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("CuffmergeMinimumIsoformFraction"), "0.05");
}

} // namespace
