// The contig editor opened through its contig's window link, as the project does it: its fragment
// rows and consensus row drawn from the model, the selection mapped between fragment positions
// and contig columns, the gap optimisation with its report, the refresh after a refit, and one
// editor per contig.
#include "Main/ContigEditor/CAgentPane.h"
#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CBaseDragTask.h"
#include "Main/ContigEditor/BaseRunAttributes.h"
#include "Main/ContigEditor/CBaseMapPane.h"
#include "Main/Features/CFeature.h"
#include "Platform/UI/Help.h"
#include "Main/Features/CFeatureList.h"
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/Highlighter.h"
#include "Main/ContigModel/ProjectApplicationServices.h"
#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CConBaseMatchTask.h"
#include "Main/ContigEditor/CConEditTask.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CConcensusScrollControl.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigEditor/CInsertDeleteTasks.h"
#include "Main/ContigEditor/CNamesList.h"
#include "Main/ContigEditor/COverviewPane.h"
#include "Main/ContigEditor/CSuperFragDragTask.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigEditor/MultiTraceWindowHook.h"
#include "Main/ContigEditor/ConsensusWindow.h"
#include "Main/ContigEditor/CollectGapsTask.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/Preferences/PreferencePanes.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CClipboard.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/MenuBarChoice.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Platform/Files.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/Restriction/CLinearRPane.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/Restriction/RestrictionMapView.h"
#include "Main/UIExtensions/ToolPanes.h"
#include "Main/UIExtensions/BaseRuns.h"
#include "Main/UIExtensions/MenuBarAndGroups.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Windows.h"
#include "Platform/WheelEvents.h"

#include "TestSupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace ContigTest;

bool EqualColor(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
using Item = HXCounted<CPersistentAlignment>;

std::int32_t FrameHeightOf(CPane& pane)
{
    LongRect frame{};
    pane.GetFrame(&frame);
    return frame.bottom - frame.top;
}

// A contig of the project with a fragment per (letters, offset), its consensus computed.
Item ContigOf(const std::vector<std::pair<std::string, std::int32_t>>& reads, const std::string& name = "Contig[0001]")
{
    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename(name, false);
    for (const auto& [letters, offset] : reads)
        contig->AddChild(Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), letters, offset).Get())).Get(),
                         100000, false);
    (void)contig->GetChildExtent();
    return contig;
}

WindowPtr PlatformWindowOf(CDirector* director)
{
    CWindow* window = director ? director->GetWindow() : nullptr;
    return window ? window->GetMacWindow() : nullptr;
}

// Whether a question asked since the log held `from` entries mentions the text.
bool LoggedSince(std::size_t from, const std::string& text)
{
    const std::vector<std::string>& log = Platform::ResponderLog();
    for (std::size_t k = from; k < log.size(); ++k)
        if (log[k].find(text) != std::string::npos)
            return true;
    return false;
}

class ContigEditor : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        // The preferences the editor keeps (the base map's mode, the reference's translation)
        // go to a store of the test's own.
        preferences = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(preferences.get());
        InstallContigEditorWindows();
        Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
    }
    void TearDown() override
    {
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        ThePreferenceTable().SetUserStore(nullptr);
        stopApplication();
    }
    std::unique_ptr<ExtendedAttributeStore> preferences;

    CConcensusDoc* Open(CPersistentAlignment& contig, bool toTheBases = true)
    {
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        // A new editor shows the overview; most cases work on the rows.
        if (editor && toTheBases)
            editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        return editor;
    }

    // Runs the application's loop until its queue is empty.
    void Pump()
    {
        EventRecord next{};
        for (int round = 0; round < 200 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
        app->ProcessOneEvent();
    }
    // The contig of the reads (the first the reference sequence when asked) in a new editor, its
    // consensus computed and nothing to undo; the standard alerts are answered with `answer`,
    // every other alert and dialog with item 1.
    CConcensusDoc* OpenAnswering(Item* contig, const std::vector<std::pair<std::string, std::int32_t>>& reads, bool reference,
                                 const std::string& name, const std::string& answer)
    {
        Platform::ResetResponder();
        Platform::AddResponderLine("always standard alert -> " + answer);
        Platform::AddResponderLine("always alert * -> item 1\nalways dialog * -> item 1");
        *contig = ContigOf(reads, name);
        if (reference)
            (*contig)->GetChild(1)->SetAsReference(true, false);
        (*contig)->GetData()->RecomputeConsensus(0, (*contig)->GetData()->GetStoredLength(false));
        CConcensusDoc* editor = Open(**contig);
        if (!editor)
            return nullptr;
        Pump();
        app->SetUndoTask(nullptr);
        return editor;
    }
    // A press at `down` (global), moved through `path` and released at its end, as the mouse
    // sends it through the platform's queue and the application's loop.
    void MouseThrough(Point down, const std::vector<Point>& path = {}, EventModifiers modifiers = 0)
    {
        auto post = [&](EventKind what, Point where, UInt32 message) {
            EventRecord event{};
            event.what = what;
            event.where = where;
            event.modifiers = modifiers;
            event.message = message;
            event.when = TickCount();
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        };
        post(mouseDown, down, 0);
        for (const Point& through : path)
            post(osEvt, through, UInt32(mouseMovedMessage) << 24);
        post(mouseUp, path.empty() ? down : path.back(), 0);
        Pump();
    }
    // The middle of a pane (a button, say) in global coordinates.
    // Where a point of a pane (its visible frame's top left at 0, 0) is on the screen: through the
    // window's own rectangles, whatever origin the port was last left with.
    static Point PaneToGlobal(CPane& pane, Point local)
    {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect inWindow{};
        pane.FrameToWindowRect(&frame, &inWindow);
        Rect content{};
        GetWindowBounds(GetWindowFromPort(pane.GetPort()), kWindowContentRgn, &content);
        return Point{SInt16(content.top + inWindow.top + local.v), SInt16(content.left + inWindow.left + local.h)};
    }
    static Point MiddleOf(CPane& pane)
    {
        SInt16 width = 0, height = 0;
        pane.GetSize(&width, &height);
        return PaneToGlobal(pane, Point{SInt16(height / 2), SInt16(width / 2)});
    }

    // A contig of random reads, one per (length, offset), opened in its editor: bases and gaps,
    // never a gap at a read's ends. The reads are drawn from `random` in order, so a seed gives
    // one contig.
    Item OpenRandomContig(std::mt19937& random, const std::vector<std::pair<int, std::int32_t>>& shapes,
                          const std::string& name, CConcensusDoc** editor)
    {
        const std::string letters = "ACGT:";
        std::vector<std::pair<std::string, std::int32_t>> reads;
        for (const auto& [length, offset] : shapes) {
            std::string read;
            for (int k = 0; k < length; ++k)
                read.push_back(letters[std::size_t(random() % (k == 0 || k == length - 1 ? 4 : 5))]);
            reads.emplace_back(std::move(read), offset);
        }
        Item contig = ContigOf(reads, name);
        *editor = Open(*contig);
        return contig;
    }

    // The letters a pane draws in one row, left to right, each with the column whose cell holds it.
    // What a redraw draws elsewhere (the base map following the consensus row) is not the row's.
    std::vector<std::pair<char, std::int32_t>> DrawnRow(CBaseDisplayPane& pane, std::int32_t row)
    {
        screen.clear();
        LongPoint position;
        pane.GetCellPosition(&position);
        pane.CScrollingCells::RedrawCellRange(row, position.h, row, pane.LastVisibleColumn());
        std::vector<std::pair<char, std::int32_t>> letters;
        for (const auto& op : screen.ops) {
            if (op.kind != Platform::DrawKind::Text || op.text.size() != 1)
                continue;
            std::int32_t column = -1;
            for (std::int32_t c = position.h; c <= pane.LastVisibleColumn(); ++c) {
                Rect cell;
                if (pane.GetCellRect(LongPoint{row, c}, false, &cell) && op.local.left >= cell.left && op.local.left < cell.right)
                    column = c;
            }
            letters.emplace_back(op.text[0], column);
        }
        return letters;
    }
    static std::string Letters(const std::vector<std::pair<char, std::int32_t>>& drawn)
    {
        std::string text;
        for (const auto& [letter, column] : drawn)
            text.push_back(letter);
        return text;
    }
    // A press on one cell of the pane, released over another, as the mouse does it.
    static void Press(CBaseDisplayPane& pane, LongPoint cell, LongPoint release, EventModifiers modifiers = 0)
    {
        auto global = [&pane](LongPoint c) {
            Rect rect;
            // Right of the last column (a row dragged past the contig's end) the rectangle is
            // where the cell would be.
            const bool shown = pane.GetCellRect(c, false, &rect);
            EXPECT_TRUE(shown || c.h > pane.LastVisibleColumn()) << "row " << c.v << " column " << c.h << " of "
                                                                 << pane.LastVisibleColumn();
            return PaneToGlobal(pane, Point{SInt16((rect.top + rect.bottom) / 2), SInt16((rect.left + rect.right) / 2)});
        };
        const Point down = global(cell), up = global(release);
        Platform::SetMouseLocation(down);
        EventRecord event{};
        event.what = mouseUp;
        event.where = up;
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        pane.DoClickCell(cell.v, cell.h, Point{}, modifiers, 0);
    }
    // The cells of a row drawn highlighted (inverted), as columns.
    std::vector<std::int32_t> HighlightedColumns(CBaseDisplayPane& pane, std::int32_t row)
    {
        screen.clear();
        LongPoint position;
        pane.GetCellPosition(&position);
        pane.RedrawCellRange(row, position.h, row, pane.LastVisibleColumn());
        std::vector<std::int32_t> columns;
        for (const auto& op : screen.ops) {
            if (op.kind != Platform::DrawKind::InvertRect)
                continue;
            for (std::int32_t c = position.h; c <= pane.LastVisibleColumn(); ++c) {
                Rect cell;
                if (pane.GetCellRect(LongPoint{row, c}, false, &cell) && cell.left >= op.local.left && cell.right <= op.local.right)
                    columns.push_back(c);
            }
        }
        return columns;
    }
};

TEST_F(ContigEditor, OpensOnTheContigWithItsRowsAndConsensus)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"GTACGTTT", 2}, {"CG:TT", 5}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(contig->Windows().GetDocument(), editor);
    EXPECT_EQ(FrontWindow(), PlatformWindowOf(editor));
    EXPECT_TRUE(IsWindowVisible(PlatformWindowOf(editor)));
    EXPECT_EQ(editor->GetContig(), contig.Get());
    ASSERT_NE(editor->GetBaseList(), nullptr);
    ASSERT_NE(editor->GetConsensusRow(), nullptr);
    EXPECT_EQ(editor->GetMainPane(), editor->GetBaseList());
    EXPECT_EQ(editor->GetBaseList()->GetAlignment(), contig.Get()) << "the main cell pane shows the contig";

    LongRect bounds;
    editor->GetBaseList()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.top, 1);
    EXPECT_EQ(bounds.bottom, 3) << "one row per fragment";
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, contig->GetData()->GetStoredLength(false) - 1) << "one column per contig column";

    // Each row's letters stand in the columns its fragment covers.
    struct Row {
        std::int32_t row;
        std::string letters;
        std::int32_t firstColumn;
    };
    for (const Row& r : {Row{1, "ACGTACGT", 0}, Row{2, "GTACGTTT", 2}, Row{3, "CG:TT", 5}}) {
        const auto drawn = DrawnRow(*editor->GetBaseList(), r.row);
        EXPECT_EQ(Letters(drawn), r.letters) << "row " << r.row;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            EXPECT_EQ(drawn[k].second, r.firstColumn + std::int32_t(k)) << "row " << r.row << " letter " << k;
    }
    const std::string consensus = Kept(*contig->GetData());
    EXPECT_EQ(Letters(DrawnRow(*editor->GetConsensusRow(), 1)), consensus);
    EXPECT_EQ(consensus.size(), 10u);
}

// A typed base that makes its column disagree is marked in the base map (its bullet) as it is
// typed: the map is drawn with the consensus, not only at the next full redraw.
TEST_F(ContigEditor, TypingKeepsTheBaseMapsConflictMarksInStep)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"ACGTACGT", 0}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    const auto marksDrawn = [&] {
        int marks = 0;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && op.text == "\xA5")
                ++marks;
        return marks;
    };
    editor->GetContigSelection()->SelectRange(contig->GetChild(2), 3, 3);
    screen.clear();
    ASSERT_TRUE(editor->GetBaseList()->TypeBase(Encode("C")[0], true));
    EXPECT_GT(marksDrawn(), 0) << "the new conflict is marked at once";
}

// Only edited bases show bold, and the project's marking modes reach the fragment rows as they
// reach the sequence window: edit marking 0 bold magenta, 2 bold magenta in lower case, 1 nothing;
// ambiguity marking 1 underlines N and gaps.
TEST_F(ContigEditor, TheProjectsMarkingModesDecideHowBasesAreMarked)
{
    Item contig = ContigOf({{"ACGTNCGT", 0}, {"ACGAACGT", 0}});
    std::uint8_t edited = std::uint8_t(Encode("T")[0] | 0x80);
    (void)contig->GetChild(2)->WriteBases(&edited, 3, 1, false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    static HeaderDisplayModes modes;
    SetBaseDisplayModesReader([] { return modes; });
    struct Reader {
        ~Reader() { SetBaseDisplayModesReader(nullptr); }
    } reader;
    struct Case {
        std::int16_t modeA, modeB;
        const char* row2;       // the letters of row 2 as drawn
        int boldInRow2;         // bold letters of row 2
        int underlinedInRow1;   // underlined letters of row 1 (its N)
    };
    for (const Case& c : {Case{0, 0, "ACGTACGT", 1, 0}, Case{0, 2, "ACGtACGT", 1, 0}, Case{0, 1, "ACGTACGT", 0, 0},
                          Case{1, 0, "ACGTACGT", 1, 1}}) {
        modes.modeA = c.modeA;
        modes.modeB = c.modeB;
        const auto drawn = DrawnRow(*editor->GetBaseList(), 2);
        int bold = 0;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && (op.face & 1))
                ++bold;
        EXPECT_EQ(Letters(drawn), c.row2) << c.modeA << "/" << c.modeB;
        EXPECT_EQ(bold, c.boldInRow2) << c.modeA << "/" << c.modeB;
        DrawnRow(*editor->GetBaseList(), 1);
        int underlined = 0;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && (op.face & 4))
                ++underlined;
        EXPECT_EQ(underlined, c.underlinedInRow1) << c.modeA << "/" << c.modeB;
    }
}

// The highlighter marks a read's bases it matches (here the ambiguous N) in its colour, as in the
// sequence window.
TEST_F(ContigEditor, TheHighlighterMarksTheReadsBases)
{
    Item contig = ContigOf({{"ACGTNCGT", 0}, {"ACGTACGT", 0}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    ThePreferenceTable().SetString("HighlighterSettings",
                                   "ApplyHighlighter=True ColorRed=65535 ColorGreen=32768 ColorBlue=0 MatchModifier=All "
                                   "IncludeAmbiguousBases=True IncludeUnAmbiguousBases=False IncludeConfidenceThreshold=False "
                                   "ConfidenceLowerBound=1 ConfidenceUpperBound=20 OverridesOtherDisplays=False");
    const RGBColor highlight{0xFFFF, 0x8000, 0x0000}; // the settings' colour
    const auto highlightedCells = [&](CBaseDisplayPane& pane, std::int32_t row) {
        DrawnRow(pane, row);
        int fills = 0;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::PaintRect && op.fore.red == highlight.red && op.fore.green == highlight.green &&
                op.fore.blue == highlight.blue)
                ++fills;
        return fills;
    };
    EXPECT_EQ(highlightedCells(*editor->GetBaseList(), 1), 1) << "the N of the first read";
    EXPECT_EQ(highlightedCells(*editor->GetBaseList(), 2), 0);
    ThePreferenceTable().SetString("HighlighterSettings", "");
}

// A reference sequence's row is framed in grey; the other rows are not.
TEST_F(ContigEditor, TheReferenceRowIsFramed)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"ACGTACGT", 0}});
    contig->GetChild(1)->SetAsReference(true, false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    const auto greyFrames = [&](std::int32_t row) {
        DrawnRow(*editor->GetBaseList(), row);
        int frames = 0;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::FrameRect && op.fore.red == 0x7FFF && op.fore.green == 0x7FFF)
                ++frames;
        return frames;
    };
    EXPECT_EQ(greyFrames(1), 1);
    EXPECT_EQ(greyFrames(2), 0);
}

TEST(GapRuns, ADoubleClickedGapTakesItsWholeRun)
{
    Item contig = ContigOf({{"AC:::GT:A", 0}});
    CPersistentAlignment& read = *contig->GetChild(1);
    struct Case {
        std::int32_t position;
        bool gap;
        std::int32_t first, last;
    };
    for (const Case& c : {Case{3, true, 2, 4}, Case{2, true, 2, 4}, Case{7, true, 7, 7}, Case{0, false, 0, 0}, Case{5, false, 0, 0}}) {
        std::int32_t first = -1, last = -1;
        EXPECT_EQ(CBaseList::GapRunAround(read, c.position, &first, &last), c.gap) << c.position;
        if (c.gap) {
            EXPECT_EQ(first, c.first) << c.position;
            EXPECT_EQ(last, c.last) << c.position;
        }
    }
}

TEST_F(ContigEditor, BasesSitOnTheirConfidenceColoursAndCodonMarksOnYellow)
{
    // Default thresholds: high 40, low 20.
    Item contig = ContigOf({{"ACGTA", 0}, {"ACGTA", 0}});
    const std::vector<std::uint8_t> confidences{5, 30, 40, 255, 99};
    contig->GetChild(1)->GetRecord()->SetConfidences(confidences.data(), std::int32_t(confidences.size()));
    contig->GetChild(2)->MarkPosition(1);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    auto backgrounds = [&](std::int32_t row) {
        DrawnRow(*editor->GetBaseList(), row);
        std::vector<RGBColor> fills;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::PaintRect || op.kind == Platform::DrawKind::FillRect)
                fills.push_back(op.fore);
        return fills;
    };
    const BaseDrawPreferences& colours = BaseDrawPreferenceValues();
    const std::vector<RGBColor> confident = backgrounds(1);
    ASSERT_EQ(confident.size(), 5u);
    EXPECT_TRUE(EqualColor(confident[0], colours.lowConfidence));
    EXPECT_TRUE(EqualColor(confident[1], colours.mediumConfidence));
    EXPECT_TRUE(EqualColor(confident[2], colours.highConfidence));
    EXPECT_FALSE(EqualColor(confident[3], colours.lowConfidence) || EqualColor(confident[3], colours.highConfidence))
        << "255: no value";
    EXPECT_TRUE(EqualColor(confident[4], colours.highConfidence));
    const std::vector<RGBColor> marked = backgrounds(2);
    ASSERT_EQ(marked.size(), 5u);
    EXPECT_TRUE(EqualColor(marked[1], RGBColor{0xFF00, 0xFF00, 0x3300})) << "the codon mark";
    EXPECT_FALSE(EqualColor(marked[0], RGBColor{0xFF00, 0xFF00, 0x3300}));
}

TEST_F(ContigEditor, SelectRangeMapsFragmentAndContigColumns)
{
    // The second fragment covers contig columns 3 to 10.
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"TACGTACG", 3}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection* selection = editor->GetContigSelection();
    ASSERT_NE(selection, nullptr);
    CPersistentAlignment* fragment = contig->GetChild(2);
    int notices = 0;
    const std::int32_t handle = contig->Windows().Subscribe(&notices, [&](std::int32_t code, const ChangeNotice&) {
        if (code == ChangeCode::kSelection)
            ++notices;
    });

    struct Case {
        const char* name;
        bool consensus;
        std::int32_t from, to;
        std::int16_t kind;
        std::int32_t start, end;
    };
    const Case cases[] = {
        {"inside the fragment", false, 4, 7, CContigSelection::kFragmentBases, 4, 7},
        {"given backwards", false, 9, 5, CContigSelection::kFragmentBases, 5, 9},
        {"half over its start, clipped", false, 0, 5, CContigSelection::kFragmentBases, 3, 5},
        {"half over its end, clipped", false, 8, 14, CContigSelection::kFragmentBases, 8, 10},
        {"right of it: one position outside", false, 12, 15, CContigSelection::kOutsideFragment, 12, 12},
        {"left of it, backwards", false, 2, 0, CContigSelection::kOutsideFragment, 0, 0},
        {"consensus columns, backwards", true, 9, 2, CContigSelection::kConsensus, 2, 9},
    };
    for (const Case& c : cases) {
        const int before = notices;
        selection->SelectRange(c.consensus ? contig.Get() : fragment, c.from, c.to);
        EXPECT_EQ(selection->GetKind(), c.kind) << c.name;
        CPersistentAlignment* item = nullptr;
        std::int32_t start = 0, end = 0;
        ASSERT_TRUE(selection->GetBaseSelection(&item, &start, &end)) << c.name;
        EXPECT_EQ(item, c.consensus ? contig.Get() : fragment) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(notices, before + 1) << c.name << ": announced on the contig";
    }

    // A consensus selection seen from the fragment's row is clipped to the fragment, and in the
    // fragment's own positions starts at its first base.
    std::int32_t from = 0, to = 0, left = 0, right = 0;
    EXPECT_TRUE(selection->GetRangeIn(fragment, &from, &to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(3, 9));
    EXPECT_TRUE(selection->GetRangeInItem(fragment, &from, &to, &left, &right));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(0, 6));
    EXPECT_EQ(std::make_pair(left, right), std::make_pair(1, 0));
    EXPECT_EQ(HighlightedColumns(*editor->GetConsensusRow(), 1), (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(HighlightedColumns(*editor->GetBaseList(), 2), (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 9}));

    // The document takes a fragment's own positions: 1..2 of the fragment are contig columns 4..5.
    editor->SelectBaseRange(fragment, 2, 1);
    EXPECT_EQ(selection->GetKind(), CContigSelection::kFragmentBases);
    EXPECT_EQ(selection->GetStart(), 4);
    EXPECT_EQ(selection->GetEnd(), 5);
    EXPECT_EQ(HighlightedColumns(*editor->GetBaseList(), 2), (std::vector<std::int32_t>{4, 5}));
    EXPECT_TRUE(HighlightedColumns(*editor->GetConsensusRow(), 1).empty()) << "the consensus columns were deselected";

    const int before = notices;
    selection->SelectRange(fragment, 5, 4);
    EXPECT_EQ(notices, before) << "the same range again changes nothing and announces nothing";

    editor->DeselectAll();
    EXPECT_EQ(selection->GetKind(), CContigSelection::kNone);
    EXPECT_FALSE(selection->GetBaseSelection(nullptr, nullptr, nullptr));
    EXPECT_TRUE(HighlightedColumns(*editor->GetBaseList(), 2).empty());
    contig->Windows().Unsubscribe(handle);
}

// What Copy, the reports and the shuffled copies take of each kind of selection: the interval in
// the item's own positions, and the list of items.
TEST_F(ContigEditor, TheSelectionAnswersAsAnIntervalAndAsAList)
{
    // The second fragment covers contig columns 3 to 10, the third 5 to 9.
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"TACGTACG", 3}, {"GTACG", 5}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection* selection = editor->GetContigSelection();
    CPersistentAlignment* second = contig->GetChild(2);
    CPersistentAlignment* third = contig->GetChild(3);
    using HXUtilities::Intervals::Interval;

    struct Case {
        const char* name;
        std::function<void()> select;
        CPersistentAlignment* item;
        Interval interval;
        std::vector<CPersistentAlignment*> items;
    };
    const Case cases[] = {
        {"nothing: the whole contig", [&] { selection->DeselectAll(); }, contig.Get(), Interval(0, 12), {contig.Get()}},
        {"bases of a fragment, in its own positions", [&] { selection->SelectRange(second, 5, 7); }, second, Interval(2, 5), {contig.Get()}},
        {"outside a fragment: the whole contig", [&] { selection->SelectRange(second, 0, 1); }, contig.Get(), Interval(0, 12), {contig.Get()}},
        {"consensus columns", [&] { selection->SelectConsensusRange(9, 4); }, contig.Get(), Interval(4, 10), {contig.Get()}},
        {"rows: the first selected row whole",
         [&] {
             selection->DeselectAll();
             selection->SelectRow(third);
             selection->SelectRow(second);
             selection->RowSelectionChanged();
         },
         second, Interval(0, 8), {second, third}},
    };
    for (const Case& c : cases) {
        c.select();
        CPersistentAlignment* item = nullptr;
        EXPECT_EQ(selection->GetSelectionInterval(&item), c.interval) << c.name;
        EXPECT_EQ(item, c.item) << c.name;
        const std::unique_ptr<CAlignmentList> list(selection->GetSelectedItems());
        std::vector<CPersistentAlignment*> items;
        for (std::int32_t k = 1; k <= list->GetCount(); ++k)
            items.push_back(list->GetAt(k));
        EXPECT_EQ(items, c.items) << c.name;
    }

    // An interval selects its first to last index; an empty one leaves the selection alone.
    selection->SelectInterval(third, Interval(6, 9));
    EXPECT_EQ(std::make_tuple(selection->GetKind(), selection->GetStart(), selection->GetEnd()),
              std::make_tuple(std::int16_t(CContigSelection::kFragmentBases), 6, 8));
    selection->SelectInterval(second, Interval(4));
    EXPECT_EQ(selection->GetItem(), third);
}

// Rows are selected through the children's row flags, which count only in a row selection.
TEST_F(ContigEditor, RowSelectionKeepsItsFlagsOnTheRows)
{
    Item contig = ContigOf({{"ACGTAC", 0}, {"CGTACG", 1}, {"GTACGT", 2}, {"TACGTA", 3}, {"ACGTAC", 4}});
    constexpr std::uint16_t flag = CContigSelection::kRowSelectedFlag;
    contig->GetChild(3)->SetDisplayFlag(flag, true); // left over from an earlier editor
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection* selection = editor->GetContigSelection();
    EXPECT_FALSE(contig->GetChild(3)->HasDisplayFlag(flag)) << "opening clears the row flags";
    int notices = 0;
    const std::int32_t handle = contig->Windows().Subscribe(&notices, [&](std::int32_t code, const ChangeNotice&) {
        if (code == ChangeCode::kSelection)
            ++notices;
    });
    auto selectedRows = [&] {
        std::string rows;
        for (std::int32_t row = 1; row <= contig->CountChildren(); ++row)
            if (selection->IsRowSelected(contig->GetChild(row)))
                rows += std::to_string(row);
        return rows;
    };

    selection->SelectRange(contig->GetChild(2), 2, 3);
    selection->SelectRow(contig->GetChild(2));
    EXPECT_EQ(selection->GetKind(), CContigSelection::kRows);
    EXPECT_FALSE(selection->GetBaseSelection(nullptr, nullptr, nullptr)) << "the base range went";
    EXPECT_EQ(selectedRows(), "2");
    EXPECT_EQ(selection->GetSelectedItem(), contig->GetChild(2)) << "one row: that fragment";
    selection->SelectRow(contig->GetChild(4));
    EXPECT_EQ(selection->CountSelectedRows(), 2);
    EXPECT_EQ(selection->GetSelectedItem(), contig.Get()) << "two rows: the contig";
    const int before = notices;
    selection->DeselectRow(contig->GetChild(4));
    EXPECT_EQ(selectedRows(), "2");
    EXPECT_EQ(notices, before) << "single rows announce nothing until the batch is done";
    selection->RowSelectionChanged();
    EXPECT_EQ(notices, before + 1);

    // Shift-clicks: below the first selected row, from it down; above it, down to the last one.
    struct Case {
        const char* start;
        std::int32_t clicked;
        const char* rows;
    };
    const Case cases[] = {{"2", 4, "234"}, {"35", 1, "12345"}, {"24", 3, "23"}, {"", 3, "3"}};
    for (const Case& c : cases) {
        selection->DeselectAll();
        for (const char* row = c.start; *row; ++row)
            selection->SelectRow(contig->GetChild(*row - '0'));
        selection->ExtendRowSelection(contig->GetChild(c.clicked));
        EXPECT_EQ(selectedRows(), c.rows) << c.start << " + shift-click on " << c.clicked;
    }
    selection->SelectRows(contig->GetChild(4), contig->GetChild(2));
    EXPECT_EQ(selectedRows(), "3") << "a range given upside down selects nothing";

    // Leaving the row selection clears the flags, whichever way it is left.
    selection->SelectAllRows();
    EXPECT_EQ(selectedRows(), "12345");
    selection->SelectConsensusRange(1, 2);
    EXPECT_EQ(selection->GetKind(), CContigSelection::kConsensus);
    for (std::int32_t row = 1; row <= 5; ++row)
        EXPECT_FALSE(contig->GetChild(row)->HasDisplayFlag(flag)) << "row " << row;
    selection->SelectRow(contig->GetChild(5));
    selection->DeselectAll();
    EXPECT_FALSE(contig->GetChild(5)->HasDisplayFlag(flag));
    EXPECT_EQ(selection->GetKind(), CContigSelection::kNone);
    contig->Windows().Unsubscribe(handle);
}

TEST_F(ContigEditor, ClicksSelectBasesAndConsensusColumns)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"TACGTACG", 3}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection* selection = editor->GetContigSelection();
    // Pressed in row 2 over column 8 and released over column 5: bases 5..8 of the fragment.
    Press(*editor->GetBaseList(), LongPoint{2, 8}, LongPoint{2, 5});
    EXPECT_EQ(selection->GetKind(), CContigSelection::kFragmentBases);
    EXPECT_EQ(selection->GetItem(), contig->GetChild(2));
    EXPECT_EQ(selection->GetStart(), 5);
    EXPECT_EQ(selection->GetEnd(), 8);
    // Shift extends from the far end of the selection in that row.
    Press(*editor->GetBaseList(), LongPoint{2, 10}, LongPoint{2, 10}, shiftKey);
    EXPECT_EQ(selection->GetStart(), 5);
    EXPECT_EQ(selection->GetEnd(), 10);
    Press(*editor->GetConsensusRow(), LongPoint{1, 7}, LongPoint{1, 7});
    EXPECT_EQ(selection->GetKind(), CContigSelection::kConsensus);
    std::int32_t caret = -1;
    EXPECT_TRUE(selection->GetConsensusCaret(&caret));
    EXPECT_EQ(caret, 7);
    // Shift extends from the far end of the consensus selection.
    Press(*editor->GetConsensusRow(), LongPoint{1, 3}, LongPoint{1, 3}, shiftKey);
    EXPECT_EQ(selection->GetStart(), 3);
    EXPECT_EQ(selection->GetEnd(), 7);
}

