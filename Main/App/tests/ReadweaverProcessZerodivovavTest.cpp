// Readweaver and RW Zerodivovav together, as a person uses them: a sequence of the project sent with
// Project > Send to RW Zerodivovav, a new individual session chosen in RW Zerodivovav's launcher,
// the Primer-BLAST job run from its cell's menu against the NCBI stand-in (whose primers come from
// a real primer3_core run), two pairs checked in the primer picker and sent back, and the primers
// in the project Readweaver saved: one item each, with its "primer" feature, beside the session
// the project keeps. The pairs expected are primer3's own pick on the same sequence. And RW
// Zerodivovav's searches as a person runs them: a group aligned by MUSCLE in a grouped session and
// looked at tab by tab, a local BLAST channel on a database of the machine with the hit's
// schematic, a web BLAST search that first asks for the client e-mail, and a GenBank record
// added by its accession number.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"
#include "cmake/TestPaths.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

// A 600-base sequence of even composition, the same at every run.
std::string TemplateBases()
{
    std::mt19937 random(40);
    std::string bases;
    for (int i = 0; i < 600; ++i)
        bases.push_back("ACGT"[random() % 4]);
    return bases;
}

std::string ReverseComplement(const std::string& bases) { return SimulatedSample::reverseComplement(bases); }

struct PrimerPair {
    std::string forward, reverse;
};

// The pairs primer3_core picks on the sequence with the settings the stand-in gives it for the
// session's default Primer-BLAST channel (ten pairs, products of 70 to 1000 bases), best first.
std::vector<PrimerPair> Primer3Pairs(const fs::path& folder, const std::string& bases)
{
    const fs::path input = folder / "primer3.in";
    std::ofstream(input) << "SEQUENCE_ID=query\nSEQUENCE_TEMPLATE=" << bases
                         << "\nPRIMER_TASK=generic\nPRIMER_PICK_LEFT_PRIMER=1\nPRIMER_PICK_RIGHT_PRIMER=1\n"
                            "PRIMER_NUM_RETURN=10\nPRIMER_PRODUCT_SIZE_RANGE=70-1000\n=\n";
    int status = -1;
    std::istringstream lines(run({"/usr/bin/primer3_core", input.string()}, &status));
    EXPECT_EQ(status, 0) << "primer3_core";
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    std::vector<PrimerPair> pairs;
    for (int pair = 0; values.count("PRIMER_LEFT_" + std::to_string(pair) + "_SEQUENCE"); ++pair)
        pairs.push_back({values["PRIMER_LEFT_" + std::to_string(pair) + "_SEQUENCE"],
                         values["PRIMER_RIGHT_" + std::to_string(pair) + "_SEQUENCE"]});
    return pairs;
}

// A project of lone sequences (name, bases), made the way the program makes them, with the
// sessions of RW Zerodivovav it names.
void SaveSequencesProject(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& sequences,
                          const std::vector<std::string>& sessions = {})
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    for (const auto& [name, bases] : sequences) {
        HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
        const std::vector<std::uint8_t> codes = ContigTest::Encode(bases);
        fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        fragment->GetRecord()->SetTrimStart(0);
        fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
        fragment->Rename(name, false);
        project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
    }
    for (const std::string& session : sessions)
        project->AddDeroraraduvSession(session);
    FSSpec location{};
    (void)FSSpecFromPOSIXPath(path.string(), &location);
    ASSERT_TRUE(project->GetDatabase()->Save(&location));
}

// A project of one lone sequence, "template".
void SaveTemplateProject(const fs::path& path, const std::string& bases, const std::vector<std::string>& sessions = {})
{
    SaveSequencesProject(path, {{"template", bases}}, sessions);
}

// Four kin of one 240-base sequence, each with its own changes (bases changed, a run left out, a
// run put in), so that their alignment has gaps to place and a tree of four leaves.
std::vector<std::pair<std::string, std::string>> KinSequences()
{
    std::mt19937 random(18);
    std::string common;
    for (int i = 0; i < 240; ++i)
        common.push_back("ACGT"[random() % 4]);
    std::string second = common, third = common, fourth = common;
    second[30] = second[30] == 'A' ? 'C' : 'A';
    second.erase(100, 6);
    third.insert(60, "GATTACA");
    third[200] = third[200] == 'G' ? 'T' : 'G';
    fourth.erase(150, 12);
    fourth.insert(20, "CCC");
    return {{"kin-one", common}, {"kin-two", second}, {"kin-three", third}, {"kin-four", fourth}};
}

class ReadweaverWithZerodivovav : public ReadweaverToolProcess {
protected:
    void TearDown() override
    {
        // A case that ends early leaves Readweaver running with the RW Zerodivovav it started.
        if (program_.pid > 0 && !program_.exited)
            for (pid_t child : childrenOf(program_.pid))
                ::kill(child, SIGKILL);
        if (standIn_.pid > 0 && !standIn_.exited) {
            // Asked to end, so that it removes its own temporary folder.
            ::kill(standIn_.pid, SIGTERM);
            (void)standIn_.wait(5s);
        }
        ReadweaverToolProcess::TearDown();
    }

