// Static texts in a headless window: label panes (same text not redrawn, saved text, string
// lists, the companion highlight), wrapped and markup texts sizing their scroll bounds, the
// platform's static-text control, and rounded borders.
#include "Main/UIExtensions/StaticTexts.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class StaticTexts : public HeadlessWindowTest {
protected:
    std::string Joined() const
    {
        std::string all;
        for (const std::string& text : WindowTexts())
            all += text;
        return all;
    }

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        strings = std::make_unique<ScratchResourceFile>();
    }
    void TearDown() override
    {
        strings.reset();
        HeadlessWindowTest::TearDown();
    }

    std::unique_ptr<ScratchResourceFile> strings;
};

TEST_F(StaticTexts, LabelsRedrawOnlyOnChangeAndFallBackToTheSavedText)
{
    CLabelText label;
    label.InitTextPane(root.get(), nullptr, 200, 20, 10, 10, kSizeFixed, kSizeFixed, true, 999, 10, true, false);
    EXPECT_EQ(label.Font(), 3); // a font the platform lacks gives way to the first it has
    EXPECT_EQ(label.TextRect().left, 2);
    EXPECT_EQ(label.TextRect().right, 200 - 2 - 2);
    label.Show();
    label.SetCString("Reads");
    EXPECT_EQ(Joined(), "Reads");
    screen.clear();
    label.SetCString("Reads"); // the same bytes: nothing drawn
    EXPECT_TRUE(screen.ops.empty());

    label.SaveText();
    label.ClearText();
    EXPECT_EQ(label.Text(), "");
    EXPECT_EQ(Joined(), "Reads"); // the saved text shows while the text is empty
    screen.clear();
    label.DiscardSavedText();
    EXPECT_TRUE(WindowTexts().empty());

    // The companion protocol of pop-up menus: inverted while the menu is open.
    label.SetCString("Colour");
    screen.clear();
    label.HandleCommand(5000);
    EXPECT_TRUE(label.Flags() & CLabelText::kHighlighted);
    EXPECT_EQ(screen.count(Platform::DrawKind::InvertRect), 1u);
    label.HandleCommand(5001);
    EXPECT_FALSE(label.Flags() & CLabelText::kHighlighted);
}

TEST_F(StaticTexts, LabelsFromStringLists)
{
    strings->AddStringList(900, {"one ", "two ", "", "four"});
    CLabelText label;
    label.InitTextPane(root.get(), nullptr, 300, 20, 10, 10, kSizeFixed, kSizeFixed, false, 0, 10, false, false);
    const struct {
        const char* name;
        short first, last;
        const char* text;
    } cases[] = {
        {"a range, skipping the empty entry", 1, 4, "one two four"},
        {"last before first: the first only", 3, 2, ""},
        {"one entry", 2, 2, "two "},
    };
    for (const auto& c : cases) {
        label.SetTextFromSTRList(900, c.first, c.last);
        EXPECT_EQ(label.Text(), c.text) << c.name;
    }
    label.SetTextFromSTR(12345); // missing: empty
    EXPECT_EQ(label.Text(), "");
}

TEST_F(StaticTexts, ScrollingTextsLayOutLinesOrMarkup)
{
    CScrollPane scroller(root.get(), nullptr, 216, 100, 0, 0, kSizeFixed, kSizeFixed, false, true, false);
    SimpleStaticText text(&scroller, nullptr, 200, 100, 0, 0, kSizeFixed, kSizeFixed);
    scroller.SetPanorama(&text);
    text.SetStyle(0, 10, 0);
    text.SetText("A\r\rB");
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"A", "", "B"}));

    // 60 characters of 5 pixels wrap into two lines of the 200-pixel pane; the bounds follow
    // the text (11-pixel lines).
    text.SetText(std::string(39, 'x') + " " + std::string(20, 'y'));
    ASSERT_EQ(text.Lines().size(), 2u);
    text.SetText(std::string(30, 'z') + "\r" + std::string(12, '\r'));
    LongRect bounds;
    text.GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 14 * 11 + 1);
    SInt16 hStep = 0, vStep = 0;
    scroller.GetSteps(&hStep, &vStep);
    EXPECT_EQ(vStep, 11);

    text.SetText("<p>Styled <b>text</b></p>");
    EXPECT_TRUE(text.Lines().empty());
    EXPECT_EQ(text.MarkupHeight(), 12);
    text.GetBounds(&bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 12);

    const struct {
        std::int32_t code, justification;
    } codes[] = {{40, -1}, {42, 1}, {41, 0}, {0, 0}};
    for (const auto& c : codes) {
        text.SetJustification(c.code);
        EXPECT_EQ(text.Justification(), c.justification) << c.code;
    }

    text.SetText("abc");
    text.SetJustification(40);
    text.Show();
    screen.clear();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    text.DrawNow(&everywhere);
    const auto drawnText = std::find_if(screen.ops.begin(), screen.ops.end(),
                                        [](const auto& op) { return op.kind == Platform::DrawKind::Text; });
    ASSERT_NE(drawnText, screen.ops.end());
    EXPECT_EQ(drawnText->text, "abc");
    EXPECT_EQ(drawnText->local.left, 200 - 15); // right-justified
}

TEST_F(StaticTexts, PlatformStaticTextAndRoundedBorders)
{
    CarbonStaticText label(root.get(), nullptr, 200, 20, 10, 10, kSizeFixed, kSizeFixed);
    label.SetText("Consensus \xA5 quality");
    EXPECT_EQ(label.GetText(), "Consensus \xA5 quality");

    CLeBorder square;
    square.InitLeBorder(root.get(), nullptr, 100, 50, 10, 50, kSizeFixed, kSizeFixed);
    square.SetBorderStyle(1, 0, 2, 3);
    LongRect interior;
    square.GetInterior(&interior);
    EXPECT_EQ(interior.left, 1 + 3);
    EXPECT_EQ(interior.right, 100 - 1 - 2);
    square.Show();
    screen.clear();
    const Rect everywhere{-1000, -1000, 1000, 1000};
    square.DrawNow(&everywhere);
    const std::size_t squareLines = screen.count(Platform::DrawKind::Line);
    EXPECT_EQ(squareLines, 4u); // shadow bottom and right, bevel left and top: no arcs

    CLeBorder round;
    round.InitLeBorder(root.get(), nullptr, 100, 50, 10, 120, kSizeFixed, kSizeFixed);
    round.SetBorderStyle(1, 12, 2, 3);
    round.Show();
    screen.clear();
    round.DrawNow(&everywhere);
    // And the two quarter arcs, each a run of short strokes.
    EXPECT_GT(screen.count(Platform::DrawKind::Line), squareLines + 8u);
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRoundRect), 1u);
}

} // namespace