TEST_F(ContigEditor, OpeningTwiceBringsTheSameWindowForward)
{
    Item first = ContigOf({{"ACGTACGT", 0}, {"GTACGT", 2}}, "Contig[0001]");
    Item second = ContigOf({{"TTTTGGGG", 0}, {"GGGGCCCC", 4}}, "Contig[0002]");
    CConcensusDoc* one = Open(*first);
    CConcensusDoc* two = Open(*second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, two);
    EXPECT_EQ(FrontWindow(), PlatformWindowOf(two));
    int windows = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++windows;
    EXPECT_EQ(Open(*first), one) << "no second editor for the contig";
    EXPECT_EQ(FrontWindow(), PlatformWindowOf(one)) << "brought forward";
    int after = 0;
    for (WindowPtr w = GetWindowList(); w; w = GetNextWindow(w))
        ++after;
    EXPECT_EQ(after, windows);
}

TEST_F(ContigEditor, ClosingTellsTheContigAndKeepsTheWindowsPlace)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"GTACGT", 2}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    MoveWindow(PlatformWindowOf(editor), 70, 90, false);
    std::vector<std::uint32_t> closed;
    const std::int32_t handle = contig->Windows().Subscribe(&closed, [&](std::int32_t code, const ChangeNotice& notice) {
        if (code == 5)
            closed.push_back(notice.tag);
    });
    editor->CloseWindow(editor->GetWindow());
    EXPECT_EQ(contig->Windows().GetDocument(), nullptr);
    EXPECT_EQ(closed, std::vector<std::uint32_t>{CConcensusDoc::kClosedNoticeTag});
    EXPECT_FALSE(contig->WasWindowOpened());
    EXPECT_EQ(contig->GetWindowFrame().left, 70);
    EXPECT_EQ(contig->GetWindowFrame().top, 90);
    contig->Windows().Unsubscribe(handle);

    CConcensusDoc* again = Open(*contig);
    ASSERT_NE(again, nullptr);
    Rect frame;
    GetWindowBounds(PlatformWindowOf(again), kWindowContentRgn, &frame);
    EXPECT_EQ(frame.left, 70) << "reopens where it was";
    EXPECT_EQ(frame.top, 90);
}

// Each fragment's link tells the open editor of its changes once, however often the rows are
// read again, and lets go of it when the editor closes, a fragment moved out of the contig
// meanwhile too; a fragment gone while the editor is open leaves nothing behind in it.
TEST_F(ContigEditor, FragmentsWatchedOnceAndLetGoOfTheClosedEditor)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"GTACGT", 2}, {"TACG", 3}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    const CCollaborator* watcher = editor;
    auto watching = [watcher](CPersistentAlignment& fragment) {
        long times = 0;
        if (const CCollaboratorList* observers = fragment.Windows().GetObservers())
            for (long k = 1; k <= observers->GetCount(); ++k)
                times += observers->GetItem(k) == watcher ? 1 : 0;
        return times;
    };
    Item kept = Item::Share(contig->GetChild(1));
    Item dropped = Item::Share(contig->GetChild(2));
    Item movedOut = Item::Share(contig->GetChild(3));
    for (CPersistentAlignment* fragment : {kept.Get(), dropped.Get(), movedOut.Get()}) {
        EXPECT_EQ(watching(*fragment), 1);
        EXPECT_TRUE(editor->WatchesFragmentSource(&fragment->Windows()));
    }

    // Each removal tells the editor its rows changed; it reads them again.
    contig->RemoveChild(movedOut.Get(), true, false);
    contig->RemoveChild(dropped.Get(), true, false);
    EXPECT_EQ(watching(*kept), 1) << "read again, still watched once";
    LongRect bounds;
    editor->GetBaseList()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.bottom, 1);
    // The last hold on the dropped fragment goes: its link, gone, must not be let go of at closing.
    dropped = Item();
    editor->CloseWindow(editor->GetWindow());
    EXPECT_EQ(watching(*kept), 0);
    EXPECT_EQ(watching(*movedOut), 0) << "moved out, it still lets go";
}

// End scrolls the rows to the contig's last columns from the keyboard, while a pane of the rows
// holds the port: the horizontal bar is drawn again where it can be seen, so its thumb stands
// where the rows are and a click on its track pages the way the person sees.
TEST_F(ContigEditor, TheScrollBarIsDrawnAfterAScrollFromTheKeyboard)
{
    std::string longRead;
    for (int k = 0; k < 600; ++k)
        longRead.push_back("ACGT"[(k * 7 + k / 3) % 4]);
    Item contig = ContigOf({{longRead, 0}, {longRead.substr(0, 300), 0}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    ControlHandle bar = editor->GetConsensusBar()->GetMacControl();
    ASSERT_NE(bar, nullptr);
    Rect bounds{};
    GetControlBounds(bar, &bounds);
    screen.clear();
    EventRecord end{};
    end.what = keyDown;
    end.message = 119 << 8;
    editor->GetBaseList()->HandleKeyDown(0, 119, &end);
    LongPoint position;
    editor->GetBaseList()->GetCellPosition(&position);
    EXPECT_GT(position.h, 400) << "End went to the last columns";
    EXPECT_GT(GetControlValue(bar), 0);
    bool seen = false;
    for (const auto& op : screen.ops) {
        Rect inside;
        if (SectRect(&op.local, &bounds, &inside) && !op.visible.empty())
            seen = true;
    }
    EXPECT_TRUE(seen) << "the bar was drawn, and not clipped away";
}

TEST_F(ContigEditor, GapOptimisationRealignsAndReports)
{
    Item contig = ContigOf({{"ACGTTA:CGTACG", 0}, {"ACGTTA:CGTACG", 0}, {"ACGTT:ACGTACG", 0}, {"ACGTTA:CGTACG", 0}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    // Return dismisses the completion report.
    EventRecord key{};
    key.what = keyDown;
    key.message = 13;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    screen.clear();
    editor->HandleCommand(CConcensusDoc::kCommandReAlign);
    const std::vector<std::string> shown = screen.texts();
    // The misplaced gap of row 3 lines up with the others', and the column of gaps goes.
    for (std::int32_t row = 1; row <= 4; ++row)
        EXPECT_EQ(Kept(*contig->GetChild(row)->GetData()), "ACGTTACGTACG") << "row " << row;
    EXPECT_EQ(Letters(DrawnRow(*editor->GetBaseList(), 3)), "ACGTTACGTACG") << "the rows show the new alignment";
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Realignment"), shown.end()) << "the completion report was shown";
}

TEST_F(ContigEditor, GapOptimisationLeavesLongGapRunsAloneAndSaysWhy)
{
    const std::string flank = "ACGTTGCAACGTTGCA";
    const std::string gapped = flank + std::string(17, ':') + flank;
    Item contig = ContigOf({{gapped, 0}, {flank, 0}}, "Contig[0007]");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    const std::size_t logged = Platform::ResponderLog().size();
    EXPECT_FALSE(editor->RunReAligner());
    EXPECT_EQ(Kept(*contig->GetChild(1)->GetData()), gapped);
    EXPECT_TRUE(LoggedSince(logged, "One or more large gap regions detected in contig \"Contig[0007]\".The ReAligner algorithm"));
}

TEST_F(ContigEditor, RefreshAfterARefitFollowsTheNewColumns)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"GTACGT", 2}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    LongRect bounds;
    editor->GetBaseList()->GetCellBounds(&bounds);
    ASSERT_EQ(bounds.right, 7);
    // The first fragment moves right by 4 (columns 4..11): the refit moves every row left by 2
    // and the contig grows to 10 columns.
    contig->GetChild(1)->ShiftOffset(4);
    bool refreshed = false;
    CPersistentAlignment& refitted = *contig;
    CPersistentAlignment::RefitContig(*contig, [&] {
        refreshed = true;
        refitted.Windows().RefreshEditorAfterRefit();
    });
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetOffset(), 0);
    ASSERT_EQ(contig->GetData()->GetStoredLength(false), 10);
    editor->GetBaseList()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.right, contig->GetData()->GetStoredLength(false) - 1);
    editor->GetConsensusRow()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.right, contig->GetData()->GetStoredLength(false) - 1);
    const auto drawn = DrawnRow(*editor->GetBaseList(), 2);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().second, 0) << "the row is drawn from its new column";
}

// A trace restore on a row refits the contig, and the open editor follows the contig's new
// columns. The contig sits in a folder, as in a project: the fragment's own touch then reaches
// the folder, not the contig, so only the refit's refresh tells the editor.
TEST_F(ContigEditor, ATraceRestoreOnARowRefreshesTheOpenEditor)
{
    Item folder = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 1, false)).Get()));
    Item contig = ContigOf({{"TTTT", 0}});
    Item read = ChromatogramItem("ACGTTGCA");
    read->DeleteBases(2, 3);
    ASSERT_EQ(Kept(*read->GetData()), "ACTGCA");
    contig->AppendChild(read.Get(), false, true);
    (void)contig->GetChildExtent();
    folder->AppendChild(contig.Get(), false, true);
    ASSERT_EQ(contig->GetData()->GetStoredLength(false), 6);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    LongRect bounds;
    editor->GetBaseList()->GetCellBounds(&bounds);
    ASSERT_EQ(bounds.right, 5);

    const auto [start, count] = read->RestoreTraceBases(1, 4);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(Kept(*read->GetData()), "ACGTTGCA");
    ASSERT_EQ(contig->GetData()->GetStoredLength(false), 8);
    editor->GetBaseList()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.right, 7) << "the rows take in the restored columns";
    editor->GetConsensusRow()->GetCellBounds(&bounds);
    EXPECT_EQ(bounds.right, 7) << "so does the consensus";
    EXPECT_EQ(Letters(DrawnRow(*editor->GetBaseList(), 2)).substr(0, 8), "ACGTTGCA");
}

} // namespace

namespace {

TEST_F(ContigEditor, PanesFollowTheEditorsColumns)
{
    Item contig = ContigOf({{std::string(200, 'A'), 0}, {std::string(150, 'C'), 30}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetMainCellPane(), editor->GetBaseList());
    EXPECT_EQ(editor->GetSecondCellPane(), editor->GetConsensusRow());
    // The rows as the horizontal bar's row rule reads them: [offset, offset + length).
    std::int32_t start = 0, end = 0;
    EXPECT_EQ(editor->GetBaseList()->ContigRowCount(), 2);
    ASSERT_TRUE(editor->GetBaseList()->ContigRowSpan(2, &start, &end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(30, 180));
    EXPECT_FALSE(editor->GetBaseList()->ContigRowSpan(3, &start, &end));

    // The bar's arrows move the rows and the consensus together, one column per action.
    editor->GetConsensusBar()->DoScrollPart(kControlDownButtonPart);
    editor->GetConsensusBar()->DoScrollPart(kControlDownButtonPart);
    editor->GetConsensusBar()->DoScrollPart(kControlUpButtonPart);
    LongPoint first, consensusFirst;
    editor->GetBaseList()->GetCellPosition(&first);
    editor->GetConsensusRow()->GetCellPosition(&consensusFirst);
    EXPECT_EQ(first.h, 1);
    EXPECT_EQ(consensusFirst.h, 1);
    EXPECT_EQ(consensusFirst.v, 1) << "the consensus row does not scroll vertically";
    editor->GetConsensusBar()->DoScrollPart(kControlUpButtonPart);

    // A pane of the editor's window (a ruler, say) and one of another supervisor.
    auto* follower = new CScrollingCells(editor->GetWindow(), editor, 200, 20, 0, 0, kSizeFixed, kSizeFixed);
    auto* stranger = new CScrollingCells(editor->GetWindow(), app, 200, 20, 0, 0, kSizeFixed, kSizeFixed);
    SInt16 cellWidth = 0, cellHeight = 0;
    editor->GetBaseList()->GetCellSize(&cellWidth, &cellHeight);
    for (CScrollingCells* pane : {follower, stranger}) {
        pane->SetCellSize(cellWidth, 20);
        pane->SetCellBounds(LongRect{0, 0, 0, 199});
    }
    editor->GetConsensusBar()->ScrollBy(40, false);
    LongPoint rows;
    editor->GetBaseList()->GetCellPosition(&rows);
    ASSERT_EQ(rows.h, 40);
    for (CScrollingCells* pane : {follower, stranger})
        pane->SyncColumnsWithDocument();
    LongPoint position;
    follower->GetCellPosition(&position);
    EXPECT_EQ(position.h, 40);
    EXPECT_EQ(follower->LastVisibleColumn(), editor->GetBaseList()->LastVisibleColumn());
    stranger->GetCellPosition(&position);
    EXPECT_EQ(position.h, 0) << "only a contig document's panes are followed";
}

} // namespace

namespace {

// A key as the keyboard sends it, through the platform's event queue and the application's loop.
void TypeKey(CApplication& application, char character, EventModifiers modifiers = 0)
{
    EventRecord key{};
    key.what = keyDown;
    key.message = static_cast<unsigned char>(character);
    key.modifiers = modifiers;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    // Each step takes one event (updates come before keys) or idles.
    for (int step = 0; step < 20; ++step)
        application.ProcessOneEvent();
}

// The consensus codes a full recomputation gives, the stored ones left as they were.
std::vector<std::uint8_t> FullConsensus(CPersistentAlignment& contig)
{
    CPersistentAlignmentData& data = *contig.GetData();
    const std::vector<std::uint8_t> stored = data.GetKeptBases();
    data.RecomputeConsensus(0, data.GetStoredLength(false));
    std::vector<std::uint8_t> full = data.GetKeptBases();
    (void)data.WriteBases(stored.data(), 0, std::int32_t(stored.size()), false);
    return full;
}

} // namespace

TEST_F(ContigEditor, TypedKeysEditTheSelectedBaseAndUndoRestoresIt)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"ACGT:::::::::::CGT", 2}, {"ACGT:::::::::ACGT", 2}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CPersistentAlignmentData& row = *contig->GetChild(2)->GetData();
    const std::vector<std::uint8_t> rowBefore = row.GetKeptBases();
    const std::vector<std::uint8_t> consensusBefore = contig->GetData()->GetKeptBases();
    // Click the row's base at column 17 (its C after the gaps), then type g and then a.
    Press(*editor->GetBaseList(), LongPoint{2, 17}, LongPoint{2, 17});
    TypeKey(*app, 'g');
    EXPECT_EQ(row.GetBaseAt(15, false), 4 | 0x80);
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    auto* task = dynamic_cast<CConEditTask*>(app->GetUndoTask());
    ASSERT_NE(task, nullptr);
    TypeKey(*app, 'a');
    EXPECT_EQ(app->GetUndoTask(), task) << "the second keystroke retypes the same task";
    EXPECT_EQ(row.GetBaseAt(15, false), 1 | 0x80);
    // A gap typed over the base ends the row's run with a gap: eleven gaps plus one stop voting
    // together, which changes columns far from the edit.
    char gapKey = 0;
    for (const char candidate : std::string("-:*._"))
        if (!gapKey && CAmbiguityMgr::Instance()->CodeForTypedChar(std::uint8_t(candidate), 0) == 16)
            gapKey = candidate;
    ASSERT_NE(gapKey, 0) << "no key types a gap";
    TypeKey(*app, gapKey);
    EXPECT_EQ(row.GetBaseAt(15, false), 16 | 0x80);
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    // Undo (Command-Z) gives back exactly the bases and consensus from before the first key.
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(row.GetKeptBases(), rowBefore);
    EXPECT_EQ(contig->GetData()->GetKeptBases(), consensusBefore);
    {
        CPersistentAlignment* selected = nullptr;
        std::int32_t start = -1, end = -1;
        ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&selected, &start, &end));
        EXPECT_EQ(selected, contig->GetChild(2));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(17, 17)) << "undo selects the typed base where it was";
    }
    TypeKey(*app, 'z', cmdKey);
    EXPECT_NE(row.GetKeptBases(), rowBefore) << "redo";
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    // A letter outside the ambiguity code set is not used by the rows.
    const std::vector<std::uint8_t> afterRedo = row.GetKeptBases();
    TypeKey(*app, 'j');
    EXPECT_EQ(row.GetKeptBases(), afterRedo);
}

// An edited contig editor closes at once: its edits live in the contig, which the project saves.
TEST_F(ContigEditor, AnEditedEditorClosesWithoutAskingAndKeepsTheEdit)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"ACGTACGT", 2}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Press(*editor->GetBaseList(), LongPoint{2, 5}, LongPoint{2, 5});
    TypeKey(*app, 'g');
    const std::vector<std::uint8_t> edited = contig->GetChild(2)->GetData()->GetKeptBases();
    // An edit posted as the framework's edit task (typing into a text of the window) marks the
    // document changed; with nothing to save to, closing was refused.
    editor->SetChanged(true);
    ASSERT_TRUE(editor->IsChanged());
    // Were a question asked, the responder would cancel it.
    Platform::SetResponderScript("always alert * -> item 2\nalways dialog * -> item 2");
    const std::size_t asked = Platform::ResponderLog().size();
    editor->CloseWindow(editor->GetWindow());
    EXPECT_EQ(contig->Windows().GetDocument(), nullptr) << "closed";
    EXPECT_EQ(Platform::ResponderLog().size(), asked) << "no question";
    EXPECT_EQ(contig->GetChild(2)->GetData()->GetKeptBases(), edited);
}

namespace {

// One row as the editor shows it: blanks up to its offset, then its letters, gaps as ':'.
std::string RowText(CPersistentAlignment& row)
{
    CPersistentAlignmentData& data = *row.GetData();
    std::vector<std::uint8_t> codes = data.GetKeptBases();
    std::string text(std::size_t(std::max(0, data.GetOffset())), ' ');
    for (std::uint8_t code : codes) {
        if ((code & 0x3F) == 0x10) {
            text.push_back(':');
            continue;
        }
        std::uint8_t letter = code;
        CAmbiguityMgr::Instance()->DecodeToLetters(&letter, 1, true, false);
        text.push_back(char(std::toupper(letter)));
    }
    return text;
}

std::vector<std::string> RowTexts(CPersistentAlignment& contig)
{
    std::vector<std::string> rows;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index)
        rows.push_back(RowText(*contig.GetChild(index)));
    return rows;
}

// Everything an undo must give back: each row's codes (flags included), offset and confidences,
// and the contig's consensus and length.
struct ContigState {
    std::vector<std::vector<std::uint8_t>> codes;
    std::vector<std::int32_t> offsets;
    std::vector<std::vector<std::uint8_t>> confidences;
    std::vector<std::uint8_t> consensus;
    bool operator==(const ContigState&) const = default;
};

ContigState StateOf(CPersistentAlignment& contig)
{
    ContigState state;
    for (std::int32_t index = 1; index <= contig.CountChildren(); ++index) {
        CPersistentAlignmentData& data = *contig.GetChild(index)->GetData();
        state.codes.push_back(data.GetKeptBases());
        state.offsets.push_back(data.GetOffset());
        std::vector<std::uint8_t> values;
        if (data.HasConfidences()) {
            values.assign(std::size_t(data.GetStoredLength(false)), 0);
            data.ReadConfidences(0, data.GetStoredLength(false), values.data(), false);
        }
        state.confidences.push_back(values);
    }
    state.consensus = contig.GetData()->GetKeptBases();
    return state;
}

struct EditKeyCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> reads;
    std::int32_t row; // 0: the consensus row
    std::int32_t from, to; // contig columns pressed and released
    char key;
    EventModifiers modifiers;
    std::vector<std::string> rowsAfter; // unchanged when refused
    std::int32_t selectedRow, selectedStart, selectedEnd; // afterwards; row 0: consensus columns
    bool refused;
    std::int16_t editMode; // of the pane that gets the key
};

const std::vector<EditKeyCase>& EditKeyCases()
{
    static const std::vector<EditKeyCase> cases = {
        {"DeleteClosesTheHoleFromTheRight", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 2, 3, 8, 0,
         {"ACACGT", " CGTACG"}, 1, 2, 2, false, 0},
        {"OptionDeleteKeepsTheLaterBasesInTheirColumns", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 2, 3, 8, optionKey,
         {" ACACGT", "CGTACG"}, 1, 3, 3, false, 0},
        {"ForwardDeleteKeepsTheLaterBasesInTheirColumns", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 2, 3, 127, 0,
         {" ACACGT", "CGTACG"}, 1, 3, 3, false, 0},
        {"DeleteAtTheFragmentsEndSelectsItsNewLastBase", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 2, 5, 6, 8, 0,
         {"ACGTACGT", " CGTA"}, 2, 4, 4, false, 0},
        // Consensus columns 10..12: the row from column 11 loses two bases and moves left by one,
        // the row from column 14 moves left by three.
        {"DeletingConsensusColumnsMovesTheRowsRightOfThem",
         {{"ACGTACGTACGTACGT", 0}, {"GTACG", 11}, {"AAAA", 14}}, 0, 10, 12, 8, 0,
         {"ACGTACGTACCGT", "          ACG", "           AAAA"}, 0, 10, 10, false, 0},
        {"DeletingEveryBaseOfAFragmentIsRefused", {{"ACGTACGT", 0}, {"CG", 1}}, 2, 1, 2, 8, 0,
         {"ACGTACGT", " CG"}, 2, 1, 2, true, 0},
        {"TabInsertsGapsInFrontOfTheSelection", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 4, 5, 9, 0,
         {"ACGT::ACGT", " CGTACG"}, 1, 4, 5, false, 0},
        {"OptionTabInsertsGapsBehindAndMovesEarlierBasesLeft", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 4, 5, 9, optionKey,
         {"ACGTAC::GT", "   CGTACG"}, 1, 6, 7, false, 0},
        // Consensus columns 2..3: the row covering them gets two gaps, the row starting inside
        // them moves right past them, the row right of them moves right by two.
        {"TabOnConsensusColumnsOpensThemInEveryRow", {{"ACGTACGT", 0}, {"TACG", 3}, {"GT", 6}}, 0, 2, 3, 9, 0,
         {"AC::GTACGT", "     TACG", "        GT"}, 0, 2, 3, false, 0},
 // Edit mode 2 inserts the typed base, flagged as edited, and moves the selection on; under
        // consensus columns every row covering the column gets it and the rows right of it move.
        {"EditModeTwoInsertsTheTypedBaseAndMovesOn", {{"ACGTACGT", 0}, {"CGTACG", 1}}, 1, 2, 2, 'g', 0,
         {"ACGGTACGT", " CGTACG"}, 1, 3, 3, false, 2},
        {"EditModeTwoOnAConsensusColumnInsertsIntoEveryRow", {{"ACGTACGT", 0}, {"TACG", 3}, {"GT", 6}}, 0, 3, 3, 'a', 0,
         {"ACGATACGT", "   ATACG", "       GT"}, 0, 4, 4, false, 2},
    };
    return cases;
}

// The selected row (0 for consensus columns) and range, as the editor's selection holds it.
std::tuple<std::int32_t, std::int32_t, std::int32_t> SelectedRange(CConcensusDoc& editor)
{
    CPersistentAlignment* item = nullptr;
    std::int32_t start = 0, end = 0;
    if (!editor.GetContigSelection()->GetBaseSelection(&item, &start, &end))
        return {-1, -1, -1};
    return {item == editor.GetContig() ? 0 : editor.GetContigSelection()->RowOfItem(item), start, end};
}

} // namespace

// Delete, forward-delete, Tab and their Option forms, and bases typed in edit mode 2, through real key events, each on a small
// contig: the rows and selection afterwards, the consensus equal to a full recomputation, and
// Command-Z undoing and redoing the edit exactly (bases with their flags, offsets, confidences).
TEST_F(ContigEditor, DeleteAndGapKeysEditTheSelectionAndUndoRedoExactly)
{
    for (const EditKeyCase& c : EditKeyCases()) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf(c.reads, std::string("Contig ") + c.name);
        // Confidences on the first row, so that undo must put back the deleted bases' values.
        CPersistentAlignmentData& first = *contig->GetChild(1)->GetData();
        std::vector<std::uint8_t> values;
        for (std::int32_t k = 0; k < first.GetStoredLength(false); ++k)
            values.push_back(std::uint8_t(10 + 3 * k));
        contig->GetChild(1)->GetRecord()->SetConfidences(values.data(), std::int32_t(values.size()));
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        if (c.row == 0)
            Press(*editor->GetConsensusRow(), LongPoint{1, c.from}, LongPoint{1, c.to});
        else
            Press(*editor->GetBaseList(), LongPoint{c.row, c.from}, LongPoint{c.row, c.to});
        editor->GetBaseList()->SetEditMode(c.editMode);
        editor->GetConsensusRow()->SetEditMode(c.editMode);
        const ContigState before = StateOf(*contig);
        CTask* undoBefore = app->GetUndoTask();
        TypeKey(*app, c.key, c.modifiers);
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        EXPECT_EQ(SelectedRange(*editor), std::make_tuple(c.selectedRow, c.selectedStart, c.selectedEnd));
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        if (c.refused) {
            EXPECT_EQ(StateOf(*contig), before);
            EXPECT_EQ(app->GetUndoTask(), undoBefore) << "a refused edit leaves the undoable task as it was";
        } else {
            EXPECT_NE(app->GetUndoTask(), undoBefore);
            const ContigState after = StateOf(*contig);
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), before) << "undo";
            EXPECT_EQ(std::get<1>(SelectedRange(*editor)), c.from) << "undo selects the edited bases again";
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), after) << "redo";
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), before) << "undo after redo";
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// An edit, then a reverse-complement of the whole contig, then Command-Z: the undo turns the contig
// back first, so the edit is taken back at the positions it was made at (and the contig is in the
// orientation of the edit); redo puts the edit back. Typing, deleting, gap insertion and an
// Option-drag of bases alike.
TEST_F(ContigEditor, UndoAfterAReverseComplementTurnsTheContigBackFirst)
{
    struct Case {
        const char* name;
        std::int32_t row, from, to;
        char key;
        std::int32_t dragTo = -1; // an Option-drag of the selection from its first column, not a key
    };
    for (const Case& c : {Case{"typing", 1, 2, 2, 't'}, Case{"delete", 1, 2, 3, 8}, Case{"gaps", 2, 3, 4, 9},
                          Case{"consensus delete", 0, 4, 5, 8}, Case{"base drag", 2, 3, 4, 0, 7}}) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"ACGTACGTAC", 0}, {"CGTTCGTA", 1}, {"TTACG", 4}}, std::string("Contig ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        if (c.row == 0)
            Press(*editor->GetConsensusRow(), LongPoint{1, c.from}, LongPoint{1, c.to});
        else
            Press(*editor->GetBaseList(), LongPoint{c.row, c.from}, LongPoint{c.row, c.to});
        const ContigState before = StateOf(*contig);
        const std::int32_t strand = contig->GetRecord()->GetComplemented();
        if (c.dragTo >= 0)
            Press(*editor->GetBaseList(), LongPoint{c.row, c.from}, LongPoint{c.row, c.dragTo}, optionKey);
        else
            TypeKey(*app, c.key);
        const ContigState after = StateOf(*contig);
        ASSERT_NE(after, before) << "the key edited the contig";
        contig->ReverseComplement(*CAmbiguityMgr::Instance());
        ASSERT_NE(contig->GetRecord()->GetComplemented(), strand);
        ASSERT_NE(StateOf(*contig), after) << "the contig was turned";
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(contig->GetRecord()->GetComplemented(), strand) << "undo turned the contig back";
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        // Turned again between redo and undo: the undo still lands on the state before the edit.
        contig->ReverseComplement(*CAmbiguityMgr::Instance());
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo after a second turn";
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// Where the side question is asked: at the fragment's first column (not reaching its last), or
// ending before the middle of the part other rows also cover.
TEST(SideQuestion, AskedNearTheFragmentsStartOnly)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> reads;
        std::int32_t row, start, end; // contig columns
        bool asked;
    };
    const std::vector<Case> cases = {
        {"at the first column", {{"ACGTACGTAC", 0}, {"CGTTCGTA", 1}, {"TTACG", 4}}, 2, 1, 2, true},
        {"ending before the middle", {{"ACGTACGTAC", 0}, {"CGTTCGTA", 1}, {"TTACG", 4}}, 2, 3, 4, true},
        {"from the middle on", {{"ACGTACGTAC", 0}, {"CGTTCGTA", 1}, {"TTACG", 4}}, 2, 5, 6, false},
        {"the whole fragment", {{"ACGTACGTAC", 0}, {"CGTTCGTA", 1}, {"TTACG", 4}}, 2, 1, 8, false},
        // Columns 0..5 are this row's alone: the middle is that of the covered part, column 8.
        {"past an uncovered start", {{"AAAAAAAAAA", 0}, {"CCCC", 6}}, 1, 3, 7, true},
        {"at the covered middle", {{"AAAAAAAAAA", 0}, {"CCCC", 6}}, 1, 8, 8, false},
    };
    for (const Case& c : cases) {
        Item contig = ContigOf(c.reads, std::string("Contig ") + c.name);
        EXPECT_EQ(SideQuestionApplies(contig.Get(), contig->GetChild(c.row), c.start, c.end), c.asked) << c.name;
        EXPECT_FALSE(SideQuestionApplies(contig.Get(), contig.Get(), c.start, c.end)) << "never for consensus columns";
    }
}