    static std::vector<pid_t> childrenOf(pid_t parent)
    {
        std::vector<pid_t> children;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
            // The parent's id is the fourth field of stat, after the name in parentheses.
            const std::string stat = readFile(entry.path() / "stat");
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields(stat.substr(close + 1));
            std::string state;
            pid_t parentId = 0;
            fields >> state >> parentId;
            if (parentId == parent)
                children.push_back(pid_t(std::stol(entry.path().filename().string())));
        }
        return children;
    }

    // The NCBI stand-in on a port of its own (its BLAST searches go to `database`); its root address.
    // The records of `accessions` (a FASTA file) are the GenBank records it knows.
    std::string startNcbiStandIn(const fs::path& database = {}, const fs::path& accessions = {})
    {
        const fs::path out = folder_ / "ncbi.out";
        std::vector<std::string> command = {"/usr/bin/python3", (fs::path(RW_SOURCE_DIR) / "DeroraraduvGUI/Sessions/tests/ncbi_standin.py").string(),
                                            "--log", (folder_ / "ncbi.log").string()};
        if (!database.empty())
            command.insert(command.end(), {"--database", database.string()});
        if (!accessions.empty())
            command.insert(command.end(), {"--accessions", accessions.string()});
        start(standIn_, command, environmentWith({}), out);
        EXPECT_TRUE(waitForText(out, "PORT ")) << readFile(out);
        const std::string text = readFile(out);
        const std::size_t at = text.find("PORT ") + 5;
        return "http://127.0.0.1:" + text.substr(at, text.find('\n', at) - at) + "/";
    }

    // The visible X window whose name begins with the text, once there is one within the limit.
    std::string visibleWindowStartingWith(const std::string& prefix, std::chrono::seconds limit = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = -1;
            // The first window number: a window that goes while xdotool looks adds an X error's
            // lines to the answer.
            const std::string found = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + prefix}, &status));
            if (!found.empty())
                return found;
            std::this_thread::sleep_for(250ms);
        }
        return {};
    }

    // A click of the button at a point of the window's content: RW Zerodivovav's widgets lie where
    // Qt lays them out in its 900 by 700 session window.
    // RW Zerodivovav tells nothing of its clicks but its pixels: the click once the pointer is
    // there and the window holds still, then until the X server shows the window changed by it
    // (a cell chosen, a tab, a box ticked, a menu open over it) and holding still again. A click
    // that need not change the window (`shows` false) waits only until it holds still.
    void clickInWindow(const std::string& window, int h, int v, const char* button = "1", bool shows = true)
    {
        ScreenPixels::XScreen screen;
        ScreenPixels::Area area;
        ASSERT_TRUE(screen.open() && screen.place(std::stoul(window), &area)) << window;
        const auto still = [&] {
            std::vector<unsigned long> was = screen.pixels(area), now;
            for (const auto deadline = std::chrono::steady_clock::now() + 5s;
                 (now = screen.pixels(area)) != was && std::chrono::steady_clock::now() < deadline; was = now)
                std::this_thread::sleep_for(100ms);
            return now;
        };
        // To the point on the screen, unless the pointer is there already: xdotool's --sync waits
        // for the pointer to move, and one that has nowhere to go waited out its fifteen seconds.
        pointerTo(area.x + h, area.y + v);
        (void)still();
        // A menu opens at the pointer, below and right of it: its change is looked for there, not
        // in the views still loading elsewhere in the window.
        const bool menu = std::string(button) == "3";
        const ScreenPixels::Area changes = menu ? ScreenPixels::Area{area.x + h + 4, area.y + v + 4, 100, 40} : area;
        const std::vector<unsigned long> before = screen.pixels(changes);
        xdotool({"click", button});
        if (shows) {
            bool changed = false;
            for (const auto deadline = std::chrono::steady_clock::now() + 10s;
                 !(changed = screen.pixels(changes) != before) && std::chrono::steady_clock::now() < deadline;)
                std::this_thread::sleep_for(50ms);
            EXPECT_TRUE(changed) << "the click at " << h << " " << v << " changed nothing in RW Zerodivovav's window";
        }
        (void)still();

    }

    // The files of the session folders RW Zerodivovav keeps in the external data home, by the
    // end of their names.
    std::vector<fs::path> sessionFiles(const std::string& ending)
    {
        std::vector<fs::path> found;
        const fs::path sessions = folder_ / "documents" / "Brindle Works" / "Zerodivovav";
        std::error_code ignored;
        for (fs::recursive_directory_iterator entry(sessions, ignored), end; entry != end; entry.increment(ignored)) {
            const std::string name = entry->path().filename().string();
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                found.push_back(entry->path());
        }
        return found;
    }

    // Readweaver on the saved sample project, its window found (window_ stays empty otherwise). The
    // web engine of RW Zerodivovav's result views refuses to run as root inside its sandbox.
    void launchOnSample(std::vector<std::string> environment)
    {
        if (::geteuid() == 0)
            environment.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        launch(std::move(environment));
        window_ = projectWindow();
        windowTitle_ = "sample.rwp";
    }

    // Readweaver on the sample, RW Zerodivovav's folders kept inside the case's (its web views keep
    // a cache, and the exchange folder of picked primers lies in the temporary one), its services
    // at serviceUrl (empty: an address where nothing answers, so that nothing of the session reaches
    // the internet), once the project window has written its first screenshot (shot).
    testing::AssertionResult launchForSessions(const std::string& shot, std::string serviceUrl,
                                               std::vector<std::string> more = {})
    {
        if (serviceUrl.empty())
            serviceUrl = "http://127.0.0.1:9/";
        runtime_ = privateRuntime();
        fs::create_directories(folder_ / "tmp");
        std::vector<std::string> environment = {
            "XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "XDG_CACHE_HOME=" + (folder_ / "cache").string(), "TMPDIR=" + (folder_ / "tmp").string(),
            "RW_SCREENSHOT=" + screenshotPath(shot).string(), "CORVANT_LOG=" + companionLog().string(),
            "ZERODIVOVAV_WEB_URL=" + serviceUrl, "ZERODIVOVAV_BLAST_URL=" + serviceUrl};
        environment.insert(environment.end(), more.begin(), more.end());
        launchOnSample(std::move(environment));
        if (window_.empty() || !waitForText(log_, "screenshot written"))
            return testing::AssertionFailure() << readFile(log_);
        return testing::AssertionSuccess();
    }

    // The first row selected with a click, then Project > Send to RW Zerodivovav: from the bottom of
    // the menu Edit Features, Feature Listings, Find Sequence, Find, Restriction Enzymes, Screen for
    // Vectors, Vectors, Reference Sequence, Send to RW Zerodivovav (Find Again, Find Bases and
    // Circular Genome Size are disabled for a lone sequence). RW Zerodivovav starts and asks where
    // the sequence goes: a new session for individual sequences (the first choice, taken with the
    // space bar), then OK. The session window, or "" when something did not come.
    std::string sendFirstRowToNewIndividualSession()
    {
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "sample.rwp");
        choose("Project", "Send to RW Zerodivovav");
        if (!waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav"))
            return {};
        const std::string launcher = visibleWindowStartingWith("Session Launcher$", 90s);
        if (launcher.empty())
            return {};
        // The keys once the launcher has the activation and holds still (keys sent while it is
        // still laying itself out are lost); asked again while the launcher stays.
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdotool({"windowactivate", "--sync", launcher});
            (void)windowHoldsStill(launcher);
            xdotool({"key", "space"});
            xdotool({"key", "Return"});
            const std::string session = visibleWindowStartingWith("Readweaver Zerodivovav Individual:  sample : ", 30s);
            if (!session.empty() || visibleWindowStartingWith("Session Launcher$", 1s).empty())
                return session;
        }
        return {};
    }

    // A BLAST database "kin" in the folder, made by makeblastdb: one kin of the query that holds
    // its bases 51 to 350 (one of them changed) between unrelated ones, and an unrelated decoy.
    void makeKinDatabase(const std::string& query, const fs::path& folder)
    {
        std::mt19937 random(41);
        const auto bases = [&](int count) { std::string made; for (int i = 0; i < count; ++i) made.push_back("ACGT"[random() % 4]); return made; };
        const std::string flank = bases(800), decoy = bases(500);
        std::string kin = flank.substr(0, 200) + query.substr(50, 300) + flank.substr(200);
        kin[300] = kin[300] == 'A' ? 'C' : 'A';
        fs::create_directories(folder);
        std::ofstream(folder_ / "kin.fasta") << ">subject1 a kin of the query\n" << kin << "\n>decoy\n" << decoy << "\n";
        int status = -1;
        (void)run({"/usr/bin/makeblastdb", "-in", (folder_ / "kin.fasta").string(), "-dbtype", "nucl", "-out", (folder / "kin").string(),
                   "-title", "kin"}, &status);
        ASSERT_EQ(status, 0) << "makeblastdb";
    }

    // BLAST+'s own search of the query against the database, by default with the settings of a new
    // channel: the best hit's subject, query range and bit score.
    struct OwnHit {
        std::string subject, bits;
        int from = 0, to = 0;
    };
    OwnHit ownMegablast(const std::string& query, const fs::path& database, const std::string& task = "megablast",
                        const std::string& wordSize = "28")
    {
        const fs::path file = folder_ / "query.fasta";
        std::ofstream(file) << ">query\n" << query << "\n";
        int status = -1;
        std::istringstream own(run({"/usr/bin/blastn", "-task", task, "-word_size", wordSize, "-evalue", "10", "-soft_masking", "true",
                                    "-dust", "yes", "-num_alignments", "10", "-db", database.string(), "-query", file.string(),
                                    "-outfmt", "6 sseqid qstart qend bitscore"}, &status));
        EXPECT_EQ(status, 0);
        OwnHit hit;
        own >> hit.subject >> hit.from >> hit.to >> hit.bits;
        return hit;
    }

    Child standIn_;
};

// The 400 bases searched for in the BLAST roads.
std::string QueryBases()
{
    std::mt19937 random(39);
    std::string bases;
    for (int i = 0; i < 400; ++i)
        bases.push_back("ACGT"[random() % 4]);
    return bases;
}

