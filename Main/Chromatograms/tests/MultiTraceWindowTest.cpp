// The multi-trace window filled by the contig editor: one pane per read with a trace that overlaps
// the selected columns, laid out in the preference's columns and trace height and centred on the
// selection; a refill of as many reads with unchanged preferences keeps the panes, a changed
// preference lays them out anew; closing hides and empties it and the next request shows it again;
// a request while refresh is suspended runs once on resume; the editor's closing leaves it without
// an owner; keys and commands the window does not take reach the editor; the shown window follows
// the consensus columns clicked in the editor without taking the front.
#include "Main/Chromatograms/CMultiTraceDoc.h"

#include "Main/Chromatograms/CABIPlotController.h"
#include "Main/Chromatograms/CWrappedABIPlot.h"
#include "Main/Chromatograms/ChromatogramWindows.h"
#include "Main/Chromatograms/CoverageGraph.h"
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/SequenceEditor/SequenceEditorWindows.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Platform/Events.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// Long enough that a pane centred on the selection never meets either end of a trace.
const std::string kLetters = std::string("ACGTTGCAACGTACGTTTGACCAGTACGATCGATCGGATC") +
                             "TTGACCAGTACGATCGATCGGATCACGTTGCAACGTACGT" + "CGATCGGATCACGTTGCAACGTACGTTTGACCAGTACGAT";

class MultiTraceWindow : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        InstallChromatogramWindows();
        InstallSequenceEditorWindows();
        InstallContigEditorWindows();
        Platform::ResetResponder();
        LegacyPreferenceRecord().multiTraceColumns = 0;
        LegacyPreferenceRecord().traceSize = 2;
        LegacyPreferenceRecord().useMultiTraceFrame = false;
        // Three reads with traces, one without between them, and the editor on the contig.
        contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
        contig->Rename("contig-1", false);
        for (std::int32_t offset : {0, 6, 12}) {
            Item read = ChromatogramItem(kLetters);
            read->GetData()->SetOffset(offset);
            contig->AddChild(read.Get(), 100000, false);
            reads.push_back(read);
            if (offset == 6)
                contig->AddChild(ItemOf(kLetters, 3).Get(), 100000, false);
        }
        (void)contig->GetChildExtent();
        CDirector* director = nullptr;
        ASSERT_TRUE(contig->OpenEditor(nullptr, true, &director));
        editor = dynamic_cast<CConcensusDoc*>(director);
        ASSERT_NE(editor, nullptr);
        // A new editor shows the overview; these cases work on the rows.
        editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        editor->GetContigSelection()->SelectConsensusRange(60, 64);
    }
    void TearDown() override
    {
        Platform::ResetResponder();
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        delete CMultiTraceDoc::Current();
        LegacyPreferenceRecord().multiTraceColumns = 0;
        LegacyPreferenceRecord().traceSize = 0;
        LegacyPreferenceRecord().useMultiTraceFrame = false;
        LegacyPreferenceRecord().multiTraceFrame = {};
        stopApplication();
    }
    CMultiTraceDoc& Fill()
    {
        editor->HandleCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
        CMultiTraceDoc* window = CMultiTraceDoc::Current();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    static std::string Title(CWindow& window)
    {
        Str255 title{};
        window.GetTitle(title);
        return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
    }

    Item contig;
    std::vector<Item> reads;
    CConcensusDoc* editor = nullptr;
};

} // namespace

TEST(MultiTraceLayout, CellsFollowTheColumnsAndTheTraceHeight)
{
    struct Case {
        const char* name;
        std::int32_t k, columns, width, bottom;
        LongRect cell;
    };
    const SInt16 h = 108;
    const Case cases[] = {
        {"first of two columns starts a row", 1, 2, 400, 0, {0, 0, h, 200}},
        {"second of two columns shares the row", 2, 2, 400, h, {0, 201, h, 401}},
        {"third of two columns starts the next row", 3, 2, 400, h, {h, 0, 2 * h, 200}},
        {"one column spans the width", 2, 1, 400, h, {h, 0, 2 * h, 400}},
        {"fifth of five columns", 5, 5, 500, h, {0, 404, h, 504}},
    };
    for (const Case& c : cases) {
        const LongRect cell = CMultiTraceDoc::CellFor(c.k, c.columns, c.width, c.bottom, h);
        EXPECT_EQ(cell.top, c.cell.top) << c.name;
        EXPECT_EQ(cell.left, c.cell.left) << c.name;
        EXPECT_EQ(cell.bottom, c.cell.bottom) << c.name;
        EXPECT_EQ(cell.right, c.cell.right) << c.name;
    }
    const struct {
        std::int16_t preference;
        std::int32_t columns;
    } counts[] = {{0, 1}, {1, 2}, {4, 5}, {5, 1}, {-1, 1}};
    for (const auto& c : counts)
        EXPECT_EQ(CMultiTraceDoc::ColumnCount(c.preference), c.columns) << c.preference;
    const struct {
        std::int16_t size;
        SInt16 height;
    } heights[] = {{1, 161}, {2, 108}, {3, 78}, {4, 59}, {0, 108}, {9, 108}};
    for (const auto& c : heights)
        EXPECT_EQ(CMultiTraceDoc::TraceHeight(c.size), c.height) << c.size;
}

