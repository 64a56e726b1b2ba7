// The on-screen level as a person meets it: a small classic program (ScreenProbe) under an X
// server with openbox, driven with real keys and clicks (xdotool). Its windows are real windows
// with the classic title, its menu bar answers MenuSelect and MenuKey, a double-click on a view
// that tracks the mouse counts as one, the close button is the close box, and waiting for events
// costs no processor time. Only document windows carry the menu bar; a dialog, an alert or a
// movable modal window is exactly its resource's size with no bar in it. A notice put up before
// long work is on the screen, drawn, while the work goes on.
#include "Platform/Screen/tests/ProcessDriver.h"

#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ProcessDriver;

RW_WITH_WINDOW_MANAGER();

// The probe's dialog ('DLOG' 128, movable modal, 340 x 150) and alert ('ALRT' 129, 300 x 100),
// one OK button each, and an alert of one line of text over its button ('ALRT' 130, 300 x 100),
// in a resource file at `path`.
void writeProbeResources(const fs::path& path)
{
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path.string(), &spec);
    FSpCreateResFile(&spec, 0, FOUR_CHAR_CODE("rsrc"), smSystemScript);
    const ResFileRefNum file = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(file, 0);
    const auto add = [](ResType type, SInt16 id, std::vector<unsigned char> bytes) {
        Handle h = nullptr;
        ASSERT_EQ(PtrToHand(bytes.data(), &h, long(bytes.size())), noErr);
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(ResError(), noErr);
    };
    // Bounds top 60, left 80, bottom 210, right 420; procID 5; visible; no close box; items 128.
    add(FOUR_CHAR_CODE("DLOG"), 128, {0, 60, 0, 80, 0, 210, 1, 164, 0, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 128,
                                      12, 'P', 'r', 'o', 'b', 'e', ' ', 'D', 'i', 'a', 'l', 'o', 'g'});
    // Bounds top 80, left 100, bottom 180, right 400; items 128; every stage shows the alert.
    add(FOUR_CHAR_CODE("ALRT"), 129, {0, 80, 0, 100, 0, 180, 1, 144, 0, 128, 0x44, 0x44});
    // One button, "OK", at the bottom right of either.
    add(FOUR_CHAR_CODE("DITL"), 128, {0, 0, 0, 0, 0, 0, 0, 60, 0, 200, 0, 80, 1, 14, 4, 2, 'O', 'K'});
    // An alert of the same size whose one line of text (^0) is above its OK button.
    add(FOUR_CHAR_CODE("ALRT"), 130, {0, 80, 0, 100, 0, 180, 1, 144, 0, 130, 0x44, 0x44});
    add(FOUR_CHAR_CODE("DITL"), 130, {0, 1, 0, 0, 0, 0, 0, 70, 0, 200, 0, 90, 1, 14, 4, 2, 'O', 'K',
                                      0, 0, 0, 0, 0, 10, 0, 10, 0, 26, 1, 34, 8, 2, '^', '0'});
    CloseResFile(file);
}

