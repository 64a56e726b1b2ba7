// Features, motifs and the mtDNA validation as a person reaches them: a GenBank entry opened into a
// new project and its Feature Listing from the Project menu (its rows in position order, reached by
// the wheel and the scroll bar, the imported CDS named and coloured after its key), the highlighter settings from the
// motif manager's Style pop-up, and the validation window of two profile contigs from the Assemble
// menu with the rCRS file chosen in the file dialog. Each window is judged by the X server's
// pixels; screenshots are taken of each.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "Platform/Screen/tests/ScreenPixels.h"

#include "Main/App/tests/ReadweaverVarianceTableRoad.h"
#include "Main/App/tests/RoadWaits.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"


namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class ReadweaverVarianceFeatures : public ReadweaverVarianceTableRoad {
protected:
    // How many colours the X server shows inside the window with that title (1: never drawn).
    int coloursOf(const std::string& title)
    {
        ScreenPixels::XScreen screen;
        if (!screen.open())
            return 0;
        ScreenPixels::Area area;
        for (int tries = 0; tries < 50; ++tries) {
            if (const unsigned long window = screen.find(title); window && screen.place(window, &area))
                return screen.colours(area);
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    }
    // The colours of that window once the X server shows it drawn (more than two), or what it
    // shows after ten seconds.
    int drawnColoursOf(const std::string& title)
    {
        int colours = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             (colours = coloursOf(title)) <= 2 && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(100ms);
        return colours;
    }
    // Whether the digest of that rectangle becomes (`same`) or stops being `was` within ten
    // seconds: the program draws a scroll when its loop comes round to the update.
    bool pixelsTurn(int left, int top, int width, int height, const std::string& was, bool same)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            if ((pixelsAt(left, top, width, height) == was) == same)
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // A digest of the screen's pixels in a rectangle, to tell whether its picture changed.
    std::string pixelsAt(int left, int top, int width, int height)
    {
        const std::string script = "import os, sys, hashlib\n"
                                   "from PIL import ImageGrab\n"
                                   "l, t, w, h = map(int, sys.argv[1:5])\n"
                                   "shot = ImageGrab.grab(xdisplay=os.environ['DISPLAY']).crop((l, t, l + w, t + h))\n"
                                   "print(hashlib.sha1(shot.tobytes()).hexdigest())\n";
        return run({"/usr/bin/python3", "-c", script, std::to_string(left), std::to_string(top), std::to_string(width),
                    std::to_string(height)});
    }

    std::string clipboardText() { return run({"/usr/bin/xclip", "-o", "-selection", "clipboard"}); }

    // The case's project saved as the sample project and the program started on it.
    void saveAndLaunch(CProject& project, const std::string& shot)
    {
        FSSpec location{};
        (void)FSSpecFromPOSIXPath(project_.string(), &location);
        ASSERT_TRUE(project.GetDatabase()->Save(&location));
        launchSaved(shot);
    }
    void launchSaved(const std::string& shot)
    {
        runtime_ = privateRuntime();
        windowTitle_ = "sample.rwp";
        window_ = launchWithSocket(runtime_, shot);
        ASSERT_FALSE(window_.empty()) << readFile(log_);
    }

    // Two analysts' profiles of a forensic case, each a contig of a copy of the whole 16,569-base
    // reference and the analyst's reads over the hypervariable regions: analyst A read HV2 (30-400)
    // and HV1 (16000-16400), analyst B only HV2; both saw a change at 73 and 16,223. The program
    // started on them, both selected, Assemble > Validate mtDNA Profiles…, the rCRS file chosen in
    // the file dialog; the validation window's title once it is shown.
    // A text shaped as the rCRS: 16,569 letters with its own first and last bases.
    static std::string rcrsShapedReference()
    {
        std::string rcrs(16569, 'A');
        std::mt19937 random(16569);
        for (char& base : rcrs)
            base = "ACGT"[random() % 4];
        rcrs.replace(0, 20, "GATCACAGGTCTATCACCCT");
        rcrs.replace(rcrs.size() - 20, 20, "TTAAATAAGACATCACGATG");
        rcrs[3106] = 'N'; // the rCRS's one placeholder position
        return rcrs;
    }
    // The base an analyst's read carries at a base number where the analyst saw a change.
    static char changedBaseAt(std::size_t position) { return rcrsShapedReference()[position - 1] == 'A' ? 'G' : 'A'; }

    void openTwoAnalystsValidation(const std::string& shot, std::string* title)
    {
        const std::string rcrs = rcrsShapedReference();
        const fs::path rcrsFile = folder_ / "rCRS.fasta";
        std::ofstream(rcrsFile) << ">rCRS\n" << rcrs << "\n";

        // A read of positions first to last of the reference, changed where the analyst saw a change.
        const auto readOf = [&](std::size_t first, std::size_t last, const std::vector<std::size_t>& changed) {
            std::string read = rcrs.substr(first - 1, last - first + 1);
            for (const std::size_t position : changed)
                if (position >= first && position <= last)
                    read[position - first] = read[position - first] == 'A' ? 'G' : 'A';
            return read;
        };
        {
            CProjectFactory factory;
            HXCounted<CProject> project;
            NewProject(factory, project, -1);
            struct AnalystRead {
                std::size_t first, last;
            };
            const std::pair<const char*, std::vector<AnalystRead>> analysts[] = {{"Analyst A", {{30, 400}, {16000, 16400}}},
                                                                                {"Analyst B", {{30, 400}}}};
            for (const auto& [analyst, reads] : analysts) {
                HXCounted<CPersistentAlignment> contig = project->NewContigHandle();
                contig->Rename(analyst, false);
                project->GetRootFolder()->AppendChild(contig.Get(), false, true);
                HXCounted<CPersistentAlignment> copy = addRead(*project, *contig, "rCRS", rcrs);
                int number = 0;
                for (const AnalystRead& read : reads) {
                    HXCounted<CPersistentAlignment> fragment = addRead(*project, *contig, std::string(analyst) + " read " + std::to_string(++number),
                                                                       readOf(read.first, read.last, {73, 16223}));
                    fragment->GetRecord()->SetContigOffset(std::int32_t(read.first - 1));
                }
                copy->SetAsReference(true, false);
                (void)contig->GetChildExtent();
                (void)contig->RecomputeAll();
            }
            ASSERT_NO_FATAL_FAILURE(saveAndLaunch(*project, shot));
        }
        selectAll();
        choose("Assemble", "Validate mtDNA Profiles");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Validate mtDNA Profiles")) << readFile(log_);
        answerFileDialog(log_, "open", rcrsFile);
        ASSERT_TRUE(waitForText(log_, "shown \"Validate mtDNA Profiles @ ", 120s)) << readFile(log_);
        const std::string text = readFile(log_);
        const std::size_t at = text.find("shown \"Validate mtDNA Profiles @ ") + 7;
        *title = text.substr(at, text.find('"', at) - at);
    }
};

// A 600-base entry whose features come in the file's order, not the position order: source,
// gene and CDS at 100, a misc_feature at 40 and an exon in two parts.
const char* const kGenBankEntry = "LOCUS       FeatSeq                  600 bp    DNA     linear   UNK 01-JAN-1980\n"
                                  "DEFINITION  a test entry.\n"
                                  "ACCESSION   FeatSeq\n"
                                  "FEATURES             Location/Qualifiers\n"
                                  "     source          1..600\n"
                                  "                     /organism=\"synthetic construct\"\n"
                                  "     gene            100..399\n"
                                  "                     /gene=\"tstA\"\n"
                                  "     CDS             100..399\n"
                                  "                     /gene=\"tstA\"\n"
                                  "                     /product=\"test protein\"\n"
                                  "     misc_feature    complement(40..60)\n"
                                  "                     /note=\"a marked stretch\"\n"
                                  "     exon            join(441..470,481..520)\n"
                                  "                     /number=1\n";

std::string GenBankFile()
{
    std::mt19937 random(600);
    std::string bases(600, 'a');
    for (char& base : bases)
        base = "acgt"[random() % 4];
    return genBankText(kGenBankEntry, bases);
}

// The imported entry's listing: in position order from its first row down, its lower rows reached
// with the wheel, and the CDS carrying its key's default name, colour and translation marking.
TEST_F(ReadweaverVarianceFeatures, TheFeatureListingScrollsThroughImportedFeaturesInPositionOrder)
{
    const fs::path entry = folder_ / "FeatSeq.gb";
    std::ofstream(entry) << GenBankFile();
    ASSERT_NO_FATAL_FAILURE(launchForTools("feature-listing"));
    EXPECT_EQ(client({"open", entry.string()}), "");
    ASSERT_EQ(eventually({"get", "name", "fragment", "1"}, "FeatSeq"), "FeatSeq") << readFile(log_);

    // Not activate(): the import's progress window may still take the activation back; the click
    // reaches the project window all the same.
    xdotool({"windowactivate", "--sync", window_});
    const std::size_t clicked = logMark(log_);

    clickFirstRow(log_, "Untitled Project");
    ASSERT_TRUE(programTookInput(log_, clicked, "mouse up in \"Untitled Project\"", {}));
    choose("Project", "Feature Listings");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Feature Listings")) << readFile(log_);
    const std::string title = "Feature Listing - FeatSeq";
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string listing = windowNamed(title);
    ASSERT_FALSE(listing.empty());
    ASSERT_TRUE(activate(listing, title));
    EXPECT_GT(drawnColoursOf(title), 2) << "the listing is not drawn";
    screenshot("feature-listing-1.png");

    // The wheel over the rows scrolls them down a step a notch, and back up again.
    auto [left, top] = contentPoint(log_, title, 0, 20);
    const std::string before = pixelsAt(left, top, 460, 230);
    pointerTo(left + 200, top + 100);
    xdotool({"click", "--repeat", "3", "--delay", "200", "5"});
    EXPECT_TRUE(pixelsTurn(left, top, 460, 230, before, false)) << "the wheel did not scroll the listing";
    // The notches are taken in their order: only the last of the three back up shows the rows
    // as they were.
    xdotool
({"click", "--repeat", "3", "--delay", "200", "4"});
    EXPECT_TRUE(pixelsTurn(left, top, 460, 230, before, true)) << "the wheel did not scroll the listing back";

    // The rows under the window's lower edge come up with a click below the scroll bar's thumb.
    pointerTo(left + 472, top + 180);
    // The listing's loop does not sleep once its scroll bar has been clicked: the clicks and keys
    // are waited for as they come to it, and the shots wait until it has drawn.
    const std::size_t paged = logMark(log_);
    xdotool({"click", "--repeat", "2", "--delay", "300", "1"});
    ASSERT_TRUE(inputArrived(log_, paged, "mouse up in \"" + title + "\"", 2));
    screenshot("feature-listing-2.png");
    EXPECT_NE(pixelsAt(left, top, 460, 230), before) << "the listing did not scroll";

    // A row clicked, then every row selected (Select All) and copied: the rows run from the
    // entry's start on.
    pointerTo(left + 200, top + 100);
    const std::size_t picked = logMark(log_);
    xdotool({"click", "1"});
    ASSERT_TRUE(inputArrived(log_, picked, "mouse up in \"" + title + "\""));
    const std::size_t selected = logMark(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    ASSERT_TRUE(inputArrived(log_, selected, "key down in \"" + title + "\""));
    screenshot("feature-listing-3.png");
    xdotool({"key", "--clearmodifiers", "ctrl+c"});
    std::string copied;
    for (int tries = 0; tries < 50 && copied.find("Name: ") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms);
        copied = clipboardText();
    }
    std::vector<int> starts;
    std::istringstream lines(copied);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t from = line.find("\tFrom: "); from != std::string::npos)
            starts.push_back(std::atoi(line.c_str() + from + 7));
    EXPECT_EQ(starts.size(), 6u) << copied;
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end())) << copied;
    // The CDS as its key's default style makes it: named by the template "[gene] CDS", blue, with
    // its translation shown.
    const std::size_t cds = copied.find("Name: tstA CDS\n");
    ASSERT_NE(cds, std::string::npos) << copied;
    const std::string cdsText = copied.substr(cds, copied.find("\n\n", cds) - cds);
    EXPECT_NE(cdsText.find("Color: Blue"), std::string::npos) << cdsText;
    EXPECT_NE(cdsText.find("Protein Translation"), std::string::npos) << cdsText;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The highlighter settings open from the last item of the motif manager's Style pop-up.
