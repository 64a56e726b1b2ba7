// The trace window of an item read from a chromatogram and the item's trace printing: the plot's
// rows, printing through the item's open trace window or a hidden one made for it (and closed
// after), with or without the called bases, into a real PDF file.
#include "Main/Chromatograms/CABIPlotController.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/HeterozygoteDialog.h"
#include "Main/Chromatograms/TraceDisplaySettings.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/TracePlotScale.h"

#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Exchange/AbiFile.h"
#include "Main/FileFormats/Formats/ABIFileFormat.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CWindow.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/TextBoxesAndButtons.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBOriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/SmarterPrinter.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Windows.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

int PlatformWindows()
{
    int count = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++count;
    return count;
}

class TraceWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // A screen on which a new wrapped trace window's rows are 600 pixels wide: the window is
        // 20 pixels narrower than the screen, and its left margin and scroll bar take 45.
        Platform::SetScreenBounds(Rect{0, 0, 768, 665});
        InstallChromatogramWindows();
        baseline = PlatformWindows();
        std::strcpy(folder, "/tmp/rw-trace-XXXXXX");
        ASSERT_NE(mkdtemp(folder), nullptr);
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        std::filesystem::remove_all(folder);
        stopApplication();
    }
    static bool IsPdf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        char head[5] = {};
        in.read(head, 5);
        return std::string(head, 5) == "%PDF-";
    }
    std::string printedLetters(std::size_t document)
    {
        std::string letters;
        const auto printed = Platform::PrintedDocuments();
        for (PicHandle page : printed.at(document))
            for (const std::string& text : textsOf(page))
                letters += text;
        return letters;
    }

    int baseline = 0;
    char folder[64] = {};
};

TEST_F(TraceWindow, ThePlotWrapsTheTraceIntoRowsOfTheWindowsWidth)
{
    const std::string letters = std::string(100, 'A') + std::string(100, 'C') + std::string(50, 'G');
    struct Case {
        const char* name;
        bool horizontalScroll;
        std::int32_t rowSamples, rows;
    } const cases[] = {{"wrapped", false, 600, 4}, {"one scrolling row", true, 2000, 1}}; // two pixels a sample
    for (const Case& c : cases) {
        InstallChromatogramWindows(c.horizontalScroll);
        Item item = ChromatogramItem(letters);
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << c.name;
        CWrappedABIPlot* plot = trace->GetPlot();
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->GetRowSamples(), c.rowSamples) << c.name;
        EXPECT_EQ(plot->CountRows(), c.rows) << c.name;
        EXPECT_EQ(plot->GetTrace().bases, letters) << c.name;
        ASSERT_EQ(plot->GetTrace().peaks.size(), letters.size());
        EXPECT_EQ(plot->GetTrace().peaks[10], 42);
        EXPECT_EQ(plot->GetTrace().channels[1][4 * 150 + 2], 1000) << "C's channel holds base 150's peak";
        trace->CloseWindow(trace->GetWindow());
        EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr);
    }
}

// The selected called bases show inverted in their rows, white letters on one block per row, and
// nothing else is: a selection change marks every selected letter's cell for redrawing, the
// last letter of a one-row trace (past the called-base band's inset edge) included.
TEST_F(TraceWindow, TheSelectedCalledBasesShowInvertedInTheirRows)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    const struct {
        const char* name;
        std::size_t letters;
        std::int32_t anchor, end;
        std::vector<std::int32_t> rows; // rows with a block, in order
    } cases[] = {
        {"inside one row", 10, 3, 5, {0}},
        {"the last letter of a one-row trace", 10, 9, 9, {0}},
        // Peaks 588 to 612 at two pixels a sample, across the first row's end at 600.
        {"across two rows, dragged backwards", 150, 76, 73, {0, 1}},
    };
    RgnHandle update = NewRgn(), missed = NewRgn();
    for (const auto& c : cases) {
        std::string letters;
        for (std::size_t i = 0; i < c.letters; ++i)
            letters += "ACGT"[i % 4];
        Item item = ChromatogramItem(letters);
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << c.name;
        trace->GetWindow()->Show();
        CWrappedABIPlot* plot = trace->GetPlot();
        WindowPtr window = trace->GetWindow()->GetMacWindow();
        const auto drawAll = [&] {
            screen.clear();
            const Rect everything{-32000, -32000, 32000, 32000};
            plot->DrawNow(&everything);
        };

        Rect everything{-32000, -32000, 32000, 32000};
        ASSERT_EQ(ValidWindowRect(window, &everything), noErr);
        plot->SelectCalledBases(c.anchor, c.end);
        ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
        drawAll();

        std::vector<Rect> blocks, shown; // the blocks and what of them the window shows
        std::vector<std::string> white, black;
        for (const Platform::DrawOp& op : screen.ops) {
            if (op.kind == Platform::DrawKind::PaintRect) {
                blocks.push_back(op.global);
                shown.insert(shown.end(), op.visible.begin(), op.visible.end());
            }
            // The called letters (system font 12), not the fragment's letters or labels (9 point).
            if (op.kind == Platform::DrawKind::Text && op.size == 12)
                (op.fore.red == 0xFFFF && op.fore.green == 0xFFFF && op.fore.blue == 0xFFFF ? white : black).push_back(op.text);
        }
        ASSERT_EQ(blocks.size(), c.rows.size()) << c.name;
        const std::int32_t first = std::min(c.anchor, c.end), last = std::max(c.anchor, c.end);
        EXPECT_EQ(white.size(), std::size_t(last - first + 1)) << c.name;
        EXPECT_EQ(black.size(), c.letters - white.size()) << c.name;
        for (std::size_t r = 0; r < blocks.size(); ++r) {
            // Each block starts at the row's first selected peak and ends past its last one.
            std::int32_t firstPeak = -1, lastPeak = -1;
            const std::int32_t scale = plot->GetHorizontalScale();
            ASSERT_EQ(scale, 2) << "the preferences' default";
            for (std::int32_t b = first; b <= last; ++b) {
                const std::int32_t peak = (4 * b + 2) * scale;
                if (peak / plot->GetRowSamples() != c.rows[r])
                    continue;
                if (firstPeak < 0)
                    firstPeak = peak;
                lastPeak = peak;
            }
            const std::int32_t rowTop = c.rows[r] * CWrappedABIPlot::kRowHeight;
            const std::int32_t rowFirst = c.rows[r] * plot->GetRowSamples();
            // The called-base band, 5 samples' width either side of the row's first and last
            // selected peak (clipped to the row).
            LongRect cell{rowTop + CWrappedABIPlot::kCalledBandTop, std::max(firstPeak - rowFirst - 5 * scale, 0),
                          rowTop + CWrappedABIPlot::kCalledBandBottom,
                          std::min(lastPeak - rowFirst + 5 * scale, plot->GetRowSamples())};
            Rect expected;
            plot->FrameToGlobalRect(&cell, &expected);
            EXPECT_EQ(blocks[r].top, expected.top) << c.name << " row " << c.rows[r];
            EXPECT_EQ(blocks[r].bottom, expected.bottom) << c.name;
            EXPECT_EQ(blocks[r].left, expected.left) << c.name;
            EXPECT_EQ(blocks[r].right, expected.right) << c.name;
        }
        // All of the blocks the window shows was marked for redrawing by the selection change.
        ASSERT_FALSE(shown.empty()) << c.name;
        for (const Rect& part : shown) {
            RectRgn(missed, &part);
            DiffRgn(missed, update, missed);
            EXPECT_TRUE(EmptyRgn(missed)) << c.name << ": a block not invalidated";
        }

        // Ending the selection marks the cells again and draws no block or inverted letter.
        ASSERT_EQ(ValidWindowRect(window, &everything), noErr);
        plot->EndCalledBaseSelection();
        ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
        for (const Rect& part : shown) {
            RectRgn(missed, &part);
            DiffRgn(missed, update, missed);
            EXPECT_TRUE(EmptyRgn(missed)) << c.name << ": ending the selection";
        }
        drawAll();
        EXPECT_EQ(screen.count(Platform::DrawKind::PaintRect), 0u) << c.name;
        std::size_t inverted = 0;
        for (const Platform::DrawOp& op : screen.ops)
            inverted += op.kind == Platform::DrawKind::Text && op.fore.red == 0xFFFF && op.fore.blue == 0xFFFF;
        EXPECT_EQ(inverted, 0u) << c.name;
        trace->CloseWindow(trace->GetWindow());
    }
    DisposeRgn(update);
    DisposeRgn(missed);
    Platform::SetScreenCanvas(nullptr);
}

