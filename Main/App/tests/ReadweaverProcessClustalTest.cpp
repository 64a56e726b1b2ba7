// ClustalW from the project window as a person runs it: five sequences of two clones imported over
// the scripting socket, everything selected, Assemble > ClustalW Alignment chosen with keys, the
// parameters dialog accepted with Return; the real clustalw aligns them into one contig, or in
// assemble-by-name mode (after the grouping's preview) into one contig per clone named after it.
// The parameters dialog edited with clicks and keys, and the selections the command refuses.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;

// Five copies of one 240-base sequence, each with three bases deleted at a place of its own, named
// after two clones ("A01_1" carries the clone A01).
struct CloneReads {
    explicit CloneReads(const fs::path& file) : file(file)
    {
        std::mt19937 random(37);
        std::string ancestor;
        for (int i = 0; i < 240; ++i)
            ancestor.push_back("ACGT"[random() % 4]);
        const std::pair<const char*, int> reads[] = {{"A01_1", 30}, {"A01_2", 90}, {"B02_1", 50}, {"B02_2", 120}, {"B02_3", 170}};
        std::ofstream out(file);
        for (const auto& [name, deletion] : reads) {
            std::string sequence = ancestor;
            sequence.erase(std::size_t(deletion), 3);
            sequences[name] = sequence;
            out << ">" << name << "\n" << sequence << "\n";
        }
    }
    fs::path file;
    std::map<std::string, std::string> sequences;
};

class ReadweaverClustalProcess : public ReadweaverToolProcess {
protected:
    // Assemble > Clustal on the selection; the parameters dialog accepted with Return
    // after its picture. (MUSCLE, just before it, is dimmed in assemble-by-name mode.)
    void startClustal(const std::string& shot)
    {
        choose("Assemble", "Clustal");
        ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Clustal")) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "shown \"ClustalW Parameters\"", 30s)) << readFile(log_);
        // Return once the dialog has the activation.
        ASSERT_TRUE(activate(shownWindowNamed("ClustalW Parameters"), "ClustalW Parameters"));
        screenshot(shot);
        xdotool({"key", "Return"});
    }
    // The summary waits for its OK (the socket answers once it has gone). It is told from the
    // jobs' progress notes, which are untitled too, by its size: alert 138, 340 x 180 (the
    // summary takes more lines than the plain message alert holds). Counting the notes instead
    // raced with them: the jobs by name showed one note between them as often as two.
    static constexpr const char* kSummarySize = "340 180";
    int summariesShown(const std::string& size) { return occurrences(log_, "size " + size + "\n"); }
    void acceptSummary(int summariesBefore, const std::string& size, const std::string& shot)
    {
        ASSERT_TRUE(waitForMore(log_, "size " + size + "\n", summariesBefore, 120s)) << readFile(log_);
        // Return once the summary has the activation: the program has said an untitled window
        // active since it showed the summary, and nothing else active since.
        const auto summaryActive = [&] {
            const std::string text = readFile(log_);
            const std::size_t sized = text.rfind("size " + size + "\n");
            const std::size_t shown = sized == std::string::npos ? std::string::npos : text.rfind("screen: shown \"\"\n", sized);
            return shown != std::string::npos && text.find("\nscreen: active \"\"\n", shown) != std::string::npos
                && programHasActive(log_, "");
        };
        const auto taken = std::chrono::steady_clock::now() + 20s;
        while (!summaryActive() && std::chrono::steady_clock::now() < taken)
            std::this_thread::sleep_for(kLookPeriod);
        ASSERT_TRUE(summaryActive()) << "waited 20 s for the summary to take the activation\n" << readFile(log_);
        screenshot(shot);
        xdotool({"key", "Return"});
    }
    // The reads of each contig by its name; each read keeps its bases and is gapped.
    std::map<std::string, std::vector<std::string>> contigMembers(const CloneReads& input, int contigs)
    {
        std::map<std::string, std::vector<std::string>> members;
        for (int contig = 1; contig <= contigs; ++contig) {
            const std::string which = std::to_string(contig);
            const std::string name = client({"get", "name", "contig", which});
            // Past the contig's last child the answer names no read.
            for (int index = 1; index <= 6; ++index) {
                const std::string where = std::to_string(index);
                const std::string read = client({"get", "name", "fragment", where, "of", "contig", which});
                if (!input.sequences.count(read))
                    break;
                std::string letters = client({"get", "bases", "fragment", where, "of", "contig", which});
                const bool gapped = letters.find_first_of("-:*") != std::string::npos;
                letters.erase(std::remove_if(letters.begin(), letters.end(), [](char c) { return c == '-' || c == '*' || c == ':'; }),
                              letters.end());
                EXPECT_EQ(letters, input.sequences.at(read)) << read << " keeps its own bases";
                EXPECT_TRUE(gapped) << read << " is gapped where the others hold its deleted bases";
                members[name].push_back(read);
            }
            std::sort(members[name].begin(), members[name].end());
        }
        return members;
    }
};