// Delete and Tab near a fragment's start ask first: the default button moves the earlier bases
// (as Option does), the first keeps the usual way, Cancel changes nothing, and the check box
// turned off stops the question for the rest of the run.
TEST_F(ContigEditor, TheSideQuestionChoosesWhichBasesMove)
{
    struct Case {
        const char* name;
        const char* answers;
        char key;
        std::vector<std::string> rowsAfter;
        bool askAfter;
    };
    const std::vector<Case> cases = {
        {"delete, earlier bases move", "dialog 3800 -> item 3", 8, {" ACACGT", "CGTACG"}, true},
        {"delete, usual way", "dialog 3800 -> item 1", 8, {"ACACGT", " CGTACG"}, true},
        {"delete, cancelled", "dialog 3800 -> item 2", 8, {"ACGTACGT", " CGTACG"}, true},
        {"delete, not asked again", "dialog 3800 -> item 4\ndialog 3800 -> item 1", 8, {"ACACGT", " CGTACG"}, false},
        {"gaps, earlier bases move", "dialog 3802 -> item 3", 9, {"ACGT::ACGT", "   CGTACG"}, true},
        {"gaps, usual way", "dialog 3802 -> item 1", 9, {"AC::GTACGT", " CGTACG"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideQuestionSwitch() = true;
        Platform::ResetResponder(); // the fixture's script answers every dialog with item 1
        Platform::SetResponderScript(std::string(c.answers) + "\nalways alert * -> item 1");
        const std::size_t logged = Platform::ResponderLog().size();
        Item contig = ContigOf({{"ACGTACGT", 0}, {"CGTACG", 1}}, std::string("Contig ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Press(*editor->GetBaseList(), LongPoint{1, 2}, LongPoint{1, 3});
        const ContigState before = StateOf(*contig);
        TypeKey(*app, c.key);
        EXPECT_TRUE(LoggedSince(logged, c.key == 8 ? "dialog 3800" : "dialog 3802"));
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        EXPECT_EQ(SideQuestionSwitch(), c.askAfter);
        if (RowTexts(*contig) != std::vector<std::string>{"ACGTACGT", " CGTACG"}) {
            // Undo and redo repeat the choice without asking again.
            const std::size_t beforeUndo = Platform::ResponderLog().size();
            const ContigState after = StateOf(*contig);
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), before);
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), after);
            EXPECT_EQ(Platform::ResponderLog().size(), beforeUndo);
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
    SideQuestionSwitch() = true;
    // Without the switch, the key edits at once the usual way.
    SideQuestionSwitch() = false;
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1");
    Item contig = ContigOf({{"ACGTACGT", 0}, {"CGTACG", 1}}, "Contig unasked");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Press(*editor->GetBaseList(), LongPoint{1, 2}, LongPoint{1, 3});
    const std::size_t logged = Platform::ResponderLog().size();
    TypeKey(*app, 8);
    EXPECT_FALSE(LoggedSince(logged, "dialog 3800"));
    EXPECT_EQ(RowTexts(*contig), (std::vector<std::string>{"ACACGT", " CGTACG"}));
    SideQuestionSwitch() = true;
}

// The Preferences dialog opened over an editor starts at the page of its view: Contig over the
// overview; the bases view suggests none (the dialog's other rules decide), nor does a window that
// is no editor.
TEST_F(ContigEditor, ThePreferencesPageFollowsTheEditorsView)
{
    Item contig = ContigOf({{"ACGTACGTAC", 0}, {"CGTACG", 2}}, "Contig preference page");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    ASSERT_TRUE(PreferenceHooks().contigEditorCategory);
    EXPECT_EQ(PreferenceHooks().contigEditorCategory(), 0) << "the bases view";
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    EXPECT_EQ(PreferenceHooks().contigEditorCategory(), 15) << "the overview";
    static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    Pump();
    EXPECT_EQ(PreferenceHooks().contigEditorCategory(), -1) << "no editor in front";
}

// Delete in the consensus row of a contig with a reference sequence keeps the reference's bases:
// the other reads get gaps where the reference has a base, the columns it has none in go, and
// nothing is left to undo. A selection only the reference has bases in, one that would empty a
// read, and a cancelled question change nothing; without reference bases in the selection the
// plain undoable deletion runs.
TEST_F(ContigEditor, DeletingConsensusColumnsKeepsTheReferenceBases)
{
    struct ReferenceDeleteCase {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> reads; // the first is the reference
        std::int32_t from, to;
        const char* answer; // to the standard alerts
        std::vector<std::string> rowsAfter;
        const char* said;
        bool undoable;
    };
    const std::vector<std::pair<std::string, std::int32_t>> overhanging = {{"ACGTACGT", 0}, {"ACGTACGTGGG", 0}, {"GTACGTGGGCC", 2}};
    const std::vector<ReferenceDeleteCase> cases = {
        {"GapsUnderTheReferenceAndColumnsPastItOut", overhanging, 6, 10, "item 1", {"ACGTACGT", "ACGTAC::", "  GTAC::CC"},
         "The Undo command is not available for this deletion. Continue?", false},
        {"Cancelled", overhanging, 6, 10, "item 2", {"ACGTACGT", "ACGTACGTGGG", "  GTACGTGGGCC"}, "The Undo command is not available", false},
        {"OnlyTheReferenceHasBasesThere", {{"ACGTACGTAC", 0}, {"ACG", 0}, {"CG", 1}}, 4, 6, "item 1",
         {"ACGTACGTAC", "ACG", " CG"}, "The Reference Sequence cannot be changed from the Consensus.", false},
        {"AReadWouldLoseAllItsBases", {{"ACGTACGT", 0}, {"GT", 2}, {"ACGTAC", 0}}, 1, 4, "item 1", {"ACGTACGT", "  GT", "ACGTAC"},
         "cannot lose all of its bases", false},
        {"OnlyReferenceGapsSelected", {{"AC::GT", 0}, {"ACTTGT", 0}, {"ACTTGTA", 0}}, 2, 3, "item 1", {"ACGT", "ACGT", "ACGTA"}, "",
         true},
    };
    for (const ReferenceDeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig;
        CConcensusDoc* editor = OpenAnswering(&contig, c.reads, true, std::string("Contig reference delete ") + c.name, c.answer);
        ASSERT_NE(editor, nullptr);
        Press(*editor->GetConsensusRow(), LongPoint{1, c.from}, LongPoint{1, c.to});
        ASSERT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kConsensus);
        const std::size_t logged = Platform::ResponderLog().size();
        TypeKey(*app, char(kBackspaceCharCode));
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        if (*c.said)
            EXPECT_TRUE(LoggedSince(logged, c.said));
        else
            EXPECT_FALSE(LoggedSince(logged, "Undo command is not available"));
        EXPECT_EQ(app->GetUndoTask() != nullptr, c.undoable);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        EXPECT_TRUE(contig->GetChild(1)->GetData()->IsReferenceSequence());
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
}

// Command 9987 makes the other fragments take the selected fragment's bases where both cover the
// selected columns: only differing bases change (flagged as edited), a reference sequence is left
// alone, the consensus follows, and undo and redo are exact.
TEST_F(ContigEditor, MatchingMakesTheOtherRowsTakeTheSelectedBases)
{
    Item contig = ContigOf({{"ACGTACGTAC", 0}, {"CCTTCGTA", 1}, {"TTTCG", 4}, {"GGGGGGGG", 2}}, "Contig match");
    contig->GetChild(4)->GetRecord()->SetNumberingReference(true);
    contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    // Nothing selected: the command says so and changes nothing.
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1");
    EXPECT_FALSE(editor->MatchSelectedBases());
    EXPECT_TRUE(LoggedSince(0, "alert"));
    // The first row's columns 2..5 (GTAC) are the model.
    Press(*editor->GetBaseList(), LongPoint{1, 2}, LongPoint{1, 5});
    const ContigState before = StateOf(*contig);
    editor->HandleCommand(9987);
    EXPECT_EQ(RowTexts(*contig), (std::vector<std::string>{"ACGTACGTAC", " CGTACGTA", "    ACTCG", "  GGGGGGGG"}));
    // Flags: row 2's changed bases (columns 2 and 4) carry 0x80, its unchanged ones do not.
    CPersistentAlignmentData& second = *contig->GetChild(2)->GetData();
    EXPECT_EQ(second.GetBaseAt(1, false) & 0xC0, 0x80);
    EXPECT_EQ(second.GetBaseAt(2, false) & 0xC0, 0);
    EXPECT_EQ(second.GetBaseAt(3, false) & 0xC0, 0x80);
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    const ContigState after = StateOf(*contig);
    ASSERT_NE(dynamic_cast<CConBaseMatchTask*>(app->GetUndoTask()), nullptr);
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(StateOf(*contig), before) << "undo";
    EXPECT_EQ(SelectedRange(*editor), std::make_tuple(1, 2, 5));
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(StateOf(*contig), after) << "redo";
    // Consensus columns have no model row: nothing happens, silently.
    Press(*editor->GetConsensusRow(), LongPoint{1, 2}, LongPoint{1, 3});
    const std::size_t logged = Platform::ResponderLog().size();
    EXPECT_FALSE(editor->MatchSelectedBases());
    EXPECT_FALSE(LoggedSince(logged, "alert"));
    EXPECT_EQ(StateOf(*contig), after);
}

// Random deletions, gap and base insertions, typing and base drags over random fragment and consensus selections of a
// small contig, each undone and redone at once: after every step the consensus equals a full
// recomputation, the leftmost row starts at column 0, the contig ends where its furthest row ends,
// and undo and redo give back exactly the contig before and after the edit.
TEST_F(ContigEditor, RandomEditsKeepTheConsensusAndUndoExact)
{
    std::mt19937 random(31);
    CConcensusDoc* editor = nullptr;
    Item contig = OpenRandomContig(random, {{30, 0}, {18, 4}, {12, 15}, {20, 9}}, "Contig random edits", &editor);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    CBaseList& rows = *editor->GetBaseList();
    std::vector<int> undone(8, 0); // per operation, the edits undone and redone
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::int32_t length = contig->GetData()->GetStoredLength(false);
        const std::int32_t row = std::int32_t(random() % 5); // 0: consensus columns
        if (row == 0) {
            const std::int32_t from = std::int32_t(random() % std::uint32_t(length));
            selection.SelectConsensusRange(from, std::min(length - 1, from + std::int32_t(random() % 4)));
        } else {
            CPersistentAlignment* child = contig->GetChild(row);
            const std::int32_t offset = child->GetData()->GetOffset();
            const std::int32_t rowLength = child->GetData()->GetStoredLength(false);
            const std::int32_t from = offset + std::int32_t(random() % std::uint32_t(rowLength));
            selection.SelectRange(child, from, std::min(offset + rowLength - 1, from + std::int32_t(random() % 4)));
        }
        const ContigState before = StateOf(*contig);
        CTask* undoBefore = app->GetUndoTask();
        const int operation = int(random() % 8);
        switch (operation) {
        case 7:
            // An Option-drag of the selected bases along their row, when they are a fragment's.
            if (row != 0 && selection.GetKind() == CContigSelection::kFragmentBases) {
                CPersistentAlignment* child = contig->GetChild(row);
                const std::int32_t offset = child->GetData()->GetOffset();
                const std::int32_t rowLength = child->GetData()->GetStoredLength(false);
                const std::int32_t grab = selection.GetStart();
                const std::int32_t release = offset + std::int32_t(random() % std::uint32_t(rowLength));
                Press(rows, LongPoint{row, grab}, LongPoint{row, release}, optionKey);
            }
            break;
        case 0: case 1: (void)rows.DeleteBases(std::int16_t(operation), true); break;
        case 2: case 3: (void)rows.InsertGaps(std::int16_t(operation), true); break;
        case 4: (void)rows.InsertBases(2, {std::uint8_t(0x80 | (1u << (random() % 4)))}); break;
        default: (void)rows.TypeBase(std::uint8_t(1u << (random() % 5)), true); break;
        }
        const ContigState after = StateOf(*contig);
        ASSERT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig)) << "operation " << operation;
        std::int32_t leftmost = 1 << 30, furthest = 0;
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            CPersistentAlignmentData& data = *contig->GetChild(index)->GetData();
            leftmost = std::min(leftmost, data.GetOffset());
            furthest = std::max(furthest, data.GetOffset() + data.GetStoredLength(false));
        }
        ASSERT_EQ(leftmost, 0);
        ASSERT_EQ(contig->GetData()->GetStoredLength(false), furthest);
        if (app->GetUndoTask() == undoBefore || before == after)
            continue; // refused (a fragment would lose every base) or nothing changed
        TypeKey(*app, 'z', cmdKey);
        ASSERT_EQ(StateOf(*contig), before) << "undo of operation " << operation;
        TypeKey(*app, 'z', cmdKey);
        ASSERT_EQ(StateOf(*contig), after) << "redo of operation " << operation;
        ++undone[std::size_t(operation)];
    }
    for (std::size_t operation = 0; operation < undone.size(); ++operation)
        EXPECT_GT(undone[operation], 0) << "operation " << operation << " never made an edit";
}

namespace {

// Which of a row's bases carry the edited flag: 'e' where one does, '.' elsewhere.
std::string EditedMarks(CPersistentAlignment& row)
{
    std::string marks;
    for (std::uint8_t code : row.GetData()->GetKeptBases())
        marks.push_back((code & 0xC0) == 0x80 ? 'e' : '.');
    return marks;
}

struct BaseDragCase {
    const char* name;
    std::int32_t selectFrom, selectTo; // columns of the first row selected by a plain press
    std::int32_t grab, release;        // the Option-press and where the mouse comes up
    std::string rowAfter;
    std::string editedAfter;
    std::int32_t selectedStart, selectedEnd;
    bool moved;
};

} // namespace

// Option-drags of selected bases in the first row of "AC::GTAC" over "CGTACG": where the block
// lands, which bases carry the edited flag, the consensus equal to a full recomputation, and
// Undo and redo exact; a drag that ends where it began leaves no undoable task.
TEST_F(ContigEditor, OptionDragSlidesTheSelectedBasesAlongTheirFragment)
{
    const std::vector<BaseDragCase> cases = {
        {"ABasePastTheGapsToTheLeft", 4, 4, 4, 2, "ACG::TAC", "..e.....", 2, 2, true},
        {"ABlockStopsAtTheFragmentsStart", 4, 5, 5, 0, "GTAC::AC", "ee......", 0, 1, true},
        {"ABlockStopsAtTheFragmentsEnd", 4, 5, 4, 7, "AC::ACGT", "......ee", 6, 7, true},
        {"AGapMovedKeepsNoEditedFlag", 2, 4, 2, 3, "ACT::GAC", ".....e..", 3, 5, true},
        {"OptionClickOutsideTheSelectionDragsTheClickedBase", 0, 0, 5, 7, "AC::GACT", ".......e", 7, 7, true},
        {"ReleasedWhereItBeganChangesNothing", 4, 5, 4, 4, "AC::GTAC", "........", 4, 5, false},
    };
    for (const BaseDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"AC::GTAC", 0}, {"CGTACG", 1}}, std::string("Contig ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        app->SetUndoTask(nullptr);
        CBaseList& rows = *editor->GetBaseList();
        Press(rows, LongPoint{1, c.selectFrom}, LongPoint{1, c.selectTo});
        const ContigState before = StateOf(*contig);
        Press(rows, LongPoint{1, c.grab}, LongPoint{1, c.release}, optionKey);
        CPersistentAlignment& row = *contig->GetChild(1);
        EXPECT_EQ(RowText(row), c.rowAfter);
        EXPECT_EQ(EditedMarks(row), c.editedAfter);
        EXPECT_EQ(SelectedRange(*editor), std::make_tuple(1, c.selectedStart, c.selectedEnd));
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        const bool haveTask = dynamic_cast<CBaseDragTask*>(app->GetUndoTask()) != nullptr;
        if (!c.moved) {
            EXPECT_EQ(StateOf(*contig), before);
            EXPECT_FALSE(haveTask) << "nothing moved, so nothing to undo";
        } else {
            ASSERT_TRUE(haveTask);
            const ContigState after = StateOf(*contig);
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), before) << "undo";
            TypeKey(*app, 'z', cmdKey);
            EXPECT_EQ(StateOf(*contig), after) << "redo";
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// A second Option-drag of the block the first one left selected continues the same task: one
// Undo returns the block to where the first drag found it, with its flags and confidences.
TEST_F(ContigEditor, ASecondDragOfTheSameBlockContinuesTheTask)
{
    Item contig = ContigOf({{"AC:::GTAC", 0}, {"CGTACG", 1}});
    std::vector<std::uint8_t> values = {40, 41, 42, 43, 44, 45, 46, 47, 48};
    contig->GetChild(1)->GetRecord()->SetConfidences(values.data(), std::int32_t(values.size()));
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CBaseList& rows = *editor->GetBaseList();
    Press(rows, LongPoint{1, 5}, LongPoint{1, 5});
    const ContigState before = StateOf(*contig);
    Press(rows, LongPoint{1, 5}, LongPoint{1, 4}, optionKey);
    auto* task = dynamic_cast<CBaseDragTask*>(app->GetUndoTask());
    ASSERT_NE(task, nullptr);
    Press(rows, LongPoint{1, 4}, LongPoint{1, 2}, optionKey);
    EXPECT_EQ(app->GetUndoTask(), task) << "the same selection continues the task";
    EXPECT_EQ(RowText(*contig->GetChild(1)), "ACG:::TAC");
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(StateOf(*contig), before);
    // Dragged back home by hand, the block leaves no task behind.
    Press(rows, LongPoint{1, 5}, LongPoint{1, 3}, optionKey);
    ASSERT_NE(dynamic_cast<CBaseDragTask*>(app->GetUndoTask()), nullptr);
    Press(rows, LongPoint{1, 3}, LongPoint{1, 5}, optionKey);
    EXPECT_EQ(StateOf(*contig), before);
    EXPECT_EQ(app->GetUndoTask(), nullptr);
}

namespace {

struct FragmentDragCase {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> reads;
    std::vector<std::int32_t> selectedBefore; // rows selected before the press
    std::int32_t row, grab, release;          // the Command-press and where the mouse comes up
    EventModifiers extra;                     // Shift adds the row to the selected ones
    std::vector<std::string> rowsAfter;
    bool uncovered; // a column of the contig is left without a fragment
};

} // namespace

// Command-drags of rows in the fragment rows, through the mouse: where the rows land (the
// leftmost row always at column 0), the consensus and length equal to a full recomputation, the
// hole warning with its flag and standing status, and Undo and redo exact.
TEST_F(ContigEditor, CommandDragMovesTheSelectedRowsSideways)
{
    const std::vector<std::pair<std::string, std::int32_t>> three = {{"ACGTACGT", 0}, {"CGTACG", 1}, {"GTAC", 2}};
    const std::vector<FragmentDragCase> cases = {
        {"ARowThreeColumnsRight", three, {}, 2, 3, 6, 0, {"ACGTACGT", "    CGTACG", "  GTAC"}, false},
        {"TheLeftmostRowFiveLeftPushesTheOthersRight", three, {}, 1, 5, 0, 0,
         {"ACGTACGT", "      CGTACG", "       GTAC"}, false},
        {"AnUnselectedRowDragsAloneWithoutShift", three, {3}, 2, 3, 5, 0, {"ACGTACGT", "   CGTACG", "  GTAC"}, false},
        {"ShiftDragsItWithTheSelectedRows", three, {3}, 2, 3, 5, shiftKey, {"ACGTACGT", "   CGTACG", "    GTAC"}, false},
        {"ASelectedRowTakesTheOthersAlong", three, {2, 3}, 3, 3, 1, 0, {" ACGTACGT", "CGTACG", " GTAC"}, false},
        {"RowsDraggedApartLeaveColumnsUncovered", {{"ACGT", 0}, {"GTAC", 2}}, {}, 2, 3, 7, 0, {"ACGT", "      GTAC"}, true},
        {"ReleasedWhereItBeganMovesNothing", three, {}, 2, 3, 3, 0, {"ACGTACGT", " CGTACG", "  GTAC"}, false},
    };
    for (const FragmentDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf(c.reads, std::string("Contig ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        app->SetUndoTask(nullptr);
        for (std::int32_t row : c.selectedBefore)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        // A date long past, so that a stamp of "now" shows.
        constexpr std::uint32_t kEarlier = 3'600'000'000u;
        contig->GetRecord()->SetModificationDate(kEarlier);
        const ContigState before = StateOf(*contig);
        const std::size_t asked = Platform::ResponderLog().size();
        Press(*editor->GetBaseList(), LongPoint{c.row, c.grab}, LongPoint{c.row, c.release}, EventModifiers(cmdKey | c.extra));
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        EXPECT_TRUE(editor->GetContigSelection()->IsRowSelected(contig->GetChild(c.row))) << "the pressed row is selected";
        if (StateOf(*contig) == before) {
            // A Command-click that selects the row: nothing to undo, and the contig is as it
            // was, its date included.
            EXPECT_EQ(app->GetUndoTask(), nullptr);
            EXPECT_EQ(contig->GetRecord()->GetModificationDate(), kEarlier);
            static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
            continue;
        }
        EXPECT_NE(contig->GetRecord()->GetModificationDate(), kEarlier) << "a drag that moved a row stamps the contig";
        EXPECT_EQ(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag), c.uncovered);
        EXPECT_EQ(!editor->GetStandingStatus().empty(), c.uncovered);
        EXPECT_EQ(LoggedSince(asked, "no longer overlap"), c.uncovered);
        ASSERT_NE(dynamic_cast<CSuperFragDragTask*>(app->GetUndoTask()), nullptr);
        const ContigState after = StateOf(*contig);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        EXPECT_FALSE(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag)) << "undo covers every column again";
        EXPECT_TRUE(editor->GetStandingStatus().empty());
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        EXPECT_EQ(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag), c.uncovered);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// A second Command-drag of the same rows continues the task: one Undo puts the rows back where
// the first drag found them, and the hole warning comes once per task. Selecting other rows
// starts a new task.
TEST_F(ContigEditor, ASecondFragmentDragOfTheSameRowsContinuesTheTask)
{
    Item contig = ContigOf({{"ACGTAC", 0}, {"GTACGT", 2}, {"ACGT", 3}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CBaseList& rows = *editor->GetBaseList();
    const ContigState before = StateOf(*contig);
    const std::size_t asked = Platform::ResponderLog().size();
    Press(rows, LongPoint{2, 4}, LongPoint{2, 10}, cmdKey);
    auto* task = dynamic_cast<CSuperFragDragTask*>(app->GetUndoTask());
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag));
    Press(rows, LongPoint{2, 9}, LongPoint{2, 6}, cmdKey);
    EXPECT_EQ(app->GetUndoTask(), task);
    EXPECT_EQ(RowTexts(*contig), (std::vector<std::string>{"ACGTAC", "     GTACGT", "   ACGT"}));
    EXPECT_FALSE(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag)) << "moved back over the hole";
    Press(rows, LongPoint{2, 6}, LongPoint{2, 12}, cmdKey);
    std::size_t warnings = 0;
    for (std::size_t k = asked; k < Platform::ResponderLog().size(); ++k)
        warnings += Platform::ResponderLog()[k].find("no longer overlap") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << "one warning per task";
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(StateOf(*contig), before);
    // Another row pressed without Shift: a new task.
    TypeKey(*app, 'z', cmdKey);
    Press(rows, LongPoint{3, 5}, LongPoint{3, 6}, cmdKey);
    EXPECT_NE(app->GetUndoTask(), task);
}

// The overview's drop (the overview calls it with the column and row change it tracked): one row
// three columns right and two rows down passes two rows, which move up by one; several rows
// dragged past the top stop there in their own order; the feedback line; Undo restores the
// offsets and the home row order, redo the new order.
TEST_F(ContigEditor, OverviewDropsMoveRowsUpDownAndSideways)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> moving;
        std::int32_t columns, rows;
        std::vector<std::string> namesAfter;
        std::vector<std::string> rowsAfter;
        std::string feedback;
    };
    const std::vector<Case> cases = {
        {"OneRowRightAndDown", {1}, 3, 2, {"r2", "r3", "r1", "r4"},
         {"CGTACG", " GTAC", "  ACGTACGT", "  TACGTA"}, "\xA5 Moving r1 right 3 bases to position 4 \xA5"},
        {"TwoRowsStraightDown", {1, 2}, 0, 1, {"r3", "r1", "r2", "r4"},
         {"  GTAC", "ACGTACGT", " CGTACG", "   TACGTA"}, "\xA5 Moving 2 fragments \xA5"},
        {"TwoRowsPastTheTopKeepTheirOrder", {3, 4}, -1, -5, {"r3", "r4", "r1", "r2"},
         {" GTAC", "  TACGTA", "ACGTACGT", " CGTACG"}, "\xA5 Moving 2 fragments left 1 bases \xA5"},
        {"TwoRowsPastTheBottomKeepTheirOrder", {1, 2}, 0, 7, {"r3", "r4", "r1", "r2"},
         {"  GTAC", "   TACGTA", "ACGTACGT", " CGTACG"}, "\xA5 Moving 2 fragments \xA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"ACGTACGT", 0}, {"CGTACG", 1}, {"GTAC", 2}, {"TACGTA", 3}}, std::string("Contig ") + c.name);
        for (std::int32_t row = 1; row <= 4; ++row)
            contig->GetChild(row)->Rename("r" + std::to_string(row), false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        for (std::int32_t row : c.moving)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        const ContigState before = StateOf(*contig);
        std::vector<std::string> namesBefore;
        for (std::int32_t row = 1; row <= 4; ++row)
            namesBefore.push_back(contig->GetChild(row)->GetName());
        auto* task = new CSuperFragDragTask;
        editor->SetUndoTask(task);
        EXPECT_TRUE(task->InitFragmentDrag(editor));
        task->PrepareRows();
        EXPECT_EQ(task->FeedbackText(c.columns), c.feedback);
        ASSERT_TRUE(task->MoveRowsInOverview(c.columns, c.rows));
        std::vector<std::string> names;
        for (std::int32_t row = 1; row <= 4; ++row)
            names.push_back(contig->GetChild(row)->GetName());
        EXPECT_EQ(names, c.namesAfter);
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        const ContigState after = StateOf(*contig);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        names.clear();
        for (std::int32_t row = 1; row <= 4; ++row)
            names.push_back(contig->GetChild(row)->GetName());
        EXPECT_EQ(names, namesBefore);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        EXPECT_FALSE(task->MoveRowsInOverview(0, 0)) << "an outline that did not move changes nothing";
        EXPECT_EQ(StateOf(*contig), after);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// Every row selected: the user is told, and the drag moves nothing.
TEST_F(ContigEditor, AFragmentDragOfEveryRowMovesNothing)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"CGTACG", 1}});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->GetContigSelection()->SelectAllRows();
    const ContigState before = StateOf(*contig);
    const std::size_t asked = Platform::ResponderLog().size();
    Press(*editor->GetBaseList(), LongPoint{2, 3}, LongPoint{2, 6}, cmdKey);
    EXPECT_TRUE(LoggedSince(asked, "Every fragment of the contig is selected"));
    EXPECT_EQ(StateOf(*contig), before);
}

// Random Command-drags of random row selections (some continuing the task before), Option-drags
// of random base blocks and typing, each checked against a full consensus recomputation and the
// contig's coverage, and each undone and redone at once (a continued drag undoes to before its
// task's first drag, so there undo and redo are checked against each other).
TEST_F(ContigEditor, RandomDragsKeepTheConsensusAndUndoExact)
{
    std::mt19937 random(1122);
    CConcensusDoc* editor = nullptr;
    Item contig = OpenRandomContig(random, {{24, 0}, {14, 3}, {12, 10}, {16, 6}, {9, 14}}, "Contig random drags", &editor);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    CBaseList& rows = *editor->GetBaseList();
    std::vector<int> done(3, 0);
    // A column the window shows, picked at random (drags near its edge scroll it).
    auto shownColumn = [&](std::int32_t from, std::int32_t to) {
        LongPoint first;
        rows.GetCellPosition(&first);
        from = std::max(from, first.h);
        to = std::min(to, rows.LastVisibleColumn());
        return from > to ? -1 : from + std::int32_t(random() % std::uint32_t(to - from + 1));
    };
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::int32_t count = contig->CountChildren();
        const std::int32_t row = 1 + std::int32_t(random() % std::uint32_t(count));
        CPersistentAlignment* child = contig->GetChild(row);
        const std::int32_t offset = child->GetData()->GetOffset();
        const std::int32_t rowLength = child->GetData()->GetStoredLength(false);
        const std::int32_t length = contig->GetData()->GetStoredLength(false);
        const ContigState before = StateOf(*contig);
        CTask* undoBefore = app->GetUndoTask();
        const int operation = int(random() % 4);
        if (operation <= 1) {
            // A fragment drag, with Shift (keeping the rows selected before) every other time.
            const bool shift = random() % 2 == 0;
            if (random() % 3 == 0)
                selection.SelectRow(contig->GetChild(1 + std::int32_t(random() % std::uint32_t(count))));
            const std::int32_t grab = shownColumn(offset, offset + rowLength - 1);
            const std::int32_t release = shownColumn(0, length - 1);
            Rect cell;
            if (grab < 0 || release < 0 || !rows.GetCellRect(LongPoint{row, grab}, false, &cell))
                continue; // the row lies outside the window
            Press(rows, LongPoint{row, grab}, LongPoint{row, release}, EventModifiers(cmdKey | (shift ? shiftKey : 0)));
            ++done[0];
        } else if (operation == 2) {
            const std::int32_t from = shownColumn(offset, offset + rowLength - 1);
            const std::int32_t release = shownColumn(offset, offset + rowLength - 1);
            Rect cell;
            if (from < 0 || release < 0 || !rows.GetCellRect(LongPoint{row, from}, false, &cell))
                continue;
            selection.SelectRange(child, from, std::min(offset + rowLength - 1, from + std::int32_t(random() % 3)));
            Press(rows, LongPoint{row, from}, LongPoint{row, release}, optionKey);
            ++done[1];
        } else {
            const std::int32_t column = offset + std::int32_t(random() % std::uint32_t(rowLength));
            selection.SelectRange(child, column, column);
            (void)rows.TypeBase(std::uint8_t(1u << (random() % 5)), true);
            ++done[2];
        }
        const ContigState after = StateOf(*contig);
        ASSERT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig)) << "operation " << operation;
        std::int32_t leftmost = 1 << 30, furthest = 0;
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            CPersistentAlignmentData& data = *contig->GetChild(index)->GetData();
            leftmost = std::min(leftmost, data.GetOffset());
            furthest = std::max(furthest, data.GetOffset() + data.GetStoredLength(false));
        }
        ASSERT_EQ(leftmost, 0);
        ASSERT_EQ(contig->GetData()->GetStoredLength(false), furthest);
        if (operation <= 1) {
            CPersistentAlignment::ContigLayout layout;
            (void)contig->CheckContigLayout(layout);
            ASSERT_EQ(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag), layout.holes);
        }
        if (app->GetUndoTask() == nullptr || before == after)
            continue;
        // A continued task undoes to before its first drag, which is not `before`: undo and redo
        // are checked against each other then.
        const bool continued = app->GetUndoTask() == undoBefore;
        TypeKey(*app, 'z', cmdKey);
        if (!continued) {
            ASSERT_EQ(StateOf(*contig), before) << "undo of operation " << operation;
        }
        ASSERT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        TypeKey(*app, 'z', cmdKey);
        ASSERT_EQ(StateOf(*contig), after) << "redo of operation " << operation;
    }
    for (int operation = 0; operation < 3; ++operation)
        EXPECT_GT(done[std::size_t(operation)], 5) << "operation " << operation;
}

