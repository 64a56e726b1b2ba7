// The feature naming dialog as a person reaches it: bases dragged over in a read's sequence window,
// the right button on them and New Feature from Selection chosen from the selection's menu; the
// name typed, Underline ticked and "Protein Translation" clicked among the markings, then OK. The
// read's features, read over the scripting socket, hold the new feature with that name and look.
#include "Main/App/tests/ReadweaverProcessFixture.h"

namespace {

using namespace ReadweaverProcessTesting;

TEST_F(ReadweaverToolProcess, NewFeatureFromSelectionAsksForItsNameAndLook)
{
    const std::string bases = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACAACGT";
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(openReadWindow("feature-naming", "read-1 first read", bases, editor));
    std::this_thread::sleep_for(500ms);

    // A new user's window has no ruler: the first line of bases lies under the strip (30) and the
    // header (16); its 21st base stands 8 + 20 + 2 columns of 7 pixels in (two group gaps). The
    // drag goes 7 columns on: bases 21 to 28.
    const int first = 7 * (7 + 20 + 2) + 2, y = 30 + 16 + 6;
    auto [fromX, fromY] = contentPoint(log_, "read-1", first, y);
    pointerTo(fromX, fromY);
    xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step)
        pointerTo(fromX + 7 * step, fromY);
    xdotool({"mouseup", "1"});
    std::this_thread::sleep_for(300ms);

    pointerTo(fromX + 20, fromY);
    const int opened = occurrences(log_, "menu \"Selection\" open");
    xdotool({"click", "3"});
    ASSERT_TRUE(waitForMore(log_, "menu \"Selection\" open", opened)) << readFile(log_);
    ASSERT_TRUE(walkMenuTo(log_, "Selection", "New Feature from Selection")) << readFile(log_);
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForText(log_, "shown \"New Feature\"")) << readFile(log_);
    std::this_thread::sleep_for(500ms);
    screenshot("feature-naming-1.png");

    // The dialog's items: the name field (80 to 378 across, 44 to 62 down), Underline (80, 124),
    // and the markings from 226 across: None 94, Complement 112, Protein Translation 130 down.
    clickAt("New Feature", 200, 53);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "30", "my site"});
    clickAt("New Feature", 90, 132);
    clickAt("New Feature", 240, 138);
    std::this_thread::sleep_for(300ms);
    screenshot("feature-naming-2.png");
    clickAt("New Feature", 339, 218);
    ASSERT_TRUE(windowGone("New Feature")) << readFile(log_);

    std::string features;
    for (int attempt = 0; attempt < 50 && features.find("my site") == std::string::npos; ++attempt) {
        features = client({"get", "pFea", "fragment", "1"});
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_NE(features.find("Name : my site"), std::string::npos) << features;
    // It covers the dragged bases, 21 to 28.
    EXPECT_NE(features.find("From : 21\tTo : 28\t"), std::string::npos) << features;
    EXPECT_NE(features.find("Style : underline, protein translation"), std::string::npos) << features;

    EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
    expectCleanExit();
}

} // namespace