TEST_F(MultiTraceWindow, TheEditorFillsOnePanePerReadWithATrace)
{
    LegacyPreferenceRecord().multiTraceColumns = 1;
    CMultiTraceDoc& window = Fill();
    EXPECT_EQ(Title(*window.GetWindow()), "Chromatograms from contig-1");
    EXPECT_TRUE(window.GetWindow()->IsVisible());
    EXPECT_EQ(window.GetOwner(), editor);
    ASSERT_EQ(window.CountPanes(), 3) << "the read without a trace gets no pane";
    const std::vector<CMultiTracePanorama::TracePane>& panes = window.GetPanorama()->panes;
    LongRect frame{};
    window.GetPanorama()->GetFrame(&frame);
    const std::int32_t w = (frame.right - frame.left) / 2;
    for (std::size_t k = 0; k < panes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(panes[k].fragment, reads[k].Get()) << "child order";
        EXPECT_EQ(panes[k].cell.left, k == 1 ? w + 1 : 0);
        EXPECT_EQ(panes[k].cell.top, k == 2 ? 108 : 0);
        LongRect plot{};
        panes[k].plot->GetFrame(&plot);
        EXPECT_EQ(plot.right - plot.left, w - 28) << "the controller strip takes 28 pixels";
        EXPECT_EQ(plot.bottom - plot.top, 108);
        // The selected columns 60 to 64 in the read's own positions, centred.
        const std::int32_t offset = reads[k]->GetData()->GetOffset();
        EXPECT_EQ(panes[k].first, 60 - offset);
        EXPECT_EQ(panes[k].last, 64 - offset);
        EXPECT_EQ(panes[k].centre, 62 - offset);
        LongPoint at{0, 0};
        panes[k].plot->GetAbsolutePosition(&at);
        const std::int32_t centreX = panes[k].plot->FragmentBaseX(panes[k].centre);
        EXPECT_LE(std::abs(centreX - (at.h + (plot.right - plot.left) / 2)), 2) << "the centre base in the middle";
        // Only the samples about the centre base are held: a pane wide and 35 to spare each side.
        const CWrappedABIPlot::SampleWindow& held = panes[k].plot->GetSampleWindow();
        EXPECT_EQ(panes[k].plot->GetCurrentBase(), panes[k].centre);
        EXPECT_LT(held.last - held.first, panes[k].plot->GetSampleCount()) << "the whole trace is held";
        EXPECT_EQ(std::int32_t(panes[k].plot->GetTrace().channels[0].size()), held.last - held.first + 1);
        EXPECT_TRUE(panes[k].plot->HasData());
    }
    std::int32_t first = -5, last = -5;
    window.GetShownRange(&first, &last);
    EXPECT_LE(first, 62);
    EXPECT_GE(last, 62);

    // A look at the window.
    std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 900, 1400});
    Platform::TeeCanvas both(screen, *image);
    Platform::SetScreenCanvas(&both);
    screen.clear();
    window.GetWindow()->InvalidateRect(&GetWindowPort(window.GetWindow()->GetMacWindow())->portRect);
    window.GetWindow()->Update();
    Platform::SetScreenCanvas(&screen);
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/multi-trace.png"));
    }
}

TEST_F(MultiTraceWindow, ARefillKeepsThePanesUnlessThePreferencesChanged)
{
    CMultiTraceDoc& window = Fill();
    const std::int32_t layouts = window.CountLayouts();
    editor->GetContigSelection()->SelectConsensusRange(25, 26);
    (void)Fill();
    EXPECT_EQ(window.CountLayouts(), layouts) << "as many reads, the same preferences";
    EXPECT_EQ(window.GetPanorama()->panes[0].centre, 25);
    EXPECT_EQ(window.GetFillCount(), 3);

    LegacyPreferenceRecord().traceSize = 1;
    (void)Fill();
    EXPECT_EQ(window.CountLayouts(), layouts + 1);
    LongRect plot{};
    window.GetPanorama()->panes[0].plot->GetFrame(&plot);
    EXPECT_EQ(plot.bottom - plot.top, 161);

    // Fewer reads under the selection: laid out anew, for the one that remains.
    editor->GetContigSelection()->SelectConsensusRange(2, 3);
    (void)Fill();
    EXPECT_EQ(window.CountLayouts(), layouts + 2);
    EXPECT_EQ(window.CountPanes(), 1);
}

