// The clipboard: puts and gets through the scrap, its window refreshed when another
// application changed the scrap while this one was in the background, and the get-data and
// set-data events.
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CPanorama.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/DescriptorHelpers.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a CClipboard inside a started application and checks it from two sides: through its own put
// and get calls, and through the scrap as another application would leave it. Each test gets a
// fresh clipboard from SetUp, and elsewhere() replaces the scrap without telling it. Once the
// window is showing, such a change is looked for on Resume, so the refresh test makes it between
// Suspend and Resume. The get-data and set-data events go straight to DoGetData and DoSetData
// rather than through the event loop.
class Clipboard : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        clipboard = new CClipboard(app, true);
    }
    void TearDown() override
    {
        // The clipboard was built on app, so it must go before stopApplication ends the
        // application.
        delete clipboard;
        stopApplication();
    }
    // Another application puts text on the scrap.
    static void elsewhere(const std::string& text)
    {
        // Clearing comes before GetCurrentScrap because a scrap reference taken earlier no longer
        // stands for the current scrap afterwards.
        ClearCurrentScrap();
        ScrapRef scrap = nullptr;
        GetCurrentScrap(&scrap);
        PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), 0, Size(text.size()), text.data());
    }
    static std::string textOf(const AEDesc& desc)
    {
        // The size is asked for first and the string made exactly that long, so the copy needs no
        // terminator and an empty descriptor gives an empty string.
        std::string s(std::size_t(AEGetDescDataSize(&desc)), '\0');
        AEGetDescData(&desc, s.data(), Size(s.size()));
        return s;
    }

    // Stays null if the assertion in SetUp fails; gtest still runs TearDown then, and deleting
    // null does nothing.
    CClipboard* clipboard = nullptr;
};

TEST_F(Clipboard, PutsAndGets)
{
    // Text is put there first so that the size of 0 below shows the old text was removed, not that
    // the scrap happened to start empty.
    elsewhere("old");
    clipboard->PutPString(reinterpret_cast<const unsigned char*>("\x00"));
    EXPECT_EQ(clipboard->GetDataSize(FOUR_CHAR_CODE("TEXT")), 0) << "an empty string leaves an empty scrap";

    // A Pascal string holds at most 255 characters, so 45 of these 300 cannot fit: the call
    // answers false yet still fills the string to its limit.
    elsewhere(std::string(300, 'x'));
    Str255 text;
    EXPECT_FALSE(clipboard->GetPString(text)) << "only part of the text fits";
    EXPECT_EQ(text[0], 255);
    // The first byte is the length, 5; the hex escape ends at the h, which is not a hex digit.
    clipboard->PutPString(reinterpret_cast<const unsigned char*>("\x05hello"));
    EXPECT_FALSE(clipboard->GetPString(text)) << "fewer than the 255 bytes asked for";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "hello");
    char buffer[5];
    // The same five bytes that made GetPString answer false give true here, because exactly five
    // are asked for. A false answer therefore means a different length, not that nothing was
    // copied.
    EXPECT_TRUE(clipboard->GetText(buffer, 5));
    Handle block = nullptr;
    EXPECT_FALSE(clipboard->GetDataBlock(FOUR_CHAR_CODE("PICT"), &block));
    EXPECT_EQ(block, nullptr);
}

// The rows expect a refresh only when the scrap has grown: from 5 bytes to 14 the window follows,
// from 14 to 14 it does not although the letters differ, and from 14 down to 5 it does not either.
TEST_F(Clipboard, TheWindowFollowsChangesMadeElsewhere)
{
    elsewhere("first");
    clipboard->ShowClipboard();
    auto* shown = dynamic_cast<CEditText*>(clipboard->GetContentPane());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTextAsString(), "first");

    struct Step {
        const char* name;
        const char* text;
        bool refreshed;
    } const steps[] = {
        {"a longer text elsewhere refreshes the window", "second, longer", true},
        {"the same size does not", "SECOND, LONGER", false},
        {"a shorter one does not", "short", false},
    };
    // Refreshed is told by what the window shows: the address of a new pane may be the address of
    // the deleted one, so comparing them would pass only where the allocator never reuses memory.
    std::string showing = "first";
    // The rows share one clipboard and build on each other, so their order matters: each compares
    // its size with what the earlier rows left.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        clipboard->Suspend();
        elsewhere(s.text);
        clipboard->Resume();
        // Fetched again in each row, since a refresh may have deleted the pane found before it.
        auto* pane = dynamic_cast<CEditText*>(clipboard->GetContentPane());
        ASSERT_NE(pane, nullptr);
        // Without a refresh the expected text carries over, so the last two rows both still expect
        // "second, longer".
        if (s.refreshed)
            showing = s.text;
        EXPECT_EQ(pane->GetTextAsString(), showing);
    }

    // Kept from before the close, so that the same pointer can show both that the window was
    // hidden rather than deleted and that it is reused.
    CWindow* window = clipboard->GetWindow();
    EXPECT_TRUE(clipboard->RequestClose(false));
    EXPECT_FALSE(clipboard->IsWindowShown());
    EXPECT_FALSE(window->IsVisible());
    clipboard->ShowClipboard();
    EXPECT_EQ(clipboard->GetWindow(), window) << "the same window comes back";
    EXPECT_TRUE(window->IsVisible());
}

