// Fitting texts to pixel widths and the font metrics, measured with the platform's fixed test
// font: at size 10 every character is 5 pixels wide, ascent 8, descent 2, leading 1.
#include "Main/UIExtensions/TextFitting.h"

#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Quickdraw.h"

#include <gtest/gtest.h>

namespace {

class TextFittingTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        OpenPort(&port_);
        TextFont(0);
        TextSize(10);
        TextFace(0);
    }
    void TearDown() override
    {
        ClosePort(&port_);
        Platform::ResetPlatformForTests();
    }
    GrafPort port_{};
};

TEST_F(TextFittingTest, MetricsRestoreThePortStyle)
{
    EXPECT_EQ(CurrentLineHeight(), 8 + 2 + 1);
    std::int16_t ascent = 0, descent = 0, leading = 0;
    EXPECT_EQ(GetFontMetrics(0, 20, 0, &ascent, &descent, &leading), 15 + 5 + 1);
    EXPECT_EQ(ascent, 15);
    EXPECT_EQ(descent, 5);
    EXPECT_EQ(GetFontMetrics(0, 20, 0, nullptr, nullptr, nullptr), 21);
    Str255 text;
    StringToPString("abcd", text);
    EXPECT_EQ(MeasurePStringWidth(0, 20, 0, text), 40);
    EXPECT_EQ(port_.txSize, 10); // measuring at 20 did not leave the port at 20
    EXPECT_EQ(StringTextWidth("abcd"), 20);

    TextStyleState saved;
    SaveAndSetTextStyle(&saved, 3, 14, 1, 0);
    EXPECT_EQ(port_.txSize, 14);
    RestoreTextStyle(&saved);
    EXPECT_EQ(port_.txSize, 10);
    EXPECT_EQ(port_.txFont, 0);
}

TEST_F(TextFittingTest, TruncationKeepsWithinTheWidth)
{
    std::string text = "abcdefghij"; // 50 pixels
    EXPECT_EQ(TruncateStringToWidth(text, 22), "abcd");
    EXPECT_EQ(text, "abcd");

    const struct {
        const char* input;
        std::int32_t width;
        const char* expected;
    } periods[] = {{"abcdefghij", 50, "abcdefghij"},
                   {"abcdefghij", 40, "abcde..."},
                   {"abcdefghij", 20, "a..."},
                   {"abcdefghij", 5, "..."},
                   {"ab", 5, "..."}};
    for (const auto& c : periods)
        EXPECT_EQ(TruncatedWithPeriods(c.input, c.width), c.expected) << c.input << " in " << c.width;

    std::string cut = "abcdefghij";
    EXPECT_TRUE(TruncateTextToWidth(cut, 30));
    EXPECT_EQ(cut, "abcde\xC9");
    EXPECT_LE(StringTextWidth(cut), 30);
    Str255 fits;
    StringToPString("abc", fits);
    EXPECT_FALSE(TruncatePStringToWidth(fits, 30));
    EXPECT_EQ(PStringToString(fits), "abc");
}

TEST_F(TextFittingTest, WrappingBreaksAfterTheLastSpace)
{
    using Lines = std::vector<std::pair<std::int16_t, std::int16_t>>;
    // "aaa bbb ccc" is 55 pixels; a line of 30 takes the characters that stay below 30 (five).
    EXPECT_EQ(WrapTextLines("aaa bbb ccc", 30), (Lines{{0, 4}, {4, 4}, {8, 3}}));
    // A line that reaches the end of the text is not broken at its space.
    EXPECT_EQ(WrapTextLines("aaa bbb ccc", 40), (Lines{{0, 4}, {4, 7}}));
    // A first line of 25 pixels holds "aaa " only; the rest use the width.
    EXPECT_EQ(WrapTextLines("aaa bbb ccc", 60, 25), (Lines{{0, 4}, {4, 7}}));
    // A word longer than a line is cut where it stops fitting.
    EXPECT_EQ(WrapTextLines("abcdefghij", 26), (Lines{{0, 5}, {5, 5}}));
    // Not even one character fits: the rest is one last line.
    EXPECT_EQ(WrapTextLines("abc", 3), (Lines{{0, 3}}));
    EXPECT_TRUE(WrapTextLines("", 40).empty());
}

} // namespace
