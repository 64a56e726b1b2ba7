// The feature naming dialog as a person reaches it: bases dragged over in a read's sequence window,
// the right button on them and New Feature from Selection chosen from the selection's menu. The
// read's features, read over the scripting socket after OK, show what the dialog made: the name
// typed with the markings clicked, or the look and name of the key chosen in the key pop-up.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

namespace {

using namespace ReadweaverProcessTesting;

class ReadweaverFeatureNaming : public ReadweaverToolProcess {
protected:
    static constexpr const char* kDialog = "New Feature";

    // The read's window open, bases 21 to 28 dragged over and the naming dialog asked for. A new
    // user's window has no ruler: the first line of bases lies under the strip (30) and the header
    // (16); its 21st base stands 8 + 20 + 2 columns of 7 pixels in (two group gaps).
    void openNamingDialog(const std::string& shots)
    {
        std::string editor;
        ASSERT_NO_FATAL_FAILURE(openReadWindow(shots, "read-1 first read", kBases, editor));
        ASSERT_TRUE(activate(editor, "read-1"));
        auto [fromX, fromY] = contentPoint(log_, "read-1", 7 * (7 + 20 + 2) + 2, 30 + 16 + 6);
        pointerTo(fromX, fromY);
        // The drag's steps are the test's pace; the menu once the program has handled the release.
        const std::size_t dragged = logMark(log_);
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 8; ++step)
            pointerTo(fromX + 7 * step, fromY);
        xdotool({"mouseup", "1"});
        ASSERT_TRUE(programTookInput(log_, dragged, "mouse up in \"read-1\"", {}));

        pointerTo(fromX + 20, fromY);
        const int opened = occurrences(log_, "menu \"Selection\" open");
        xdotool({"click", "3"});
        ASSERT_TRUE(waitForMore(log_, "menu \"Selection\" open", opened)) << readFile(log_);
        ASSERT_TRUE(walkMenuTo(log_, "Selection", "New Feature from Selection")) << readFile(log_);
        xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(log_, std::string("shown \"") + kDialog + "\"")) << readFile(log_);
        ASSERT_TRUE(activate(shownWindowNamed(kDialog), kDialog));
    }
    // OK, then the read's feature text once it names `name`.
    std::string okAndFeatures(const std::string& name)
    {
        clickAt(kDialog, 339, 218);
        EXPECT_TRUE(windowGone(kDialog)) << readFile(log_);
        std::string features;
        for (int attempt = 0; attempt < 50 && features.find(name) == std::string::npos; ++attempt) {
            features = client({"get", "pFea", "fragment", "1"});
            std::this_thread::sleep_for(200ms); // the look period of this ten-second wait
        }
        return features;
    }
    void quit()
    {
        EXPECT_EQ(eventually({"quit", "discard"}, "", 60s), "") << readFile(log_);
        expectCleanExit();
    }

    static constexpr const char* kBases = "ACGTACGTTTGACCAGGTACCATTGACAACGTACGTTTGACCAGGTACCATTGACAACGT";
};

// The name typed, Underline ticked and Protein Translation clicked among the markings. The dialog's
// items: the name field (80 to 378 across, 44 to 62 down), Underline (80, 124), and the markings
// from 226 across: None 94, Complement 112, Protein Translation 130 down.
TEST_F(ReadweaverFeatureNaming, NewFeatureFromSelectionTakesTheNameAndLookGiven)
{
    ASSERT_NO_FATAL_FAILURE(openNamingDialog("feature-naming"));
    screenshot("feature-naming-1.png");
    clickAt(kDialog, 200, 53);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "30", "my site"});
    clickAt(kDialog, 90, 132);
    // The dialog runs a loop of its own, where the program does not sleep: the picture once it has
    // said it got the last click (the clicks and keys before it queue ahead of it).
    ASSERT_TRUE(clickAndReceived(kDialog, 240, 138));
    screenshot("feature-naming-2.png");
    const std::string features = okAndFeatures("my site");
    EXPECT_NE(features.find("Name : my site"), std::string::npos) << features;
    EXPECT_NE(features.find("From : 21\tTo : 28\t"), std::string::npos) << features;
    EXPECT_NE(features.find("Style : underline, protein translation"), std::string::npos) << features;
    quit();
}

// With the name left as the default key's, choosing CDS in the key pop-up (its list indents the
// keys under their parents) gives the feature CDS's name and look: blue, protein translation.
TEST_F(ReadweaverFeatureNaming, ChoosingAKeyTakesItsNameAndLook)
{
    ASSERT_NO_FATAL_FAILURE(openNamingDialog("feature-naming-key"));
    const std::string at = "menu \"\" at ";
    const int opened = occurrences(log_, "menu \"\" open");
    clickAt(kDialog, 250, 21);
    ASSERT_TRUE(waitForMore(log_, "menu \"\" open", opened)) << readFile(log_);
    bool reached = false;
    for (int press = 0; press < 200 && !reached; ++press) {
        const int before = occurrences(log_, at);
        xdotool({"key", "Down"});
        ASSERT_TRUE(waitForMore(log_, at, before)) << readFile(log_);
        const std::string text = readFile(log_);
        const std::size_t start = text.rfind(at) + at.size();
        std::string item = text.substr(start, text.find('\n', start) - start);
        // The indent is of spaces that do not break (two bytes each in the trace).
        item.erase(0, item.find_first_not_of(" \xC2\xA0"));
        reached = item == "CDS";
    }
    ASSERT_TRUE(reached) << readFile(log_);
    const int chosen = occurrences(log_, "menu \"\" chose ");
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitForMore(log_, "menu \"\" chose ", chosen)) << readFile(log_);
    screenshot("feature-naming-key-1.png");
    // Closed, the pop-up reads "CDS" from its left edge (80 to 377 across, 15 to 33 down): the
    // indent that places the key under its parent in the open menu is not shown there.
    auto [left, top] = contentPoint(log_, kDialog, 84, 19);
    ScreenPixels::XScreen screen;
    ASSERT_TRUE(screen.open());
    const int ink = settledMeasure([&, left = left, top = top] {
        int dark = 0;
        for (unsigned long pixel : screen.pixels(ScreenPixels::Area{left, top, 30, 10}))
            dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 100;
        return dark;
    });
    EXPECT_GT(ink, 30) << "the closed pop-up shows the key after its indent (" << ink << " dark pixels at its left)";
    const std::string features = okAndFeatures("Name : CDS");
    EXPECT_NE(features.find("Name : CDS"), std::string::npos) << features;
    EXPECT_NE(features.find("Color : Blue"), std::string::npos) << features;
    EXPECT_NE(features.find("Style : protein translation"), std::string::npos) << features;
    quit();
}

} // namespace
