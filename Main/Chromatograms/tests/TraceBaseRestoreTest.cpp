// The trace plot's selection of called bases (clicks and drags in the trace window, commands) and
// its restore of a fragment's called bases: the guarded-item question, the refresh of the plot and
// the document, the selection afterwards, and a failed restore reported rather than refreshed.
#include "Main/Chromatograms/CABIPlot.h"
#include "Main/Chromatograms/CTraceDoc.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/TraceBaseRestoreTask.h"

#include "Main/ContigEditor/CBaseDragTask.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/Documents/CAlignmentDocument.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// A document of one fragment whose main pane is a plain trace plot; it counts its refreshes.
class CountingPlotDocument : public CAlignmentDocument {
public:
    explicit CountingPlotDocument(CPersistentAlignment& item) : CAlignmentDocument(item, false)
    {
        MakeItemWindow(400, 200, Rect{}, "plot");
        plot = new CABIPlot(window_, this, 400, 160, kSizeFixed, kSizeFixed);
        SetMainPane(plot);
        plot->ShowFragment(this, &item);
    }
    void ItemChanged(CPersistentAlignment& item) override
    {
        ++refreshes;
        CAlignmentDocument::ItemChanged(item);
    }
    CABIPlot* plot = nullptr;
    int refreshes = 0;
};

// Letters with peaks 4 samples apart (base i at sample 4i + 2), the calls the same letters.
Item Read(const std::string& letters) { return ChromatogramItem(letters); }

void Overwrite(CPersistentAlignment& item, std::int32_t index, const char* letter)
{
    item.WriteBaseCode(index, std::uint8_t(Encode(letter)[0] | 0x80));
}

std::pair<std::int32_t, std::int32_t> Selection(CPersistentAlignment& item)
{
    return {item.GetSelectionStart(), item.GetSelectionEnd()};
}

class TraceRestore : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallChromatogramWindows();
        InstallSequenceEditorWindows();
        InstallContigEditorWindows();
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    static CWrappedABIPlot* TracePlot(CPersistentAlignment& item)
    {
        item.Windows().ShowTraceWindow();
        auto* trace = dynamic_cast<CTraceDoc*>(item.Windows().GetTraceWindow());
        return trace ? trace->GetPlot() : nullptr;
    }
    // A press at a point of the plot's drawing, released at another.
    static void Drag(CABIPlot& plot, Point press, Point release)
    {
        plot.Prepare();
        LocalToGlobal(&release);
        EventRecord up{};
        up.what = mouseUp;
        up.where = release;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        plot.HandleClick(press, 0, 0);
    }
    static int AlertsAsked(const std::string& text)
    {
        int count = 0;
        for (const std::string& entry : Platform::ResponderLog())
            count += entry.find(text) != std::string::npos;
        return count;
    }
};

