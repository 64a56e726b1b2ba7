// Framework utilities: clamped geometry, screen fitting, template centring, Pascal strings,
// fonts by partial name, Command-period, the callback sort and the window registry.
#include "Main/Framework/FrameworkUtilities.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// LongRect and LongPoint values are written vertical first: top, left, bottom, right, and v before
// h.
TEST(LongGeometry, ClampingAndEdges)
{
    // The top of -40000 lies below the 16-bit range and stops at -32768, the bottom and right stop
    // at 32767, and the left of 0 passes through. Plain narrowing would wrap 40000 round to
    // -25536.
    LongRect wide{-40000, 0, 40000, 70000};
    Rect narrow;
    LongRectToQDRect(&wide, &narrow);
    EXPECT_EQ(narrow.top, -32768);
    EXPECT_EQ(narrow.left, 0);
    EXPECT_EQ(narrow.bottom, 32767);
    EXPECT_EQ(narrow.right, 32767);

    LongRect a{0, 0, 10, 10}, b{20, 20, 30, 30}, out;
    // The result is the larger of the tops over the smaller of the bottoms, here 20 over 10. The
    // function reports no overlap but still stores those edges, so a caller must go by the return
    // value and not expect a zeroed rectangle.
    EXPECT_FALSE(SectLongRect(&a, &b, &out));
    EXPECT_TRUE(out.top >= out.bottom || out.left >= out.right) << "kept, not zeroed";
    EXPECT_EQ(out.top, 20);

    LongPoint corner{10, 10};
    EXPECT_FALSE(PtInLongRect(&corner, &a)) << "right and bottom edges are outside";
    LongPoint far{50, -5};
    // Pinning moves v from 50 to 10 and h from -5 to 0. The pinned point can therefore fail
    // PtInLongRect on the same rectangle, as the corner above does.
    PinInLongRect(&a, &far);
    EXPECT_EQ(far.v, 10) << "pinning may land on the bottom edge";
    EXPECT_EQ(far.h, 0);
    LongPoint p;
    // The arguments come h first, the reverse of the order in a braced LongPoint.
    SetLongPoint(&p, 3, 4);
    EXPECT_EQ(p.h, 3);
    EXPECT_EQ(p.v, 4);
}

TEST(Screens, ConstrainToBoundsInEveryDirection)
{
    Rect bounds{40, 10, 400, 600};
    Rect huge{0, 0, 1000, 2000};
    EXPECT_TRUE(ConstrainRectToBounds(&huge, &bounds));
    EXPECT_TRUE(EqualRect(&huge, &bounds)) << "a rectangle larger than the bounds becomes the bounds";
    // The return value tells whether the rectangle had to change, so one that already fits gives
    // false.
    Rect inside{50, 20, 60, 30};
    EXPECT_FALSE(ConstrainRectToBounds(&inside, &bounds));
    // The rectangle is moved, not cut: its right edge is 100 past 600, so both sides go left by
    // 100 and the width of 110 is kept (490 to 600).
    Rect offRight{100, 590, 200, 700};
    EXPECT_TRUE(ConstrainRectToBounds(&offRight, &bounds));
    EXPECT_EQ(offRight.right, 600);
    EXPECT_EQ(offRight.left, 490);
}

TEST(Screens, CenteringKeepsTemplatesBelowTheMenuBar)
{
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    // The template is 120 high, so a third of the spare height would be (100 - 120) / 3, or -6,
    // above the screen. The top is held at 21 instead.
    Platform::SetScreenBounds(Rect{0, 0, 100, 1024});  // a short screen: a third of the way would be too high
    SInt16 top = CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), 151);
    EXPECT_EQ(top, 21);
    Platform::SetScreenBounds(Rect{0, 0, 768, 1024});
    // Centring the same template again starts from its size and not from the place the first call
    // gave it: (768 - 120) / 3 is 216 and (1024 - 380) / 2 is 322.
    top = CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), 151);
    Handle alrt = GetResource(FOUR_CHAR_CODE("ALRT"), 151);
    // The new position is written into the loaded resource, so a window made from it later opens
    // there. Its first four bytes are top and left with the high byte first, put together by hand
    // so that the test doesn't depend on the machine's byte order.
    auto* bytes = reinterpret_cast<unsigned char*>(*alrt);
    EXPECT_EQ(SInt16((bytes[0] << 8) | bytes[1]), top);
    EXPECT_EQ(top, (768 - 120) / 3);
    SInt16 left = SInt16((bytes[2] << 8) | bytes[3]);
    EXPECT_EQ(left, (1024 - 380) / 2);
    try {
        CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), 31999);
        FAIL() << "a missing template throws";
    } catch (const CException& e) {
        EXPECT_EQ(e.code, resNotFound);
    }
    Platform::ResetPlatformForTests();
}

TEST(PascalStrings, CutAtTheirLimits)
{
    Str255 text;
    std::string longText(300, 'x');
    // Index 254 is the 255th character and the last that fits. It lands in text[255] because byte
    // 0 holds the length.
    longText[254] = 'y';
    CStringToPString(text, longText.c_str());
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(text[255], 'y');
    // A null C string gives an empty Pascal string.
    CStringToPString(text, nullptr);
    EXPECT_EQ(text[0], 0);
    // With 250 characters in place, 5 of the 7 appended ones fit: b to f fill bytes 251 to 255,
    // and g and h are dropped.
    CStringToPString(text, std::string(250, 'a').c_str());
    Str255 more;
    CStringToPString(more, "bcdefgh");
    AppendPString(text, more);
    EXPECT_EQ(text[0], 255);
    EXPECT_EQ(text[255], 'f') << "only five characters fit";
    EXPECT_EQ(EmptyPString()[0], 0);
}