TEST_F(ReadweaverWithZerodivovav, PrimersPickedInZerodivovavComeBackAsItemsOfTheProject)
{
    const std::string bases = TemplateBases();
    const std::vector<PrimerPair> expected = Primer3Pairs(folder_, bases);
    ASSERT_GE(expected.size(), 2u) << "primer3 finds pairs on the template";
    fs::remove(project_);
    SaveTemplateProject(project_, bases);
    const std::string ncbi = startNcbiStandIn();

    // Both programs share the case's folders: the exchange folder of the primers lies in its
    // temporary one.
    ASSERT_TRUE(launchForSessions("zerodivovav", ncbi));

    // The lone sequence sent to a new session of RW Zerodivovav for individual sequences.
    ASSERT_EQ(client({"count", "fragments"}), "1");
    const std::string session = sendFirstRowToNewIndividualSession();
    ASSERT_FALSE(session.empty()) << readFile(log_);
    // The first click waits until the session window holds still (its views have loaded).
    xdotool({"windowactivate", "--sync", session});

    // The Primer-BLAST cell of the sequence's row (the session's second channel, after web BLAST),
    // and "Run", the first entry of its menu.
    constexpr int kPrimerBlastCellH = 836, kFirstRowV = 69;
    clickInWindow(session, kPrimerBlastCellH, kFirstRowV, "3");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (sessionFiles(".xml").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(500ms);
    ASSERT_EQ(sessionFiles(".xml").size(), 1u) << readFile(folder_ / "ncbi.log") << readFile(log_);
    // The companion marks the cell finished once it has read the answer it wrote, which it tells
    // nowhere: the cell is given that time before it is clicked.
    std::this_thread::sleep_for(2s);

    // The finished cell shown below the grid, its "Primer Picker" tab, the first two pairs checked
    // and "Send Checked Primers to Readweaver".
    // The cell is chosen already (its menu was opened on it): the click may change nothing.
    clickInWindow(session, kPrimerBlastCellH, kFirstRowV, "1", false);
    clickInWindow(session, 330, 366);

    clickInWindow(session, 31, 426);
    clickInWindow(session, 31, 457);
    clickInWindow(session, 148, 645);

    // Readweaver's exchange monitor takes the primers at its next pass; RW Zerodivovav's wait then
    // ends without a word (a refusal or a time-out would be told in a box of the same title).
    EXPECT_EQ(eventually({"count", "fragments"}, "5", 60s), "5") << readFile(log_);
    // The test: no box tells of a failed hand-over in the seconds after it.
    std::this_thread::sleep_for(3s);

    EXPECT_TRUE(windowGone("RW Zerodivovav")) << "the hand-over was told as failed";
    screenshot("zerodivovav-1.png");

    ASSERT_TRUE(activate(window_, "sample.rwp"));
    ASSERT_TRUE(keyAndWait("sample.rwp", "ctrl+s"));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : ")) << "RW Zerodivovav closes with the project";

    HXCounted<CProject> project = savedProject();
    ASSERT_NE(project.Get(), nullptr);
    CPersistentAlignment* root = project->GetRootFolder();
    ASSERT_EQ(root->CountChildren(), 5);
    std::map<std::string, CPersistentAlignment*> items;
    for (std::int32_t index = 1; index <= root->CountChildren(); ++index)
        items[root->GetChild(index)->GetName()] = root->GetChild(index);
    for (int pair = 0; pair < 2; ++pair) {
        for (const bool reverse : {false, true}) {
            const std::string name = "template_pair" + std::to_string(pair + 1) + (reverse ? "_R" : "_F");
            ASSERT_TRUE(items.count(name)) << name;
            CPersistentAlignment* item = items[name];
            const std::string primer = reverse ? expected[pair].reverse : expected[pair].forward;
            EXPECT_EQ(ContigTest::Kept(*item->GetData()), primer) << name;
            EXPECT_NE(bases.find(reverse ? ReverseComplement(primer) : primer), std::string::npos) << name;
            const CFeatureList::Features features = item->GetFeatureList()->GetAllFeatures();
            ASSERT_EQ(features.size(), 1u) << name;
            EXPECT_EQ(features[0]->GetKeyName(), "primer") << name;
            EXPECT_EQ(features[0]->GetName(), name);
            EXPECT_EQ(features[0]->GetStart(false), 0) << name;
            EXPECT_EQ(features[0]->GetEnd(false), std::int32_t(primer.size()) - 1) << name;
            EXPECT_EQ(features[0]->GetColor(), reverse ? 2 : 3) << name << ": the direction code";
            EXPECT_FALSE(features[0]->IsComplement()) << name << " reads as the item does";
        }
    }
    EXPECT_EQ(ContigTest::Kept(*items["template"]->GetData()), bases) << "the sequence sent stays as it was";

    // The project keeps the session, whose folder lies in the external data home beside the tools'.
    const SessionIdSet sessions = project->GetDeroraraduvSessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(fs::exists(folder_ / "documents" / "Brindle Works" / "Zerodivovav" / *sessions.begin() / "session.cnxn"));
    // Nothing of the hand-over is left in the exchange folder.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / "tmp" / ("data_exchange-" + std::to_string(::geteuid())), ignored))
        ADD_FAILURE() << "left in the exchange folder: " << entry.path();
}

// The rows of an aligned FASTA file as the Alignment tab shows them: each record on one line, its
// name (the first word after ">") padded to one column past the longest, then its letters, every
// gap character a "-".
std::string AlignmentTabText(const std::string& fasta)
{
    const auto rows = fastaRecords(fasta, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isspace(u) ? '\0' : std::isalpha(u) ? c : '-';
    });
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size() + 1);
    std::string text;
    for (const auto& [name, letters] : rows)
        text += name + std::string(width - name.size(), ' ') + letters + "\n";
    return text;
}