TEST_F(MultiTraceWindow, ClosingHidesAndEmptiesTheWindowForTheNextRequest)
{
    CMultiTraceDoc& window = Fill();
    window.HandleCommand(CMultiTraceDoc::cmdClose);
    EXPECT_EQ(CMultiTraceDoc::Current(), &window) << "the window stays for the next request";
    EXPECT_FALSE(window.GetWindow()->IsVisible());
    EXPECT_EQ(window.CountPanes(), 0);
    EXPECT_EQ(window.GetShownContig(), nullptr);
    (void)Fill();
    EXPECT_TRUE(window.GetWindow()->IsVisible());
    EXPECT_EQ(window.CountPanes(), 3);
}

// Its reads must not outlive their project: the shown contig closing empties the window.
TEST_F(MultiTraceWindow, TheContigClosingEmptiesTheWindow)
{
    CMultiTraceDoc& window = Fill();
    ASSERT_EQ(window.CountPanes(), 3);
    ChangeNotice closing;
    closing.item = contig.Get();
    contig->Windows().Broadcast(ChangeCode::kClosing, nullptr, closing);
    EXPECT_EQ(window.CountPanes(), 0);
    EXPECT_EQ(window.GetShownContig(), nullptr);
    EXPECT_FALSE(window.GetWindow()->IsVisible());
}

namespace {

// Remove Fragments from Contig must not leave the removed read's pane in the window, following the
// editor's cursor, its neighbours' headers half redrawn; nor may a read that went away for good
// leave its pane pointing at it. Either way the pane goes at once and the others are laid out anew.
class MultiTraceWindowRemoval : public MultiTraceWindow {
protected:
    void ExpectTheSecondPaneGoes(bool goesForGood)
    {
        Item folder = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 1, false));
        folder->AddChild(contig.Get(), 100000, false);
        CMultiTraceDoc& window = Fill();
        ASSERT_EQ(window.CountPanes(), 3);
        const std::int32_t layouts = window.CountLayouts();
        CPersistentAlignment* leaving = reads[1].Get();
        if (goesForGood) {
            // As a dissolve deletes a disposable read: out of the contig, its windows told, and
            // nothing left holding it but the window.
            contig->RemoveChild(leaving, false, false);
            ChangeNotice closing;
            closing.item = leaving;
            leaving->Windows().Broadcast(ChangeCode::kClosing, nullptr, closing);
            reads[1] = Item();
        } else {
            // As Remove does: to the top-level folder, then the contig's children changed.
            std::vector<CPersistentAlignment*> moved{leaving};
            contig->AdoptChildren(moved, *folder, true);
        }
        contig->BroadcastChange(ChangeCode::kChildren, nullptr);
        ASSERT_EQ(window.CountPanes(), 2);
        const std::vector<CMultiTracePanorama::TracePane>& panes = window.GetPanorama()->panes;
        EXPECT_EQ(panes[0].fragment, reads[0].Get());
        EXPECT_EQ(panes[1].fragment, reads[2].Get());
        EXPECT_EQ(panes[1].plot->GetFragment(), reads[2].Get());
        EXPECT_GT(window.CountLayouts(), layouts) << "the panes left are laid out anew";
        std::int32_t first = 0, last = 0;
        window.GetShownRange(&first, &last);
        EXPECT_LE(first, last);
        // The editor's next request fills the window with the two reads left.
        (void)Fill();
        EXPECT_EQ(window.CountPanes(), 2);
        folder->RemoveChild(contig.Get(), false, false);
    }
};

} // namespace

TEST_F(MultiTraceWindowRemoval, ARemovedReadsPaneGoesAtOnce) { ExpectTheSecondPaneGoes(false); }

TEST_F(MultiTraceWindowRemoval, AReadGoneForGoodTakesItsPaneWithIt) { ExpectTheSecondPaneGoes(true); }