namespace {

// A chromatogram plot of a fragment with its peaks every 10 pixels (base i at 10 i + 5), showing
// x from 0 to 79 and y from 0 to 100, whose coordinates are the global ones.
class EvenPeaksPlot : public TraceDragView {
public:
    Point MouseInPlot(Point global) override { return global; }
    void VisibleRange(std::int32_t* left, std::int32_t* right) override { *left = 0, *right = 79; }
    void FrameTopBottom(std::int32_t* top, std::int32_t* bottom) override { *top = 0, *bottom = 100; }
    std::int32_t NearestBase(std::int32_t x) override { return std::clamp((x - 1) / 10, 0, 7); }
    std::int32_t BaseX(std::int32_t base) override { return base * 10 + 5; }
    void SetMovingBases(bool moving) override { moves += moving ? 1 : 0, moving_ = moving; }
    int moves = 0;
    bool moving_ = false;
};

} // namespace

// A drag in the chromatogram of "AC::GTAC" with its G selected: the block follows the mouse once
// it passes a peak, stays inside the fragment and the plot's visible range, ignores the mouse
// above or below the plot; the consensus follows, and Undo and redo are exact.
TEST_F(ContigEditor, ADragInTheChromatogramMovesTheBlockPeakByPeak)
{
    struct Case {
        const char* name;
        SInt16 x, y; // where the button comes up
        std::string rowAfter;
        std::int32_t position;
    };
    const std::vector<Case> cases = {
        {"LeftPastAPeakTakesTheBaseAfterIt", 20, 50, "ACG::TAC", 2},
        {"LeftBeforeAPeakTakesThatBase", 14, 50, "AGC::TAC", 1},
        {"RightOntoAPeakStopsBeforeIt", 65, 50, "AC::TGAC", 5},
        {"RightOfTheVisibleRangeCountsAsItsEdge", 300, 50, "AC::TACG", 7},
        {"AboveThePlotMovesNothing", 20, -5, "AC::GTAC", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"AC::GTAC", 0}, {"CGTACG", 1}}, std::string("Contig ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        editor->GetContigSelection()->SelectRange(contig->GetChild(1), 4, 4);
        const ContigState before = StateOf(*contig);
        auto* task = new CBaseDragTask;
        ASSERT_TRUE(task->InitBaseDragTask(editor, 4));
        editor->SetUndoTask(task);
        EvenPeaksPlot plot;
        Platform::SetMouseLocation(Point{50, 45});
        EventRecord up{};
        up.what = mouseUp;
        up.where = Point{c.y, c.x};
        ASSERT_EQ(Platform::PostEventRecord(up), noErr);
        task->TrackDragInTrace(plot);
        EXPECT_EQ(RowText(*contig->GetChild(1)), c.rowAfter);
        EXPECT_EQ(task->CurrentPosition(), c.position);
        EXPECT_EQ(plot.moves, c.position == 4 ? 0 : 1);
        EXPECT_FALSE(plot.moving_) << "the plot follows the editor again";
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        const ContigState after = StateOf(*contig);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// The base-number ruler: a tick and the number at position 1 and every tenth position of the
// contig, labels starting before the first column shown appearing in part; with a reference
// sequence the contig is numbered by it, and a number inside a gap run of the reference wins over
// an overlapping plain number; the open editor shows the ruler between the rows and the consensus.
TEST_F(ContigEditor, TheRulerNumbersTheContigsColumns)
{
    Item plain = ContigOf({{std::string(40, 'A'), 0}, {std::string(30, 'C'), 5}}, "Contig ruler plain");
    struct Case {
        std::int32_t first, count;
        std::string text;
    };
    const Case cases[] = {
        // Column 0 is position 1; column 9 position 10, column 19 position 20.
        {0, 24, "|1       |10       |20  "},
        // Starting after the tick of 10: its number shows.
        {10, 14, "10       |20  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBaseNumPane::RulerText(*plain, 0, c.first, c.count), c.text) << c.first;
    // Numbered by a fragment that starts at column 5: its position 1 stands at column 5.
    EXPECT_EQ(CBaseNumPane::RulerText(*plain->GetChild(2), 5, 0, 20), "     |1       |10   ");

    // Numbered by the reference, whose two gap columns follow its position 9: the first of them is
    // 9.1, whose label keeps out the overlapping 10 two columns later.
    Item referenced = ContigOf({{"ACGTACGTA::CGTACGTACGTACG", 0}, {"CGTACG", 3}}, "Contig ruler reference");
    referenced->GetChild(1)->SetAsReference(true);
    EXPECT_EQ(CBaseNumPane::RulerText(*referenced, 0, 0, 24), "|1       |9.1        |20");

    // Numbers of nine digits get a label every twenty positions.
    Item far = ContigOf({{std::string(80, 'A'), 0}, {std::string(80, 'C'), 0}}, "Contig ruler far");
    far->GetData()->SetNumberingOrigin(-200000000, 0);
    const std::string farText = CBaseNumPane::RulerText(*far, 0, 0, 80);
    EXPECT_EQ(farText, std::string(19, ' ') + "|200000020          |200000040          |200000060          |");
    // A circular reference of 30 bases numbered from far out: its numbers fold into 1 to 30 and
    // start again at 1, and the labels keep their step of ten (folded first, they are small).
    Item circular = ContigOf({{std::string(80, 'A'), 0}, {std::string(80, 'C'), 0}}, "Contig ruler circular");
    circular->GetChild(1)->SetAsReference(true, false);
    circular->GetChild(1)->GetData()->SetCircularLength(30);
    circular->GetChild(1)->GetData()->SetNumberingOrigin(-200000000, 0);
    EXPECT_EQ(CBaseNumPane::RulerText(*circular, 0, 0, 80),
              "          |1       |10       |20        |1       |10       |20        |1       |");

    CConcensusDoc* editor = Open(*plain);
    ASSERT_NE(editor, nullptr);
    CBaseNumPane* ruler = editor->GetBaseNumberPane();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetNumberingItem(), plain.Get());
    // While the button is down the labels drawn last stay, a numbering change notwithstanding,
    // and scrolling within them reuses them; once it is up they follow the numbering again.
    EXPECT_EQ(ruler->LabelsFor(0, 24, true), "|1       |10       |20  ");
    plain->GetData()->SetNumberingOrigin(-5, 0);
    EXPECT_EQ(ruler->LabelsFor(0, 24, true), "|1       |10       |20  ") << "held";
    EXPECT_EQ(ruler->LabelsFor(10, 14, true), "10       |20  ") << "scrolled within the cache";
    EXPECT_EQ(ruler->LabelsFor(0, 24, false), CBaseNumPane::RulerText(*plain, 0, 0, 24)) << "released";
    EXPECT_NE(ruler->LabelsFor(0, 24, false), "|1       |10       |20  ");
    plain->GetData()->SetNumberingOrigin(0, 0);
    // Where each pane stands in the window, top and bottom.
    auto span = [](CPane& pane) {
        LongRect frame;
        pane.GetFrame(&frame);
        Rect inWindow;
        pane.FrameToWindowRect(&frame, &inWindow);
        return std::make_pair(inWindow.top, inWindow.bottom);
    };
    const auto rows = span(*editor->GetBaseList()), rulerSpan = span(*ruler), consensus = span(*editor->GetConsensusRow());
    EXPECT_LE(rows.second, rulerSpan.first) << "below the rows";
    EXPECT_LE(rulerSpan.second, consensus.first) << "above the consensus row";
    EXPECT_GT(rulerSpan.second, rulerSpan.first);
    screen.clear();
    ruler->RedrawCellRange(1, 0, 1, ruler->LastVisibleColumn());
    std::string drawn;
    for (const auto& op : screen.ops)
        if (op.kind == Platform::DrawKind::Text)
            drawn += op.text;
    EXPECT_NE(drawn.find("10"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("20"), std::string::npos) << drawn;
    // A picture of the window for a person to look at, when asked for (with a selection, so that
    // the status line has its sentence).
    if (const char* where = std::getenv("RW_SCREENSHOT_DIR")) {
        editor->GetContigSelection()->SelectRange(plain->GetChild(2), 8, 11);
        CWindow* window = editor->GetWindow();
        std::unique_ptr<Platform::Canvas> image = Platform::NewImageCanvas(Rect{0, 0, 700, 500});
        Platform::TeeCanvas both(screen, *image);
        Platform::SetScreenCanvas(&both);
        window->Show();
        window->InvalidateRect(&GetWindowPort(window->GetMacWindow())->portRect);
        window->Update();
        Platform::SetScreenCanvas(&screen);
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(where) + "/contig-editor-ruler.png"));
    }
}

// The selection's sentence: one fragment's length and composition (singular and plural words),
// several fragment names, a consensus range of five columns (at a position) and of six (a count),
// one fragment base and several; deselecting clears it.
TEST_F(ContigEditor, TheSelectionIsDescribedInOneSentence)
{
    Item contig = ContigOf({{"A", 0}, {"ACGTNC:GTA", 0}, {"CGTACGTACGTA", 1}}, "Contig status");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    CPersistentAlignment& second = *contig->GetChild(2);
    std::vector<std::uint8_t> codes = second.GetData()->GetKeptBases();
    codes[2] |= 0x80; // an edited G
    (void)second.GetData()->WriteBases(codes.data(), 0, std::int32_t(codes.size()), false);

    struct Case {
        const char* name;
        std::function<void()> select;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"OneShortRow", [&] { selection.SelectRow(contig->GetChild(1)); selection.RowSelectionChanged(); },
         "The selected fragment is 1 base long, with 0 ambiguities, 0 gaps, and 0 edits."},
        {"OneRowWithAmbiguityGapAndEdit", [&] { selection.DeselectAll(); selection.SelectRow(&second); selection.RowSelectionChanged(); },
         "The selected fragment is 10 bases long, with 1 ambiguity, 1 gap, and 1 edit."},
        {"ThreeRows", [&] { selection.SelectAllRows(); }, "3 fragment names selected."},
        {"FiveConsensusColumns", [&] { selection.SelectConsensusRange(0, 4); }, "10 fragment  bases  at consensus position 1"},
        {"SixConsensusColumns", [&] { selection.SelectConsensusRange(0, 5); }, "12 fragment  bases  and 6 consensus bases selected."},
        {"OneFragmentBase", [&] { selection.SelectRange(contig->GetChild(3), 1, 1); },
         "Fragment base #1 is selected. Base 1 of 12"},
        {"FragmentBases", [&] { selection.SelectRange(contig->GetChild(3), 2, 5); }, "4 of 12 fragment bases selected."},
        {"Nothing", [&] { selection.DeselectAll(); }, ""},
    };
    ASSERT_NE(editor->GetAgentPane(), nullptr);
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(editor->GetStatusText(), c.sentence) << c.name;
        EXPECT_EQ(editor->GetAgentPane()->Text(), c.sentence) << c.name << ": the status line shows it";
    }
}

// The status line: a fragment drag that leaves columns uncovered puts its text there as the
// standing text, shown while no other text is, and taken away when the columns are covered again;
// the agent message is marked new only when it changes.
TEST_F(ContigEditor, TheStatusLineKeepsTheStandingTextAndTheMessage)
{
    Item contig = ContigOf({{"ACGT", 0}, {"GTAC", 2}}, "Contig status line");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CAgentPane& status = *editor->GetAgentPane();
    auto shown = [&] {
        screen.clear();
        status.Draw(nullptr);
        std::string text;
        for (const auto& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text)
                text += op.text;
        return text;
    };
    Press(*editor->GetBaseList(), LongPoint{2, 3}, LongPoint{2, 8}, cmdKey);
    ASSERT_TRUE(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag));
    EXPECT_NE(shown().find("no fragment"), std::string::npos) << shown();
    editor->GetContigSelection()->SelectRange(contig->GetChild(1), 1, 2);
    EXPECT_NE(shown().find("2 of 4 fragment bases selected."), std::string::npos) << "the selection's sentence first";
    editor->GetContigSelection()->DeselectAll();
    EXPECT_NE(shown().find("no fragment"), std::string::npos) << "then the standing text again";
    TypeKey(*app, 'z', cmdKey);
    EXPECT_EQ(editor->GetStandingStatus(), "");
    EXPECT_EQ(shown().find("no fragment"), std::string::npos) << "covered again";

    status.SetMessage("Find Next");
    EXPECT_TRUE(status.IsMessageNew());
    status.Draw(nullptr);
    status.SetMessage("Find Next");
    EXPECT_EQ(status.GetMessage(), "Find Next");
    status.UpdateMessage(); // no remembered search command
    EXPECT_EQ(status.GetMessage(), "");
}

// An editor opened in a frame smaller than the default (a remembered or placed one) lays its panes
// out in that frame: before, they were laid out for the default size, and the consensus row, the
// ruler, the status line and the horizontal bar lay below the window's bottom, out of sight.
TEST_F(ContigEditor, AnEditorOpenedInASmallerFrameKeepsEveryPaneInside)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, "Contig small frame");
    const Rect frame{100, 100, 365, 590}; // 490 x 265
    CDirector* director = nullptr;
    ASSERT_TRUE(contig->OpenEditor(&frame, true, &director));
    auto* editor = dynamic_cast<CConcensusDoc*>(director);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    const Rect& port = GetWindowPort(editor->GetWindow()->GetMacWindow())->portRect;
    const SInt16 height = SInt16(port.bottom - port.top);
    ASSERT_EQ(height, 265);
    auto bottomInWindow = [](CPane& pane) {
        LongRect inside;
        pane.GetFrame(&inside);
        Rect inWindow;
        pane.FrameToWindowRect(&inside, &inWindow);
        return inWindow.bottom;
    };
    for (CPane* pane : std::initializer_list<CPane*>{editor->GetBaseList(), editor->GetBaseNumberPane(), editor->GetConsensusRow(),
                                                     editor->GetBaseMapPane(), editor->GetBaseMapSwitch(),
                                                     editor->GetAgentPane(), editor->GetConsensusBar()})
        EXPECT_LE(bottomInWindow(*pane), height + 1) << "a pane below the window's bottom (a bar may overlap its edge)";
    EXPECT_GT(bottomInWindow(*editor->GetBaseMapPane()), height - 60) << "the base map sits near the bottom";
    EXPECT_EQ(bottomInWindow(*editor->GetConsensusRow()), bottomInWindow(*editor->GetBaseMapPane()) - FrameHeightOf(*editor->GetBaseMapPane()))
        << "the base map lies right under the consensus row";
}

// The map tab of the contig window: the strip's map button shows the contig's restriction map in
// place of the rows, typing then reaches the map (not the hidden rows), its Control-Option keys
// work through the window, and the Bases tab brings the rows back as the targets of typing.
TEST_F(ContigEditor, TheMapTabShowsTheContigsRestrictionMapInPlaceOfTheRows)
{
    Item contig = ContigOf({{"AAGAATTCAAGGATCCAA", 0}, {"GGATCCAAGAATTCTT", 10}});
    contig->GetRecord()->SetEnzymeSelection(EnzymeSelection{{"EcoRI"}, true});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    RestrictionMapView* view = editor->GetRestrictionMap();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(editor->GetBaseList()->IsShown());
    EXPECT_FALSE(view->GetMapPane()->IsShown()) << "built with the window, detached";

    editor->HandleCommand(RestrictionMapView::cmdShowMapButton);
    ASSERT_TRUE(editor->IsMapViewCurrent());
    CLinearRPane* map = view->GetMapPane();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsShown());
    EXPECT_FALSE(editor->GetBaseList()->IsShown());
    EXPECT_FALSE(editor->GetConsensusRow()->IsShown());
    EXPECT_EQ(gTarget, map);
    map->InvalidateFrame();
    editor->GetWindow()->Update();
    app->ProcessOneEvent();
    ASSERT_EQ(map->Labels().size(), 2u) << "EcoRI cuts the consensus twice";

    EventRecord key{};
    key.what = keyDown;
    key.message = 't' | (17u << 8);
    key.modifiers = controlKey | optionKey;
    ASSERT_EQ(Platform::PostEventRecord(key), noErr);
    app->ProcessOneEvent();
    EXPECT_EQ(map->Style(), 2) << "Control-Option-T, through the window";

    const std::string before = Kept(*contig->GetData());
    editor->HandleCommand(RestrictionMapView::cmdShowBasesView);
    EXPECT_FALSE(editor->IsMapViewCurrent());
    EXPECT_TRUE(editor->GetBaseList()->IsShown());
    EXPECT_FALSE(map->IsShown());
    EXPECT_EQ(Kept(*contig->GetData()), before);
}

namespace {

// Four reads of one contig (r1 to r4), all in the same phase of ACGT, so the consensus is clean:
// r1 over all 300 columns, the others starting at 100, 150 and 200. Every row covers column 220,
// far right of the columns the hidden base rows show.
Item OverviewContig(const std::string& name)
{
    auto read = [](std::int32_t offset, std::int32_t length) {
        std::string letters;
        for (std::int32_t k = 0; k < length; ++k)
            letters.push_back("ACGT"[(offset + k) % 4]);
        return std::make_pair(letters, offset);
    };
    Item contig = ContigOf({read(0, 300), read(100, 150), read(150, 120), read(200, 100)}, name);
    for (std::int32_t row = 1; row <= 4; ++row)
        contig->GetChild(row)->Rename("r" + std::to_string(row), false);
    return contig;
}

std::vector<std::string> NamesInOrder(CPersistentAlignment& contig)
{
    std::vector<std::string> names;
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
        names.push_back(contig.GetChild(row)->GetName());
    return names;
}

// Where the row's arrow crosses the column, in global coordinates.
Point OverviewPoint(COverviewPane& overview, std::int32_t row, std::int32_t column)
{
    overview.Prepare();
    Point point{overview.RowRect(row).top, overview.ColumnToPixel(column)};
    LocalToGlobal(&point);
    return point;
}

std::vector<std::int32_t> SelectedRowsOf(CConcensusDoc& editor)
{
    std::vector<std::int32_t> rows;
    CPersistentAlignment& contig = *editor.GetContig();
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
        if (editor.GetContigSelection()->IsRowSelected(contig.GetChild(row)))
            rows.push_back(row);
    return rows;
}

} // namespace

// The strip's Overview button shows the contig at a glance in place of the rows: every fragment's
// name over its arrow, the positions under the coverage strip; the overview takes the keys; Bases
// brings the rows back, and the map tab can be reached from the overview and left for the bases.
TEST_F(ContigEditor, TheOverviewButtonShowsTheWholeContigInPlaceOfTheRows)
{
    Item contig = OverviewContig("Contig overview shown");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CButton* overviewButton = editor->GetViewButtons(CConcensusDoc::View::kBases)->FindButtonById(CConcensusDoc::kOverviewButton);
    ASSERT_NE(overviewButton, nullptr);
    MouseThrough(MiddleOf(*overviewButton));
    ASSERT_TRUE(editor->IsOverviewCurrent());
    COverviewPane* overview = editor->GetOverviewPane();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->IsShown());
    EXPECT_FALSE(editor->GetBaseList()->IsShown());
    EXPECT_FALSE(editor->GetNamesList()->IsShown());
    EXPECT_FALSE(editor->IsBasesViewCurrent());
    EXPECT_EQ(gTarget, overview) << "typing must not reach the hidden rows";

    screen.clear();
    // A picture of the window as the screen shows it, when one is asked for (the painting canvas
    // loads the system's fonts, whose library keeps some memory to the end).
    const char* shots = std::getenv("RW_SCREENSHOT_DIR");
    std::unique_ptr<Platform::Canvas> image = shots ? Platform::NewImageCanvas(Rect{0, 0, 600, 800}) : nullptr;
    {
        std::unique_ptr<Platform::TeeCanvas> both = image ? std::make_unique<Platform::TeeCanvas>(screen, *image) : nullptr;
        if (both)
            Platform::SetScreenCanvas(both.get());
        editor->GetWindow()->InvalidateRect(&GetWindowPort(editor->GetWindow()->GetMacWindow())->portRect);
        editor->GetWindow()->Update();
        app->ProcessOneEvent();
        Platform::SetScreenCanvas(&screen);
    }
    if (image) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(shots) + "/contig-overview.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* expected : {"r1", "r2", "r3", "r4", "1", "300"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    // The rows fill the width: r1 from the left margin to the right one, r4 over its last third.
    const Rect& area = overview->GetFragmentArea();
    EXPECT_EQ(overview->RowRect(1).left, area.left);
    EXPECT_NEAR(overview->RowRect(1).right, area.right, 3);
    EXPECT_NEAR(overview->RowRect(4).left, area.left + 2 * (area.right - area.left) / 3, 1);
    EXPECT_GT(overview->RowRect(2).top, overview->RowRect(1).top);
    EXPECT_FALSE(EmptyRect(&overview->GetVisibleFrame())) << "the columns the rows show are framed";

    // Control-Option-N hides the names (known by its key code, or by its character alone as the
    // screen sends it) and shows them again.
    for (const UInt32 message : {UInt32('n') | (45u << 8), UInt32('n')}) {
        const std::uint16_t before = overview->GetOptions();
        EventRecord key{};
        key.what = keyDown;
        key.message = message;
        key.modifiers = controlKey | optionKey;
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        Pump();
        EXPECT_EQ(overview->GetOptions(), before ^ COverviewPane::kShowNames) << message;
    }

    CButton* basesButton = editor->GetOverviewButtons()->FindButtonById(CConcensusDoc::kBasesButton);
    ASSERT_NE(basesButton, nullptr);
    MouseThrough(MiddleOf(*basesButton));
    EXPECT_FALSE(editor->IsOverviewCurrent());
    EXPECT_FALSE(overview->IsShown());
    EXPECT_TRUE(editor->GetBaseList()->IsShown());
    EXPECT_TRUE(editor->GetNamesList()->IsShown());
    EXPECT_EQ(gTarget, editor->GetBaseList());

    // Overview, then the map, then the bases: the map's Bases brings back the rows, not the overview.
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    editor->HandleCommand(RestrictionMapView::cmdShowMapButton);
    EXPECT_FALSE(editor->IsOverviewCurrent());
    EXPECT_TRUE(editor->IsMapViewCurrent());
    EXPECT_FALSE(overview->IsShown());
    editor->HandleCommand(RestrictionMapView::cmdShowBasesView);
    EXPECT_TRUE(editor->GetBaseList()->IsShown());
    EXPECT_FALSE(overview->IsShown());
    EXPECT_FALSE(editor->GetRestrictionMap()->GetMapScrollPane()->IsShown());
}

// The window asks the view tree for the help tag at a resting mouse: over a feature's bar in the
// overview it is the feature's name and positions, beside the bar none.
TEST_F(ContigEditor, TheOverviewAnswersTheWindowsHelpTagOverAFeature)
{
    Item contig = OverviewContig("Contig overview tags");
    HXCounted<CFeature> feature = contig->GetData()->GetFeatureList()->NewFeature();
    feature->SetName("gene A");
    feature->SetStart(100, false);
    feature->SetEnd(200, false);
    feature->SetColor(2);
    feature->SetShown(true);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    COverviewPane& overview = *editor->GetOverviewPane();
    ASSERT_EQ(overview.GetFeatureHelp().size(), 1u) << "the feature was not drawn";
    const Rect bar = overview.GetFeatureHelp().front().rects.at(0);
    const auto global = [&](SInt16 h, SInt16 v) {
        overview.Prepare();
        Point point{v, h};
        LocalToGlobal(&point);
        return point;
    };
    EXPECT_EQ(Platform::HelpTagAt(global(SInt16((bar.left + bar.right) / 2), SInt16(bar.top + 3))), "gene A  101 to 201");
    EXPECT_EQ(Platform::HelpTagAt(global(SInt16((bar.left + bar.right) / 2), SInt16(bar.bottom + 4))), "");
}

// Clicks on the fragments' arrows in the overview select as the names column does: a plain click
// only that fragment, Command adds or removes one, Shift extends; a click beside every fragment
// clears the selection.
TEST_F(ContigEditor, ClicksInTheOverviewSelectFragments)
{
    Item contig = OverviewContig("Contig overview clicks");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    COverviewPane& overview = *editor->GetOverviewPane();
    struct ClickCase {
        const char* name;
        std::vector<std::int32_t> before;
        std::int32_t row, column;
        EventModifiers modifiers;
        std::vector<std::int32_t> after;
    };
    const std::vector<ClickCase> cases = {
        {"APlainClickSelectsOnlyThatFragment", {1, 2}, 3, 220, 0, {3}},
        {"CommandClickOnASelectedFragmentDeselectsIt", {2, 3}, 2, 220, cmdKey, {3}},
        {"CommandClickAddsAnUnselectedFragment", {2}, 4, 220, cmdKey, {2, 4}},
        {"ShiftClickExtendsToTheFragment", {2}, 4, 220, shiftKey, {2, 3, 4}},
        {"AClickBesideEveryFragmentClearsTheSelection", {2, 3}, 4, 120, 0, {}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor->DeselectAll();
        for (std::int32_t row : c.before)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        editor->GetContigSelection()->RowSelectionChanged();
        Platform::AdvanceVirtualClock(120);
        MouseThrough(OverviewPoint(overview, c.row, c.column), {}, c.modifiers);
        EXPECT_EQ(SelectedRowsOf(*editor), c.after);
        EXPECT_EQ(app->GetUndoTask(), nullptr) << "a click without a drag keeps no task";
    }
}

// Command-drags in the overview, through the mouse: one fragment three columns right and two rows
// down lands two rows lower and three columns right, the rows it passed move up by one, and the
// feedback line names it and its new position; two fragments straight down say how many move.
// The consensus equals a full recomputation; Undo restores offsets and row order, redo the drop.
TEST_F(ContigEditor, CommandDragsInTheOverviewMoveFragmentsWithAFeedbackLine)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> selectedBefore;
        std::int32_t row, columns, rows;
        std::vector<std::string> namesAfter;
        std::vector<std::int32_t> offsetsAfter;
        std::string feedback;
    };
    const std::vector<Case> cases = {
        {"OneFragmentRightAndDown", {}, 2, 3, 2, {"r1", "r3", "r4", "r2"}, {0, 150, 200, 103},
         "\xA5 Moving r2 right 3 bases to position 104 \xA5"},
        {"TwoFragmentsStraightDown", {1}, 2, 0, 1, {"r3", "r1", "r2", "r4"}, {150, 0, 100, 200}, "\xA5 Moving 2 fragments \xA5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = OverviewContig(std::string("Contig overview drag ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
        Pump();
        app->SetUndoTask(nullptr);
        COverviewPane& overview = *editor->GetOverviewPane();
        for (std::int32_t row : c.selectedBefore)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        editor->GetContigSelection()->RowSelectionChanged();
        const ContigState before = StateOf(*contig);
        const std::vector<std::string> namesBefore = NamesInOrder(*contig);

        // The pixels that make the columns wanted, and a little short of the rows wanted.
        const Rect& area = overview.GetFragmentArea();
        const std::int32_t width = area.right - area.left, length = contig->GetData()->GetStoredLength(false);
        const SInt16 dh = SInt16((c.columns * width + length - 1) / length);
        const SInt16 dv = SInt16(c.rows * overview.GetRowHeight() - 2);
        const Point down = OverviewPoint(overview, c.row, 220);
        const Point halfway{SInt16(down.v + dv / 2), SInt16(down.h + dh / 2 + 3)};
        const Point up{SInt16(down.v + dv), SInt16(down.h + dh)};
        screen.clear();
        Platform::AdvanceVirtualClock(120);
        MouseThrough(down, {halfway, up}, cmdKey);

        EXPECT_EQ(NamesInOrder(*contig), c.namesAfter);
        // The stored order is the new one, so that a saved project opens with it.
        for (std::int32_t row = 1; row <= 4; ++row)
            EXPECT_EQ(contig->GetChild(row)->GetRecord()->GetSortOrder(), row) << "row " << row;
        std::vector<std::int32_t> offsets;
        for (std::int32_t row = 1; row <= 4; ++row)
            offsets.push_back(contig->GetChild(row)->GetData()->GetOffset());
        EXPECT_EQ(offsets, c.offsetsAfter);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        auto* task = dynamic_cast<CSuperFragDragTask*>(app->GetUndoTask());
        ASSERT_NE(task, nullptr) << "the drop is one undoable task";
        EXPECT_EQ(task->GetLastFeedback(), c.feedback);
        const std::vector<std::string> drawn = screen.texts();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), MacRomanToUTF8(c.feedback)), drawn.end())
            << "drawn in the overview's top band";

        const ContigState after = StateOf(*contig);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        EXPECT_EQ(NamesInOrder(*contig), namesBefore);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        EXPECT_EQ(NamesInOrder(*contig), c.namesAfter);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// A Command-click on a selected fragment that never moves the outline takes it out of the selection