class ScreenProbe : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (ctest runs this under scripts/with-xvfb.sh)";
        log_ = fs::temp_directory_path() / ("rw-probe-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        fs::remove(log_);
        // A folder of its own: the resource part of a file lives in a hidden file beside it.
        resources_ = fs::temp_directory_path() / ("rw-probe-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(resources_);
        fs::create_directories(resources_);
        resources_ /= "Probe resources";
        writeProbeResources(resources_);
        release_ = resources_.parent_path() / "released";
        std::vector<std::string> env{"RW_SCREEN_TRACE=1", "RW_PROBE_RESOURCES=" + resources_.string(), "RW_PROBE_RELEASE=" + release_.string()};
        if (const char* keep = std::getenv("RW_KEEP_SCREENSHOTS"))
            env.push_back(std::string("RW_SCREENSHOT=") + keep + "/probe-" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        start(probe_, {RW_SCREEN_PROBE}, environmentWith(env), log_);
        ASSERT_TRUE(waitForText(log_, "shown \"Probe\"")) << readFile(log_);
        window_ = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--name", "^Probe$"}));
        ASSERT_FALSE(window_.empty());
        xdotool({"windowactivate", "--sync", window_});
    }
    void TearDown() override
    {
        if (!HasFatalFailure() && !probe_.exited)
            probe_.wait(1s);
        fs::remove(log_);
        fs::remove_all(resources_.parent_path());
    }

    // The content's size on the screen as the trace last said it: width, height.
    std::vector<int> contentSize(const std::string& title)
    {
        std::string key = "content \"" + title + "\" at ";
        if (!waitForText(log_, key))
            return {};
        std::string log = readFile(log_);
        std::istringstream place(log.substr(log.rfind(key) + key.size()));
        int x = 0, y = 0;
        std::string word;
        std::vector<int> r(2);
        place >> x >> y >> word >> r[0] >> r[1];
        return word == "size" ? r : std::vector<int>{};
    }
    // Where the content sits on the screen as the trace last said it: x, y, width, height.
    std::vector<int> contentPlace(const std::string& title)
    {
        std::string key = "content \"" + title + "\" at ";
        if (!waitForText(log_, key))
            return {};
        std::string log = readFile(log_);
        std::istringstream place(log.substr(log.rfind(key) + key.size()));
        std::vector<int> r(4);
        std::string word;
        place >> r[0] >> r[1] >> word >> r[2] >> r[3];
        return word == "size" ? r : std::vector<int>{};
    }
    // The client area of an X window as the window system has it: width, height.
    std::vector<int> windowSize(const std::string& window)
    {
        std::string geometry = run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window});
        std::vector<int> r(2, -1);
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                r[0] = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                r[1] = std::stoi(line.substr(7));
        }
        return r;
    }

    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/usr/bin/xdotool");
        int status = -1;
        run(args, &status);
        EXPECT_EQ(status, 0) << args[1];
    }
    // Where the trace says a title of the probe window's bar sits: x, y, width, height.
    std::vector<int> titlePlace(const std::string& title)
    {
        std::string key = "bar \"Probe\" " + title + " at ";
        if (!waitForText(log_, key))
            return {};
        std::string log = readFile(log_);
        std::istringstream place(log.substr(log.rfind(key) + key.size()));
        std::vector<int> r(4);
        place >> r[0] >> r[1] >> r[2] >> r[3];
        return r;
    }
    // xdotool's --sync waits for a motion, so a move to where the pointer already is would sit
    // out its whole timeout (16 s): a second click at one point does not move.
    void clickAt(int x, int y, int repeat = 1)
    {
        const std::string here = run({"/usr/bin/xdotool", "getmouselocation"});
        if (here.rfind("x:" + std::to_string(x) + " y:" + std::to_string(y) + " ", 0) != 0)
            xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        if (repeat > 1)
            xdotool({"click", "--repeat", std::to_string(repeat), "--delay", "80", "1"});
        else
            xdotool({"click", "1"});
    }
    // The content's top-left on the screen (below the window's menu bar).
    std::pair<int, int> contentOrigin()
    {
        std::string geometry = run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window_});
        int x = 0, y = 0;
        std::istringstream lines(geometry);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::stoi(line.substr(2));
            if (line.rfind("Y=", 0) == 0)
                y = std::stoi(line.substr(2));
        }
        std::vector<int> bar = titlePlace("File");
        return {x, bar.empty() ? y : bar[1] + bar[3]};
    }
    // The probe's alert as the X server shows it, or empty: its one shown window without a name,
    // once there is one within the time given (zero: one look).
    std::string alertOnScreen(std::chrono::milliseconds within = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        do {
            std::istringstream windows(run({"/usr/bin/xdotool", "search", "--onlyvisible", "--pid", std::to_string(probe_.pid)}));
            for (std::string window; std::getline(windows, window);)
                // Qt names an untitled window after the program for the desktop (_NET_WM_NAME,
                // which xdotool reads); its own name stays empty: "WM_NAME(STRING) = " or "= \"\"".
                if (window == firstWindowNumber(window)) {
                    const std::string name = run({"/usr/bin/xprop", "-id", window, "WM_NAME"});
                    const std::size_t equals = name.find(" = ");
                    if (equals != std::string::npos && name.find_first_not_of("\" \n", equals + 3) == std::string::npos)
                        return window;
                }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return {};
    }
    // Return to the alert once the window manager has given it the activation, again until the
    // probe says the alert was answered: a Return sent while the activation is still on its way
    // reaches the window behind, and the alert waits on.
    void answerAlertWithReturn()
    {
        const int answered = occurrences(log_, "\nalert ");
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (occurrences(log_, "\nalert ") > answered)
                return;  // the Return before came through after all
            const std::string alert = alertOnScreen();
            ASSERT_FALSE(alert.empty()) << "no alert on the screen\n" << readFile(log_);
            // Not xdotool(): the alert may go between the look and the activation.
            (void)run({"/usr/bin/xdotool", "windowactivate", "--sync", alert});
            xdotool({"key", "Return"});
            if (waitForMore(log_, "\nalert ", answered, 5s))
                return;
        }
        ADD_FAILURE() << "the alert stays after Return\n" << readFile(log_);
    }
    void expectQuit()
    {
        ASSERT_TRUE(waitForText(log_, "\nquit\n")) << readFile(log_);
        ASSERT_TRUE(probe_.wait(20s)) << readFile(log_);
        EXPECT_TRUE(WIFEXITED(probe_.status));
        EXPECT_EQ(WEXITSTATUS(probe_.status), 0);
        EXPECT_FALSE(sanitizerReported(readFile(log_))) << readFile(log_);
    }

    Child probe_;
    fs::path log_, resources_, release_;
    std::string window_;
};