// In the trace window a row's called letters (22 to 31 below its top) are the called-base band: a drag there selects the called
// bases from the press to the release, either way round; a press elsewhere ends the selection.
TEST_F(TraceRestore, DraggingOverTheCalledBasesSelectsThem)
{
    Item item = Read("ACGTTGCA");
    CWrappedABIPlot* plot = TracePlot(*item);
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(plot->HasData());
    EXPECT_FALSE(plot->IsSelectingCalledBases());
    const struct {
        const char* name;
        SInt16 press, release;
    } drags[] = {{"left to right", 12, 36}, {"right to left", 36, 12}, {"between the peaks", 10, 34}};
    for (const auto& d : drags) {
        Drag(*plot, Point{27, d.press}, Point{27, d.release});
        EXPECT_TRUE(plot->IsSelectingCalledBases()) << d.name;
        EXPECT_EQ(plot->GetSelectionStart(), 1) << d.name;
        EXPECT_EQ(plot->GetSelectionEnd(), 4) << d.name;
    }
    Drag(*plot, Point{60, 12}, Point{60, 12});
    EXPECT_FALSE(plot->IsSelectingCalledBases()) << "a press among the curves";

    // Above the called bases, among the fragment's letters (y 10 to 21), a drag selects the
    // fragment's bases, its letters standing over their trace positions (base i at sample 4i + 2,
    // x 8i + 4 at the two pixels a sample that the preferences give by default).
    Drag(*plot, Point{17, 12}, Point{17, 28});
    EXPECT_EQ(Selection(*item), std::make_pair(1, 4));
    EXPECT_FALSE(plot->IsSelectingCalledBases());
    Drag(*plot, Point{21, 52}, Point{21, 52});
    EXPECT_EQ(Selection(*item), std::make_pair(6, 7)) << "at y 21 still the fragment's bases";

    // The fragment's selection shows inverted over its letters, from 5 samples' width (10 pixels)
    // left of the first selected base to as far right of the last, and a new selection marks that
    // band for redrawing.
    WindowPtr window = plot->GetWindow()->GetMacWindow();
    Rect everything{-32000, -32000, 32000, 32000};
    ASSERT_EQ(ValidWindowRect(window, &everything), noErr);
    item->SetSelection(1, 4);
    RgnHandle update = NewRgn();
    ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
    LongRect band{CWrappedABIPlot::kSelectionBandTop, 2, CWrappedABIPlot::kRule + 1, 38};
    Rect expected;
    plot->FrameToGlobalRect(&band, &expected);
    Rect inside{SInt16(expected.top + 1), SInt16(expected.left + 1), SInt16(expected.bottom - 1), SInt16(expected.right - 1)};
    EXPECT_TRUE(RectInRgn(&inside, update)) << "the selection band was marked";
    DisposeRgn(update);
    screen.clear();
    plot->DrawNow(&everything);
    std::vector<Rect> inverted;
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::InvertRect)
            inverted.push_back(op.global);
    ASSERT_EQ(inverted.size(), 1u);
    EXPECT_EQ(inverted[0].left, expected.left);
    EXPECT_EQ(inverted[0].right, expected.right);
    EXPECT_EQ(inverted[0].top, expected.top);
    EXPECT_EQ(inverted[0].bottom, expected.bottom);
}

// The commands on a selection, in display order.
TEST_F(TraceRestore, SelectionCommands)
{
    Item item = Read("ACGTTGCA");
    CWrappedABIPlot* plot = TracePlot(*item);
    ASSERT_NE(plot, nullptr);
    plot->SelectCalledBases(3, 2);
    plot->HandleCommand(CABIPlot::cmdExtendToTraceEnd);
    EXPECT_EQ(plot->GetSelectionStart(), 2);
    EXPECT_EQ(plot->GetSelectionEnd(), 7);
    plot->HandleCommand(CABIPlot::cmdExtendToTraceStart);
    EXPECT_EQ(plot->GetSelectionStart(), 0);
    plot->SelectCalledBases(4, 4);
    plot->HandleCommand(CABIPlot::cmdSelectAllCalledBases);
    EXPECT_EQ(plot->GetSelectionStart(), 0);
    EXPECT_EQ(plot->GetSelectionEnd(), 7);
    plot->HandleCommand(CABIPlot::cmdEndCalledBaseSelection);
    EXPECT_FALSE(plot->IsSelectingCalledBases());
}

// The restore command of the trace window: the edited stretch gets its calls back, edits outside
// stay, the same either way the selection was made, and nothing is left to undo.
TEST_F(TraceRestore, TheRestoreCommandPutsTheCallsBack)
{
    for (const bool backwards : {false, true}) {
        Item item = Read("ACGTTGCA");
        Overwrite(*item, 2, "A");
        Overwrite(*item, 6, "A");
        CWrappedABIPlot* plot = TracePlot(*item);
        ASSERT_NE(plot, nullptr);
        if (backwards)
            Drag(*plot, Point{27, 28}, Point{27, 12});
        else
            Drag(*plot, Point{27, 12}, Point{27, 28});
        ASSERT_TRUE(plot->CanRestoreCalledBases());
        app->SetUndoTask(new CTask(3));
        plot->HandleCommand(CABIPlot::cmdRestoreCalledBases);
        EXPECT_EQ(Kept(*item->GetData()), "ACGTTGAA") << (backwards ? "backwards" : "forwards");
        EXPECT_EQ(app->GetUndoTask(), nullptr) << "the restore is not for Undo, nor is what came before";
        item->Windows().GetTraceWindow()->CloseWindow(item->Windows().GetTraceWindow()->GetWindow());
    }
}

