// The colour index table and resource icons, and the controls that set one value, driven by
// mouse events and keys in a headless window: little arrows stepping against their range,
// sliders with their labels, the colour clicker picking from its pop-up.
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/ValueControls.h"

#include "Main/UIExtensions/tests/HeadlessWindowTest.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ColorIndexes, CommandsAndContrast)
{
    const struct {
        long command;
        std::int32_t index;
    } commands[] = {{1029, 0}, {1030, 0}, {1031, 1}, {1034, 4}, {1037, 7}, {1038, 0}};
    for (const auto& c : commands)
        EXPECT_EQ(ColorIndexFromCommand(c.command), c.index) << c.command;

    const struct {
        const char* name;
        RGBColor color;
        std::int32_t text;
    } contrasts[] = {
        {"white", ColorIndexToRGB(1), 8},        {"yellow", ColorIndexToRGB(7), 8},
        {"black", ColorIndexToRGB(0), 1},        {"blue", ColorIndexToRGB(4), 1},
        {"red", ColorIndexToRGB(2), 1},          {"mid grey", {0x8000, 0x8000, 0x8000}, 8},
        {"dark grey", {0x5000, 0x5000, 0x5000}, 1},
    };
    for (const auto& c : contrasts)
        EXPECT_EQ(ContrastingTextColorIndex(c.color), c.text) << c.name;

    RGBColor red;
    ColorIndexToRGB(2, &red);
    EXPECT_TRUE(RGBColorEqual(red, RGBColor{0xDD6B, 0x08C2, 0x06A2}));
    EXPECT_FALSE(RGBColorEqual(red, ColorIndexToRGB(6)));
    EXPECT_EQ(ColorIndexInfo(8).quickDrawColor, blackColor);
    const std::int32_t* list = ColorCommandList();
    EXPECT_EQ(std::count(list, list + 9, 1031), 0); // white is not offered
}

class ValueControls : public HeadlessWindowTest {
protected:
    void TearDown() override
    {
        DisposeMenuBarManager();
        HeadlessWindowTest::TearDown();
    }

    CommandRecorder receiver;
};

TEST_F(ValueControls, IconsFromTheResourcesOrAnEmptyFrame)
{
    const Rect rect{10, 10, 26, 26};
    DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), 198, rect);
    EXPECT_GT(screen.count(Platform::DrawKind::PaintRect), 0u);
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRect), 0u);

    screen.clear();
    DrawResourceIconPlain(FOUR_CHAR_CODE("SICN"), 4321, rect); // missing: the frame only
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRect), 1u);
    EXPECT_EQ(screen.count(Platform::DrawKind::EraseRect), 0u);
    screen.clear();
    DrawResourceIcon(FOUR_CHAR_CODE("SICN"), 4321, rect, true, false, false); // erased and framed
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRect), 1u);
    EXPECT_EQ(screen.count(Platform::DrawKind::EraseRect), 1u);
    screen.clear();
    DrawResourceIcon(FOUR_CHAR_CODE("PICT"), 198, rect, true, false, false); // not an icon type
    EXPECT_EQ(screen.count(Platform::DrawKind::PaintRect), 0u);
    screen.clear();
    DrawResourceIcon(FOUR_CHAR_CODE("SICN"), 198, rect, true, false, true);
    EXPECT_EQ(screen.count(Platform::DrawKind::InvertRect), 1u); // selected

    // An icon only another open resource file holds (a document's, current) is missing: icons
    // come from the application's own file.
    ScratchResourceFile document;
    document.Add(FOUR_CHAR_CODE("SICN"), 4321, std::vector<unsigned char>(32, 0xFF));
    screen.clear();
    DrawResourceIcon(FOUR_CHAR_CODE("SICN"), 4321, rect, true, false, false);
    EXPECT_EQ(screen.count(Platform::DrawKind::FrameRect), 1u);
    EXPECT_EQ(screen.count(Platform::DrawKind::PaintRect), 0u);
}

