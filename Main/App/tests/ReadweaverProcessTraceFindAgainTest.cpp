// Find Again in the trace window of a real ABI trace whose sequence window was closed, as a person
// uses it: Project > Find Bases… in the sequence window finds a stretch that the read holds twice,
// Display > Show Chromatogram opens the trace, File > Close Window closes the sequence window, and
// Project > Find Again over the trace selects the second copy; Ctrl+G once more says that nothing
// follows. The sequence window opened again types over what the trace window selected. Before,
// Find Again stayed off in a trace window without its sequence window.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <cctype>
#include <optional>

namespace {

using namespace ReadweaverProcessTesting;

RW_WITH_WINDOW_MANAGER();

class TraceFindAgain : public ReadweaverToolProcess {
protected:
    // The first stretch of `length` plain bases that the read holds exactly twice, the copies apart;
    // its two places, or none.
    static std::optional<std::pair<std::size_t, std::size_t>> twiceHeld(const std::string& bases, std::size_t length)
    {
        for (std::size_t at = 0; at + length <= bases.size(); ++at) {
            const std::string stretch = bases.substr(at, length);
            if (stretch.find_first_not_of("ACGT") != std::string::npos)
                continue;
            // `at` is its first place, since every earlier start was tried.
            const std::size_t second = bases.find(stretch, at + 1);
            if (bases.find(stretch) == at && second != std::string::npos && second >= at + length
                && bases.find(stretch, second + 1) == std::string::npos)
                return std::make_pair(at, second);
        }
        return std::nullopt;
    }
};

TEST_F(TraceFindAgain, FindAgainInTheTraceWindowSelectsTheNextCopyInItsRead)
{
    const fs::path trace = realTrace("3100.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    ASSERT_NO_FATAL_FAILURE(launchForTools("trace-find-again"));
    EXPECT_EQ(client({"open", trace.string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    const std::string original = client({"get", "bases", "fragment", "1"});
    ASSERT_FALSE(name.empty());
    const auto places = twiceHeld(original, 7);
    ASSERT_TRUE(places) << original;
    const std::string stretch = original.substr(places->first, 7);

    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);
    const std::string editor = windowNamed(name);
    xdotool({"windowactivate", "--sync", editor});

    // The first copy, found from the caret at the first base.
    ASSERT_TRUE(chooseNamedInWindow(name, "Project", "Find Bases\xE2\x80\xA6")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    ASSERT_TRUE(activate(windowNamed("Find Bases"), "Find Bases"));
    std::string lower = stretch;
    for (char& letter : lower)
        letter = char(std::tolower(static_cast<unsigned char>(letter)));
    xdotool({"type", "--delay", "40", lower});
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Find Bases")) << readFile(log_);

    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseNamedInWindow(name, "Display", "Show Chromatogram")) << readFile(log_);
    const std::string title = "{Experimental Data} " + name;
    ASSERT_TRUE(waitForText(log_, "shown \"" + title + "\"")) << readFile(log_);
    const std::string traceWindow = windowBroughtForward(title);
    ASSERT_FALSE(traceWindow.empty()) << readFile(log_);
    // Closed from its own menu bar: a key could reach the trace window, which has just come up.
    xdotool({"windowactivate", "--sync", editor});
    ASSERT_TRUE(chooseNamedInWindow(name, "File", "Close Window")) << readFile(log_);
    ASSERT_TRUE(windowGone(name)) << readFile(log_);

    // Find Again over the trace: the second copy.
    xdotool({"windowactivate", "--sync", traceWindow});
    ASSERT_TRUE(chooseNamedInWindow(title, "Project", "Find Again")) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "menu \"Project\" chose Find Again"));
    screenshot("trace-find-again-1.png");
    // Once more: nothing follows, and the program says so over the trace.
    const int alerts = alertsSaying(log_);
    xdotool({"windowactivate", "--sync", traceWindow});
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    ASSERT_TRUE(waitForAlert(log_, alerts)) << readFile(log_);
    ASSERT_TRUE(programIdleAfter(log_, "shown \"\""));

    screenshot("trace-find-again-2.png");
    // Gone before the project window is brought forward: taking the alert down, the program gives
    // the trace window the activation back, and would raise it over the project window's row.
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());

    // The sequence window again: a letter typed replaces the copy the trace window selected.
    const int shown = occurrences(log_, "shown \"" + name + "\"");
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForMore(log_, "shown \"" + name + "\"", shown)) << readFile(log_);
    xdotool({"windowactivate", "--sync", windowNamed(name)});
    xdotool({"type", "n"});
    const std::string expected = original.substr(0, places->second) + "N" + original.substr(places->second + stretch.size());
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, expected, 10s), expected)
        << "the copies at " << places->first << " and " << places->second << "\n" << readFile(log_);
    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
