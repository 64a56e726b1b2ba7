// The contig editor's fragment names column, driven by mouse events through the application's
// loop: names drawn in row order beside the rows, the divider set from the widest name and dragged,
// row selection by plain, Command and Shift clicks, rows reordered by dragging them, the question
// before many editors open, and a new fragment listed at once.
#include "Main/ContigEditor/CNamesList.h"

#include "Main/ContigEditor/CBaseDisplayPane.h"
#include "Main/ContigEditor/CConcensusBaseList.h"
#include "Main/ContigEditor/CConcensusDoc.h"
#include "Main/ContigEditor/CContigSelection.h"
#include "Main/ContigEditor/ContigEditorWindows.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"
#include "Main/UIExtensions/CHSplitPane.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Main/UIExtensions/CScrollControl32.h"
#include "Platform/Events.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;

// Builds an unsaved-looking minimum for the column: one contig whose children follow the order of
// the names given, so the n-th name is expected in row n, counted from 1. Each fragment holds the
// same eight bases, ACGTACGT, so rows differ by name alone. The returned Item has to outlive the
// editor opened on it.
Item ContigNamed(const std::vector<std::string>& names)
{
    Item contig = Item::Adopt(new CPersistentAlignment(ScratchProjectDatabase(), 2, false));
    contig->Rename("Contig names", false);
    for (const std::string& name : names) {
        Item fragment = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), "ACGTACGT", 0).Get()));
        fragment->Rename(name, false);
        contig->AddChild(fragment.Get(), 100000, false);
    }
    (void)contig->GetChildExtent();
    return contig;
}

// Reads the order from the contig itself, not from the column, so a drag can be checked in the
// model separately from what is drawn. An empty contig gives an empty list.
std::vector<std::string> ChildNames(CPersistentAlignment& contig)
{
    std::vector<std::string> names;
    for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
        names.push_back(contig.GetChild(row)->GetName());
    return names;
}