TEST_F(ValueControls, LittleArrowsStepWithinTheirRangeAndReportEachStep)
{
    CLittleArrows arrows(root.get(), &receiver, 13, 23, 50, 50, kSizeFixed, kSizeFixed);
    arrows.InitLittleArrows(13, 23, 50, 50, nullptr, 9, 0, 10);
    // The upper half is the up arrow.
    const Point up{55, 56}, down{68, 56};
    ClickAt(up, Point{100 + 55, 100 + 56});
    EXPECT_EQ(arrows.GetValue(), 10);
    const UInt32 before = TickCount();
    ClickAt(up, Point{100 + 55, 100 + 56}); // at the maximum: stays, still reported
    EXPECT_EQ(arrows.GetValue(), 10);
    EXPECT_GE(TickCount() - before, 8u);
    ClickAt(down, Point{100 + 68, 100 + 56});
    EXPECT_EQ(arrows.GetValue(), 9);
    EXPECT_EQ(receiver.commands, (std::vector<long>{kLittleArrowsStepped, kLittleArrowsStepped, kLittleArrowsStepped}));
}

TEST_F(ValueControls, LinkedArrowsAndFieldShowOneValue)
{
    auto* field = new CIntegerText(root.get(), &receiver, 40, 16, 10, 50, kSizeFixed, kSizeFixed, -1, false, false,
                                   INT32_MAX, -1000, 1000, 0, true);
    field->SetValue(50);
    CLittleArrows arrows(root.get(), &receiver, 13, 23, 50, 50, kSizeFixed, kSizeFixed);
    arrows.InitLittleArrows(13, 23, 50, 50, nullptr, 0, 0, 10);

    // Linking clamps the field's 50 to the arrows' range and writes it back.
    arrows.SetLinkedIntegerText(field);
    EXPECT_EQ(arrows.GetValue(), 10);
    EXPECT_EQ(field->GetValue(), 10);

    // The field is the master while stepping: a typed 3 steps up to 4 and down to 2.
    const struct {
        const char* name;
        const char* typed;
        ControlPartCode part;
        short value;
    } steps[] = {
        {"up from a typed value", "3", kControlUpButtonPart, 4},
        {"down from a typed value", "3", kControlDownButtonPart, 2},
        {"up at the top stays", "10", kControlUpButtonPart, 10},
        {"down from a number past the range", "70000", kControlDownButtonPart, 10},
    };
    for (const auto& s : steps) {
        field->SetTextCString(s.typed);
        screen.clear();
        arrows.Step(s.part);
        EXPECT_EQ(arrows.GetValue(), s.value) << s.name;
        EXPECT_EQ(field->GetValue(), s.value) << s.name;
    }
    screen.clear();
    arrows.SetValue(7);
    EXPECT_EQ(field->GetTextAsString(), "7");
    EXPECT_GT(screen.ops.size(), 0u) << "the field is drawn at once";

    arrows.Hide();
    EXPECT_FALSE(field->IsVisible());
    arrows.Show();
    EXPECT_TRUE(field->IsVisible());
    arrows.Deactivate();
    EXPECT_FALSE(field->IsActive());
    arrows.Activate();
    EXPECT_TRUE(field->IsActive());

    arrows.SetLinkedIntegerText(nullptr);
    arrows.SetValue(2);
    EXPECT_EQ(field->GetValue(), 7) << "unlinked, the field keeps its own";
}

TEST_F(ValueControls, SlidersClampAndLabelTheirValue)
{
    // Value 5 means five tick marks; the platform clamps the starting value to the minimum.
    CSlider slider(root.get(), &receiver, 144, 20, 20, 100, reinterpret_cast<const unsigned char*>("\x01S"), 5, 60, 100);
    EXPECT_EQ(slider.GetValue(), 60);
    EXPECT_EQ(slider.CachedValue(), 60);
    slider.Show();
    screen.clear();
    slider.DrawLabels(false);
    EXPECT_EQ(WindowTexts(), (std::vector<std::string>{"60", "100"})); // at the minimum: no value label

    screen.clear();
    slider.SetValue(80);
    EXPECT_EQ(WindowTexts(), (std::vector<std::string>{"60", "100", "80"}));
    // Scale (144 - 24) / 40 = 3 pixels a unit: 20 units right of the left edge plus 11, less half
    // the label's width (12 pixels at 6 a character).
    const auto valueLabel = std::find_if(screen.ops.rbegin(), screen.ops.rend(), [](const auto& op) {
        return op.kind == Platform::DrawKind::Text && op.text == "80";
    });
    ASSERT_NE(valueLabel, screen.ops.rend());
    std::int32_t h = 0, v = 0;
    slider.GetOrigin(&h, &v);
    EXPECT_EQ(valueLabel->local.left, 20 + 1 + 60 + 11 - 6);

    const struct {
        const char* name;
        char character;
        short from, to;
    } keys[] = {
        {"right arrow", 29, 80, 81}, {"up arrow", 30, 99, 100}, {"up at the maximum", 30, 100, 100},
        {"left arrow", 28, 61, 60},  {"down at the minimum", 31, 60, 60}, {"tab does nothing", 9, 70, 70},
        {"a letter does nothing", 'a', 70, 70},
    };
    for (const auto& k : keys) {
        slider.SetValue(k.from);
        slider.HandleKeyDown(k.character, 0, nullptr);
        EXPECT_EQ(slider.GetValue(), k.to) << k.name;
        EXPECT_EQ(slider.CachedValue(), k.to) << k.name;
    }

    try {
        CSlidder bad(root.get(), &receiver, 100, 20, 0, 200, nullptr, 0, 0, 10, true, 0x10);
        FAIL() << "a slider without both creation flags was made";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -108);
    }
}

