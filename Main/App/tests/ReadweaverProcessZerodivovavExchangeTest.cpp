// Readweaver beside the RW Zerodivovav it starts, as a person meets them: a hand-over written into
// the data-exchange folder the way RW Zerodivovav writes one (the data file, then its "DONE"
// marker) is taken while a modal dialog of Readweaver is up; the Project menu's image leaves the
// project window as soon as the menu closes, although Readweaver then waits for RW Zerodivovav's
// launcher; an RW Zerodivovav that ended comes back at the next send, and one that ends before it
// answers is told in plain words; and when CorvantServer is lost, the quit that follows ends RW
// Zerodivovav too, as Ctrl+Q does, rather than staying with its windows on the screen.
#include "Main/App/tests/CompanionTestSupport.h"
#include "Main/App/tests/ReadweaverProcessFixture.h"
#include "Main/App/tests/RoadWaits.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CProject.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CProjectFactory.h"
#include "Platform/Files.h"
#include "Platform/Screen/tests/ScreenPixels.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;

// A project of one lone sequence, "template", of 600 bases, made the way the program makes them.
void SaveExchangeTemplateProject(const fs::path& path)
{
    std::mt19937 random(40);
    std::string bases;
    for (int i = 0; i < 600; ++i)
        bases.push_back("ACGT"[random() % 4]);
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
    FSSpec location{};
    (void)FSSpecFromPOSIXPath(path.string(), &location);
    ASSERT_TRUE(project->GetDatabase()->Save(&location));
}

class ReadweaverZerodivovavExchange : public ReadweaverToolProcess {
protected:
    void TearDown() override
    {
        // A case that ends early leaves its programs running; RW Zerodivovav is found by name, since
        // it outlives a Readweaver that has ended.
        if (program_.pid > 0 && !program_.exited)
            for (const auto& [child, name] : runningChildren(program_.pid))
                ::kill(child, SIGKILL);
        if (zerodivovav_ > 0 && !processName(zerodivovav_).empty())
            ::kill(zerodivovav_, SIGKILL);
        ReadweaverToolProcess::TearDown();
    }

    pid_t childNamed(const std::string& wanted) const
    {
        for (const auto& [child, name] : runningChildren(program_.pid))
            if (name == wanted)
                return child;
        return 0;
    }