class NamesColumn : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs.
        ASSERT_TRUE(startApplication());
        InstallContigEditorWindows();
        Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
    }
    void TearDown() override
    {
        // The callback set by the double-click test captures its loop's case by reference, and
        // that case is gone once the test body ends, so the callback is dropped before anything
        // else runs.
        CNamesList::SetDontAskManyEditors(nullptr);
        // The qualified name calls the base class's version directly, passing over any override in
        // the application's own class. Editors are closed while the application is still running,
        // before stopApplication.
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        stopApplication();
    }
    // Returns null when no director was made or it is of another class. The check inside does not
    // stop the test, so each caller asserts on the pointer before using it.
    CConcensusDoc* Open(CPersistentAlignment& contig)
    {
        CDirector* director = nullptr;
        EXPECT_TRUE(contig.OpenEditor(nullptr, true, &director));
        auto* editor = dynamic_cast<CConcensusDoc*>(director);
        // A new editor shows the overview; these cases work on the rows.
        if (editor)
            editor->HandleCommand(CConcensusDoc::kCommandShowBases);
        if (editor)
            Pump();
        return editor;
    }
    void Pump()
    {
        // EventAvail looks at the next event without taking it, and ProcessOneEvent does the
        // taking. The limit of 200 turns ends the loop even if some event is never removed from
        // the queue.
        EventRecord next{};
        for (int round = 0; round < 200 && EventAvail(everyEvent, &next); ++round)
            app->ProcessOneEvent();
        // One more turn after the queue has drained lets the application do its idle work.
        app->ProcessOneEvent();
    }
    static Point RowPoint(CNamesList& names, std::int32_t row)
    {
        // LocalToGlobal converts from the current port, so the column must be prepared before the
        // conversion.
        names.Prepare();
        Rect cell{};
        EXPECT_TRUE(names.GetCellRect(LongPoint{row, 0}, false, &cell)) << "row " << row;
        // The point is halfway down the row and 30 pixels in, which falls on the name, as names
        // begin at 21. A cell from 20 to 32 gives a vertical position of 26.
        Point middle{SInt16((cell.top + cell.bottom) / 2), SInt16(cell.left + 30)};
        LocalToGlobal(&middle);
        return middle;
    }
    static void Post(EventKind what, Point global, EventModifiers modifiers = 0, UInt32 message = 0)
    {
        EventRecord event{};
        event.what = what;
        event.where = global;
        event.modifiers = modifiers;
        event.message = message;
        event.when = TickCount();
        // ASSERT_EQ leaves this function only; a caller carries on with its remaining events after
        // a failed post.
        ASSERT_EQ(Platform::PostEventRecord(event), noErr);
    }
    // A press and release at one point, or a press moved through `path` and released at its end.
    void Press(Point down, const std::vector<Point>& path = {}, EventModifiers modifiers = 0)
    {
        // The press, the moves and the release are all queued before the loop runs, so code that
        // follows the mouse while the button is down finds the release waiting. The high byte of
        // an osEvt message tells a mouse move from a suspend or resume.
        Post(mouseDown, down, modifiers);
        for (const Point& through : path)
            Post(osEvt, through, modifiers, UInt32(mouseMovedMessage) << 24);
        Post(mouseUp, path.empty() ? down : path.back(), modifiers);
        Pump();
    }
    // Walks the contig from row 1 down, so the result ascends whatever order the rows were
    // selected in, and expected lists must be written in ascending order.
    std::vector<std::int32_t> SelectedRows(CConcensusDoc& editor)
    {
        std::vector<std::int32_t> rows;
        CPersistentAlignment& contig = *editor.GetContig();
        for (std::int32_t row = 1; row <= contig.CountChildren(); ++row)
            if (editor.GetContigSelection()->IsRowSelected(contig.GetChild(row)))
                rows.push_back(row);
        return rows;
    }
    std::vector<std::string> NamesDrawn(CNamesList& names, std::int32_t rows)
    {
        // Clearing the recorded drawing first keeps texts from earlier updates out of the result,
        // which then holds just this redraw's strings in the order they were drawn.
        screen.clear();
        names.Prepare();
        names.RedrawCellRange(1, 0, rows, 0);
        return screen.texts();
    }
    // Panes have their own frame coordinates, so left edges can be compared across panes only
    // after conversion to the window's.
    static SInt16 LeftInWindow(CPane& pane)
    {
        LongRect frame{};
        pane.GetFrame(&frame);
        Rect inWindow{};
        pane.FrameToWindowRect(&frame, &inWindow);
        return inWindow.left;
    }
};

