// Dialogs as the X server shows them: the Amino Acid Abbreviations dialog (Display > Genetic Code,
// its Abbrvs… button) draws its list and then waits for the person without using the processor.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

RW_WITH_WINDOW_MANAGER();

// The processor time (user and system, in clock ticks) the process has used so far.
long processorTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which ends with the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::stol(field);
        if (index == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

TEST_F(ReadweaverProcess, TheAbbreviationsDialogDrawsAndThenIdles)
{
    launch();
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);
    // Display > Genetic Code.
    const std::string dialog = dialogFromMenu(window, "Display", "Genetic Code", "Genetic Code");
    ASSERT_FALSE(dialog.empty()) << readFile(log_);
    clickAt("Genetic Code", 400, 333);
    ASSERT_TRUE(waitForText(log_, "shown \"Amino Acid Abbreviations\"")) << readFile(log_);
    // The dialog once the window manager has put it where the program says.
    (void)contentPoint(log_, "Amino Acid Abbreviations", 0, 0);

    ScreenPixels::XScreen screen;
    ScreenPixels::Area area;
    ASSERT_TRUE(screen.place(screen.find("Amino Acid Abbreviations"), &area)) << readFile(log_);
    EXPECT_GT(measureUntil([&] { return screen.colours(area); }, [](int colours) { return colours > 2; }), 2)
        << "the dialog is not drawn on the screen";
    // Two seconds of nobody doing anything: a redraw that never ends would use most of them.
    const long before = processorTicks(program_.pid);
    std::this_thread::sleep_for(2s);
    const long used = processorTicks(program_.pid) - before;
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 2) << "the program used " << used << " ticks in 2 s while the dialog waited";

    xdotool({"key", "Escape"});
    EXPECT_TRUE(windowGone("Amino Acid Abbreviations")) << readFile(log_);
    clickAt("Genetic Code", 302, 338);  // Done
    EXPECT_TRUE(windowGone("Genetic Code")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

}  // namespace