// A Command-drag from the third trace onto the first puts the third read first in the contig, and
// the panes show the reads in their new order without being laid out anew; a drop on the window's
// background changes nothing.
TEST_F(MultiTraceWindow, DraggingATraceOntoAnotherReordersTheReads)
{
    LegacyPreferenceRecord().multiTraceColumns = 1;
    CMultiTraceDoc& window = Fill();
    ASSERT_EQ(window.CountPanes(), 3);
    const std::int32_t layouts = window.CountLayouts();
    auto middleOf = [](CPane& view) {
        LongRect frame{};
        view.GetFrame(&frame);
        Rect drawing{};
        view.FrameToDrawingRect(&frame, &drawing);
        return Point{SInt16((drawing.top + drawing.bottom) / 2), SInt16((drawing.left + drawing.right) / 2)};
    };
    auto drag = [&](CWrappedABIPlot& from, Point releaseGlobal) {
        EventRecord up{};
        up.what = mouseUp;
        up.where = releaseGlobal;
        up.modifiers = cmdKey;
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        from.HandleClick(middleOf(from), cmdKey, 0);
    };
    auto global = [&](CPane& view, Point local) {
        view.Prepare();
        LocalToGlobal(&local);
        return local;
    };
    std::vector<CMultiTracePanorama::TracePane>& panes = window.GetPanorama()->panes;

    // Below the last row: the background.
    CWrappedABIPlot& third = *panes[2].plot;
    Point below = global(third, middleOf(third));
    below.v = SInt16(below.v + 150);
    drag(third, below);
    EXPECT_EQ(contig->GetChild(1), reads[0].Get());
    EXPECT_EQ(panes[2].fragment, reads[2].Get());

    drag(third, global(*panes[0].plot, middleOf(*panes[0].plot)));
    EXPECT_EQ(contig->GetChild(1), reads[2].Get());
    EXPECT_EQ(contig->GetChild(2), reads[0].Get());
    EXPECT_EQ(contig->GetChild(3), reads[1].Get());
    EXPECT_EQ(panes[0].fragment, reads[2].Get());
    EXPECT_EQ(panes[1].fragment, reads[0].Get());
    EXPECT_EQ(panes[2].fragment, reads[1].Get());
    EXPECT_EQ(panes[0].centre, 62 - 12) << "each read keeps its own centre";
    EXPECT_EQ(window.CountLayouts(), layouts) << "the panes stay where they are";
}

TEST_F(MultiTraceWindow, ARequestWhileSuspendedRunsOnceOnResume)
{
    CMultiTraceDoc& window = Fill();
    window.SuspendRefresh();
    editor->GetContigSelection()->SelectConsensusRange(30, 31);
    (void)Fill();
    (void)Fill();
    EXPECT_EQ(window.GetPanorama()->panes[0].centre, 62) << "nothing happens while suspended";
    window.ResumeRefresh();
    EXPECT_EQ(window.GetPanorama()->panes[0].centre, 30);
}

// The variance tables ask the editor for its selection's traces: the window is filled and shown
// where it was made (the tables arrange it with their own windows), in front. Suspended, the
// request waits for the resume, which catches up without taking the front from the editor.
TEST_F(MultiTraceWindow, TheTablesRequestShowsTheWindowWhereItIs)
{
    const auto structure = [](CWindow& window) {
        Rect frame{};
        (void)GetWindowBounds(window.GetMacWindow(), kWindowStructureRgn, &frame);
        return frame;
    };
    CMultiTraceDoc& window = *CMultiTraceDoc::InitMultiTraceDoc();
    const Rect made = structure(*window.GetWindow());
    ASSERT_NE(made.top, structure(*editor->GetWindow()).bottom + 4) << "the made window stands where the editor would put it";
    ASSERT_NE(TheMultiTraceWindowHook(), nullptr);
    TheMultiTraceWindowHook()->ShowSelectionTraces(*editor);
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.GetWindow()->IsVisible());
    EXPECT_EQ(window.CountPanes(), 3);
    EXPECT_EQ(FrontWindow(), window.GetWindow()->GetMacWindow());
    EXPECT_EQ(structure(*window.GetWindow()).top, made.top);
    EXPECT_EQ(structure(*window.GetWindow()).left, made.left);

    window.SuspendRefresh();
    editor->GetContigSelection()->SelectConsensusRange(30, 31);
    editor->GetWindow()->Select();
    EXPECT_FALSE(editor->ShowTracesForSelection()) << "put off while suspended";
    EXPECT_EQ(window.GetPanorama()->panes[0].centre, 62);
    window.ResumeRefresh();
    EXPECT_EQ(window.GetPanorama()->panes[0].centre, 30) << "the request ran on resume";
    EXPECT_EQ(FrontWindow(), editor->GetWindow()->GetMacWindow()) << "catching up leaves the editor in front";
}

TEST_F(MultiTraceWindow, TheEditorClosingLeavesTheWindowWithoutOwner)
{
    CMultiTraceDoc& window = Fill();
    ASSERT_EQ(window.GetOwner(), editor);
    ASSERT_TRUE(editor->RequestClose(false));
    EXPECT_EQ(window.GetOwner(), nullptr);
    // A key then offers to open the editor (alert 2090); declined, nothing opens.
    Platform::SetResponderScript("alert 2090 -> item 2\n");
    window.HandleKeyDown('A', 0, nullptr);
    ASSERT_EQ(Platform::ResponderLog().size(), 1u);
    EXPECT_NE(Platform::ResponderLog()[0].find("alert 2090"), std::string::npos);
}