// and keeps no task; on an unselected one it adds it, again without a task.
TEST_F(ContigEditor, ACommandClickInTheOverviewWithoutADragOnlyTogglesTheFragment)
{
    Item contig = OverviewContig("Contig overview toggle");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    app->SetUndoTask(nullptr);
    COverviewPane& overview = *editor->GetOverviewPane();
    editor->GetContigSelection()->SelectRow(contig->GetChild(3));
    editor->GetContigSelection()->RowSelectionChanged();
    const ContigState before = StateOf(*contig);
    Platform::AdvanceVirtualClock(120);
    const Point on3 = OverviewPoint(overview, 3, 220);
    MouseThrough(on3, {Point{SInt16(on3.v + 1), SInt16(on3.h + 1)}}, cmdKey);
    EXPECT_EQ(SelectedRowsOf(*editor), (std::vector<std::int32_t>{}));
    EXPECT_EQ(app->GetUndoTask(), nullptr);
    Platform::AdvanceVirtualClock(120);
    MouseThrough(OverviewPoint(overview, 4, 220), {}, cmdKey);
    EXPECT_EQ(SelectedRowsOf(*editor), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(app->GetUndoTask(), nullptr);
    EXPECT_EQ(StateOf(*contig), before);
}

// The find bases dialog's switch that also searches the reference sequence: off, a
// pattern only the reference holds is not found; on, it is, and the consensus columns of the
// earlier match (consensus or reference) are selected, so that Find Next goes on in both. A search
// in one selected read leaves the reference out.
TEST_F(ContigEditor, TheReferenceSwitchAlsoSearchesTheReferenceSequence)
{
    Item contig = ContigOf({{"ACGTACGTTTGACCA", 0}, {"ACGTACCTTTGACCA", 0}, {"ACGTACCTTTGACCA", 0}}, "Contig reference find");
    contig->GetChild(1)->SetAsReference(true, false);
    (void)contig->RecomputeAll();
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    bool& alsoInReference = LegacyPreferenceRecord().findAlsoInReference;
    struct Restore {
        bool& value;
        bool was;
        ~Restore() { value = was; }
    } restore{alsoInReference, alsoInReference};
    constexpr long kFind = FOUR_CHAR_CODE("Find"), kNext = FOUR_CHAR_CODE("Next"), kBase = FOUR_CHAR_CODE("Base");
    auto selected = [&] {
        CPersistentAlignment* item = nullptr;
        std::int32_t first = 0, last = 0;
        if (!selection.GetBaseSelection(&item, &first, &last))
            return std::make_tuple(static_cast<CPersistentAlignment*>(nullptr), -1, -1);
        return std::make_tuple(item, first, last);
    };

    alsoInReference = false;
    editor->DeselectAll();
    EXPECT_FALSE(editor->FindInContig(kFind, kBase, "ACGTTT")) << "the consensus reads ACCTTT there";

    alsoInReference = true;
    ASSERT_TRUE(editor->FindInContig(kFind, kBase, "ACGTTT"));
    EXPECT_EQ(selected(), std::make_tuple(contig.Get(), 4, 9));
    EXPECT_FALSE(editor->FindInContig(kNext, kBase, "ACGTTT"));

    // ACG: the consensus's at column 0 comes first; after it, only the reference's at 4.
    editor->DeselectAll();
    ASSERT_TRUE(editor->FindInContig(kFind, kBase, "ACG"));
    EXPECT_EQ(selected(), std::make_tuple(contig.Get(), 0, 2));
    ASSERT_TRUE(editor->FindInContig(kNext, kBase, "ACG"));
    EXPECT_EQ(selected(), std::make_tuple(contig.Get(), 4, 6));
    EXPECT_FALSE(editor->FindInContig(kNext, kBase, "ACG"));

    editor->DeselectAll();
    selection.SelectRow(contig->GetChild(2));
    selection.RowSelectionChanged();
    EXPECT_FALSE(editor->FindInContig(kFind, kBase, "ACGTTT")) << "the selected read alone is searched";
}

// The find dialogs' requests to the editor: names found by the strictest pass first and never past
// the last row, patterns found from the start and after the selection in the contig or in the one
// selected fragment, and fragments selected by a criterion with their count.
TEST_F(ContigEditor, FindRequestsSelectWhatTheyFind)
{
    Item contig = ContigOf({{"ACGTTGCAAC", 0}, {"CGTTGCA", 1}, {"GTTG", 2}, {"TTGCAAC", 3}}, "Contig find");
    const std::vector<std::string> names = {"ABC", "abc1", "abc", "xyz"};
    for (std::int32_t row = 1; row <= 4; ++row)
        contig->GetChild(row)->Rename(names[std::size_t(row - 1)], false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    constexpr long kFind = FOUR_CHAR_CODE("Find"), kNext = FOUR_CHAR_CODE("Next");

    // abc is found by the first pass (exact), before ABC (third) and abc1 (prefix).
    ASSERT_TRUE(editor->FindInContig(kFind, FOUR_CHAR_CODE("NAME"), "abc"));
    EXPECT_EQ(selection.GetKind(), CContigSelection::kRows);
    EXPECT_EQ(selection.GetSelectedItem(), contig->GetChild(3));
    // From the row after it on, abc matches no name.
    EXPECT_FALSE(editor->FindInContig(kNext, FOUR_CHAR_CODE("NAME"), "abc"));
    selection.DeselectAll();
    selection.SelectRow(contig->GetChild(4));
    EXPECT_FALSE(editor->FindInContig(kNext, FOUR_CHAR_CODE("NAME"), "x")) << "the last row selected: nothing after it";
    EXPECT_FALSE(editor->FindInContig(FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("NAME"), "abc")) << "not a find operation";

    // Base patterns: in the consensus from the start, then after the selection's first base.
    editor->DeselectAll();
    ASSERT_TRUE(editor->FindInContig(kFind, FOUR_CHAR_CODE("Base"), "TTG"));
    CPersistentAlignment* item = nullptr;
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(selection.GetBaseSelection(&item, &first, &last));
    EXPECT_EQ(item, contig.Get());
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 5));
    EXPECT_FALSE(editor->FindInContig(kNext, FOUR_CHAR_CODE("Base"), "TTG")) << "one TTG in the consensus";
    EXPECT_TRUE(editor->FindInContig(kNext, FOUR_CHAR_CODE("Base"), "CA"));
    ASSERT_TRUE(selection.GetBaseSelection(&item, &first, &last));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(6, 7));
    // In the one selected row, in contig columns: the fourth fragment's GCA starts at its
    // position 2, column 5.
    editor->DeselectAll();
    selection.SelectRow(contig->GetChild(4));
    selection.RowSelectionChanged();
    ASSERT_TRUE(editor->FindInContig(kFind, FOUR_CHAR_CODE("Text"), "GCA"));
    ASSERT_TRUE(selection.GetBaseSelection(&item, &first, &last));
    EXPECT_EQ(item, contig->GetChild(4));
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(5, 7));
    // The selected fragment's GCA is found again from its own first base, not from the consensus.
    EXPECT_FALSE(editor->FindInContig(kNext, FOUR_CHAR_CODE("Text"), "GCA"));
    EXPECT_FALSE(editor->FindInContig(kFind, FOUR_CHAR_CODE("Base"), "ACGTTGCAACACGT")) << "longer than the contig";

    // Selecting by a criterion.
    struct SelectCase {
        const char* name;
        long operation, criterion;
        std::string text;
        long secondKind;
        std::string secondText;
        std::vector<std::int32_t> before;
        std::int32_t answer;
        std::vector<std::int32_t> after;
    };
    const std::vector<SelectCase> cases = {
        {"NamesContainingTheTextWithoutCase", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("NAME"), "BC", 0, "", {}, 3, {1, 2, 3}},
        {"NamesContainingTheTextExactly", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("Name"), "bc", 0, "", {}, 2, {2, 3}},
        {"DeselectingKeepsTheOthers", FOUR_CHAR_CODE("DSlt"), FOUR_CHAR_CODE("Name"), "abc1", 0, "", {1, 2, 4}, 1, {1, 4}},
        {"BasesAndASecondPattern", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("Base"), "TTG", FOUR_CHAR_CODE("Text"), "CGT", {}, 2, {1, 2}},
        {"EmptyPatternsSelectEveryFragment", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("Base"), "", FOUR_CHAR_CODE("Base"), "", {}, 4, {1, 2, 3, 4}},
        {"AWhenThatIsNotADateSelectsNothing", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("When"), "not a date", 0, "", {}, 0, {}},
        {"ChangedByTodaySelectsEveryFragment", FOUR_CHAR_CODE("Slct"), FOUR_CHAR_CODE("Befr"), "today", 0, "", {}, 4, {1, 2, 3, 4}},
        {"CountsTheFragments", FOUR_CHAR_CODE("CntI"), 0, "", 0, "", {2}, 4, {2}},
        {"CountsTheSelectedRows", FOUR_CHAR_CODE("CntS"), 0, "", 0, "", {2, 3}, 2, {2, 3}},
        {"NoneDeselectsEverything", FOUR_CHAR_CODE("None"), 0, "", 0, "", {2, 3}, 1, {}},
        {"AnUnknownOperationDoesNothing", FOUR_CHAR_CODE("Find"), FOUR_CHAR_CODE("NAME"), "abc", 0, "", {2}, 0, {2}},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor->DeselectAll();
        for (std::int32_t row : c.before)
            selection.SelectRow(contig->GetChild(row));
        selection.RowSelectionChanged();
        EXPECT_EQ(editor->SelectByCriterion(c.operation, c.criterion, c.text, c.secondKind, c.secondText), c.answer);
        std::vector<std::int32_t> rows;
        for (std::int32_t row = 1; row <= 4; ++row)
            if (selection.IsRowSelected(contig->GetChild(row)))
                rows.push_back(row);
        EXPECT_EQ(rows, c.after);
    }
}

namespace {

// What the last pop-up menu was and which item the test chooses in it.
struct PopUpChoice {
    static inline SInt16 shownMenu = 0;
    static inline SInt16 chosenItem = 0;
    static long Choose(MenuHandle menu, SInt16, SInt16, SInt16)
    {
        shownMenu = menu ? (**menu).menuID : 0;
        return chosenItem == 0 ? 0 : (long(shownMenu) << 16) | chosenItem;
    }
};

} // namespace

// A Control-click in the editor's window pops up the menu for what is selected, and its choice
// reaches the editor; over the restriction map no menu comes up.
TEST_F(ContigEditor, AControlClickPopsUpTheMenuForTheSelection)
{
    Item contig = ContigOf({{"ATGAAATTTCCC", 0}, {"AAATTTCC", 3}, {"ATTTC", 5}}, "Contig context menus");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    Platform::MenuHost host;
    host.popUpMenuSelect = &PopUpChoice::Choose;
    Platform::SetMenuHost(&host);
    CContigSelection& selection = *editor->GetContigSelection();
    struct MenuCase {
        const char* name;
        std::function<void()> select;
        SInt16 menu;
    };
    const std::vector<MenuCase> cases = {
        {"NothingSelected", [&] { editor->DeselectAll(); }, 5011},
        {"TwoRows", [&] { editor->DeselectAll(); selection.SelectRow(contig->GetChild(1)); selection.SelectRow(contig->GetChild(2)); }, 5014},
        {"ConsensusColumns", [&] { selection.SelectConsensusRange(2, 4); }, 5013},
        {"FragmentBases", [&] { selection.SelectRange(contig->GetChild(2), 4, 5); }, 5012},
    };
    // The status line takes clicks without changing the selection.
    const Point where = MiddleOf(*editor->GetAgentPane());
    PopUpChoice::chosenItem = 0;
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        PopUpChoice::shownMenu = 0;
        Platform::AdvanceVirtualClock(120);
        MouseThrough(where, {}, controlKey);
        EXPECT_EQ(PopUpChoice::shownMenu, c.menu);
    }
    // The rows' menu: its first item shows the overview.
    editor->DeselectAll();
    selection.SelectRow(contig->GetChild(1));
    selection.RowSelectionChanged();
    PopUpChoice::chosenItem = 1;
    Platform::AdvanceVirtualClock(120);
    MouseThrough(where, {}, controlKey);
    EXPECT_TRUE(editor->IsOverviewCurrent()) << "the chosen command went to the editor";
    PopUpChoice::chosenItem = 0;
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);

    editor->HandleCommand(RestrictionMapView::cmdShowMapButton);
    PopUpChoice::shownMenu = 0;
    Platform::AdvanceVirtualClock(120);
    MouseThrough(MiddleOf(*editor->GetRestrictionMap()->GetMapScrollPane()), {}, controlKey);
    EXPECT_EQ(PopUpChoice::shownMenu, 0) << "no menu over the map";
    Platform::SetMenuHost(nullptr);

    // The amino-acid find dialog's request: MKF read in the consensus, then after it nothing more.
    editor->HandleCommand(RestrictionMapView::cmdShowBasesView);
    editor->DeselectAll();
    ASSERT_TRUE(editor->FindItem(AminoAcidSearchTarget::kFromStart, AminoAcidSearchTarget::kThreeFrames, "MKF"));
    CPersistentAlignment* item = nullptr;
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(selection.GetBaseSelection(&item, &first, &last));
    EXPECT_EQ(item, contig.Get());
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 8));
    EXPECT_FALSE(editor->FindItem(AminoAcidSearchTarget::kAfterSelection, AminoAcidSearchTarget::kThreeFrames, "MKF"));
}

// Select All grows a base selection to its whole fragment or the whole consensus and selects every
// row otherwise; Deselect clears; the edit-mode commands decide whether a typed base replaces or
// is inserted.
TEST_F(ContigEditor, SelectAllDeselectAndTheEditModeCommands)
{
    Item contig = ContigOf({{"ACGTACGTAC", 0}, {"GTACGT", 2}, {"ACGT", 4}}, "Contig select all");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    struct AllCase {
        const char* name;
        std::function<void()> select;
        std::int16_t kind;
        CPersistentAlignment* item;
        std::int32_t first, last;
    };
    const std::vector<AllCase> cases = {
        {"NothingBecomesEveryRow", [&] { editor->DeselectAll(); }, CContigSelection::kRows, nullptr, 0, 0},
        {"FragmentBasesBecomeTheWholeFragment", [&] { selection.SelectRange(contig->GetChild(2), 3, 4); },
         CContigSelection::kFragmentBases, contig->GetChild(2), 2, 7},
        {"ConsensusColumnsBecomeTheWholeConsensus", [&] { selection.SelectConsensusRange(3, 4); }, CContigSelection::kConsensus,
         contig.Get(), 0, 9},
    };
    for (const AllCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        editor->HandleCommand(CConcensusDoc::kCommandSelectAll);
        EXPECT_EQ(selection.GetKind(), c.kind);
        if (c.kind == CContigSelection::kRows) {
            EXPECT_EQ(selection.CountSelectedRows(), 3);
            continue;
        }
        CPersistentAlignment* item = nullptr;
        std::int32_t first = 0, last = 0;
        ASSERT_TRUE(selection.GetBaseSelection(&item, &first, &last));
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first, c.last));
    }
    editor->HandleCommand(CConcensusDoc::kCommandDeselect);
    EXPECT_EQ(selection.GetKind(), CContigSelection::kNone);

    // Insert mode: a typed base goes in before the selected one, and the row grows.
    editor->HandleCommand(CConcensusDoc::kCommandEditModeInsert);
    EXPECT_EQ(editor->GetEditMode(), 2);
    Press(*editor->GetBaseList(), LongPoint{1, 3}, LongPoint{1, 3});
    TypeKey(*app, 'g');
    EXPECT_EQ(RowTexts(*contig)[0], "ACGGTACGTAC") << "inserted";
    EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
    editor->HandleCommand(CConcensusDoc::kCommandEditModeReplace);
    EXPECT_EQ(editor->GetEditMode(), 0);
    Press(*editor->GetBaseList(), LongPoint{1, 0}, LongPoint{1, 0});
    TypeKey(*app, 't');
    EXPECT_EQ(RowTexts(*contig)[0], "TCGGTACGTAC") << "replaced";
}

// The gap-gathering commands on the selected bases: the gaps of a fragment's range (or of the
// consensus columns in every fragment) go to the range's right or left end in one undoable task,
// the bases keep their order and their confidences, and the consensus equals a full recomputation;
// a range of one position changes nothing and keeps no task.
TEST_F(ContigEditor, GapsGatherAtOneEndOfTheSelectedRange)
{
    struct Case {
        const char* name;
        std::int32_t row; // 0: consensus columns
        std::int32_t first, last;
        long command;
        std::vector<std::string> rowsAfter;
    };
    const std::vector<Case> cases = {
        {"FragmentBasesToTheRight", 1, 1, 4, CConcensusDoc::kCommandCollectGapsRight, {"ACG::TA", " C:G:TA"}},
        {"FragmentBasesToTheLeft", 1, 1, 4, CConcensusDoc::kCommandCollectGapsLeft, {"A::CGTA", " C:G:TA"}},
        {"ConsensusColumnsInEveryRow", 0, 1, 4, CConcensusDoc::kCommandCollectGapsRight, {"ACG::TA", " CG::TA"}},
        {"OnePositionChangesNothing", 1, 2, 2, CConcensusDoc::kCommandCollectGapsRight, {"AC:G:TA", " C:G:TA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"AC:G:TA", 0}, {"C:G:TA", 1}}, std::string("Contig gaps ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        app->SetUndoTask(nullptr);
        if (c.row == 0)
            editor->GetContigSelection()->SelectConsensusRange(c.first, c.last);
        else
            editor->GetContigSelection()->SelectRange(contig->GetChild(c.row), c.first, c.last);
        const ContigState before = StateOf(*contig);
        editor->HandleCommand(c.command);
        EXPECT_EQ(RowTexts(*contig), c.rowsAfter);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        if (c.first == c.last) {
            EXPECT_EQ(app->GetUndoTask(), nullptr);
            EXPECT_EQ(StateOf(*contig), before);
            static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
            continue;
        }
        ASSERT_NE(dynamic_cast<CollectGapsTask*>(app->GetUndoTask()), nullptr);
        const ContigState after = StateOf(*contig);
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), before) << "undo";
        TypeKey(*app, 'z', cmdKey);
        EXPECT_EQ(StateOf(*contig), after) << "redo";
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// Each confidence moves with its base: a fragment with confidences 10, 20, 30, 40 over A : C :
// keeps 10 on A, 30 on C when the gaps go right.
TEST_F(ContigEditor, GatheredGapsTakeNoConfidenceFromTheBases)
{
    Item contig = ContigOf({{"A:C:", 0}, {"A:C:", 0}}, "Contig gaps confidences");
    CPersistentAlignmentData& data = *contig->GetChild(1)->GetData();
    std::uint8_t values[4] = {10, 20, 30, 40};
    contig->GetChild(1)->GetRecord()->SetConfidences(values, 4);
    ASSERT_TRUE(data.HasConfidences());
    CollectGapsTask task(contig->GetChild(1), 0, 3, true);
    std::uint8_t after[4] = {};
    data.ReadConfidences(0, 4, after, false);
    EXPECT_EQ(RowTexts(*contig)[0], "AC::");
    EXPECT_EQ(std::vector<std::uint8_t>(after, after + 4), (std::vector<std::uint8_t>{10, 30, 20, 40}));
    task.Undo();
    data.ReadConfidences(0, 4, after, false);
    EXPECT_EQ(std::vector<std::uint8_t>(after, after + 4), (std::vector<std::uint8_t>{10, 20, 30, 40}));
}

// Recompute Consensus (15000) puts right a consensus that was left stale, and Invert Selection
// (10002) flips every row of a row selection and leaves a base selection alone.
TEST_F(ContigEditor, RecomputeConsensusAndInvertRowSelection)
{
    Item contig = ContigOf({{"ACGTACGT", 0}, {"CGTACG", 1}, {"GTAC", 2}}, "Contig recompute");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    const std::vector<std::uint8_t> right = FullConsensus(*contig);
    std::vector<std::uint8_t> stale = right;
    stale[3] = 15; // an N where every row has T
    ASSERT_TRUE(contig->GetData()->WriteBases(stale.data(), 0, std::int32_t(stale.size()), false));
    ASSERT_NE(contig->GetData()->GetKeptBases(), right);
    editor->HandleCommand(CConcensusDoc::kCommandRecomputeConsensus);
    EXPECT_EQ(contig->GetData()->GetKeptBases(), right);
    EXPECT_FALSE(editor->IsBulkUpdate());

    CContigSelection& selection = *editor->GetContigSelection();
    selection.SelectRow(contig->GetChild(2));
    selection.RowSelectionChanged();
    editor->HandleCommand(CConcensusDoc::kCommandInvertRows);
    std::vector<bool> rows;
    for (std::int32_t row = 1; row <= 3; ++row)
        rows.push_back(selection.IsRowSelected(contig->GetChild(row)));
    EXPECT_EQ(rows, (std::vector<bool>{true, false, true}));
    selection.SelectRange(contig->GetChild(1), 2, 3);
    editor->HandleCommand(CConcensusDoc::kCommandInvertRows);
    EXPECT_EQ(selection.GetKind(), CContigSelection::kFragmentBases) << "a base selection is not inverted";
}

// The arrows on a base selection, pressed as the keyboard sends them after a click: one position,
// three with Option or Control, nine with both; Shift moves only the end (or start); Command jumps
// to the fragment's ends; the ends of the contig stop the selection; up and down change rows.
TEST_F(ContigEditor, ArrowKeysMoveAndExtendABaseSelection)
{
    auto phase = [](std::int32_t offset, std::int32_t length) {
        std::string letters;
        for (std::int32_t k = 0; k < length; ++k)
            letters.push_back("ACGT"[(offset + k) % 4]);
        return std::make_pair(letters, offset);
    };
    Item contig = ContigOf({phase(0, 32), phase(5, 20)}, "Contig arrows");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    constexpr char kLeft = 28, kRight = 29, kDown = 31;
    struct ArrowCase {
        const char* name;
        std::int32_t row, first, last; // the click: row 0 is the consensus row
        char key;
        EventModifiers modifiers;
        std::int32_t row2, first2, last2; // the selection after the key
    };
    const std::vector<ArrowCase> cases = {
        {"ShiftRightWidensByOne", 0, 10, 12, kRight, shiftKey, 0, 10, 13},
        {"ShiftOptionRightWidensByThree", 0, 10, 12, kRight, EventModifiers(shiftKey | optionKey), 0, 10, 15},
        {"ShiftOptionControlRightWidensByNine", 0, 10, 12, kRight, EventModifiers(shiftKey | optionKey | controlKey), 0, 10, 21},
        {"LeftMovesToTheColumnBefore", 0, 10, 12, kLeft, 0, 0, 9, 9},
        {"LeftAtTheFirstColumnStays", 0, 0, 0, kLeft, 0, 0, 0, 0},
        {"RightAtTheLastColumnStays", 0, 31, 31, kRight, 0, 0, 31, 31},
        {"CommandLeftGoesToTheFragmentsFirstBase", 2, 12, 12, kLeft, cmdKey, 2, 5, 5},
        {"CommandRightGoesToTheFragmentsLastBase", 2, 12, 12, kRight, cmdKey, 2, 24, 24},
        {"DownTakesTheColumnsToTheNextRow", 1, 12, 13, kDown, 0, 2, 12, 13},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor->DeselectAll();
        if (c.row == 0)
            Press(*editor->GetConsensusRow(), LongPoint{1, c.first}, LongPoint{1, c.last});
        else
            Press(*editor->GetBaseList(), LongPoint{c.row, c.first}, LongPoint{c.row, c.last});
        TypeKey(*app, c.key, c.modifiers);
        CPersistentAlignment* item = nullptr;
        std::int32_t first = 0, last = 0;
        ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&item, &first, &last));
        EXPECT_EQ(item, c.row2 == 0 ? contig.Get() : contig->GetChild(c.row2));
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first2, c.last2));
    }
}

// The next and previous searches: the next edited base from nothing selected is found at its
// contig column, a further search says nothing more was found and leaves the selection; the
// previous edit from a fragment position finds the fragment's own edit; conflicting consensus
// columns are found forward and back; low-confidence searches without thresholds ask for them.
TEST_F(ContigEditor, NextAndPreviousSearchesSelectWhatTheyFind)
{
    Item contig = ContigOf({{"ACGTACGTACGTAC", 0}, {"CGTACGTAC", 1}}, "Contig searches");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CContigSelection& selection = *editor->GetContigSelection();
    // Fragment 2's base 5 (column 6) edited; consensus column 9 conflicting.
    CPersistentAlignmentData& row = *contig->GetChild(2)->GetData();
    std::uint8_t edited = std::uint8_t(row.GetBaseAt(5, false) | 0x80);
    ASSERT_TRUE(row.WriteBases(&edited, 5, 1, false));
    std::uint8_t conflict = std::uint8_t(contig->GetData()->GetBaseAt(9, false) | 0xC0);
    ASSERT_TRUE(contig->GetData()->WriteBases(&conflict, 9, 1, false));
    auto selected = [&] {
        CPersistentAlignment* item = nullptr;
        std::int32_t first = -1, last = -1;
        (void)selection.GetBaseSelection(&item, &first, &last);
        return std::make_tuple(item, first, last);
    };

    editor->DeselectAll();
    EXPECT_TRUE(editor->GetContigSelection()->SelectNextEdit());
    EXPECT_EQ(selected(), std::make_tuple(static_cast<CPersistentAlignment*>(contig.Get()), 6, 6));
    std::size_t asked = Platform::ResponderLog().size();
    EXPECT_FALSE(editor->GetContigSelection()->SelectNextEdit());
    EXPECT_TRUE(LoggedSince(asked, "Nothing more was found after the selection."));
    EXPECT_EQ(selected(), std::make_tuple(static_cast<CPersistentAlignment*>(contig.Get()), 6, 6)) << "left as it was";

    selection.SelectRange(contig->GetChild(2), 9, 9);
    EXPECT_TRUE(editor->GetContigSelection()->SelectPreviousEdit());
    EXPECT_EQ(selected(), std::make_tuple(contig->GetChild(2), 6, 6));

    editor->DeselectAll();
    EXPECT_TRUE(editor->GetContigSelection()->SelectNextConflict());
    EXPECT_EQ(selected(), std::make_tuple(static_cast<CPersistentAlignment*>(contig.Get()), 9, 9));
    selection.SelectConsensusRange(12, 12);
    EXPECT_TRUE(editor->GetContigSelection()->SelectPreviousConflict());
    EXPECT_EQ(selected(), std::make_tuple(static_cast<CPersistentAlignment*>(contig.Get()), 9, 9));

    LegacyPreferenceValues& record = LegacyPreferenceRecord();
    const std::uint8_t high = record.highConfidence, low = record.lowConfidence;
    record.highConfidence = record.lowConfidence = 0;
    asked = Platform::ResponderLog().size();
    EXPECT_FALSE(editor->GetContigSelection()->SelectNextLowConfidence());
    EXPECT_TRUE(LoggedSince(asked, "both are 0. Set them in the preferences first.")) << "the thresholds are asked for";
    record.highConfidence = high;
    record.lowConfidence = low;
}

// The base map's lines: conflicting consensus columns get a bullet and overlapping ones a '+';
// a translation's letter stands over its codon's middle base, gaps stepped over; the reference's
// own translation sits at the reference's columns; the modes pick their lines, and the modes and
// frames that need a reference sequence fall back to 0 without one.
TEST_F(ContigEditor, TheBaseMapShowsConflictsAndTranslationsInTheirColumns)
{
    // Column 3 conflicts (G against T), column 5 overlaps (C against N).
    Item contig = ContigOf({{"ATGGCCAAA", 0}, {"ATGTCNAAA", 0}}, "Contig base map");
    const std::string marks = CBaseMapPane::LineText(*contig, CBaseMapPane::kAgreement, -2, 13, 0, false);
    EXPECT_EQ(marks, std::string("     ") + CBaseMapPane::kBullet + " +     ");

    Item coding = ContigOf({{"ATGGCC:AAA", 0}, {"ATGGCC:AAA", 0}}, "Contig translated");
    // Frame 1: ATG, GCC, AAA (the gap column 6 stepped over); frame 2: TGG, CCA; frame 3: GGC, CAA.
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame1, 0, 10, 0, false), " M  A   K ");
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame2, 0, 10, 0, false), "  W  P    ");
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame3, 0, 10, 0, false), "   G   Q  ");
    // Shown from column 4: the letters keep their columns.
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kFrame1, 4, 6, 0, false), "A   K ");
    EXPECT_EQ(CBaseMapPane::LineText(*coding, CBaseMapPane::kReference, 0, 10, 1, false), std::string(10, ' '))
        << "no reference, no reference line";

    struct ModeCase {
        std::int16_t mode;
        std::array<int, 4> lines;
        char label;
    } const modes[] = {
        {0, {CBaseMapPane::kAgreement, CBaseMapPane::kFeatures, CBaseMapPane::kBlank, CBaseMapPane::kReference}, CBaseMapPane::kBullet},
        {2, {CBaseMapPane::kAgreement, CBaseMapPane::kFeatures, CBaseMapPane::kFrame2, CBaseMapPane::kReference}, '2'},
        {4, {CBaseMapPane::kFrame1, CBaseMapPane::kFrame2, CBaseMapPane::kFrame3, CBaseMapPane::kReference}, 'A'},
        {5, {CBaseMapPane::kAgreement, CBaseMapPane::kFeatures, CBaseMapPane::kReferenceFrame, CBaseMapPane::kReference}, 'r'},
    };
    for (const ModeCase& c : modes) {
        EXPECT_EQ(CBaseMapPane::LinesOfMode(c.mode), c.lines) << c.mode;
        EXPECT_EQ(CBaseMapPane::ModeLabel(c.mode), c.label) << c.mode;
    }
    EXPECT_EQ(CBaseMapPane::ModeLabel(6), ' ');

    CConcensusDoc* editor = Open(*coding);
    ASSERT_NE(editor, nullptr);
    CBaseMapPane* map = editor->GetBaseMapPane();
    ASSERT_NE(map, nullptr);
    for (const auto& [asked, kept] : std::vector<std::pair<std::int16_t, std::int16_t>>{{3, 3}, {4, 4}, {5, 0}, {6, 0}, {-1, 0}}) {
        map->SetMode(asked, false);
        EXPECT_EQ(map->GetMode(), kept) << asked;
    }
    // Mode 4 drawn: the three frames' letters over their codons (a picture when one is asked for).
    map->SetMode(4, true);
    screen.clear();
    const char* shots = std::getenv("RW_SCREENSHOT_DIR");
    std::unique_ptr<Platform::Canvas> image = shots ? Platform::NewImageCanvas(Rect{0, 0, 400, 600}) : nullptr;
    {
        std::unique_ptr<Platform::TeeCanvas> both = image ? std::make_unique<Platform::TeeCanvas>(screen, *image) : nullptr;
        if (both)
            Platform::SetScreenCanvas(both.get());
        editor->GetWindow()->InvalidateRect(&GetWindowPort(editor->GetWindow()->GetMacWindow())->portRect);
        editor->GetWindow()->Update();
        app->ProcessOneEvent();
        Platform::SetScreenCanvas(&screen);
    }
    if (image) {
        EXPECT_TRUE(Platform::WriteCanvasPNG(*image, std::string(shots) + "/contig-base-map.png"));
    }
    const std::vector<std::string> texts = screen.texts();
    for (const char* letter : {"M", "W", "G", "A", "P", "Q", "K"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), letter), texts.end()) << letter;
    map->SetReferenceFrame(2, false);
    EXPECT_EQ(map->GetReferenceFrame(), 0) << "no reference sequence";
    EXPECT_FALSE(editor->GetBaseMapSwitch()->IsReferenceButtonEnabled());

    // The switch's two buttons stand one over the other at its bottom, inside it and the window.
    auto inWindow = [](CPane& pane) {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect rect{};
        pane.FrameToWindowRect(&frame, &rect);
        return rect;
    };
    const Rect switchRect = inWindow(*editor->GetBaseMapSwitch());
    const Rect mode = inWindow(*editor->GetBaseMapSwitch()->GetModeButton());
    const Rect reference = inWindow(*editor->GetBaseMapSwitch()->GetReferenceButton());
    const Rect& port = GetWindowPort(editor->GetWindow()->GetMacWindow())->portRect;
    for (const Rect& button : {mode, reference}) {
        EXPECT_GE(button.top, switchRect.top);
        EXPECT_LE(button.bottom, switchRect.bottom);
        EXPECT_GE(button.left, switchRect.left);
        EXPECT_LE(button.right, switchRect.right);
        EXPECT_LE(button.bottom, port.bottom);
    }
    EXPECT_LT(mode.bottom, reference.bottom);
    EXPECT_GE(reference.top, mode.bottom);
}