    // Readweaver on a project of one lone sequence; the programs share the case's temporary folder,
    // where the exchange folder lies.
    void launchOnTemplate(const std::string& shots)
    {
        fs::remove(project_);
        SaveExchangeTemplateProject(project_);
        runtime_ = privateRuntime();
        temporary_ = folder_ / "tmp";
        fs::create_directories(temporary_);
        std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.string(), "XDG_DATA_HOME=" + (folder_ / "data").string(),
                                                "XDG_CACHE_HOME=" + (folder_ / "cache").string(), "TMPDIR=" + temporary_.string(),
                                                "CORVANT_LOG=" + companionLog().string(),
                                                "RW_SCREENSHOT=" + screenshotPath(shots).string()};
        if (::geteuid() == 0)
            environment.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        launch(std::move(environment));
        window_ = projectWindow();
        windowTitle_ = "sample.rwp";
        ASSERT_FALSE(window_.empty()) << readFile(log_);
        ASSERT_TRUE(waitForText(log_, "screenshot written")) << readFile(log_);
    }

    // Project > Send to RW Zerodivovav with the lone sequence selected; RW Zerodivovav's launcher,
    // or "" when it did not come.
    // `choices`: how many such choices the log then holds (the second send waits for its own).
    std::string openLauncher(int choices = 1)
    {
        xdotool({"windowactivate", "--sync", window_});
        clickFirstRow(log_, "sample.rwp");
        choose("Project", "Send to RW Zerodivovav");
        for (const auto deadline = std::chrono::steady_clock::now() + 30s;
             occurrences(log_, "menu \"Project\" chose Send to RW Zerodivovav") < choices;) {
            if (std::chrono::steady_clock::now() > deadline)
                return {};
            std::this_thread::sleep_for(kLookPeriod);
        }
        return visibleWindowMatching("Session Launcher$", 90s);
    }

    // In the launcher: a new session for individual sequences (its first choice), OK. The session
    // window, or "" when it did not come.
    // Keys that came before the launcher took the keyboard (a busy machine) reach nothing: while
    // the launcher is still up, it is answered again.
    std::string answerLauncherWithNewSession(const std::string& launcher)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The keys once the launcher has the activation and holds still (keys sent while it
            // is still laying itself out are lost).
            xdotool({"windowactivate", "--sync", launcher});
            (void)windowHoldsStill(launcher);
            xdotool({"key", "space"});
            xdotool({"key", "Return"});
            const std::string session = visibleWindowMatching("Readweaver Zerodivovav Individual:  sample : ", 30s);
            if (!session.empty() || visibleWindowMatching("Session Launcher$", 1s).empty())
                return session;
        }
        return {};
    }

    // Ends RW Zerodivovav as a crash ends it and waits until it is gone.
    void killZerodivovav()
    {
        zerodivovav_ = childNamed("RW Zerodivovav");
        ASSERT_NE(zerodivovav_, 0);
        ::kill(zerodivovav_, SIGKILL);
        ASSERT_TRUE(processGone(zerodivovav_, 30s)) << "RW Zerodivovav still runs after its kill";
    }

    // Escape on the launcher once it holds still, then the quit; both programs end cleanly.
    void closeLauncherAndQuit(const std::string& launcher)
    {
        xdotool({"windowactivate", "--sync", launcher});
        ASSERT_TRUE(windowHoldsStill(launcher)) << "the launcher kept changing";
        xdotool({"key", "Escape"});
        EXPECT_TRUE(windowGoneMatching("^Session Launcher$")) << readFile(log_);
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }

    // The session files RW Zerodivovav keeps below the case's folder.
    std::vector<fs::path> sessionFiles() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied))
            if (entry.path().filename() == "session.cnxn")
                found.push_back(entry.path());
        return found;
    }

    // The X window's top-left corner on the screen.
    std::pair<int, int> windowOrigin(const std::string& window)
    {
        std::istringstream lines(run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window}));
        int x = 0, y = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::atoi(line.c_str() + 2);
            else if (line.rfind("Y=", 0) == 0)
                y = std::atoi(line.c_str() + 2);
        }
        return {x, y};
    }

    // Every visible X window whose name matches, one id each.
    std::vector<std::string> visibleWindowsMatching(const std::string& pattern)
    {
        std::istringstream lines(run({"/usr/bin/xdotool", "search", "--all", "--onlyvisible", "--name", pattern}));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                found.push_back(line);
        return found;
    }

    // RW Zerodivovav's port: its first argument.
    std::string zerodivovavPort() const
    {
        std::string line = readFile(fs::path("/proc") / std::to_string(zerodivovav_) / "cmdline");
        std::vector<std::string> words;
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t end = line.find('\0', start);
            words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return words.size() > 1 ? words[1] : std::string();
    }

    // The screen's pixels of an area as a PPM picture, for a person to look at when the case's
    // screenshots are kept (RW_KEEP_SCREENSHOTS); the program itself cannot answer for a picture
    // while it waits.
    void keepPixels(const std::string& name, const ScreenPixels::Area& area, const std::vector<unsigned long>& pixels) const
    {
        if (!std::getenv("RW_KEEP_SCREENSHOTS"))
            return;
        std::ofstream picture(screenshotPath(name).replace_extension(".ppm"), std::ios::binary);
        picture << "P6\n" << area.width << " " << area.height << "\n255\n";
        for (const unsigned long pixel : pixels)
            picture << char((pixel >> 16) & 0xFF) << char((pixel >> 8) & 0xFF) << char(pixel & 0xFF);
    }

    fs::path temporary_;
    pid_t zerodivovav_ = 0;
};