// Printed, the traces stand one under another, a step (the first one's height and 4) from top to
// top, the pages hold whole steps, and each page prints the traces placed on it; the window's
// panes are where they were afterwards.
TEST_F(MultiTraceWindow, PrintingStacksTheTracesAndKeepsThePanesInPlace)
{
    LegacyPreferenceRecord().multiTraceColumns = 1;
    LegacyPreferenceRecord().traceSize = 1;
    CMultiTraceDoc& window = Fill();
    CMultiTracePanorama& panorama = *window.GetPanorama();
    ASSERT_EQ(window.CountPanes(), 3);
    EXPECT_EQ(panorama.GetPrintStep(), 161 + 4);
    std::int32_t width = 0, height = 0;
    panorama.GetPrintExtent(&width, &height);
    LongRect plot{};
    panorama.panes[0].plot->GetFrame(&plot);
    EXPECT_EQ(width, plot.right - plot.left);
    EXPECT_EQ(height, 3 * 161);
    const std::vector<CMultiTracePanorama::PrintPlace> places = panorama.GetPrintPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].top, 165);
    EXPECT_EQ(places[2].top, 330);

    std::vector<LongRect> before;
    for (const auto& pane : panorama.panes) {
        LongRect frame{};
        pane.plot->GetFrame(&frame);
        before.push_back(frame);
    }
    const std::string pdf = (std::filesystem::temp_directory_path() / ("rw-multitrace-" + std::to_string(::getpid()) + ".pdf")).string();
    Platform::SetResponderScript("print dialog -> " + pdf + "\n");
    window.HandleCommand(9);
    const auto printed = Platform::PrintedDocuments();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().size(), 1u) << "three steps of 165 fit one page";
    for (std::size_t k = 0; k < panorama.panes.size(); ++k) {
        LongRect frame{};
        panorama.panes[k].plot->GetFrame(&frame);
        EXPECT_EQ(frame.top, before[k].top) << k;
        EXPECT_EQ(frame.left, before[k].left) << k;
        EXPECT_TRUE(panorama.panes[k].plot->IsVisible()) << k;
        EXPECT_TRUE(panorama.panes[k].controller->IsVisible()) << k;
    }
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(where) + "/multi-trace-printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(pdf);
}