// The main application makes its clipboard without a window; showing it makes the window then.
// Show Clipboard used to show nothing there.
TEST_F(Clipboard, AClipboardWithoutAWindowGetsOneWhenShown)
{
    auto* bare = new CClipboard(app, false);
    EXPECT_EQ(bare->GetWindow(), nullptr);
    // The scrap is filled after the clipboard is made, so the text can reach the pane only if
    // showing the window reads the scrap at that moment.
    elsewhere("from elsewhere");
    bare->ShowClipboard();
    ASSERT_NE(bare->GetWindow(), nullptr);
    EXPECT_TRUE(bare->GetWindow()->IsVisible());
    EXPECT_TRUE(bare->IsWindowShown());
    auto* shown = dynamic_cast<CEditText*>(bare->GetContentPane());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTextAsString(), "from elsewhere");
    delete bare;
}

TEST_F(Clipboard, GetAndSetDataEvents)
{
    elsewhere("plain text");
    struct Case {
        const char* name;
        DescType requested;  // 0: no 'rtyp'
        OSErr error;
        long items;
    } const cases[] = {
        {"without a requested type a plain-text scrap answers its text", 0, noErr, 1},
        {"text asked for", FOUR_CHAR_CODE("TEXT"), noErr, 1},
        {"a picture the scrap does not hold", FOUR_CHAR_CODE("PICT"), -10009, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppleEvent event;
        ASSERT_EQ(AECreateAppleEvent(kAECoreSuite, kAEGetData, nullptr, 0, 0, &event), noErr);
        // A row with 0 leaves the parameter out altogether, which differs from sending a type of
        // zero.
        if (c.requested) {
            DescType type = c.requested;
            AEPutParamPtr(&event, keyAERequestedType, typeType, &type, sizeof type);
        }
        AEDesc result;
        // Made empty before the call, so disposing of it below is valid even when DoGetData throws
        // before filling it.
        AEInitializeDesc(&result);
        OSErr error = noErr;
        // DoGetData reports failure by throwing, so the code is caught here and compared like a
        // returned error; a call that returns leaves noErr.
        try {
            clipboard->DoGetData(&event, &result);
        } catch (const CException& e) {
            error = e.code;
        }
        EXPECT_EQ(error, c.error);
        if (error == noErr) {
            long count = 0;
            CountItems(&result, &count);
            EXPECT_EQ(count, c.items);
            AEDesc first;
            // The answer is a list counted from 1, and the wild card takes the item in its stored
            // type without coercion. The item is a copy with its own storage, hence its separate
            // disposal.
            GetNthDesc(&result, 1, typeWildCard, &first);
            EXPECT_EQ(textOf(first), "plain text");
            AEDisposeDesc(&first);
        }
        AEDisposeDesc(&result);
        AEDisposeDesc(&event);
    }

    AppleEvent set;
    ASSERT_EQ(AECreateAppleEvent(kAECoreSuite, kAESetData, nullptr, 0, 0, &set), noErr);
    const char value[] = "from a script";
    // The size leaves out the terminating zero: 14 bytes in the array, 13 sent, which is the
    // length read back below.
    AEPutParamPtr(&set, keyAEData, typeText, value, Size(sizeof value - 1));
    AEDesc ignored;
    AEInitializeDesc(&ignored);
    clipboard->DoSetData(&set, &ignored);
    AEDisposeDesc(&set);
    char back[13];
    EXPECT_TRUE(clipboard->GetText(back, 13));
    EXPECT_EQ(std::string(back, 13), "from a script");
}

}  // namespace

namespace {

// The window is a scroll pane with both bars and a size box: the bars lie along the window's
// right and bottom edges, shown, whatever the size the pane was made at before it was fitted.
TEST_F(Clipboard, TheWindowHasBothScrollBarsAlongItsEdges)
{
    elsewhere("text");
    clipboard->ShowClipboard();
    CWindow* window = clipboard->GetWindow();
    ASSERT_NE(window, nullptr);
    Rect content{};
    window->GetContentBounds(&content);
    const SInt16 width = SInt16(content.right - content.left), height = SInt16(content.bottom - content.top);
    // The content pane is the text inside the scroll pane, so the scroll pane is its enclosure. A
    // missing pane gives null here and is caught by the next assertion.
    auto* scroller = dynamic_cast<CScrollPane*>(clipboard->GetContentPane() ? clipboard->GetContentPane()->GetEnclosure() : nullptr);
    ASSERT_NE(scroller, nullptr);
    for (CScrollBar* bar : {scroller->GetHorizontalBar(), scroller->GetVerticalBar()}) {
        ASSERT_NE(bar, nullptr);
        ControlHandle control = bar->GetMacControl();
        ASSERT_NE(control, nullptr);
        Rect bounds{};
        GetControlBounds(control, &bounds);
        SCOPED_TRACE(bar == scroller->GetHorizontalBar() ? "horizontal" : "vertical");
        EXPECT_TRUE(IsControlVisible(control));
        EXPECT_TRUE(bar->IsShown());
        // A control can count as visible and still be clipped to nothing, so the aperture is
        // measured as well.
        LongRect aperture{};
        bar->GetAperture(&aperture);
        EXPECT_GT(aperture.right - aperture.left, 10) << "the bar is clipped away";
        EXPECT_GT(aperture.bottom - aperture.top, 10) << "the bar is clipped away";
        if (bar == scroller->GetHorizontalBar()) {
            EXPECT_NEAR(bounds.bottom, height, 1);  // over the window's edge line, as bars are
            // Catches a bar left at an earlier, smaller size: in a window 300 wide it must be
            // longer than 150.
            EXPECT_GT(bounds.right - bounds.left, width / 2);
        } else {
            EXPECT_NEAR(bounds.right, width, 1);
            EXPECT_GT(bounds.bottom - bounds.top, height / 2);
        }
    }
}

}  // namespace