// Two primers handed over while the Genetic Code dialog is up: Readweaver's monitor takes them at
// its next pass (every 3 seconds, on its event-loop timer, inside the dialog's loop too), removes
// the files, and the project holds them once the dialog is closed.
TEST_F(ReadweaverZerodivovavExchange, AHandOverIsTakenWhileAModalDialogIsUp)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("exchange"));
    const std::string launcher = openLauncher();
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    ASSERT_FALSE(answerLauncherWithNewSession(launcher).empty()) << readFile(log_);
    zerodivovav_ = childNamed("RW Zerodivovav");
    ASSERT_NE(zerodivovav_, 0);
    const std::string port = zerodivovavPort();
    ASSERT_FALSE(port.empty());
    ASSERT_EQ(client({"count", "fragments"}), "1");

    const std::string dialog = dialogFromMenu(window_, "Display", "Genetic Code", "Genetic Code");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);
    // The writer's order: its private folder, the data file N closed, then the marker DONE N.
    const fs::path exchange = temporary_ / ("data_exchange-" + std::to_string(::geteuid())) / port;
    fs::create_directories(exchange);
    fs::permissions(exchange.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(exchange, fs::perms::owner_all, fs::perm_options::replace);
    const std::string name = "0123456789abcdef";
    std::ofstream(exchange / name) << ">handed_F\nACGTACGTACGTAAAC\n>handed_R\nGGTTCCAAGGTTCCAAGT\n";
    // Paced as the companion writes them: the marker a moment after the primers.
    std::this_thread::sleep_for(50ms);
    std::ofstream(exchange / ("DONE" + name));
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((fs::exists(exchange / name) || fs::exists(exchange / ("DONE" + name))) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(exchange / ("DONE" + name))) << "the marker was taken within 15 seconds";
    EXPECT_FALSE(fs::exists(exchange / name)) << "the data file was taken";
    EXPECT_FALSE(fs::exists(exchange / ("FAILED" + name)));
    EXPECT_TRUE(stillShown(dialog)) << "taken while the dialog was up";
    xdotool({"windowactivate", "--sync", dialog});
    xdotool({"key", "Escape"});
    EXPECT_EQ(eventually({"count", "fragments"}, "3", 30s), "3") << readFile(log_);
    std::set<std::string> names;
    for (const char* index : {"1", "2", "3"})
        names.insert(client({"get", "name", "fragment", index}));
    EXPECT_EQ(names, (std::set<std::string>{"handed_F", "handed_R", "template"}));

    EXPECT_EQ(client({"quit", "discard"}), "");
    expectCleanExit();
    EXPECT_TRUE(processGone(zerodivovav_, 30s));
}

// While RW Zerodivovav's launcher waits for a choice, Readweaver waits for its answer. The pixels
// that the open Project menu had changed on the screen are the project window's own again by
// then: the menu's image does not stay over the list.
TEST_F(ReadweaverZerodivovavExchange, TheProjectMenusImageGoesWhenTheMenuClosesThoughReadweaverWaits)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("menu-image"));
    xdotool({"windowactivate", "--sync", window_});
    const std::size_t clicked = logMark(log_);
    clickFirstRow(log_, "sample.rwp");
    ASSERT_TRUE(programTookInput(log_, clicked, "mouse up in \"sample.rwp\"", {}));
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.place(screen.find("sample.rwp"), &area));
    const std::vector<unsigned long> before = screen.pixels(area);
    ASSERT_FALSE(before.empty());

    openMenu("sample.rwp", "Project");
    std::string why;
    ASSERT_TRUE(walkMenuTo(log_, "Project", "Send to RW Zerodivovav", &why)) << why;
    // The open menu once the X server shows it over the window and holding still.
    std::vector<unsigned long> withMenu;
    std::vector<std::size_t> menuPixels;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        const std::vector<unsigned long> now = screen.pixels(area);
        ASSERT_EQ(now.size(), before.size());
        if (now == withMenu && menuPixels.size() > 2000u)
            break;
        withMenu = now;
        menuPixels.clear();
        for (std::size_t at = 0; at < before.size(); ++at)
            if (withMenu[at] != before[at])
                menuPixels.push_back(at);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GT(menuPixels.size(), 2000u) << "the open menu covers part of the project window";
    keepPixels("menu-image-open", area, withMenu);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Send to RW Zerodivovav")) << readFile(log_);
    const std::string launcher = visibleWindowMatching("Session Launcher$", 90s);
    ASSERT_FALSE(launcher.empty()) << readFile(log_);

    // The window drawn again under the menu while the launcher waits: the X server's pixels,
    // looked at until they no longer show the menu or ten seconds have passed.
    std::vector<unsigned long> waiting;
    std::size_t stale = menuPixels.size();
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         stale >= menuPixels.size() / 10 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        waiting = screen.pixels(area);
        ASSERT_EQ(waiting.size(), before.size());
        stale = 0;
        for (std::size_t at : menuPixels)
            stale += waiting[at] == withMenu[at];
    }
    keepPixels("menu-image-waiting", area, waiting);
    EXPECT_LT(stale, menuPixels.size() / 10) << stale << " of the menu's " << menuPixels.size()
                                             << " pixels still show it while the launcher waits";

    closeLauncherAndQuit(launcher);
}