// The title's pop-up: "Chromatograms", then the contig and the items above it; choosing the
// contig opens (brings forward) its editor, choosing the first entry does nothing.
TEST_F(MultiTraceWindow, TheTitlesPopUpListsTheContigsPath)
{
    static std::vector<std::string> shown;
    static long answer;
    static constexpr Platform::MenuHost host{nullptr, [](MenuHandle menu, SInt16, SInt16, SInt16) -> long {
        shown.clear();
        for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
            Str255 text;
            GetMenuItemText(menu, item, text);
            shown.push_back(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
        }
        return answer == 0 ? 0 : (long(GetMenuID(menu)) << 16) | answer;
    }};
    Platform::SetMenuHost(&host);
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    CMultiTraceDoc& window = Fill();
    answer = 1;
    EXPECT_TRUE(window.TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(shown, (std::vector<std::string>{"Chromatograms", "contig-1"}));
    answer = 2;
    EXPECT_TRUE(window.TitleClick(nullptr, Point{40, 300}));
    EXPECT_EQ(contig->Windows().GetDocument(), editor) << "the contig's own editor";
}

namespace {

// The editor's coverage view, made here for the editor: a detached tool pane with its strip
// (hide, bases, overview, summary, map, then the chromatograms when the contig can revert), the
// graph in a scroll pane, and a 200 x 200 print layout of the graph; 11254 shows it and the
// graph takes the keys, 11251 goes back.
TEST_F(MultiTraceWindow, TheEditorsCoverageViewIsTheGraphsToolPane)
{
    using View = CConcensusDoc::View;
    CToolPane* view = editor->GetView(View::kCoverage);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsDetached());
    auto* graph = dynamic_cast<CoverageGraphPane*>(editor->GetCoveragePane());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetToolPane(), view);
    CPrintLayoutSet* layout = editor->GetPrintLayout(View::kCoverage);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout, graph->GetPrintLayout());
    ASSERT_NE(layout->GetFirst(), nullptr);
    ASSERT_NE(layout->GetFirst()->FindPane(graph), nullptr);
    EXPECT_EQ(layout->GetFirst(), layout->GetOther());
    EXPECT_EQ(layout->GetFirst()->FindPane(graph)->placement.right, 200);

    std::vector<long> commands;
    auto* group = dynamic_cast<CButtonGroupPane*>(static_cast<CView*>(view->GetContentArea()->GetSubviews()->GetItem(1)));
    ASSERT_NE(group, nullptr);
    for (long index = 1; index <= group->GetSubviews()->GetCount(); ++index)
        if (auto* button = dynamic_cast<CButton*>(static_cast<CView*>(group->GetSubviews()->GetItem(index))))
            commands.push_back(button->GetClickCommand());
    std::vector<long> expected{10030, 11251, 11250, 11253, 15010};
    if (contig->GetData()->CanRevert())
        expected.push_back(11400);
    EXPECT_EQ(commands, expected);

    editor->HandleCommand(CConcensusDoc::kCommandShowCoverage);
    EXPECT_TRUE(editor->IsViewCurrent(View::kCoverage));
    EXPECT_FALSE(view->IsDetached());
    EXPECT_EQ(gTarget, graph);
    EXPECT_EQ(editor->GetCurrentPrintLayout(), layout);
    EXPECT_TRUE(editor->CopyViewPicture()) << "the graph's picture";

    // A Control-click in the graph brings up no menu: the graph shows no rows, so the window's
    // menu for the rows' selection (consensus columns here) would act on what is not in sight.
    static std::vector<SInt16> menus;
    static constexpr Platform::MenuHost host{nullptr, [](MenuHandle menu, SInt16, SInt16, SInt16) -> long {
        menus.push_back(menu ? GetMenuID(menu) : SInt16(0));
        return 0;
    }};
    Platform::SetMenuHost(&host);
    struct Reset {
        ~Reset() { Platform::SetMenuHost(nullptr); }
    } reset;
    ASSERT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kConsensus);
    LongRect frame{};
    graph->GetFrame(&frame);
    Rect inWindow{};
    graph->FrameToWindowRect(&frame, &inWindow);
    Rect content{};
    GetWindowBounds(GetWindowFromPort(graph->GetPort()), kWindowContentRgn, &content);
    const Point where{SInt16(content.top + (inWindow.top + inWindow.bottom) / 2), SInt16(content.left + (inWindow.left + inWindow.right) / 2)};
    Platform::SetMouseLocation(where);
    for (const EventKind kind : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = kind;
        event.where = where;
        event.modifiers = controlKey;
        event.when = TickCount();
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    for (int step = 0; step < 20; ++step)
        app->ProcessOneEvent();
    EXPECT_EQ(menus, std::vector<SInt16>{}) << "a menu for the rows over the coverage graph";
    Platform::SetMenuHost(nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    EXPECT_TRUE(view->IsDetached());
    EXPECT_TRUE(editor->IsBasesViewCurrent());
}

} // namespace

namespace {
Rect ContentOf(CMultiTraceDoc& window)
{
    Rect content{};
    (void)GetWindowBounds(window.GetWindow()->GetMacWindow(), kWindowContentRgn, &content);
    return content;
}
} // namespace

TEST(MultiTraceFrame, TheSavedFrameIsUsedOnlyWhenMarkedAndOnTheDesktop)
{
    const Rect desktop{20, 0, 768, 1024};
    const struct {
        const char* name;
        std::array<std::int16_t, 4> frame;
        bool use, fits;
    } cases[] = {
        {"marked and inside", {100, 50, 400, 650}, true, true},
        {"not marked", {100, 50, 400, 650}, false, false},
        {"under the menu bar", {10, 50, 400, 650}, true, false},
        {"past the right edge", {100, 500, 400, 1100}, true, false},
        {"empty (an old file's zeros)", {0, 0, 0, 0}, true, false},
    };
    for (const auto& c : cases) {
        LegacyPreferenceValues preferences;
        preferences.multiTraceFrame = c.frame;
        preferences.useMultiTraceFrame = c.use;
        Rect frame{1, 2, 3, 4};
        EXPECT_EQ(CMultiTraceDoc::SavedFrameFits(preferences, desktop, &frame), c.fits) << c.name;
        if (c.fits) {
            EXPECT_EQ(frame.top, c.frame[0]) << c.name;
            EXPECT_EQ(frame.right, c.frame[3]) << c.name;
        }
    }
}

