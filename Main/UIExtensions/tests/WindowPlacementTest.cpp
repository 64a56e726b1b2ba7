// Placement of templates by position code, keeping rectangles on a screen, choosing screens, and
// reading one item of a dialog item list.
#include "Main/UIExtensions/WindowPlacement.h"

#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Str(const Rect& r)
{
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

// A main screen of 1200 x 800 and a second one of 1920 x 1080 to its right.
std::vector<ScreenDevice> TwoScreens()
{
    ScreenDevice main{{0, 0, 800, 1200}, {20, 0, 800, 1200}, true};
    ScreenDevice wide{{0, 1200, 1080, 3120}, {0, 1200, 1040, 3120}, false};
    return {main, wide};
}

class WindowPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::SetScreenBounds(Rect{0, 0, 800, 1200});
        SetMainScreenOnly(false);
    }
    void TearDown() override
    {
        SetMainScreenOnly(false);
        Platform::ResetPlatformForTests();
    }
};

TEST_F(WindowPlacement, PositionCodesAgainstAReference)
{
    const Rect window{0, 0, 90, 200}; // 200 wide, 90 high
    const Rect reference{100, 100, 400, 700};
    const struct {
        std::int16_t code;
        const char* expected;
    } cases[] = {{0, "205,300,295,500"},  {2, "205,300,295,500"}, {10, "205,300,295,500"},
                 {1, "10,300,100,500"},   {3, "416,300,506,500"}, {4, "100,300,190,500"},
                 {5, "355,300,445,500"},  {6, "370,300,460,500"}, {7, "100,705,190,905"},
                 {8, "100,-105,190,95"},  {9, "305,105,395,305"}};
    for (const auto& c : cases)
        EXPECT_EQ(Str(PlaceRectAgainst(window, reference, c.code)), c.expected) << "code " << c.code;
    // Halves truncate toward zero, also for negative sums.
    EXPECT_EQ(Str(PlaceRectAgainst(Rect{0, 0, 11, 301}, Rect{-10, -10, 0, 0}, 2)), "-10,-155,1,146");
}

TEST_F(WindowPlacement, KeptTenPixelsInsideTheScreenBelowTheMenuBar)
{
    Rect above{0, 0, 90, 200};
    // Code 1 against the main screen puts the window above it; it comes back below the menu bar.
    EXPECT_TRUE(PlaceRectByCode(&above, nullptr, 1));
    EXPECT_EQ(Str(above), "30,500,120,700");
    Rect centred{0, 0, 90, 200};
    EXPECT_FALSE(PlaceRectByCode(&centred, nullptr, 2));
    EXPECT_EQ(Str(centred), "355,500,445,700");

    Rect farRight{100, 1150, 200, 1350};
    EXPECT_TRUE(KeepRectOnScreen(&farRight));
    EXPECT_EQ(Str(farRight), "100,990,200,1190");
    // Too large for the screen: the top-left corner wins.
    Rect huge{-50, -50, 2000, 3000};
    EXPECT_TRUE(KeepRectOnScreen(&huge));
    EXPECT_EQ(huge.top, 30);
    EXPECT_EQ(huge.left, 10);
}

TEST_F(WindowPlacement, ScreensByOverlapAndByNumber)
{
    const auto screens = TwoScreens();
    Rect bounds{};
    bool isMain = true;
    // Mostly on the second screen.
    ASSERT_TRUE(GetScreenBoundsForRect(Rect{100, 1100, 300, 1500}, screens, &bounds, &isMain));
    EXPECT_EQ(Str(bounds), "0,1200,1040,3120");
    EXPECT_FALSE(isMain);
    ASSERT_TRUE(GetScreenBoundsForRect(Rect{100, 900, 300, 1250}, screens, &bounds, &isMain));
    EXPECT_TRUE(isMain);
    EXPECT_EQ(Str(bounds), "20,0,800,1200");
    // Nowhere on a screen, or empty: the main screen.
    ASSERT_TRUE(GetScreenBoundsForRect(Rect{5000, 5000, 5100, 5100}, screens, &bounds, &isMain));
    EXPECT_TRUE(isMain);
    ASSERT_TRUE(GetScreenBoundsForRect(Rect{}, screens, &bounds, &isMain));
    EXPECT_EQ(Str(bounds), "0,0,800,1200");

    ASSERT_TRUE(GetScreenBoundsByIndex(-1, screens, &bounds, &isMain));
    EXPECT_EQ(Str(bounds), "0,1200,1080,3120");
    EXPECT_FALSE(isMain);
    ASSERT_TRUE(GetScreenBoundsByIndex(1, screens, &bounds, &isMain));
    EXPECT_TRUE(isMain);
    EXPECT_FALSE(GetScreenBoundsByIndex(3, screens, &bounds, &isMain));
    EXPECT_EQ(Str(bounds), "0,0,0,0");

    Rect onSecond{1000, 3000, 1100, 3200};
    EXPECT_TRUE(KeepRectOnScreen(&onSecond, screens));
    EXPECT_EQ(Str(onSecond), "930,2910,1030,3110");

    SetMainScreenOnly(true);
    ASSERT_TRUE(GetScreenBoundsForRect(Rect{100, 1300, 300, 1500}, screens, &bounds, &isMain));
    EXPECT_TRUE(isMain);
    EXPECT_EQ(Str(bounds), "0,0,800,1200");
    EXPECT_FALSE(GetScreenBoundsByIndex(2, screens, &bounds, &isMain));
    EXPECT_TRUE(GetScreenBoundsByIndex(-1, screens, &bounds, &isMain));
    EXPECT_EQ(Str(bounds), "0,0,800,1200");
}

