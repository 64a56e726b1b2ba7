// Styled text markup drawn onto the recording canvas and measured, in the platform's fixed test
// font at size 10: every character 5 pixels wide, line height 11 (12 when measuring heights).
#include "Main/UIExtensions/StyledText.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws marked-up text into a fresh window and checks what reaches the recording canvas, and
// measures the same kind of markup without drawing. The fixture opens the window, makes its port
// current and sets font 0, size 10 and plain face, which the pixel numbers in the tables depend
// on. drawn() turns the canvas's text operations for that port into Drawn records in drawing
// order. The canvas keeps collecting until it is cleared, so a test that draws more than once
// clears it in between.
struct Drawn {
    std::string text;
    SInt16 x, baseline;
    UInt8 face;
};

class StyledTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(&screen);
        // A Rect lists top, left, bottom, right, so this window is 400 pixels high and 600 wide,
        // wider than any column the tests use.
        Rect bounds{50, 50, 450, 650};
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01T"), true, documentProc,
                           kFirstWindowOfClass, false, 0);
        // TextFont, TextSize and TextFace act on the current port, so the window's port has to be
        // made current before them.
        SetPort(GetWindowPort(window));
        TextFont(0);
        TextSize(10);
        TextFace(0);
    }
    void TearDown() override
    {
        // The window goes while its canvas is still installed; the canvas is then detached because
        // it is a member of the fixture and dies with it.
        DisposeWindow(window);
        Platform::SetScreenCanvas(nullptr);
        Platform::ResetPlatformForTests();
    }
    std::vector<Drawn> drawn() const
    {
        std::vector<Drawn> out;
        // An operation gives the box around the text, not the baseline. The test font has a
        // descent of 2 at size 10, so a box ending at 22 gives baseline 20. At other sizes the
        // descent differs and the baseline worked out here would not hold.
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.port == GetWindowPort(window))
                out.push_back({op.text, op.local.left, SInt16(op.local.bottom - 2), op.face});
        return out;
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
};

TEST_F(StyledTextTest, TextsThatAreNotMarkupDrawAndMeasureNothing)
{
    // Markup has to begin the text, after white space at most, and its first element has to be
    // closed. Each text breaks one of these rules or holds nothing at all.
    for (const char* text : {"plain words only", "words before <b>markup</b>", "<b>never closed", "", "  "}) {
        // The -1 values show that a refused text leaves the caller's results as they were.
        std::int32_t height = -1, width = -1;
        EXPECT_FALSE(DrawStyledText(text, 0, 200, 20, TextDrawHandler::kWrap)) << text;
        EXPECT_FALSE(MeasureStyledTextHeight(text, 200, &height)) << text;
        EXPECT_FALSE(MeasureStyledTextWidth(text, &width)) << text;
        EXPECT_EQ(height, -1) << text;
        EXPECT_EQ(width, -1) << text;
    }
    EXPECT_TRUE(drawn().empty());
}

TEST_F(StyledTextTest, HeightsOfParagraphsAndBlocks)
{
    // Each measured line counts 12, and paragraphs in a block are parted by half a line, 6. At
    // width 30 a line holds six characters, so each four-letter word takes a line of its own: 3 *
    // 12 = 36.
    const struct {
        const char* name;
        const char* text;
        std::int32_t width;
        std::int32_t height;
    } cases[] = {
        // The closing paragraph space gives way to the final line.
        {"one word in a paragraph", "<p>word</p>", 100, 12},
        {"two paragraphs in a block", "<div><p>A</p><p>B</p></div>", 100, 12 + 6 + 12},
        {"wrapped onto three lines", "<p>aaaa bbbb cccc</p>", 30, 36},
        {"leading white space before the markup", "  <b>x</b>", 100, 12},
        // A line break in the source is one space: "aaaa bbbb" is 45 pixels and wraps at 30.
        {"line breaks fold to spaces", "<p>aaaa\n\n   bbbb</p>", 30, 24},
    };
    for (const auto& c : cases) {
        std::int32_t height = 0;
        ASSERT_TRUE(MeasureStyledTextHeight(c.text, c.width, &height)) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST_F(StyledTextTest, WidestLines)
{
    // The widest line counts, not the sum of the lines: "abcdef" gives 6 * 5 = 30 although "ab"
    // stands above it. Runs that share a line do add up: 2 + 2 + 1 characters give 25.
    const struct {
        const char* name;
        const char* text;
        std::int32_t width;
    } cases[] = {
        {"paragraphs are lines of their own", "<div><p>ab</p><p>abcdef</p></div>", 30},
        {"runs on one line add up", "<p>ab<span>cd</span>e</p>", 25},
        // Words after the first element are not part of the text.
        {"only the first element counts", "<span>first</span> and more words", 25},
    };
    for (const auto& c : cases) {
        std::int32_t width = 0;
        ASSERT_TRUE(MeasureStyledTextWidth(c.text, &width)) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
    }
}

TEST_F(StyledTextTest, ParagraphsDrawOneAndAHalfLinesApart)
{
    ASSERT_TRUE(DrawStyledText("<div><p>A</p><p>B</p></div>", 10, 210, 20, TextDrawHandler::kWrap));
    const std::vector<Drawn> texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[1].x, 10);
    // Drawing steps by the line height of 11 plus its half in whole pixels, 5, so 16 in all.
    // Measuring the same text counts 12 + 6 between the two lines.
    EXPECT_EQ(texts[1].baseline - texts[0].baseline, 11 + 5);
}

TEST_F(StyledTextTest, AlignedBlocksStayInsideTheColumn)
{
    // "Title" is 25 pixels wide. Centring puts its middle at that of the column, 10 + 100, less
    // half the width in whole pixels, 12, which gives 98. "LongTitleHere" takes 65 pixels in a
    // column of 20; centring would start it left of the column, so it is held at the left edge,
    // 10.
    const struct {
        const char* name;
        const char* text;
        SInt16 left, right;
        SInt16 x;
    } cases[] = {
        {"centred", "<div align=\"center\">Title</div>", 10, 210, 10 + 100 - 12},
        {"right", "<div align=\"right\">Title</div>", 10, 210, 210 - 25},
        {"left", "<div align=\"left\">Title</div>", 10, 210, 10},
        {"centred in a column narrower than the title", "<div align=\"center\">LongTitleHere</div>", 10, 30, 10},
        {"an unknown alignment is ignored", "<div align=\"middle\">Title</div>", 10, 210, 10},
    };
    for (const auto& c : cases) {
        // Without this the operations of the cases before would still be counted and the size
        // check below would fail.
        screen.clear();
        ASSERT_TRUE(DrawStyledText(c.text, c.left, c.right, 20, TextDrawHandler::kAsItComes)) << c.name;
        const std::vector<Drawn> texts = drawn();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].x, c.x) << c.name;
    }
}

