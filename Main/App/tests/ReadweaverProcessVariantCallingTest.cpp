// Variant calling from the project window as a person runs it: a BWA-MEM run maps simulated reads
// to the genome, its contig stays selected, Assemble > Variant Calling Using SAMtools opens with
// that run's alignment and reference already chosen, and the real samtools and bcftools call the
// planted SNPs into a VCF file beside the alignment; nothing joins the project. The maximum read
// depth typed for that run is what the dialog shows when it is opened again, and what the quit
// writes into the preference file. The dialog filled by hand with nothing selected, its refusal
// of a reference that is not FASTA included. And a saved BWA index built from the selected genome
// with the real bwa.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <fstream>
#include <set>
#include <sstream>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

// The 1-based positions of the variant lines of the VCF files that lie in a BWA run folder below
// the folder.
std::set<std::size_t> CalledPositions(const fs::path& folder, std::vector<fs::path>& files)
{
    std::set<std::size_t> positions;
    if (!fs::exists(folder))
        return positions;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".vcf" || entry.path().parent_path().parent_path().filename() != "BWA")
            continue;
        files.push_back(entry.path());
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string chromosome;
            std::size_t position = 0;
            fields >> chromosome >> position;
            positions.insert(position);
        }
    }
    return positions;
}

TEST_F(ReadweaverToolProcess, VariantCallingOnABwaMemRunFindsThePlantedSnps)
{
    // The screen's pixels of the inside of the dialog's "Maximum Read Depth" field, from its left
    // edge: a field not typed into shows no caret (a reopened dialog showed one standing at the
    // start of this field beside the first field's).
    const auto MaximumDepthField = [this](const fs::path& log, const std::string& title) {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log, title, 10 + 10 + 2, 140 + 51);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, 46, 16}) : std::vector<unsigned long>();
    };
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(genomeFile, reads);
    launchForTools("variant-calling");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    startBwaMem(reads);
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 180s), "1") << readFile(log_);
    // The run's notice closes after its contig arrives; a menu opened before would close with it.
    ASSERT_TRUE(windowGone("Aligning")) << readFile(log_);
    // So would one open when the companion brings its data browser forward: the aligner's dialog
    // asked for it at once, the run two seconds after it started.
    ASSERT_TRUE(companionBrowserShown(2)) << readFile(companionLog());

    // The run's contig alone is selected, as the run leaves it: the dialog opens with its
    // alignment and reference chosen, so "Analyze" is live at once.
    // Variant Calling is on with a contig that holds a reference selected.
    choose("Assemble", "Variant Calling Using SAMtools");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Variant Calling Using SAMtools")) << readFile(log_);
    const std::string dialog = "Variant Calling Using SAMtools";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + dialog + "\""));
    const std::vector<unsigned long> builtIn = MaximumDepthField(log_, dialog);
    // A higher maximum depth than the built-in 100, which loses none of the planted SNPs; then a
    // click into the first field, so that the caret is not in this one.
    ASSERT_TRUE(clickAndWait(dialog, 10 + 10 + 25, 140 + 51 + 8));
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "999"});
    // The keys are taken in their order, before the click after them.
    ASSERT_TRUE(clickAndWait(dialog, 10 + 10 + 25, 140 + 25 + 8));
    const std::vector<unsigned long> typed = MaximumDepthField(log_, dialog);
    ASSERT_FALSE(typed.empty());
    EXPECT_NE(typed, builtIn) << "999 shows otherwise than 100";
    screenshot("variant-calling-1.png");
    const int alertsBefore = alertsSaying(log_);
    clickAt(dialog, 430 + 60, 305 + 10); // "Analyze"

    std::vector<fs::path> files;
    std::set<std::size_t> called;
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    // The file is copied beside the alignment once the calling has finished: it is whole once
    // two looks half a second apart find the same calls.
    for (std::set<std::size_t> last; std::chrono::steady_clock::now() < deadline; last = called) {
        called = CalledPositions(folder_ / "documents", files = {});
        if (!called.empty() && called == last)
            break;
        std::this_thread::sleep_for(500ms);
    }
    ASSERT_EQ(files.size(), 1u) << "one VCF file beside the run's alignment\n" << readFile(log_);
    std::set<std::size_t> planted;
    for (std::size_t position : simulation.snps)
        planted.insert(position + 1);
    EXPECT_EQ(called, planted) << readFile(files[0]);
    // The person is told where the variants went and how many there are (the file is written
    // into the mapping run's folder, beside the alignment).
    ASSERT_TRUE(waitForAlert(log_, alertsBefore, {}, 60s)) << readFile(log_);
    // The shot waits until the program has drawn the alert.
    screenshot("variant-calling-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(client({"count", "contigs"}), "1") << "variant calling adds nothing to the project";
    EXPECT_EQ(client({"count", "fragments"}), "1");

    // The dialog again: the depth typed for the run, in the pixels of its field.
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    const int shown = occurrences(log_, "shown \"" + dialog + "\"");
    choose("Assemble", "Variant Calling Using SAMtools");
    ASSERT_TRUE(waitForMore(log_, "shown \"" + dialog + "\"", shown, 60s)) << readFile(log_);
    ASSERT_TRUE(clickAndWait(dialog, 10 + 10 + 25, 140 + 25 + 8));
    screenshot("variant-calling-3.png");
    EXPECT_EQ(MaximumDepthField(log_, dialog), typed) << "the dialog opens with the depth of the last run";
    clickAt(dialog, 300 + 60, 305 + 10); // "Cancel"
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    EXPECT_EQ(preferenceText("VariantCallingWithSamtoolsMaximumReadDepth"), "999");
    EXPECT_EQ(preferenceText("VariantCallingWithSamtoolsMinimumReadDepth"), "2");
}