// Traces of any instrument are drawn to one height: a trace's tenth-highest called peak (the
// reader's trace statistics) stands 75 pixels above the baseline of its row, one without statistics
// is measured against 1200, and a taller peak is cut where the letters' band begins.
TEST_F(TraceWindow, CurvesAreScaledByTheTracesNormaliser)
{
    Platform::RecordingCanvas screen;
    Platform::SetScreenCanvas(&screen);
    RGBColor green, cyan;
    ForeColor(greenColor);
    GetForeColor(&green);
    ForeColor(cyanColor);
    GetForeColor(&cyan);
    ForeColor(blackColor);
    const struct {
        const char* name;
        std::uint16_t tenthPeak;  // stored by the reader; 0: none
        std::uint16_t peakSample; // the A channel's value at base 0's peak
        std::int32_t height;      // pixels above the baseline
    } cases[] = {
        {"at its normaliser", 500, 500, 75},
        {"half its normaliser", 500, 250, 37},
        {"no statistics: 1200", 0, 1200, 75},
        {"a loud trace", 20000, 20000, 75},
        {"cut at the letters' band", 500, 1000, 107 - 32},
        {"far above", 500, 60000, 107 - 32},
    };
    for (const auto& c : cases) {
        Item item = ChromatogramItem("ANGT");
        CDBOriginalData& record = *item->GetData()->GetOriginalData()->GetDBRecord();
        record.SetPeakTenth(std::int16_t(c.tenthPeak));
        std::vector<std::uint16_t> a(16, 0);
        a[2] = c.peakSample;
        record.WriteTrace(0, 16, a.data());
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << c.name;
        trace->GetWindow()->Show();
        CWrappedABIPlot* plot = trace->GetPlot();
        screen.clear();
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);

        LongRect rowRect{0, 0, CWrappedABIPlot::kRowHeight, 16};
        Rect row;
        plot->FrameToGlobalRect(&rowRect, &row);
        std::int32_t highest = row.bottom;
        std::size_t greenLines = 0;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Line && op.fore.red == green.red && op.fore.green == green.green &&
                op.fore.blue == green.blue) {
                ++greenLines;
                highest = std::min<std::int32_t>({highest, op.from.v, op.to.v});
            }
        EXPECT_EQ(greenLines, 15u) << c.name << ": sixteen samples of A joined";
        EXPECT_EQ(row.bottom - 1 - highest, c.height) << c.name;
        // The called letters take their base's colour; N is cyan.
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.size == 12 && (op.text == "A" || op.text == "N")) {
                const RGBColor& expected = op.text == "A" ? green : cyan;
                EXPECT_TRUE(op.fore.red == expected.red && op.fore.green == expected.green &&
                            op.fore.blue == expected.blue)
                    << c.name << " " << op.text;
            }
        trace->CloseWindow(trace->GetWindow());
    }
    Platform::SetScreenCanvas(nullptr);
}

// The same drawing in real pixels: the top of a peak at half the trace's normaliser is green, 37
// pixels over its row's baseline (below the called letters, which a peak at the normaliser would
// touch). RW_TRACE_PNG names a file to keep the picture in for a look.
TEST_F(TraceWindow, ThePictureOfATracePeaksInItsChannelsColour)
{
    Item item = ChromatogramItem("ACGTACGTAC");
    item->GetData()->GetOriginalData()->GetDBRecord()->SetPeakTenth(2000);
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    CWrappedABIPlot* plot = trace->GetPlot();
    LongRect rowRect{0, 0, CWrappedABIPlot::kRowHeight, 40};
    Rect row;
    plot->FrameToGlobalRect(&rowRect, &row);
    auto image = Platform::NewImageCanvas(Rect{SInt16(row.top - 10), SInt16(row.left - 10), SInt16(row.bottom + 10),
                                               SInt16(row.right + 10)});
    Platform::SetScreenCanvas(image.get());
    const Rect everything{-32000, -32000, 32000, 32000};
    plot->DrawNow(&everything);
    Platform::SetScreenCanvas(nullptr);
    if (const char* keep = std::getenv("RW_TRACE_PNG")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, keep));
    }
    // Base 0 (A) peaks at sample 2 (x 4, two pixels a sample) with the value 1000, half the
    // normaliser.
    const RGBColor top = Platform::CanvasPixel(*image, Point{SInt16(row.bottom - 1 - 37), SInt16(row.left + 4)});
    EXPECT_TRUE(top.green > 0x8000 && top.red < 0x4000 && top.blue < 0x4000)
        << top.red << " " << top.green << " " << top.blue;
    const RGBColor above = Platform::CanvasPixel(*image, Point{SInt16(row.bottom - 1 - 39), SInt16(row.left + 4)});
    EXPECT_TRUE(above.red == 0xFFFF && above.green == 0xFFFF && above.blue == 0xFFFF) << "nothing above the peak";
    trace->CloseWindow(trace->GetWindow());
}

TEST(TracePlotScale, HeightsAndFactorsBySetting)
{
    const struct {
        SInt16 setting, height;
    } heights[] = {{1, 161}, {2, 108}, {3, 78}, {4, 59}, {0, 108}, {9, 108}};
    for (const auto& h : heights)
        EXPECT_EQ(CABIPlotHeight(h.setting), h.height) << h.setting;
    // Size 1 draws the same trace 130/77 times taller than size 2; scale 8 (200%) twice as tall.
    EXPECT_DOUBLE_EQ(TraceVerticalFactor(161, 700, 16) / TraceVerticalFactor(108, 700, 16), 130.0 / 77.0);
    EXPECT_DOUBLE_EQ(TraceVerticalFactor(108, 700, 8) / TraceVerticalFactor(108, 700, 16), 2.0);
    EXPECT_EQ(TraceSampleY(107, 32, 1200, TraceVerticalFactor(108, 1200, 16)), 32);
}