TEST_F(MultiTraceWindow, TheWindowOpensWhereItWasLastAfterThePreferenceFileIsWrittenAndRead)
{
    std::string folder = "/tmp/rw-multitrace-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / CPreferenceMgr::kFileName;
    Rect closedAt{};
    {
        CPreferenceMgr manager(folder);
        EXPECT_FALSE(LegacyPreferenceRecord().useMultiTraceFrame) << "a first start";
        CMultiTraceDoc& window = Fill();
        window.GetWindow()->MoveTo(300, 200);
        window.GetWindow()->ChangeSize(500, 280);
        closedAt = ContentOf(window);
        window.HandleCommand(CMultiTraceDoc::cmdClose);
        EXPECT_TRUE(LegacyPreferenceRecord().useMultiTraceFrame);
    }
    EXPECT_EQ(closedAt.right - closedAt.left, 500);
    // The file holds the frame big-endian where the record keeps it.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), LegacyPreferenceFileRecord::kSize);
    const auto at = [&](std::size_t offset) {
        return std::int16_t((std::uint8_t(bytes[offset]) << 8) | std::uint8_t(bytes[offset + 1]));
    };
    EXPECT_EQ(at(LegacyOffset::multiTraceFrame), closedAt.top);
    EXPECT_EQ(at(LegacyOffset::multiTraceFrame + 2), closedAt.left);
    EXPECT_EQ(at(LegacyOffset::multiTraceFrame + 4), closedAt.bottom);
    EXPECT_EQ(at(LegacyOffset::multiTraceFrame + 6), closedAt.right);
    EXPECT_EQ(at(LegacyOffset::useMultiTraceFrame), 1);

    LegacyPreferenceRecord().useMultiTraceFrame = false;
    LegacyPreferenceRecord().multiTraceFrame = {};
    {
        CPreferenceMgr manager(folder);
        EXPECT_TRUE(LegacyPreferenceRecord().useMultiTraceFrame);
        CMultiTraceDoc& window = Fill();
        const Rect reopened = ContentOf(window);
        EXPECT_EQ(reopened.top, closedAt.top);
        EXPECT_EQ(reopened.left, closedAt.left);
        EXPECT_EQ(reopened.bottom, closedAt.bottom);
        EXPECT_EQ(reopened.right, closedAt.right);
        window.HandleCommand(CMultiTraceDoc::cmdClose);
    }

    // A file from before the frame was kept holds zeros there: it reads, and the window goes
    // below the editor.
    LegacyPreferenceFileRecord old;
    old.SetFactoryDefaults();
    const auto oldBytes = old.ToFileBytes();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(oldBytes.data()), std::streamsize(oldBytes.size()));
    }
    {
        CPreferenceMgr manager(folder);
        EXPECT_TRUE(manager.LoadMessage().empty()) << manager.LoadMessage();
        EXPECT_FALSE(LegacyPreferenceRecord().useMultiTraceFrame);
        CMultiTraceDoc& window = Fill();
        const Rect placed = ContentOf(window);
        EXPECT_FALSE(placed.top == closedAt.top && placed.left == closedAt.left) << "not where the earlier run left it";
        window.HandleCommand(CMultiTraceDoc::cmdClose);
    }
    std::filesystem::remove_all(folder);
}