// Refreshing after a restore in a document that is no sequence editor: the document and the plot
// (its visible calls, forced, and its top band) are brought up to date, the selection stays.
TEST_F(TraceRestore, ARestoreRefreshesThePlotAndItsDocument)
{
    Item item = Read("ACGTTGCA");
    Overwrite(*item, 3, "C");
    auto* document = new CountingPlotDocument(*item);
    CABIPlot& plot = *document->plot;
    item->SetSelection(5, 6);
    plot.UpdateVisibleRange(0, 400, false);
    const std::int32_t updates = plot.CountVisibleRangeUpdates();
    plot.UpdateVisibleRange(0, 400, false);
    EXPECT_EQ(plot.CountVisibleRangeUpdates(), updates) << "the same extent is kept";
    plot.SelectCalledBases(3, 3);

    CTraceBaseRestoreTask task;
    task.InitTraceBaseRestoreTask();
    EXPECT_EQ(task.GetNameIndex(), 17);
    task.RestoreSelectedBases(&plot);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTGCA");
    EXPECT_EQ(task.GetFirst(), 3);
    EXPECT_EQ(task.GetLast(), 3);
    EXPECT_EQ(task.GetPlot(), &plot);
    EXPECT_EQ(document->refreshes, 1);
    EXPECT_EQ(plot.CountVisibleRangeUpdates(), updates + 1) << "recomputed though the extent is the same";
    EXPECT_EQ(plot.GetLastVisibleCalledBase(), 7);
    EXPECT_EQ(Selection(*item), (std::pair<std::int32_t, std::int32_t>{5, 6})) << "no sequence editor: no new selection";
    document->CloseWindow(document->GetWindow());
}

// The called bases between two x positions, widened by two on either side, for either strand
// (reversed, the x of sample s is the sample count less s), at two pixels a sample.
TEST_F(TraceRestore, VisibleCalledBases)
{
    const struct {
        const char* name;
        bool reversed;
        std::int32_t left, right, first, last;
    } rows[] = {
        {"forward", false, 20, 40, 0, 6},
        {"forward, at the end", false, 50, 800, 4, 7},
        {"forward, between two peaks", false, 22, 26, 1, 4},
        {"reversed", true, 20, 40, 1, 7},
        {"reversed, at the start", true, 0, 6, 5, 7},
    };
    for (const auto& r : rows) {
        Item item = Read("ACGTTGCA"); // peaks 2, 6, ... 30 of 32 samples
        if (r.reversed)
            item->GetData()->Complement(Codes());
        auto* document = new CountingPlotDocument(*item);
        CABIPlot& plot = *document->plot;
        EXPECT_EQ(plot.IsShownForward(), !r.reversed) << r.name;
        plot.UpdateVisibleRange(r.left, r.right, true);
        EXPECT_EQ(plot.GetFirstVisibleCalledBase(), r.first) << r.name;
        EXPECT_EQ(plot.GetLastVisibleCalledBase(), r.last) << r.name;
        document->CloseWindow(document->GetWindow());
    }
}

// Each band the plot invalidates, measured from the top of its frame, one pixel in from the left
// and right edges; any other kind is the whole frame.
TEST_F(TraceRestore, BandsOfThePlot)
{
    Item item = Read("ACGTTGCA");
    auto* document = new CountingPlotDocument(*item);
    CABIPlot& plot = *document->plot;
    document->GetWindow()->Show(); // a hidden pane invalidates nothing
    WindowPtr window = document->GetWindow()->GetMacWindow();
    const struct {
        SInt16 kind;
        SInt16 top, bottom;
    } rows[] = {{0, 22, 33}, {1, 0, 21}, {2, 0, 21}, {3, 0, 12}, {4, 0, 32}, {5, 32, 160}, {6, 21, 160}, {9, 0, 160}};
    RgnHandle content = NewRgn(), update = NewRgn();
    for (const auto& r : rows) {
        Rect everything{-32000, -32000, 32000, 32000};
        ASSERT_EQ(ValidWindowRect(window, &everything), noErr);
        plot.InvalidateBand(r.kind, false);
        ASSERT_EQ(GetWindowRegion(window, kWindowContentRgn, content), noErr);
        ASSERT_EQ(GetWindowRegion(window, kWindowUpdateRgn, update), noErr);
        Rect origin, band;
        GetRegionBounds(content, &origin);
        GetRegionBounds(update, &band);
        EXPECT_EQ(band.top - origin.top, r.top) << r.kind;
        EXPECT_EQ(band.bottom - origin.top, r.bottom) << r.kind;
        EXPECT_EQ(band.left - origin.left, 1) << r.kind;
        EXPECT_EQ(band.right - origin.left, 399) << r.kind;
    }
    DisposeRgn(content);
    DisposeRgn(update);
    document->CloseWindow(document->GetWindow());
}

