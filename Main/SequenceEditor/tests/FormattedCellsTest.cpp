// The document base, the stepped scroll pane, the formatted cells and their ruler, driven through
// the application's event queue as a person drives them: clicks on the ruler's buttons and its
// margin markers, the window commands of the document, arrow and page clicks on a stepped bar.
#include "Main/SequenceEditor/CCellsFormatted.h"
#include "Main/SequenceEditor/CCellsRulerPane.h"
#include "Main/Documents/CDiscreteScrollPane.h"
#include "Main/Documents/CDocumentExt.h"

#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Replaces the base's Reformat without calling it, so a request for a new layout is only counted.
// The tests compare this count before and after an action to show that it asked for exactly one
// reformat, or for none.
class CountingCells : public CCellsFormatted {
public:
    using CCellsFormatted::CCellsFormatted;
    void Reformat() override { ++reformats; }
    int reformats = 0;
};

// A document with a window: the cells under a ruler strip, as the sequence editor lays them out.
class CellsDocument : public CDocumentExt {
public:
    // The cells must exist before the ruler, because InitRulerPane takes them as the pane the
    // ruler works on. The window's content is 400 high (60 to 460) and 700 wide, so cells of 700
    // by 360 placed at v 40 fill what the ruler strip leaves. The ruler is made here but not
    // attached: it becomes the tool pane only when a test passes it to SetToolPane.
    explicit CellsDocument(const CellTextFormat& format = CellTextFormat{}, std::uint16_t flags = 0)
    {
        Rect bounds{60, 60, 460, 760};
        window_ = new CWindow(&bounds, true, documentProc, false, true, this);
        cells = new CountingCells(window_, this, this, 700, 360, 0, 40, kSizeElastic, kSizeElastic, format, flags);
        ruler = new CCellsRulerPane;
        ruler->InitRulerPane(window_, this, cells);
        SetMainPane(cells);
    }
    CountingCells* cells = nullptr;
    CCellsRulerPane* ruler = nullptr;
};

// Where the measure's unit 0 is: half the left page margin left of the page, when the margins fit.
std::int32_t MeasureZero(CDocumentExt& document)
{
    // The result is zero or negative, in pixels from the page's left edge: a left margin of 72
    // puts unit 0 at -36. Tests add a multiple of the unit's width to it to find where a number
    // belongs.
    CLayoutPrinting& printing = document.GetLayoutPrinting();
    return printing.MarginsFit() ? -printing.GetMargins()[1] / 2 : 0;
}

// The fixture for the tests below. It runs a real application loop, so clicks go through the event
// queue and reach the views as they would in use. Open and the tests create documents with new and
// do not delete them; TearDown closes what is still open.
class FormattedCells : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // Pins the measure to inches, so the positions expected in the tests do not depend on the
        // machine's settings. The centimetre test switches the unit itself, and TearDown passes -1
        // to end the pinning.
        CMeasureArea::SetCentimetresForTesting(0);
    }
    void TearDown() override
    {
        CMeasureArea::SetCentimetresForTesting(-1);
        // The qualified call runs the base's own RequestClose, even if the application's class
        // overrides it. It has to come before stopApplication, while the application object still
        // exists.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    // Runs a fixed number of event rounds instead of waiting for an empty queue, so a test cannot
    // hang here. A press, its release and the updates that follow must fit into the 20 rounds.
    void Process()
    {
        for (int step = 0; step < 20; ++step)
            app->ProcessOneEvent();
    }
    // A press and release at a point of a view's drawing.
    void Click(CView& view, Point at, Point releaseAt)
    {
        // LocalToGlobal converts through the current port, so the view has to be prepared first.
        // Without this the point would be read in the coordinates of whatever was drawn last.
        view.Prepare();
        LocalToGlobal(&at);
        view.Prepare();
        LocalToGlobal(&releaseAt);
        EventRecord down{};
        down.what = mouseDown;
        down.where = at;
        down.when = TickCount();
        EventRecord up{};
        up.what = mouseUp;
        up.where = releaseAt;
        up.when = TickCount() + 1;
        // The mouse is put at the release point before either event is handled, and both events
        // are queued before Process runs. Code that follows the mouse during the press therefore
        // sees the final position and finds the release waiting, so a drag needs no steps in
        // between.
        Platform::SetMouseLocation(releaseAt);
        ASSERT_EQ(Platform::PostEventRecord(down), noErr);
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        Process();
        // Far enough apart that the next press is no double click.
        Platform::AdvanceVirtualClock(120);
    }
    void Click(CView& view, Point at) { Click(view, at, at); }
    void ClickButton(CellsDocument& document, int button)
    {
        // Aims at the middle of the rectangle that the ruler itself highlights for the button, so
        // the tests keep working when the buttons are moved. Point takes v first, then h.
        const Rect hit = CCellsRulerArea::HighlightRect(button);
        Click(*document.ruler->GetRulerArea(), Point{SInt16((hit.top + hit.bottom) / 2), SInt16((hit.left + hit.right) / 2)});
    }
    CellsDocument* Open(const CellTextFormat& format = CellTextFormat{}, std::uint16_t flags = 0)
    {
        // Attaches the ruler before the window is shown, then lets the queued events run, so a
        // test starts with the window active and the tool pane in place.
        auto* document = new CellsDocument(format, flags);
        document->SetToolPane(document->ruler);
        document->ShowDocumentWindow();
        Process();
        return document;
    }
};