// A window filling the main screen: the whole height, its top third or its lower two thirds,
// inside the screen less the menu bar, 3 pixels and the window's own frame. A window that was
// never shown gets its frame laid out first and is left where it was.
TEST_F(WindowPlacement, WindowsFillTheScreenByLayout)
{
    const Rect start{100, 100, 300, 400};
    const unsigned char title[] = "\x04"
                                  "fill";
    WindowPtr window = NewCWindow(nullptr, &start, title, false, documentProc, nullptr, true, 0);
    ASSERT_NE(window, nullptr);
    Rect filled{};
    EXPECT_FALSE(ComputeWindowFillRect(window, 7, 0, &filled)) << "no seventh screen";
    ASSERT_TRUE(ComputeWindowFillRect(window, 1, 0, &filled));
    EXPECT_FALSE(IsWindowVisible(window));
    Rect content{}, structure{};
    ASSERT_EQ(GetWindowBounds(window, kWindowContentRgn, &content), noErr);
    ASSERT_EQ(GetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
    EXPECT_EQ(Str(content), Str(start)) << "put back where it was";
    const int titleBar = content.top - structure.top, left = content.left - structure.left;
    const int right = structure.right - content.right, bottom = structure.bottom - content.bottom;
    ASSERT_GT(titleBar, 0);
    const int top = 20 + 3, end = 800 - 3 - bottom, height = end - top;
    const struct {
        std::int16_t layout;
        Rect expected;
    } cases[] = {
        {0, Rect{SInt16(top + titleBar), SInt16(3 + left), SInt16(end), SInt16(1197 - right)}},
        {1, Rect{SInt16(top + titleBar), SInt16(3 + left), SInt16(end - 2 * height / 3), SInt16(1197 - right)}},
        {2, Rect{SInt16(top + height / 3 + titleBar), SInt16(3 + left), SInt16(end), SInt16(1197 - right)}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ComputeWindowFillRect(window, -1, c.layout, &filled));
        EXPECT_EQ(Str(filled), Str(c.expected)) << "layout " << c.layout;
    }

    // Placed in a window's frame: a rectangle larger than the screen is cut to fit inside it.
    Rect wide{0, 0, 100, 1500};
    PositionRectInWindow(&wide, window, 2);
    EXPECT_LE(wide.right, 1200 - 3 - right);
    EXPECT_GE(wide.left, 3 + left);
    EXPECT_EQ(wide.bottom - wide.top, 100);
    DisposeWindow(window);
}

class PlacedTemplates : public WindowPlacement {
protected:
    void SetUp() override
    {
        WindowPlacement::SetUp();
        ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    }
};

TEST_F(PlacedTemplates, TemplateBoundsArePlacedInTheResource)
{
    // 'ALRT' 129 is 340 wide and 110 high.
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), 129, nullptr, 2);
    Handle alert = GetResource(FOUR_CHAR_CODE("ALRT"), 129);
    ASSERT_NE(alert, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*alert);
    const auto word = [&](int at) { return int(std::int16_t((bytes[at] << 8) | bytes[at + 1])); };
    EXPECT_EQ(word(0), 345);
    EXPECT_EQ(word(2), 430);
    EXPECT_EQ(word(4), 455);
    EXPECT_EQ(word(6), 770);
    // Placing again starts from the same template, not from the last placement.
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), 129, nullptr, 4);
    alert = GetResource(FOUR_CHAR_CODE("ALRT"), 129);
    bytes = reinterpret_cast<const unsigned char*>(*alert);
    EXPECT_EQ(word(0), 30);
    EXPECT_EQ(word(2), 430);
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), 31999, nullptr, 2); // missing: nothing happens
}

TEST_F(PlacedTemplates, DialogItemInfo)
{
    DitlItemInfo info;
    ASSERT_TRUE(GetDITLItemInfo(129, 1, &info));
    EXPECT_EQ(info.type, 4);
    EXPECT_EQ(Str(info.rect), "75,250,95,320");
    EXPECT_EQ(info.text, "OK");
    ASSERT_TRUE(GetDITLItemInfo(129, 2, &info));
    EXPECT_EQ(info.type, 136);
    EXPECT_EQ(info.text, "^0");
    EXPECT_FALSE(GetDITLItemInfo(129, 3, &info));
    EXPECT_FALSE(GetDITLItemInfo(129, 0, &info));
    EXPECT_FALSE(GetDITLItemInfo(31999, 1, &info));
    EXPECT_TRUE(GetDITLItemInfo(129, 1, nullptr));
}

} // namespace
