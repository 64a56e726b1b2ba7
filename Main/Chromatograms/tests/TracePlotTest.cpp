// The trace plot's geometry and its commands on one called base: where the fragment's bases stand
// and which one a pixel names, the channel shift commands and keys with their modifier steps, the
// swap of the selection's ends, position labels and zoom text, the wrapped layout's rows and print
// scale, and the drawing of shifted and reversed traces.
#include "Main/Chromatograms/CABIPlot.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/TraceDisplaySettings.h"

#include "Main/Documents/CAlignmentDocument.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/ChromatogramPreferencePanes.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CDBOriginalData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// A document of one fragment whose main pane is a plain trace plot; it notes the commands that
// reach it from the plot.
class PlotDocument : public CAlignmentDocument {
public:
    explicit PlotDocument(CPersistentAlignment& item) : CAlignmentDocument(item, false)
    {
        MakeItemWindow(400, 200, Rect{}, "plot");
        plot = new CABIPlot(window_, this, 400, 160, kSizeFixed, kSizeFixed);
        SetMainPane(plot);
        plot->ShowFragment(this, &item);
    }
    void HandleCommand(long command) override
    {
        commands.push_back(command);
        CAlignmentDocument::HandleCommand(command);
    }
    CABIPlot* plot = nullptr;
    std::vector<long> commands;
};

class RecordingBartender : public CBartender {
public:
    RecordingBartender() : CBartender(1) {}
    void EnableCommand(long command) override { enabled.push_back(command); }
    bool Enabled(long command) const { return std::find(enabled.begin(), enabled.end(), command) != enabled.end(); }
    std::vector<long> enabled;
};

class TracePlot : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallChromatogramWindows();
    }
    void TearDown() override
    {
        for (UInt16 key : {kVK_Command, kVK_Shift, kVK_Option, kVK_Control})
            Platform::SetKeyDown(key, false);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    static PlotDocument* Plot(CPersistentAlignment& item, bool reversed = false)
    {
        if (reversed)
            item.GetData()->SetComplementedFlag(1);
        return new PlotDocument(item);
    }
    static void Hold(const std::vector<UInt16>& keys)
    {
        for (UInt16 key : {kVK_Command, kVK_Shift, kVK_Option, kVK_Control})
            Platform::SetKeyDown(key, false);
        for (UInt16 key : keys)
            Platform::SetKeyDown(key, true);
    }
    static CWrappedABIPlot* TraceWindowPlot(CPersistentAlignment& item)
    {
        item.Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item.Windows().GetTraceWindow());
        if (!trace)
            return nullptr;
        trace->GetWindow()->Show();
        return trace->GetPlot();
    }
};