std::string WithoutCarriageReturnsOrTrailingLineEnds(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A group of four kin sequences, as a person aligns it: all items selected, Project > Send to RW
// Zerodivovav, a new session for grouped sequences chosen in the launcher, the group named in the
// cell that waits for it, the first MUSCLE channel's options set from its column's menu (use of
// diagonals, three iterations), Run All, and the first channel's result shown cell by tab: the
// coloured alignment page, the aligned rows, the guide tree (turned circular from its own menu)
// and the group's input; Ctrl+Alt+Shift+Q brings the toolkit's about box. Each channel's
// alignment is MUSCLE's own on the same input with the settings that channel holds.
TEST_F(ReadweaverWithZerodivovav, AGroupSentIsAlignedByMuscleAndShownInItsTabs)
{
    fs::remove(project_);
    SaveSequencesProject(project_, KinSequences());
    ASSERT_TRUE(launchForSessions("grouped", ""));

    selectAllItemsIn(window_);
    choose("Project", "Send to RW Zerodivovav");
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);
    const std::string launcher = visibleWindowStartingWith("Session Launcher$", 90s);
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    // The second choice, grouped sequences: Down to it from the first, the space bar, then OK.
    std::string session;
    for (int attempt = 0; attempt < 3 && session.empty(); ++attempt) {
        xdotool({"windowactivate", "--sync", launcher});
        (void)windowHoldsStill(launcher);
        xdotool({"key", "Down"});
        xdotool({"key", "space"});
        xdotool({"key", "Return"});
        session = visibleWindowStartingWith("Readweaver Zerodivovav Groups:  sample : ", 30s);
        if (session.empty() && visibleWindowStartingWith("Session Launcher$", 1s).empty())
            break;
    }
    ASSERT_FALSE(session.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", session});
    ASSERT_TRUE(windowHoldsStill(session)) << "the session window kept changing";

    // The new group's name cell is being edited: the name typed over "Group 1".
    xdotool({"type", "kin group"});
    xdotool({"key", "Return"});

    // MUSCLE-1's column menu, its third entry "Options...", and in its tab "Yes" for diagonals and
    // 3 typed over the iterations; Return is OK.
    constexpr int kFirstChannelH = 770, kHeaderV = 43, kFirstRowV = 68;
    clickInWindow(session, kFirstChannelH, kHeaderV, "3");
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const std::string options = visibleWindowStartingWith("Channel Options$", 30s);
    ASSERT_FALSE(options.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", options});
    ASSERT_TRUE(windowHoldsStill(options));
    clickInWindow(options, 40, 214);
    clickInWindow(options, 296, 152);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "3"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Channel Options$")) << readFile(log_);

    // Run All; each job's log closes with its end.
    clickInWindow(session, 849, 334, "1", false);
    const fs::path results = [&] {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        std::vector<fs::path> logs;
        while ((logs = sessionFiles(".log")).size() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(250ms);
        return logs.empty() ? fs::path() : logs[0].parent_path();
    }();
    ASSERT_FALSE(results.empty()) << readFile(log_);
    for (const char* job : {"0_0", "1_0"}) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (readFile(results / (std::string(job) + ".log")).find("COMPLETED SUCCESSFULLY") == std::string::npos
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(250ms);
    }
    const std::string firstLog = readFile(results / "0_0.log"), secondLog = readFile(results / "1_0.log");
    ASSERT_NE(firstLog.find("COMPLETED SUCCESSFULLY"), std::string::npos) << firstLog;
    ASSERT_NE(secondLog.find("COMPLETED SUCCESSFULLY"), std::string::npos) << secondLog;
    EXPECT_NE(firstLog.find(" -seqtype dna -diags -maxiters 3 -in "), std::string::npos) << "the options chosen\n" << firstLog;
    EXPECT_NE(secondLog.find(" -seqtype dna -maxiters 5 -in "), std::string::npos) << "the other channel's own\n" << secondLog;

    // MUSCLE's own alignments of the group's input, in a folder beside the session's.
    std::vector<fs::path> inputs;
    for (const fs::path& file : sessionFiles(".txt"))
        if (file.parent_path().filename() == "Temp")
            inputs.push_back(file);
    ASSERT_EQ(inputs.size(), 1u);
    const fs::path own = folder_ / "own-muscle";
    fs::create_directories(own);
    std::map<std::string, std::string> alignments;
    for (const auto& [job, settings] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"0_0", {"-diags", "-maxiters", "3"}}, {"1_0", {"-maxiters", "5"}}}) {
        std::vector<std::string> command = {"/usr/bin/muscle3", "-seqtype", "dna"};
        command.insert(command.end(), settings.begin(), settings.end());
        command.insert(command.end(), {"-in", inputs[0].string(), "-quiet", "-fastaout", (own / (job + ".afa")).string(),
                                       // The second iteration's tree over the first, as the channel asks.
                                       "-tree1", (own / (job + ".ph")).string(), "-tree2", (own / (job + ".ph")).string(), "-group"});
        int status = -1;
        (void)run(command, &status);
        ASSERT_EQ(status, 0) << job;
        alignments[job] = readFile(own / (job + ".afa"));
        EXPECT_EQ(readFile(results / (job + ".afa")), alignments[job]) << job << ": the alignment is MUSCLE's own";
        EXPECT_EQ(readFile(results / (job + ".ph")), readFile(own / (job + ".ph"))) << job << ": the guide tree";
    }

    ScreenPixels::XScreen screen;
    ScreenPixels::Area window;
    ASSERT_TRUE(screen.open() && screen.place(std::stoul(session), &window));
    // The result pane below the tabs, inside the session's frame (whose colour is the tree's).
    const ScreenPixels::Area pane{window.x + 20, window.y + 385, 840, 265};
    const auto inkOf = [&](auto matches) {
        std::pair<int, std::array<int, 4>> ink{0, {pane.width, pane.height, -1, -1}};
        const std::vector<unsigned long> shown = screen.pixels(pane);
        for (int y = 0; y < pane.height; ++y)
            for (int x = 0; x < pane.width; ++x) {
                const unsigned long pixel = shown.empty() ? 0 : shown[std::size_t(y * pane.width + x)];
                if (matches(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF))) {
                    ++ink.first;
                    ink.second = {std::min(ink.second[0], x), std::min(ink.second[1], y), std::max(ink.second[2], x), std::max(ink.second[3], y)};
                }
            }
        return ink;
    };
    // Waits until the pane shows the colour and then holds still.
    const auto settledInk = [&](auto matches) {
        std::pair<int, std::array<int, 4>> last{-1, {}}, now;
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(300ms)) {
            now = inkOf(matches);
            if (now.first > 0 && now == last)
                return now;
            last = now;
        }
        return std::pair<int, std::array<int, 4>>{0, {}};
    };
    const auto near = [](int r, int g, int b, int R, int G, int B) { return std::abs(r - R) <= 12 && std::abs(g - G) <= 12 && std::abs(b - B) <= 12; };

    // The first channel's cell: the Web View tab shows MUSCLE's page, its matching columns in the
    // page's cyan.
    clickInWindow(session, kFirstChannelH, kFirstRowV);
    EXPECT_GT(settledInk([&](int r, int g, int b) { return near(r, g, b, 0x77, 0xFF, 0xFF); }).first, 1000)
        << "the alignment page is shown";
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("grouped-web").string()});

    // The text a tab shows, as a person takes it: a click into it, Ctrl+A, Ctrl+C, the clipboard.
    const auto tabText = [&](int tabH, const std::string& begins) {
        clickInWindow(session, tabH, 366);
        clickInWindow(session, 399, 455, "1", false);
        xdotool({"key", "ctrl+a"});
        xdotool({"key", "ctrl+c"});
        std::string text;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             (text = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"})).rfind(begins, 0) != 0 && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(200ms);
        return text;
    };
    const std::string expectedRows = AlignmentTabText(alignments["0_0"]);
    ASSERT_FALSE(expectedRows.empty());
    EXPECT_EQ(WithoutCarriageReturnsOrTrailingLineEnds(tabText(119, expectedRows.substr(0, 4))),
              WithoutCarriageReturnsOrTrailingLineEnds(expectedRows)) << "the Alignment tab";
    const std::string input = readFile(inputs[0]);
    EXPECT_EQ(WithoutCarriageReturnsOrTrailingLineEnds(tabText(320, ">")), WithoutCarriageReturnsOrTrailingLineEnds(input))
        << "the Sequence tab";

    // The Tree tab: the branches in the channel's colour, a flat band of at most 30 pixels a
    // sequence; from the tree's own menu "Circular Phylogram", and the tree stands round.
    clickInWindow(session, 252, 366);
    const auto treeColour = [&](int r, int g, int b) { return near(r, g, b, 249, 162, 94); };
    const auto rectangular = settledInk(treeColour);
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("grouped-tree").string()});
    ASSERT_GT(rectangular.first, 100) << "the tree is drawn";
    const int flatHeight = rectangular.second[3] - rectangular.second[1] + 1;
    EXPECT_LE(flatHeight, 4 * 30) << "four rows of 30 pixels";
    EXPECT_GT(rectangular.second[2] - rectangular.second[0] + 1, 2 * flatHeight) << "a rectangular phylogram lies flat";
    clickInWindow(session, 600, 600, "3");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    std::pair<int, std::array<int, 4>> circular;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         (circular = settledInk(treeColour)) == rectangular && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(300ms);
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("grouped-circular").string()});
    ASSERT_GT(circular.first, 50) << "the circular tree is drawn";
    EXPECT_GT(circular.second[3] - circular.second[1] + 1, flatHeight) << "the circular tree stands round, not flat";

    // Ctrl+Alt+Shift+Q in the session window: the toolkit's about box.
    xdotool({"windowactivate", "--sync", session});
    xdotool({"key", "--clearmodifiers", "ctrl+alt+shift+q"});
    const std::string about = visibleWindowStartingWith("About Qt$", 30s);
    ASSERT_FALSE(about.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", about});
    ASSERT_TRUE(windowHoldsStill(about));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGoneMatching("^About Qt$"));

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Groups:  sample : ")) << "RW Zerodivovav closes with the project";
    // The session keeps the group's new name and both finished jobs.
    std::vector<fs::path> sessionFile = sessionFiles("session.cnxn");
    ASSERT_EQ(sessionFile.size(), 1u);
    const std::string kept = readFile(sessionFile[0]);
    EXPECT_NE(kept.find("|kin group|4|"), std::string::npos) << kept;
    EXPECT_NE(kept.find("Finished Jobs|2\n\t0_0\n\t1_0"), std::string::npos) << kept;
}

// Two sequences of one name sent as a group, as a person meets it: before the group is added RW
// Zerodivovav asks for new names, the equal ones marked with a red "!". OK (Return) with the names
// still equal is refused with a warning and the dialog stays; the first marked name double-clicked,
// a new one typed and OK clicked while the editor is still open: the session's group holds the new
// name beside the old one. A second group of equal names, cancelled in the dialog, adds nothing.
// Where the rename dialog's widgets lie as Qt lays them out: the first row's name cell, and OK from
// the window's lower right corner.
constexpr int kFirstNameH = 120, kFirstNameV = 146, kOkFromRightH = 140, kOkFromBottomV = 23;