// ---------------------------------------------------------------------------------------------
// The document base.

TEST_F(FormattedCells, TheToolPaneIsAttachedOnceAndItsCommandsHideAndShowIt)
{
    CellsDocument* document = Open();
    EXPECT_EQ(document->GetToolPane(), document->ruler);
    EXPECT_EQ(document->GetRememberedTarget(), document->cells) << "the ruler's command target is its cell pane";
    EXPECT_EQ(gTarget, document->cells);

    // Attaching the same pane again changes nothing: not a second subview, the target kept.
    gTarget = document;
    // The target was moved to the document just before, so an attachment that ran a second time
    // and handed the target back to the cells would be noticed by the next check.
    document->SetToolPane(document->ruler);
    EXPECT_EQ(gTarget, document);
    EXPECT_FALSE(document->ruler->IsDetached());

    document->HandleCommand(CDocumentExt::cmdHideToolPane);
    EXPECT_TRUE(document->ruler->IsCollapsed());
    document->HandleCommand(CDocumentExt::cmdShowToolPane);
    EXPECT_FALSE(document->ruler->IsCollapsed());

    // A document without a tool pane takes both commands without effect.
    auto* bare = new CellsDocument;
    // This document never went through SetToolPane. Its ruler exists as a member all the same,
    // which lets the last check show that the hide command did not reach it.
    bare->HandleCommand(CDocumentExt::cmdHideToolPane);
    bare->HandleCommand(CDocumentExt::cmdShowToolPane);
    EXPECT_EQ(bare->GetToolPane(), nullptr);
    EXPECT_FALSE(bare->ruler->IsCollapsed());
}

TEST_F(FormattedCells, BringingTheWindowForwardExpandsItAndTheBackgroundOnlyShowsIt)
{
    CellsDocument* first = Open();
    CellsDocument* second = Open();
    ASSERT_EQ(gActiveWindow, second->GetWindow());
    // Collapsed while the second window is in front, so the command has two things to do: expand
    // this window and bring it to the front.
    first->GetWindow()->Collapse(true);
    ASSERT_TRUE(first->GetWindow()->IsCollapsed());
    first->HandleCommand(CDocumentExt::cmdBringWindowForward);
    Process();
    EXPECT_FALSE(first->GetWindow()->IsCollapsed());
    EXPECT_EQ(FrontWindow(), first->GetWindow()->GetMacWindow());

    // In the background a window shows without coming to the front.
    auto* third = new CellsDocument;
    // Hidden first, so that the visibility check further down proves that ShowDocumentWindow
    // showed it.
    third->GetWindow()->Hide();
    first->GetWindow()->Select();
    Process();
    ASSERT_EQ(FrontWindow(), first->GetWindow()->GetMacWindow());
    // The flag is set by hand around this one call and cleared before events are processed again,
    // so nothing else runs as if the application were in the background.
    gInBackground = true;
    third->ShowDocumentWindow();
    gInBackground = false;
    EXPECT_TRUE(IsWindowVisible(third->GetWindow()->GetMacWindow()));
    EXPECT_NE(gActiveWindow, third->GetWindow()) << "not selected while in the background";
    // In front, the same call brings the window forward.
    third->GetWindow()->Hide();
    third->ShowDocumentWindow();
    Process();
    EXPECT_EQ(gActiveWindow, third->GetWindow());
}