TEST_F(NamesColumn, ListsTheFragmentsLeftOfTheRowsAndMeasuresTheirNames)
{
    // The widest name is in the middle and the narrowest last, so a measurement that stopped at
    // the first row would give wrong figures.
    Item contig = ContigNamed({"read-one", "a much longer fragment name here", "r3"});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CNamesList* names = editor->GetNamesList();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(NamesDrawn(*names, 3), (std::vector<std::string>{"read-one", "a much longer fragment name here", "r3"}));

    std::int16_t smallest = 0, average = 0, largest = 0, suggested = 0;
    names->MeasureNames(&smallest, &average, &largest, &suggested);
    names->Prepare();
    // StringWidth measures in the current port's font, so font, size and style are set here after
    // Prepare; with other settings the expected widths would not match the column's.
    TextFont(4);
    TextSize(9);
    TextFace(0);
    auto rowWidth = [](const char* name) {
        Str255 text{};
        CopyCStringToPascal(name, text);
        // A row's width is its name's width plus the 21 pixels before the name, so a name 12
        // pixels wide counts as 33.
        return std::int16_t(21 + StringWidth(text));
    };
    EXPECT_EQ(smallest, rowWidth("r3"));
    EXPECT_EQ(largest, rowWidth("a much longer fragment name here"));
    // The average is taken over whole row widths, the 21 pixels included, and integer division
    // drops the remainder.
    EXPECT_EQ(average, (rowWidth("read-one") + rowWidth("a much longer fragment name here") + rowWidth("r3")) / 3);
    ASSERT_GT(largest, 99);
    // The suggestion depends on how far the widest row stands out. With an average of 100, a
    // largest of 120 suggests 110, while a largest of 119 suggests 115.
    EXPECT_EQ(suggested, largest >= average + 20 ? average + 10 : average + 15);
    // The divider stands past the widest name, and the rows, ruler and consensus row begin after it.
    CHSplitPane* split = editor->GetSplitPane();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetSplit(), CNamesList::SplitForLargest(largest));
    // The right-hand panes start 3 pixels past the split: a split of 202 puts their left edge at
    // 205.
    EXPECT_EQ(LeftInWindow(*editor->GetBaseList()), split->GetSplit() + 3);
    EXPECT_EQ(LeftInWindow(*editor->GetConsensusRow()), split->GetSplit() + 3);
    // Each name stands level with its row.
    for (std::int32_t row = 1; row <= 3; ++row) {
        Rect nameCell{}, baseCell{};
        names->Prepare();
        ASSERT_TRUE(names->GetCellRect(LongPoint{row, 0}, false, &nameCell));
        // A Rect starts with top and left, laid out like a Point's v and h, so this converts the
        // top left corner in place; bottom and right stay local. Both corners must be global
        // because the two panes have different local origins, and each pane is prepared before its
        // own conversion.
        LocalToGlobal(reinterpret_cast<Point*>(&nameCell));
        editor->GetBaseList()->Prepare();
        ASSERT_TRUE(editor->GetBaseList()->GetCellRect(LongPoint{row, 0}, false, &baseCell));
        LocalToGlobal(reinterpret_cast<Point*>(&baseCell));
        EXPECT_EQ(nameCell.top, baseCell.top) << "row " << row;
    }
    // The names scroll with the rows.
    LongPoint rowsAt{}, namesAt{};
    editor->GetVerticalBar()->ScrollBy(1, true);
    editor->GetBaseList()->GetCellPosition(&rowsAt);
    names->GetCellPosition(&namesAt);
    EXPECT_EQ(namesAt.v, rowsAt.v);

    // Dragging the divider 40 pixels left narrows the names and widens the rows.
    const SInt16 before = split->GetSplit();
    CHSplitControl* divider = split->GetDivider();
    divider->Prepare();
    LongRect frame{};
    divider->GetFrame(&frame);
    Rect drawn{};
    divider->FrameToDrawingRect(&frame, &drawn);
    Point grab{SInt16((drawn.top + drawn.bottom) / 2), SInt16(drawn.left + 1)};
    LocalToGlobal(&grab);
    // The two moves are 20 and 40 pixels from the starting point, not from each other. The divider
    // must end 40 to the left; adding up the offsets would give 60.
    Press(grab, {Point{grab.v, SInt16(grab.h - 20)}, Point{grab.v, SInt16(grab.h - 40)}});
    EXPECT_EQ(split->GetSplit(), before - 40);
    EXPECT_EQ(LeftInWindow(*editor->GetBaseList()), before - 40 + 3);
    SInt16 namesWidth = 0, namesHeight = 0;
    names->GetSize(&namesWidth, &namesHeight);
    EXPECT_EQ(namesWidth, before - 40);
}

TEST(NamesColumnSplit, FollowsTheWidestNameWithinItsBounds)
{
    // The split is the widest row plus 2, held between 90 and 450: 88 gives 90, 89 gives 91, 448
    // gives 450, and 449 would give 451 but stays at 450. The last pair shows that a width near
    // the top of the 16-bit range yields the lower bound, not the upper.
    const std::vector<std::pair<std::int16_t, std::int16_t>> cases = {
        {0, 90}, {60, 90}, {88, 90}, {89, 91}, {200, 202}, {448, 450}, {449, 450}, {600, 450}, {32765, 90}};
    for (const auto& [largest, split] : cases)
        EXPECT_EQ(CNamesList::SplitForLargest(largest), split) << "largest " << largest;
}

