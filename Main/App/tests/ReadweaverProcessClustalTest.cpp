// ClustalW from the project window as a person runs it: five sequences of two clones imported over
// the scripting socket, everything selected, Assemble > ClustalW Alignment chosen with keys, the
// parameters dialog accepted with Return; the real clustalw aligns them into one contig, or in
// assemble-by-name mode (after the grouping's preview) into one contig per clone named after it.
#include "Main/App/tests/ReadweaverProcessFixture.h"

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

} // namespace