namespace {

// A press and release on a consensus column, through the event queue and the application's loop.
void ClickConsensusColumn(CApplication& application, CConcensusDoc& editor, std::int32_t column)
{
    CBaseDisplayPane& pane = *editor.GetConsensusRow();
    Rect cell{};
    ASSERT_TRUE(pane.GetCellRect(LongPoint{1, column}, false, &cell)) << "column " << column << " on screen";
    LongRect frame{};
    pane.GetFrame(&frame);
    Rect inWindow{};
    pane.FrameToWindowRect(&frame, &inWindow);
    Rect content{};
    GetWindowBounds(GetWindowFromPort(pane.GetPort()), kWindowContentRgn, &content);
    const Point where{SInt16(content.top + inWindow.top + (cell.top + cell.bottom) / 2),
                      SInt16(content.left + inWindow.left + (cell.left + cell.right) / 2)};
    Platform::SetMouseLocation(where);
    for (const EventKind kind : {mouseDown, mouseUp}) {
        EventRecord event{};
        event.what = kind;
        event.where = where;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

struct FollowCase {
    const char* name;
    bool contigChromatogramOption; // the preference record's field that lets the panes only move
    bool closedFirst;              // the window was closed before the click
    bool suspended;                // refresh suspended around the click
    std::int32_t column;           // the consensus column clicked
    std::int32_t panes;            // panes afterwards
    bool laidOutAnew;              // the panes were laid out again
};

class MultiTraceFollowing : public MultiTraceWindow, public testing::WithParamInterface<FollowCase> {};

} // namespace

// The window filled from the editor follows a consensus column clicked in the editor, centring
// every pane on it, without coming to the front; a closed window stays closed; with the contig
// chromatogram option on and as many reads under the new column, the panes only move.
TEST_P(MultiTraceFollowing, AConsensusColumnClickedInTheEditor)
{
    const FollowCase& c = GetParam();
    LegacyPreferenceRecord().multiTraceFollowHint = c.contigChromatogramOption;
    editor->GetContigSelection()->SelectConsensusRange(20, 22);
    CMultiTraceDoc& window = Fill();
    ASSERT_EQ(window.CountPanes(), 3);
    if (c.closedFirst)
        window.HandleCommand(CMultiTraceDoc::cmdClose);
    const std::int32_t layouts = window.CountLayouts();
    editor->GetWindow()->Select();
    if (c.suspended)
        window.SuspendRefresh();
    ClickConsensusColumn(*app, *editor, c.column);
    std::int32_t start = -1, end = -1;
    CPersistentAlignment* selected = nullptr;
    ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&selected, &start, &end));
    ASSERT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kConsensus);
    EXPECT_EQ(start, c.column);
    if (c.suspended) {
        EXPECT_EQ(window.GetPanorama()->panes[0].centre, 21) << "nothing while suspended";
        window.ResumeRefresh();
    }
    EXPECT_EQ(window.CountPanes(), c.panes);
    EXPECT_EQ(window.CountLayouts() > layouts, c.laidOutAnew);
    EXPECT_EQ(window.GetWindow()->IsVisible(), !c.closedFirst);
    EXPECT_EQ(FrontWindow(), editor->GetWindow()->GetMacWindow()) << "the editor keeps the front";
    for (const CMultiTracePanorama::TracePane& pane : window.GetPanorama()->panes) {
        const std::int32_t offset = pane.fragment->GetData()->GetOffset();
        EXPECT_EQ(pane.centre, c.column - offset);
        EXPECT_EQ(pane.first, c.column - offset);
        EXPECT_EQ(pane.last, c.column - offset);
    }
    LegacyPreferenceRecord().multiTraceFollowHint = false;
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MultiTraceFollowing,
    testing::Values(FollowCase{"AsManyReads", false, false, false, 30, 3, false},
                    FollowCase{"FewerReads", false, false, false, 3, 1, true},
                    FollowCase{"PanesOnlyMove", true, false, false, 30, 3, false},
                    FollowCase{"PanesOnlyMoveUnlessFewerReads", true, false, false, 3, 1, true},
                    FollowCase{"ClosedWindowStaysClosed", false, true, false, 30, 0, false},
                    FollowCase{"SuspendedCatchesUpOnResume", false, false, true, 30, 3, false}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// With the traces following the cursor, Command-down takes the cursor to the last column
// the window shows and fills the window again laid out from there onwards, Command-up to the first
// shown column, laid out up to it; the window then centres again on the next fill. Only centred on
// the new column, as after any click, the window would never page.
TEST_F(MultiTraceWindow, CommandDownAndUpPageAFollowingWindow)
{
    LegacyPreferenceRecord().multiTraceFollowHint = true;
    editor->GetContigSelection()->SelectRange(reads[0].Get(), 62, 62);
    CMultiTraceDoc& window = Fill();
    ASSERT_EQ(window.CountPanes(), 3);
    std::int32_t first = 0, last = 0;
    window.GetShownRange(&first, &last);
    ASSERT_LT(first, 62);
    ASSERT_GT(last, 62);
    const std::int32_t half = (last - first) / 2;
    auto press = [&](char arrow) {
        EventRecord event{};
        event.modifiers = cmdKey;
        return editor->GetContigSelection()->HandleArrowKey(arrow, &event);
    };
    CPersistentAlignment* item = nullptr;
    std::int32_t start = -1, end = -1;

    ASSERT_TRUE(press(31)); // down
    ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&item, &start, &end));
    EXPECT_EQ(start, last) << "the cursor goes to the last shown column";
    std::int32_t pagedFirst = 0, pagedLast = 0;
    window.GetShownRange(&pagedFirst, &pagedLast);
    // Centred, half the shown columns would lie before the cursor's; laid out from it, a few.
    EXPECT_GT(pagedFirst, start - half / 2) << "the traces are laid out from the cursor's column onwards: " << pagedFirst << "-" << pagedLast;
    EXPECT_GT(pagedLast, start + half);
    EXPECT_EQ(window.GetPlacementHint(), 2) << "later fills centre again";

    // Laid out from the cursor on, the window shows nothing before it: up stays where it is.
    EXPECT_FALSE(press(30));
    // A click on column 62 centres the window again; up then goes to its first shown column.
    editor->GetContigSelection()->SelectRange(reads[0].Get(), 62, 62);
    window.GetShownRange(&first, &last);
    ASSERT_LT(first, 62);
    ASSERT_TRUE(press(30)); // up
    ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&item, &start, &end));
    EXPECT_EQ(start, first);
    window.GetShownRange(&pagedFirst, &pagedLast);
    EXPECT_LT(pagedLast, start + half / 2) << "the traces are laid out up to the cursor's column: " << pagedFirst << "-" << pagedLast;
    LegacyPreferenceRecord().multiTraceFollowHint = false;
}