TEST(TracePlotScale, NormaliserIsTheTenthHighestPeakOfAChromatogram)
{
    Item item = ChromatogramItem("ACGT");
    COriginalData& original = *item->GetData()->GetOriginalData();
    EXPECT_EQ(TraceNormaliser(original), 1200) << "no statistics";
    original.GetDBRecord()->SetPeakTenth(433);
    EXPECT_EQ(TraceNormaliser(original), 433);
    original.GetDBRecord()->SetDataKind(DataKind::kBases);
    EXPECT_EQ(TraceNormaliser(original), 1200) << "not a chromatogram's data";
}

TEST_F(TraceWindow, PrintingATraceThroughAHiddenWindowOrTheOpenOne)
{
    Item item = ChromatogramItem("ACGTTGCA");
    item->Rename("Clone7", false);

    // No trace window open: a hidden one is made, printed and closed again.
    const std::string hiddenPdf = std::string(folder) + "/hidden.pdf";
    Platform::SetResponderScript("print dialog -> " + hiddenPdf + "\n");
    EXPECT_TRUE(item->PrintTrace(1));
    EXPECT_TRUE(IsPdf(hiddenPdf));
    ASSERT_EQ(Platform::PrintedDocuments().size(), 1u);
    // A row's called letters, then the fragment's letters, the first one with its position label.
    EXPECT_EQ(printedLetters(0), "ACGTTGCA" "A#1CGTTGCA") << "printed with the called and the fragment's bases";
    EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr) << "the hidden window was closed";
    EXPECT_EQ(PlatformWindows(), baseline);

    // An open trace window prints itself and stays; flag 0 leaves the bases out.
    item->Windows().ShowTraceWindow();
    CDirector* open = item->Windows().GetTraceWindow();
    ASSERT_NE(open, nullptr);
    const std::string openPdf = std::string(folder) + "/open.pdf";
    Platform::SetResponderScript("print dialog -> " + openPdf + "\n");
    EXPECT_TRUE(item->PrintTrace(0));
    EXPECT_TRUE(IsPdf(openPdf));
    ASSERT_EQ(Platform::PrintedDocuments().size(), 2u);
    EXPECT_EQ(printedLetters(1), "") << "curves only";
    EXPECT_EQ(item->Windows().GetTraceWindow(), open);
    EXPECT_NE(dynamic_cast<CSmarterPrinter*>(dynamic_cast<CTraceDoc*>(open)->GetPrinter()), nullptr)
        << "traces print with the shared page set-up";
    EXPECT_TRUE(dynamic_cast<CTraceDoc*>(open)->GetPlot()->ShowsBases()) << "the window shows its bases again";
    Str255 title;
    open->GetWindow()->GetTitle(title);
    EXPECT_EQ(PascalToString(title), "{Experimental Data} Clone7");
}

// The trace window follows a selection made in the item's editor: the row of a base out of view
// comes to the top; a base in view moves nothing.
TEST_F(TraceWindow, FollowsTheItemsSelection)
{
    std::string letters;
    for (int i = 0; i < 225; ++i)
        letters += "ACGT"[i % 4];
    // 900 samples, 1800 pixels at two a sample: three rows of 600, two in view.
    Item item = ChromatogramItem(letters);
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    CWrappedABIPlot* plot = trace->GetPlot();
    const auto top = [&] {
        std::int32_t h = 0, v = 0;
        plot->GetPosition(&h, &v);
        return v;
    };
    EXPECT_EQ(top(), 0);
    item->SetSelection(100, 101); // sample 402, x 804: row 1, in view
    EXPECT_EQ(top(), 0);
    // Sample 802, x 1604: row 2, the last; the rows scroll in whole steps and the last page ends
    // with the last row, so rows 1 and 2 are shown.
    item->SetSelection(200, 202);
    EXPECT_EQ(top(), CWrappedABIPlot::kRowHeight);
    item->SetSelection(3, 4);
    EXPECT_EQ(top(), 0);
    trace->CloseWindow(trace->GetWindow());

    // In one row a base out of view brings the base before it to the left edge.
    InstallChromatogramWindows(true);
    item->Windows().ShowTraceWindow();
    trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(trace->GetLineMode());
    plot = trace->GetPlot();
    LongRect frame{};
    const auto left = [&] {
        std::int32_t h = 0, v = 0;
        plot->GetPosition(&h, &v);
        return h;
    };
    item->SetSelection(120, 121);
    EXPECT_EQ(left(), plot->FragmentBaseX(119));
    item->SetSelection(0, 1); // the first base has none before it: it goes to the edge itself
    EXPECT_EQ(left(), plot->FragmentBaseX(0));
    item->SetSelection(224, 225); // the row cannot scroll past its end
    plot->GetFrame(&frame);
    EXPECT_EQ(left(), plot->GetLinearWidth() - (frame.right - frame.left));
    trace->CloseWindow(trace->GetWindow());
    InstallChromatogramWindows(false);
}

// A window in one row prints its trace wrapped into rows as wide as the page, so the called bases
// print in their order, and is back in its one row afterwards.
TEST_F(TraceWindow, OneRowPrintsWrappedAndStaysOneRow)
{
    std::string letters;
    for (int i = 0; i < 150; ++i)
        letters += "ACGT"[i % 4];
    Item item = ChromatogramItem(letters);
    InstallChromatogramWindows(true);
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(trace->GetLineMode());
    const std::string pdf = std::string(folder) + "/one-row.pdf";
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    EXPECT_TRUE(item->PrintTrace(1));
    EXPECT_TRUE(IsPdf(pdf));
    EXPECT_TRUE(trace->GetLineMode()) << "back in one row";
    EXPECT_EQ(trace->GetPlot()->CountRows(), 1);
    ASSERT_EQ(Platform::PrintedDocuments().size(), 1u);
    std::string called;
    const auto printed = Platform::PrintedDocuments();
    EXPECT_EQ(printed.at(0).size(), 1u) << "rows as wide as the page: no strip left for a page across";
    for (PicHandle page : printed.at(0))
        for (const std::string& text : textsOf(page))
            if (text.size() == 1 && text[0] != '#')
                called += text;
    // At two pixels a sample a row as wide as the page holds some 68 of them.
    EXPECT_EQ(called.substr(0, 60), letters.substr(0, 60)) << "the first row's called bases before anything else";
    EXPECT_EQ(trace->GetPlot()->GetRowSamples(), 1200) << "the window's row width back: 600 samples, two pixels each";
    trace->CloseWindow(trace->GetWindow());
}