TEST_F(NamesColumn, ClicksSelectRowsAndDragsReorderThem)
{
    Item contig = ContigNamed({"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CNamesList& names = *editor->GetNamesList();

    struct ClickCase {
        const char* name;
        std::vector<std::int32_t> before;
        std::int32_t row;
        EventModifiers modifiers;
        std::vector<std::int32_t> after;
    };
    // A plain click replaces the selection, Command toggles one row, and Shift fills the gap
    // between the selection and the clicked row: 3 to 5 with a click on 8 adds 6, 7 and 8.
    const std::vector<ClickCase> clicks = {
        {"APlainClickSelectsOnlyThatRow", {2, 3}, 5, 0, {5}},
        {"CommandClickOnASelectedRowDeselectsIt", {2, 3}, 3, cmdKey, {2}},
        {"CommandClickAddsAnUnselectedRow", {2}, 6, cmdKey, {2, 6}},
        {"ShiftClickBelowExtendsDown", {3, 4, 5}, 8, shiftKey, {3, 4, 5, 6, 7, 8}},
        {"ShiftClickAboveExtendsUp", {3, 4, 5}, 1, shiftKey, {1, 2, 3, 4, 5}},
    };
    for (const ClickCase& c : clicks) {
        SCOPED_TRACE(c.name);
        editor->DeselectAll();
        for (std::int32_t row : c.before)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        // The rows are selected one by one in the model, then the change is announced once for the
        // whole set.
        editor->GetContigSelection()->RowSelectionChanged();
        // Far apart in time, so no click continues another.
        Platform::AdvanceVirtualClock(120);
        Press(RowPoint(names, c.row), {}, c.modifiers);
        EXPECT_EQ(SelectedRows(*editor), c.after);
        EXPECT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kRows);
    }
    // The selected rows are highlighted in the column.
    screen.clear();
    names.Prepare();
    names.RedrawCellRange(1, 0, 8, 0);
    // Counts inversions that start at 21, where the names begin, so the icon's area is not part of
    // the highlight. The expected five are rows 1 to 5, left selected by the last case of the
    // table; adding a case after it changes this number.
    std::size_t highlighted = 0;
    for (const auto& op : screen.ops)
        highlighted += op.kind == Platform::DrawKind::InvertRect && op.local.left == 21;
    EXPECT_EQ(highlighted, 5u) << "one highlight behind each selected name";

    // Rows 2 and 3 dragged one row down: 3 goes to 4 first, then 2 to 3.
    editor->DeselectAll();
    Platform::AdvanceVirtualClock(120);
    Press(RowPoint(names, 2));
    Platform::AdvanceVirtualClock(120);
    Press(RowPoint(names, 3), {}, shiftKey);
    ASSERT_EQ(SelectedRows(*editor), (std::vector<std::int32_t>{2, 3}));
    Platform::AdvanceVirtualClock(120);
    // Shift on a row already selected keeps both rows, where a plain press would leave row 3
    // alone. The order matters: moving 3 first gives f1 f2 f4 f3, then f1 f4 f2 f3. Moving 2 first
    // would give f1 f3 f2 f4 and then carry f2 onward instead of f3.
    Press(RowPoint(names, 3), {RowPoint(names, 4)}, shiftKey);
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"f1", "f4", "f2", "f3", "f5", "f6", "f7", "f8"}));
    // The selection belongs to the fragments, not to row numbers, so f2 and f3 are now found at
    // rows 3 and 4.
    EXPECT_EQ(SelectedRows(*editor), (std::vector<std::int32_t>{3, 4})) << "the moved rows stay selected";
    EXPECT_EQ(NamesDrawn(names, 4), (std::vector<std::string>{"f1", "f4", "f2", "f3"}));

    // The first row dragged further up moves nothing.
    editor->DeselectAll();
    Platform::AdvanceVirtualClock(120);
    Point top = RowPoint(names, 1);
    // The release lies above the first row, where there is no row to move to.
    Press(top, {Point{SInt16(top.v - 40), top.h}});
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"f1", "f4", "f2", "f3", "f5", "f6", "f7", "f8"}));

    // A fragment added to the contig is listed without reopening the editor.
    Item added = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(ScratchProjectDatabase(), "ACGT", 0).Get()));
    added->Rename("f9", false);
    contig->AddChild(added.Get(), 100000, true);
    Pump();
    LongRect bounds{};
    names.GetCellBounds(&bounds);
    // With rows counted from 1, the bottom bound equals the number of rows: the original eight and
    // the new one.
    EXPECT_EQ(bounds.bottom, 9);
}