// Build BWA Index with the genome selected: the name typed into the dialog (the space cannot be
// typed), Build, and the real bwa leaves a finished index of that name among the saved ones. The
// genome's name "gen:ome" cannot name a file: "Reference FASTA Filename" offers "gen_ome", its own
// Build (the accept button at the right of its foot) takes it, and the sequence's copy in the index
// folder carries it.
TEST_F(ReadweaverToolProcess, ABwaIndexIsBuiltFromTheSelectedGenome)
{
    const SimulatedSample simulation;
    const fs::path genomeFile = folder_ / "genome.fasta";
    simulation.write(genomeFile, folder_ / "reads.fq");
    std::ofstream(genomeFile) << ">gen:ome\n" << simulation.genome << "\n";
    launchForTools("bwa-index");
    EXPECT_EQ(client({"open", genomeFile.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    selectAll();
    choose("Assemble", "Build BWA Index");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Build BWA Index")) << readFile(log_);
    const std::string dialog = "Build BWA Index";
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(clickAndWait(dialog, 20 + 150, 105 + 10)); // the name field
    const std::string indexName = "genome idx";
    const std::size_t typed = logMark(log_);
    xdotool({"type", "--delay", "20", indexName});
    ASSERT_TRUE(programTookInput(log_, typed, "key down in \"" + dialog + "\"", {}, 20s, int(indexName.size())));
    screenshot("bwa-index-1.png");
    clickAt(dialog, 470 + 60, 210 + 10); // "Build"
    const std::string naming = "Reference FASTA Filename";
    ASSERT_TRUE(waitForText(log_, "shown \"" + naming + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"" + naming + "\""));
    screenshot("bwa-index-2.png");

    clickAt(naming, 10 + 380 - 60, 200 + 10); // its "Build", 120 wide
    const fs::path index = folder_ / "documents" / "Brindle Works" / "Readweaver" / "BWA_Indexes" / "genomeidx";
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!fs::exists(index / "SUCCESS") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(fs::exists(index / "SUCCESS")) << readFile(log_);
    bool copied = false;
    std::error_code ignored;
    for (fs::directory_iterator entry(index, ignored), end; entry != end; entry.increment(ignored))
        copied = copied || entry->path().filename().string().rfind("gen_ome", 0) == 0;
    EXPECT_TRUE(copied) << "the sequence's copy takes the offered name";
    EXPECT_EQ(client({"count", "fragments"}), "1") << "the build adds nothing to the project";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The dialog on its own, with nothing selected, as a person fills it: the alignment chosen alone
// leaves "Analyze" dimmed; a reference whose first byte is not '>' is refused with its message and
// not taken; a FASTA file is, and "Analyze" comes alive. A maximum depth typed and then "Restore
// Defaults" shows the built-in one again and keeps both files; Cancel runs nothing.
TEST_F(ReadweaverToolProcess, TheVariantCallingDialogTakesOnlyAFastaReference)
{
    const std::string dialog = "Variant Calling Using SAMtools";
    const auto PixelsOf = [this, &dialog](int h, int v, int width, int height) {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, dialog, h, v);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, width, height}) : std::vector<unsigned long>();
    };
    const auto Analyze = [&] { return PixelsOf(430, 305, 120, 20); };
    const auto MaximumDepth = [&] { return PixelsOf(10 + 10 + 2, 140 + 51, 46, 16); };
    // Content points: the two selectors' buttons (the input box at (10, 10), its selectors at
    // (20, 20) and (20, 70) inside it), the maximum depth field, the first field, Restore
    // Defaults and Cancel.
    constexpr std::pair<int, int> kSamButton{30 + 98, 30 + 10}, kReferenceButton{30 + 98, 80 + 10};
    constexpr std::pair<int, int> kMaximumDepth{10 + 10 + 25, 140 + 51 + 8}, kMinimumDepth{10 + 10 + 25, 140 + 25 + 8};
    constexpr std::pair<int, int> kRestoreDefaults{10 + 60, 305 + 10}, kCancel{300 + 60, 305 + 10};

    const fs::path sam = folder_ / "mapped.sam";
    std::ofstream(sam) << "@SQ\tSN:genome\tLN:8\nread-1\t0\tgenome\t1\t60\t8M\t*\t0\t0\tACGTACGT\tIIIIIIII\n";
    const fs::path notFasta = folder_ / "notes.fasta";
    std::ofstream(notFasta) << ";a comment line first\n>genome\nACGTACGT\n";
    const fs::path genome = folder_ / "genome.fasta";
    std::ofstream(genome) << ">genome\nACGTACGT\n";
    launchForTools("variant-calling-dialog");
    choose("Assemble", "Variant Calling Using SAMtools");
    ASSERT_TRUE(waitForText(log_, "shown \"" + dialog + "\"", 60s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog + "\""));
    const std::vector<unsigned long> dimmed = Analyze();
    const std::vector<unsigned long> builtInDepth = MaximumDepth();
    ASSERT_FALSE(dimmed.empty());
    screenshot("variant-calling-dialog-1.png");

    clickAt(dialog, kSamButton.first, kSamButton.second);
    answerFileDialog(log_, "open", sam);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + sam.string()));
    EXPECT_EQ(Analyze(), dimmed) << "the alignment alone is not enough";

    const int alerts = occurrences(log_, "alert says \"");
    clickAt(dialog, kReferenceButton.first, kReferenceButton.second);
    answerFileDialog(log_, "open", notFasta);
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::string said = text.substr(text.rfind("alert says \""));
    EXPECT_EQ(said.substr(0, said.find('\n')),
              "alert says \"OK | An invalid FASTA file was detected. Please select a different reference FASTA file.\"");
    screenshot("variant-calling-dialog-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(dialog), dialog));
    ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog + "\""));
    EXPECT_EQ(Analyze(), dimmed) << "the refused file is not taken";

    clickAt(dialog, kReferenceButton.first, kReferenceButton.second);
    answerFileDialog(log_, "open", genome);
    ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + genome.string()));
    const std::vector<unsigned long> live = Analyze();
    EXPECT_NE(live, dimmed) << "both files chosen make Analyze live";

    ASSERT_TRUE(clickAndWait(dialog, kMaximumDepth.first, kMaximumDepth.second));
    xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    xdotool({"type", "40"});
    ASSERT_TRUE(clickAndWait(dialog, kMinimumDepth.first, kMinimumDepth.second));
    EXPECT_NE(MaximumDepth(), builtInDepth) << "40 shows otherwise than 100";
    screenshot("variant-calling-dialog-3.png");
    ASSERT_TRUE(clickAndWait(dialog, kRestoreDefaults.first, kRestoreDefaults.second));
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + dialog + "\""));
    EXPECT_EQ(MaximumDepth(), builtInDepth) << "Restore Defaults shows the built-in depth again";
    EXPECT_EQ(Analyze(), live) << "and keeps both files";
    screenshot("variant-calling-dialog-4.png");

    ASSERT_TRUE(clickAndWait(dialog, kCancel.first, kCancel.second));
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "shown \"Analyzing\""), 0) << "Cancel runs nothing";
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
    std::vector<fs::path> files;
    EXPECT_TRUE(CalledPositions(folder_, files).empty() && files.empty());
}

} // namespace