TEST_F(StyledTextTest, FacesHoldForTheirSubtreeOnly)
{
    ASSERT_TRUE(DrawStyledText("<p><b>bold <i>both</i></b> plain</p>", 0, 300, 20, TextDrawHandler::kWrap));
    const std::vector<Drawn> texts = drawn();
    ASSERT_EQ(texts.size(), 3u);
    // The space before the inner element belongs to the bold run and the one after the closing
    // tags to the plain run, so no white space is lost where the face changes.
    EXPECT_EQ(texts[0].text, "bold ");
    EXPECT_EQ(texts[0].face, bold);
    EXPECT_EQ(texts[1].text, "both");
    EXPECT_EQ(texts[1].face, bold | italic);
    EXPECT_EQ(texts[2].text, " plain");
    EXPECT_EQ(texts[2].face, normal);
    // One line: each run starts where the one before it ended.
    EXPECT_GT(texts[1].x, texts[0].x);
    EXPECT_GT(texts[2].x, texts[1].x);
    EXPECT_EQ(texts[2].baseline, texts[0].baseline);
    GrafPtr port = nullptr;
    GetPort(&port);
    // Drawing changes face and size on the port itself, so both must be back at the fixture's
    // values afterwards.
    EXPECT_EQ(port->txFace, normal);
    EXPECT_EQ(port->txSize, 10);

    screen.clear();
    ASSERT_TRUE(DrawStyledText("<p><font size=\"20\">big</font><font size=\"x\">same</font></p>", 0, 300, 20, 0));
    // Drawn has no size, so the operations are read directly. A size that is not a number leaves
    // the current one, 10, in force.
    const std::vector<Platform::DrawOp>& ops = screen.ops;
    std::vector<SInt16> sizes;
    for (const auto& op : ops)
        if (op.kind == Platform::DrawKind::Text)
            sizes.push_back(op.size);
    EXPECT_EQ(sizes, (std::vector<SInt16>{20, 10}));
}

TEST_F(StyledTextTest, WrappingAndTruncating)
{
    ASSERT_TRUE(DrawStyledText("<p>aaaa bbbb cccc</p>", 0, 30, 20, TextDrawHandler::kWrap));
    std::vector<Drawn> texts = drawn();
    ASSERT_EQ(texts.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].x, 0);
        // Wrapped lines step by 11 with no paragraph gap: 20, 31, 42.
        EXPECT_EQ(texts[i].baseline, 20 + 11 * SInt16(i));
        EXPECT_LE(texts[i].text.size() * 5, 30u);
        joined += texts[i].text;
    }
    // The space at each break stays in a drawn run, so the runs joined give the whole text again.
    EXPECT_EQ(joined, "aaaa bbbb cccc");

    // A word that does not fit the rest of the line is cut to fit and ends in "...".
    screen.clear();
    ASSERT_TRUE(DrawStyledText("<p>ab<i>cdefghijkl</i></p>", 0, 50, 20, TextDrawHandler::kTruncate));
    texts = drawn();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "cdefg..."); // the 40 pixels left after "ab"
    // "ab" takes 10 pixels, and the cut run starts right after it. Its 40 pixels hold eight
    // characters, five letters and the three periods.
    EXPECT_EQ(texts[1].x, 10);
}

TEST_F(StyledTextTest, TruncatedPlainText)
{
    // Justification is 0 for left, -1 for right and 1 for centred. The column from 100 to 200
    // holds 20 characters, so the 26 letters are cut to 17 and three periods.
    const struct {
        const char* name;
        const char* text;
        std::int32_t justification;
        SInt16 x;
        const char* shown;
    } cases[] = {
        {"left", "abcd", 0, 100, "abcd"},
        {"right", "abcd", -1, 200 - 20, "abcd"},
        {"centred", "abcd", 1, 100 + 50 - 10, "abcd"},
        {"too long is cut with periods", "abcdefghijklmnopqrstuvwxyz", 0, 100, "abcdefghijklmnopq..."},
    };
    for (const auto& c : cases) {
        screen.clear();
        DrawTruncatedText(c.text, 100, 200, 30, c.justification);
        const std::vector<Drawn> texts = drawn();
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].text, c.shown) << c.name;
        EXPECT_EQ(texts[0].x, c.x) << c.name;
        EXPECT_EQ(texts[0].baseline, 30) << c.name;
    }
}

} // namespace