// ChromatogramItem puts base i's peak and trace position at sample 4i + 2.
TEST_F(TracePlot, WhichFragmentBaseAPixelNames)
{
    Item item = ChromatogramItem("ACGTTGCA");
    PlotDocument* document = Plot(*item);
    CABIPlot& plot = *document->plot;
    const struct {
        const char* name;
        std::int32_t scale, x;
        std::int32_t atOrLeft, next, nearest;
    } cases[] = {
        {"left of the first base", 1, 0, -1, 0, 0},
        {"on the first base", 1, 2, 0, 1, 0},
        {"halfway: ties to the lower", 1, 4, 0, 1, 0},
        {"nearer the second", 1, 5, 0, 1, 1},
        {"on the last base", 1, 30, 7, 8, 7},
        {"right of the last base", 1, 100, 7, 8, 7},
        {"two pixels a sample: on base 1", 2, 12, 1, 2, 1},
        {"two pixels a sample: between 1 and 2", 2, 15, 1, 2, 1},
    };
    for (const auto& c : cases) {
        plot.SetHorizontalScale(c.scale);
        EXPECT_EQ(plot.FragmentBaseAtPixel(c.x, 0), c.atOrLeft) << c.name;
        EXPECT_EQ(plot.FragmentBaseAtPixel(c.x, 1), c.next) << c.name;
        EXPECT_EQ(plot.FragmentBaseAtPixel(c.x, 2), c.nearest) << c.name;
    }
    plot.SetHorizontalScale(2);
    EXPECT_EQ(plot.FragmentBaseX(3), 28);
    EXPECT_EQ(plot.CalledBaseX(3), 28);
    EXPECT_EQ(plot.FragmentBaseX(8), 0) << "outside the fragment";

    // Reversed, the bases run right to left from the sample count (32), at the two pixels a
    // sample that the preferences give by default: base 7 stands at x 4.
    Item reversed = ChromatogramItem("ACGTTGCA");
    PlotDocument* mirrored = Plot(*reversed, true);
    EXPECT_EQ(mirrored->plot->GetHorizontalScale(), 2);
    EXPECT_EQ(mirrored->plot->FragmentBaseX(7), 4);
    EXPECT_EQ(mirrored->plot->FragmentBaseX(0), 60);
    EXPECT_EQ(mirrored->plot->FragmentBaseAtPixel(6, 0), 7);
    EXPECT_EQ(mirrored->plot->FragmentBaseAtPixel(6, 2), 7);
    EXPECT_EQ(mirrored->plot->FragmentBaseAtPixel(14, 2), 6) << "base 6 at x 12";
    EXPECT_EQ(mirrored->plot->FragmentBaseAtPixel(16, 2), 5) << "between bases 6 and 5: ties to the lower index";

    // Complemented in earnest, the read's bases and trace positions are reversed too: the mirrored
    // trace then shows base 0 (the last peak's, sample 30) at x 4, left to right again.
    Item complemented = ChromatogramItem("ACGTTGCA");
    complemented->GetData()->Complement(Codes());
    PlotDocument* turned = Plot(*complemented);
    EXPECT_FALSE(turned->plot->IsShownForward());
    EXPECT_EQ(turned->plot->FragmentBaseX(0), 4);
    EXPECT_EQ(turned->plot->FragmentBaseX(7), 60);
    EXPECT_EQ(turned->plot->FragmentBaseAtPixel(6, 0), 0);
    EXPECT_EQ(turned->plot->FragmentBaseAtPixel(14, 2), 1) << "base 1 at x 12";
    EXPECT_EQ(turned->plot->FragmentBaseAtPixel(16, 2), 1) << "between bases 1 and 2: ties to the lower index";
    EXPECT_EQ(turned->plot->FragmentBaseAtPixel(62, 1), 8) << "right of the last base: the length";
}

// A channel shift moves the selected base's channel by a step that the modifiers held set (two
// keys 2, three 4, four 8), against the display direction for a reversed read, and shows in every
// plot of the fragment; the resets take one channel or all of them back.
TEST_F(TracePlot, ShiftingTheSelectedBasesChannel)
{
    const struct {
        const char* name;
        bool reversed;
        std::vector<UInt16> keys;
        long command;
        std::int16_t shift;
    } cases[] = {
        {"no modifier", false, {}, CABIPlot::cmdShiftChannelRight, 1},
        {"one modifier", false, {kVK_Shift}, CABIPlot::cmdShiftChannelRight, 1},
        {"shift and option", false, {kVK_Shift, kVK_Option}, CABIPlot::cmdShiftChannelRight, 2},
        {"shift and option, reversed", true, {kVK_Shift, kVK_Option}, CABIPlot::cmdShiftChannelRight, -2},
        {"command, shift and option", false, {kVK_Command, kVK_Shift, kVK_Option}, CABIPlot::cmdShiftChannelRight, 4},
        {"all four, left", false, {kVK_Command, kVK_Shift, kVK_Option, kVK_Control}, CABIPlot::cmdShiftChannelLeft, -8},
    };
    for (const auto& c : cases) {
        Item item = ChromatogramItem("ACGTTGCA");
        PlotDocument* document = Plot(*item, c.reversed);
        CABIPlot& plot = *document->plot;
        plot.SelectCalledBases(2, 2); // G
        ASSERT_EQ(plot.SelectedBaseChannel(), 2) << c.name;
        Hold(c.keys);
        plot.HandleCommand(c.command);
        EXPECT_EQ(plot.GetChannelShift(2), c.shift) << c.name;
        EXPECT_EQ(plot.GetChannelShift(1), 0) << c.name;
        // Another plot of the fragment shows the same shift.
        PlotDocument* other = Plot(*item, false);
        EXPECT_EQ(other->plot->GetChannelShift(2), c.shift) << c.name;
        other->CloseWindow(other->GetWindow());
        document->CloseWindow(document->GetWindow());
    }
    Hold({});

    Item item = ChromatogramItem("ACGTTGCA");
    PlotDocument* document = Plot(*item);
    CABIPlot& plot = *document->plot;
    plot.SelectCalledBases(0, 0);
    plot.HandleCommand(CABIPlot::cmdShiftChannelLeft);
    plot.SelectCalledBases(3, 3);
    plot.HandleCommand(CABIPlot::cmdShiftChannelRight);
    plot.HandleCommand(CABIPlot::cmdShiftChannelRight);
    EXPECT_EQ(plot.GetChannelShift(0), -1);
    EXPECT_EQ(plot.GetChannelShift(3), 2);
    plot.HandleCommand(CABIPlot::cmdResetChannelShift);
    EXPECT_EQ(plot.GetChannelShift(3), 0);
    EXPECT_EQ(plot.GetChannelShift(0), -1) << "only the selected base's channel";
    plot.HandleCommand(CABIPlot::cmdResetAllChannelShifts);
    EXPECT_EQ(plot.GetChannelShift(0), 0);

    // The keys: Control with the right arrow moves right, with any other key left; without
    // Control, or on two bases, the key is not the plot's.
    EXPECT_TRUE(plot.HandleShiftKey(0, CABIPlot::kRightArrowKey, controlKey));
    EXPECT_EQ(plot.GetChannelShift(3), 1);
    EXPECT_TRUE(plot.HandleShiftKey(0, 123, controlKey | shiftKey | optionKey));
    EXPECT_EQ(plot.GetChannelShift(3), -3);
    EXPECT_FALSE(plot.HandleShiftKey(0, CABIPlot::kRightArrowKey, shiftKey));
    plot.SelectCalledBases(3, 4);
    EXPECT_FALSE(plot.HandleShiftKey(0, CABIPlot::kRightArrowKey, controlKey));
    EXPECT_EQ(plot.GetChannelShift(3), -3);
}