TEST_F(ReadweaverVarianceFeatures, TheMotifManagersStyleMenuOpensTheHighlighterSettings)
{
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("highlighter", "read-1 a read", "ACGTGAATTCAAGAATTCGGTTACCA", editor));
    // From the bottom of the Display menu: the two frequency reports, Genetic Code, Ambiguity
    // Codes, then Motif Manager.
    ASSERT_TRUE(chooseInWindow("read-1", "Display", "Up", 5, "Motif Manager\xE2\x80\xA6")) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(openHighlighterSettingsFromTheMotifManager());
    EXPECT_GT(coloursOf("Highlighter Settings"), 2) << "the dialog is not drawn";
    screenshot("highlighter-1.png");
    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGone("Highlighter Settings")) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// Two analysts' profiles of a forensic case, each a contig of a copy of the whole 16,569-base
// reference and the analyst's reads over the hypervariable regions: analyst A read HV2 (30-400) and
// HV1 (16000-16400), analyst B only HV2. Both selected, Assemble > Validate mtDNA Profiles…, the
// rCRS file chosen, the window drawn in the middle of the screen; its analyst report, saved from
// its window, gives the verdicts: B is incomplete for HV1, its side range is what its read covers, and
// the one position only A read is unconfirmed (counting the reference's copy as B's coverage would
// make every unread position a conflict).
TEST_F(ReadweaverVarianceFeatures, ValidateMtDnaProfilesOpensItsWindowFromTheAssembleMenu)
{
    std::string title;
    ASSERT_NO_FATAL_FAILURE(openTwoAnalystsValidation("mito-validation", &title));
    EXPECT_GT(drawnColoursOf(title), 2) << "the window is not drawn";
    screenshot("mito-validation-1.png");
    // Its template is placed below the project window, but the window opens in the middle of the
    // screen (1600 by 1200).
    const auto [left, top, width, height] = windowContent(title);
    EXPECT_NEAR(left + width / 2, 800, 2) << "the window is not centred across the screen";
    EXPECT_NEAR(top + height / 2, 600, 2) << "the window is not centred down the screen";
    // Its "Analyst Report…" button (at the foot, on the left) opens the report's 800 by 600 window,
    // in the middle of the screen too.
    ASSERT_TRUE(activate(windowNamed(title), title));
    clickAt(title, 73, 466);
    ASSERT_TRUE(waitForText(log_, "shown \"Analyst Report\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Analyst Report\""));
    screenshot("mito-validation-2.png");
    const auto report = windowContent("Analyst Report");
    EXPECT_NEAR(report[0] + report[2] / 2, 800, 2) << "the report is not centred across the screen";
    EXPECT_NEAR(report[1] + report[3] / 2, 600, 2) << "the report is not centred down the screen";

    // The report saved as the analyst saves it: its "Save Report to File" button (the second of
    // its tool strip), a file named in the save dialog.
    ASSERT_TRUE(activate(windowNamed("Analyst Report"), "Analyst Report"));
    clickAt("Analyst Report", 235, 14);

    const fs::path saved = folder_ / "analyst-report.txt";
    answerFileDialog(log_, "save", saved);
    std::string written;
    for (int tries = 0; tries < 100 && written.find("Reviewer Signature") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(100ms);
        written = readFile(saved);
    }
    ASSERT_NE(written.find("Reviewer Signature"), std::string::npos) << "the report was not saved\n" << readFile(log_);
    EXPECT_NE(written.find("mtDNA Profiles: Disagree\n"), std::string::npos) << written;
    EXPECT_NE(written.find("HV1 and HV2 Ranges: Disagree\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Profile 1: \n   Name: Analyst A\n   HV1 Side Range: 16000 to 16400\n   HV2 Side Range: 30 to 400\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("Profile 2: Incomplete Coverage for HV1\n   Name: Analyst B\n   HV1 Side Range: Empty Range\n"
                           "   HV2 Side Range: 30 to 400\n"),
              std::string::npos)
        << written;
    // Two rows: 73, read alike by both, and 16,223, which only analyst A read.
    EXPECT_NE(written.find("              73         "), std::string::npos) << written;
    EXPECT_NE(written.find("Unconfirmed   16,223     "), std::string::npos) << written;
    EXPECT_EQ(countOf(written, "Unconfirmed"), 1u) << written;
    EXPECT_EQ(written.find("Conflicts"), std::string::npos) << written;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The analyst report printed as the analyst prints it: its "Print Report" button (the first of its
// tool strip), Return in the print dialog; the page carries the report's verdicts and rows as the
// window shows them.
TEST_F(ReadweaverVarianceFeatures, TheAnalystReportsPrintButtonPutsTheReportOnPaper)
{
    // The desktop's Documents folder, where the print dialog offers the PDF.
    const fs::path documents = folder_ / "documents";
    fs::create_directories(documents);
    std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents.string() << "\"\n";
    std::string title;
    ASSERT_NO_FATAL_FAILURE(openTwoAnalystsValidation("mito-print", &title));
    ASSERT_TRUE(activate(windowNamed(title), title));
    clickAt(title, 73, 466); // "Analyst Report…"
    ASSERT_TRUE(waitForText(log_, "shown \"Analyst Report\"")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"Analyst Report\""));
    ASSERT_TRUE(activate(windowNamed("Analyst Report"), "Analyst Report"));
    clickAt("Analyst Report", 80, 14);

    const fs::path printed = documents / "Analyst Report.pdf";
    const std::string words = answerPrintDialog(printed);
    (void)run({"/usr/bin/pdftoppm", "-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", printed.string(),
               screenshotPath("mito-print-page").replace_extension().string()});
    for (const char* shown : {"mtDNA Profiles: Disagree", "HV1 and HV2 Ranges: Disagree", "Name: Analyst A", "Name: Analyst B",
                              "Incomplete Coverage for HV1", "16,223", "Reviewer Signature"})
        EXPECT_NE(words.find(shown), std::string::npos) << shown << " is not on paper:\n" << words;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The validation window's second button, "Export to CODIS…", opens the export of the profiles;
// once a base of a compared contig is typed over in its editor, both buttons first ask whether
// to go on with the stale data: Cancel does nothing, OK goes on.
TEST_F(ReadweaverVarianceFeatures, TheValidationsButtonsAskFirstOnceAComparedBaseChanged)
{
    std::string title;
    ASSERT_NO_FATAL_FAILURE(openTwoAnalystsValidation("mito-export", &title));
    const std::string validation = windowNamed(title);
    ASSERT_FALSE(validation.empty()) << readFile(log_);
    constexpr int kButtonsMiddle = 466, kReportButton = 73, kExportButton = 219;
    const std::string exportShown = "shown \"CMF 4.1 Export\"";
    // The screen trace's line of an alert gives its buttons first, then its text.
    const char* const staleQuestion = "Cancel | The data on which this mtDNA Profile Validation is based has been changed.  Continue?\"";

    // Unchanged data: the export's own checks, then its dialog. This reference has no circular
    // genome size, so the export asks whether to go on with it first.
    ASSERT_TRUE(activate(validation, title));
    const std::size_t asked = countOf(readFile(log_), "alert says");
    clickAt(title, kExportButton, kButtonsMiddle);
    ASSERT_TRUE(waitForMore(log_, "alert says", asked)) << readFile(log_);
    EXPECT_EQ(countOf(readFile(log_), staleQuestion), 0u) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForText(log_, exportShown)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, exportShown));
    screenshot("mito-export-1.png");
    ASSERT_TRUE(activate(windowNamed("CMF 4.1 Export"), "CMF 4.1 Export"));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("CMF 4.1 Export")) << readFile(log_);

    // Analyst A's contig opened from the project window, its first read's base at column 40 typed
    // over in the editor's rows.
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"Analyst A\"")) << readFile(log_);
    const std::string editor = windowNamed("Analyst A");
    ASSERT_TRUE(activate(editor, "Analyst A"));
    {
        const std::string pressed = " in \"Analyst A\"";
        const std::size_t before = countOf(readFile(log_), pressed);
        clickAt("Analyst A", kOverviewBasesButton, kStripMiddle);
        ASSERT_TRUE(waitForMore(log_, pressed, before)) << readFile(log_);
    }
    const std::string readBefore = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
    ASSERT_FALSE(readBefore.empty()) << readFile(log_);
    const auto [baseX, baseY] = contentPoint(log_, "Analyst A", kRowsLeft + 40 * kCellWidth + kCellWidth / 2,
                                             kFirstRowTop + kCellHeight + kCellHeight / 2);
    ASSERT_TRUE(clickPointAndWait(log_, "Analyst A", baseX, baseY));
    ASSERT_TRUE(keyAndWait("Analyst A", "n"));
    const std::string readAfter = client({"get", "bases", "fragment", "2", "of", "contig", "1"});
    ASSERT_NE(readAfter, readBefore) << "the typed base changed nothing\n" << readFile(log_);
    screenshot("mito-export-2.png");

    // Both buttons now ask. Cancel (Escape) leaves the export unopened.
    ASSERT_TRUE(activate(validation, title));
    const std::size_t exportsBefore = countOf(readFile(log_), exportShown);
    std::size_t questions = countOf(readFile(log_), staleQuestion);
    clickAt(title, kExportButton, kButtonsMiddle);
    ASSERT_TRUE(waitForMore(log_, staleQuestion, questions)) << readFile(log_);
    screenshot("mito-export-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWith("Escape"));
    // The socket's answer comes from the event loop once the button's command has ended.
    (void)client({"count", "windows"});
    EXPECT_EQ(countOf(readFile(log_), exportShown), exportsBefore) << readFile(log_);
    // The analyst report asks the same, and OK shows it.
    ASSERT_TRUE(activate(validation, title));
    questions = countOf(readFile(log_), staleQuestion);
    clickAt(title, kReportButton, kButtonsMiddle);
    ASSERT_TRUE(waitForMore(log_, staleQuestion, questions)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForText(log_, "shown \"Analyst Report\"")) << readFile(log_);
    EXPECT_EQ(countOf(readFile(log_), exportShown), exportsBefore) << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A profile exported for the national index as a person does it: "Export to CODIS…" in the
// validation window, the metadata typed into the dialog's fields, Export, a file named in the
// save dialog. The dialog refuses an export with required fields empty and a specimen id with a
// character the index forbids, each with its message and no file; the written file carries the
// typed texts (escaped), the fragment owner's time as the dialog proposed it, and each stretch
// of the reference the profile covers with the sites the analyst saw inside it. Opened again,
// the dialog keeps the typed metadata and proposes the profile's own specimen id.
TEST_F(ReadweaverVarianceFeatures, AProfileExportedToCodisCarriesTheDialogsFieldsAndItsSites)
{
    std::string title;
    ASSERT_NO_FATAL_FAILURE(openTwoAnalystsValidation("codis-export", &title));
    const std::string validation = windowNamed(title);
    ASSERT_FALSE(validation.empty()) << readFile(log_);
    constexpr int kButtonsMiddle = 466, kExportButton = 219;
    const std::string dialog = "CMF 4.1 Export";
    const std::string exportShown = "shown \"" + dialog + "\"";
    // The export's button and the text fields, by their items' rectangles (left, top, right).
    constexpr int kExportH = 480, kExportV = 410;
    struct Field {
        const char* name;
        int left, top, right;
    };
    const Field destination{"destination lab", 210, 12, 330}, source{"source lab", 210, 37, 330}, sentBy{"sent by", 210, 62, 420},
        analyst{"analyst", 210, 87, 420}, specimenLab{"specimen lab", 210, 162, 330}, specimen{"specimen id", 210, 187, 450},
        comment{"comment", 210, 337, 520};

    const auto openExport = [&] {
        ASSERT_TRUE(activate(validation, title));
        const std::size_t shown = countOf(readFile(log_), exportShown);
        const std::size_t asked = countOf(readFile(log_), "alert says");
        clickAt(title, kExportButton, kButtonsMiddle);
        // This reference has no circular genome size: the export asks whether to go on first.
        ASSERT_TRUE(waitForMore(log_, "alert says", asked)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_TRUE(waitForMore(log_, exportShown, shown)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, exportShown));
        ASSERT_TRUE(activate(windowNamed(dialog), dialog));
    };
    // A field's text replaced by `text`: a click past its end, its `shown` letters taken back.
    const auto fill = [&](const Field& field, const std::string& text, std::size_t shown = 0) {
        ASSERT_TRUE(clickAndWait(dialog, field.right - 4, field.top + 8)) << field.name << "\n" << readFile(log_);
        for (std::size_t letter = 0; letter < shown; ++letter)
            ASSERT_TRUE(keyAndWait(dialog, "BackSpace")) << field.name;
        ASSERT_TRUE(typeAndWait(dialog, text)) << field.name << "\n" << readFile(log_);
    };
    // Export pressed while a field is wrong: the dialog's message, then the dialog again, no file.
    const auto exportRefused = [&](const std::string& message) {
        const std::size_t said = countOf(readFile(log_), message);
        ASSERT_TRUE(clickAndWait(dialog, kExportH, kExportV));
        ASSERT_TRUE(waitForMore(log_, message, said)) << readFile(log_);
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
        ASSERT_FALSE(windowNamed(dialog).empty()) << "the dialog closed on a refused export\n" << readFile(log_);
        ASSERT_TRUE(activate(windowNamed(dialog), dialog));
    };
    const auto exportTo = [&](const fs::path& file) -> std::string {
        EXPECT_TRUE(clickAndWait(dialog, kExportH, kExportV));
        answerFileDialog(log_, "save", file);
        std::string written;
        for (int tries = 0; tries < 100 && written.find("</CODISmpImportFile>") == std::string::npos; ++tries) {
            std::this_thread::sleep_for(100ms);
            written = readFile(file);
        }
        EXPECT_TRUE(windowGone(dialog)) << readFile(log_);
        return written;
    };
    const auto elementOf = [](const std::string& text, const std::string& name, std::size_t from = 0) {
        const std::string open = "<" + name + ">", close = "</" + name + ">";
        const std::size_t at = text.find(open, from);
        if (at == std::string::npos)
            return std::string("(none)");
        const std::size_t start = at + open.size();
        return text.substr(start, text.find(close, start) - start);
    };

    ASSERT_NO_FATAL_FAILURE(openExport());
    screenshot("codis-export-1.png");
    // A fresh preference file holds no metadata: the required fields are empty.
    ASSERT_NO_FATAL_FAILURE(exportRefused("Values have not been provided for all required fields."));
    ASSERT_NO_FATAL_FAILURE(fill(destination, "VA0000001"));
    ASSERT_NO_FATAL_FAILURE(fill(source, "LAB-A"));
    ASSERT_NO_FATAL_FAILURE(fill(sentBy, "jdoe"));
    ASSERT_NO_FATAL_FAILURE(fill(analyst, "asmith"));
    ASSERT_NO_FATAL_FAILURE(fill(specimenLab, "VA0000002"));
    ASSERT_NO_FATAL_FAILURE(fill(comment, "A & B <x>"));
    // The dialog proposes the profile's name as the specimen id.
    ASSERT_NO_FATAL_FAILURE(fill(specimen, "case:12", std::string("Analyst A").size()));
    screenshot("codis-export-2.png");
    ASSERT_NO_FATAL_FAILURE(exportRefused("Specimen ID cannot contain the following characters: "));
    ASSERT_NO_FATAL_FAILURE(fill(specimen, "CASE-12", std::string("case:12").size()));
    {
        // The fields inside the Optional box are framed as the others are: the NCIC field's left
        // frame line, 2 pixels out from the field, is dark over the field's height.
        const auto [x, y] = contentPoint(log_, dialog, 210 - 4, 287);
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        int dark = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{x, y, 4, 16}))
            dark += int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF) < 3 * 100;
        EXPECT_GE(dark, 12) << "the NCIC field in the Optional box has no frame";
    }
    const fs::path first = folder_ / "case-12.xml";
    const std::string written = exportTo(first);
    ASSERT_NE(written.find("</CODISmpImportFile>"), std::string::npos) << "no file was written\n" << readFile(log_);

    EXPECT_EQ(elementOf(written, "DestinationLabORI"), "VA0000001") << written.substr(0, 400);
    EXPECT_EQ(elementOf(written, "SourceLabID"), "LAB-A");
    EXPECT_EQ(elementOf(written, "SentByUserID"), "jdoe");
    EXPECT_EQ(elementOf(written, "SpecimenLabORI"), "VA0000002");
    EXPECT_EQ(elementOf(written, "SpecimenID"), "CASE-12");
    EXPECT_NE(elementOf(written, "SpecimenCategory"), "") << "the category menu's choice is missing";
    EXPECT_EQ(elementOf(written, "ProfileComment").rfind("A &amp; B &lt;x&gt;  Exported by ", 0), 0u)
        << elementOf(written, "ProfileComment");
    {
        // The file's text as the validation keeps it: its placeholder N stands as a gap.
        std::string expected = rcrsShapedReference();
        std::replace(expected.begin(), expected.end(), 'N', '-');
        const std::string reference = elementOf(written, "ReferenceSequence");
        const auto [differs, _] = std::mismatch(reference.begin(), reference.end(), expected.begin(), expected.end());
        EXPECT_EQ(reference, expected) << "length " << reference.size() << ", first difference at index "
                                       << (differs - reference.begin());
    }
    // The owner's date and time fields came proposed from the validation's time stamp, which the
    // header gives as the time the file was sent.
    EXPECT_EQ(elementOf(written, "FragmentOwnerDateTime"), elementOf(written, "SentByDateTime"));
    EXPECT_EQ(elementOf(written, "FragmentOwnerUserID"), "asmith");
    // Analyst A read 30-400 and 16,000-16,400 and saw a change at 73 and at 16,223: one fragment
    // a stretch, each with its own site and the read's base there.
    EXPECT_EQ(countOf(written, "<Fragment>"), 2u) << written.substr(written.find("<Fragment>"));
    struct Stretch {
        const char *start, *end, *site;
        std::size_t position;
    };
    for (const Stretch& stretch : {Stretch{"30", "400", "73", 73}, Stretch{"16000", "16400", "16223", 16223}}) {
        const std::size_t at = written.find("<FragmentStart>" + std::string(stretch.start) + "</FragmentStart>");
        ASSERT_NE(at, std::string::npos) << stretch.start << "\n" << written.substr(written.find("<MitoSpecimenProfile>"));
        const std::string fragment = written.substr(at, written.find("</Fragment>", at) - at);
        EXPECT_EQ(elementOf(fragment, "FragmentEnd"), stretch.end) << fragment;
        EXPECT_EQ(countOf(fragment, "<Sequence>"), 1u) << fragment;
        EXPECT_EQ(elementOf(fragment, "Position"), stretch.site) << fragment;
        EXPECT_EQ(elementOf(fragment, "Base"), std::string(1, changedBaseAt(stretch.position))) << fragment;
        EXPECT_EQ(fragment.find("<Offset>"), std::string::npos) << fragment;
    }

    // Opened again: the typed metadata is kept, the specimen id is the profile's own again.
    ASSERT_NO_FATAL_FAILURE(openExport());
    screenshot("codis-export-3.png");
    const std::string again = exportTo(folder_ / "again.xml");
    ASSERT_NE(again.find("</CODISmpImportFile>"), std::string::npos) << "no file was written\n" << readFile(log_);
    EXPECT_EQ(elementOf(again, "DestinationLabORI"), "VA0000001");
    EXPECT_EQ(elementOf(again, "FragmentOwnerUserID"), "asmith");
    EXPECT_EQ(elementOf(again, "SpecimenID"), "Analyst A");
    EXPECT_EQ(readFile(first), written) << "the second export touched the first file";

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The comparison narrowed to a feature from the table's Comparison Range button (its note read
// whole): the dialog's "Filter Comparison by:" radio clicked, the top sequence's one gene taken, OK; the table's report
// saved as text then names the range it was built over.
TEST_F(ReadweaverVarianceFeatures, AFilteredTablesReportNamesItsFilter)
{
    // sample2 differs from sample1 at 7 (G to C), sample3 at 14 (C to G); the gene covers 1 to 8.
    saveContigProject(project_, {{"sample1", "ACGTACGTTTGACCA", 0}, {"sample2", "ACGTACCTTTGACCA", 0}, {"sample3", "ACGTACGTTTGACGA", 0}},
                      0, [](CPersistentAlignment& contig) {
                          HXCounted<CFeature> gene = contig.GetChild(1)->GetFeatureList()->NewFeature();
                          gene->SetKeyByName("gene");
                          gene->SetName("g1");
                          gene->SetStart(0, false);
                          gene->SetEnd(7, false);
                      });
    ASSERT_NO_FATAL_FAILURE(launchSaved("filtered-table"));
    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    screenshot("filtered-table-1.png");

    ASSERT_NO_FATAL_FAILURE(turnOnTheFilter(table));
    screenshot("filtered-table-2.png");
    {
        // The note under the flanking bases ends on a second line ("range."), not cut off.
        ScreenPixels::XScreen screen;
        ASSERT_TRUE(screen.open());
        auto [x, y] = contentPoint(log_, "Comparison Range", 16, 288);
        EXPECT_GT(screen.colours(ScreenPixels::Area{x, y, 40, 10}, 1), 1) << "the note's last word is cut off";
    }
    acceptTheRange();
    screenshot("filtered-table-3.png");

    // The reports dialog's Return saves the table's report as text.
    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, "Variance Table Reports"));
    const std::string report = saveReportAsText(folder_ / "filtered.txt");
    EXPECT_NE(report.find("Comparison Range:\tFiltered by g1"), std::string::npos) << report;
    EXPECT_EQ(report.find("Unfiltered"), std::string::npos) << report;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// The Comparison Range dialog's list and flanking bases field as a person uses them: the mouse