// With a reference sequence: its translation in the chosen frame at its own columns, and the
// consensus read in the reference's codons; the reference frame steps 0, 1, 2, 3, 0 through 9983
// and the preference follows; mode 5 left without the reference shows mode 0 at the next drawing,
// the switch showing the bullet and its reference button dimmed.
TEST_F(ContigEditor, TheBaseMapFollowsTheReferenceSequence)
{
    // The reference starts at column 1: its codons are columns 1-3 (ATG) and 4-6 (AAA); the read
    // differs at column 5 (C), so the consensus in the reference's codons reads M and N or T.
    Item contig = ContigOf({{"ATGAAA", 1}, {"CATGACA", 0}}, "Contig with reference");
    contig->GetChild(1)->SetAsReference(true);
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kReference, 0, 8, 1, false), "  M  K  ");
    EXPECT_EQ(CBaseMapPane::LineText(*contig, CBaseMapPane::kReference, 0, 8, 3, false), "    E   ");
    const std::string inFrame = CBaseMapPane::LineText(*contig, CBaseMapPane::kReferenceFrame, 0, 8, 1, false);
    EXPECT_EQ(inFrame.substr(0, 3), "  M");
    EXPECT_NE(inFrame[5], 'K') << "the consensus's own bases, not the reference's: " << inFrame;

    ThePreferenceTable().SetInteger("LiveRefSeqTranslation", 0);
    ThePreferenceTable().SetInteger("TranslationFrame", 0);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CBaseMapPane* map = editor->GetBaseMapPane();
    CBaseMapSwitch* mapSwitch = editor->GetBaseMapSwitch();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(mapSwitch, nullptr);
    EXPECT_TRUE(mapSwitch->IsReferenceButtonEnabled());
    for (const std::int16_t frame : {1, 2, 3, 0}) {
        editor->HandleCommand(CBaseMapPane::kCommandToggleReference);
        EXPECT_EQ(map->GetReferenceFrame(), frame);
        EXPECT_EQ(ThePreferenceTable().GetInteger("LiveRefSeqTranslation") != 0, frame != 0) << frame;
    }
    // Five steps of 11059 reach the reference's frame, which shows the hidden reference line.
    for (int step = 1; step <= 5; ++step)
        editor->HandleCommand(CBaseMapPane::kCommandNextMode);
    EXPECT_EQ(map->GetMode(), 5);
    EXPECT_EQ(ThePreferenceTable().GetInteger("TranslationFrame"), 5);
    EXPECT_NE(map->GetReferenceFrame(), 0);
    unsigned char title[256]{};
    mapSwitch->GetModeButton()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "r");
    EXPECT_EQ(editor->GetAgentPane()->Text(), "Base map: consensus translated in the reference sequence's frame.");

    contig->GetChild(1)->SetAsReference(false);
    editor->GetWindow()->InvalidateRect(&GetWindowPort(editor->GetWindow()->GetMacWindow())->portRect);
    editor->GetWindow()->Update();
    EXPECT_EQ(map->GetMode(), 0);
    mapSwitch->GetModeButton()->GetTitle(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), std::string(1, CBaseMapPane::kBullet));
    EXPECT_FALSE(mapSwitch->IsReferenceButtonEnabled());
    ThePreferenceTable().SetInteger("LiveRefSeqTranslation", 0);
    ThePreferenceTable().SetInteger("TranslationFrame", 0);
}

// The window's views: all built with the window and kept detached but the overview, where a new
// editor opens; each has its strip of buttons in the order of its table and its print layout; a
// switch attaches the chosen view, hands it the keys and makes its layout the document's, and the
// strip's first button hides the strip and the command after it shows it again.
TEST_F(ContigEditor, TheViewsAreToolPanesSwitchedByTheirButtons)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, "Contig views");
    CConcensusDoc* editor = Open(*contig, false);
    ASSERT_NE(editor, nullptr);
    using View = CConcensusDoc::View;
    CWindow* window = editor->GetWindow();
    auto attached = [window](CToolPane* view) {
        CVoidPtrArray* subviews = window->GetSubviews();
        for (long index = 1; subviews && index <= subviews->GetCount(); ++index)
            if (subviews->GetItem(index) == view)
                return true;
        return false;
    };
    for (const View view : {View::kBases, View::kOverview, View::kMap, View::kSummary}) {
        ASSERT_NE(editor->GetView(view), nullptr);
        EXPECT_EQ(attached(editor->GetView(view)), view == View::kOverview);
        EXPECT_EQ(editor->GetView(view)->IsDetached(), view != View::kOverview);
    }
    EXPECT_EQ(editor->GetCurrentView(), editor->GetView(View::kOverview));
    EXPECT_EQ(editor->GetCurrentPrintLayout(), editor->GetPrintLayout(View::kOverview));
    // The overview's Bases button: the rows, as the rest of this case found them at first.
    editor->HandleCommand(CConcensusDoc::kCommandShowBases);
    EXPECT_EQ(editor->GetCurrentView(), editor->GetView(View::kBases));
    EXPECT_TRUE(attached(editor->GetView(View::kBases)));
    EXPECT_FALSE(attached(editor->GetView(View::kOverview)));
    EXPECT_EQ(editor->GetView(View::kCoverage), nullptr) << "no coverage maker installed here";

    // The buttons of each strip, left to right (the reads have no traces: no chromatogram button).
    auto buttonsOf = [editor](View view) {
        std::vector<std::pair<short, long>> found;
        CButtonGroupPane* group = editor->GetViewButtons(view);
        std::vector<CButton*> buttons;
        if (CVoidPtrArray* subviews = group ? group->GetSubviews() : nullptr)
            for (long index = 1; index <= subviews->GetCount(); ++index)
                if (auto* button = dynamic_cast<CButton*>(static_cast<CView*>(subviews->GetItem(index))))
                    buttons.push_back(button);
        std::sort(buttons.begin(), buttons.end(), [](CButton* a, CButton* b) {
            LongRect fa{}, fb{};
            a->GetFrame(&fa);
            b->GetFrame(&fb);
            return fa.left < fb.left;
        });
        for (CButton* button : buttons)
            found.emplace_back(button->GetButtonID(), button->GetClickCommand());
        return found;
    };
    using Row = std::vector<std::pair<short, long>>;
    EXPECT_EQ(buttonsOf(View::kBases), (Row{{5000, 10030}, {5001, 11250}, {5008, 11253}, {5010, 15010}, {3002, 15556}, {3010, 11412}}));
    EXPECT_EQ(buttonsOf(View::kOverview),
              (Row{{5000, 10030}, {5002, 11251}, {5008, 11253}, {2610, 11130}, {2609, 10004}, {3002, 15556}, {3001, 11201}, {3010, 11412}}));
    // The overview's sorting and options buttons say what they do.
    for (const auto& [title, command] : {std::pair<std::string, long>{"Sort", COverviewPane::cmdSortRows}, {"Options", 10004}}) {
        long sent = 0;
        if (CVoidPtrArray* subviews = editor->GetViewButtons(View::kOverview)->GetSubviews())
            for (long index = 1; index <= subviews->GetCount(); ++index)
                if (auto* button = dynamic_cast<CButton*>(static_cast<CView*>(subviews->GetItem(index)))) {
                    Str255 text{};
                    button->GetTitle(text);
                    if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == title)
                        sent = button->GetClickCommand();
                }
        EXPECT_EQ(sent, command) << "the button titled " << title;
    }
    EXPECT_EQ(buttonsOf(View::kMap), (Row{{5000, 10030}, {5002, 11251}, {5001, 11250}, {2625, 15005}, {5020, 15020}}));
    EXPECT_EQ(buttonsOf(View::kSummary), (Row{{5000, 10030}, {5002, 11251}, {5001, 11250}, {5050, 10036}, {5030, 15049}, {3002, 15556}}));

    // Each view in turn through its command, and back.
    struct Switch {
        long command;
        View view;
    } const switches[] = {{11250, View::kOverview}, {11251, View::kBases}, {15010, View::kMap}, {11250, View::kOverview},
                          {11252, View::kMap}, {11253, View::kSummary}, {11251, View::kBases}};
    for (const Switch& step : switches) {
        editor->HandleCommand(step.command);
        EXPECT_TRUE(editor->IsViewCurrent(step.view)) << step.command;
        for (const View other : {View::kBases, View::kOverview, View::kMap, View::kSummary})
            EXPECT_EQ(attached(editor->GetView(other)), other == step.view) << step.command;
        EXPECT_EQ(editor->GetCurrentPrintLayout(), editor->GetPrintLayout(step.view)) << step.command;
    }
    EXPECT_EQ(gTarget, editor->GetBaseList());
    EXPECT_TRUE(editor->GetBaseList()->IsShown());

    // 10030 collapses the strip and the rows move up; 10031 brings it back.
    LongRect before{}, after{};
    editor->GetBaseList()->GetFrame(&before);
    Rect inWindowBefore{}, inWindowAfter{};
    editor->GetBaseList()->FrameToWindowRect(&before, &inWindowBefore);
    editor->HandleCommand(CConcensusDoc::kCommandHideToolStrip);
    EXPECT_TRUE(editor->GetCurrentView()->IsCollapsed());
    editor->GetBaseList()->GetFrame(&after);
    editor->GetBaseList()->FrameToWindowRect(&after, &inWindowAfter);
    EXPECT_LT(inWindowAfter.top, inWindowBefore.top);
    editor->HandleCommand(CConcensusDoc::kCommandShowToolStrip);
    EXPECT_FALSE(editor->GetCurrentView()->IsCollapsed());

    // The window keeps room for the rows' five lines and the bars.
    const Rect limits = window->GetSizeLimits();
    EXPECT_EQ(limits.left, 235);
    EXPECT_GT(limits.top, 5 * 9 + 91);
}

// The print layouts: the bases view's first page places the names beside the rows and the ruler,
// consensus row and base map under them; the other pages leave the names out; the overview and
// the map print their pane alone on a 200 x 200 page, across and down.
TEST_F(ContigEditor, EachViewHasItsPrintLayout)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, "Contig layouts");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    using View = CConcensusDoc::View;
    CPrintLayoutSet* bases = editor->GetPrintLayout(View::kBases);
    ASSERT_NE(bases, nullptr);
    ASSERT_NE(bases->GetFirst(), nullptr);
    ASSERT_NE(bases->GetOther(), nullptr);
    ASSERT_NE(bases->GetFirst(), bases->GetOther());
    const CLayoutElement* names = bases->GetFirst()->FindPane(editor->GetNamesList());
    const CLayoutElement* rows = bases->GetFirst()->FindPane(editor->GetBaseList());
    const CLayoutElement* ruler = bases->GetFirst()->FindPane(editor->GetBaseNumberPane());
    const CLayoutElement* consensus = bases->GetFirst()->FindPane(editor->GetConsensusRow());
    const CLayoutElement* map = bases->GetFirst()->FindPane(editor->GetBaseMapPane());
    ASSERT_TRUE(names && rows && ruler && consensus && map);
    EXPECT_EQ(names->placement.left, 0);
    EXPECT_EQ(rows->placement.left, names->placement.right + 1);
    EXPECT_EQ(rows->placement.right, 400);
    EXPECT_LT(rows->placement.bottom, ruler->placement.top);
    EXPECT_LT(ruler->placement.bottom, consensus->placement.top);
    EXPECT_EQ(consensus->placement.bottom + 1, map->placement.top);
    EXPECT_EQ(map->placement.bottom, 400);
    EXPECT_TRUE(rows->splitAcross && rows->splitDown);
    EXPECT_FALSE(map->splitDown);
    EXPECT_EQ(bases->GetOther()->FindPane(editor->GetNamesList()), nullptr);
    ASSERT_NE(bases->GetOther()->FindPane(editor->GetBaseList()), nullptr);
    EXPECT_EQ(bases->GetOther()->FindPane(editor->GetBaseList())->placement.left, 0);

    for (const View view : {View::kOverview, View::kMap}) {
        CPrintLayoutSet* set = editor->GetPrintLayout(view);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetFirst(), set->GetOther());
        ASSERT_EQ(set->GetFirst()->Elements().size(), 1u);
        const CLayoutElement& element = *set->GetFirst()->Elements().front();
        EXPECT_EQ(element.placement.bottom, 200);
        EXPECT_EQ(element.placement.right, 200);
        EXPECT_EQ(element.splitAcross, view == View::kMap);
        EXPECT_TRUE(element.splitDown);
    }
    EXPECT_EQ(editor->GetPrintLayout(View::kOverview)->GetFirst()->Elements().front()->pane, editor->GetOverviewPane());
}

// The row heights: at least 17 pixels, doubled for the fragment rows and names (not the consensus
// row) while the confidence histogram is shown.
TEST_F(ContigEditor, RowsDoubleTheirHeightForTheConfidenceHistogram)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, "Contig row heights");
    const std::int32_t histogram = ThePreferenceTable().GetInteger("ConfidenceHistogram");
    for (const std::int32_t setting : {0, 1}) {
        ThePreferenceTable().SetInteger("ConfidenceHistogram", setting);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        SInt16 width = 0, rows = 0, names = 0, consensus = 0;
        editor->GetBaseList()->GetCellSize(&width, &rows);
        editor->GetNamesList()->GetCellSize(&width, &names);
        editor->GetConsensusRow()->GetCellSize(&width, &consensus);
        const SInt16 row = editor->GetRowHeight();
        EXPECT_GE(row, 17);
        EXPECT_EQ(rows, setting ? 2 * row : row) << setting;
        EXPECT_EQ(names, rows) << setting;
        EXPECT_EQ(consensus, row) << setting;
        editor->GetWindow()->Close();
    }
    ThePreferenceTable().SetInteger("ConfidenceHistogram", histogram);
}

// Rows that all fit in the view, standing below an empty row or two: revealing the last one again
// and again leaves them where they are (a step down past the bar's end used to turn into a step
// up, a little further each time, until the rows left the view).
TEST_F(ContigEditor, RevealingTheLastRowNeverScrollsTheRowsAway)
{
    Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}, {"ACGTAC", 4}}, "Contig reveal");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CBaseList& rows = *editor->GetBaseList();
    rows.SetFirstRow(-1);
    editor->GetNamesList()->SetFirstRow(-1);
    // As a change of the contig measures the bar again.
    editor->GetVerticalBar()->Calibrate();
    editor->GetVerticalBar()->ComputeValue();
    LongPoint before{};
    rows.GetCellPosition(&before);
    for (int time = 0; time < 5; ++time) {
        editor->SelectBase(contig->GetChild(3), 2);
        LongPoint now{};
        rows.GetCellPosition(&now);
        EXPECT_GE(now.v, before.v) << time;
        Rect cell{};
        EXPECT_TRUE(rows.GetCellRect(LongPoint{3, 6}, false, &cell)) << time;
    }
}

// Copy Picture (9970): the overview and the map put a picture of their pane on the emptied
// clipboard; the bases view copies nothing and leaves the clipboard as it was.
TEST_F(ContigEditor, CopyPictureCopiesTheCurrentViewsPane)
{
    Item contig = ContigOf({{"AAGAATTCAAGGATCCAA", 0}, {"GGATCCAAGAATTCTT", 10}}, "Contig picture");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(gClipboard, nullptr);
    Handle block = NewHandle(0);
    auto putText = [] {
        Handle text = NewHandle(4);
        std::copy_n("kept", 4, *text);
        gClipboard->PutScrapData(FOUR_CHAR_CODE("TEXT"), text);
        DisposeHandle(text);
    };
    gClipboard->ClearScrap();
    putText();
    EXPECT_FALSE(editor->CopyViewPicture()) << "the bases view has no picture";
    EXPECT_FALSE(gClipboard->GetScrapData(FOUR_CHAR_CODE("PICT"), block));
    EXPECT_TRUE(gClipboard->GetScrapData(FOUR_CHAR_CODE("TEXT"), block)) << "left as it was";

    for (const long view : {CConcensusDoc::kCommandShowOverview, CConcensusDoc::kCommandShowMap}) {
        editor->HandleCommand(view);
        putText();
        editor->HandleCommand(CConcensusDoc::kCommandCopyPicture);
        EXPECT_TRUE(gClipboard->GetScrapData(FOUR_CHAR_CODE("PICT"), block)) << view;
        EXPECT_GT(GetHandleSize(block), 0) << view;
        EXPECT_FALSE(gClipboard->GetScrapData(FOUR_CHAR_CODE("TEXT"), block)) << "the clipboard was emptied first: " << view;
    }
    DisposeHandle(block);
}

namespace {

struct NumberingCase {
    const char* name;
    bool reference;          // the first read is the contig's reference sequence
    bool consensusColumns;   // columns 5 and 6 selected in the consensus row, else in the second read
    SInt16 item;             // chosen from the Control-click menu
    std::string keys;        // typed into the base number dialog
    const char* alertAnswer; // the answer to the reference question, when it is asked
    std::vector<std::pair<std::int32_t, std::string>> labels; // contig column, its number afterwards
    bool changed;
};

} // namespace

// The base numbering's origin from the Control-click menu of a base selection: Number Bases from
// Here makes the first selected column base 1; Set Base Number... gives it the number typed (a
// negative number too, the numbers skipping 0); 0 is refused with a message; with a reference
// sequence the reference's numbering moves, after a question whose Cancel leaves it.
TEST_F(ContigEditor, TheBaseNumberingTakesItsOriginFromTheSelection)
{
    const std::vector<NumberingCase> cases = {
        {"BaseOneAtConsensusColumns", false, true, 3, "", nullptr, {{5, "1"}, {4, "-1"}, {6, "2"}, {0, "-5"}}, true},
        {"BaseOneAtAReadsBases", false, false, 2, "", nullptr, {{5, "1"}, {14, "10"}}, true},
        {"ATypedNumber", false, true, 4, "120\r", nullptr, {{5, "120"}, {7, "122"}, {3, "118"}}, true},
        {"ANegativeNumber", false, true, 4, "-5\r", nullptr, {{5, "-5"}, {9, "-1"}, {10, "1"}}, true},
        {"ZeroIsRefused", false, true, 4, "0\r", nullptr, {{5, "6"}, {0, "1"}}, false},
        {"TheDialogCancelled", false, true, 4, std::string(1, char(kEscapeCharCode)), nullptr, {{5, "6"}}, false},
        {"TheReferenceMovesAfterTheQuestion", true, true, 4, "40\r", "item 1", {{5, "40"}, {6, "41"}, {2, "37"}}, true},
        {"TheReferenceQuestionCancelled", true, true, 3, "", "item 2", {{5, "4"}, {2, "1"}}, false},
    };
    Platform::MenuHost host;
    host.popUpMenuSelect = &PopUpChoice::Choose;
    Platform::SetMenuHost(&host);
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ResetResponder();
        if (c.alertAnswer)
            Platform::AddResponderLine(std::string("standard alert -> ") + c.alertAnswer);
        Platform::AddResponderLine("always alert * -> item 1");
        Item contig = ContigOf({{"ACGTACGTACGTAC", 2}, {"TTACGTACGTACGTACGTAC", 0}, {"ACGTACGT", 6}},
                               std::string("Contig numbering ") + c.name);
        if (c.reference)
            contig->GetChild(1)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Pump();
        ASSERT_EQ(contig->GetPositionString(5, false), c.reference ? "4" : "6");
        if (c.consensusColumns)
            Press(*editor->GetConsensusRow(), LongPoint{1, 5}, LongPoint{1, 6});
        else
            Press(*editor->GetBaseList(), LongPoint{2, 5}, LongPoint{2, 6});
        ASSERT_EQ(editor->GetContigSelection()->GetKind(),
                  c.consensusColumns ? CContigSelection::kConsensus : CContigSelection::kFragmentBases);
        const std::size_t logged = Platform::ResponderLog().size();
        // The Control-click on the status line, then what the person types into the dialog.
        const Point where = MiddleOf(*editor->GetAgentPane());
        PopUpChoice::chosenItem = c.item;
        Platform::AdvanceVirtualClock(120);
        for (const EventKind what : {mouseDown, mouseUp}) {
            EventRecord event{};
            event.what = what;
            event.where = where;
            event.modifiers = controlKey;
            event.when = TickCount();
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        for (const char key : c.keys) {
            EventRecord event{};
            event.what = keyDown;
            event.message = UInt32(static_cast<unsigned char>(key)) | (key == kEscapeCharCode ? 53u << 8 : 0u);
            ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        }
        Pump();
        PopUpChoice::chosenItem = 0;
        EXPECT_EQ(PopUpChoice::shownMenu, c.consensusColumns ? 5013 : 5012);
        for (const auto& [column, label] : c.labels)
            EXPECT_EQ(contig->GetPositionString(column, false), label) << "column " << column;
        EXPECT_EQ(editor->GetStatusText() == "Origin base changed.", c.changed);
        EXPECT_EQ(LoggedSince(logged, "no base number 0"), c.keys == "0\r");
        EXPECT_EQ(LoggedSince(logged, "Consensus numbering is currently based on a reference sequence."), c.reference);
        if (c.reference && c.changed) {
            EXPECT_EQ(contig->GetChild(1)->GetPositionString(3, false), "40") << "the reference's own numbering";
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
    Platform::SetMenuHost(nullptr);
}

namespace {

// What the printed pages say, read from the PDF the print dialog was answered with; empty when no
// file was written.
std::string PrintedText(const std::string& path)
{
    if (!std::filesystem::exists(path))
        return {};
    const TestSupport::ProgramRun text = TestSupport::RunProgram({"pdftotext", "-layout", path, "-"});
    EXPECT_EQ(text.status, 0) << text.errors;
    return text.output;
}

} // namespace

// Print (Command-P) prints the current view: the bases view after its question, which a Cancel
// leaves to be asked again and an agreement settles for the rest of the run, with the names on
// the first page and the ruler, the consensus row and the base map under the rows (each of their
// pages once started from an empty row 0, which left the one-row panes blank on paper); the overview and the restriction map without a question, the overview's moving
// frame going on afterwards.
TEST_F(ContigEditor, PrintPrintsTheCurrentView)
{
    Item contig = ContigOf({{"AAGAATTCAAGGATCCAAGT", 0}, {"GGATCCAAGAATTCTTGACC", 10}}, "Contig printed");
    contig->GetChild(1)->Rename("forward-read", false);
    contig->GetChild(2)->Rename("reverse-read", false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    const std::string folder = testing::TempDir() + "contig-printing-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    struct PrintCase {
        const char* name;
        long view;
        const char* cautionAnswer; // the answer to alert 2830; null when it must not be asked
        bool printed;
        std::vector<std::string> texts;
    };
    const std::vector<PrintCase> cases = {
        {"BasesCancelled", CConcensusDoc::kCommandShowBases, "item 2", false, {}},
        {"BasesAgreed", CConcensusDoc::kCommandShowBases, "item 1", true,
         {"Contig printed", "forward-read", "reverse-read", "AAGAATTCAAGGATCCAAGWATTCTTGACC", "10"}},
        {"BasesWithoutAskingAgain", CConcensusDoc::kCommandShowBases, nullptr, true, {"forward-read"}},
        {"Overview", CConcensusDoc::kCommandShowOverview, nullptr, true, {"Contig printed", "forward-read"}},
        {"RestrictionMap", CConcensusDoc::kCommandShowMap, nullptr, true, {"Contig printed"}},
    };
    int round = 0;
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor->HandleCommand(c.view);
        Pump();
        const std::string printed = folder + "/" + c.name + std::to_string(++round) + ".pdf";
        Platform::ResetResponder();
        Platform::AddResponderLine("print dialog -> " + printed);
        if (c.cautionAnswer)
            Platform::AddResponderLine(std::string("alert 2830 -> ") + c.cautionAnswer);
        const std::size_t logged = Platform::ResponderLog().size();
        TypeKey(*app, 'p', cmdKey);
        EXPECT_EQ(LoggedSince(logged, "alert 2830"), c.cautionAnswer != nullptr);
        const std::string text = PrintedText(printed);
        EXPECT_EQ(!text.empty(), c.printed) << text;
        for (const std::string& expected : c.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
        if (c.view == CConcensusDoc::kCommandShowOverview && editor->GetOverviewPane()->GetAnimation()) {
            EXPECT_FALSE(editor->GetOverviewPane()->GetAnimation()->IsStopped()) << "the frame moves again";
        }
        if (const char* where = std::getenv("RW_SCREENSHOT_DIR"); where && c.printed)
            std::filesystem::copy_file(printed, std::string(where) + "/contig-editor-printed-" + c.name + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(folder);
}

namespace {

// What a printed page draws, played back into a port of its own.
std::vector<Platform::DrawOp> OpsOf(PicHandle page)
{
    Platform::RecordingCanvas canvas;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    GrafPort port;
    OpenPort(&port);
    port.canvas = &canvas;
    const Rect frame = (**page).picFrame;
    PortSize(frame.right, frame.bottom);
    RectRgn(port.visRgn, &frame);
    ClipRect(&frame);
    DrawPicture(page, &frame);
    ClosePort(&port);
    SetPort(saved);
    return canvas.ops;
}

} // namespace

// On paper the bases view shades every third row and every tenth column: each band is a
// PostScript rectangle between picture comments 190 and 191; the screen gets none.
TEST_F(ContigEditor, PrintedBasesAreShadedInBands)
{
    EXPECT_EQ(CBaseDisplayPane::PrintBandText(Rect{20, 10, 37, 30}),
              "newpath  10 20  moveto  30 20  lineto  30 37  lineto  10 37  lineto  10 20  lineto  closepath .98 setgray fill \r");
    Item contig = ContigOf({{std::string(25, 'A'), 0}, {std::string(25, 'C'), 0}, {std::string(25, 'G'), 0}, {std::string(25, 'T'), 0}},
                           "Contig banded");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    Platform::RecordingCanvas shown;
    Platform::SetScreenCanvas(&shown);
    editor->GetBaseList()->InvalidateFrame();
    Pump();
    Platform::SetScreenCanvas(&screen);
    EXPECT_EQ(shown.count(Platform::DrawKind::Comment), 0u) << "no bands on the screen";

    Platform::ResetResponder();
    Platform::AddResponderLine("print dialog -> ok");
    Platform::AddResponderLine("always alert * -> item 1");
    const std::size_t documents = Platform::PrintedDocuments().size();
    TypeKey(*app, 'p', cmdKey);
    ASSERT_EQ(Platform::PrintedDocuments().size(), documents + 1) << "Command-P printed";
    SInt16 cellWidth = 0, cellHeight = 0;
    editor->GetBaseList()->GetCellSize(&cellWidth, &cellHeight);
    int rowBands = 0, columnBands = 0;
    std::vector<SInt16> kinds;
    const std::vector<PicHandle> pages = Platform::PrintedDocuments().back();
    for (PicHandle page : pages)
        for (const Platform::DrawOp& op : OpsOf(page)) {
            if (op.kind != Platform::DrawKind::Comment || op.mode < 190 || op.mode > 192)
                continue;
            kinds.push_back(op.mode);
            if (op.mode != 192)
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            ASSERT_EQ(std::sscanf(op.text.c_str(), "newpath %d %d moveto %d %*d lineto %*d %d", &left, &top, &right, &bottom), 4)
                << op.text;
            EXPECT_NE(op.text.find(" closepath .98 setgray fill \r"), std::string::npos) << op.text;
            rowBands += bottom - top == cellHeight && right - left > cellWidth;
            columnBands += right - left == cellWidth && bottom - top > cellHeight;
        }
    ASSERT_FALSE(kinds.empty()) << "bands on paper";
    for (std::size_t k = 0; k + 2 < kinds.size(); k += 3)
        EXPECT_EQ(std::vector<SInt16>(kinds.begin() + std::ptrdiff_t(k), kinds.begin() + std::ptrdiff_t(k + 3)),
                  (std::vector<SInt16>{190, 192, 191}));
    EXPECT_GE(rowBands, 2) << "rows 1 and 4";
    EXPECT_GE(columnBands, 2) << "columns 10 and 20";
    static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
}

namespace {

struct DrawnMarks {
    std::vector<std::string> texts;
    int inverted = 0;      // highlighted rectangles (a selected read's name)
    int thickLines = 0;    // lines drawn with a 2-pixel pen (the read holding the selected bases)
    int patternFrames = 0; // frames drawn through a pattern (the visible stretch's moving frame)
};

DrawnMarks MarksOf(const std::vector<Platform::DrawOp>& ops)
{
    DrawnMarks marks;
    const Pattern solid{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    for (const Platform::DrawOp& op : ops) {
        if (op.kind == Platform::DrawKind::Text)
            marks.texts.push_back(op.text);
        marks.inverted += op.kind == Platform::DrawKind::InvertRect;
        marks.thickLines += op.kind == Platform::DrawKind::Line && op.penSize.h == 2;
        marks.patternFrames += op.kind == Platform::DrawKind::FrameRect && std::memcmp(&op.pattern, &solid, sizeof solid) != 0;
    }
    return marks;
}

std::size_t Occurrences(const std::vector<std::string>& texts, const std::string& text)
{
    return std::size_t(std::count(texts.begin(), texts.end(), text));
}

// Draws the pane as its window would, into a recording of its own; the screen is `screen` again
// afterwards.
std::vector<Platform::DrawOp> ScreenOpsOf(COverviewPane& pane, Platform::Canvas& screen)
{
    Platform::RecordingCanvas canvas;
    Platform::SetScreenCanvas(&canvas);
    pane.Prepare();
    Rect all{-32000, -32000, 32000, 32000};
    pane.Draw(&all);
    Platform::SetScreenCanvas(&screen);
    return canvas.ops;
}

// A reading-frame map that cannot be drawn (a damaged item, say).
void FailingReadingFrames(CPersistentAlignment&, const Rect&, const LongRect&, const Rect*, std::array<Rect, 3>*)
{
    throw std::runtime_error("the reading frames cannot be drawn");
}

} // namespace

// The overview prints laid out for the page, not for its window: forty reads that leave the
// window's rows too low for their names fit the page with every name on it, on one page (the
// rows' share once left the legend's last pixels to a second page); without fit-to-window they run
// on over two pages at full height. The selection's
// highlighted name, the thick read of the selected bases and the visible stretch's frame stay on
// the screen. Afterwards the window's layout is back.
TEST_F(ContigEditor, TheOverviewPrintsLaidOutForThePage)
{
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int k = 0; k < 40; ++k)
        reads.push_back({"ACGTACGTTTGACCAGGTACCAACGT", 3 * k});
    Item contig = ContigOf(reads, "Contig overview printed");
    std::vector<std::string> names;
    for (int k = 1; k <= 40; ++k) {
        names.push_back("read-" + std::to_string(100 + k).substr(1));
        contig->GetChild(k)->Rename(names.back(), false);
        if (k % 2 == 0)
            contig->GetChild(k)->GetData()->GetDBRecord()->SetComplemented(1);
    }
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    COverviewPane& overview = *editor->GetOverviewPane();
    CContigSelection& selection = *editor->GetContigSelection();
    const std::uint16_t fitted = COverviewPane::kShowNames | COverviewPane::kShowLegend | COverviewPane::kFitToWindow;
    const struct {
        const char* name;
        std::uint16_t options;
        bool rowSelected; // else the bases 5 to 8 of the first read
        std::size_t pages;
        bool namesOnScreen;
    } cases[] = {
        {"FittedWithARowSelected", fitted, true, 1, false},
        {"FittedWithBasesSelected", fitted, false, 1, false},
        {"RunningOnWithARowSelected", COverviewPane::kShowNames | COverviewPane::kShowLegend, true, 2, true},
        {"RunningOnWithBasesSelected", COverviewPane::kShowNames | COverviewPane::kShowLegend, false, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        overview.SetOptions(c.options);
        editor->DeselectAll();
        if (c.rowSelected) {
            selection.SelectRow(contig->GetChild(1));
            selection.RowSelectionChanged();
        } else {
            selection.SelectRange(contig->GetChild(1), 5, 8);
        }
        const SInt16 screenRowHeight = overview.GetRowHeight();
        const DrawnMarks shown = MarksOf(ScreenOpsOf(overview, screen));
        EXPECT_EQ(Occurrences(shown.texts, "read-02") > 0, c.namesOnScreen) << "row height " << screenRowHeight;
        EXPECT_GT(shown.patternFrames, 0) << "the visible stretch is framed on the screen";
        // Rows too low for names show no name to highlight.
        EXPECT_EQ(shown.inverted > 0, c.rowSelected && c.namesOnScreen) << "the selected read's name on the screen";
        EXPECT_EQ(shown.thickLines > 0, !c.rowSelected) << "the read of the selected bases on the screen";

        Platform::ResetResponder();
        // The pages as a PDF to look at when asked for.
        const char* where = std::getenv("RW_SCREENSHOT_DIR");
        Platform::AddResponderLine(where ? "print dialog -> " + std::string(where) + "/contig-overview-printed-" + c.name + ".pdf"
                                         : std::string("print dialog -> ok"));
        const std::size_t documents = Platform::PrintedDocuments().size();
        TypeKey(*app, 'p', cmdKey);
        ASSERT_EQ(Platform::PrintedDocuments().size(), documents + 1) << "Command-P printed";
        const std::vector<PicHandle> pages = Platform::PrintedDocuments().back();
        EXPECT_EQ(pages.size(), c.pages);
        DrawnMarks paper;
        for (PicHandle page : pages) {
            const DrawnMarks marks = MarksOf(OpsOf(page));
            paper.texts.insert(paper.texts.end(), marks.texts.begin(), marks.texts.end());
            paper.inverted += marks.inverted;
            paper.thickLines += marks.thickLines;
            paper.patternFrames += marks.patternFrames;
        }
        // A name that the page's edge cuts shows on both pages.
        for (const std::string& name : names)
            if (c.pages == 1)
                EXPECT_EQ(Occurrences(paper.texts, name), 1u) << name;
            else
                EXPECT_GE(Occurrences(paper.texts, name), 1u) << name;
        EXPECT_EQ(Occurrences(paper.texts, "Contig overview printed"), c.pages) << "the title on every page";
        EXPECT_EQ(paper.inverted, 0) << "no highlighted name on paper";
        EXPECT_EQ(paper.thickLines, 0) << "no thick read on paper";
        EXPECT_EQ(paper.patternFrames, 0) << "no visible-stretch frame on paper";
        EXPECT_EQ(overview.GetRowHeight(), screenRowHeight) << "the window's layout is back";
        EXPECT_TRUE(EmptyRect(&overview.GetPrintPageRect()));
    }
}

// A drawing error on the screen is reported once, however often the pane is drawn; on paper it
// stops the print job, which the print command reports, and the screen's report is not repeated.
TEST_F(ContigEditor, AnOverviewDrawingErrorIsReportedOnceOnScreenAndByThePrintCommand)
{
    Item contig = ContigOf({{"ACGTACGTTTGACCAGGTACCA", 0}, {"TTGACCAGGTACCAACGTAC", 8}}, "Contig overview failing");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    Pump();
    COverviewPane& overview = *editor->GetOverviewPane();
    const OverviewReadingFrameDrawer previous = InstallOverviewReadingFrameDrawer(&FailingReadingFrames);
    overview.SetOptions(std::uint16_t(overview.GetOptions() | COverviewPane::kShowReadingFrames));
    const std::string onScreen = "An error occurred while reading the project's items.", onPaper = "An error occurred while printing.";
    const auto reports = [](const std::string& text) {
        return std::count_if(Platform::ResponderLog().begin(), Platform::ResponderLog().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1");
    (void)ScreenOpsOf(overview, screen);
    (void)ScreenOpsOf(overview, screen);
    EXPECT_EQ(reports(onScreen), 1) << "once";
    Platform::AddResponderLine("print dialog -> ok");
    TypeKey(*app, 'p', cmdKey);
    EXPECT_EQ(reports(onPaper), 1) << "the print command reported it";
    EXPECT_EQ(reports(onScreen), 1) << "not reported as a screen error";
    InstallOverviewReadingFrameDrawer(previous);
    EXPECT_TRUE(EmptyRect(&overview.GetPrintPageRect()));
}

// Random edits through the keyboard and the mouse on a contig of a project: a press selects bases
// of a read or consensus columns, then Delete, Backspace and Option-Backspace delete, Tab and
// Option-Tab insert gaps, a typed letter replaces or (in the insert mode) is inserted, an
// Option-drag slides bases, and Command-Z undoes and redoes some of them. After every step the
// consensus equals a full recomputation and undo and redo give back exactly the contig before and
// after; at the end the project is saved, closed and opened again, and holds the contig as the
// editor left it, its stored consensus still a full recomputation.
TEST_F(ContigEditor, RandomKeyEditsKeepTheConsensusAndSurviveReopening)
{
    const std::string folder = testing::TempDir() + "contig-key-edits-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/edits.rwp";
    // Creating and opening a project makes it the current database; the other tests' items live
    // in the scratch one, made current again however this test ends.
    struct ScratchAgain {
        ~ScratchAgain() { ScratchProjectDatabase()->MakeCurrent(); }
    } scratchAgain;
    auto* project = new CHXNeoDatabase(3);
    HXCounted<CHXNeoDatabase> holdProject = HXCounted<CHXNeoDatabase>::Adopt(project);
    project->Create();
    std::unique_ptr<CNeoDBProjectHeader> header = project->NewProjectHeaderRecord();
    header->Store(*project);
    Item root = Item::Adopt(new CPersistentAlignment(project, ItemKind::kFolder, true));
    root->GetData()->GetDBRecord()->SetProjectRoot(true);
    header->AddRelated(RecordRelation::kRootFolder, root->GetData()->GetDBRecord());
    std::mt19937 random(4711);
    const std::string letters = "ACGT:";
    Item contig = Item::Adopt(new CPersistentAlignment(project, ItemKind::kContig, true));
    contig->Rename("Contig key edits", false);
    for (const auto& [length, offset] : std::vector<std::pair<int, std::int32_t>>{{28, 0}, {16, 5}, {20, 12}, {12, 3}}) {
        std::string read;
        for (int k = 0; k < length; ++k)
            read.push_back(letters[std::size_t(random() % (k == 0 || k == length - 1 ? 4 : 5))]);
        contig->AddChild(Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(project, read, offset).Get())).Get(), 100000,
                         false);
    }
    (void)contig->GetChildExtent();
    contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
    root->AppendChild(contig.Get(), false, true);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseList& rows = *editor->GetBaseList();
    CContigSelection& selection = *editor->GetContigSelection();
    std::vector<int> made(8, 0);
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::int32_t length = contig->GetData()->GetStoredLength(false);
        const std::int32_t row = std::int32_t(random() % 5); // 0: the consensus row
        std::int32_t from = 0, to = 0;
        if (row == 0) {
            from = std::int32_t(random() % std::uint32_t(length));
            to = std::min(length - 1, from + std::int32_t(random() % 3));
            rows.ScrollToCell(LongPoint{1, from}, true);
            Press(*editor->GetConsensusRow(), LongPoint{1, from}, LongPoint{1, to});
        } else {
            CPersistentAlignmentData& data = *contig->GetChild(row)->GetData();
            from = data.GetOffset() + std::int32_t(random() % std::uint32_t(data.GetStoredLength(false)));
            to = std::min(data.GetOffset() + data.GetStoredLength(false) - 1, from + std::int32_t(random() % 3));
            rows.ScrollToCell(LongPoint{1, from}, true);
            Press(rows, LongPoint{row, from}, LongPoint{row, to});
        }
        if (selection.GetKind() < CContigSelection::kFragmentBases)
            continue;
        const ContigState before = StateOf(*contig);
        CTask* undoBefore = app->GetUndoTask();
        const int operation = int(random() % 8);
        editor->HandleCommand(operation == 6 ? CConcensusDoc::kCommandEditModeInsert : CConcensusDoc::kCommandEditModeReplace);
        switch (operation) {
        case 0: TypeKey(*app, char(kDeleteCharCode)); break;
        case 1: TypeKey(*app, char(kBackspaceCharCode)); break;
        case 2: TypeKey(*app, char(kBackspaceCharCode), optionKey); break;
        case 3: TypeKey(*app, char(kTabCharCode)); break;
        case 4: TypeKey(*app, char(kTabCharCode), optionKey); break;
        case 5:
        case 6: TypeKey(*app, "acgt"[random() % 4]); break;
        default:
            if (row != 0) {
                CPersistentAlignmentData& data = *contig->GetChild(row)->GetData();
                const std::int32_t release = data.GetOffset() + std::int32_t(random() % std::uint32_t(data.GetStoredLength(false)));
                rows.ScrollToCell(LongPoint{1, release}, true);
                Press(rows, LongPoint{row, from}, LongPoint{row, release}, optionKey);
            }
            break;
        }
        ASSERT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig)) << "operation " << operation;
        const ContigState after = StateOf(*contig);
        if (app->GetUndoTask() == undoBefore || after == before)
            continue;
        ++made[std::size_t(operation)];
        if (random() % 3 == 0) {
            TypeKey(*app, 'z', cmdKey);
            ASSERT_EQ(StateOf(*contig), before) << "undo of operation " << operation;
            ASSERT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig)) << "undo of operation " << operation;
            if (random() % 2 == 0) {
                TypeKey(*app, 'z', cmdKey);
                ASSERT_EQ(StateOf(*contig), after) << "redo of operation " << operation;
            }
        }
    }
    for (int operation = 0; operation < 7; ++operation)
        EXPECT_GT(made[std::size_t(operation)], 0) << "operation " << operation << " never changed the contig";
    editor->HandleCommand(CConcensusDoc::kCommandEditModeReplace);
    const ContigState last = StateOf(*contig);
    static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    app->SetUndoTask(nullptr);

    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec); // the file does not exist yet
    ASSERT_TRUE(project->Save(&spec));
    contig = Item();
    root = Item();
    header.reset();
    project->Close();
    holdProject = HXCounted<CHXNeoDatabase>();

    auto* reopened = new CHXNeoDatabase(3);
    HXCounted<CHXNeoDatabase> holdReopened = HXCounted<CHXNeoDatabase>::Adopt(reopened);
    bool readOnly = false;
    reopened->Open(spec, readOnly, false);
    auto storedHeader = reopened->FindProjectHeaderRecord();
    ASSERT_TRUE(storedHeader);
    auto tree = HXCounted<CPersistentAlignmentData>::Adopt(
        CPersistentAlignmentData::LoadTree(reopened, reopened->FindRootAlignmentRecord(*storedHeader)));
    ASSERT_EQ(tree->GetChildCount(), 1);
    Item loaded = Item::Adopt(CPersistentAlignment::CreateItemForData(tree->GetChildData(1)));
    ASSERT_EQ(loaded->CountChildren(), std::int32_t(last.codes.size()));
    EXPECT_EQ(StateOf(*loaded), last) << "the reopened contig";
    EXPECT_EQ(loaded->GetData()->GetKeptBases(), FullConsensus(*loaded)) << "the stored consensus";
    loaded = Item();
    tree = HXCounted<CPersistentAlignmentData>();
    reopened->Close();
    std::filesystem::remove_all(folder);
}