TEST_F(ReadweaverWithZerodivovav, EqualNamesSentAsAGroupAreRenamedBeforeTheGroupIsAdded)
{
    fs::remove(project_);
    auto kin = KinSequences();
    kin[1].first = kin[0].first;
    SaveSequencesProject(project_, kin);
    ASSERT_TRUE(launchForSessions("rename", ""));

    // The rename dialog has no title of its own: the visible window of RW Zerodivovav named as the
    // program is (or not at all).
    std::string seen;
    const auto renameDialog = [&](std::chrono::seconds limit) {
        seen.clear();
        for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(250ms)) {
            std::istringstream found(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--class", "Zerodivovav"}));
            for (std::string window; std::getline(found, window);) {
                if (window.empty() || !std::isdigit(static_cast<unsigned char>(window[0])))
                    continue;
                int status = -1;
                const std::string name = run({"/usr/bin/xdotool", "getwindowname", window}, &status);
                seen += window + " \"" + name + "\"; ";
                if (status == 0 && (name.find_first_not_of("\r\n") == std::string::npos || name.rfind("RW Zerodivovav\n", 0) == 0))
                    return window;
            }
        }
        return std::string();
    };

    // The launcher's grouped choice (Down, space, Return), until the rename dialog is up.
    const auto sendAsNewGroup = [&] {
        selectAllItemsIn(window_);
        choose("Project", "Send to RW Zerodivovav");
        EXPECT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);
        const std::string launcher = visibleWindowStartingWith("Session Launcher$", 90s);
        EXPECT_FALSE(launcher.empty()) << readFile(log_);
        std::string rename;
        for (int attempt = 0; attempt < 3 && rename.empty() && !launcher.empty(); ++attempt) {
            xdotool({"windowactivate", "--sync", launcher});
            (void)windowHoldsStill(launcher);
            xdotool({"key", "Down"});
            xdotool({"key", "space"});
            xdotool({"key", "Return"});
            rename = renameDialog(30s);
            if (rename.empty() && visibleWindowStartingWith("Session Launcher$", 1s).empty())
                break;
        }
        return rename;
    };
    const std::string rename = sendAsNewGroup();
    ASSERT_FALSE(rename.empty()) << seen << "\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", rename});
    ASSERT_TRUE(windowHoldsStill(rename));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("rename-dialog").string()});

    ScreenPixels::XScreen screen;
    ScreenPixels::Area dialog;
    ASSERT_TRUE(screen.open() && screen.place(std::stoul(rename), &dialog));
    const auto redInk = [&] {
        int count = 0;
        for (const unsigned long pixel : screen.pixels(dialog))
            if ((pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 60 && (pixel & 0xFF) < 60)
                ++count;
        return count;
    };
    EXPECT_GT(redInk(), 10) << "the equal names are marked in red";

    // Return is OK: refused while two names are equal.
    xdotool({"key", "Return"});
    const std::string warning = visibleWindowStartingWith("Duplicate Sequence Names$", 30s);
    ASSERT_FALSE(warning.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", warning});
    ASSERT_TRUE(windowHoldsStill(warning));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("rename-warning").string()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Duplicate Sequence Names$"));
    ASSERT_EQ(renameDialog(5s), rename) << "the dialog stays after the warning";

    // The first name double-clicked, a new name typed over it, OK clicked with the editor open.
    xdotool({"windowactivate", "--sync", rename});
    ASSERT_TRUE(windowHoldsStill(rename));
    xdotool({"mousemove", "--sync", "--window", rename, std::to_string(kFirstNameH), std::to_string(kFirstNameV)});
    xdotool({"click", "--repeat", "2", "1"});
    ASSERT_TRUE(windowHoldsStill(rename));
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "kin-renamed"});
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("rename-typed").string()});
    xdotool({"mousemove", "--sync", "--window", rename, std::to_string(dialog.width - kOkFromRightH), std::to_string(dialog.height - kOkFromBottomV)});
    xdotool({"click", "1"});
    const std::string session = visibleWindowStartingWith("Readweaver Zerodivovav Groups:  sample : ", 30s);
    ASSERT_FALSE(session.empty()) << readFile(log_);
    EXPECT_EQ(renameDialog(1s), "") << "the dialog closed on OK";
    xdotool({"windowactivate", "--sync", session});
    ASSERT_TRUE(windowHoldsStill(session));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("rename-session").string()});

    // The group's stored sequences (names by their lengths): the new name once, the old one once,
    // the others as they were.
    const auto groupFiles = [&] {
        std::vector<fs::path> files;
        for (const fs::path& file : sessionFiles(""))
            if (file.parent_path().filename() == "DataSources" && fs::is_regular_file(file))
                files.push_back(file);
        return files;
    };
    const std::vector<fs::path> groups = groupFiles();
    ASSERT_EQ(groups.size(), 1u);
    const std::string group = readFile(groups[0]);
    const auto count = [&](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = group.find(text); at != std::string::npos; at = group.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count(" 11 kin-renamed "), 1u) << group;
    EXPECT_EQ(count(" 7 kin-one "), 1u) << group;
    EXPECT_EQ(count(" 9 kin-three "), 1u) << group;
    EXPECT_EQ(count(" 8 kin-four "), 1u) << group;

    // The same sequences again into a new grouped session: Escape in the dialog is Cancel; the new
    // session's window stays, empty, and no second group comes.
    xdotool({"windowactivate", "--sync", window_});
    const std::string again = sendAsNewGroup();
    ASSERT_FALSE(again.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", again});
    ASSERT_TRUE(windowHoldsStill(again));
    xdotool({"key", "Escape"});
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; !renameDialog(1s).empty() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(renameDialog(1s), "") << "Escape closed the dialog";
    EXPECT_EQ(groupFiles().size(), 1u) << "the cancelled group's sequence file is taken out again";

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_EQ(groupFiles().size(), 1u) << "the cancelled group left no sequence file";
    std::string kept;
    int withGroup = 0;
    for (const fs::path& file : sessionFiles("session.cnxn")) {
        kept += readFile(file) + "\n";
        withGroup += readFile(file).find("|Group 1|4|") != std::string::npos;
    }
    EXPECT_EQ(withGroup, 1) << "one session holds the renamed group, the other none\n" << kept;
    EXPECT_EQ(kept.find("|Group 2|"), std::string::npos) << kept;
}

// The longest run of pixels of a colour on any one row of the area: where it begins and ends on
// that row (-1 -1 when there is none). The hit bars and the ruler of the schematic are such runs.
std::pair<int, int> LongestRunOf(const std::vector<unsigned long>& shown, int width, const std::function<bool(int, int, int)>& matches)
{
    std::pair<int, int> best{-1, -1};
    for (std::size_t row = 0; width > 0 && row < shown.size() / std::size_t(width); ++row)
        for (int x = 0; x < width;) {
            int end = x;
            const auto at = [&](int h) { const unsigned long p = shown[row * std::size_t(width) + std::size_t(h)];
                                         return matches(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)); };
            while (end < width && at(end))
                ++end;
            if (end - x > best.second - best.first + 1)
                best = {x, end - 1};
            x = end + 1;
        }
    return best;
}