TEST_F(TracePlot, WhatTheSelectionEnablesAndTheSwapOfItsEnds)
{
    Item item = ChromatogramItem("ACGNTGCA");
    PlotDocument* document = Plot(*item);
    CABIPlot& plot = *document->plot;
    RecordingBartender bartender;
    CBartender* saved = gBartender;
    gBartender = &bartender;
    const struct {
        const char* name;
        std::int32_t anchor, end;
        bool shifts;
    } cases[] = {{"one G", 2, 2, true}, {"one N", 3, 3, false}, {"two bases", 1, 2, false}};
    for (const auto& c : cases) {
        plot.SelectCalledBases(c.anchor, c.end);
        bartender.enabled.clear();
        plot.EnableCommands();
        for (long command : {CABIPlot::cmdSelectAllCalledBases, CABIPlot::cmdEndCalledBaseSelection, CABIPlot::cmdCalledBasesPassedOn,
                             CABIPlot::cmdExtendToTraceStart, CABIPlot::cmdExtendToTraceEnd})
            EXPECT_TRUE(bartender.Enabled(command)) << c.name << " " << command;
        for (long command : {CABIPlot::cmdShiftChannelLeft, CABIPlot::cmdShiftChannelRight, CABIPlot::cmdResetChannelShift,
                             CABIPlot::cmdResetAllChannelShifts})
            EXPECT_EQ(bartender.Enabled(command), c.shifts) << c.name << " " << command;
    }
    plot.EndCalledBaseSelection();
    bartender.enabled.clear();
    plot.EnableCommands();
    EXPECT_FALSE(bartender.Enabled(CABIPlot::cmdShiftChannelRight)) << "no selection";
    gBartender = saved;

    // The swap turns the selection round and still goes up the chain.
    plot.SelectCalledBases(2, 5);
    document->commands.clear();
    plot.HandleCommand(CABIPlot::cmdSwapSelectionEnds);
    EXPECT_EQ(plot.GetSelectionAnchor(), 5);
    EXPECT_EQ(plot.GetSelectionMovingEnd(), 2);
    EXPECT_EQ(plot.GetSelectionStart(), 2);
    EXPECT_EQ(document->commands, std::vector<long>{CABIPlot::cmdSwapSelectionEnds});
}

