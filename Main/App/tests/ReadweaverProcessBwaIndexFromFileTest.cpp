// A saved BWA index built from a FASTA file chosen in the dialog, as a person does it with nothing
// selected in the project: Assemble > Build BWA Index, a click on "Reference FASTA" in the input
// box, the file typed into the chooser, a name, then "Build"; the real bwa writes the index. A name
// typed before is cleared by "Restore Defaults" at the left of the dialog's foot.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, ABwaIndexIsBuiltFromTheChosenFastaFile)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "chosen genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    launchForTools("bwa-index-file");
    ASSERT_EQ(client({"count", "fragments"}), "0");
    choose("Assemble", "Build BWA Index");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Build BWA Index")) << readFile(log_);
    const std::string dialog = "Build BWA Index";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));

    // Without a file Build does nothing: no index folder comes.
    const fs::path indexes = folder_ / "documents" / "Brindle Works" / "Readweaver" / "BWA_Indexes";
    clickAt(dialog, 20 + 150, 105 + 10); // the name field
    xdotool({"type", "--delay", "20", "wrong"});
    clickAt(dialog, 10 + 75, 210 + 10); // "Restore Defaults", 150 wide
    clickAt(dialog, 20 + 150, 105 + 10);
    xdotool({"type", "--delay", "20", "chosen"});
    clickAt(dialog, 470 + 60, 210 + 10); // "Build", dimmed
    // Nothing shows that the dimmed button did nothing: a build is given a second to start.
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(fs::exists(indexes / "chosen")) << readFile(log_);

    // The input box's button, 150 wide at (19, 30), opens the chooser.
    clickAt(dialog, 19 + 75, 30 + 10);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(log_, "open", genomeFile));
    // Build once the dialog has the activation back from the chooser.
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    screenshot("bwa-index-file-1.png");
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!fs::exists(indexes / "chosen" / "SUCCESS") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(500ms); // the look period of this two-minute wait for the index
    EXPECT_TRUE(fs::exists(indexes / "chosen" / "SUCCESS")) << readFile(log_);
    // The chosen file is the reference: copied into the index folder and named in its notes; bwa's
    // own files lie beside it.
    EXPECT_TRUE(fs::exists(indexes / "chosen" / "chosen genome.fasta"));
    EXPECT_NE(readFile(indexes / "chosen" / "Notes.txt").find("chosen genome.fasta is the reference sequence"),
              std::string::npos)
        << readFile(indexes / "chosen" / "Notes.txt");
    bool hasBwt = false;
    std::error_code ignored;
    for (fs::recursive_directory_iterator entry(indexes / "chosen", ignored), end; entry != end; entry.increment(ignored))
        hasBwt = hasBwt || entry->path().extension() == ".bwt";
    EXPECT_TRUE(hasBwt) << "bwa's own index files";
    EXPECT_EQ(client({"count", "fragments"}), "0") << "the build adds nothing to the project";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