// resting on the gene's row shows its name and range in a help tag; 1000001 typed as flanking
// bases is refused with OK ("Please enter a number from 0 to 1000000.") and the dialog stays with
// the field's text selected; 6 typed over it and OK narrow the table to the gene and six bases on
// each side, which takes in sample3's change at 14 and names the flanking bases in the report.
TEST_F(ReadweaverVarianceFeatures, TheFlankingBasesRefuseMoreThanAMillionAndARowTellsItsRange)
{
    saveContigProject(project_, {{"sample1", "ACGTACGTTTGACCAGGTTA", 0}, {"sample2", "ACGTACCTTTGACCAGGTTA", 0}, {"sample3", "ACGTACGTTTGACGAGGTTC", 0}},
                      0, [](CPersistentAlignment& contig) {
                          HXCounted<CFeature> gene = contig.GetChild(1)->GetFeatureList()->NewFeature();
                          gene->SetKeyByName("gene");
                          gene->SetName("g1");
                          gene->SetStart(0, false);
                          gene->SetEnd(7, false);
                      });
    ASSERT_NO_FATAL_FAILURE(launchSaved("flanking-bases"));
    const std::string table = "Compare Bases to Top Sequence";
    const std::string dialog = "Comparison Range";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    ASSERT_NO_FATAL_FAILURE(turnOnTheFilter(table));

    // The list's first row (the list stands from 16 across and 96 down).
    {
        const std::string tag = "help tag \"g1: ";
        const std::size_t seen = countOf(readFile(log_), tag);
        auto [x, y] = contentPoint(log_, dialog, 120, 104);
        pointerTo(x, y);
        ASSERT_TRUE(waitForMore(log_, tag, seen, 100)) << readFile(log_);
        const std::string text = readFile(log_);
        const std::size_t at = text.rfind(tag);
        EXPECT_EQ(text.substr(at, text.find('"', at + 10) - at + 1), "help tag \"g1: 1..8\"");
        screenshot("flanking-bases-1.png");
    }

    // The flanking bases field (135 to 205 across, 242 to 258 down) holds 0.
    ASSERT_TRUE(clickAndWait(dialog, 190, 250));
    ASSERT_TRUE(keyAndWait(dialog, "End"));
    for (int press = 0; press < 3; ++press)
        ASSERT_TRUE(keyAndWait(dialog, "BackSpace"));
    ASSERT_TRUE(typeAndWait(dialog, "1000001"));
    const std::string refusal = "Please enter a number from 0 to 1000000.";
    const int refusals = occurrences(log_, refusal);
    clickAt(dialog, 400, 316);
    ASSERT_TRUE(waitForMore(log_, refusal, refusals)) << readFile(log_);
    screenshot("flanking-bases-2.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_FALSE(windowNamed(dialog).empty()) << "the dialog stays for another number\n" << readFile(log_);
    ASSERT_TRUE(activate(windowNamed(dialog), dialog));
    // The refused text is selected: what is typed next takes its place.
    ASSERT_TRUE(typeAndWait(dialog, "6"));
    screenshot("flanking-bases-3.png");
    acceptTheRange();

    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, "Variance Table Reports"));
    const std::string report = saveReportAsText(folder_ / "flanking.txt");
    EXPECT_NE(report.find("Comparison Range:\tFiltered by g1 plus 6 flanking bases"), std::string::npos) << report;
    EXPECT_NE(report.find("\n7\t"), std::string::npos) << "the change inside the gene\n" << report;
    EXPECT_NE(report.find("\n14\t"), std::string::npos) << "the change six bases after it\n" << report;
    EXPECT_EQ(report.find("\n20\t"), std::string::npos) << "the change further on\n" << report;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

