// Finding bases in a sequence window as a person does it: the read's window opened with a double
// click, Project > Find Bases… chosen with the mouse and the arrow keys, the pattern typed into
// the dialog, Return for Find Next and Escape for Done; the letter typed next replaces what was
// found, and Ctrl+G (Find Again) goes on to the next match. Each change is read back over the
// scripting socket. Between the two, Project > Edit Features… over the found bases: New makes a
// feature on them.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include <chrono>
#include <thread>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

// The Feature Editor's New button.
constexpr int kFeatureNewLeft = 47, kFeatureNewTop = 302;

TEST_F(ReadweaverToolProcess, FindBasesSelectsTheMatchAndFindAgainTheNextOne)
{
    const std::string original = "ACGTGAATTCAAGAATTCGGTTACCA";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("find-bases", "read-1 a read with two EcoRI sites", original, editor));

    // From the bottom of the Project menu in a sequence window: Edit Features, Feature Listings,
    // then Find Bases (Find Again stays off until a find dialog has been used).
    openMenu("read-1", "Project");
    for (int step = 0; step < 3; ++step)
        xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "menu \"Project\" chose Find Bases")) << readFile(log_);
    ASSERT_TRUE(waitForText(log_, "shown \"Find Bases\"")) << readFile(log_);
    screenshot("find-bases-1.png");
    xdotool({"type", "--delay", "40", "gaattc"});
    xdotool({"key", "Return"});
    xdotool({"key", "Escape"});
    // The socket answers once the modal dialog has gone; the bases are as they were.
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, original), original) << readFile(log_);

    // The match at bases 5 to 10 is selected: the Feature Editor's New puts a feature on them.
    xdotool({"windowactivate", "--sync", editor});
    const std::string dialog = "Features from \"read-1\"";
    ASSERT_NO_FATAL_FAILURE(openFeatureEditor("read-1", dialog));
    ASSERT_TRUE(clickAndReceived(dialog, kFeatureNewLeft, kFeatureNewTop));
    // The editor runs a loop of its own: the picture is the X server's.
    run({(fs::path(RW_BINARY_DIR) / "tools/rwrootshot").string(), screenshotPath("find-bases-feature").string()});
    ASSERT_TRUE(keyAndWait(dialog, "Return"));
    ASSERT_TRUE(windowGone(dialog)) << readFile(log_);
    const std::string features = client({"get", "pFea", "fragment", "1"});
    EXPECT_NE(features.find("From : 5\tTo : 10\t"), std::string::npos) << "New did not start on the selected bases\n" << features;

    // The found bases are still selected: a letter typed replaces them.
    xdotool({"windowactivate", "--sync", editor});
    xdotool({"type", "n"});
    const std::string first = "ACGTNAAGAATTCGGTTACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, first), first) << readFile(log_);

    // Find Again goes on after the selection to the second site.
    xdotool({"key", "--clearmodifiers", "ctrl+g"});
    xdotool({"type", "w"});
    const std::string second = "ACGTNAAWGGTTACCA";
    EXPECT_EQ(eventually({"get", "bases", "fragment", "1"}, second), second) << readFile(log_);
    screenshot("find-bases-2.png");

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