TEST(TracePlotText, PositionLabelsAndZoom)
{
    const struct {
        std::int32_t number, gap;
        bool first;
        const char* text;
        bool labelled;
    } cases[] = {
        {1, 0, false, "1", true},   {10, 0, false, "10", true},  {20, 0, false, "20", true}, {11, 0, false, "11", false},
        {10, 1, false, "10.1", true}, {10, 2, false, "10.2", false}, {10, 10, false, "10.10", true},
        {7, 0, true, "7", true},
    };
    for (const auto& c : cases) {
        CPosition position;
        position.baseIndex = c.number;
        position.gapIndex = c.gap;
        EXPECT_EQ(CABIPlot::PositionText(position), c.text);
        EXPECT_EQ(CABIPlot::IsLabelledPosition(position, c.first), c.labelled) << c.text;
    }
    EXPECT_EQ(CABIPlot::ShiftStep(0), 1);
    EXPECT_EQ(CABIPlot::ShiftStep(cmdKey | shiftKey | optionKey | controlKey), 8);
}

TEST_F(TracePlot, ZoomTextByVerticalScale)
{
    Item item = ChromatogramItem("ACGT");
    PlotDocument* document = Plot(*item);
    EXPECT_EQ(document->plot->ZoomText(), "");
    document->plot->SetVerticalScale(8);
    EXPECT_EQ(document->plot->ZoomText(), "200%");
    document->plot->SetVerticalScale(32);
    EXPECT_EQ(document->plot->ZoomText(), "50%");
    // The scale stays with the fragment for its next plot beside an editor.
    PlotDocument* next = Plot(*item);
    EXPECT_EQ(next->plot->GetVerticalScale(), 32);
    EXPECT_EQ(TraceSettingsOf(*item).verticalScale, 32);
}

TEST(TracePrinting, FitScaleAndResolution)
{
    // 720 × 540 points and a 3000-pixel trace: 0.95 × √(388800 / (194400 + 112 × 3000)).
    const double scale = CWrappedABIPlot::FitScale(720, 540, 3000);
    EXPECT_NEAR(scale, 0.813357, 1e-5);
    EXPECT_EQ(CWrappedABIPlot::PrintResolution(scale), 90);
    EXPECT_DOUBLE_EQ(CWrappedABIPlot::FitScale(720, 540, 10), 1.0) << "a short trace is not enlarged";
    EXPECT_EQ(CWrappedABIPlot::PrintResolution(1.0), 72);
    EXPECT_EQ(CWrappedABIPlot::PrintResolution(0.6), 121);
}

// The samples a plot beside an editor holds about a base at sample 1000 of a 5000-sample trace,
// in a pane 401 pixels wide (half a pane: 100 samples at 2 pixels a sample, 200 at 1), and the
// part it scrolls over: placement 2 centres the base, 1 holds the samples after it (before it
// on a reversed read, whose part is mirrored), 3 the other way round, any other keeps the last.
TEST(TraceSampleWindow, PlacedAboutTheBase)
{
    const CWrappedABIPlot::SampleWindow previous{7, 9, 11, 13};
    const struct {
        std::int16_t placement;
        bool forward;
        std::int32_t scale, first, last, left, right;
    } cases[] = {
        {2, true, 2, 865, 1135, 1800, 2202},   {2, false, 2, 865, 1135, 7798, 8200},
        {1, true, 2, 965, 1200, 2000, 2332},   {1, false, 2, 800, 1035, 7998, 8330},
        {3, true, 2, 800, 1035, 1670, 2002},   {3, false, 2, 965, 1200, 7668, 8000},
        {2, true, 1, 764, 1236, 799, 1202},    {0, true, 2, 7, 9, 11, 13},
        {4, false, 1, 7, 9, 11, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement << (c.forward ? " forward" : " reversed") << " scale "
                                        << c.scale);
        const CWrappedABIPlot::SampleWindow window =
            CWrappedABIPlot::PlaceSampleWindow(1000, 401, c.scale, c.placement, c.forward, 5000, previous);
        EXPECT_EQ(window.first, c.first);
        EXPECT_EQ(window.last, c.last);
        EXPECT_EQ(window.left, c.left);
        EXPECT_EQ(window.right, c.right);
    }
    // Without samples the plot scrolls over its frame and holds none.
    const CWrappedABIPlot::SampleWindow none = CWrappedABIPlot::PlaceSampleWindow(0, 401, 2, 2, true, 0, previous);
    EXPECT_GT(none.first, none.last);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.right, 401);
}