TEST_F(ScreenProbe, CommandKeysAreCtrlAndReachMenuKey)
{
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    EXPECT_TRUE(waitForText(log_, "key menu 128 1")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "shown \"Probe 2\"")) << "New Window made a second real window\n" << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

TEST_F(ScreenProbe, AMenuClickedInTheBarAnswersMenuSelectWithTheProgramsMarks)
{
    std::vector<int> edit = titlePlace("Edit");
    ASSERT_EQ(edit.size(), 4u) << readFile(log_);
    clickAt(edit[0] + edit[2] / 2, edit[1] + edit[3] / 2);
    ASSERT_TRUE(waitForText(log_, "menu \"Edit\" open")) << readFile(log_);
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "menu 129 1")) << readFile(log_);
    // Keys typed into the window reach it as key-down events with their characters, in their
    // order (the screen's own trace lines may stand between them).
    xdotool({"type", "--delay", "50", "ab"});
    EXPECT_TRUE(waitForText(log_, "key 98\n")) << readFile(log_);
    const std::string typed = readFile(log_);
    EXPECT_LT(typed.find("key 97\n"), typed.find("key 98\n")) << typed;
    xdotool({"key", "--clearmodifiers", "alt+x"});
    EXPECT_TRUE(waitForText(log_, "key 120 option")) << readFile(log_);
    std::vector<int> file = titlePlace("File");
    clickAt(file[0] + file[2] / 2, file[1] + file[3] / 2);
    ASSERT_TRUE(waitForText(log_, "menu \"File\" open")) << readFile(log_);
    xdotool({"key", "Up"});  // from the top, Up wraps to Quit, the last item
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitForText(log_, "menu 128 4")) << readFile(log_);
    expectQuit();
}

TEST_F(ScreenProbe, ADoubleClickOnATrackingViewIsOneDoubleClick)
{
    auto [x, y] = contentOrigin();
    clickAt(x + 200, y + 120, 2);
    EXPECT_TRUE(waitForText(log_, "click at ")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "double-click at ")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// Two clicks in one place, 0.7 s apart, that reach a program busy with something else: they come
// to it together, yet they are two clicks, as the window server timed them.
TEST_F(ScreenProbe, ClicksTakenLateAreTimedWhenTheyWereMade)
{
    auto [x, y] = contentOrigin();
    clickAt(x + 200, y + 120);
    ASSERT_TRUE(waitForText(log_, "click at ")) << readFile(log_);
    // The test: clicks in one place 0.7 s apart, longer than the double-click time.
    std::this_thread::sleep_for(700ms);
    xdotool({"key", "--clearmodifiers", "ctrl+b"});
    ASSERT_TRUE(waitForText(log_, "busy")) << readFile(log_);
    clickAt(x + 200, y + 120);
    std::this_thread::sleep_for(700ms);  // the test, as above
    clickAt(x + 200, y + 120);
    ASSERT_TRUE(waitForText(log_, "idle")) << readFile(log_);
    EXPECT_TRUE(waitForMore(log_, "click at ", 2)) << readFile(log_);
    // Both clicks handled once the probe sleeps after the last: a double click would be said by then.
    {
        bool slept = false;
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; !slept && std::chrono::steady_clock::now() < deadline;) {
            const std::string text = readFile(log_);
            const std::size_t last = text.rfind("click at ");
            slept = last != std::string::npos && text.find("screen: idle after input\n", last) != std::string::npos;
            if (!slept)
                std::this_thread::sleep_for(kLookPeriod);
        }
        EXPECT_TRUE(slept) << "waited 10 s for the probe to sleep after the clicks\n" << readFile(log_);
    }

    EXPECT_EQ(occurrences(log_, "double-click at "), 0) << readFile(log_);
    EXPECT_EQ(occurrences(log_, "click at "), 3) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

TEST_F(ScreenProbe, TheFrameCloseButtonIsTheCloseBox)
{
    xdotool({"key", "--clearmodifiers", "alt+F4"});
    EXPECT_TRUE(waitForText(log_, "\nclosed\n")) << readFile(log_);
    EXPECT_TRUE(waitForText(log_, "menu bar window shown")) << readFile(log_);
    const std::string bar = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "^Readweaver$"}));
    ASSERT_FALSE(bar.empty());
    xdotool({"windowactivate", "--sync", bar});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// The menu bar belongs to the screen: the document window shows it above a content of exactly its