namespace {

// While a save dialog is up: whether every overview frame stood still.
struct ExportWatch {
    static inline std::vector<COverviewAnimation*> animations;
    static inline std::vector<bool> stoppedWhileAsked;
    static std::optional<std::string> Answer(const Platform::HostQuestion&)
    {
        bool all = !animations.empty();
        for (COverviewAnimation* animation : animations)
            all = all && animation->IsStopped();
        stoppedWhileAsked.push_back(all);
        return std::string("cancel");
    }
};

} // namespace

// The overview frames of every open editor stand still around long operations: stopping and
// starting them by hand (an unknown action changes nothing), and while the exports of the
// overview and of the contig's consensus wait for their file.
TEST_F(ContigEditor, LongOperationsStopTheOverviewFramesOfEveryEditor)
{
    Item first = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, "Contig timers one");
    Item second = ContigOf({{"TTGACCATGGAA", 0}, {"ACCATG", 3}}, "Contig timers two");
    std::vector<CConcensusDoc*> editors = {Open(*first), Open(*second)};
    ExportWatch::animations.clear();
    for (CConcensusDoc* editor : editors) {
        ASSERT_NE(editor, nullptr);
        editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
        Pump();
        ASSERT_NE(editor->GetOverviewPane()->GetAnimation(), nullptr);
        ExportWatch::animations.push_back(editor->GetOverviewPane()->GetAnimation());
    }
    auto stopped = [&] {
        std::vector<bool> states;
        for (COverviewAnimation* animation : ExportWatch::animations)
            states.push_back(animation->IsStopped());
        return states;
    };
    const std::vector<std::pair<std::int32_t, std::vector<bool>>> actions = {
        {1, {true, true}}, {7, {true, true}}, {0, {false, false}}, {-1, {false, false}}};
    for (const auto& [action, expected] : actions) {
        EXPECT_EQ(SuspendContigEditorTimers(action), 0) << action;
        EXPECT_EQ(stopped(), expected) << "action " << action;
    }
    // The exports ask for their file with the frames standing still, which move again afterwards.
    // The overview's export asks the person for its file with the frames standing still; they
    // move again afterwards, and after the consensus export's options were cancelled (Escape).
    Platform::ResetResponder();
    Platform::SetHostAnswerer(&ExportWatch::Answer);
    ExportWatch::stoppedWhileAsked.clear();
    editors[0]->GetOverviewPane()->HandleCommand(COverviewPane::cmdExportOverview);
    Platform::SetHostAnswerer(nullptr);
    EXPECT_EQ(ExportWatch::stoppedWhileAsked, (std::vector<bool>{true})) << "asked once, the frames still";
    EXPECT_EQ(stopped(), (std::vector<bool>{false, false}));
    SuspendContigEditorTimers(1);
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = UInt32(kEscapeCharCode) | (53u << 8);
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    editors[1]->HandleCommand(19001);
    EXPECT_EQ(stopped(), (std::vector<bool>{false, false}));
}

// A Control-click menu choice reaches the editor; the space bar never types. What it repeats is
// the application's to remember (its tests drive that); the framework alone remembers nothing,
// so here the selection stays where the choice left it and the status lines name nothing.
TEST_F(ContigEditor, TheSpaceBarNeverTypesAndTheControlClickChoiceRuns)
{
    Item contig = ContigOf({{"ACGTACGTACGTAC", 0}, {"CGTACGTAC", 1}}, "Contig space bar");
    Item other = ContigOf({{"TTGACCATGG", 0}, {"GACCAT", 2}}, "Contig space bar other");
    CConcensusDoc* otherEditor = Open(*other);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(otherEditor, nullptr);
    Pump();
    CContigSelection& selection = *editor->GetContigSelection();
    for (const std::int32_t column : {3, 9, 12}) {
        std::uint8_t conflict = std::uint8_t(contig->GetData()->GetBaseAt(column, false) | 0xC0);
        ASSERT_TRUE(contig->GetData()->WriteBases(&conflict, column, 1, false));
    }
    const ContigState before = StateOf(*contig);
    auto selectedColumn = [&] {
        CPersistentAlignment* item = nullptr;
        std::int32_t first = -1, last = -1;
        (void)selection.GetBaseSelection(&item, &first, &last);
        return item == contig.Get() && first == last ? first : -1;
    };
    Press(*editor->GetConsensusRow(), LongPoint{1, 0}, LongPoint{1, 0});
    // Next Conflict from the Control-click menu of consensus columns, its sixth item.
    Platform::MenuHost host;
    host.popUpMenuSelect = &PopUpChoice::Choose;
    Platform::SetMenuHost(&host);
    PopUpChoice::chosenItem = 6;
    Platform::AdvanceVirtualClock(120);
    MouseThrough(MiddleOf(*editor->GetAgentPane()), {}, controlKey);
    PopUpChoice::chosenItem = 0;
    Platform::SetMenuHost(nullptr);
    EXPECT_EQ(PopUpChoice::shownMenu, 5013);
    EXPECT_EQ(selectedColumn(), 3);
    struct SpaceCase {
        const char* name;
        EventModifiers modifiers;
        std::int32_t column;
    };
    const std::vector<SpaceCase> presses = {{"Space", 0, 3}, {"ShiftSpace", shiftKey, 3}};
    for (const SpaceCase& c : presses) {
        SCOPED_TRACE(c.name);
        TypeKey(*app, ' ', c.modifiers);
        EXPECT_EQ(selectedColumn(), c.column);
        EXPECT_EQ(editor->GetAgentPane()->GetMessage(), "");
        EXPECT_EQ(otherEditor->GetAgentPane()->GetMessage(), "");
    }
    EXPECT_EQ(StateOf(*contig), before) << "the space bar typed nothing";
}

namespace {

// A key held down: its first press, then the repeats the keyboard sends while it stays down.
void HoldKey(CApplication& application, char character, int repeats, EventModifiers repeatModifiers = 0)
{
    for (int k = 0; k <= repeats; ++k) {
        EventRecord key{};
        key.what = k == 0 ? keyDown : autoKey;
        key.message = static_cast<unsigned char>(character);
        key.modifiers = k == 0 ? 0 : repeatModifiers;
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        for (int step = 0; step < 20; ++step)
            application.ProcessOneEvent();
    }
}

} // namespace

// A held key goes on doing what its press did: the right arrow walks a base selection along its
// read, a held Delete goes on deleting, a held letter goes on typing and moving on; the repeats
// that come with the command key held do nothing.
TEST_F(ContigEditor, AHeldKeyRepeatsOnTheRows)
{
    struct HeldCase {
        const char* name;
        char key;
        EventModifiers modifiers;
        std::int32_t editMode;
        std::string rowAfter;
        std::int32_t selectedStart;
    };
    const std::vector<HeldCase> cases = {
        {"RightArrowWalks", char(kRightArrowCharCode), 0, 0, "ACGTACGTACGT", 6},
        {"CommandRepeatsNothing", char(kRightArrowCharCode), cmdKey, 0, "ACGTACGTACGT", 4},
        // Forward delete keeps the later bases where they stand: the three bases go and the
        // earlier ones close up from the left (the rows then start at column 0 again).
        {"DeleteGoesOnDeleting", char(kDeleteCharCode), 0, 0, " ACGGTACGT", 4},
        {"TypingGoesOnAndMovesOn", 'c', 0, 1, "ACGCCCGTACGT", 6},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf({{"ACGTACGTACGT", 0}, {"GTACGTAC", 2}}, std::string("Contig held ") + c.name);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Pump();
        editor->HandleCommand(CConcensusDoc::kCommandEditModeReplace + c.editMode);
        Press(*editor->GetBaseList(), LongPoint{1, 3}, LongPoint{1, 3});
        HoldKey(*app, c.key, 2, c.modifiers);
        EXPECT_EQ(RowText(*contig->GetChild(1)), c.rowAfter);
        EXPECT_EQ(std::get<1>(SelectedRange(*editor)), c.selectedStart);
        EXPECT_EQ(contig->GetData()->GetKeptBases(), FullConsensus(*contig));
        editor->HandleCommand(CConcensusDoc::kCommandEditModeReplace);
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
}

// Other windows show a place in the editor: a consensus column, a column of a read (the consensus
// column when the read does not reach it), or a position of the contig's numbering; the bases
// view comes forward with the place selected, and the reference sequence's row in sight when
// the place is the contig's.
TEST_F(ContigEditor, OtherWindowsShowAPlaceInTheEditor)
{
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int k = 0; k < 40; ++k)
        reads.emplace_back("ACGTACGTACGTACGTACGT", k % 5);
    Item contig = ContigOf(reads, "Contig places");
    CPersistentAlignment* reference = contig->GetChild(40);
    reference->SetAsReference(true, false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CPersistentAlignment* read = contig->GetChild(3); // columns 3 to 22
    struct PlaceCase {
        const char* name;
        std::function<void()> go;
        CPersistentAlignment* item;
        std::int32_t column;
        std::int16_t kind;
        bool referenceInSight;
    };
    const std::vector<PlaceCase> cases = {
        {"AConsensusColumn", [&] { editor->GoToConsensusColumn(7); }, contig.Get(), 7, CContigSelection::kConsensus, true},
        {"AReadsColumn", [&] { editor->GoToColumnInItem(10, read); }, read, 10, CContigSelection::kFragmentBases, false},
        {"BeforeTheReadTheConsensus", [&] { editor->GoToColumnInItem(1, read); }, contig.Get(), 1, CContigSelection::kConsensus, true},
        {"ThePositionOfTheNumbering", [&] { editor->GoToPosition(contig->GetData()->GetPosition(12), nullptr); }, contig.Get(),
         12, CContigSelection::kConsensus, true},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
        editor->GetBaseList()->ScrollToCell(LongPoint{1, 0}, false);
        c.go();
        EXPECT_TRUE(editor->IsBasesViewCurrent());
        CPersistentAlignment* item = nullptr;
        std::int32_t first = -1, last = -1;
        ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&item, &first, &last));
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.column, c.column));
        EXPECT_EQ(editor->GetContigSelection()->GetKind(), c.kind);
        CBaseList& rows = *editor->GetBaseList();
        LongPoint position{};
        rows.GetCellPosition(&position);
        const bool inSight = position.v <= 40 && rows.LastVisibleRow() >= 40;
        if (c.referenceInSight)
            EXPECT_TRUE(inSight) << "rows " << position.v << " to " << rows.LastVisibleRow();
        else
            EXPECT_FALSE(inSight) << "the read's row is shown, not the reference's";
    }
}

// A feature dialog's notice that a read's feature changed: when none of its bases (and three
// either side) are in sight the rows scroll to put its first base (less three) at the left, and
// the read's row comes into sight; a plain change notice moves nothing.
TEST_F(ContigEditor, AChangedFeatureOfAReadComesIntoSight)
{
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int k = 0; k < 39; ++k)
        reads.emplace_back("ACGTACGTACGTACGTACGT", 0);
    std::string longRead;
    for (int k = 0; k < 1000; ++k)
        longRead += "ACGT"[k % 4];
    reads.emplace_back(longRead, 10);
    Item contig = ContigOf(reads, "Contig feature notices");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseList& rows = *editor->GetBaseList();
    CPersistentAlignment* first = contig->GetChild(1);
    CPersistentAlignment* last = contig->GetChild(40); // columns 10 to 1009
    struct NoticeCase {
        const char* name;
        CPersistentAlignment* read;
        std::int32_t shownColumn; // the left column before the notice
        std::int32_t start, end;
        bool feature;
        std::int32_t leftAfter;
        bool rowInSight;
    };
    const std::vector<NoticeCase> cases = {
        {"InSightStays", last, 0, 0, 4, true, 0, true},
        {"RightOfSight", last, 0, 500, 509, true, 507, true},
        {"LeftOfSight", last, 700, 0, 2, true, 7, true},
        {"NearTheFirstColumn", first, 700, 2, 3, true, 2, true},
        {"APlainChangeMovesNothing", last, 0, 500, 509, false, 0, false},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.name);
        rows.ScrollToCell(LongPoint{c.read == first ? 20 : 1, c.shownColumn}, false);
        const std::int32_t range[2] = {c.start, c.end};
        ChangeNotice notice;
        notice.item = c.read;
        if (c.feature) {
            notice.kind = NoticeTag::kFeatureKind;
            notice.tag = NoticeTag::kModified;
            notice.featureRange = range;
        }
        c.read->BroadcastChange(ChangeCode::kContents, nullptr, &notice);
        LongPoint position{};
        rows.GetCellPosition(&position);
        EXPECT_EQ(position.h, c.leftAfter);
        const std::int32_t row = contig->IndexOfChild(*c.read);
        EXPECT_EQ(position.v <= row && row <= rows.LastVisibleRow(), c.rowInSight) << "rows " << position.v << " to " << rows.LastVisibleRow();
    }
}

namespace {

// While the feature editor runs its own loop: what the ruler numbers, then Return (Done) to
// close it.
class FeatureEditorWatch : public CChore {
public:
    explicit FeatureEditorWatch(CBaseNumPane& ruler) : ruler_(ruler) {}
    void Perform(long*) override
    {
        if (seen_)
            return;
        seen_ = true;
        numbered = ruler_.GetNumberingItem();
        EventRecord done{};
        done.what = keyDown;
        done.message = UInt32(kReturnCharCode);
        (void)Platform::PostEventRecord(done);
    }
    CPersistentAlignment* numbered = nullptr;

private:
    CBaseNumPane& ruler_;
    bool seen_ = false;
};

} // namespace

// Edit Features... (3600) opens the feature editor on the read whose bases are selected, the
// ruler numbering the read's own bases while it runs and the contig's again afterwards; nothing
// opens without a read's bases or row selected. 10038 turns the overview's reading frames on and
// off.
TEST_F(ContigEditor, EditFeaturesNumbersTheRulerByTheRead)
{
    Item contig = ContigOf({{"ACGTACGTACGTAC", 0}, {"CGTACGTAC", 4}}, "Contig features");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseNumPane& ruler = *editor->GetBaseNumberPane();
    Press(*editor->GetBaseList(), LongPoint{2, 6}, LongPoint{2, 8});
    FeatureEditorWatch watch(ruler);
    app->AddIdleChore(&watch);
    editor->HandleCommand(3600);
    app->RemoveIdleChore(&watch);
    EXPECT_EQ(watch.numbered, contig->GetChild(2)) << "the read's numbering while its features are edited";
    EXPECT_EQ(ruler.GetNumberingItem(), contig.Get()) << "the contig's numbering again afterwards";
    // Consensus columns hold no read: nothing opens, the ruler stays.
    editor->GetContigSelection()->SelectConsensusRange(2, 3);
    editor->HandleCommand(3600);
    EXPECT_EQ(ruler.GetNumberingItem(), contig.Get());

    editor->HandleCommand(CConcensusDoc::kCommandShowOverview);
    const std::uint16_t options = editor->GetOverviewPane()->GetOptions();
    editor->HandleCommand(10038);
    EXPECT_EQ(editor->GetOverviewPane()->GetOptions(), options ^ COverviewPane::kShowReadingFrames);
    editor->HandleCommand(10038);
    EXPECT_EQ(editor->GetOverviewPane()->GetOptions(), options);
}

// Opening and closing an editor checks the contig's coverage: a consensus longer than its
// fragments is cut back to them before the window shows it; columns without a fragment are said
// in the status line while the editor is open, and the contig keeps the mark of them when it
// closes; a contig whose hole was closed loses the mark.
TEST_F(ContigEditor, OpeningAndClosingCheckTheCoverage)
{
    struct CoverageCase {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> reads;
        std::int32_t gapColumnsAtTheEnd;
        bool markedBefore;
        bool standing;
        bool markedAfter;
        std::int32_t lengthOpen;
    };
    const std::vector<CoverageCase> cases = {
        {"Covered", {{"ACGTACGT", 0}, {"GTACGT", 2}}, 0, false, false, false, 8},
        {"AHole", {{"ACGTAC", 0}, {"GTACGT", 9}}, 0, false, true, true, 15},
        {"AHoleClosedBefore", {{"ACGTACGT", 0}, {"GTACGT", 2}}, 0, true, false, false, 8},
        {"AConsensusBeyondTheFragments", {{"ACGTACGT", 0}, {"GTACGT", 2}}, 3, false, false, false, 8},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig = ContigOf(c.reads, std::string("Contig coverage ") + c.name);
        if (c.gapColumnsAtTheEnd > 0) {
            contig->GetData()->InsertGapColumns(contig->GetData()->GetStoredLength(false), c.gapColumnsAtTheEnd);
            ASSERT_EQ(contig->GetData()->GetStoredLength(false), 8 + c.gapColumnsAtTheEnd);
        }
        contig->SetDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag, c.markedBefore);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Pump();
        EXPECT_EQ(contig->GetData()->GetStoredLength(false), c.lengthOpen);
        EXPECT_EQ(editor->GetStandingStatus(), c.standing ? UncoveredColumnsText() : std::string());
        LongRect bounds{};
        editor->GetBaseList()->GetCellBounds(&bounds);
        EXPECT_EQ(bounds.right, c.lengthOpen - 1) << "the rows' columns";
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        EXPECT_EQ(contig->HasDisplayFlag(CSuperFragDragTask::kUncoveredColumnFlag), c.markedAfter);
    }
}

// The wheel over the editor's window scrolls the rows, and the names beside them follow.
TEST_F(ContigEditor, TheWheelScrollsTheRowsAndTheirNames)
{
    std::vector<std::pair<std::string, std::int32_t>> reads;
    for (int k = 0; k < 60; ++k)
        reads.emplace_back("ACGTACGTACGTACGTACGT", k % 5);
    Item contig = ContigOf(reads, "Contig wheel");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseList& rows = *editor->GetBaseList();
    auto firstRows = [&] {
        LongPoint cells{}, names{};
        rows.GetCellPosition(&cells);
        editor->GetNamesList()->GetCellPosition(&names);
        return std::make_pair(cells.v, names.v);
    };
    const auto before = firstRows();
    editor->GetWindow()->DoMouseWheel(-120);
    const auto down = firstRows();
    EXPECT_GT(down.first, before.first) << "the rows went down";
    EXPECT_EQ(down.second, down.first) << "the names follow the rows";
    editor->GetWindow()->DoMouseWheel(120);
    EXPECT_EQ(firstRows(), before);
}