// A 3000-sample trace in 800-pixel rows lays out 4 rows; in one line, one row 3000 wide.
TEST_F(TracePlot, RowsOfTheWrappedPlot)
{
    Item item = ChromatogramItem(std::string(750, 'A'));
    PlotDocument* document = Plot(*item);
    const struct {
        std::int32_t rowWidth, rows, width;
    } cases[] = {{800, 4, 800}, {0, 1, 3000}, {3000, 1, 3000}, {1000, 3, 1000}};
    for (const auto& c : cases) {
        CWrappedABIPlot::Trace trace;
        for (auto& channel : trace.channels)
            channel.assign(3000, 0);
        auto* plot = new CWrappedABIPlot(document->GetWindow(), document, 400, 160, trace, c.rowWidth);
        EXPECT_EQ(plot->CountRows(), c.rows) << c.rowWidth;
        EXPECT_EQ(plot->GetRowSamples(), c.width) << c.rowWidth;
        // A click in row 2 at x 5 is linear x 2 × row width + 5.
        LongPoint point{2 * CWrappedABIPlot::kRowHeight + 25, 5};
        plot->DrawToTracePoint(&point);
        EXPECT_EQ(point.v, 25);
        EXPECT_EQ(point.h, 2 * c.width + 5);
        delete plot;
    }
}

// The highest point of the lines of one colour, as (x, y) in the row's coordinates.
std::pair<std::int32_t, std::int32_t> Peak(const Platform::RecordingCanvas& screen, long colour, const Rect& row)
{
    RGBColor wanted;
    RGBColor saved;
    GetForeColor(&saved);
    ForeColor(colour);
    GetForeColor(&wanted);
    RGBForeColor(&saved);
    std::pair<std::int32_t, std::int32_t> best{-1, 1 << 20};
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Line && op.fore.red == wanted.red && op.fore.green == wanted.green &&
            op.fore.blue == wanted.blue && op.from.v != op.to.v)
            for (const Point& p : {op.from, op.to})
                if (p.v < best.second && p.v < row.bottom - 1)
                    best = {p.h - row.left, p.v};
    return best;
}

// The trace window draws a shifted channel moved by its shift, and a reversed read mirrored with
// its complement's colours (its stored T in A's green), or in the stored colours when asked.
TEST_F(TracePlot, ShiftedAndReversedTracesAsDrawn)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    const struct {
        const char* name;
        bool reversed, complementColours;
        std::int16_t tShift;
        long colour;
        std::int32_t x;
    } cases[] = {
        // Two pixels a sample, the preferences' default.
        {"forward", false, true, 0, redColor, 4},
        {"forward, T shifted by 3", false, true, 3, redColor, 10},
        {"reversed: T's data in green, mirrored", true, true, 0, greenColor, 28},
        {"reversed in the stored colours", true, false, 0, redColor, 28},
        {"reversed, T shifted by 3", true, true, 3, greenColor, 22},
    };
    for (const auto& c : cases) {
        Item item = ChromatogramItem("TAAA"); // T peaks at sample 2 of 16
        if (c.reversed)
            item->GetData()->SetComplementedFlag(1);
        TraceSettingsOf(*item).shifts[3] = c.tShift;
        // The Chromatogram preferences page's choice, read when the window shows the trace.
        LegacyPreferenceRecord().traceComplementColours = c.complementColours;
        CWrappedABIPlot* plot = TraceWindowPlot(*item);
        LegacyPreferenceRecord().traceComplementColours = true;
        ASSERT_NE(plot, nullptr) << c.name;
        LongRect rowRect{0, 0, CWrappedABIPlot::kRowHeight, 32};
        Rect row;
        plot->FrameToGlobalRect(&rowRect, &row);
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);
        const auto peak = Peak(screen, c.colour, row);
        EXPECT_EQ(peak.first, c.x) << c.name;
        EXPECT_LT(peak.second, row.bottom - 30) << c.name;
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
    Platform::SetScreenCanvas(nullptr);
}