TEST_F(ReadweaverClustalProcess, ClustalAlignsTheSelectionIntoOneContig)
{
    const CloneReads input(folder_ / "clones.fasta");
    launchForTools("clustal");
    EXPECT_EQ(client({"open", input.file.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "5"), "5") << readFile(log_);
    selectAll();
    const int summaries = summariesShown(kSummarySize);
    startClustal("clustal-1.png");
    acceptSummary(summaries, kSummarySize, "clustal-2.png");
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "0") << "every sequence moved into the contig";
    const auto members = contigMembers(input, 1);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.begin()->second, (std::vector<std::string>{"A01_1", "A01_2", "B02_1", "B02_2", "B02_3"}));
    screenshot("clustal-3.png");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

TEST_F(ReadweaverClustalProcess, ClustalByNameAlignsEachCloneIntoItsOwnContig)
{
    const CloneReads input(folder_ / "clones.fasta");
    launchForTools("clustal-by-name");
    EXPECT_EQ(client({"open", input.file.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "5"), "5") << readFile(log_);
    EXPECT_EQ(client({"set-enum", "pBMD", "pBmN", "project", "1"}), "");
    ASSERT_EQ(client({"get", "pBMD", "project", "1"}), "pBmN");
    selectAll();
    startClustal("clustal-by-name-1.png");
    ASSERT_TRUE(waitForText(log_, "shown \"Assemble by Name\"", 30s)) << readFile(log_);
    ASSERT_TRUE(activate(shownWindowNamed("Assemble by Name"), "Assemble by Name"));
    screenshot("clustal-by-name-2.png");
    const int summaries = summariesShown(kSummarySize);
    xdotool({"key", "Return"});
    acceptSummary(summaries, kSummarySize, "clustal-by-name-3.png");
    ASSERT_EQ(eventually({"count", "contigs"}, "2", 60s), "2") << readFile(log_);
    EXPECT_EQ(client({"count", "fragments"}), "0") << "every sequence moved into its clone's contig";
    EXPECT_EQ(contigMembers(input, 2), (std::map<std::string, std::vector<std::string>>{
                                           {"A01", {"A01_1", "A01_2"}}, {"B02", {"B02_1", "B02_2", "B02_3"}}}));
    screenshot("clustal-by-name-4.png");
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

// The parameters dialog as a person edits it. The dialog's items (content points, from its item
// list): the accurate group's radio button, the "Arguments" preview, the multiple alignment's gap
// extension field, the pairwise matrix and end gaps pop-ups, and the Defaults, Cancel and OK
// buttons.
class ReadweaverClustalParameters : public ReadweaverClustalProcess {
protected:
    static constexpr const char* kDialog = "ClustalW Parameters";
    static constexpr std::pair<int, int> kAccurateRadio{275 + 20, 32 + 8};
    static constexpr std::pair<int, int> kGapExtensionField{155 + 25, 240 + 8};
    static constexpr std::pair<int, int> kPairwiseMatrixPopUp{415 + 50, 57 + 10}, kEndGapsPopUp{415 + 50, 213 + 10};
    static constexpr std::pair<int, int> kDefaultsButton{15 + 40, 325 + 10};
    static constexpr std::pair<int, int> kCancelButton{385 + 35, 325 + 10};
    static constexpr std::pair<int, int> kOkButton{475 + 35, 325 + 10};

    // The X server's pixels of the argument preview (item 3), which the dialog rewrites on every change.
    std::vector<unsigned long> previewPixels()
    {
        ScreenPixels::XScreen screen;
        const auto [x, y] = contentPoint(log_, kDialog, 15, 287);
        return screen.open() ? screen.pixels(ScreenPixels::Area{x, y, 530, 30}) : std::vector<unsigned long>();
    }
    bool click(std::pair<int, int> point) { return clickAndWait(kDialog, point.first, point.second); }
    // Opens the dialog from the Assemble menu and waits until it has the activation.
    void openDialog()
    {
        const int shown = occurrences(log_, "shown \"" + std::string(kDialog) + "\"");
        choose("Assemble", "Clustal");
        ASSERT_TRUE(waitForMore(log_, "shown \"" + std::string(kDialog) + "\"", shown, 30s)) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
        ASSERT_TRUE(programIdleAfter(log_, "active \"" + std::string(kDialog) + "\""));
    }
    // The pop-up opened with a click and `item` chosen with the arrow keys and Return, once the
    // program has taken the choice.
    void choosePopUpItem(std::pair<int, int> popUp, const std::string& menu, const std::string& item)
    {
        const int opened = occurrences(log_, "menu \"" + menu + "\" open");
        clickAt(kDialog, popUp.first, popUp.second);
        ASSERT_TRUE(waitForMore(log_, "menu \"" + menu + "\" open", opened)) << readFile(log_);
        ASSERT_TRUE(walkMenuTo(log_, menu, item)) << readFile(log_);
        const int chosen = occurrences(log_, "menu \"" + menu + "\" chose " + item);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForMore(log_, "menu \"" + menu + "\" chose " + item, chosen)) << readFile(log_);
        ASSERT_TRUE(programIdleAfter(log_, "menu \"" + menu + "\" chose " + item));
    }
    // The field's text replaced by `text`: a click into it, the caret to its end, the old text
    // rubbed out, the new typed.
    void typeIntoGapExtension(const std::string& text)
    {
        ASSERT_TRUE(click(kGapExtensionField));
        xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
        ASSERT_TRUE(typeAndWait(kDialog, text));
    }
    // The argument text of the last job's argument file: what follows the job id, up to the
    // arguments every job gets.
    std::string lastJobArguments()
    {
        const std::string line = readFile(folder_ / "documents" / "Brindle Works" / "Readweaver" / "Temp" / "ClustalArgs.txt");
        const std::size_t id = line.find(' ');
        const std::size_t fixed = line.find(" -batch ");
        return id == std::string::npos || fixed == std::string::npos ? line : line.substr(id + 1, fixed - id - 1);
    }
};

// Cancel runs nothing and keeps nothing, Defaults puts back the fast group, the accurate radio's
// click shows in the preview at once and hands the keys to its group, the pop-ups' choices reach
// the run, a gap extension out of its range is refused with the range and the dialog stays, and
// the corrected dialog's text is what the real clustalw is run with and what the next run starts
// from.
TEST_F(ReadweaverClustalParameters, TheParametersSetOnScreenAreTheOnesClustalRunsWith)
{
    const CloneReads input(folder_ / "clones.fasta");
    launchForTools("clustal-parameters");
    EXPECT_EQ(client({"open", input.file.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "5"), "5") << readFile(log_);
    selectAll();

    ASSERT_NO_FATAL_FAILURE(openDialog());
    const std::vector<unsigned long> fast = previewPixels();
    ASSERT_FALSE(fast.empty());
    screenshot("clustal-parameters-1.png");
    ASSERT_TRUE(click(kAccurateRadio));
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + std::string(kDialog) + "\""));
    EXPECT_NE(previewPixels(), fast) << "the preview follows the accurate radio at once";
    screenshot("clustal-parameters-2.png");
    ASSERT_TRUE(click(kDefaultsButton));
    ASSERT_TRUE(programIdleAfter(log_, "mouse up in \"" + std::string(kDialog) + "\""));
    EXPECT_EQ(previewPixels(), fast) << "Defaults puts back the fast group's text";
    ASSERT_TRUE(click(kAccurateRadio));
    ASSERT_TRUE(click(kCancelButton));
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(client({"count", "contigs"}), "0") << "Cancel runs nothing";
    EXPECT_EQ(client({"count", "fragments"}), "5");

    // Again: Cancel kept nothing, so the fast group shows; the accurate one chosen, and a gap
    // extension above its maximum of 10.
    ASSERT_NO_FATAL_FAILURE(openDialog());
    EXPECT_EQ(previewPixels(), fast) << "the cancelled choice was not kept";
    ASSERT_TRUE(click(kAccurateRadio));
    // The keys went to the fast group's first field, gone dead: they go on to the accurate
    // group's first, the pairwise gap opening, whose text is selected (they once went nowhere).
    ASSERT_TRUE(typeAndWait(kDialog, "15"));
    ASSERT_NO_FATAL_FAILURE(choosePopUpItem(kPairwiseMatrixPopUp, "Pairwise matrix", "CLUSTALW"));
    ASSERT_NO_FATAL_FAILURE(choosePopUpItem(kEndGapsPopUp, "End gaps", "Off"));
    ASSERT_NO_FATAL_FAILURE(typeIntoGapExtension("10.5"));
    const std::vector<unsigned long> refused = previewPixels();
    const int alerts = occurrences(log_, "alert says \"");
    ASSERT_TRUE(click(kOkButton));
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    const std::string said = readFile(log_).substr(readFile(log_).rfind("alert says \""));
    EXPECT_EQ(said.substr(0, said.find('\n')), "alert says \"OK | Please enter a number from 0.0 to 10.0.\"");
    screenshot("clustal-parameters-3.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    const std::string dialog = shownWindowNamed(kDialog, 5s);
    ASSERT_FALSE(dialog.empty()) << "the refused dialog stays\n" << readFile(log_);
    EXPECT_EQ(client({"count", "contigs"}), "0") << "a refused dialog runs nothing";

    // The refused text is selected: what is typed replaces it.
    ASSERT_TRUE(activate(dialog, kDialog));
    ASSERT_TRUE(typeAndWait(kDialog, "5.5"));
    EXPECT_NE(previewPixels(), refused) << "the preview follows the typing";
    screenshot("clustal-parameters-4.png");
    const int summaries = summariesShown(kSummarySize);
    ASSERT_TRUE(click(kOkButton));
    acceptSummary(summaries, kSummarySize, "clustal-parameters-5.png");
    ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
    EXPECT_EQ(contigMembers(input, 1).begin()->second, (std::vector<std::string>{"A01_1", "A01_2", "B02_1", "B02_2", "B02_3"}));

    const std::string arguments = lastJobArguments();
    EXPECT_EQ(arguments.find("-QUICKTREE"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find(" -PWDNAMATRIX=CLUSTALW -PWGAPOPEN=15 "), std::string::npos) << arguments;
    EXPECT_EQ(arguments.find("-ENDGAPS"), std::string::npos) << arguments;
    EXPECT_NE(arguments.find(" -GAPEXT=5.5 "), std::string::npos) << arguments;

    // The next dialog starts from the text the run used (opened on five sequences more: the
    // contig alone is not sent).
    EXPECT_EQ(client({"open", input.file.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "5"), "5") << readFile(log_);
    selectAll();
    ASSERT_NO_FATAL_FAILURE(openDialog());
    screenshot("clustal-parameters-6.png");
    EXPECT_NE(previewPixels(), fast);
    ASSERT_TRUE(click(kCancelButton));
    ASSERT_TRUE(windowGone(kDialog)) << readFile(log_);
    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_EQ(preferenceText("ClustalCommandLineAddition"), arguments);
}

// What the Clustal command refuses, met as a person meets it: the selection made with Select All
// Items and Assemble > Clustal chosen; the refusal's message comes instead of the parameters
// dialog, and the project is as before.
enum class ClustalRefusal { ToolMissing, OneSequence, AContigAndASequence };

struct ClustalRefusalCase {
    const char* name;
    ClustalRefusal refusal;
    const char* message; // what the alert says after its OK (its lines broken at returns)
};

class ReadweaverClustalRefusal : public ReadweaverClustalProcess, public testing::WithParamInterface<ClustalRefusalCase> {};

TEST_P(ReadweaverClustalRefusal, TheMessageComesInsteadOfTheParameters)
{
    const ClustalRefusalCase& refusal = GetParam();
    const CloneReads input(folder_ / "clones.fasta");
    std::vector<std::string> environment;
    if (refusal.refusal == ClustalRefusal::ToolMissing) {
        // A tool root of the case's own, where clustalw is absent.
        fs::create_directories(folder_ / "tools");
        environment.push_back("READWEAVER_TOOL_ROOT=" + (folder_ / "tools").string());
    }
    launchForTools(std::string("clustal-") + refusal.name, environment);
    std::string contigs = "0", fragments = "5";
    if (refusal.refusal == ClustalRefusal::OneSequence) {
        const fs::path one = folder_ / "one.fasta";
        std::ofstream(one) << ">A01_1\n" << input.sequences.at("A01_1") << "\n";
        EXPECT_EQ(client({"open", one.string()}), "");
        fragments = "1";
    } else {
        EXPECT_EQ(client({"open", input.file.string()}), "");
    }
    ASSERT_EQ(eventually({"count", "fragments"}, fragments), fragments) << readFile(log_);
    if (refusal.refusal == ClustalRefusal::AContigAndASequence) {
        // The five copies assembled into one contig, then one sequence more beside it.
        ASSERT_NO_FATAL_FAILURE(assembleEverything());
        ASSERT_EQ(eventually({"count", "contigs"}, "1", 60s), "1") << readFile(log_);
        const fs::path more = folder_ / "more.fasta";
        std::ofstream(more) << ">C03_1\n" << input.sequences.at("B02_1") << "\n";
        EXPECT_EQ(client({"open", more.string()}), "");
        ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
        contigs = "1";
        fragments = "1";
    }
    selectAll();

    const int alerts = occurrences(log_, "alert says \"");
    choose("Assemble", "Clustal");
    ASSERT_TRUE(waitForText(log_, "menu \"Assemble\" chose Clustal")) << readFile(log_);
    ASSERT_TRUE(waitForMore(log_, "alert says \"", alerts, 30s)) << readFile(log_);
    const std::string text = readFile(log_);
    const std::string said = text.substr(text.rfind("alert says \""));
    EXPECT_EQ(said.substr(0, said.find('\n')), "alert says \"OK | " + std::string(refusal.message) + "\"");
    screenshot(std::string("clustal-") + refusal.name + "-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(readFile(log_).find("shown \"ClustalW Parameters\""), std::string::npos) << "no parameters for a refused run";
    EXPECT_EQ(client({"count", "contigs"}), contigs);
    EXPECT_EQ(client({"count", "fragments"}), fragments);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Selections, ReadweaverClustalRefusal,
    testing::Values(ClustalRefusalCase{"missing", ClustalRefusal::ToolMissing,
                                       "Readweaver was not able to locate the ClustalW2 executable. Please check your installation.\r"},
                    ClustalRefusalCase{"one", ClustalRefusal::OneSequence,
                                       "Too few items are selected. Select at least two sequences or contigs."},
                    ClustalRefusalCase{"contig", ClustalRefusal::AContigAndASequence,
                                       "Contigs will not be sent for alignment.\r\rPlease select at least 2 sequences."}),
    [](const testing::TestParamInfo<ClustalRefusalCase>& info) { return std::string(info.param.name); });

} // namespace