TEST_F(TraceWindow, OnlyAnItemWithAChromatogramPrintsATrace)
{
    Platform::SetResponderScript("always alert * -> item 1\n");
    Item plain = ItemOf("ACGT");
    EXPECT_FALSE(plain->PrintTrace(1)) << "bases only: nothing to print";
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    contig->AppendChild(ChromatogramItem("ACGT").Get(), false, false);
    EXPECT_FALSE(contig->PrintTrace(1)) << "an item with members";
    EXPECT_TRUE(Platform::PrintedDocuments().empty());
    EXPECT_EQ(PlatformWindows(), baseline);

    // A trace window asked for an item without a trace fails with 10012 and leaves nothing.
    try {
        plain->Windows().ShowTraceWindow();
        ADD_FAILURE() << "no trace";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, 10012);
    }
    EXPECT_EQ(plain->Windows().GetTraceWindow(), nullptr);
    EXPECT_EQ(PlatformWindows(), baseline);
}

} // namespace

namespace {

// A real trace (a 3730's, cut down) read by the ABI reader into an item of its own.
Item RealTrace(const std::string& file)
{
    std::ifstream in(std::string(RW_SOURCE_DIR) + "/Main/FileFormats/Formats/fuzz/corpus/abi/" + file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return Item();
    auto data = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 3, false));
    Abi::MemorySource source(bytes.data(), bytes.size());
    if (ParseABIFile(source, file, *data, {}) != 0)
        return Item();
    return Item::Adopt(CPersistentAlignment::CreateItemForData(data.Get()));
}

// The trace window of a real trace, drawn whole as a person sees it: every called base once in its
// row, the fragment's bases with their labels, a row per 600 pixels of trace. RW_SCREENSHOT_DIR
// names a folder to keep the picture in.
TEST_F(TraceWindow, ARealTraceInItsWindow)
{
    for (const char* file : {"3730.ab1", "310.ab1"}) {
        Item item = RealTrace(file);
        ASSERT_TRUE(item) << file;
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << file;
        CWindow* window = trace->GetWindow();
        window->Show();
        CWrappedABIPlot* plot = trace->GetPlot();
        const std::int32_t samples = item->GetData()->GetOriginalData()->GetSamplesPerChannel();
        EXPECT_EQ(plot->GetHorizontalScale(), 2) << file << ": an instrument's own trace, two pixels a sample";
        EXPECT_EQ(plot->CountRows(), (2 * samples + 599) / 600) << file;

        // Measured as the fonts really draw, so that the picture shows labels whole.
        Platform::UseRealFontMetrics(true);
        Platform::RecordingCanvas recorded;
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 400, 800});
        Platform::TeeCanvas both(recorded, *image);
        Platform::SetScreenCanvas(&both);
        const Rect everything{-32000, -32000, 32000, 32000};
        plot->DrawNow(&everything);
        Platform::SetScreenCanvas(nullptr);
        Platform::UseRealFontMetrics(false);
        std::string called, labels;
        for (const Platform::DrawOp& op : recorded.ops)
            if (op.kind == Platform::DrawKind::Text && op.size == 12)
                called += op.text;
            else if (op.kind == Platform::DrawKind::Text && op.text[0] == '#')
                labels += op.text + " ";
        EXPECT_EQ(called, plot->GetTrace().bases) << file << ": each called base drawn once, in order";
        // An imported read's own bases stand over the called bases they came from.
        CPersistentAlignmentData& data = *item->GetData();
        const std::string kept = Decode(data.GetKeptBases());
        std::vector<std::uint16_t> positions(kept.size());
        data.ReadTracePositions(positions.data(), 0, std::int32_t(kept.size()), false);
        const auto& peaks = plot->GetTrace().peaks;
        int matched = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const auto at = std::find(peaks.begin(), peaks.end(), positions[i]);
            if (at == peaks.end())
                continue;
            ++matched;
            EXPECT_EQ(kept[i], plot->GetTrace().bases[std::size_t(at - peaks.begin())]) << file << " base " << i;
        }
        EXPECT_EQ(matched, int(kept.size())) << file;
        EXPECT_EQ(labels.rfind("#1 #10 #20 ", 0), 0u) << file << " " << labels.substr(0, 40);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/trace-window-" + file + ".png"));
        }
        trace->CloseWindow(window);
    }
}

} // namespace

namespace {

// A key as the keyboard sends it, through the platform's event queue and the application's loop.
void TypeKey(CApplication& application, char character, std::uint8_t keyCode = 0, EventModifiers modifiers = 0)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character) | (UInt32(keyCode) << 8);
    key.modifiers = modifiers;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

std::string WindowTitle(CDirector& document)
{
    Str255 title;
    document.GetWindow()->GetTitle(title);
    return PascalToString(title);
}

// The window's title follows the item's name; Escape switches between one scrolling row and
// wrapped rows and back, keeping the called-base selection and the title, and the switch is kept
// for the next trace window when preferences are loaded.
TEST_F(TraceWindow, TitleAndLineModeFollowTheUser)
{
    CreatePreferenceManager(folder);
    std::string letters;
    for (int i = 0; i < 200; ++i)
        letters += "ACGT"[i % 4];
    Item item = ChromatogramItem(letters); // 800 samples, 1600 pixels: 3 rows of 600
    item->Rename("Clone7", false);
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    trace->GetWindow()->Select();
    EXPECT_EQ(WindowTitle(*trace), "{Experimental Data} Clone7");
    item->Rename("Clone8", true);
    EXPECT_EQ(WindowTitle(*trace), "{Experimental Data} Clone8");

    EXPECT_FALSE(trace->GetLineMode());
    EXPECT_EQ(trace->GetPlot()->CountRows(), 3);
    trace->GetPlot()->SelectCalledBases(5, 9);
    TypeKey(*app, CTraceDoc::kEscape, 53);
    EXPECT_TRUE(trace->GetLineMode());
    ASSERT_NE(trace->GetPlot(), nullptr);
    EXPECT_EQ(trace->GetPlot()->CountRows(), 1);
    EXPECT_EQ(trace->GetPlot()->GetRowSamples(), 1600);
    EXPECT_EQ(trace->GetPlot()->GetSelectionStart(), 5) << "the selection stays";
    EXPECT_EQ(trace->GetPlot()->GetSelectionEnd(), 9);
    EXPECT_EQ(WindowTitle(*trace), "{Experimental Data} Clone8");
    EXPECT_EQ(ThePreferenceManager()->UserStore().GetInteger("TraceHScroll"), 1);

    // The next trace window opens in one row.
    Item other = ChromatogramItem("ACGTACGT");
    other->Windows().ShowTraceWindow();
    auto* second = dynamic_cast<CTraceDoc*>(other->Windows().GetTraceWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetLineMode());
    second->CloseWindow(second->GetWindow());

    trace->HandleCommand(CTraceDoc::cmdToggleLineMode);
    EXPECT_FALSE(trace->GetLineMode());
    EXPECT_EQ(trace->GetPlot()->CountRows(), 3);
    EXPECT_EQ(ThePreferenceManager()->UserStore().GetInteger("TraceHScroll"), 0);
    trace->CloseWindow(trace->GetWindow());
    ReleasePreferenceManager();
}

