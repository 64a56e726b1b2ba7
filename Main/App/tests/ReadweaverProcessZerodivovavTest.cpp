// Readweaver and RW Zerodivovav together, as a person uses them: a sequence of the project sent with
// Project > Send to RW Zerodivovav, a new individual session chosen in RW Zerodivovav's launcher,
// the Primer-BLAST job run from its cell's menu against the NCBI stand-in (whose primers come from
// a real primer3_core run), two pairs checked in the primer picker and sent back, and the primers
// in the project Readweaver saved: one item each, with its "primer" feature, beside the session
// the project keeps. The pairs expected are primer3's own pick on the same sequence.
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"


#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"

#include "cmake/TestPaths.h"
#include "Platform/Screen/tests/ScreenPixels.h"


#include <map>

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

// A project of one lone sequence, "template", made the way the program makes them, with the
// sessions of RW Zerodivovav it names.
void SaveTemplateProject(const fs::path& path, const std::string& bases, const std::vector<std::string>& sessions = {})
{
    CProjectFactory factory;
    HXCounted<CProject> project;
    NewProject(factory, project, -1);
    HXCounted<CPersistentAlignment> fragment = project->NewFragmentHandle();
    const std::vector<std::uint8_t> codes = ContigTest::Encode(bases);
    fragment->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
    fragment->GetRecord()->SetTrimStart(0);
    fragment->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    fragment->Rename("template", false);
    project->GetRootFolder()->AppendChild(fragment.Get(), false, true);
    for (const std::string& session : sessions)
        project->AddDeroraraduvSession(session);
    FSSpec location{};
    (void)FSSpecFromPOSIXPath(path.string(), &location);
    ASSERT_TRUE(project->GetDatabase()->Save(&location));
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

    // The NCBI stand-in on a port of its own; its root address.
    std::string startNcbiStandIn()
    {
        const fs::path out = folder_ / "ncbi.out";
        start(standIn_, {"/usr/bin/python3", (fs::path(RW_SOURCE_DIR) / "DeroraraduvGUI/Sessions/tests/ncbi_standin.py").string(),
                         "--log", (folder_ / "ncbi.log").string()},
              environmentWith({}), out);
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
        xdotool({"mousemove", "--sync", "--window", window, std::to_string(h), std::to_string(v)});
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

    Child standIn_;
};

TEST_F(ReadweaverWithZerodivovav, PrimersPickedInZerodivovavComeBackAsItemsOfTheProject)
{
    const std::string bases = TemplateBases();
    const std::vector<PrimerPair> expected = Primer3Pairs(folder_, bases);
    ASSERT_GE(expected.size(), 2u) << "primer3 finds pairs on the template";
    fs::remove(project_);
    SaveTemplateProject(project_, bases);
    const std::string ncbi = startNcbiStandIn();

    // Both programs share the runtime, configuration, data, cache and temporary folders of the case
    // (RW Zerodivovav's web views keep a cache): the exchange folder of the primers lies in the
    // temporary one.
    runtime_ = privateRuntime();
    const fs::path temporary = folder_ / "tmp";
    fs::create_directories(temporary);
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                                            "XDG_CACHE_HOME=" + (folder_ / "cache").string(),
                                            "TMPDIR=" + temporary.string(), "RW_SCREENSHOT=" + screenshotPath("zerodivovav").string(),
                                            "CORVANT_LOG=" + companionLog().string(), "ZERODIVOVAV_WEB_URL=" + ncbi,
                                            "ZERODIVOVAV_BLAST_URL=" + ncbi};
    launchOnSample(std::move(environment));
    ASSERT_FALSE(window_.empty()) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);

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
    for (const auto& entry : fs::recursive_directory_iterator(temporary / ("data_exchange-" + std::to_string(::geteuid())), ignored))
        ADD_FAILURE() << "left in the exchange folder: " << entry.path();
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