// ---------------------------------------------------------------------------------------------
// The stepped scroll pane.

struct StepCase {
    // One row of the table below. Extent and span are the content's and the frame's size in
    // pixels, step is the pixels moved per step, and the last three are the expected results. The
    // maximum is signed because content smaller than its frame gives a negative one.
    const char* name;
    std::int32_t extent;
    SInt16 span, step;
    SInt16 perPage;
    std::int32_t maximum;
    SInt16 factor;
};

class SteppedBars : public FormattedCells, public testing::WithParamInterface<StepCase> {};

// A panorama of one unit per pixel with the extent of the case on both axes.
struct SteppedPane {
    // The scroll pane is 17 pixels larger than the panorama each way, which leaves room for the
    // bars: a span of 200 sits in a pane of 217. The pointers are kept for the tests, and the
    // struct does not delete them.
    SteppedPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t extent, SInt16 span)
    {
        scroll = new CDiscreteScrollPane(enclosure, supervisor, SInt16(span + 17), SInt16(span + 17), 0, 0, kSizeFixed, kSizeFixed, true, true, false);
        panorama = new CPanorama(scroll, supervisor, span, span, 1, 1, kSizeFixed, kSizeFixed);
        const LongRect bounds{0, 0, extent, extent};
        panorama->SetBounds(&bounds);
        scroll->SetPanorama(panorama);
    }
    CDiscreteScrollPane* scroll;
    CPanorama* panorama;
};