// A read thrown away under its open trace window (Project > Remove Items takes it out of its folder
// and deletes it): the window stays open, leaves the read's window link and lets the read go, and
// its plot says "Fragment has been thrown away." at (50, 20) with nothing of the trace left; the
// window keeps working without it (its line mode switches, a typed letter and the commands that
// need the read do nothing) and closes cleanly after the read is gone. It was deleted with the
// read before.
TEST_F(TraceWindow, AThrownAwayReadLeavesItsWindowOpenSayingSo)
{
    struct Case {
        const char* name;
        bool oneLine;
    };
    std::string letters;
    for (int i = 0; i < 200; ++i)
        letters += "ACGT"[i % 4];
    for (const Case& c : {Case{"wrapped rows", false}, Case{"one row", true}}) {
        SCOPED_TRACE(c.name);
        Item folderItem = Item::Adopt(CPersistentAlignment::CreateItemForData(
            HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false)).Get()));
        Item item = ChromatogramItem(letters);
        folderItem->AppendChild(item.Get(), false, true);
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr);
        trace->SetLineMode(c.oneLine, false);
        trace->GetWindow()->Show();
        const int windows = PlatformWindows();
        const auto references = item->GetReferenceCount();

        folderItem->RemoveChild(item.Get(), true, true);
        ASSERT_EQ(PlatformWindows(), windows) << "the trace window went with its read";
        EXPECT_EQ(item->Windows().GetTraceWindow(), nullptr) << "the read's link still names the window";
        // The window's reference and its plot's.
        EXPECT_EQ(item->GetReferenceCount(), references - 2) << "the window still holds the read";
        EXPECT_EQ(trace->GetPlot()->GetFragment(), nullptr);
        // The read goes now; nothing of the window may reach it afterwards.
        item = Item();

        const auto drawn = [&] {
            Platform::RecordingCanvas recorded;
            Platform::SetScreenCanvas(&recorded);
            const Rect everything{-32000, -32000, 32000, 32000};
            trace->GetPlot()->DrawNow(&everything);
            Platform::SetScreenCanvas(nullptr);
            return recorded.ops;
        };
        for (const bool toggled : {false, true}) {
            SCOPED_TRACE(toggled ? "after the line mode switched" : "as thrown away");
            std::vector<std::string> texts;
            int lines = 0;
            for (const Platform::DrawOp& op : drawn()) {
                if (op.kind == Platform::DrawKind::Text) {
                    texts.push_back(op.text);
                    // The pen in the plot's own coordinates, scrolled to its start.
                    EXPECT_EQ(op.local.left, 50);
                    EXPECT_EQ(op.from.v - (op.global.top - op.local.top), 20);
                }
                lines += op.kind == Platform::DrawKind::Line;
            }
            EXPECT_EQ(texts, std::vector<std::string>{"Fragment has been thrown away."});
            EXPECT_EQ(lines, 0) << "curves of the thrown-away trace drawn";
            if (!toggled) {
                TypeKey(*app, CTraceDoc::kEscape, 53);
                EXPECT_EQ(trace->GetLineMode(), !c.oneLine);
            }
        }
        TypeKey(*app, 'a');
        trace->HandleCommand(CTraceDoc::cmdCallSecondaryPeaks);
        EXPECT_FALSE(trace->PrintItemWindow(1));
        EXPECT_EQ(PlatformWindows(), windows);
        trace->CloseWindow(trace->GetWindow());
        EXPECT_EQ(PlatformWindows(), windows - 1);
    }
}

// Typing in a trace window never edits there: with called bases selected the key is refused, and
// without an open editor the user is offered one (and gets it with the first button).
TEST_F(TraceWindow, TypedKeysGoToTheEditorOrAreRefused)
{
    InstallSequenceEditorWindows();
    Item item = ChromatogramItem("ACGTTGCA");
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    trace->GetWindow()->Select();
    const auto asked = [](const std::string& id) {
        int count = 0;
        for (const std::string& entry : Platform::ResponderLog())
            count += entry.find("alert " + id) != std::string::npos;
        return count;
    };

    trace->GetPlot()->SelectCalledBases(2, 3);
    Platform::SetResponderScript("alert 2185 -> item 1\n");
    TypeKey(*app, 'A');
    EXPECT_EQ(asked("2185"), 1) << "locked while called bases are selected";
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTGCA");
    trace->GetPlot()->EndCalledBaseSelection();

    Platform::SetResponderScript("alert 2090 -> item 2\n");
    TypeKey(*app, 'A');
    EXPECT_EQ(asked("2090"), 1);
    EXPECT_FALSE(item->Windows().HasDocument()) << "cancelled";
    Platform::SetResponderScript("alert 2090 -> item 1\n");
    TypeKey(*app, 'A');
    EXPECT_EQ(asked("2090"), 2);
    EXPECT_TRUE(item->Windows().HasDocument()) << "the editor opened";
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTGCA") << "the trace window changed nothing";

    // With the editor open, a base letter typed in the trace window overwrites the selected base
    // in the editor and the selection stays on it.
    trace->GetWindow()->Select();
    item->SetSelection(2, 3);
    TypeKey(*app, 'a');
    EXPECT_EQ(Kept(*item->GetData()), "ACATTGCA");
    EXPECT_EQ(item->GetSelectionStart(), 2);
    EXPECT_EQ(item->GetSelectionEnd(), 3);
    TypeKey(*app, 'c');
    EXPECT_EQ(Kept(*item->GetData()), "ACCTTGCA") << "again over the same base";
}


