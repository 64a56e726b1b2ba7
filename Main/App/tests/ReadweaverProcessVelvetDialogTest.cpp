// Velvet's dialog as a person fills it, before any run: "Assemble" stays dimmed until reads file
// 1 is chosen; a FASTA file chosen as file 2 beside FASTQ reads is refused with the
// different-types alert and file 2 stays empty; "File 1 is paired reads" puts file 2's button and
// path away and brings them back; a hash length velveth cannot use is refused. The multiplexed
// forms of Velvet, BWA-MEM and GSNAP wait for the barcodes file too, and its chooser opens where
// the reads came from. Cancel runs nothing.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverVelvetDialog : public ReadweaverMultiplexRoad {
protected:
    // Content points of the dialog's controls: the selectors' buttons 160 wide with their path
    // text 10 to the right, the paired check box, "Assemble" and "Cancel" at the foot.
    static constexpr std::pair<int, int> kFile1{19 + 80, 30 + 10};
    static constexpr std::pair<int, int> kFile2{19 + 80, 80 + 10};
    static constexpr std::pair<int, int> kPaired{180 + 8, 55 + 10};
    static constexpr std::pair<int, int> kCancel{240 + 60, 300 + 10};

    std::string dialog_ = "Assemble Using Velvet";

    std::vector<unsigned long> pixelsOf(int h, int v, int width, int height)
    {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, dialog_, h, v);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, width, height}) : std::vector<unsigned long>();
    }
    std::vector<unsigned long> assemblePixels() { return pixelsOf(370, 300, 120, 20); }
    std::vector<unsigned long> file2ButtonPixels() { return pixelsOf(19, 80, 160, 20); }
    std::vector<unsigned long> file2TextPixels() { return pixelsOf(19 + 170, 82, 280, 18); }
    bool click(std::pair<int, int> point) { return clickAndWait(dialog_, point.first, point.second); }

    void openDialog(const std::string& title)
    {
        dialog_ = title;
        choose("Assemble", "Velvet Assembly");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Velvet Assembly")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"" + dialog_ + "\"", 60s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(dialog_), dialog_));
        ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog_ + "\""));
    }
    // A selector's button clicked and its chooser answered with `file`, once the program has taken
    // the answer and gone to sleep.
    void chooseFile(std::pair<int, int> button, const fs::path& file)
    {
        clickAt(dialog_, button.first, button.second);
        answerFileDialog(log_, "open", file);
        ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + file.string()));
    }
    // The names the chooser a click on `button` opens lists in the folder it starts in; the
    // chooser is left open.
    std::string listingOfChooserAt(std::pair<int, int> button)
    {
        const int listed = occurrences(log_, "file dialog lists ");
        clickAt(dialog_, button.first, button.second);
        if (!waitForMore(log_, "file dialog lists ", listed)) {
            ADD_FAILURE() << "the chooser listed nothing\n" << readFile(log_);
            return {};
        }
        std::string text = readFile(log_);
        std::size_t at = text.rfind("file dialog lists ");
        for (const auto written = std::chrono::steady_clock::now() + 10s;
             text.find('\n', at) == std::string::npos && std::chrono::steady_clock::now() < written;
             text = readFile(log_), at = text.rfind("file dialog lists "))
            std::this_thread::sleep_for(kLookPeriod);
        return text.substr(at, text.find('\n', at) - at);
    }
    void cancelAndExpectNothingRun()
    {
        ASSERT_TRUE(click(kCancel));
        ASSERT_TRUE(windowGone(dialog_)) << readFile(log_);
        EXPECT_EQ(occurrences(log_, "shown \"Assembling"), 0) << "Cancel runs nothing";
        EXPECT_EQ(client({"count", "fragments"}), "0");
        EXPECT_EQ(client({"quit", "discard"}), "");
        expectCleanExit();
    }
};