// classic size, while a dialog, a movable modal window of the program's own kind and an alert
// have no bar, and their windows are exactly their resources' rectangles. Each opens over the
// one before; the alert's modal loop ends with Return.
TEST_F(ScreenProbe, OnlyDocumentWindowsCarryTheMenuBarAndContentIsTheResourcesSize)
{
    const struct {
        const char* name;
        const char* keys;   // what opens it; none for the probe's own window
        const char* title;  // the classic title ("" for the alert)
        int width, height;  // the classic content rectangle
        bool bar;
    } cases[] = {
        {"document window", nullptr, "Probe", 360, 200, true},
        {"movable modal window of a library kind", "ctrl+e", "Movable Modal", 300, 120, false},
        {"dialog from its 'DLOG'", "ctrl+d", "Probe Dialog", 340, 150, false},
        {"alert from its 'ALRT'", "ctrl+l", "", 300, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.keys)
            xdotool({"key", "--clearmodifiers", c.keys});
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + c.title + "\"")) << readFile(log_);
        EXPECT_EQ(contentSize(c.title), (std::vector<int>{c.width, c.height})) << readFile(log_);
        std::string window;
        if (*c.title)
            window = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--name", std::string("^") + c.title + "$"}));
        else
            window = alertOnScreen();
        ASSERT_FALSE(window.empty());
        if (std::getenv("RW_KEEP_SCREENSHOTS")) {
            const int shots = occurrences(log_, "screenshot written");
            ::kill(probe_.pid, SIGUSR1);  // a picture of each window as it opens, to look at
            EXPECT_TRUE(waitForMore(log_, "screenshot written", shots)) << readFile(log_);
        }
        std::vector<int> frame = windowSize(window);
        EXPECT_EQ(frame[0], c.width);
        if (c.bar) {
            std::vector<int> file = titlePlace("File");
            ASSERT_EQ(file.size(), 4u) << readFile(log_);
            EXPECT_EQ(frame[1], c.height + file[3]) << "the bar sits above the content, not over it";
        } else {
            EXPECT_EQ(frame[1], c.height) << "no bar: the window is the resource's rectangle";
            EXPECT_EQ(readFile(log_).find(std::string("bar \"") + c.title + "\" "), std::string::npos) << readFile(log_);
        }
    }
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_TRUE(waitForText(log_, "\nalert 1\n")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// An answered alert leaves the screen before the work its answer starts, which keeps the program
// from asking for events: until then the person saw the alert stay, as if Return had been lost.
TEST_F(ScreenProbe, AnAnsweredAlertLeavesTheScreenBeforeTheWorkItStarts)
{
    xdotool({"key", "--clearmodifiers", "ctrl+j"});
    ASSERT_FALSE(alertOnScreen().empty()) << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    ASSERT_TRUE(waitForText(log_, "\nbusy\n")) << readFile(log_);
    EXPECT_TRUE(alertOnScreen(0ms).empty()) << "the answered alert stays on the screen while the program works";
    EXPECT_EQ(readFile(log_).find("\nidle\n"), std::string::npos) << "the look came after the work";
    ASSERT_TRUE(waitForText(log_, "\nidle\n")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// A notice put up before long work, which asks for no event until it is done, is on the screen
// and drawn while the work goes on: until the next wait for events the person saw nothing of it.
TEST_F(ScreenProbe, ANoticeIsOnTheScreenWhileTheWorkAfterItGoesOn)
{
    xdotool({"key", "--clearmodifiers", "ctrl+k"});
    ASSERT_TRUE(waitForText(log_, "\nbusy\n")) << readFile(log_);
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const unsigned long notice = screen.find("Probe Dialog");
    ScreenPixels::Area area;
    const bool placed = notice != 0 && screen.place(notice, &area);
    const int colours = placed ? screen.colours(area, 1) : 0;
    EXPECT_EQ(readFile(log_).find("\nidle\n"), std::string::npos) << "the look came after the work";
    EXPECT_TRUE(placed) << "the notice is not on the screen while the program works";
    EXPECT_GE(colours, 2) << "the notice is on the screen but not drawn";
    ASSERT_TRUE(waitForText(log_, "\nidle\n")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// A wait notice leaves the person free to turn to another program; when the work ends the window
// behind the notice stays behind that program's window, which keeps the activation. Raised, it
// took the person's next click in the other program for its own.
TEST_F(ScreenProbe, AWindowBackFromAWaitNoticeStaysBehindTheProgramThePersonTurnedTo)
{
    const std::string active = "screen: active \"Probe\"", inactive = "inactive \"Probe\"", front = "front \"Probe\"";
    ScreenPixels::XScreen screen;
    ScreenPixels::Area probe;
    ASSERT_TRUE(screen.open() && screen.place(std::stoul(window_), &probe));
    int before = occurrences(log_, inactive);
    ScreenPixels::OtherProgramWindow other("Other Program", probe);
    const std::string otherWindow = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "^Other Program$"}));
    ASSERT_EQ(otherWindow, std::to_string(other.id()));
    xdotool({"windowactivate", "--sync", otherWindow});
    ASSERT_TRUE(waitForMore(log_, inactive, before)) << readFile(log_);
    before = occurrences(log_, active);
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(waitForMore(log_, active, before)) << readFile(log_);

    xdotool({"key", "--clearmodifiers", "ctrl+u"});
    ASSERT_TRUE(waitForText(log_, "\nwaiting\n")) << readFile(log_);
    before = occurrences(log_, inactive);
    xdotool({"windowactivate", "--sync", otherWindow});
    ASSERT_TRUE(waitForMore(log_, inactive, before)) << readFile(log_);
    ASSERT_TRUE(screen.stacksAbove(other.id(), std::stoul(window_)));
    before = occurrences(log_, front);
    std::ofstream(release_).put('\n');
    ASSERT_TRUE(waitForMore(log_, front, before)) << readFile(log_);

    // A raise asked for reaches the window manager and the screen within moments; none may come.
    bool raised = false;
    for (const auto end = std::chrono::steady_clock::now() + 2s; !raised && std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(50ms))
        raised = screen.stacksAbove(std::stoul(window_), other.id());
    EXPECT_FALSE(raised) << "the program's window came over the other program's\n" << readFile(log_);
    EXPECT_EQ(firstWindowNumber(run({"/usr/bin/xdotool", "getactivewindow"})), otherWindow);

    // Back in the program, its window comes up and takes the keys again.
    before = occurrences(log_, active);
    xdotool({"windowactivate", "--sync", window_});
    ASSERT_TRUE(waitForMore(log_, active, before)) << readFile(log_);
    EXPECT_TRUE(screen.stacksAbove(std::stoul(window_), other.id()));
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// A sheet holds only the window it hangs from: while it shows, another window of the program comes
// forward and takes clicks, and the parent takes none until the sheet goes.
TEST_F(ScreenProbe, ASheetHoldsOnlyItsParent)
{
    xdotool({"key", "--clearmodifiers", "ctrl+n"});
    ASSERT_TRUE(waitForText(log_, "shown \"Probe 2\"")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+t"});
    ASSERT_TRUE(waitForText(log_, "\nsheet shown\n")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "sheet of \"Probe\"")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Probe Sheet\"")) << readFile(log_);
    const std::string sheet = firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--name", "^Probe Sheet$"}));
    ASSERT_FALSE(sheet.empty()) << readFile(log_);
    EXPECT_NE(run({"/usr/bin/xprop", "-id", sheet, "WM_TRANSIENT_FOR"}).find("window id"), std::string::npos)
        << "the window system keeps the sheet with its parent";
    if (std::getenv("RW_KEEP_SCREENSHOTS")) {
        const int shots = occurrences(log_, "screenshot written");
        ::kill(probe_.pid, SIGUSR1);
        EXPECT_TRUE(waitForMore(log_, "screenshot written", shots)) << readFile(log_);
    }
    const std::vector<int> parent = contentPlace("Probe"), other = contentPlace("Probe 2"), hanging = contentPlace("Probe Sheet");
    ASSERT_EQ(parent.size(), 4u) << readFile(log_);
    ASSERT_EQ(other.size(), 4u) << readFile(log_);
    ASSERT_EQ(hanging.size(), 4u) << readFile(log_);
    EXPECT_EQ(hanging[1], parent[1]) << "the sheet hangs from the top of the parent's content";

    // The other window comes forward (the sheet brought its parent up over it) and takes a click.
    const int activated = occurrences(log_, "\nactivate\n");
    xdotool({"windowactivate", "--sync", firstWindowNumber(run({"/usr/bin/xdotool", "search", "--sync", "--name", "^Probe 2$"}))});
    ASSERT_TRUE(waitForMore(log_, "\nactivate\n", activated)) << "the other window stayed behind\n" << readFile(log_);
    clickAt(other[0] + other[2] / 2, other[1] + other[3] - 10);
    ASSERT_TRUE(waitForText(log_, "click at ")) << "the other window took no click while the sheet showed\n" << readFile(log_);
    // The parent, where neither the other window nor the sheet covers it: it comes forward with
    // its sheet and takes no click. The sheet goes, and the next click there is taken: a first
    // click that had been taken would have been counted before it.
    ASSERT_GT(other[0] - parent[0], 10) << readFile(log_);
    const int uncoveredX = parent[0] + (other[0] - parent[0]) / 2;
    clickAt(uncoveredX, parent[1] + parent[3] - 10);
    xdotool({"key", "--clearmodifiers", "ctrl+t"});
    ASSERT_TRUE(waitForText(log_, "\nsheet gone\n")) << readFile(log_);
    clickAt(uncoveredX, parent[1] + parent[3] - 10);
    ASSERT_TRUE(waitForMore(log_, "click at ", 1)) << "the parent stayed held after its sheet went\n" << readFile(log_);
    EXPECT_EQ(occurrences(log_, "click at "), 2) << "the parent took a click under its sheet\n" << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

// Waiting for events sleeps in the window system's loop: over two seconds of doing nothing the
// program uses next to no processor time.
TEST_F(ScreenProbe, WaitingForEventsUsesNoProcessorTime)
{
    auto cpuTicks = [&] {
        std::ifstream stat("/proc/" + std::to_string(probe_.pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long total = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15)
                total += std::stol(field);
        return total;
    };
    std::this_thread::sleep_for(2s);  // start-up and a screenshot, when one was asked for, are over
    long before = cpuTicks();
    std::this_thread::sleep_for(2s);  // the test: two seconds of idleness, measured
    long used = cpuTicks() - before;
    EXPECT_LT(used, long(sysconf(_SC_CLK_TCK)) / 5) << "more than a tenth of a core while idle";
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}


// An alert's text longer than its resource foresaw, with a line break made by a line feed (as a
// library's messages have them): the alert grows until the whole text and the button below it
// show, and the window is taller than the resource's 100 pixels.
TEST_F(ScreenProbe, AnAlertGrowsToShowItsWholeText)
{
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(waitForText(log_, "shown \"\"")) << readFile(log_);
    const std::vector<int> size = contentSize("");
    ASSERT_EQ(size.size(), 2u) << readFile(log_);
    EXPECT_EQ(size[0], 300);
    EXPECT_GT(size[1], 100 + 3 * 12) << "the text's four lines and more do not fit in 100 pixels";
    if (std::getenv("RW_KEEP_SCREENSHOTS")) {
        const int shots = occurrences(log_, "screenshot written");
        ::kill(probe_.pid, SIGUSR1);
        EXPECT_TRUE(waitForMore(log_, "screenshot written", shots)) << readFile(log_);
    }
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_TRUE(waitForText(log_, "\nalert 1\n")) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectQuit();
}

}  // namespace