// A filter on a group of indexed features, as a GenBank file gives one: an exon joined from two
// parts (imported as "exon [01]" and "exon [02]") and a read that differs inside the first part and
// outside the exon, both imported into one contig by the print-documents event. The bases table's
// Comparison Range dialog offers the group as "exon, 2 features"; taken with OK, the table keeps
// the one difference inside and its report names the filter as a group, not as "Filtered by
// exon", the name of one feature.
TEST_F(ReadweaverVarianceFeatures, AFilterOnAGroupOfIndexedFeaturesIsNamedAsAGroup)
{
    std::mt19937 random(520);
    std::string bases(600, 'a');
    for (char& base : bases)
        base = "acgt"[random() % 4];
    const fs::path entry = folder_ / "ExonSeq.gb";
    std::ofstream(entry) << genBankText("LOCUS       ExonSeq                  600 bp    DNA     linear   UNK 01-JAN-1980\n"
                                        "DEFINITION  a joined exon.\n"
                                        "ACCESSION   ExonSeq\n"
                                        "FEATURES             Location/Qualifiers\n"
                                        "     exon            join(441..470,481..520)\n"
                                        "                     /number=1\n",
                                        bases);
    std::string read = bases;
    for (const std::size_t position : {200u, 450u})
        read[position - 1] = read[position - 1] == 'a' ? 'c' : 'a';
    const fs::path reads = folder_ / "exon-read.fasta";
    std::ofstream(reads) << ">exon-read\n" << read << "\n";
    {
        CProjectFactory factory;
        HXCounted<CProject> project;
        NewProject(factory, project, -1);
        ASSERT_NO_FATAL_FAILURE(saveAndLaunch(*project, "indexed-group-filter"));
    }
    EXPECT_EQ(client({"print", entry.string(), reads.string()}), "");
    ASSERT_EQ(eventually({"get", "name", "fragment", "1", "of", "contig", "1"}, "ExonSeq"), "ExonSeq") << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "fragment", "2", "of", "contig", "1"}, "exon-read"), "exon-read") << readFile(log_);

    const std::string table = "Compare Bases to Top Sequence";
    ASSERT_NO_FATAL_FAILURE(openTable(table));
    ASSERT_NO_FATAL_FAILURE(turnOnTheFilter(table));
    screenshot("indexed-group-filter-1.png");
    acceptTheRange();
    screenshot("indexed-group-filter-2.png");

    ASSERT_NO_FATAL_FAILURE(openReportsDialog(table, "Variance Table Reports"));
    const std::string report = saveReportAsText(folder_ / "indexed-group.txt");
    EXPECT_NE(report.find("Comparison Range:\tFiltered by multiple exon features\n"), std::string::npos) << report;
    const std::size_t positions = report.find("Base Positions:\t441 to 470");
    EXPECT_NE(positions, std::string::npos) << report;
    EXPECT_NE(report.find("481 to 520\n", positions), std::string::npos) << report;
    EXPECT_NE(report.find("\n450\t"), std::string::npos) << "the difference inside the exon\n" << report;
    EXPECT_EQ(report.find("\n200\t"), std::string::npos) << "the difference outside it\n" << report;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