// A press and release at a point of a pane's frame, through the event queue and the loop.
void ClickInFrame(CApplication& application, CPane& pane, SInt16 h, SInt16 v, EventModifiers modifiers = 0)
{
    LongRect frame;
    pane.GetFrame(&frame);
    LongRect spot{frame.top + v, frame.left + h, frame.top + v + 1, frame.left + h + 1};
    Rect global;
    pane.FrameToGlobalRect(&spot, &global);
    for (const EventKind kind : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = kind;
        event.where = Point{global.top, global.left};
        event.modifiers = modifiers;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

Point WindowSize(CDirector& document)
{
    const Rect content = GetWindowPort(document.GetWindow()->GetMacWindow())->portRect;
    return Point{SInt16(content.bottom - content.top), SInt16(content.right - content.left)};
}

// The window's size by mode: made up from the row height and the screen while nothing is stored,
// the stored size otherwise, one line never more or less than one row high.
TEST(TraceWindowSize, ByModeAndStoredSize)
{
    const struct {
        const char* name;
        bool oneLine;
        SInt16 storedWidth, storedHeight, rowHeight, screenWidth;
        SInt16 width, height;
    } cases[] = {
        {"one line, nothing stored", true, 0, 0, 108, 1024, 1004, 129},
        {"wrapped, nothing stored", false, 0, 0, 108, 1024, 1004, 217},
        {"wrapped, stored", false, 800, 400, 108, 1024, 800, 400},
        {"one line is one row high whatever is stored", true, 800, 400, 108, 1024, 800, 129},
        {"wrapped, never lower than one row", false, 800, 50, 108, 1024, 800, 129},
        {"only the width stored", false, 700, 0, 161, 1024, 700, 323},
        {"the largest trace size, one line", true, 0, 0, 161, 1280, 1260, 182},
    };
    for (const auto& c : cases) {
        const Point size = CTraceDoc::WindowSizeFor(c.oneLine, c.storedWidth, c.storedHeight, c.rowHeight, c.screenWidth);
        EXPECT_EQ(size.h, c.width) << c.name;
        EXPECT_EQ(size.v, c.height) << c.name;
    }
}

// A new window takes its mode's stored size; resizing a wrapped window stores the size for the
// next wrapped window only, and a one-line window cannot be made taller than one row.
TEST_F(TraceWindow, SizesAreKeptPerMode)
{
    CreatePreferenceManager(folder);
    Item item = ChromatogramItem(std::string(200, 'A')); // 800 samples, 1600 pixels
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    const SInt16 row = CWrappedABIPlot::kRowHeight;
    EXPECT_EQ(WindowSize(*trace).v, 2 * row + 1);
    EXPECT_EQ(WindowSize(*trace).h, 665 - 20);

    trace->GetWindow()->ChangeSize(500, 300);
    trace->WindowResized(false);
    std::int16_t width = 0, height = 0;
    ThePreferenceTable().GetPair("TraceVSize", width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(trace->GetPlot()->GetRowSamples(), 500 - 45) << "the rows follow the window's width";
    EXPECT_EQ(trace->GetPlot()->CountRows(), (1600 + 454) / 455);

    Item other = ChromatogramItem("ACGTACGT");
    other->Windows().ShowTraceWindow();
    auto* second = dynamic_cast<CTraceDoc*>(other->Windows().GetTraceWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WindowSize(*second).h, 500);
    EXPECT_EQ(WindowSize(*second).v, 300);
    second->CloseWindow(second->GetWindow());

    // One line: nothing stored for it yet, and one row high at most and at least.
    trace->HandleCommand(CTraceDoc::cmdToggleLineMode);
    EXPECT_EQ(WindowSize(*trace).v, row + 21);
    EXPECT_EQ(WindowSize(*trace).h, 665 - 20);
    trace->GetWindow()->ChangeSize(400, 500);
    EXPECT_EQ(WindowSize(*trace).v, row + 21);
    EXPECT_EQ(WindowSize(*trace).h, 400);
    trace->WindowResized(false);
    ThePreferenceTable().GetPair("TraceVSize", width, height);
    EXPECT_EQ(width, 500) << "the wrapped size stays";
    trace->HandleCommand(CTraceDoc::cmdToggleLineMode);
    EXPECT_EQ(WindowSize(*trace).h, 500);
    EXPECT_EQ(WindowSize(*trace).v, 300);
    trace->CloseWindow(trace->GetWindow());
    ReleasePreferenceManager();
}

// The left margin: the controller strip one row high, the lock at its corner, the two mode
// buttons below it; a click on the other mode's button switches the mode, one on the current
// mode's button does nothing. The window is kept as a picture where RW_SCREENSHOT_DIR says.
TEST_F(TraceWindow, TheLeftMarginHoldsTheControllerAndTheModeButtons)
{
    Item item = RealTrace("3730.ab1");
    ASSERT_TRUE(item);
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    trace->GetWindow()->Select();
    const SInt16 row = CWrappedABIPlot::kRowHeight;
    // Where each pane is on the screen.
    const auto frameOf = [](CPane* pane) {
        LongRect frame;
        pane->GetFrame(&frame);
        Rect global;
        pane->FrameToGlobalRect(&frame, &global);
        return global;
    };
    CABIPlotController* controller = trace->GetController();
    ASSERT_NE(controller, nullptr);
    const Rect strip = frameOf(controller);
    EXPECT_EQ(strip.right - strip.left, 28);
    EXPECT_EQ(strip.bottom - strip.top, row);
    const Rect scroll = frameOf(trace->GetScrollPane());
    EXPECT_EQ(scroll.left - strip.left, 29) << "the trace starts 29 pixels off the window's left edge";
    const Rect lock = frameOf(trace->GetLockIndicator());
    EXPECT_EQ(lock.right - lock.left, 10);
    EXPECT_EQ(lock.bottom - lock.top, 13);
    CScrollPushButton* oneLine = trace->GetModeButton(true);
    CScrollPushButton* wrapped = trace->GetModeButton(false);
    ASSERT_TRUE(oneLine && wrapped);
    EXPECT_EQ(frameOf(oneLine).top - strip.top, row + 5);
    EXPECT_EQ(frameOf(wrapped).left, frameOf(oneLine).right) << "side by side";
    EXPECT_TRUE(wrapped->IsPressed());
    EXPECT_FALSE(oneLine->IsPressed());

    // The window as drawn: the strip's channel letters in their colours, the rows beside it.
    Platform::RecordingCanvas recorded;
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 300, 700});
    Platform::TeeCanvas both(recorded, *image);
    Platform::UseRealFontMetrics(true);
    Platform::SetScreenCanvas(&both);
    CWindow* window = trace->GetWindow();
    window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
    window->Update();
    Platform::SetScreenCanvas(nullptr);
    Platform::UseRealFontMetrics(false);
    std::string letters;
    for (const Platform::DrawOp& op : recorded.ops)
        if (op.kind == Platform::DrawKind::Text && op.size == 9 && op.text.size() == 1 && op.global.left < 29 + 60)
            letters += op.text;
    EXPECT_NE(letters.find("ACGT"), std::string::npos) << letters;
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/trace-window-whole.png"));
    }

    ClickInFrame(*app, *wrapped, 5, 5);
    EXPECT_FALSE(trace->GetLineMode()) << "the pressed button ignores clicks";
    ClickInFrame(*app, *oneLine, 5, 5);
    EXPECT_TRUE(trace->GetLineMode());
    EXPECT_EQ(trace->GetModeButton(true), oneLine) << "the buttons stay through the switch";
    EXPECT_TRUE(oneLine->IsPressed());
    EXPECT_FALSE(wrapped->IsPressed());
    ClickInFrame(*app, *wrapped, 5, 5);
    EXPECT_FALSE(trace->GetLineMode());
    trace->CloseWindow(trace->GetWindow());
}