// RW Zerodivovav ended under Readweaver (killed, as a crash ends it) once it has shown a session
// and answered: the next Project > Send to RW Zerodivovav starts it again and its launcher comes, as
// at the first send, with no alert from Readweaver.
TEST_F(ReadweaverZerodivovavExchange, AZerodivovavThatEndedComesBackAsSoonAsAtFirst)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("restart"));
    const std::string first = openLauncher();
    ASSERT_FALSE(first.empty()) << readFile(log_);
    ASSERT_FALSE(answerLauncherWithNewSession(first).empty()) << readFile(log_);
    // RW Zerodivovav shows the session before it answers; Readweaver takes its scripting socket's
    // questions again only once the answer is in, so the end below is not the lost answer's road.
    ASSERT_EQ(eventually({"count", "fragments"}, "1", 60s), "1") << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(killZerodivovav());
    ASSERT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : "));

    const int alertsBefore = alertsSaying(log_);
    const int chosen = occurrences(log_, "menu \"Project\" chose Send to RW Zerodivovav");
    const std::string again = openLauncher(chosen + 1);
    zerodivovav_ = childNamed("RW Zerodivovav");
    ASSERT_FALSE(again.empty()) << "no launcher after the restart\n" << readFile(log_);
    EXPECT_EQ(alertsSaying(log_), alertsBefore) << readFile(log_);
    closeLauncherAndQuit(again);
}

// RW Zerodivovav ends (killed, as a crash ends it) while its launcher waits and Readweaver waits for
// its answer: Readweaver says what happened and what to do, rather than "An unknown exception has
// been caught in Readweaver.", and the next send brings the launcher back.
TEST_F(ReadweaverZerodivovavExchange, AZerodivovavThatEndsBeforeItAnswersIsToldAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("lost-answer"));
    const std::string launcher = openLauncher();
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(killZerodivovav());

    ASSERT_TRUE(waitForText(log_, "alert says \"OK | RW Zerodivovav ended or stopped answering before it replied.  "
                                  "What was sent to it may not have arrived; please try again.\"", 30s))
        << readFile(log_);
    EXPECT_EQ(occurrences(log_, "An unknown exception"), 0) << readFile(log_);
    const std::string alert = alertActivated();
    ASSERT_FALSE(alert.empty());
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    if (screen.open() && screen.place(std::stoul(alert), &area))
        keepPixels("lost-answer-alert", area, screen.pixels(area));
    answerAlertWithReturn();

    const int chosen = occurrences(log_, "menu \"Project\" chose Send to RW Zerodivovav");
    const std::string again = openLauncher(chosen + 1);
    zerodivovav_ = childNamed("RW Zerodivovav");
    ASSERT_FALSE(again.empty()) << "no launcher at the next send\n" << readFile(log_);
    closeLauncherAndQuit(again);
}