TEST_F(NamesColumn, ADoubleClickAsksBeforeOpeningManyEditors)
{
    struct Case {
        const char* name;
        bool dontAsk;
        bool asked;
    };
    for (const Case& c : {Case{"Asked", false, true}, Case{"NotAskedWhenThePreferenceSaysSo", true, false}}) {
        SCOPED_TRACE(c.name);
        Item contig = ContigNamed({"g1", "g2", "g3", "g4", "g5", "g6"});
        CConcensusDoc* editor = Open(*contig);
        ASSERT_NE(editor, nullptr);
        CNamesList::SetDontAskManyEditors([&c] { return c.dontAsk; });
        // Cancel: the question stops the opening; nothing opens without it either, as no
        // fragment editor maker is installed here.
        Platform::SetResponderScript("always alert * -> item 2\nalways dialog * -> item 2");
        // Five of the six rows are selected, which is the number the question's text must show.
        for (std::int32_t row = 1; row <= 5; ++row)
            editor->GetContigSelection()->SelectRow(contig->GetChild(row));
        editor->GetContigSelection()->RowSelectionChanged();
        // Entries already in the log are passed over, so a question from an earlier case cannot
        // count for this one.
        const std::size_t asked = Platform::ResponderLog().size();
        const Point at = RowPoint(*editor->GetNamesList(), 5);
        Platform::AdvanceVirtualClock(120);
        // Both clicks queued at once: an idle turn of the loop between them would outlast the
        // double-click time.
        Post(mouseDown, at, shiftKey);
        Post(mouseUp, at, shiftKey);
        Post(mouseDown, at, shiftKey);
        Post(mouseUp, at, shiftKey);
        Pump();
        bool question = false;
        for (std::size_t k = asked; k < Platform::ResponderLog().size(); ++k)
            question |= Platform::ResponderLog()[k].find("open an editor window for each of the 5 selected items?") !=
                        std::string::npos;
        EXPECT_EQ(question, c.asked);
        // Answers go back to item 1 before closing, so that anything asked while the editor closes
        // is not answered with the cancelling item. The close comes before this turn's contig is
        // released.
        Platform::SetResponderScript("always alert * -> item 1\nalways dialog * -> item 1");
        static_cast<CDirectorOwner*>(app)->CDirectorOwner::RequestClose(true);
        Pump();
    }
}

} // namespace