// The controller strip: its slider zooms the traces (up is larger), its switches hide channels
// (Option sets all four), both kept on the fragment; a click on the orientation explains it.
TEST_F(TraceWindow, TheControllerZoomsAndHidesChannels)
{
    Item item = ChromatogramItem("ACGTACGTACGT");
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    trace->GetWindow()->Select();
    CABIPlotController* controller = trace->GetController();
    CWrappedABIPlot* plot = trace->GetPlot();
    ASSERT_TRUE(controller && plot);
    CSlidder* slider = controller->GetSlider();
    ASSERT_NE(slider, nullptr);
    // The slider's minimum is at its top: the value is the divisor, and up zooms in.
    EXPECT_EQ(slider->GetValue(), 16) << "100%";
    slider->SetValue(8);
    controller->HandleCommand(CABIPlotController::cmdSliderMoved);
    EXPECT_EQ(plot->GetVerticalScale(), 8);
    EXPECT_EQ(plot->ZoomText(), "200%");

    const struct {
        const char* name;
        int channel;
        EventModifiers modifiers;
        std::array<bool, 4> hidden;
    } clicks[] = {
        {"G hidden", 2, 0, {false, false, true, false}},
        {"A hidden too", 0, 0, {true, false, true, false}},
        {"G shown again", 2, 0, {true, false, false, false}},
        {"Option on C hides all four", 1, optionKey, {true, true, true, true}},
        {"Option on T shows all four", 3, optionKey, {false, false, false, false}},
    };
    for (const auto& c : clicks) {
        const Rect button = controller->ChannelButton(c.channel);
        ClickInFrame(*app, *controller, SInt16(button.left + 3), SInt16(button.top + 3), c.modifiers);
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(plot->IsChannelHidden(channel), c.hidden[std::size_t(channel)]) << c.name << " channel " << channel;
            EXPECT_EQ(TraceSettingsOf(*item).hidden[std::size_t(channel)], c.hidden[std::size_t(channel)]) << c.name;
        }
    }

    // The orientation area is known once drawn.
    const Rect everything{-32000, -32000, 32000, 32000};
    controller->DrawNow(&everything);
    const Rect area = controller->GetOrientationArea();
    ASSERT_FALSE(EmptyRect(&area));
    Platform::SetResponderScript("alert 2180 -> item 1\n");
    ClickInFrame(*app, *controller, SInt16(area.left + 5), SInt16(area.top + 5));
    int explained = 0;
    for (const std::string& entry : Platform::ResponderLog())
        explained += entry.find("alert 2180") != std::string::npos;
    EXPECT_EQ(explained, 1);
    trace->CloseWindow(trace->GetWindow());
}

// The strip's measures by the plot's height, as its layout rules give them.
TEST(TracePlotController, LayoutByPlotHeight)
{
    const struct {
        SInt16 height, margin, sliderTop, sliderHeight;
    } cases[] = {{161, 12, 29, 68}, {108, 12, 29, 46}, {100, 5, 22, 32}, {78, 2, 14, 32}, {59, 2, 14, 27}};
    for (const auto& c : cases) {
        EXPECT_EQ(CABIPlotController::TopMargin(c.height), c.margin) << c.height;
        EXPECT_EQ(CABIPlotController::SliderTop(c.height), c.sliderTop) << c.height;
        EXPECT_EQ(CABIPlotController::SliderHeight(c.height), c.sliderHeight) << c.height;
    }
}

// The lock shows while the trace's fragment lies in a contig, whose editor owns its bases.
TEST_F(TraceWindow, TheLockShowsForAFragmentInAContig)
{
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    Item inside = ChromatogramItem("ACGTACGT");
    Item alone = ChromatogramItem("ACGTACGT");
    ASSERT_TRUE(contig->IsContig());
    contig->AppendChild(inside.Get(), false, true);
    for (const auto& [item, locked] : {std::pair{inside, true}, std::pair{alone, false}}) {
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(trace->GetLockIndicator()->IsLocked(), locked);
        trace->CloseWindow(trace->GetWindow());
    }
}


// A key waiting in the queue for the next modal dialog.
void QueueKey(char character, std::uint8_t keyCode = 0)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character) | (UInt32(keyCode) << 8);
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
}

// "ACGTACGTAC" whose base 4 (an A) has a second peak in C's channel, 60% of the A peak.
Item HeterozygousItem()
{
    Item item = ChromatogramItem("ACGTACGTAC");
    CDBOriginalData& record = *item->GetData()->GetOriginalData()->GetDBRecord();
    std::vector<std::uint16_t> c(40, 0);
    for (int base : {1, 5, 9})
        c[std::size_t(4 * base + 2)] = 1000;
    c[4 * 4 + 2] = 600;
    record.WriteTrace(1, 40, c.data());
    return item;
}

// The dialog shows the stored settings (a threshold outside 1 to 100 as 15; box 6 only when a
// range is offered, box 11 only when its caller allows) and OK stores what the user set.
TEST_F(TraceWindow, TheHeterozygoteDialogLoadsAndStoresItsSettings)
{
    const LegacyPreferenceValues saved = LegacyPreferenceRecord();
    const struct {
        const char* name;
        std::int16_t stored;
        short shown;
    } thresholds[] = {{"unset", 0, 15}, {"too large", 150, 15}, {"kept", 40, 40}, {"lowest", 1, 1}};
    for (const auto& t : thresholds) {
        LegacyPreferenceRecord().heterozygoteThreshold = t.stored;
        CHeterozygoteDialog dialog;
        dialog.InitHeterozygoteDialog(app, nullptr, false, false);
        EXPECT_EQ(dialog.GetThreshold(), t.shown) << t.name;
    }
    LegacyPreferenceRecord().revertNBases = 1;
    LegacyPreferenceRecord().revertMarkedBases = 0;
    LegacyPreferenceRecord().revertAmbiguityOnly = 1;
    LegacyPreferenceRecord().heterozygoteRangeOnly = 1;
    {
        CHeterozygoteDialog dialog;
        dialog.InitHeterozygoteDialog(app, nullptr, false, false);
        EXPECT_EQ(dialog.GetBox(CHeterozygoteDialog::kAdmitNBox)->GetValue(), 1);
        EXPECT_EQ(dialog.GetBox(CHeterozygoteDialog::kAdmitEditedBox)->GetValue(), 0);
        EXPECT_EQ(dialog.GetBox(CHeterozygoteDialog::kAmbiguityOnlyBox)->GetValue(), 1);
        EXPECT_EQ(dialog.GetBox(CHeterozygoteDialog::kRangeBox)->GetValue(), 0) << "no range offered";
        EXPECT_FALSE(dialog.GetItem6());
        dialog.GetBox(CHeterozygoteDialog::kAdmitNBox)->SetValue(0);
        dialog.GetBox(CHeterozygoteDialog::kAdmitEditedBox)->SetValue(1);
        dialog.HandleCommand(CHeterozygoteDialog::cmdOK);
    }
    EXPECT_EQ(LegacyPreferenceRecord().revertNBases, 0);
    EXPECT_EQ(LegacyPreferenceRecord().revertMarkedBases, 1);
    EXPECT_EQ(LegacyPreferenceRecord().revertAmbiguityOnly, 1);
    EXPECT_EQ(LegacyPreferenceRecord().heterozygoteThreshold, 1);
    EXPECT_EQ(LegacyPreferenceRecord().heterozygoteRangeOnly, 0) << "box 6 was not offered: stored off";
    {
        CHeterozygoteDialog dialog;
        dialog.InitHeterozygoteDialog(app, nullptr, true, true);
        // The dialog as drawn, kept where RW_SCREENSHOT_DIR says.
        Platform::RecordingCanvas recorded;
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Platform::ScreenBounds());
        Platform::TeeCanvas both(recorded, *image);
        Platform::UseRealFontMetrics(true);
        Platform::SetScreenCanvas(&both);
        CWindow* window = dialog.GetWindow();
        window->Show();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(nullptr);
        Platform::UseRealFontMetrics(false);
        const std::vector<std::string> texts = recorded.texts();
        for (const char* text : {"Minimum lower peak height as percentage of upper", "Change N bases", "OK", "Cancel"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/heterozygote-dialog.png"));
        }
        dialog.GetBox(CHeterozygoteDialog::kRangeBox)->SetValue(1);
        dialog.GetBox(CHeterozygoteDialog::kOptionBox)->SetValue(1);
        EXPECT_TRUE(dialog.GetItem6());
        EXPECT_TRUE(dialog.GetItem11());
        dialog.HandleCommand(CHeterozygoteDialog::cmdOK);
    }
    EXPECT_EQ(LegacyPreferenceRecord().heterozygoteRangeOnly, 1);
    EXPECT_TRUE(HeterozygoteProcessOption());
    HeterozygoteProcessOption() = false;
    LegacyPreferenceRecord() = saved;
}