// A sequence of the project searched against a BLAST database of the machine, as a person does it:
// the sequence sent to a new individual session, "Insert Local-BLAST Channel Before" from the web
// BLAST column's menu, the new channel's options accepted as they come (the BLAST+ of the system,
// the database that BLASTDB names), Run from its cell's menu. The hit is BLAST+'s own on the same
// query; the result pane's Text tab tells it, and the row's Show Schematic draws its bar over the
// part of the query it covers, twice as wide at the zoom "x2".
TEST_F(ReadweaverWithZerodivovav, ALocalBlastChannelSearchesADatabaseOfTheMachineAndShowsTheHit)
{
    const std::string query = QueryBases();
    const fs::path databases = folder_ / "blastdb";
    ASSERT_NO_FATAL_FAILURE(makeKinDatabase(query, databases));

    fs::remove(project_);
    SaveSequencesProject(project_, {{"query", query}});
    // NCBI's web site is the stand-in's, for the hit's GenBank page; its record of the hit's
    // accession ("0": makeblastdb read the subject without identifiers) for adding it to the session.
    const std::string hitRecord = QueryBases().substr(60, 200);
    std::ofstream(folder_ / "hit-record.fasta") << ">0 the hit's record\n" << hitRecord << "\n";
    const std::string standIn = startNcbiStandIn({}, folder_ / "hit-record.fasta");
    ASSERT_TRUE(launchForSessions("local-blast", standIn, {"BLASTDB=" + databases.string()}));
    const std::string session = sendFirstRowToNewIndividualSession();
    ASSERT_FALSE(session.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", session});
    ASSERT_TRUE(windowHoldsStill(session));

    // The web BLAST column's menu, its sixth entry; the new column stands first of the channels.
    constexpr int kWebBlastH = 747, kLocalBlastH = 664, kHeaderV = 43, kFirstRowV = 68;
    clickInWindow(session, kWebBlastH, kHeaderV, "3");
    for (int entry = 0; entry < 6; ++entry)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowHoldsStill(session));
    clickInWindow(session, kLocalBlastH, kHeaderV, "3");
    for (int entry = 0; entry < 3; ++entry)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const std::string options = visibleWindowStartingWith("Channel Options$", 30s);
    ASSERT_FALSE(options.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", options});
    ASSERT_TRUE(windowHoldsStill(options));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Channel Options$")) << readFile(log_);

    clickInWindow(session, kLocalBlastH, kFirstRowV, "3");
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    std::vector<fs::path> logs;
    for (const auto deadline = std::chrono::steady_clock::now() + 120s;
         ((logs = sessionFiles(".log")).empty() || readFile(logs[0]).find("COMPLETED SUCCESSFULLY") == std::string::npos)
         && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(logs.size(), 1u) << readFile(log_);
    const std::string runLog = readFile(logs[0]);
    ASSERT_NE(runLog.find("COMPLETED SUCCESSFULLY"), std::string::npos) << runLog;
    EXPECT_NE(runLog.find("\"/usr/bin/blastn\" "), std::string::npos) << runLog;
    EXPECT_NE(runLog.find(" -db kin "), std::string::npos) << "the database BLASTDB holds\n" << runLog;

    // BLAST+'s own search of the same query with the channel's settings: its hit stands in the
    // channel's result.
    const OwnHit own = ownMegablast(query, databases / "kin");
    const int from = own.from, to = own.to;
    const std::string bits = own.bits;
    ASSERT_EQ(own.subject, "subject1");
    // The kin's bases next to the shared part may match the query's by chance.
    EXPECT_NEAR(from, 51, 8);
    EXPECT_NEAR(to, 350, 8);
    const std::string xml = readFile(logs[0].parent_path() / (logs[0].stem().string() + ".xml"));
    EXPECT_NE(xml.find("<Hsp_query-from>" + std::to_string(from) + "</Hsp_query-from>"), std::string::npos) << from << "\n" << xml;
    EXPECT_NE(xml.find("<Hsp_query-to>" + std::to_string(to) + "</Hsp_query-to>"), std::string::npos) << to << "\n" << xml;
    EXPECT_NE(xml.find("<Hsp_bit-score>" + bits), std::string::npos) << bits << "\n" << xml;

    // The cell chosen: the Text tab tells the hit.
    clickInWindow(session, kLocalBlastH, kFirstRowV, "1", false);
    clickInWindow(session, 112, 366);
    clickInWindow(session, 399, 455, "1", false);
    xdotool({"key", "ctrl+a"});
    xdotool({"key", "ctrl+c"});
    std::string text;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         (text = run({"/usr/bin/xclip", "-o", "-selection", "clipboard"})).find("subject1 a kin of the query") == std::string::npos
         && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(200ms);
    EXPECT_NE(text.find("subject1 a kin of the query"), std::string::npos) << "the Text tab\n" << text;
    EXPECT_NE(text.find("Database: kin"), std::string::npos) << text;

    // The row's menu (its name cell), Show Schematic: the channel's bar spans the hit's part of the
    // ruler's 1 to 400.
    clickInWindow(session, 200, kFirstRowV, "3");
    for (int entry = 0; entry < 4; ++entry)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const std::string schematic = visibleWindowStartingWith("Schematic$", 30s);
    ASSERT_FALSE(schematic.empty()) << readFile(log_);
    ASSERT_TRUE(windowHoldsStill(schematic));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("local-blast-schematic").string()});
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.open() && screen.place(std::stoul(schematic), &area));
    const std::vector<unsigned long> shown = screen.pixels(area);
    const auto bar = LongestRunOf(shown, area.width, [](int r, int g, int b) { return std::abs(r - 145) <= 12 && std::abs(g - 46) <= 12 && std::abs(b - 142) <= 12; });
    const auto ruler = LongestRunOf(shown, area.width, [](int r, int g, int b) { return r >= 200 && g <= 60 && b <= 60; });
    ASSERT_GT(bar.second - bar.first, 100) << "the hit's bar in the channel's colour";
    ASSERT_GT(ruler.second - ruler.first, 400) << "the query's ruler";
    const double span = ruler.second - ruler.first;
    EXPECT_NEAR((bar.first - ruler.first) / span, (from - 1) / 399.0, 0.02) << bar.first << " on " << ruler.first << "-" << ruler.second;
    EXPECT_NEAR((bar.second - ruler.first) / span, (to - 1) / 399.0, 0.02) << bar.second << " on " << ruler.first << "-" << ruler.second;
    // Zoom "x2": the query drawn twice as wide (what passes the view's edge is scrolled to), so the
    // bar begins twice as far from the ruler's start.
    clickInWindow(schematic, 79, 58);
    const std::vector<unsigned long> zoomedPixels = screen.pixels(area);
    const auto zoomed = LongestRunOf(zoomedPixels, area.width,
                                     [](int r, int g, int b) { return std::abs(r - 145) <= 12 && std::abs(g - 46) <= 12 && std::abs(b - 142) <= 12; });
    const auto zoomedRuler = LongestRunOf(zoomedPixels, area.width, [](int r, int g, int b) { return r >= 200 && g <= 60 && b <= 60; });
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("local-blast-zoomed").string()});
    EXPECT_NEAR(zoomed.first - zoomedRuler.first, 2 * (bar.first - ruler.first), 6) << "the bar's start at x2";

    // The bar's own menu (a right-click on its middle), its second entry "View Accession in New
    // Window": a page window of its own opens on the hit's GenBank page at NCBI's web site.
    const int barH = (zoomed.first + zoomed.second) / 2;
    int barV = -1;
    for (int y = 0; y < area.height && barV < 0; ++y) {
        const unsigned long p = zoomedPixels[std::size_t(y * area.width + barH)];
        if (std::abs(int(p >> 16 & 0xFF) - 145) <= 12 && std::abs(int(p >> 8 & 0xFF) - 46) <= 12 && std::abs(int(p & 0xFF) - 142) <= 12)
            barV = y + 2;
    }
    ASSERT_GE(barV, 0);
    const auto visibleWindows = [&] {
        std::istringstream found(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", ".*"}));
        std::vector<std::string> windows;
        for (std::string line; std::getline(found, line);)
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                windows.push_back(line);
        std::sort(windows.begin(), windows.end());
        return windows;
    };
    const std::vector<std::string> before = visibleWindows();
    clickInWindow(schematic, barH, barV, "3");
    xdotool({"key", "Down"});
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    std::string page;
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; page.empty() && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(250ms)) {
        const std::vector<std::string> now = visibleWindows();
        std::vector<std::string> added;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
        if (!added.empty())
            page = added.front();
    }
    ASSERT_FALSE(page.empty()) << "no page window opened";
    std::string asked;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         (asked = readFile(folder_ / "ncbi.log")).find("/nucleotide/") == std::string::npos && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    // makeblastdb gave the subject, read without identifiers, the accession "0".
    EXPECT_NE(asked.find("\"path\": \"/nucleotide/0\""), std::string::npos) << asked;
    EXPECT_NE(asked.find("[\"report\", \"genbank\"]"), std::string::npos) << asked;
    ScreenPixels::Area pageArea;
    ASSERT_TRUE(screen.place(std::stoul(page), &pageArea));
    int green = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; green < 1000 && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(250ms)) {
        green = 0;
        for (const unsigned long p : screen.pixels(pageArea))
            if (int(p >> 16 & 0xFF) < 20 && std::abs(int(p >> 8 & 0xFF) - 0xa0) <= 12 && int(p & 0xFF) < 20)
                ++green;
    }
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("local-blast-genbank-page").string()});
    EXPECT_GE(green, 1000) << "the page window shows the stand-in's GenBank page";

    // The hit table's first link, "Add Accession to Zerodivovav" (the link colour's upper line
    // below the drawing): the record of the hit's accession comes into the session as a row.
    xdotool({"windowactivate", "--sync", schematic});
    ASSERT_TRUE(windowHoldsStill(schematic));
    const std::vector<unsigned long> table = screen.pixels(area);
    int linkTop = -1, linkLeft = area.width;
    for (int y = area.height / 2; y < area.height && linkTop < 0; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = table[std::size_t(y * area.width + x)];
            if (int(p >> 16 & 0xFF) < 60 && int(p >> 8 & 0xFF) < 60 && int(p & 0xFF) > 190) {
                linkTop = y;
                linkLeft = std::min(linkLeft, x);
            }
        }
    ASSERT_GE(linkTop, 0) << "no link in the hit table";
    clickInWindow(schematic, linkLeft + 40, linkTop + 4, "1", false);
    std::vector<fs::path> added;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; added.empty() && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(250ms))
        for (const fs::path& file : sessionFiles("0.txt"))
            if (file.filename() == "0.txt")
                added.push_back(file);
    EXPECT_NE(readFile(folder_ / "ncbi.log").find("[\"val\", \"0\"]"), std::string::npos) << readFile(folder_ / "ncbi.log");
    ASSERT_EQ(added.size(), 1u) << "the hit's record kept in the session's data sources\n" << readFile(log_);
    std::string addedBases;
    for (char c : readFile(added[0]))
        if (c == 'A' || c == 'C' || c == 'G' || c == 'T')
            addedBases += c;
    EXPECT_NE(addedBases.find(hitRecord), std::string::npos) << readFile(added[0]);
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("local-blast-accession-added").string()});

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching("^Schematic$")) << "the schematic closes with its session";
}

