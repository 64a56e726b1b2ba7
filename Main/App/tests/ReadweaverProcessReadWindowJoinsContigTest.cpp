// A read's sequence window opened before the read is assembled follows the read into its contig:
// a real trace's read opened with a double click, two more copies imported and all three assembled
// while its window stays open; letters typed in that window afterwards, and in the trace window
// opened from it, are refused with the message that its contig's window changes its bases, and the
// read's bases stay as the contig holds them. Taking the letters ("gg" inserting two bases) would
// put the read's later bases two columns off its neighbours'. Ctrl+Up in the read's window then
// opens its contig's editor.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

TEST_F(ReadweaverToolProcess, AnOpenReadWindowTakesNoEditsOnceItsReadJoinsAContig)
{
    const fs::path trace = realTrace("3730.ab1");
    if (trace.empty())
        GTEST_SKIP() << "Biopython's test traces are missing (python-biopython-doc)";
    for (const char* copy : {"read-a.ab1", "read-b.ab1", "read-d.ab1"})
        fs::copy_file(trace, folder_ / copy);
    ASSERT_NO_FATAL_FAILURE(launchForTools("read-window-joins"));
    EXPECT_EQ(client({"open", (folder_ / "read-d.ab1").string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "1"), "1") << readFile(log_);
    const std::string name = client({"get", "name", "fragment", "1"});
    ASSERT_FALSE(name.empty());
    xdotool({"windowactivate", "--sync", window_});
    clickFirstRow(log_, "Untitled Project", 2);
    ASSERT_TRUE(waitForText(log_, "shown \"" + name + "\"")) << readFile(log_);

    // The two other copies, then all three assembled while the read's window stays open.
    EXPECT_EQ(client({"open", (folder_ / "read-a.ab1").string()}), "");
    EXPECT_EQ(client({"open", (folder_ / "read-b.ab1").string()}), "");
    ASSERT_EQ(eventually({"count", "fragments"}, "3"), "3") << readFile(log_);
    EXPECT_EQ(client({"select-sequences"}), "");
    EXPECT_EQ(client({"assemble"}), "");
    ASSERT_EQ(eventually({"count", "contigs"}, "1"), "1") << readFile(log_);
    ASSERT_EQ(eventually({"count", "fragments"}, "0"), "0") << "every read joined the contig\n" << readFile(log_);
    const std::vector<std::string> read = {"fragment", name, "of", "contig", "1"};
    auto basesOfTheRead = [&] {
        std::vector<std::string> words{"get", "bases"};
        words.insert(words.end(), read.begin(), read.end());
        return client(words);
    };
    const std::string joined = basesOfTheRead();
    ASSERT_GT(joined.size(), 100u) << readFile(log_);

    // Letters typed in the read's window: the message, and nothing changed.
    const std::string window = windowNamed(name);
    ASSERT_FALSE(window.empty());
    xdotool({"windowactivate", "--sync", window});
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, name), name) << readFile(log_);
    const std::string refusal = "This read belongs to a contig";
    const std::size_t refusals = countOf(readFile(log_), refusal);
    xdotool({"type", "--delay", "60", "gg"});
    ASSERT_TRUE(waitForMore(log_, refusal, refusals)) << "the window took the letters\n" << readFile(log_);
    screenshot("read-window-joins-1.png");
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    // A second letter may have come to a second alert.
    if (!alertOnScreen().empty()) {
        ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    }
    EXPECT_EQ(basesOfTheRead(), joined);

    // The same in the trace window opened from it (Display > Show Chromatogram).
    xdotool({"windowactivate", "--sync", window});
    ASSERT_TRUE(chooseInWindow(name, "Display", "Up", 1, "Show Chromatogram")) << readFile(log_);
    const std::string traceTitle = "{Experimental Data} " + name;
    ASSERT_TRUE(waitForText(log_, "shown \"" + traceTitle + "\"")) << readFile(log_);
    const std::string traceWindow = windowBroughtForward(traceTitle);
    ASSERT_FALSE(traceWindow.empty()) << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, traceTitle), traceTitle) << readFile(log_);
    const std::size_t before = countOf(readFile(log_), refusal);
    xdotool({"type", "a"});
    ASSERT_TRUE(waitForMore(log_, refusal, before)) << "the trace window took the letter\n" << readFile(log_);
    ASSERT_NO_FATAL_FAILURE(answerAlertWithReturn());
    EXPECT_EQ(basesOfTheRead(), joined);

    // Ctrl+Up in the read's window goes up to the read's contig: its editor opens.
    const std::string contig = client({"get", "name", "contig", "1"});
    ASSERT_FALSE(contig.empty());
    const int contigShown = occurrences(log_, "shown \"" + contig + "\"");
    ASSERT_TRUE(activate(window, name));
    xdotool({"key", "--clearmodifiers", "ctrl+Up"});
    ASSERT_TRUE(waitForMore(log_, "shown \"" + contig + "\"", std::size_t(contigShown))) << "no contig editor came\n"
                                                                                           << readFile(log_);
    ASSERT_EQ(eventually({"get", "name", "window", "1"}, contig), contig) << readFile(log_);
    screenshot("read-window-joins-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