// Window > Delete RW Zerodivovav Sessions with the project's one session open in RW Zerodivovav: a
// click on its row enables "Delete Selected Session(s)", Return asks the question for an open
// session, Continue closes the session's window, removes its folder, and Readweaver's project no
// longer names it.
TEST_F(ReadweaverZerodivovavExchange, TheWindowMenuDeletesAnOpenSessionOfTheProject)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("delete-session"));
    const std::string launcher = openLauncher();
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    ASSERT_FALSE(answerLauncherWithNewSession(launcher).empty()) << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "1", 60s), "1") << readFile(log_);
    zerodivovav_ = childNamed("RW Zerodivovav");
    const std::vector<fs::path> sessions = sessionFiles();
    ASSERT_EQ(sessions.size(), 1u) << "the new session is on disk";

    xdotool({"windowactivate", "--sync", window_});
    choose("Window", "Delete RW Zerodivovav Sessions");
    ASSERT_TRUE(waitForText(log_, "menu \"Window\" chose Delete RW Zerodivovav Sessions")) << readFile(log_);
    const std::string deleting = visibleWindowMatching("^Delete Session\\(s\\)$", 60s);
    ASSERT_FALSE(deleting.empty()) << readFile(log_);
    xdotool({"windowactivate", "--sync", deleting});
    ASSERT_TRUE(windowHoldsStill(deleting)) << "the delete dialog kept changing";
    // The first row, below the table's column header.
    const auto [left, top] = windowOrigin(deleting);
    pointerTo(left + 80, top + 40);
    xdotool({"click", "1"});
    xdotool({"key", "Return"});
    std::string question;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; question.empty() && std::chrono::steady_clock::now() < deadline;) {
        for (const std::string& window : visibleWindowsMatching("^Delete Session\\(s\\)$"))
            if (window != deleting)
                question = window;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(question.empty()) << "no question after Delete Selected Session(s)";
    xdotool({"windowactivate", "--sync", question});
    ASSERT_TRUE(windowHoldsStill(question));
    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    if (screen.open() && screen.place(std::stoul(deleting), &area))
        keepPixels("delete-session-dialog", area, screen.pixels(area));
    if (screen.open() && screen.place(std::stoul(question), &area))
        keepPixels("delete-session-question", area, screen.pixels(area));
    xdotool({"key", "Return"});

    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : ")) << "the open session's window closed";
    EXPECT_TRUE(windowGoneMatching("^Delete Session\\(s\\)$"));
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; fs::exists(sessions.front()) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(sessions.front())) << "the session's folder is removed";
    HXCounted<CProject> project;
    ASSERT_NO_FATAL_FAILURE(quitSavingAndReadBack(project));
    EXPECT_TRUE(project->GetDeroraraduvSessions().empty()) << "the project no longer names the deleted session";
}

// CorvantServer ends under Readweaver (killed, as a crash ends it) while RW Zerodivovav shows a
// session. The next tool command says Readweaver must shut down; OK, then Save in the question
// about the project's changes (the session it now keeps): Readweaver ends, and RW Zerodivovav with
// it, its windows gone.
TEST_F(ReadweaverZerodivovavExchange, AfterCorvantServerIsLostTheQuitEndsZerodivovavToo)
{
    ASSERT_NO_FATAL_FAILURE(launchOnTemplate("companion-lost"));
    const std::string launcher = openLauncher();
    ASSERT_FALSE(launcher.empty()) << readFile(log_);
    ASSERT_FALSE(answerLauncherWithNewSession(launcher).empty()) << readFile(log_);
    zerodivovav_ = childNamed("RW Zerodivovav");
    ASSERT_NE(zerodivovav_, 0);
    const pid_t corvant = childNamed("CorvantServer");
    ASSERT_NE(corvant, 0);
    ::kill(corvant, SIGKILL);
    // Readweaver shows nothing of the loss until the next tool command: the kill is given a
    // second to land, so that the command finds the server gone rather than racing its end.
    std::this_thread::sleep_for(1s);


    const int alertsBefore = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "sample.rwp");
    choose("Assemble", "BWA-MEM Alignment");
    ASSERT_TRUE(waitForAlert(log_, alertsBefore, {}, 60s)) << readFile(log_);
    // The shot waits until the program has drawn the alert.
    screenshot("companion-lost-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // The save question about the session the project now keeps; Save writes the project in place.
    ASSERT_TRUE(waitForAlert(log_, alertsBefore + 1, {}, 60s)) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    expectCleanExit();


    EXPECT_TRUE(processGone(zerodivovav_, 30s)) << "RW Zerodivovav still runs after Readweaver has quit";
    EXPECT_TRUE(windowGoneMatching("^Readweaver Zerodivovav Individual:  sample : ")) << "its session window is gone";
}

} // namespace