// A web BLAST search as a person starts one with no client e-mail stored, against the NCBI stand-in
// (which searches a BLAST database of its own with the real blastn): the channel's options set in
// its pane (blastn, word size 11, no masking), then Run from the BLAST-nr cell's menu asks for the
// address first. Escape there abandons the search; a half-typed address cannot
// be taken; a whole one goes with the search, the hit is BLAST+'s own and the result page shows,
// and the next run asks no more.
TEST_F(ReadweaverWithZerodivovav, AWebBlastSearchAsksForTheClientEmailOnceAndFindsTheHit)
{
    const std::string query = QueryBases();
    const fs::path databases = folder_ / "blastdb";
    ASSERT_NO_FATAL_FAILURE(makeKinDatabase(query, databases));
    fs::remove(project_);
    SaveSequencesProject(project_, {{"query", query}});
    const std::string ncbi = startNcbiStandIn(databases / "kin");
    ASSERT_TRUE(launchForSessions("web-blast", ncbi));
    const std::string session = sendFirstRowToNewIndividualSession();
    ASSERT_FALSE(session.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", session});
    ASSERT_TRUE(windowHoldsStill(session));

    // The channel's options from its column's menu: "Somewhat similar (blastn)" chosen in "Optimize
    // for" (which brings the word size reminder), 11 typed over the word size, Masking unticked.
    constexpr int kWebBlastH = 747, kHeaderV = 43, kFirstRowV = 68;
    clickInWindow(session, kWebBlastH, kHeaderV, "3");
    for (int entry = 0; entry < 3; ++entry)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const std::string options = visibleWindowStartingWith("Channel Options$", 30s);
    ASSERT_FALSE(options.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", options});
    ASSERT_TRUE(windowHoldsStill(options));
    clickInWindow(options, 239, 177);
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    const std::string reminder = visibleWindowStartingWith("Adjust Word Size$", 30s);
    ASSERT_FALSE(reminder.empty()) << "changing the service reminds of the word size\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", reminder});
    ASSERT_TRUE(windowHoldsStill(reminder));
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Adjust Word Size$"));
    xdotool({"windowactivate", "--sync", options});
    clickInWindow(options, 233, 271);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "11"});
    clickInWindow(options, 597, 209);
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("web-blast-options").string()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Channel Options$"));

    const auto runFromTheCellsMenu = [&] {
        clickInWindow(session, kWebBlastH, kFirstRowV, "3");
        xdotool({"key", "Down"});
        xdotool({"key", "Return"});
    };
    const auto puts = [&] { return occurrences(folder_ / "ncbi.log", "[\"CMD\", \"Put\"]"); };
    const auto emailBox = [&] {
        const std::string box = visibleWindowStartingWith("Client Search Email$", 30s);
        if (!box.empty()) {
            xdotool({"windowactivate", "--sync", box});
            (void)windowHoldsStill(box);
        }
        return box;
    };

    // Escape: the search is abandoned.
    runFromTheCellsMenu();
    ASSERT_FALSE(emailBox().empty()) << readFile(log_);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGoneMatching("^Client Search Email$"));
    ASSERT_TRUE(windowHoldsStill(session));
    EXPECT_EQ(puts(), 0) << "no search went out";

    // The address typed: Return takes it only once it is whole.
    runFromTheCellsMenu();
    std::string box = emailBox();
    ASSERT_FALSE(box.empty()) << readFile(log_);
    xdotool({"type", "walker@example"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowHoldsStill(box));
    EXPECT_FALSE(visibleWindowStartingWith("Client Search Email$", 1s).empty()) << "an address without its domain's dot is not taken";
    xdotool({"type", ".org"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Client Search Email$"));

    std::vector<fs::path> answers;
    for (const auto deadline = std::chrono::steady_clock::now() + 120s;
         (answers = sessionFiles(".xml")).empty() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(answers.size(), 1u) << readFile(folder_ / "ncbi.log") << readFile(log_);
    const std::string requests = readFile(folder_ / "ncbi.log");
    EXPECT_EQ(puts(), 1);
    EXPECT_NE(requests.find("[\"EMAIL\", \"walker@example.org\"]"), std::string::npos) << requests;
    EXPECT_NE(requests.find("[\"WORD_SIZE\", \"11\"]"), std::string::npos) << "the word size typed\n" << requests;
    EXPECT_NE(requests.find("[\"SERVICE\", \"plain\"], [\"FILTER\", \"\"], [\"FILTER\", \"\"]"), std::string::npos)
        << "blastn, and masking off\n" << requests;
    EXPECT_NE(requests.find("[\"QUERY\", \"" + query.substr(0, 40)), std::string::npos) << "the sequence was sent\n" << requests;

    const OwnHit own = ownMegablast(query, databases / "kin", "blastn", "11");
    ASSERT_EQ(own.subject, "subject1");
    std::string xml;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         (xml = readFile(answers[0])).find("</BlastOutput>") == std::string::npos && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    EXPECT_NE(xml.find("<Hsp_query-from>" + std::to_string(own.from) + "</Hsp_query-from>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Hsp_query-to>" + std::to_string(own.to) + "</Hsp_query-to>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Hsp_bit-score>" + own.bits), std::string::npos) << own.bits << "\n" << xml;

    // The result page the web view asks the service for, once the job is done.
    for (const auto deadline = std::chrono::steady_clock::now() + 60s;
         readFile(folder_ / "ncbi.log").find("[\"VIEW_RESULTS\", \"FromRes\"]") == std::string::npos && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    EXPECT_NE(readFile(folder_ / "ncbi.log").find("[\"VIEW_RESULTS\", \"FromRes\"]"), std::string::npos) << "the web view shows the service's page";
    ASSERT_TRUE(windowHoldsStill(session));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("web-blast-result").string()});

    // The address is kept: the next run goes out without the question.
    runFromTheCellsMenu();
    for (const auto deadline = std::chrono::steady_clock::now() + 60s; puts() < 2 && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(puts(), 2) << readFile(folder_ / "ncbi.log");
    EXPECT_TRUE(visibleWindowStartingWith("Client Search Email$", 1s).empty()) << "asked again";

    // A quit while that search waits for its answer (the service is asked again only after a
    // pause of seconds): RW Zerodivovav asks first, and its Continue cancels the search and ends
    // both programs. The quit is answered once its question is: asked and waited for beside the
    // road's steps (a wait in line timed out after twenty seconds and passed with no answer).
    std::future<std::string> quit = scriptClientLater(runtime_, {"quit", "discard"}, std::chrono::seconds(90));
    const std::string closing = visibleWindowStartingWith("Close Zerodivovav$", 30s);
    ASSERT_FALSE(closing.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", closing});
    ASSERT_TRUE(windowHoldsStill(closing));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("web-blast-quit").string()});
    xdotool({"key", "Return"});
    EXPECT_EQ(quit.get(), "");
    expectCleanExit();
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : ")) << "RW Zerodivovav closes with the project";
}

// A GenBank record added to an individual session as a person adds one: the session's "GenBank
// Accession..." button, the number typed into its box, OK. A number NCBI (here its stand-in) does
// not know is told and adds nothing; a known one becomes a row whose bases the session keeps.
TEST_F(ReadweaverWithZerodivovav, TheGenBankAccessionButtonAddsTheRecordNcbiHolds)
{
    const std::string record = QueryBases().substr(0, 300);
    const fs::path accessions = folder_ / "accessions.fasta";
    std::ofstream(accessions) << ">AB000001 a record of the stand-in\n" << record << "\n";
    fs::remove(project_);
    SaveTemplateProject(project_, TemplateBases());
    const std::string ncbi = startNcbiStandIn({}, accessions);
    ASSERT_TRUE(launchForSessions("accession", ncbi));
    const std::string session = sendFirstRowToNewIndividualSession();
    ASSERT_FALSE(session.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", session});
    ASSERT_TRUE(windowHoldsStill(session));

    const auto askFor = [&](const std::string& accession) {
        clickInWindow(session, 93, 334, "1", false);
        const std::string box = visibleWindowStartingWith("Add NCBI Accession Number$", 30s);
        ASSERT_FALSE(box.empty()) << readFile(log_);
        xdotool({"windowactivate", "--sync", box});
        ASSERT_TRUE(windowHoldsStill(box));
        xdotool({"type", accession});
        xdotool({"key", "Return"});
        ASSERT_TRUE(windowGoneMatching("^Add NCBI Accession Number$"));
    };
    const auto viewerAsked = [&](const std::string& accession) {
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(250ms))
            if (readFile(folder_ / "ncbi.log").find("[\"val\", \"" + accession + "\"]") != std::string::npos)
                return true;
        return false;
    };

    // Unknown: a warning, no row.
    ASSERT_NO_FATAL_FAILURE(askFor("ZZ999999"));
    EXPECT_TRUE(viewerAsked("ZZ999999")) << readFile(folder_ / "ncbi.log");
    const std::string warning = visibleWindowStartingWith("Readweaver Zerodivovav$", 30s);
    ASSERT_FALSE(warning.empty()) << "the unknown number is told\n" << readFile(log_);
    xdotool({"windowactivate", "--sync", warning});
    ASSERT_TRUE(windowHoldsStill(warning));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("accession-unknown").string()});
    xdotool({"key", "Return"});
    ASSERT_TRUE(windowGoneMatching("^Readweaver Zerodivovav$"));

    // Known: its row, and its record kept in the session's data sources.
    ASSERT_NO_FATAL_FAILURE(askFor("AB000001"));
    EXPECT_TRUE(viewerAsked("AB000001")) << readFile(folder_ / "ncbi.log");
    std::vector<fs::path> kept;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         (kept = sessionFiles("AB000001.txt")).empty() && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(250ms);
    ASSERT_EQ(kept.size(), 1u) << readFile(log_);
    std::string keptBases;
    for (char c : readFile(kept[0]))
        if (c == 'A' || c == 'C' || c == 'G' || c == 'T')
            keptBases += c;
    EXPECT_NE(keptBases.find(record), std::string::npos) << "the record's bases\n" << readFile(kept[0]);
    ASSERT_TRUE(windowHoldsStill(session));
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("accession-row").string()});

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    const std::vector<fs::path> sessionFile = sessionFiles("session.cnxn");
    ASSERT_EQ(sessionFile.size(), 1u);
    const std::string saved = readFile(sessionFile[0]);
    EXPECT_NE(saved.find("AB000001"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ZZ999999"), std::string::npos) << saved;
}

// CorvantServer comes up with Readweaver, before any tool command; and a scripted quit that
// discards the project ends the RW Zerodivovav that the project started, as Ctrl+Q does (it once
// closed the project without the exchange that ends it, and RW Zerodivovav stayed with its window).
TEST_F(ReadweaverWithZerodivovav, CompanionAtStartUpAndScriptedQuit)
{
    fs::remove(project_);
    SaveTemplateProject(project_, TemplateBases());
    runtime_ = privateRuntime();
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                                            "XDG_CACHE_HOME=" + (folder_ / "cache").string(),
                                            "CORVANT_LOG=" + companionLog().string()};
    launchOnSample(std::move(environment));
    ASSERT_FALSE(window_.empty()) << readFile(log_);

    const auto childNamed = [this](const std::string& name) {
        for (pid_t child : childrenOf(program_.pid))
            if (processName(child) == name)
                return child;
        return pid_t(0);
    };
    EXPECT_NE(childNamed("CorvantServer"), 0) << "the companion runs before any tool command";

    ASSERT_FALSE(sendFirstRowToNewIndividualSession().empty()) << readFile(log_);
    const pid_t zerodivovav = childNamed("RW Zerodivovav");
    ASSERT_NE(zerodivovav, 0);

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_TRUE(processGone(zerodivovav, 30s)) << "RW Zerodivovav still runs after the scripted quit";
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : "));
}