// The row keys, pressed as the keyboard sends them while whole rows are selected: the arrows walk
// the selection up and down (Shift keeps the rows selected so far, Command goes to the first or
// last row), stop at the ends, and Command-right selects the row's last base.
TEST_F(NamesColumn, ArrowKeysWalkAndExtendTheRowSelection)
{
    Item contig = ContigNamed({"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"});
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CNamesList& names = *editor->GetNamesList();
    constexpr char kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kReturn = 13;
    Press(RowPoint(names, 3));
    ASSERT_EQ(SelectedRows(*editor), (std::vector<std::int32_t>{3}));
    struct KeyCase {
        const char* name;
        char key;
        EventModifiers modifiers;
        std::vector<std::int32_t> after;
    };
    // Each case starts from the selection the previous one left, so their order is part of the
    // test: 3, then 4, then 4 and 5, then up to 3, which is one above the first selected row
    // rather than the last.
    const std::vector<KeyCase> cases = {
        {"DownSelectsTheNextRow", kDown, 0, {4}},
        {"ShiftDownAddsTheRowBelow", kDown, shiftKey, {4, 5}},
        {"UpGoesAboveTheFirstSelectedRow", kUp, 0, {3}},
        {"CommandDownGoesToTheLastRow", kDown, cmdKey, {8}},
        {"DownOnTheLastRowStaysThere", kDown, 0, {8}},
        {"CommandUpGoesToTheFirstRow", kUp, cmdKey, {1}},
        {"UpOnTheFirstRowStaysThere", kUp, 0, {1}},
        {"ReturnKeepsTheSelection", kReturn, 0, {1}},
        {"LeftAloneOnlyShowsTheRowsStart", kLeft, 0, {1}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The character travels in the low byte of the message; the cast to unsigned keeps a
        // negative char from filling the higher bytes.
        Post(keyDown, Point{}, c.modifiers, static_cast<unsigned char>(c.key));
        Pump();
        EXPECT_EQ(SelectedRows(*editor), c.after);
        EXPECT_EQ(editor->GetContigSelection()->GetKind(), CContigSelection::kRows);
    }
    Post(keyDown, Point{}, cmdKey, static_cast<unsigned char>(kRight));
    Pump();
    CPersistentAlignment* item = nullptr;
    std::int32_t first = 0, last = 0;
    ASSERT_TRUE(editor->GetContigSelection()->GetBaseSelection(&item, &first, &last));
    EXPECT_EQ(item, contig->GetChild(1));
    // Bases count from 0 and both ends are included, so the last of eight bases is the range 7 to
    // 7.
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(7, 7)) << "the row's last base";
}

// Each icon is drawn in its fragment's label colour; an unlabelled fragment's in black.
TEST_F(NamesColumn, IconsWearTheirFragmentsLabelColour)
{
    Item contig = ContigNamed({"f1", "f2"});
    contig->GetChild(2)->SetLabel("Checked", 2, false);
    CConcensusDoc* editor = Open(*contig);
    ASSERT_NE(editor, nullptr);
    CNamesList& names = *editor->GetNamesList();
    for (std::int32_t row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        screen.clear();
        names.Prepare();
        // One row is redrawn at a time after clearing, so every recorded operation belongs to the
        // row under test.
        names.RedrawCellRange(row, 0, row, 0);
        Rect cell{};
        ASSERT_TRUE(names.GetCellRect(LongPoint{row, 0}, false, &cell));
        const RGBColor expected = row == 2 ? ColorIndexToRGB(2) : RGBColor{0, 0, 0};
        std::size_t pixels = 0;
        for (const auto& op : screen.ops) {
            // Keeps painted rectangles lying wholly between 2 and 18 pixels from the cell's left
            // edge, where the icon is. With the cell at 0, one from 5 to 6 is checked and one from
            // 17 to 19 is skipped.
            if (op.kind != Platform::DrawKind::PaintRect || op.local.left < cell.left + 2 || op.local.right > cell.left + 18)
                continue;
            ++pixels;
            EXPECT_EQ(std::make_tuple(op.fore.red, op.fore.green, op.fore.blue),
                      std::make_tuple(expected.red, expected.green, expected.blue));
        }
        // Without this count the colour checks would pass when nothing was painted at all.
        EXPECT_GT(pixels, 0u) << "the icon was drawn";
    }
    // If colour 2 were black, the labelled and unlabelled rows would expect the same colour and
    // the test could not tell them apart.
    EXPECT_NE(ColorIndexToRGB(2).red + ColorIndexToRGB(2).green + ColorIndexToRGB(2).blue, 0) << "a colour that is not black";
}