// The Chromatogram preferences page's trace height: a trace window made after the choice has rows
// of that height, and its curves fill them, a peak standing (height - 31) / 77 times as tall as at
// the medium size; an unknown size is the medium one.
TEST_F(TracePlot, TheTraceHeightPreferenceSizesTheRowsAndTheCurves)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    const struct {
        std::int16_t size;
        SInt16 rowHeight;
    } cases[] = {{2, 108}, {1, 161}, {3, 78}, {4, 59}, {7, 108}};
    std::int32_t mediumPeak = 0;
    for (const auto& c : cases) {
        LegacyPreferenceRecord().traceSize = c.size;
        Item item = ChromatogramItem("TAAA");
        CWrappedABIPlot* plot = TraceWindowPlot(*item);
        LegacyPreferenceRecord().traceSize = 0;
        ASSERT_NE(plot, nullptr) << c.size;
        EXPECT_EQ(plot->GetRowHeight(), c.rowHeight) << c.size;
        LongRect bounds;
        plot->GetBounds(&bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, c.rowHeight) << "one row" << c.size;
        LongRect rowRect{0, 0, c.rowHeight, 16};
        Rect row;
        plot->FrameToGlobalRect(&rowRect, &row);
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);
        const std::int32_t peak = row.bottom - 1 - Peak(screen, redColor, row).second;
        if (c.size == 2)
            mediumPeak = peak;
        ASSERT_GT(mediumPeak, 0);
        EXPECT_NEAR(double(peak), mediumPeak * (c.rowHeight - 31) / 77.0, 2.0) << c.size;
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
    Platform::SetScreenCanvas(nullptr);
}

// The Chromatogram page's switches as the trace window draws them: the zoom percentage shows only
// when asked for (and never at 100%), and hidden called bases leave their band empty.
TEST_F(TracePlot, TheZoomAndCalledBasePreferencesAsDrawn)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    LegacyPreferenceValues& preferences = LegacyPreferenceRecord();
    const struct {
        bool zoomShown, lettersHidden;
        std::int16_t verticalScale;
        bool zoomDrawn, lettersDrawn;
    } cases[] = {
        {false, false, 8, false, true},
        {true, false, 8, true, true},
        {true, false, 16, false, true},
        {false, true, 8, false, false},
    };
    for (const auto& c : cases) {
        Item item = ChromatogramItem("ACGTTGCA");
        preferences.traceZoomShown = c.zoomShown;
        preferences.traceCalledBasesHidden = c.lettersHidden;
        CWrappedABIPlot* plot = TraceWindowPlot(*item);
        ASSERT_NE(plot, nullptr);
        plot->SetVerticalScale(c.verticalScale);
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);
        const std::vector<std::string> texts = screen.texts();
        const bool zoom = std::find(texts.begin(), texts.end(), "200%") != texts.end();
        EXPECT_EQ(zoom, c.zoomDrawn) << c.zoomShown << c.lettersHidden << c.verticalScale;
        std::size_t letters = 0;
        for (const Platform::DrawOp& op : screen.ops)
            letters += op.kind == Platform::DrawKind::Text && op.size == 12; // the called letters, not the 9-point ones
        EXPECT_EQ(letters >= 8, c.lettersDrawn) << c.zoomShown << c.lettersHidden << c.verticalScale;
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
    preferences.traceZoomShown = false;
    preferences.traceCalledBasesHidden = false;
    Platform::SetScreenCanvas(nullptr);
}