TEST_F(ValueControls, ColourClickersPickFromTheColourMenu)
{
    CreateMenuBarManager(0);
    // The colour menu the application ships, with its commands.
    MenuHandle colours = GetMenu(kColorMenuID);
    ASSERT_NE(colours, nullptr);
    gBetterBartender->AddMenu(colours, kColorMenuID, true, -1);

    CColorClicker clicker;
    clicker.InitColorClicker(root.get(), &receiver, 40, 20, 30, 150);
    clicker.Activate();
    clicker.Show();
    clicker.SetColorIndex(12);
    EXPECT_EQ(clicker.GetColorIndex(), 0);
    screen.clear();
    clicker.SetColorIndex(4);
    EXPECT_EQ(clicker.GetColorCommand(), 1034);
    EXPECT_EQ(clicker.CurrentItem(), 4);
    // The swatch: the frame less the arrow's 11 pixels, inset by 3, painted in blue.
    const auto swatch = std::find_if(screen.ops.begin(), screen.ops.end(), [](const auto& op) {
        return op.kind == Platform::DrawKind::PaintRect && op.global.top == 100 + 150 + 3 &&
               op.global.left == 100 + 30 + 3 && op.global.right == 100 + 30 + 40 - 11 - 3;
    });
    ASSERT_NE(swatch, screen.ops.end());
    EXPECT_EQ(swatch->fore.red, 0);
    EXPECT_GT(swatch->fore.blue, 0);

    // The menu opens with the current item (Blue) under (1, 0) of the pane; a release two items
    // lower picks Magenta, and nothing goes up the chain.
    const Point popPoint{SInt16(100 + 150 + 1), SInt16(100 + 30)};
    ClickAt(Point{SInt16(150 + 5), SInt16(30 + 5)}, Point{SInt16(popPoint.v + 2 * kItemHeight + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(clicker.GetColorIndex(), 6);
    EXPECT_EQ(clicker.GetColorCommand(), 1036);
    EXPECT_TRUE(receiver.commands.empty());
    EXPECT_FALSE(gBetterBartender->IsCommandChecked(1030));
}

TEST_F(ValueControls, AClickerSetBeforeItsWindowIsActiveTakesItsMenuWhenItIs)
{
    // Setting the colour of a clicker in a window not yet active borrowed the colour menu and gave
    // it back by deactivating the clicker for good, so that the window's activation passed it by
    // and every click found no menu (seen in the new-label dialog).
    CreateMenuBarManager(0);
    MenuHandle colours = GetMenu(kColorMenuID);
    ASSERT_NE(colours, nullptr);
    gBetterBartender->AddMenu(colours, kColorMenuID, true, -1);

    root->Deactivate();
    CColorClicker clicker;
    clicker.InitColorClicker(root.get(), &receiver, 40, 20, 30, 150);
    clicker.Show();
    clicker.SetColorIndex(4);
    EXPECT_FALSE(clicker.IsActive());
    root->Activate();
    EXPECT_TRUE(clicker.IsActive());
    const Point popPoint{SInt16(100 + 150 + 1), SInt16(100 + 30)};
    ClickAt(Point{SInt16(150 + 5), SInt16(30 + 5)}, Point{SInt16(popPoint.v + 2 * kItemHeight + 3), SInt16(popPoint.h + 5)});
    EXPECT_EQ(clicker.GetColorIndex(), 6);
}

} // namespace
