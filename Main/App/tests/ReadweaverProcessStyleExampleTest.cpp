// The style example of the default feature style editor as a person reaches it: Preferences, the
// Feature, Motif page, its position tag for the RNA form ticked, Default Feature Styles. The
// example shows the sample strand between its flanks on its first line; its second line holds the
// position tag at the left (a tag is on) and, under the strand, the second line of the chosen
// display (none for No marking, the complementary strand for Complement). The first line fits
// the example's 134 pixels, its last flank whole. Judged by the X
// server's pixels of the example.
#include "Main/App/tests/ReadweaverProcessFixture.h"

#include "Platform/Screen/tests/ScreenPixels.h"

#include <algorithm>
#include <vector>

namespace {

using namespace ReadweaverProcessTesting;
using namespace std::chrono_literals;

class StyleExample : public ReadweaverPreferencesRoad {
protected:
    static constexpr const char* kEditor = "Default Feature Styles";
    // The example (item 15) lies at 404, 100 in the editor's content, 134 by 40. Its first line
    // stands on row 14, its second 11 rows lower; the strand starts right of "91 XXX", at
    // about 6 letters of the 9-point monospaced face.
    static constexpr int kLeft = 404, kTop = 100, kWidth = 134, kHeight = 40;
    static constexpr int kStrandStart = 32;
    // The category list's rows are 18 high from 11 down; Feature, Motif is the fourteenth.
    static constexpr int kFeatureRowMiddle = 11 + 13 * 18 + 9;

    struct Ink {
        int firstLine = 0;  // rows 4 to 16
        int tag = 0;        // second line, left of the strand
        int secondLine = 0; // second line, under the strand
        int lastFlank = 0;  // first line, the 20 columns that end at its last inked one
        int atFrame = 0;    // first line, the last column inside the frame: a cut letter
    };

    // The example's dark pixels, inside its patterned frame.
    Ink exampleInk()
    {
        ScreenPixels::XScreen screen;
        EXPECT_TRUE(screen.open());
        const auto [x, y] = contentPoint(log_, kEditor, kLeft, kTop);
        const std::vector<unsigned long> pixels = screen.pixels({x, y, kWidth, kHeight});
        Ink ink;
        if (pixels.size() != std::size_t(kWidth * kHeight))
            return ink;
        std::vector<int> firstLineColumns(std::size_t(kWidth), 0);
        for (int row = 2; row < kHeight - 2; ++row)
            for (int column = 2; column < kWidth - 2; ++column) {
                const unsigned long pixel = pixels[std::size_t(row * kWidth + column)];
                const int sum = int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
                if (sum > 600)
                    continue;
                if (row >= 4 && row <= 16) {
                    ++ink.firstLine;
                    ++firstLineColumns[std::size_t(column)];
                    if (column == kWidth - 3)
                        ++ink.atFrame;
                }
                else if (row >= 17 && row <= 28)
                    ++(column < kStrandStart - 4 ? ink.tag : ink.secondLine);
            }
        // Where the line ends depends on the font's letter width; the last flank ("XXXX") is
        // what stands in its last 20 columns.
        int last = kWidth - 3;
        while (last > 0 && firstLineColumns[std::size_t(last)] == 0)
            --last;
        for (int column = std::max(0, last - 19); column <= last; ++column)
            ink.lastFlank += firstLineColumns[std::size_t(column)];
        return ink;
    }
};

TEST_F(StyleExample, TheDefaultStyleEditorShowsTheSampleStrandItsSecondLineAndThePositionTag)
{
    launch({"RW_SCREENSHOT=" + screenshotPath("style-example").string()});
    const std::string window = projectWindow();
    ASSERT_FALSE(window.empty()) << readFile(log_);

    ASSERT_TRUE(openPreferencesAt(window, kFeatureRowMiddle)) << readFile(log_);
    const std::string preferences = windowNamed("Preferences");
    // The page's check box for the RNA form (item 4), then its button (item 6); the page area
    // starts at 180, 10.
    clickAt("Preferences", 180 + 60, 10 + 183);
    clickAt("Preferences", 180 + 120, 10 + 242);
    ASSERT_TRUE(waitForText(log_, "shown \"Default Feature Styles\"")) << readFile(log_);
    const std::string editor = windowNamed(kEditor);
    xdotool({"windowactivate", "--sync", editor});

    // No marking: one line of strand, and on the second line only the tag.
    ASSERT_TRUE(clickAndWait(kEditor, 250, 243));
    const Ink plain = exampleInk();
    screenshot("style-example-1.png");
    EXPECT_GT(plain.firstLine, 40) << "no sample strand";
    // The first line ends on its whole last flank, inside the frame (before, "91  XXXX" and the
    // strand left room for one X of the last "XXXX", cut by the frame).
    EXPECT_GT(plain.lastFlank, 30) << "the last flank is not shown";
    EXPECT_EQ(plain.atFrame, 0) << "the first line runs into the frame";
    EXPECT_GT(plain.tag, 8) << "the position tag is on for the RNA form, yet not shown";
    EXPECT_EQ(plain.secondLine, 0) << "a second line without a display that asks for one";

    // Complement: the complementary strand under the strand.
    ASSERT_TRUE(clickAndWait(kEditor, 250, 263));

    const Ink complement = exampleInk();
    screenshot("style-example-2.png");
    EXPECT_GT(complement.firstLine, 40);
    EXPECT_GT(complement.tag, 8);
    EXPECT_GT(complement.secondLine, 40) << "the complementary strand is not shown";

    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone(kEditor)) << readFile(log_);
    xdotool({"windowactivate", "--sync", preferences});
    xdotool({"key", "Escape"});
    ASSERT_TRUE(windowGone("Preferences")) << readFile(log_);
    xdotool({"windowactivate", "--sync", window});
    xdotool({"key", "--clearmodifiers", "ctrl+q"});
    expectCleanExit();
}

} // namespace