TEST_F(ReadweaverVelvetDialog, File2MustBeOfFile1sKindAndPairedReadsPutFile2Away)
{
    const SimulatedSample simulation;
    const fs::path genome = folder_ / "genome.fasta";
    const fs::path reads = folder_ / "reads_1.fq";
    simulation.write(genome, reads);
    const fs::path mates = folder_ / "reads_2.fq";
    fs::copy_file(reads, mates);
    launchForTools("velvet-dialog");
    ASSERT_NO_FATAL_FAILURE(openDialog("Assemble Using Velvet"));
    const std::vector<unsigned long> dimmed = assemblePixels();
    const std::vector<unsigned long> noFile2 = file2TextPixels();
    const std::vector<unsigned long> file2Button = file2ButtonPixels();
    ASSERT_FALSE(dimmed.empty());
    screenshot("velvet-dialog-1.png");
    // Return is the dimmed default button's: nothing runs.
    ASSERT_TRUE(keyAndWait(dialog_, "Return"));
    EXPECT_FALSE(shownWindowNamed(dialog_, 5s).empty()) << "the dialog stays with no reads to assemble";

    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile1, reads));
    const std::vector<unsigned long> live = assemblePixels();
    EXPECT_NE(live, dimmed) << "reads file 1 makes Assemble live";

    // FASTA beside FASTQ: the alert, and file 2 stays as it was.
    const int alerts = occurrences(log_, "alert says \"");
    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile2, genome));
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::string said = text.substr(text.rfind("alert says \""));
    EXPECT_EQ(said.substr(0, said.find('\n')),
              "alert says \"OK | You have chosen data files of different types. Please check and try again.\"");
    screenshot("velvet-dialog-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(activate(shownWindowNamed(dialog_), dialog_));
    ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog_ + "\""));
    EXPECT_EQ(file2TextPixels(), noFile2) << "the refused file is not shown as file 2";
    EXPECT_EQ(assemblePixels(), live);

    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile2, mates));
    const std::vector<unsigned long> withFile2 = file2TextPixels();
    EXPECT_NE(withFile2, noFile2) << "the mates' file shows as file 2";
    screenshot("velvet-dialog-3.png");

    // Paired reads in file 1: file 2's path is hidden and its button dimmed and deaf.
    ASSERT_TRUE(click(kPaired));
    const std::vector<unsigned long> putAway = file2TextPixels();
    EXPECT_NE(putAway, withFile2) << "file 2's path is hidden";
    EXPECT_NE(file2ButtonPixels(), file2Button) << "file 2's button is dimmed";
    screenshot("velvet-dialog-4.png");
    const int choosers = occurrences(log_, "file dialog open\n");
    ASSERT_TRUE(click(kFile2));
    EXPECT_EQ(occurrences(log_, "file dialog open\n"), choosers) << "the dimmed button opens no chooser";
    EXPECT_EQ(assemblePixels(), live);
    // And back: the same file 2 shows again.
    ASSERT_TRUE(click(kPaired));
    EXPECT_EQ(file2TextPixels(), withFile2) << "file 2 is kept while put away";
    EXPECT_EQ(file2ButtonPixels(), file2Button);

    ASSERT_NO_FATAL_FAILURE(cancelAndExpectNothingRun());
}

// A hash length velveth cannot use is refused when Assemble is pressed, with an alert that names
// the lengths it takes, and the dialog stays for another; nothing runs.
TEST_F(ReadweaverVelvetDialog, AHashLengthVelvethCannotUseIsRefusedBeforeTheRun)
{
    const SimulatedSample simulation;
    const fs::path reads = folder_ / "reads.fq";
    simulation.write(folder_ / "genome.fasta", reads);
    launchForTools("velvet-hash");
    ASSERT_NO_FATAL_FAILURE(openDialog("Assemble Using Velvet"));
    ASSERT_NO_FATAL_FAILURE(chooseFile(kFile1, reads));
    // The field typed over, key by key: xdotool's type takes a leading minus for an option of its own.
    auto typeHashLength = [&](const std::string& typed) {
        ASSERT_TRUE(clickAndWait(dialog_, 20 + 30, 140 + 8));
        const std::size_t mark = logMark(log_);
        std::vector<std::string> keys{"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"};
        for (char c : typed)
            keys.push_back(c == '-' ? "minus" : std::string(1, c));
        xdotool(keys);
        ASSERT_TRUE(programTookInput(log_, mark, "key down in \"" + dialog_ + "\"", {}, 20s, 5 + int(typed.size())));
    };
    for (const std::string typed : {"33", "0", "-5"}) {
        SCOPED_TRACE("hash length " + typed);
        ASSERT_NO_FATAL_FAILURE(typeHashLength(typed));
        const int alerts = occurrences(log_, "alert says \"");
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
        const std::string text = readFile(log_);
        const std::string said = text.substr(text.rfind("alert says \""));
        EXPECT_EQ(said.substr(0, said.find('\n')), "alert says \"OK | Please enter a number from 1 to 31.\"");
        if (typed == "33")
            screenshot("velvet-hash-1.png");
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(activate(shownWindowNamed(dialog_), dialog_));
        ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog_ + "\""));
    }
    // The field is checked whenever it gives up the keyboard, but not for Cancel: a length it
    // refuses, still in the field, keeps no one from leaving the dialog, and no alert comes.
    ASSERT_NO_FATAL_FAILURE(typeHashLength("33"));
    const int alerts = occurrences(log_, "alert says \"");
    ASSERT_NO_FATAL_FAILURE(cancelAndExpectNothingRun());
    EXPECT_EQ(occurrences(log_, "alert says \""), alerts) << "Cancel checked the field it throws away";
}