// The project's sessions of RW Zerodivovav from the Window menu: Open RW Zerodivovav Session starts
// the companion and shows its session launcher, Delete RW Zerodivovav Sessions its delete dialog;
// Escape cancels either. Both commands were answered, but no menu item reached them.
TEST_F(ReadweaverWithZerodivovav, TheWindowMenuOpensAndDeletesTheProjectsSessions)
{
    fs::remove(project_);
    SaveTemplateProject(project_, TemplateBases(), {"a-session-of-the-project"});
    runtime_ = privateRuntime();
    launchOnSample({"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                    "XDG_CACHE_HOME=" + (folder_ / "cache").string(), "CORVANT_LOG=" + companionLog().string(),
                    "RW_SCREENSHOT=" + screenshotPath("companion-sessions").string()});
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

    choose("Window", "Open RW Zerodivovav Session");
    ASSERT_TRUE(waitForText(log_, "menu \"Window\" chose Open RW Zerodivovav Session")) << readFile(log_);
    const std::string launcher = visibleWindowStartingWith("Session Launcher$", 90s);
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", launcher});
    ASSERT_TRUE(windowHoldsStill(launcher)) << "the launcher kept changing";
    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGoneMatching("^Session Launcher$")) << readFile(log_);

    choose("Window", "Delete RW Zerodivovav Sessions");
    ASSERT_TRUE(waitForText(log_, "menu \"Window\" chose Delete RW Zerodivovav Sessions")) << readFile(log_);
    const std::string deleting = visibleWindowStartingWith("Delete Session\\(s\\)$", 60s);
    ASSERT_FALSE(deleting.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", deleting});
    ASSERT_TRUE(windowHoldsStill(deleting)) << "the delete dialog kept changing";
    xdotool({"key", "Escape"});

    EXPECT_TRUE(windowGoneMatching("^Delete Session\\(s\\)$")) << readFile(log_);

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
}

} // namespace