// The expected values fit whole-number arithmetic: 200 / 20 = 10 steps per page and (1000 - 200) /
// 20 + 1 = 41 as maximum. For 70000 it is 69700 / 30 = 2323, plus 1. Content of 100 in a frame of
// 200 gives -5 + 1 = -4. A step of zero must not divide and expects one step per page and a
// maximum of 0. Only the 70000 extent, which is past 32767, expects a factor above 1.
TEST_P(SteppedBars, StepsPerPageMaximumAndControlFactor)
{
    const StepCase& c = GetParam();
    CellsDocument* document = Open();
    SteppedPane pane(document->GetWindow(), document, c.extent, c.span);
    pane.scroll->SetSteps(c.step, c.step);
    EXPECT_EQ(pane.scroll->GetVerticalStepsPerPage(), c.perPage);
    EXPECT_EQ(pane.scroll->GetVerticalMaximum(), c.maximum);
    EXPECT_EQ(pane.scroll->GetHorizontalControlFactor(), c.factor);
    // The pane keeps the unclamped number while the bar holds a 16-bit value that starts at 0. For
    // the case with -4 the bar's maximum is therefore 0.
    EXPECT_EQ(pane.scroll->GetVerticalBar()->GetMaxValue(), std::clamp<std::int32_t>(c.maximum, 0, 32767));
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppedBars,
                         testing::Values(StepCase{"RowsOf20", 1000, 200, 20, 10, 41, 1},
                                         StepCase{"ContentFits", 100, 200, 20, 10, -4, 1},
                                         StepCase{"WideExtent", 70000, 300, 30, 10, 2324, 3},
                                         StepCase{"StepZero", 1000, 200, 0, 1, 0, 1}),
                         [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(FormattedCells, ArrowsMoveOneStepPagesWaitAndAShrunkContentGoesBackToTheTop)
{
    CellsDocument* document = Open();
    SteppedPane pane(document->GetWindow(), document, 1000, 200);
    pane.scroll->SetSteps(20, 20);
    std::int32_t h = 0, v = 0;

    // The test clock is virtual, so ticks can be compared exactly: a difference means that the
    // code itself waited.
    UInt32 before = TickCount();
    pane.scroll->DoVerticalScroll(CDiscreteScrollPane::kArrowTowardsEnd);
    EXPECT_EQ(TickCount(), before) << "an arrow does not wait";
    pane.panorama->GetPosition(&h, &v);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(pane.scroll->GetVerticalBar()->GetValue(), 1);

    before = TickCount();
    // One page is 200 / 20 = 10 steps. From step 1 at 20 pixels it goes to step 11 at 220 pixels,
    // which the position and the bar must both show.
    pane.scroll->DoVerticalScroll(CDiscreteScrollPane::kPageTowardsEnd);
    EXPECT_EQ(TickCount() - before, 10u) << "a page click waits 10 ticks";
    pane.panorama->GetPosition(&h, &v);
    EXPECT_EQ(v, 220);
    EXPECT_EQ(pane.scroll->GetVerticalBar()->GetValue(), 11);

    // Up from the top is clamped to nothing.
    pane.scroll->DoVerticalScroll(CDiscreteScrollPane::kPageTowardsStart);
    // The first page up went from 220 to 20. This one would end at -180 and has to stop at 0.
    pane.scroll->DoVerticalScroll(CDiscreteScrollPane::kPageTowardsStart);
    pane.panorama->GetPosition(&h, &v);
    EXPECT_EQ(v, 0);
    pane.scroll->DoVerticalScroll(CDiscreteScrollPane::kArrowTowardsStart);
    pane.panorama->GetPosition(&h, &v);
    EXPECT_EQ(v, 0);

    // Arguments are the horizontal and then the vertical steps: 5 steps of 20 put the content at
    // 100, so there is an offset for the shrinking below to undo.
    pane.scroll->ScrollBySteps(0, 5);
    pane.panorama->GetPosition(&h, &v);
    ASSERT_EQ(v, 100);
    // The content shrinks to fit the frame: the thumbs' synchronisation brings it back up.
    const LongRect small{0, 0, 150, 150};
    pane.panorama->SetBounds(&small);
    // The bars take the new bounds first, and SyncThumbs follows. Content of 150 in a frame of 200
    // has nothing to scroll, so the old offset of 100 would leave part of it out of sight above
    // the frame.
    pane.scroll->AdjustScrollBars();
    pane.scroll->SyncThumbs();
    pane.panorama->GetPosition(&h, &v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(pane.scroll->GetVerticalBar()->GetValue(), 0);
}

// ---------------------------------------------------------------------------------------------
// The formatted cells.

TEST_F(FormattedCells, DefaultsFromThePreferences)
{
    CellsDocument* document = Open();
    CountingCells& cells = *document->cells;
    EXPECT_EQ(cells.GetFontNumber(), kFontIDMonaco);
    EXPECT_EQ(cells.GetFontSize(), 12);
    EXPECT_TRUE(cells.IsUpperCase());
    EXPECT_EQ(cells.GetLineSpacing(), 1);
    EXPECT_EQ(cells.GetGroupSize(), 10);
    EXPECT_EQ(cells.GetLeftMargin(), 10);
    EXPECT_EQ(cells.GetRightMargin(), 54) << "10 + 40 + 40 / 10";
    EXPECT_EQ(cells.GetTextStyle(), 33);
    EXPECT_EQ(cells.GetDisplayMode(), 0);
    // The test font: 12 points is 9 + 3 + 1 high, a bold m 7 wide.
    EXPECT_EQ(cells.GetCellHeightPixels(), 13);
    EXPECT_EQ(cells.GetCellWidthPixels(), 7);
    // The offsets are the margins in columns times the cell's width: 10 x 7 = 70 for the left one.
    EXPECT_EQ(cells.GetLeftMarginOffset(), 70);
    EXPECT_EQ(cells.GetRightMarginOffset(), 54 * 7);
}

// One row for CellFonts: what the stored format holds and what the cells must make of it. The
// expected mode differs from the stored one where a stored mode is not taken over, as 6 becomes 0.
struct FontCase {
    const char* name;
    const char* fontName;
    std::int16_t size, storedMode, groupSize;
    SInt16 expectedFont, expectedSize;
    std::int16_t expectedMode, expectedRight;
};

class CellFonts : public FormattedCells, public testing::WithParamInterface<FontCase> {};

// The right margin is 10 + 40 + 40 / group size, so groups of 10 give 54; a group size of 0 adds
// no columns and gives 50. A missing font also loses its size, 14 becoming 9, while Geneva is
// replaced by Monaco and keeps its 14.
TEST_P(CellFonts, FontModeAndRightMargin)
{
    const FontCase& c = GetParam();
    CellTextFormat format;
    format.fontName = c.fontName;
    format.fontSize = c.size;
    format.displayMode = c.storedMode;
    format.groupSize = c.groupSize;
    CellsDocument* document = Open(format);
    EXPECT_EQ(document->cells->GetFontNumber(), c.expectedFont);
    EXPECT_EQ(document->cells->GetFontSize(), c.expectedSize);
    EXPECT_EQ(document->cells->GetDisplayMode(), c.expectedMode);
    EXPECT_EQ(document->cells->GetRightMargin(), c.expectedRight);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellFonts,
                         testing::Values(FontCase{"GenevaGivesMonacoAtItsSize", "Geneva", 14, 0, 10, kFontIDMonaco, 14, 0, 54},
                                         FontCase{"CourierIsKept", "Courier", 10, 1, 10, kFontIDCourier, 10, 1, 54},
                                         FontCase{"MissingFontGivesMonaco9", "No Such Font", 14, 2, 10, kFontIDMonaco, 9, 2, 54},
                                         FontCase{"ModeSixStartsSingleStrand", "", 12, 6, 10, kFontIDMonaco, 12, 0, 54},
                                         FontCase{"NoGroupingHasNoGroupColumns", "", 12, 0, 0, kFontIDMonaco, 12, 0, 50}),
                         [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(FormattedCells, ANarrowerPageMovesTheMarginsAtTheNextActivation)
{
    CellsDocument* document = Open();
    CountingCells& cells = *document->cells;
    const std::int16_t columns = cells.GetColumnsPerLine();
    // A precondition: the default right margin of 54 has to fit the first page, or the narrower
    // page would not be what moves it.
    ASSERT_GT(columns, 54);
    const int before = cells.reformats;
    // Margins of 3 inches a side leave a page far narrower than 54 columns of 7 pixels.
    document->GetLayoutPrinting().SetMargins(72, 432, 72, 432, 0);
    Rect printable{};
    document->GetLayoutPrinting().GetPrintableArea(&printable);
    // Only whole cells count, so the division drops the rest: a printable width of 100 pixels
    // holds 14 columns of 7.
    const std::int16_t narrow = std::int16_t((printable.right - printable.left) / 7);
    ASSERT_LT(narrow, 54);
    // Changing the page margins alone does not move the cells' margins. The page is compared when
    // the pane is activated, so the test has to take it through a deactivation first.
    cells.Deactivate();
    cells.Activate();
    EXPECT_EQ(cells.GetColumnsPerLine(), narrow);
    EXPECT_EQ(cells.GetRightMargin(), narrow - cells.GetCellBoundsLeft());
    EXPECT_EQ(cells.GetRightMarginOffset(), 7 * (narrow - cells.GetCellBoundsLeft()));
    EXPECT_EQ(cells.reformats, before + 1);
    // Which branch runs depends on the printable width. The default left margin of 10 needs a
    // column to its right; at 11 columns or fewer it falls back to the cells' left bound.
    if (narrow <= 11)
        EXPECT_EQ(cells.GetLeftMargin(), cells.GetCellBoundsLeft()) << "no room right of the left margin";
    else
        EXPECT_EQ(cells.GetLeftMargin(), 10);

    // An activation with the page as it was laid out changes nothing.
    cells.Deactivate();
    cells.Activate();
    EXPECT_EQ(cells.reformats, before + 1);
}

// ---------------------------------------------------------------------------------------------
// The ruler.

TEST_F(FormattedCells, TheRulerButtonsSetTheCellsAndReformatThem)
{
    CellsDocument* document = Open();
    CountingCells& cells = *document->cells;
    int reformats = cells.reformats;
    struct Step {
        int button;
        std::int16_t spacing, group, mode;
        bool upper;
    };
    // The rows build on each other and run in this order: each holds the complete state after its
    // click and differs from the row before in one setting. A new row must also change something,
    // because the loop expects one reformat per click.
    const Step steps[] = {
        {CCellsRulerArea::kDoubleSpaced, 2, 10, 0, true}, {CCellsRulerArea::kTripleSpaced, 3, 10, 0, true},
        {CCellsRulerArea::kGroups3, 3, 3, 0, true},       {CCellsRulerArea::kNoGroups, 3, 0, 0, true},
        {CCellsRulerArea::kGroups20, 3, 20, 0, true},     {CCellsRulerArea::kLowerCase, 3, 20, 0, false},
        {CCellsRulerArea::kDoubleStrand, 3, 20, 1, false}, {CCellsRulerArea::kProtein, 3, 20, 2, false},
        {CCellsRulerArea::kSingleStrand, 3, 20, 0, false}, {CCellsRulerArea::kUpperCase, 3, 20, 0, true},
        {CCellsRulerArea::kSingleSpaced, 1, 20, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(CCellsRulerArea::kButtons[step.button].help);
        ClickButton(*document, step.button);
        EXPECT_EQ(cells.GetLineSpacing(), step.spacing);
        EXPECT_EQ(cells.GetGroupSize(), step.group);
        EXPECT_EQ(cells.GetDisplayMode(), step.mode);
        EXPECT_EQ(cells.IsUpperCase(), step.upper);
        EXPECT_EQ(cells.reformats, ++reformats);
    }
    // Outside the buttons' band (v 3 to 12) a click does nothing, over an icon or not.
    Click(*document->ruler->GetRulerArea(), Point{1, 30});
    // Points give v first. This one's v of 8 lies inside the band, so it is its h of 153 that must
    // change nothing, while the click before it was above the band.
    Click(*document->ruler->GetRulerArea(), Point{8, 153});
    EXPECT_EQ(cells.reformats, reformats);
}

// Starting from mode 0 the first press gives 3 and the second 4. With the flag, 5 comes next and
// then 2; without it, 5 is left out and the cycle returns to 2 at once.
TEST_F(FormattedCells, TheFrameButtonCyclesThreeFramesUnlessAllAreAllowed)
{
    for (const bool allFrames : {false, true}) {
        SCOPED_TRACE(allFrames ? "all frames allowed" : "three frames");
        CellsDocument* document = Open(CellTextFormat{}, allFrames ? CCellsFormatted::kAllFramesAllowed : 0);
        std::vector<std::int16_t> modes;
        for (int press = 0; press < 4; ++press) {
            const UInt32 before = TickCount();
            ClickButton(*document, CCellsRulerArea::kTranslationFrame);
            modes.push_back(document->cells->GetDisplayMode());
            // Click itself moves the clock on by 120 ticks after the release, so these are added
            // to the 8 that the icon stays pressed.
            EXPECT_GE(TickCount() - before, 8u + 120u) << "the pressed icon stays 8 ticks";
        }
        const std::vector<std::int16_t> expected = allFrames ? std::vector<std::int16_t>{3, 4, 5, 2} : std::vector<std::int16_t>{3, 4, 2, 3};
        EXPECT_EQ(modes, expected);
        EXPECT_EQ(document->cells->reformats, 4);
        // The document stays open until TearDown, so its window is hidden to keep it out of the
        // way of the next pass.
        document->GetWindow()->Hide();
    }
}

TEST_F(FormattedCells, HelpTextsAndTheFontMenu)
{
    CellsDocument* document = Open();
    CCellsRulerArea& area = *document->ruler->GetRulerArea();
    EXPECT_EQ(area.GetHelpText(Point{8, 60}), "Toggle Amino Acid Translation Frame");
    EXPECT_EQ(area.GetHelpText(Point{8, 240}), "Upper case bases");
    EXPECT_EQ(area.GetHelpText(Point{2, 240}), "") << "above the band";

    MenuHandle menu = CCellsRulerArea::FontMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    // Menu items count from 1, and the text is a Pascal string: byte 0 holds the length and the
    // characters start at byte 1.
    for (short item = 1; item <= short(CountMenuItems(menu)); ++item) {
        Str255 text;
        GetMenuItemText(menu, item, text);
        items.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    const std::vector<std::string> expected = {"Monaco, 6", "Monaco, 9", "Monaco, 10", "Monaco, 12", "Monaco, 14", "Monaco, 18",
                                               "-",        "Courier, 6", "Courier, 9", "Courier, 10", "Courier, 12",
                                               "Courier, 14", "Courier, 18"};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (expected[i] != "-") {
            EXPECT_EQ(items[i], expected[i]);
        }
    // The table counts from 0 and the menu from 1, so item 7 is entry 6 and item 4 is entry 3. An
    // entry holds the size in its high 16 bits and the font number in its low 16 bits; 0 marks an
    // item that is no font.
    EXPECT_EQ(CCellsRulerArea::FontTable()[6], 0) << "the separator";
    EXPECT_EQ(CCellsRulerArea::FontTable()[3], (12 << 16) | kFontIDMonaco);

    // Monaco 12 is the cells' font: it is the checked item, and choosing it changes nothing.
    area.UpdateFontMenu();
    SInt16 mark = 0;
    GetItemMark(menu, 4, &mark);
    EXPECT_NE(mark, 0);
    const int reformats = document->cells->reformats;
    // A choice from the menu arrives as a negative command with the menu's number, 500, in the
    // high word and the item in the low word. Item 4 is Monaco 12, and item 11 below is Courier
    // 12, because the separator takes place 7.
    area.HandleCommand(-(500L * 65536 + 4));
    EXPECT_EQ(document->cells->reformats, reformats);
    area.HandleCommand(-(500L * 65536 + 11));
    EXPECT_EQ(document->cells->GetFontNumber(), kFontIDCourier);
    EXPECT_EQ(document->cells->GetFontSize(), 12);
    EXPECT_EQ(document->cells->reformats, reformats + 1);
    GetItemMark(menu, 11, &mark);
    EXPECT_NE(mark, 0);
    area.HandleCommand(-(500L * 65536 + 7));
    EXPECT_EQ(document->cells->GetFontNumber(), kFontIDCourier) << "the separator chooses nothing";

    area.HandleCommand(1035);
    EXPECT_EQ(document->cells->GetTextStyle(), 5);
}

TEST_F(FormattedCells, TheMeasureNumbersAtMost26UnitsAndItsMarkersDrag)
{
    CellsDocument* document = Open();
    CMeasureArea& measure = *document->ruler->GetMeasureArea();
    CountingCells& cells = *document->cells;
    screen.clear();
    measure.Prepare();
    // Far wider than the page, so it is the measure's own limits and not this rectangle that end
    // the numbers.
    const Rect whole{0, 0, 12, 4000};
    measure.DrawCells(whole);
    // The numbers left of the window are clipped away; those shown run on without a gap, and
    // never past 25 or the page's end.
    const std::vector<std::string> numbers = screen.texts();
    ASSERT_FALSE(numbers.empty());
    EXPECT_LE(numbers.size(), 26u);
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(std::stoi(numbers[i]), std::stoi(numbers[i - 1]) + 1);
    const std::int32_t pageWidth = measure.GetPageWidth();
    const int last = std::stoi(numbers.back());
    EXPECT_LE(last, 25);
    EXPECT_LE(MeasureZero(*document) + last * 72, pageWidth);
    // With the line above this shows that the last number is the largest that fits. With unit 0 at
    // -36 and a page 540 wide it would be 8, as -36 + 576 = 540, while 9 would lie at 612.
    EXPECT_GT(MeasureZero(*document) + (last + 1) * 72, pageWidth);

    // Drag the left marker 5 columns right: the left margin follows and the cells reformat.
    const int reformats = cells.reformats;
    const SInt16 x = measure.LeftMarkerX();
    // The press lands 2 pixels inside the marker and the release keeps that distance, so the drag
    // is exactly 5 x 7 = 35 pixels and takes the margin from 10 to 15.
    Click(measure, Point{5, SInt16(x + 2)}, Point{5, SInt16(x + 2 + 5 * 7)});
    EXPECT_EQ(cells.GetLeftMargin(), 15);
    EXPECT_EQ(cells.reformats, reformats + 1);
    // The right marker cannot pass the page's end.
    const SInt16 right = measure.RightMarkerX();
    // The release is 200 pixels past the page's end. The first check below shows that the margin
    // stops at the page, the second that the marker did move and was not simply ignored.
    Click(measure, Point{5, SInt16(right + 1)}, Point{5, SInt16(pageWidth + 200)});
    EXPECT_LE(cells.GetRightMarginOffset(), pageWidth);
    EXPECT_GT(cells.GetRightMargin(), 54);

    // Hidden markers are neither drawn nor dragged.
    auto* hidden = Open(CellTextFormat{}, CCellsFormatted::kHideMarginMarkers);
    CMeasureArea& quiet = *hidden->ruler->GetMeasureArea();
    const SInt16 at = quiet.LeftMarkerX();
    // A drag of 38 pixels, more than 5 columns, so a marker that still took the press would
    // visibly change the margin.
    Click(quiet, Point{5, SInt16(at + 2)}, Point{5, SInt16(at + 40)});
    EXPECT_EQ(hidden->cells->GetLeftMargin(), 10);
}

TEST_F(FormattedCells, AMeasureNarrowerThanTheRightMarginPullsItIn)
{
    CellsDocument* document = Open();
    CountingCells& cells = *document->cells;
    CMeasureArea& measure = *document->ruler->GetMeasureArea();
    // Through the ruler: a wide right margin, then a page narrower than it.
    cells.SetRightMargin(70);
    document->GetLayoutPrinting().SetMargins(72, 300, 72, 300, 0);
    cells.Deactivate();
    cells.Activate();
    // Read after the activation, which may reformat on its own because of the narrower page. What
    // is counted from here is the new margin and the drawing.
    const int reformats = cells.reformats;
    cells.SetRightMargin(std::int16_t(cells.GetColumnsPerLine() + 5));
    measure.Prepare();
    measure.DrawCells(Rect{0, 0, 12, 4000});
    // Drawing the measure pulls the margin back to whole cells, with one cell's width taken off
    // the page first. A page 100 wide gives (100 - 7) / 7 = 13 columns, or 91 pixels.
    EXPECT_EQ(cells.GetRightMarginOffset(), 7 * ((measure.GetPageWidth() - 7) / 7));
    EXPECT_EQ(cells.reformats, reformats + 1);
}

TEST_F(FormattedCells, CentimetresNumberOneHigherAndFurtherLeft)
{
    CellsDocument* document = Open();
    CMeasureArea& measure = *document->ruler->GetMeasureArea();
    // Redraws the measure in the given unit and returns where the number 3 was drawn, taken from
    // the recorded drawing. If it was not drawn the result is an empty rectangle, which the
    // assertions after the two calls catch before any position is compared.
    const auto firstNumber = [&](int metric) {
        CMeasureArea::SetCentimetresForTesting(metric);
        screen.clear();
        measure.Prepare();
        measure.DrawCells(Rect{0, 0, 12, 4000});
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.text == "3")
                return op.local;
        return Rect{};
    };
    const Rect inches = firstNumber(0), centimetres = firstNumber(1);
    ASSERT_FALSE(EmptyRect(&inches));
    ASSERT_FALSE(EmptyRect(&centimetres));
    // Three units in: 216 pixels for inches, 85 for centimetres; the number 3 or 2 right of it.
    const std::int32_t zero = MeasureZero(*document);
    // An inch is 72 pixels, so three are 216; a centimetre is 72 / 2.54, about 28.35, so three
    // come to 85. Taking the unit's position off leaves the gap between it and its number.
    EXPECT_EQ(inches.left - (zero + 216), 3);
    EXPECT_EQ(centimetres.left - (zero + 85), 2);
    EXPECT_EQ(inches.bottom - centimetres.bottom, 1);
}

} // namespace
