// A held Command chord is one command however long it is held: the X server's repeats of it do
// nothing, in the sequence window and behind a menu's shortcut alike, also on a busy machine (the
// X server's repeat is a release and a press at the same instant, which a busy program may read
// one at a time). A burst of typing undone by a held Ctrl+Z stays undone (a repeat taken for a
// fresh key would redo it, then undo it again); a held Ctrl+N opens one new project.
#include "Main/App/tests/ReadweaverWindowRoad.h"

#include <atomic>

#include <sched.h>

// Xlib's own declaration, whose header needs the Bool this one's includes take away.
extern "C" int XkbSetAutoRepeatRate(Display*, unsigned int, unsigned int, unsigned int);
extern "C" int XkbGetAutoRepeatRate(Display*, unsigned int, unsigned int*, unsigned int*);

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The X server this road runs under: the one its wrapper script started beside it.
pid_t OurXServer()
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, comm, state;
        long parent = 0;
        if (stat >> pid >> comm >> state >> parent && comm == "(Xvfb)" && parent == long(::getppid()))
            return pid_t(std::stol(pid));
    }
    return 0;
}

// Every thread of the program and of the X server on one core of ours, with a busy loop on it
// while this lives: the program then reads the X server's events in the bits a loaded machine
// gives it.
class BusyCore {
public:
    explicit BusyCore(std::vector<pid_t> pids)
    {
        cpu_set_t ours;
        CPU_ZERO(&ours);
        if (sched_getaffinity(0, sizeof ours, &ours) != 0)
            return;
        int core = -1;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &ours))
                core = c;
        if (core < 0)
            return;
        CPU_ZERO(&one_);
        CPU_SET(core, &one_);
        std::error_code ignored;
        for (pid_t pid : pids)
            for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ignored))
                pinned_ += sched_setaffinity(pid_t(std::stol(task.path().filename().string())), sizeof one_, &one_) == 0;
        spinner_ = std::thread([this] {
            (void)sched_setaffinity(0, sizeof one_, &one_);
            while (!stop_)
                ;
        });
    }
    ~BusyCore()
    {
        stop_ = true;
        if (spinner_.joinable())
            spinner_.join();
    }
    int pinned() const { return pinned_; }

private:
    cpu_set_t one_{};
    int pinned_ = 0;
    std::atomic<bool> stop_{false};
    std::thread spinner_;
};

class HeldChordRoad : public WithSettledBases<ReadweaverWindowRoad> {
protected:
    static constexpr unsigned kCoreKeyboard = 0x0100;
    unsigned delay_ = 660, interval_ = 40;

    void SetUp() override
    {
        WithSettledBases<ReadweaverWindowRoad>::SetUp();
        // Quick repeats, as a person may set them: many of them in a short hold.
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        (void)XkbGetAutoRepeatRate(display, kCoreKeyboard, &delay_, &interval_);
        ASSERT_TRUE(XkbSetAutoRepeatRate(display, kCoreKeyboard, 300, 5));
        XSync(display, 0);
        XCloseDisplay(display);
    }
    // The X server's repeats as they were, for the roads after this one on the same server.
    void TearDown() override
    {
        if (Display* display = XOpenDisplay(nullptr)) {
            (void)XkbSetAutoRepeatRate(display, kCoreKeyboard, delay_, interval_);
            XSync(display, 0);
            XCloseDisplay(display);
        }
        WithSettledBases<ReadweaverWindowRoad>::TearDown();
    }

    // A chord held down for a while with the program busy; the X server repeats it meanwhile.
    void holdWhileBusy(const std::string& chord, std::chrono::milliseconds time)
    {
        BusyCore busy({program_.pid, OurXServer()});
        EXPECT_GT(busy.pinned(), 0);
        xdotool({"keydown", chord});
        std::this_thread::sleep_for(time); // the holding is the test: the repeats come meanwhile
        xdotool({"keyup", chord});
    }

};

TEST_F(HeldChordRoad, AHeldUndoInTheSequenceWindowUndoesOnce)
{
    const std::string original = "ACAGCACAGCACAGCACAGC";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("held-undo", "read-1 a read", original, editor));
    ASSERT_TRUE(activate(editor, "read-1"));
    for (int i = 0; i < 3; ++i)
        xdotool({"key", "g"});
    ASSERT_EQ(eventually({"get", "bases", "fragment", "1"}, "GGG" + original), "GGG" + original) << readFile(log_);

    // Undo and Redo are one item: an even number of fresh presses would leave the Gs standing, an
    // odd one above one would flash them. The trace shows every undo the program did.
    holdWhileBusy("ctrl+z", 2500ms);
    EXPECT_EQ(settledBases(), original) << readFile(log_);
    xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, "GGG" + original), "GGG" + original)
        << "one more Undo did not redo the typing\n" << readFile(log_);

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

TEST_F(HeldChordRoad, AHeldNewProjectShortcutOpensOneProject)
{
    ASSERT_NO_FATAL_FAILURE(launchForTools("held-new"));
    ASSERT_TRUE(activate(window_, "Untitled Project"));
    const int before = occurrences(log_, "shown \"Untitled Project");
    holdWhileBusy("ctrl+n", 2500ms);
    ASSERT_TRUE(waitForMore(log_, "shown \"Untitled Project", before)) << readFile(log_);
    // Nothing shows that no second project is coming from the held key's repeats: they are given
    // two seconds.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(occurrences(log_, "shown \"Untitled Project") - before, 1) << readFile(log_);
    rootShot("held-new.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