// A sequence editor showing the fragment selects the restored bases (end exclusive); with
// trimmed bases the stretch is counted from the first kept base.
TEST_F(TraceRestore, ASequenceEditorSelectsTheRestoredBases)
{
    Item item = Read("ACGTTGCA");
    item->GetRecord()->SetTrimStart(1);
    item->GetRecord()->SetTrimmedLength(6);
    Overwrite(*item, 2, "A"); // kept index 2 is base 3, T
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->Windows().OpenEditor(nullptr, true, &editor, false));
    ASSERT_NE(editor, nullptr);
    auto* document = new CountingPlotDocument(*item);
    document->plot->SelectCalledBases(4, 2);
    CTraceBaseRestoreTask task;
    task.InitTraceBaseRestoreTask();
    task.RestoreSelectedBases(document->plot);
    EXPECT_EQ(Kept(*item->GetData()), "CGTTGC");
    EXPECT_EQ(Selection(*item), (std::pair<std::int32_t, std::int32_t>{1, 4})) << "calls 2 to 4 are kept bases 1 to 3";
    document->CloseWindow(document->GetWindow());
}

// A fragment of a contig without an open editor is restored and refreshed; no selection changes.
TEST_F(TraceRestore, AFragmentOfAContigWithoutItsEditor)
{
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    contig->AppendChild(ItemOf("TTTTTTTTTT", 0).Get(), false, true);
    Item item = Read("ACGTTGCA");
    item->GetData()->SetOffset(1);
    contig->AppendChild(item.Get(), false, true);
    Overwrite(*item, 1, "G");
    item->SetSelection(0, 1);
    auto* document = new CountingPlotDocument(*item);
    document->plot->SelectCalledBases(0, 2);
    CTraceBaseRestoreTask task;
    task.InitTraceBaseRestoreTask();
    task.RestoreSelectedBases(document->plot);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTGCA");
    EXPECT_EQ(item->GetData()->GetOffset(), 1);
    EXPECT_EQ(document->refreshes, 1);
    EXPECT_EQ(Selection(*item), (std::pair<std::int32_t, std::int32_t>{0, 1}));
    document->CloseWindow(document->GetWindow());
}

// A fragment of a contig whose editor is open: the restored bases are selected in the editor, in
// contig columns (the fragment starts in column 2), the same for a selection made backwards.
TEST_F(TraceRestore, AFragmentOfAContigIsSelectedInItsEditor)
{
    for (const bool backwards : {false, true}) {
        Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        contig->AddChild(ItemOf("TTTTTTTTTTTT", 0).Get(), 100000, false);
        Item item = Read("ACGTTGCA");
        item->GetData()->SetOffset(2);
        contig->AddChild(item.Get(), 100000, false);
        (void)contig->GetChildExtent();
        Overwrite(*item, 2, "A");
        CDirector* director = nullptr;
        ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        ASSERT_NE(editor, nullptr);
        // A new editor shows the overview; these cases work on the rows.
        editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        CContigSelection& selection = *editor->GetContigSelection();

        auto* document = new CountingPlotDocument(*item);
        if (backwards)
            document->plot->SelectCalledBases(3, 1);
        else
            document->plot->SelectCalledBases(1, 3);
        CTraceBaseRestoreTask task;
        task.InitTraceBaseRestoreTask();
        task.RestoreSelectedBases(document->plot);
        const char* way = backwards ? "backwards" : "forwards";
        EXPECT_EQ(Kept(*item->GetData()), "ACGTTGCA") << way;
        EXPECT_EQ(item->GetData()->GetOffset(), 2) << way;
        EXPECT_EQ(selection.GetKind(), CContigSelection::kFragmentBases) << way;
        EXPECT_EQ(selection.GetItem(), item.Get()) << way;
        EXPECT_EQ(selection.GetStart(), 3) << way << ": calls 1 to 3 in columns 3 to 5";
        EXPECT_EQ(selection.GetEnd(), 5) << way;
        document->CloseWindow(document->GetWindow());
        editor->CloseWindow(editor->GetWindow());
    }
}