// Call Secondary Peaks from the trace window: the dialog and the count question answered with
// Return call base 4 again as M (A and C); Escape on the dialog changes nothing.
TEST_F(TraceWindow, CallingSecondaryPeaksMakesAHeterozygousBaseAnAmbiguity)
{
    const LegacyPreferenceValues saved = LegacyPreferenceRecord();
    LegacyPreferenceRecord().heterozygoteThreshold = 50;
    struct Case {
        const char* name;
        std::vector<std::pair<char, std::uint8_t>> keys;
        const char* kept;
    } const cases[] = {
        {"cancelled", {{27, 53}}, "ACGTACGTAC"},
        {"count question cancelled", {{13, 36}, {27, 53}}, "ACGTACGTAC"},
        {"both accepted", {{13, 36}, {13, 36}}, "ACGTMCGTAC"},
    };
    for (const Case& c : cases) {
        Item item = HeterozygousItem();
        item->Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
        ASSERT_NE(trace, nullptr) << c.name;
        trace->GetWindow()->Show();
        trace->GetWindow()->Select();
        for (const auto& [character, code] : c.keys)
            QueueKey(character, code);
        // What the screen showed meanwhile (the two dialogs over the window), kept where
        // RW_SCREENSHOT_DIR says.
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Platform::ScreenBounds());
        Platform::UseRealFontMetrics(true);
        Platform::SetScreenCanvas(image.get());
        trace->HandleCommand(CTraceDoc::cmdCallSecondaryPeaks);
        Platform::SetScreenCanvas(nullptr);
        Platform::UseRealFontMetrics(false);
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"); where && c.keys.size() == 2 && c.kept[4] == 'M') {
            EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/secondary-peaks.png"));
        }
        EXPECT_EQ(Kept(*item->GetData()), c.kept) << c.name;
        trace->CloseWindow(trace->GetWindow());
        // Keys a dialog did not take must not reach the next case.
        FlushEvents(everyEvent, 0);
    }
    LegacyPreferenceRecord() = saved;
}

// The scroll keys move the rows (End to the last, Home back to the first) and Enter brings the
// item's selected base back into view.
TEST_F(TraceWindow, ScrollKeysAndEnterMoveTheRows)
{
    std::string letters;
    for (int i = 0; i < 1000; ++i)
        letters += "ACGT"[i % 4];
    Item item = ChromatogramItem(letters); // 4000 samples, 8000 pixels: 14 rows of 600
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    trace->GetWindow()->Show();
    trace->GetWindow()->Select();
    CWrappedABIPlot* plot = trace->GetPlot();
    const auto top = [&] {
        std::int32_t h = 0, v = 0;
        plot->GetPosition(&h, &v);
        return v;
    };
    ASSERT_EQ(top(), 0);
    TypeKey(*app, 0, 119);
    EXPECT_GT(top(), 10 * CWrappedABIPlot::kRowHeight) << "End: the last rows";
    TypeKey(*app, 0, 115);
    EXPECT_EQ(top(), 0) << "Home: the first row";
    item->SetSelection(500, 501); // sample 2002, x 4004: row 6
    TypeKey(*app, 0, 115);
    ASSERT_EQ(top(), 0);
    TypeKey(*app, CTraceDoc::kEnter, 76);
    EXPECT_EQ(top(), 6 * CWrappedABIPlot::kRowHeight) << "Enter: the selected base's row at the top";
    trace->CloseWindow(trace->GetWindow());
}

// With the item's sequence editor open, the trace window takes the editor's commands (Select
// All selects the item's bases, the searches are enabled) except its view and revert commands.
// The window's enabling used to ask its plot, whose chain leads back to the window: opening a
// menu over a trace window overflowed the stack.
TEST_F(TraceWindow, TheEditorsCommandsWorkFromTheTraceWindow)
{
    InstallSequenceEditorWindows();
    Item item = ChromatogramItem("ACGTNACGTA");
    const auto enabled = [](CDirector& document) {
        class RecordingBartender : public CBartender {
        public:
            RecordingBartender() : CBartender(1) {}
            void EnableCommand(long command) override { on.insert(command); }
            void DisableCommand(long command) override { on.erase(command); }
            void CheckCommand(long command, bool checked) override
            {
                if (checked)
                    on.insert(-command); // a check mark, kept as the negative number
            }
            std::set<long> on;
        } recording;
        CBartender* real = gBartender;
        gBartender = &recording;
        document.EnableCommands();
        gBartender = real;
        return recording.on;
    };
    item->Windows().ShowTraceWindow();
    auto* trace = dynamic_cast<CTraceDoc*>(item->Windows().GetTraceWindow());
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(enabled(*trace).count(15558), 0u) << "no editor, no searches";
    EXPECT_EQ(enabled(*trace).count(-CTraceDoc::cmdReferenceSequence), 0u);
    item->GetRecord()->SetNumberingReference(true);
    EXPECT_EQ(enabled(*trace).count(-CTraceDoc::cmdReferenceSequence), 1u) << "checked for a reference sequence";
    item->GetRecord()->SetNumberingReference(false);
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->OpenEditor(nullptr, true, &editor));
    const std::set<long> on = enabled(*trace);
    EXPECT_EQ(on.count(15558), 1u) << "next ambiguity";
    EXPECT_EQ(on.count(10090), 0u) << "revert stays with the editor";
    EXPECT_EQ(on.count(CTraceDoc::cmdToggleLineMode), 1u);
    trace->HandleCommand(10000);
    EXPECT_EQ(item->GetSelectionStart(), 0);
    EXPECT_EQ(item->GetSelectionEnd(), 10) << "Select All in the editor";
    trace->CloseWindow(trace->GetWindow());
}

} // namespace