// The horizontal wheel moves the rows along the contig in the bases view (a positive movement
// towards its start), and nothing in the other views.
TEST_F(ContigEditor, TheHorizontalWheelScrollsTheRowsAlongTheContig)
{
    std::string letters;
    for (int k = 0; k < 400; ++k)
        letters.push_back("ACGT"[k % 4]);
    Item contig = ContigOf({{letters, 0}, {letters, 20}}, "Contig side wheel");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseList& rows = *editor->GetBaseList();
    auto firstColumn = [&] {
        LongPoint cells{};
        rows.GetCellPosition(&cells);
        return cells.h;
    };
    rows.ScrollToCell(LongPoint{1, 200}, true);
    const std::int32_t start = firstColumn();
    ASSERT_GT(start, 3);
    // As the screen posts the wheel: an operating-system event for the front window.
    const auto wheel = [&](int notches) {
        EventRecord event{};
        event.what = osEvt;
        event.message = HorizontalWheelEventMessage(notches);
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
        Pump();
    };
    wheel(3);
    EXPECT_EQ(firstColumn(), start - 3);
    wheel(-5);
    EXPECT_EQ(firstColumn(), start + 2);
    editor->SwitchToView(CConcensusDoc::View::kOverview);
    wheel(4);
    editor->SwitchToView(CConcensusDoc::View::kBases);
    EXPECT_EQ(firstColumn(), start + 2) << "the overview takes no sideways wheel";
}

namespace {

// A project of the test's own, current while it lives and written to a file of its own: contigs
// are built in its root folder, and SaveAndReopen writes it, closes it and reads its first
// top-level item back from the file. The scratch project is current again afterwards.
class ProjectOnDisk {
public:
    explicit ProjectOnDisk(const std::string& name)
        : folder_(testing::TempDir() + name + "-" + std::to_string(::getpid()))
    {
        std::filesystem::create_directories(folder_);
        project_ = HXCounted<CHXNeoDatabase>::Adopt(new CHXNeoDatabase(3));
        project_->Create();
        header_ = project_->NewProjectHeaderRecord();
        header_->Store(*project_);
        root_ = Item::Adopt(new CPersistentAlignment(project_.Get(), ItemKind::kFolder, true));
        root_->GetData()->GetDBRecord()->SetProjectRoot(true);
        header_->AddRelated(RecordRelation::kRootFolder, root_->GetData()->GetDBRecord());
    }
    ~ProjectOnDisk()
    {
        loaded_ = Item();
        tree_ = HXCounted<CPersistentAlignmentData>();
        if (reopened_)
            reopened_->Close();
        reopened_ = HXCounted<CHXNeoDatabase>();
        root_ = Item();
        header_.reset();
        if (project_)
            project_->Close();
        project_ = HXCounted<CHXNeoDatabase>();
        ScratchProjectDatabase()->MakeCurrent();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ProjectOnDisk(const ProjectOnDisk&) = delete;
    ProjectOnDisk& operator=(const ProjectOnDisk&) = delete;

    // A contig in the root folder with a read per (name, letters, offset), its consensus computed.
    Item AddContig(const std::vector<std::tuple<std::string, std::string, std::int32_t>>& reads)
    {
        Item contig = Item::Adopt(new CPersistentAlignment(project_.Get(), ItemKind::kContig, true));
        contig->Rename("Contig on disk", false);
        for (const auto& [name, letters, offset] : reads) {
            Item read = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(project_.Get(), letters, offset).Get()));
            read->Rename(name, false);
            contig->AddChild(read.Get(), 100000, false);
        }
        (void)contig->GetChildExtent();
        contig->GetData()->RecomputeConsensus(0, contig->GetData()->GetStoredLength(false));
        root_->AppendChild(contig.Get(), false, true);
        return contig;
    }
    // The caller has let go of every item of the project but the root.
    Item SaveAndReopen()
    {
        FSSpec spec{};
        (void)FSSpecFromPOSIXPath(folder_ + "/project.rwp", &spec); // the file does not exist yet
        EXPECT_TRUE(project_->Save(&spec));
        root_ = Item();
        header_.reset();
        project_->Close();
        project_ = HXCounted<CHXNeoDatabase>();
        reopened_ = HXCounted<CHXNeoDatabase>::Adopt(new CHXNeoDatabase(3));
        bool readOnly = false;
        reopened_->Open(spec, readOnly, false);
        auto storedHeader = reopened_->FindProjectHeaderRecord();
        if (!storedHeader)
            return Item();
        tree_ = HXCounted<CPersistentAlignmentData>::Adopt(
            CPersistentAlignmentData::LoadTree(reopened_.Get(), reopened_->FindRootAlignmentRecord(*storedHeader)));
        if (tree_->GetChildCount() < 1)
            return Item();
        loaded_ = Item::Adopt(CPersistentAlignment::CreateItemForData(tree_->GetChildData(1)));
        return loaded_;
    }

private:
    std::string folder_;
    HXCounted<CHXNeoDatabase> project_;
    std::unique_ptr<CNeoDBProjectHeader> header_;
    Item root_;
    HXCounted<CHXNeoDatabase> reopened_;
    HXCounted<CPersistentAlignmentData> tree_;
    Item loaded_;
};

// Each row of a contig as (name, letters, offset).
using RowLine = std::tuple<std::string, std::string, std::int32_t>;
std::vector<RowLine> RowLinesOf(CPersistentAlignment& contig)
{
    std::vector<RowLine> rows;
    for (std::int32_t k = 1; k <= contig.CountChildren(); ++k) {
        CPersistentAlignment& row = *contig.GetChild(k);
        rows.emplace_back(row.GetName(), Kept(*row.GetData()), row.GetData()->GetOffset());
    }
    return rows;
}


struct SplitCase {
    const char* name;
    std::int32_t row; // 0: the consensus row
    std::int32_t from, to;
    bool dontAsk;       // the question was told not to come again
    char answer;        // the key typed after the choice: Return goes on, Escape cancels
    std::int32_t referenceRow;
    std::vector<RowLine> rows; // after the command
    std::vector<std::int32_t> selectedRows;
    const char* said; // an alert's text, or ""
};

} // namespace

// Split After Selection (9984) chosen from the menu bar over bases selected with the mouse. The
// two reads with a run of twelve gaps show why the consensus is computed again: the run stops
// voting while whole, and its halves (six gaps each) vote once the reads are cut inside it.
TEST_F(ContigEditor, SplitAfterTheSelectionCutsReadsAndKeepsTheConsensusRight)
{
    gBartender->AddMenuByID(130, true, 0);
    // The question takes the typed key; the responder answers only the alerts.
    Platform::SetResponderScript("always alert * -> item 1");
    const std::string gapped = "AC::::::::::::GTAC";
    const std::vector<RowLine> whole = {{"read-1", "ACGTACGTACGTACGTAC", 0}, {"read-2", gapped, 0}, {"read-3", gapped, 0}};
    const std::vector<RowLine> secondCut = {{"read-1", "ACGTACGTACGTACGTAC", 0},
                                            {"read-2 5' end", "AC::::::", 0},
                                            {"read-2 3' end", "::::::GTAC", 8},
                                            {"read-3", gapped, 0}};
    const std::vector<SplitCase> cases = {
        {"a read's bases", 2, 5, 7, false, kReturnCharCode, 0, secondCut, {3}, ""},
        {"consensus columns", 0, 6, 7, false, kReturnCharCode, 0,
         {{"read-1 5' end", "ACGTACGT", 0}, {"read-1 3' end", "ACGTACGTAC", 8}, {"read-2 5' end", "AC::::::", 0},
          {"read-2 3' end", "::::::GTAC", 8}, {"read-3 5' end", "AC::::::", 0}, {"read-3 3' end", "::::::GTAC", 8}},
         {2, 4, 6}, ""},
        {"cancelled", 2, 5, 7, false, kEscapeCharCode, 0, whole, {}, ""},
        // Escape would cancel a question that came all the same.
        {"told not to ask", 2, 5, 7, true, kEscapeCharCode, 0, secondCut, {3}, ""},
        {"a reference sequence", 2, 5, 7, false, kReturnCharCode, 2, whole, {}, "A reference sequence cannot be split."},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThePreferenceTable().SetFlag("DontShowAgainSplitAfterSelection", c.dontAsk);
        ProjectOnDisk project("contig-split");
        Item contig = project.AddContig(whole);
        if (c.referenceRow)
            contig->GetChild(c.referenceRow)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        Pump();
        CBaseList& rows = *editor->GetBaseList();
        rows.ScrollToCell(LongPoint{1, c.from}, true);
        if (c.row == 0)
            Press(*editor->GetConsensusRow(), LongPoint{1, c.from}, LongPoint{1, c.to});
        else
            Press(rows, LongPoint{c.row, c.from}, LongPoint{c.row, c.to});
        Pump();
        ASSERT_TRUE(MenuBarOffers(CConcensusDoc::kCommandSplitAfterSelection));
        const ContigState before = StateOf(*contig);
        const std::size_t logged = Platform::ResponderLog().size();
        ASSERT_NO_FATAL_FAILURE(PostMenuBarChoice(CConcensusDoc::kCommandSplitAfterSelection));
        // Escape cancels by its key code.
        EventRecord key{};
        key.what = keyDown;
        key.message = UInt32(static_cast<unsigned char>(c.answer)) | (c.answer == kEscapeCharCode ? 53u << 8 : 36u << 8);
        ASSERT_EQ(Platform::PostEventRecord(key), noErr);
        Pump();
        EXPECT_EQ(RowLinesOf(*contig), c.rows);
        if (*c.said) {
            EXPECT_TRUE(LoggedSince(logged, c.said));
        }
        if (c.rows == whole) {
            EXPECT_EQ(StateOf(*contig), before);
            contig->Windows().CloseEditor();
            continue;
        }
        EXPECT_EQ(app->GetUndoTask(), nullptr) << "the kept edits name rows the split changed";
        std::vector<std::int32_t> selected;
        for (std::int32_t k = 1; k <= contig->CountChildren(); ++k)
            if (editor->GetContigSelection()->IsRowSelected(contig->GetChild(k)))
                selected.push_back(k);
        EXPECT_EQ(selected, c.selectedRows) << "the 3' pieces are selected";
        const std::vector<std::uint8_t> consensus = contig->GetData()->GetKeptBases();
        EXPECT_EQ(consensus, FullConsensus(*contig));
        EXPECT_NE(consensus, before.consensus) << "the halves of the gap run vote";
        EXPECT_TRUE(ThePreferenceTable().GetDontShowAgainSplitAfterSelection() == c.dontAsk);
        contig->Windows().CloseEditor();
        contig = Item();
        Item loaded = project.SaveAndReopen();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(RowLinesOf(*loaded), c.rows) << "the reopened contig";
        EXPECT_EQ(loaded->GetData()->GetKeptBases(), consensus) << "the stored consensus";
    }
}

// The command is offered only while a base follows the selection in its read (or in a read that
// holds a consensus selection's last column).
TEST_F(ContigEditor, SplitAfterTheSelectionIsOfferedOnlyWithABaseAfterIt)
{
    gBartender->AddMenuByID(130, true, 0);
    Item contig = ContigOf({{"ACGTACGTAC", 0}, {"ACGTAC", 2}}, "Contig split offers");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CContigSelection& selection = *editor->GetContigSelection();
    const struct {
        const char* name;
        std::int32_t row, from, to;
        bool offered;
    } cases[] = {
        {"the read's first base", 1, 0, 0, true},
        {"the read's last base", 1, 9, 9, false},
        {"up to the last base", 1, 4, 9, false},
        {"the shorter read's last base", 2, 7, 7, false},
        {"a consensus column inside a read", 0, 5, 5, true},
        {"the last consensus column", 0, 9, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selection.SelectRange(c.row == 0 ? contig.Get() : contig->GetChild(c.row), c.from, c.to);
        EXPECT_EQ(MenuBarOffers(CConcensusDoc::kCommandSplitAfterSelection), c.offered);
    }
    selection.SelectRow(contig->GetChild(1));
    selection.RowSelectionChanged();
    EXPECT_FALSE(MenuBarOffers(CConcensusDoc::kCommandSplitAfterSelection)) << "a row selection";
}

namespace {

// The trace window as the editor sees it: what it was asked to show, and a window of another
// document standing in for it.
class RecordingTraceHook : public MultiTraceWindowHook {
public:
    std::vector<std::pair<std::int16_t, std::pair<std::int32_t, std::int32_t>>> shown; // kind, columns
    CDocument* window = nullptr;
    bool isShown = false, savedFrame = false;
    // Suspending as the window does it: fills asked for meanwhile are remembered, and resuming
    // asks the editor once.
    CConcensusDoc* owner = nullptr;
    bool suspended = false, pending = false;
    int suspends = 0, resumes = 0;
    void FillSelectionTraces(CConcensusDoc& editor, bool, bool) override
    {
        const CContigSelection& selection = *editor.GetContigSelection();
        shown.push_back({selection.GetKind(), {selection.GetStart(), selection.GetEnd()}});
        isShown = window != nullptr;
        owner = &editor;
    }
    void SuspendUpdates() override
    {
        ++suspends;
        suspended = true;
        pending = false;
    }
    void ResumeUpdates() override
    {
        ++resumes;
        suspended = false;
        if (pending && owner) {
            pending = false;
            owner->UpdateTraceWindow(false, false, true);
        }
    }
    bool DeferWhileSuspended() override
    {
        pending = pending || suspended;
        return suspended;
    }
    // With `follows`, a new selection fills the window again, as a window set to follow does.
    bool follows = false;
    void FollowSelection(CConcensusDoc& editor) override
    {
        if (follows)
            editor.UpdateTraceWindow(false, false, true);
    }
    void EditorClosing(CConcensusDoc&) override {}
    CDocument* GetTraceDocument() const override { return window; }
    bool IsTraceWindowShown() const override { return isShown; }
    bool HasUsableSavedFrame() const override { return savedFrame; }
    int destroyed = 0;
    void DestroyTraceWindow() override
    {
        ++destroyed;
        isShown = false;
    }
};

Rect StructureOf(CDirector& director)
{
    Rect frame{};
    (void)GetWindowBounds(director.GetWindow()->GetMacWindow(), kWindowStructureRgn, &frame);
    return frame;
}
Rect ContentOf(CDirector& director)
{
    Rect frame{};
    (void)GetWindowBounds(director.GetWindow()->GetMacWindow(), kWindowContentRgn, &frame);
    return frame;
}
bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

} // namespace

// Show Chromatogram (11400) without selected bases shows the traces under the column at the rows'
// top left, selected as a consensus column; selected bases are shown as they are.
TEST_F(ContigEditor, ShowingTracesWithoutSelectedBasesTakesTheTopLeftColumn)
{
    RecordingTraceHook hook;
    MultiTraceWindowHook* previous = InstallMultiTraceWindowHook(&hook);
    std::string letters;
    for (int k = 0; k < 300; ++k)
        letters.push_back("ACGT"[k % 4]);
    Item contig = ContigOf({{letters, 0}, {letters, 10}}, "Contig traces");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    Pump();
    CBaseList& rows = *editor->GetBaseList();
    rows.ScrollToCell(LongPoint{1, 150}, true);
    LongPoint topLeft{};
    rows.GetCellPosition(&topLeft);
    CContigSelection& selection = *editor->GetContigSelection();
    editor->HandleCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
    selection.SelectRow(contig->GetChild(2));
    selection.RowSelectionChanged();
    editor->HandleCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
    selection.SelectRange(contig->GetChild(1), 40, 44);
    editor->HandleCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
    const std::vector<std::pair<std::int16_t, std::pair<std::int32_t, std::int32_t>>> expected = {
        {CContigSelection::kConsensus, {topLeft.h, topLeft.h}},
        {CContigSelection::kConsensus, {topLeft.h, topLeft.h}},
        {CContigSelection::kFragmentBases, {40, 44}}};
    EXPECT_EQ(hook.shown, expected);
    contig->Windows().CloseEditor();
    (void)InstallMultiTraceWindowHook(previous);
}

// The first Show Chromatogram arranges the editor and the trace window: without a kept layout the
// editor keeps the top third of its frame and the traces take the rest, 31 pixels under the
// editor's content; a kept layout on the screen gives both their frames; a trace window that
// opens where it was last is left there with the editor as it was.
TEST_F(ContigEditor, ShowingTracesArrangesTheEditorAndTheTraceWindow)
{
    RecordingTraceHook hook;
    MultiTraceWindowHook* previous = InstallMultiTraceWindowHook(&hook);
    Item contig = ContigOf({{"ACGTACGTACGTACGT", 0}, {"ACGTACGTACGT", 4}}, "Contig arranged");
    Item other = ContigOf({{"ACGTACGT", 0}}, "Contig standing in for the traces");
    CConcensusDoc* editor = Open(*contig);
    CConcensusDoc* traces = Open(*other);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(traces, nullptr);
    hook.window = traces;
    const struct {
        const char* name;
        bool savedFrame;
        bool keptLayout;
    } cases[] = {{"the default arrangement", false, false}, {"the kept layout", false, true}, {"the trace window's own frame", true, false}};
    const Rect start{80, 40, 600, 700};
    const Rect keptEditor{60, 20, 300, 500}, keptTraces{340, 20, 560, 500};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hook.isShown = false;
        hook.savedFrame = c.savedFrame;
        ThePreferenceTable().SetContigChromatogramLayout(c.keptLayout ? keptEditor : Rect{}, c.keptLayout ? keptTraces : Rect{});
        editor->GetWindow()->MoveTo(start.left, start.top);
        editor->GetWindow()->ChangeSize(SInt16(start.right - start.left), SInt16(start.bottom - start.top));
        const Rect before = StructureOf(*editor), tracesBefore = StructureOf(*traces);
        editor->SelectBaseRange(contig->GetChild(1), 2, 5);
        editor->HandleCommand(MultiTraceWindowHook::cmdShowSelectionTraces);
        if (c.savedFrame) {
            EXPECT_TRUE(SameRect(StructureOf(*editor), before));
            EXPECT_TRUE(SameRect(StructureOf(*traces), tracesBefore));
        } else if (c.keptLayout) {
            EXPECT_TRUE(SameRect(ContentOf(*editor), keptEditor));
            EXPECT_TRUE(SameRect(ContentOf(*traces), keptTraces));
        } else {
            const Rect now = StructureOf(*editor), below = StructureOf(*traces);
            EXPECT_EQ(now.top, before.top);
            EXPECT_EQ(now.left, before.left);
            EXPECT_EQ(now.right, before.right);
            EXPECT_EQ(now.bottom, before.top + (before.bottom - before.top) / 3);
            EXPECT_EQ(below.top, ContentOf(*editor).bottom + 31);
            EXPECT_EQ(below.bottom, before.bottom);
            EXPECT_EQ(below.left, before.left);
            EXPECT_EQ(below.right, before.right);
        }
    }
    ThePreferenceTable().SetContigChromatogramLayout(Rect{}, Rect{});
    other->Windows().CloseEditor();
    contig->Windows().CloseEditor();
    (void)InstallMultiTraceWindowHook(previous);
}

// After a trim the shown trace window may show bases that went: with a selection it is deleted,
// without one it is filled again (for the column at the rows' top left).
TEST_F(ContigEditor, ATrimDeletesTheTraceWindowOrFillsItAgain)
{
    RecordingTraceHook hook;
    MultiTraceWindowHook* previous = InstallMultiTraceWindowHook(&hook);
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "with a selection" : "without one");
        Item contig = ContigOf({{"ACGTACGTACGTACGTACGT", 0}, {"CGTACGTACG", 5}, {"ACGTACGTACGT", 3}}, "Contig trimmed");
        contig->GetChild(1)->SetAsReference(true, false);
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        hook.shown.clear();
        hook.destroyed = 0;
        hook.isShown = true;
        if (selected)
            editor->SelectBaseRange(contig->GetChild(2), 1, 3);
        editor->HandleCommand(10300);
        EXPECT_EQ(hook.destroyed, selected ? 1 : 0);
        EXPECT_EQ(hook.shown.size(), selected ? 0u : 1u);
        EXPECT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kNone) << "the trim clears the selection";
        contig->Windows().CloseEditor();
    }
    (void)InstallMultiTraceWindowHook(previous);
}

// The long edits hold the trace window from filling at each of their steps: an Option-drag of
// bases and Delete in the consensus row of a contig with a reference sequence suspend it, and it
// fills once at the end, for the selection the edit leaves; a deletion the user cancels leaves it
// alone, and a plain deletion without a reference is no long edit.
TEST_F(ContigEditor, LongEditsFillTheTraceWindowOnceWhenTheyEnd)
{
    struct LongEditCase {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> reads;
        bool reference; // the first read is the reference sequence
        bool drag;      // an Option-drag of the first row's from..to to `release`; else Delete in the consensus row
        std::int32_t from, to, release;
        const char* answer;
        int suspends, fills;
    };
    const std::vector<std::pair<std::string, std::int32_t>> overhanging = {{"ACGTACGT", 0}, {"ACGTACGTGGG", 0}, {"GTACGTGGGCC", 2}};
    const std::vector<LongEditCase> cases = {
        {"AReferenceKeepingDeletion", overhanging, true, false, 6, 10, 0, "item 1", 1, 1},
        {"ACancelledDeletion", overhanging, true, false, 6, 10, 0, "item 2", 0, 0},
        {"ADeletionOfReferenceGaps", {{"AC::GT", 0}, {"ACTTGT", 0}, {"ACTTGTA", 0}}, true, false, 2, 3, 0, "item 1", 1, 1},
        {"ADeletionWithoutAReference", overhanging, false, false, 6, 10, 0, "item 1", 0, 1},
        {"AnOptionDrag", {{"AC::GTAC", 0}, {"CGTACG", 1}}, false, true, 4, 5, 2, "item 1", 1, 0},
    };
    RecordingTraceHook hook;
    hook.follows = true;
    // Put back however the cases end: the hook lives on this stack.
    struct Installed {
        MultiTraceWindowHook* previous;
        ~Installed() { (void)InstallMultiTraceWindowHook(previous); }
    } installed{InstallMultiTraceWindowHook(&hook)};
    for (const LongEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item contig;
        CConcensusDoc* editor = OpenAnswering(&contig, c.reads, c.reference, std::string("Contig long edit ") + c.name, c.answer);
        ASSERT_NE(editor, nullptr);
        if (c.drag) {
            Press(*editor->GetBaseList(), LongPoint{1, c.from}, LongPoint{1, c.to});
        } else {
            Press(*editor->GetConsensusRow(), LongPoint{1, c.from}, LongPoint{1, c.to});
        }
        hook.shown.clear();
        hook.suspends = hook.resumes = 0;
        if (c.drag)
            Press(*editor->GetBaseList(), LongPoint{1, c.from}, LongPoint{1, c.release}, optionKey);
        else
            TypeKey(*app, char(kBackspaceCharCode));
        EXPECT_EQ(hook.suspends, c.suspends);
        EXPECT_EQ(hook.resumes, c.suspends) << "every suspension resumes";
        EXPECT_FALSE(hook.suspended);
        EXPECT_EQ(int(hook.shown.size()), c.fills);
        if (!hook.shown.empty()) {
            const CContigSelection& selection = *editor->GetContigSelection();
            EXPECT_EQ(hook.shown.back(), std::make_pair(selection.GetKind(), std::make_pair(selection.GetStart(), selection.GetEnd())))
                << "the fill is for the selection the edit left";
        }
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
    }
    Platform::ResetResponder();
    Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
}

namespace {

// The agent message on the recording canvas: under the status text, at least 17 pixels below
// the pane's top, where the pane has room for it; in the text's place when the line has no text;
// never in a pane one text line high under a status text, and nothing for an empty message.
struct AgentMessageCase {
    const char* name;
    SInt16 height;
    const char* text;
    bool standing; // the text stays as the standing text, with no current text
    const char* message;
    bool drawn;
    SInt16 lowestTop; // the message's least offset from the pane's top
};

class AgentMessage : public ContigEditor, public testing::WithParamInterface<AgentMessageCase> {};

TEST_P(AgentMessage, IsDrawnUnderTheStatusTextWhereThePaneHasRoom)
{
    const AgentMessageCase& c = GetParam();
    Item contig = ContigOf({{"ACGT", 0}, {"GTAC", 2}}, "Contig agent message");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    auto* pane = new CAgentPane;
    pane->InitAgentPane(editor->GetWindow(), editor, 300, c.height, 10, 10, kSizeFixed, kSizeFixed, 0, false, false,
                        false);
    pane->SetCString(c.text);
    if (c.standing)
        pane->MakeTextStanding();
    pane->SetMessage(c.message);
    ASSERT_EQ(pane->IsMessageNew(), *c.message != 0);
    pane->Prepare();
    screen.clear();
    pane->Draw(nullptr);
    EXPECT_FALSE(pane->IsMessageNew()) << "the drawing takes the new mark away";
    LongRect bounds{};
    pane->GetFrame(&bounds);
    Rect frame;
    LongRectToQDRect(&bounds, &frame);
    std::vector<Rect> status, message;
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Text) {
            if (*c.text && std::string(c.text).find(op.text) != std::string::npos)
                status.push_back(op.local);
            else if (*c.message && std::string(c.message).find(op.text) != std::string::npos)
                message.push_back(op.local);
        }
    EXPECT_EQ(status.empty(), !*c.text) << "the status text is drawn as before";
    ASSERT_EQ(!message.empty(), c.drawn);
    for (const Rect& line : message) {
        EXPECT_GE(line.top - frame.top, c.lowestTop) << "below the status text";
        EXPECT_LE(line.bottom, frame.bottom) << "inside the pane";
        for (const Rect& text : status)
            EXPECT_GE(line.top, text.bottom) << "not over the status text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panes, AgentMessage,
    testing::Values(
        AgentMessageCase{"TallUnderAText", 40, "2 of 4 fragment bases selected.", false, "Space: next conflict", true, 17},
        AgentMessageCase{"TallUnderAStandingText", 40, "Base map: conflicts and features.", true, "Space: next conflict", true, 17},
        AgentMessageCase{"OneLineUnderAText", 16, "2 of 4 fragment bases selected.", false, "Space: next conflict", false, 0},
        AgentMessageCase{"OneLineUnderAStandingText", 16, "Base map: conflicts and features.", true, "Space: next conflict", false, 0},
        AgentMessageCase{"OneLineWithoutAText", 16, "", false, "Space: next conflict", true, 0},
        AgentMessageCase{"TallWithoutAMessage", 40, "2 of 4 fragment bases selected.", false, "", false, 0}),
    [](const testing::TestParamInfo<AgentMessageCase>& info) { return std::string(info.param.name); });

// The icon before the status text, rebuilt from the rectangles painted in its square: the idle
// pane's icon tells whether its window is active, and a pane with a text shows the third.
std::vector<std::uint16_t> PaintedIcon(const std::vector<Platform::DrawOp>& ops, Point topLeft, RGBColor colour)
{
    std::vector<std::uint16_t> rows(16, 0);
    for (const Platform::DrawOp& op : ops) {
        if (op.kind != Platform::DrawKind::PaintRect || op.fore.red != colour.red || op.fore.green != colour.green)
            continue;
        for (SInt16 v = std::max(op.local.top, topLeft.v); v < std::min<SInt16>(op.local.bottom, SInt16(topLeft.v + 16)); ++v)
            for (SInt16 h = std::max(op.local.left, topLeft.h); h < std::min<SInt16>(op.local.right, SInt16(topLeft.h + 16)); ++h)
                rows[std::size_t(v - topLeft.v)] |= std::uint16_t(0x8000u >> (h - topLeft.h));
    }
    return rows;
}

std::vector<std::uint16_t> IconItem(SInt16 item)
{
    Handle list = GetResource(FOUR_CHAR_CODE("SICN"), CAgentPane::kSmallIcons);
    std::vector<std::uint16_t> rows(16, 0);
    if (!list || GetHandleSize(list) < item * 32)
        return rows;
    const auto* bits = reinterpret_cast<const unsigned char*>(*list) + (item - 1) * 32;
    for (int row = 0; row < 16; ++row)
        rows[std::size_t(row)] = std::uint16_t((bits[2 * row] << 8) | bits[2 * row + 1]);
    return rows;
}

TEST_F(ContigEditor, TheStatusLineShowsItsIconAndANewMessageBlinksRedTwice)
{
    Item contig = ContigOf({{"ACGT", 0}, {"GTAC", 2}}, "Contig agent icon");
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    auto* pane = new CAgentPane;
    pane->InitAgentPane(editor->GetWindow(), editor, 200, 40, 10, 10, kSizeFixed, kSizeFixed, 0, false, false, false);
    LongRect bounds{};
    pane->GetFrame(&bounds);
    Rect frame;
    LongRectToQDRect(&bounds, &frame);
    EXPECT_EQ(pane->TextRect().left, frame.left + 17) << "the text stands right of the icon";
    const RGBColor black{0, 0, 0};
    const Point corner{frame.top, frame.left};
    const struct {
        const char* name;
        bool active;
        const char* text;
        SInt16 item;
    } cases[] = {
        {"idle in an active window", true, "", CAgentPane::kIconActive},
        {"idle in an inactive window", false, "", CAgentPane::kIconInactive},
        {"with a status text", false, "2 of 4 fragment bases selected.", CAgentPane::kIconWithText},
    };
    for (const auto& c : cases) {
        if (c.active)
            pane->Activate();
        else
            pane->Deactivate();
        pane->SetCString(c.text);
        pane->Prepare();
        screen.clear();
        pane->Draw(nullptr);
        EXPECT_EQ(PaintedIcon(screen.ops, corner, black), IconItem(c.item)) << c.name;
        EXPECT_NE(IconItem(c.item), std::vector<std::uint16_t>(16, 0)) << c.name << ": the icon is a resource";
    }

    // A new message below the text: twice in red, then in black; the same message again does not blink.
    pane->SetMessage("Space: next conflict");
    const auto messageColours = [&] {
        pane->Prepare();
        screen.clear();
        pane->Draw(nullptr);
        std::vector<bool> red;
        for (const Platform::DrawOp& op : screen.ops)
            if (op.kind == Platform::DrawKind::Text && std::string("Space: next conflict").find(op.text) != std::string::npos
                && !op.text.empty())
                red.push_back(op.fore.red > 0x8000 && op.fore.green < 0x8000);
        return red;
    };
    std::vector<bool> drawn = messageColours();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 2 * std::count(drawn.begin(), drawn.end(), false)) << "two red blinks";
    EXPECT_FALSE(drawn.back()) << "it stays in black";
    drawn = messageColours();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 0) << "an old message does not blink again";
    EXPECT_FALSE(drawn.empty());
}

} // namespace