// A guarded fragment (its contig's reference) changes only when the user says so.
TEST_F(TraceRestore, AGuardedFragmentAsksFirst)
{
    const struct {
        const char* answer;
        const char* kept;
        int refreshes;
    } rows[] = {{"item 2", "ACATTGCA", 0}, {"item 1", "ACGTTGCA", 1}};
    for (const auto& r : rows) {
        Item item = Read("ACGTTGCA");
        Overwrite(*item, 2, "A");
        item->GetData()->SetReferenceSequence(true);
        ASSERT_TRUE(item->GetData()->GetGuardFlag());
        auto* document = new CountingPlotDocument(*item);
        document->plot->SelectCalledBases(1, 3);
        Platform::ResetResponder();
        Platform::SetResponderScript(std::string("standard alert -> ") + r.answer + "\n");
        CTraceBaseRestoreTask task;
        task.InitTraceBaseRestoreTask();
        task.RestoreSelectedBases(document->plot);
        EXPECT_EQ(AlertsAsked("Change its bases anyway?"), 1) << r.answer;
        EXPECT_EQ(Kept(*item->GetData()), r.kept) << r.answer;
        EXPECT_EQ(document->refreshes, r.refreshes) << r.answer;
        document->CloseWindow(document->GetWindow());
    }
}

// Fixed: a restore that fails inside was refreshed and selected as an empty stretch at the
// fragment's first base, and the user was told nothing. Now the failure is reported and nothing
// is refreshed or selected.
TEST_F(TraceRestore, AFailedRestoreIsReportedAndRefreshesNothing)
{
    Item item = Read("ACGTTGCA");
    Overwrite(*item, 5, "A");
    CDirector* editor = nullptr;
    ASSERT_TRUE(item->Windows().OpenEditor(nullptr, true, &editor, false));
    item->SetSelection(1, 2);
    auto* document = new CountingPlotDocument(*item);
    CABIPlot& plot = *document->plot;
    plot.SelectCalledBases(4, 6);
    // The original data loses its last calls after the plot read them.
    const std::uint16_t fewer[3] = {2, 6, 10};
    item->GetData()->GetOriginalData()->GetDBRecord()->WritePeakPositions(fewer, 3);
    const std::int32_t updates = plot.CountVisibleRangeUpdates();
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\n");

    CTraceBaseRestoreTask task;
    task.InitTraceBaseRestoreTask();
    task.RestoreSelectedBases(&plot);
    EXPECT_EQ(AlertsAsked("could not be put back"), 1);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTTACA");
    EXPECT_EQ(document->refreshes, 0);
    EXPECT_EQ(plot.CountVisibleRangeUpdates(), updates);
    EXPECT_EQ(Selection(*item), (std::pair<std::int32_t, std::int32_t>{1, 2}));
    document->CloseWindow(document->GetWindow());
}

// A plot with nothing to show restores nothing and asks nothing.
TEST_F(TraceRestore, NoTraceNoRestore)
{
    Item item = ItemOf("ACGT");
    auto* document = new CountingPlotDocument(*item);
    EXPECT_FALSE(document->plot->HasData());
    document->plot->SelectCalledBases(0, 1);
    EXPECT_FALSE(document->plot->IsSelectingCalledBases()) << "no called bases to select";
    CTraceBaseRestoreTask task;
    task.InitTraceBaseRestoreTask();
    task.RestoreSelectedBases(document->plot);
    EXPECT_EQ(task.GetPlot(), document->plot);
    EXPECT_EQ(document->refreshes, 0);
    EXPECT_TRUE(Platform::ResponderLog().empty());
    document->CloseWindow(document->GetWindow());
}

} // namespace