TEST(Fonts, ExactPartialAndUnknownNames)
{
    Platform::ResetPlatformForTests();
    EXPECT_EQ(GetFontNumberFromCString("Helv"), kFontIDHelvetica) << "found by containment";
    EXPECT_EQ(GetFontNumberFromCString("Monaco"), kFontIDMonaco);
    // Since 0 is a real font number, the lookup reports an unknown name as -1. Callers must test
    // for -1 and not for zero.
    EXPECT_EQ(GetFontNumberFromCString("Chicago"), 0) << "the system font is 0 and found";
    EXPECT_EQ(GetFontNumberFromCString("Zapfino"), -1);
    // Here 0 also stands for a name that was not found, so the result can't be told from the
    // system font.
    EXPECT_EQ(GetFontNumberSimple("Helv"), 0) << "the simple lookup knows exact names only";
    EXPECT_EQ(GetFontNumberByName(nullptr), -1);
}

TEST(Keyboard, CommandPeriodIsFoundAndFlushesKeys)
{
    Platform::ResetPlatformForTests();
    EventRecord key{};
    key.what = keyDown;
    key.message = '.';
    key.modifiers = cmdKey;
    EXPECT_TRUE(IsCommandPeriod(&key));
    key.modifiers = 0;
    EXPECT_FALSE(IsCommandPeriod(&key));
    key.modifiers = cmdKey;
    // The queue holds Command-period, a plain key and a click, in that order. Finding the first
    // removes both key-downs, so the next event fetched is the click.
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    ASSERT_EQ(PostEvent(keyDown, 'a'), noErr);
    ASSERT_EQ(PostEvent(mouseDown, 0), noErr);
    EXPECT_TRUE(CommandPeriodPending());
    EventRecord rest;
    ASSERT_TRUE(GetNextEvent(everyEvent, &rest));
    EXPECT_EQ(rest.what, mouseDown) << "every key-down went, the click stays";
    EXPECT_FALSE(CommandPeriodPending());

    // This sets the state of a key directly and posts no event; IsKeyPressed reads that state.
    Platform::SetKeyDown(kVK_Shift, true);
    EXPECT_TRUE(IsKeyPressed(kVK_Shift));
    EXPECT_FALSE(IsKeyPressed(kVK_Command));
    Platform::ResetPlatformForTests();
}

TEST(SortByCallbacks, SortsAnySizeAndCallsNothingForOne)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated. With 200
    // values drawn from 50 numbers, equal elements are certain to occur.
    std::mt19937 random(7);
    for (long count : {0L, 1L, 2L, 11L, 12L, 200L}) {
        std::vector<int> values(static_cast<std::size_t>(count));
        for (int& v : values)
            v = int(random() % 50);
        int calls = 0;
        // The sort never sees the array. It works on indexes from 0 and hands this pointer back to
        // both callbacks, which do the comparing and swapping.
        struct Data {
            std::vector<int>* values;
            int* calls;
        } data{&values, &calls};
        SortByCallbacks(
            count,
            [](long i, long j, void* d) -> long {
                auto* s = static_cast<Data*>(d);
                ++*s->calls;
                // The sign of the difference gives the order. Values stay between 0 and 49, so the
                // subtraction can't overflow.
                return (*s->values)[std::size_t(i)] - (*s->values)[std::size_t(j)];
            },
            [](long i, long j, void* d) { std::swap((*static_cast<Data*>(d)->values)[std::size_t(i)], (*static_cast<Data*>(d)->values)[std::size_t(j)]); },
            &data);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << count;
        // Only comparisons are counted, not swaps.
        if (count <= 1) {
            EXPECT_EQ(calls, 0);
        }
    }
}

TEST(WindowRegistry, OnlyRegisteredFrameworkWindowsAreFound)
{
    Platform::ResetPlatformForTests();
    Rect bounds{100, 100, 200, 200};
    WindowPtr platformWindow = NewWindow(nullptr, &bounds, nullptr, false, documentProc, kFirstWindowOfClass, false, 0);
    auto* object = reinterpret_cast<CWindow*>(0x1234);  // never dereferenced by the registry
    EXPECT_EQ(FindWindowObject(platformWindow), nullptr);
    RegisterWindowObject(platformWindow, object);
    EXPECT_EQ(GetWindowKind(platformWindow), kFrameworkWindowKind);
    EXPECT_EQ(FindWindowObject(platformWindow), object);
    // The entry is removed by object while the platform window lives on, so a later lookup on that
    // window must give null.
    UnregisterWindowObject(object);
    EXPECT_EQ(FindWindowObject(platformWindow), nullptr) << "a destroyed object is never handed out";
    // The number equals the old object's address, so a lookup that merely cast the reference
    // constant would return a dead object here.
    SetWRefCon(platformWindow, 0x1234);
    EXPECT_EQ(FindWindowObject(platformWindow), nullptr) << "a reference constant is not an address";
    Platform::ResetPlatformForTests();
}

TEST(Memory, ReleaseHelpersClearFirst)
{
    Handle block = NewBlock(16);
    ASSERT_NE(block, nullptr);
    DisposeBlockAndClear(&block);
    EXPECT_EQ(block, nullptr);
    Handle notResource = NewHandle(4);
    // The helper clears the caller's variable, so a second copy is needed to check the block
    // afterwards and to dispose of it.
    Handle keep = notResource;
    ReleaseResourceAndClear(&notResource);
    EXPECT_EQ(notResource, nullptr);
    EXPECT_TRUE(IsValidHandle(keep)) << "a handle that is no resource is left alone";
    DisposeHandle(keep);
}

}  // namespace