// Pattern mode (the Chromatogram page's "By colour and line"): each channel's curve takes its own
// pen width, A 3, C 2, G 1 and T 4, and A and T a pen pattern; otherwise every pen is 1 wide and
// solid.
TEST_F(TracePlot, PatternModeGivesEachChannelItsPen)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    const long colours[4] = {greenColor, blueColor, blackColor, redColor};
    for (const bool patterned : {false, true}) {
        LegacyPreferenceRecord().tracePatternMode = patterned;
        Item item = ChromatogramItem("ACGTTGCA");
        CWrappedABIPlot* plot = TraceWindowPlot(*item);
        ASSERT_NE(plot, nullptr);
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);
        for (int channel = 0; channel < 4; ++channel) {
            RGBColor saved, wanted;
            GetForeColor(&saved);
            ForeColor(colours[channel]);
            GetForeColor(&wanted);
            RGBForeColor(&saved);
            const SInt16 width = patterned ? std::array<SInt16, 4>{3, 2, 1, 4}[std::size_t(channel)] : 1;
            const bool solidWanted = !patterned || channel == 1 || channel == 2;
            std::size_t curves = 0, wrong = 0;
            for (const Platform::DrawOp& op : screen.ops) {
                if (op.kind != Platform::DrawKind::Line || op.fore.red != wanted.red || op.fore.green != wanted.green ||
                    op.fore.blue != wanted.blue || op.from.v == op.to.v)
                    continue;
                ++curves;
                const bool solid = std::all_of(std::begin(op.pattern.pat), std::end(op.pattern.pat), [](UInt8 b) { return b == 0xFF; });
                wrong += op.penSize.h != width || op.penSize.v != width || solid != solidWanted;
            }
            EXPECT_GT(curves, 0u) << "channel " << channel;
            EXPECT_EQ(wrong, 0u) << "channel " << channel << (patterned ? " in pattern mode" : "");
        }
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
    LegacyPreferenceRecord().tracePatternMode = false;
    Platform::SetScreenCanvas(nullptr);
}

TEST(TraceSettings, GoWithTheirItem)
{
    const std::size_t before = CountItemsWithTraceSettings();
    {
        Item item = ItemOf("ACGT");
        TraceSettingsOf(*item).shifts[1] = 5;
        EXPECT_EQ(CountItemsWithTraceSettings(), before + 1);
        EXPECT_EQ(TraceSettingsOf(*item).shifts[1], 5);
    }
    EXPECT_EQ(CountItemsWithTraceSettings(), before) << "a deleted item leaves no settings for the next at its address";
    Item next = ItemOf("ACGT");
    EXPECT_EQ(TraceSettingsOf(*next).shifts[1], 0);
}

} // namespace

// Pixels per sample come from the Chromatogram page: one when it says so, else two, except for an
// SCF trace (source 1 or 4) while SCF traces are drawn compressed. Base 1 peaks at sample 6; the
// one-line trace window is as long as the trace at that scale.
TEST_F(TracePlot, PixelsPerSampleFollowThePreferences)
{
    const struct {
        const char* name;
        std::int16_t pageScale;
        bool compressScf;
        std::uint8_t source; // 2 an instrument's own file, 1 and 4 SCF
        std::int32_t scale;
    } cases[] = {
        {"one pixel", 1, false, 2, 1},
        {"two pixels", 2, false, 2, 2},
        {"any other stored value is two", 3, false, 2, 2},
        {"compressed SCF", 2, true, 1, 1},
        {"compressed SCF of the other kind", 2, true, 4, 1},
        {"compression leaves other traces alone", 2, true, 2, 2},
        {"SCF uncompressed", 2, false, 1, 2},
        {"one pixel, compression or not", 1, true, 2, 1},
    };
    // A user store of its own, where the compress switch is kept.
    char folder[] = "/tmp/rw-trace-scale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    CreatePreferenceManager(folder);
    CentralizedPreferenceManager& preferences = CPrefPane::Preferences();
    for (const auto& c : cases) {
        LegacyPreferenceRecord().traceHorizontalScale = c.pageScale;
        preferences.SetFlag(ContigChromatogramPane::kCompressKey, c.compressScf);
        ASSERT_EQ(preferences.GetFlag(ContigChromatogramPane::kCompressKey), c.compressScf) << c.name;
        Item item = ChromatogramItem("ACGTTGCA");
        item->GetData()->GetOriginalData()->GetDBRecord()->SetSourceFormat(c.source);
        PlotDocument* document = Plot(*item);
        EXPECT_EQ(document->plot->GetHorizontalScale(), c.scale) << c.name;
        EXPECT_EQ(document->plot->FragmentBaseX(1), 6 * c.scale) << c.name;
        document->CloseWindow(document->GetWindow());
        CWrappedABIPlot* wrapped = TraceWindowPlot(*item);
        ASSERT_NE(wrapped, nullptr) << c.name;
        EXPECT_EQ(wrapped->GetLinearWidth(), 32 * c.scale) << c.name;
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
    LegacyPreferenceRecord().traceHorizontalScale = 2;
    ReleasePreferenceManager();
    std::filesystem::remove_all(folder);
}