// The multiplexed forms of Velvet's, BWA-MEM's and GSNAP's dialogs: the accepting button waits for
// the barcodes file as well, and the barcodes selector, still empty, opens in the folder reads
// file 1 came from. One program runs them all, each form with the files of its own sequencer run.
TEST_F(ReadweaverVelvetDialog, TheMultiplexedFormsWaitForTheBarcodesFoundBesideTheReads)
{
    struct Form {
        const char* item;
        const char* title;
        const char* run;
        bool mapsToTheGenome;
        std::pair<int, int> reads1, barcodes, accept;
    };
    const Form forms[] = {
        {"Velvet Assembly", "Assemble Using Velvet with MID", "velvet-run", false, {19 + 80, 30 + 10}, {19 + 80, 80 + 10}, {370, 300}},
        {"BWA-MEM Alignment", "Align Using BWA-MEM with MID", "bwa-run", true, {19 + 80, 55 + 10}, {19 + 80, 105 + 10}, {510, 355}},
        {"GSNAP Alignment", "Align Using GSNAP with MID", "gsnap-run", true, {19 + 80, 55 + 10}, {19 + 80, 130 + 10}, {490, 575}},
    };
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path genome = folder_ / "genome.fasta";
    first.write(genome, folder_ / "unused.fq");
    launchForTools("mid-dialogs");
    EXPECT_EQ(client({"open", genome.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(chooseMultiplexBinning());
    int shots = 0;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.title);
        const fs::path run = folder_ / form.run;
        fs::create_directories(run);
        const fs::path reads = run / "multiplexed.fq";
        const fs::path barcodes = run / (std::string(form.run) + "-barcodes.txt");
        writeMultiplexedReads(first, second, reads, barcodes);
        if (form.mapsToTheGenome)
            selectAll();
        choose("Assemble", form.item);
        ASSERT_TRUE(waitForText(log_, std::string("menu \"Assemble\" chose ") + form.item)) << readFile(log_);
        dialog_ = form.title;
        ASSERT_TRUE(waitForText(log_, "shown \"" + dialog_ + "\"", 60s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(dialog_), dialog_));
        ASSERT_TRUE(programIdleAfter(log_, "active \"" + dialog_ + "\""));
        auto acceptPixels = [&] { return pixelsOf(form.accept.first, form.accept.second, 120, 20); };
        const std::vector<unsigned long> dimmed = acceptPixels();
        ASSERT_FALSE(dimmed.empty());

        ASSERT_NO_FATAL_FAILURE(chooseFile(form.reads1, reads));
        EXPECT_EQ(acceptPixels(), dimmed) << "reads without barcodes are not enough";

        const std::string listing = listingOfChooserAt(form.barcodes);
        EXPECT_NE(listing.find(barcodes.filename().string()), std::string::npos)
            << "the barcodes chooser starts beside the reads: " << listing;
        answerFileDialog(log_, "open", barcodes);
        ASSERT_TRUE(programIdleAfter(log_, "file dialog open chose " + barcodes.string()));
        EXPECT_NE(acceptPixels(), dimmed) << "reads and barcodes make the form's button live";
        screenshot("mid-dialogs-" + std::to_string(++shots) + ".png");

        // Cancel, 130 left of the accepting button.
        ASSERT_TRUE(click({form.accept.first - 130 + 60, form.accept.second + 10}));
        ASSERT_TRUE(windowGone(dialog_)) << readFile(log_);
    }
    EXPECT_EQ(occurrences(log_, "shown \"Aligning"), 0) << "Cancel runs nothing";
    EXPECT_EQ(occurrences(log_, "shown \"Assembling"), 0) << "Cancel runs nothing";
    EXPECT_EQ(client({"count", "contigs"}), "0");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// A barcodes file the binning refuses, as a person meets it: the MID form filled in and Assemble
// pressed, the monitor tells why the binning failed and offers Close at once, and nothing runs or
// joins the project. One program meets each kind of refused file in turn (the monitor's pictures
// show each reason).
TEST_F(ReadweaverVelvetDialog, ABarcodesFileTheBinningRefusesEndsTheRunInTheMonitor)
{
    const struct {
        const char* file;
        const char* text;
    } refused[] = {
        {"illegal.txt", "S1\tACGTAN\nS2\tTGCATG\n"},   // "S1 barcode contains illegal characters. ..."
        {"lengths.txt", "S1\tACGTAC\nS2\tTGCA\n"},     // "Different length barcodes found."
        {"twice.txt", "S1\tACGTAC\nS2\tacgtac\n"},     // "Duplicate barcodes found."
        {"empty.txt", ""},                             // "Empty barcodes file."
        {"long-mid.txt", nullptr},                     // "MID must not exceed 100 characters."
        {"colon.txt", "S:1\tACGTAC\nS2\tTGCATG\n"},    // "\"S:1\" contains illegal characters."
        {"mid-twice.txt", "S1\tACGTAC\nS1\tTGCATG\n"}, // "Duplicate MIDs found."
        {"no-tab.txt", "S1 ACGTAC\nS2 TGCATG\n"},      // "Invalid barcode file format. ..."
    };
    // A MID one character longer than the 100 a MID may have.
    const std::string longMid = std::string(101, 'M') + "\tACGTAC\nS2\tTGCATG\n";
    const SimulatedSample first;
    const SimulatedSample second({650, 1200, 1800, 2400});
    const fs::path reads = folder_ / "multiplexed.fq";
    writeMultiplexedReads(first, second, reads, folder_ / "barcodes.txt");
    launchForTools("refused-barcodes");
    ASSERT_NO_FATAL_FAILURE(chooseMultiplexBinning());
    const std::string monitor = "Assembling MID Data with Velvet";
    int shots = 0;
    for (const auto& each : refused) {
        SCOPED_TRACE(each.file);
        const fs::path barcodes = folder_ / each.file;
        std::ofstream(barcodes) << (each.text ? std::string(each.text) : longMid);
        ASSERT_NO_FATAL_FAILURE(openDialog("Assemble Using Velvet with MID"));
        ASSERT_NO_FATAL_FAILURE(chooseFile(kFile1, reads));
        ASSERT_NO_FATAL_FAILURE(chooseFile({19 + 80, 80 + 10}, barcodes));
        const int monitors = occurrences(log_, "shown \"" + monitor + "\"");
        const int alerts = occurrences(log_, "alert says \"");
        // The monitor's own loop keeps the program awake: the key is only seen to arrive.
        ASSERT_TRUE(keyReceived(log_, dialog_, "Return"));
        ASSERT_TRUE(waitForMore(log_, "shown \"" + monitor + "\"", monitors, 60s)) << readFile(log_);
        ASSERT_FALSE(shownWindowNamed(monitor).empty()) << readFile(log_);
        screenshot("refused-barcodes-" + std::to_string(++shots) + ".png");
        // Close, once the binning has failed (a dimmed Close takes no click); the monitor's own
        // loop keeps the program awake, so the click is sent until the monitor goes.
        bool gone = false;
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; !gone && std::chrono::steady_clock::now() < deadline;) {
            clickClose(monitor);
            gone = windowGone(monitor);
        }
        ASSERT_TRUE(gone) << readFile(log_);
        EXPECT_EQ(occurrences(log_, "alert says \""), alerts) << "the monitor said it all";
        EXPECT_EQ(client({"count", "fragments"}), "0");
    }
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