namespace {

// Where a point of the wrapped plot's frame is on the screen.
Point GlobalOf(CPane& pane, std::int32_t h, std::int32_t v)
{
    LongRect frame;
    pane.GetFrame(&frame);
    LongRect spot{frame.top + v, frame.left + h, frame.top + v + 1, frame.left + h + 1};
    Rect global;
    pane.FrameToGlobalRect(&spot, &global);
    return Point{global.top, global.left};
}

// Events as the mouse and keyboard send them, through the platform's queue and the loop.
void Post(EventKind kind, Point where, EventModifiers modifiers = 0, UInt32 message = 0)
{
    EventRecord event{};
    event.what = kind;
    event.where = where;
    event.modifiers = modifiers;
    event.message = message;
    ASSERT_EQ(Platform::PostEventRecord(event), noErr);
}

void RunLoop(CApplication& application)
{
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// A contig of a filler read and "ACGTCATA" (peaks 4 samples apart) from column 2, its editor
// open, and the trace window of the read in front.
struct DragScene {
    Item contig, read;
    CConcensusDoc* editor = nullptr;
    CWrappedABIPlot* plot = nullptr;
};

} // namespace

// An Option-drag among the trace window's letters moves the press's base along the read with the
// mouse, peak by peak, as the contig editor's own base drag does: it is selected in the editor,
// the move is the window's undoable task and Command-Z puts the read back; a drag that ends at
// home or above the plot leaves the read and keeps no task.
TEST_F(TraceRestore, AnOptionDragInTheTraceMovesTheBaseInItsContig)
{
    struct Case {
        const char* name;
        bool reversed;            // the read reverse-complemented
        std::int32_t pressBase;
        std::int32_t passedBase;  // a peak the mouse passes on its way (-1: none)
        std::int32_t releaseBase; // the peak the button comes up next to
        std::int32_t beyondPeak;  // pixels right of that peak
        std::int32_t releaseY;    // from the top of the first row
        std::string after;
        std::int32_t landed; // where the pressed base is afterwards
        bool kept;
    };
    const Case cases[] = {
        {"RightPastTwoPeaks", false, 2, -1, 4, 1, 15, "ACTCGATA", 4, true},
        // Coming back from the end the block lands right of the C whose peak the mouse is past,
        // as when it came from the left: the letters follow their peaks as the block moves.
        {"ToTheEndAndBackPastAPeak", false, 2, 7, 4, 1, 15, "ACTCGATA", 4, true},
        {"LeftPastOnePeak", false, 2, -1, 1, -1, 15, "AGCTCATA", 1, true},
        {"ToTheFirstPeakAmongTheCurves", false, 2, -1, 0, -1, 40, "GACTCATA", 0, true},
        {"RightShortOfTheNextPeak", false, 2, -1, 3, -1, 15, "ACGTCATA", 2, false},
        {"AboveThePlot", false, 2, -1, 5, 0, -6, "ACGTCATA", 2, false},
        // Complemented in the contig: "TATGACGT", its trace mirrored and its bases left to right
        // again; the A pressed at 1 (not the base whose trace position is mirrored there).
        {"ComplementedReadRightPastAPeak", true, 1, -1, 5, 1, 15, "TTGACAGT", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragScene scene;
        scene.contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        scene.contig->AddChild(ItemOf("TTTTTTTTTTTT", 0).Get(), 100000, false);
        scene.read = Read("ACGTCATA");
        if (c.reversed)
            scene.read->GetData()->Complement(Codes());
        const std::string before = Kept(*scene.read->GetData());
        scene.read->GetData()->SetOffset(2);
        scene.contig->AddChild(scene.read.Get(), 100000, false);
        (void)scene.contig->GetChildExtent();
        CDirector* director = nullptr;
        ASSERT_TRUE(scene.contig->OpenEditor(nullptr, true, &director));
        scene.editor = dynamic_cast<CConcensusDoc*>(director);
        ASSERT_NE(scene.editor, nullptr);
        // A new editor shows the overview; these cases work on the rows.
        scene.editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        scene.plot = TracePlot(*scene.read);
        ASSERT_NE(scene.plot, nullptr);
        CWrappedABIPlot& plot = *scene.plot;
        ASSERT_GT(plot.GetRowSamples(), plot.FragmentBaseX(7)) << "one row holds the read";

        EXPECT_EQ(plot.IsShownForward(), !c.reversed);
        Post(mouseDown, GlobalOf(plot, plot.FragmentBaseX(c.pressBase), 15), optionKey);
        if (c.passedBase >= 0)
            Post(osEvt, GlobalOf(plot, plot.FragmentBaseX(c.passedBase) + 1, 15), optionKey,
                 UInt32(mouseMovedMessage) << 24);
        Post(mouseUp, GlobalOf(plot, plot.FragmentBaseX(c.releaseBase) + c.beyondPeak, c.releaseY), optionKey);
        RunLoop(*app);

        EXPECT_EQ(Kept(*scene.read->GetData()), c.after);
        auto* task = dynamic_cast<CBaseDragTask*>(app->GetUndoTask());
        EXPECT_EQ(task != nullptr, c.kept);
        CContigSelection& selection = *scene.editor->GetContigSelection();
        EXPECT_EQ(selection.GetItem(), scene.read.Get());
        EXPECT_EQ(selection.GetStart(), 2 + c.landed) << "the base selected where it went, in contig columns";
        EXPECT_FALSE(plot.IsMovingBases());
        if (c.kept) {
            Post(keyDown, Point{}, cmdKey, UInt32('z'));
            RunLoop(*app);
            EXPECT_EQ(Kept(*scene.read->GetData()), before) << "undone";
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// Without the contig's editor (or outside any contig) the Option-press beeps and changes nothing.
TEST_F(TraceRestore, AnOptionPressWithoutTheContigsEditorBeeps)
{
    for (const bool inContig : {true, false}) {
        SCOPED_TRACE(inContig ? "in a contig" : "alone");
        Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        Item read = Read("ACGTCATA");
        if (inContig) {
            contig->AddChild(ItemOf("TTTTTTTTTTTT", 0).Get(), 100000, false);
            contig->AddChild(read.Get(), 100000, false);
        }
        CWrappedABIPlot* plot = TracePlot(*read);
        ASSERT_NE(plot, nullptr);
        const int beeps = Platform::BeepCount();
        Post(mouseDown, GlobalOf(*plot, plot->FragmentBaseX(2), 15), optionKey);
        Post(mouseUp, GlobalOf(*plot, plot->FragmentBaseX(5) + 1, 15), optionKey);
        RunLoop(*app);
        EXPECT_EQ(Platform::BeepCount(), beeps + 1);
        EXPECT_EQ(Kept(*read->GetData()), "ACGTCATA");
        EXPECT_EQ(dynamic_cast<CBaseDragTask*>(app->GetUndoTask()), nullptr);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// The cursor over the trace window as the mouse moves: the text cursor over the called bases, the
// letters' cursor over the fragment's letters, the base drag's with Option held there when the
// read's contig has its editor open, the arrow among the curves.
TEST_F(TraceRestore, TheCursorTellsWhatAClickThereDoes)
{
    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->AddChild(ItemOf("TTTTTTTTTTTT", 0).Get(), 100000, false);
    Item inContig = Read("ACGTCATA");
    contig->AddChild(inContig.Get(), 100000, false);
    (void)contig->GetChildExtent();
    CDirector* director = nullptr;
    ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
    Item alone = Read("ACGTCATA");
    const struct {
        const char* name;
        bool inTheContig;
        std::int32_t y;
        bool option;
        SInt16 cursor;
    } cases[] = {
        {"called bases", true, 27, false, iBeamCursor},
        {"letters", true, 15, false, CABIPlot::kLettersCursor},
        {"letters with Option", true, 15, true, CABIPlot::kBaseDragCursor},
        {"letters with Option, no contig", false, 15, true, CABIPlot::kLettersCursor},
        {"curves", true, 60, false, 0},
        {"curves with Option", true, 60, true, 0},
    };
    for (const auto& c : cases) {
        CPersistentAlignment& item = c.inTheContig ? *inContig : *alone;
        CWrappedABIPlot* plot = TracePlot(item);
        ASSERT_NE(plot, nullptr) << c.name;
        plot->GetWindow()->Show();
        plot->GetWindow()->Select();
        Platform::SetKeyDown(kVK_Option, c.option);
        Platform::SetMouseLocation(GlobalOf(*plot, plot->FragmentBaseX(3), c.y));
        app->ProcessOneEvent();
        EXPECT_EQ(Platform::CurrentCursorId(), c.cursor) << c.name;
        Platform::SetKeyDown(kVK_Option, false);
    }
    EXPECT_NE(GetCursor(CABIPlot::kLettersCursor), nullptr) << "the application's resources hold it";
    EXPECT_NE(GetCursor(CABIPlot::kBaseDragCursor), nullptr);
}
