// Readweaver's windows as the X server shows them, with every core of the machine busy: an alert,
// a modal dialog, a file dialog and a document window, each opened a hundred times with keys and
// clicks, must show their content on the screen (more than one colour) within a second of being
// mapped, and not only once the person moves them or passes over them. The cores are busy from
// each key or click that opens a window until the window has shown its content (or its second has
// passed); closing it again is not what is judged, and spinning through it as well cost the other
// tests beside this one as many processor-seconds again.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

class ReadweaverDesktopWindows : public ReadweaverProcess {
protected:
    // Waits until the window with the title is mapped on the screen (limit), then for a second at
    // most until the screen shows more than one colour in it. Answers "" when it did, else what
    // was seen.
    std::string drawnWithinASecond(ScreenPixels::XScreen& screen, const std::string& title, std::chrono::seconds limit = 10s)
    {
        const auto mapDeadline = std::chrono::steady_clock::now() + limit;
        unsigned long window = 0;
        ScreenPixels::Area area;
        while (!(window = screen.find(title)) || !screen.place(window, &area)) {
            if (std::chrono::steady_clock::now() > mapDeadline)
                return "\"" + title + "\" never mapped";
            std::this_thread::sleep_for(5ms); // the look period of this deadline wait
        }
        const auto mapped = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < mapped + 1s) {
            if (screen.place(window, &area) && screen.colours(area) > 1)
                return {};
            std::this_thread::sleep_for(10ms); // the look period of the one second the drawing is given
        }
        // Said for the person reading the failure: whether it came later or not at all.
        std::this_thread::sleep_for(2s);
        const bool late = screen.place(window, &area) && screen.colours(area) > 1;
        return "\"" + title + "\" (" + std::to_string(area.width) + " x " + std::to_string(area.height) + " at " + std::to_string(area.x) + ", "
            + std::to_string(area.y) + ") one colour on the screen a second after it mapped" + (late ? " (drawn within 3 s)" : " (still after 3 s)");
    }
    // Waits until no viewable window has the title.
    bool goneFromScreen(ScreenPixels::XScreen& screen, const std::string& title)
    {
        for (int tries = 0; tries < 400; ++tries) {
            if (!screen.find(title))
                return true;
            std::this_thread::sleep_for(5ms); // the look period of this two-second wait
        }
        return false;
    }
};

struct Opening {
    const char* kind;
    const char* title;  // of the window that opens
};

// One program, every core busy: each kind of window a hundred times. The project is changed first
// (a read imported), so that Ctrl+Shift+W asks whether to save it: that question (an alert, a
// window without a name) Escape cancels, the project kept. The Find
// dialog is modal, Import Sequence Files opens the file dialog, and the contig's editor is the
// document window, closed again with Ctrl+W.
TEST_F(ReadweaverDesktopWindows, EveryOpeningShowsItsContentOnTheScreenUnderLoad)
{
    const fs::path runtime = privateRuntime();
    launch({"XDG_RUNTIME_DIR=" + runtime.string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    // A read imported: the project has changes to ask about.
    const fs::path reads = folder_ / "more.fasta";
    std::ofstream(reads) << ">more\nACGTTGCAACGT\n";
    EXPECT_EQ(scriptClient(runtime, {"open", reads.string()}), "");
    for (int tries = 0; tries < 100 && scriptClient(runtime, {"count", "fragments"}, false) != "4"; ++tries)
        std::this_thread::sleep_for(100ms); // the look period of this ten-second wait

    constexpr int kOpenings = 100;
    std::vector<std::string> failures;
    ScreenPixels::BusyCores load(180s);
    ASSERT_GT(load.count(), 0u);
    load.pause();

    const auto open = [&](const Opening& opening, const std::function<void()>& trigger, const std::function<void()>& dismiss) {
        const auto started = std::chrono::steady_clock::now();
        int failed = 0;
        for (int round = 0; round < kOpenings && failed < 3; ++round) {
            load.resume();
            trigger();
            const std::string seen = drawnWithinASecond(screen, opening.title);
            load.pause();
            if (!seen.empty()) {
                const std::string said = readFile(log_);
                failures.push_back(std::string(opening.kind) + " " + std::to_string(round + 1) + ": " + seen + "; the program said last:\n"
                                   + said.substr(said.size() > 1200 ? said.size() - 1200 : 0));
                ++failed;
            }
            dismiss();
            if (!goneFromScreen(screen, opening.title)) {
                failures.push_back(std::string(opening.kind) + " " + std::to_string(round + 1) + ": did not close");
                return;
            }
        }
        std::fprintf(stderr, "%s: %d openings in %.1f s\n", opening.kind, kOpenings,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    const auto key = [this](const std::string& keys) {
        return [this, keys] { xdotool({"key", "--clearmodifiers", keys}); };
    };
    xdotool({"windowactivate", "--sync", window});
    open({"alert", ""}, key("ctrl+shift+w"), key("Escape"));
    open({"modal dialog", "Find"}, key("ctrl+f"), key("Escape"));
    open({"file dialog", "Open"}, key("ctrl+i"), key("Escape"));
    // The first row's icon, where a double click opens the contig's editor.
    const auto [rowX, rowY] = contentPoint(log_, "sample.rwp", 25, 74);
    open({"document window", "Contig[0001]"},
         [&, rowX = rowX, rowY = rowY] {
             pointerTo(rowX, rowY);
             xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
         },
         key("ctrl+w"));
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

}  // namespace
