// Text panes and their undoable tasks: typing runs (with backspace and forward delete) undone
// and redone as one, the clipboard commands and the clipboard's former text, style changes
// swapped back and forth, line counting with a trailing return, line spacing and alignment,
// the length limit, and the editing modes.
#include "Main/Framework/CText.h"
#include "Main/Framework/CTextTasks.h"
#include "Main/Framework/tests/WindowRoot.h"

#include "Main/ObjectStore/CException.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands where the application does: it keeps the one undo task and deletes the one replaced.
class UndoKeeper : public CBureaucrat {
public:
    // Deletes the last task; those before it went when they were replaced, so each task is deleted
    // once.
    ~UndoKeeper() override { delete task; }
    // Marks the document as changed, unlike SetUndoTask, which stores a task and leaves the flag
    // alone. The copy command is tested by this difference.
    void PostEditTask(CTask* posted) override
    {
        keep(posted);
        if (posted)
            changed = true;
    }
    void SetUndoTask(CTask* posted) override { keep(posted); }
    void keep(CTask* posted)
    {
        // The same task may be posted again, and deleting it then would leave the keeper holding a
        // dead pointer. For the first task there is nothing to delete, and deleting null does
        // nothing.
        if (posted != task)
            delete task;
        task = posted;
    }
    CTask* task = nullptr;
    bool changed = false;
};

// The keeper is the superior of the text under test, so tests undo and redo through keeper.task.
// The pointer changes with each new task, so it has to be read afresh after a command.
class Texts : public testing::Test, protected WindowedScreen {
protected:
    void SetUp() override
    {
        openScreen();
        text = new CEditText(root, &keeper, 200, 100, 10, 10, kSizeFixed, kSizeFixed, -1, false);
        text->Activate();
    }
    void TearDown() override { closeScreen(); }
    // Backspace goes in as a character with key code 51. Forward delete is written as 0x7F in the
    // strings but arrives as key code 117 with character 0. An exception from the text leaves the
    // loop, and the remaining keys are not typed.
    void type(const std::string& keys)
    {
        for (char c : keys) {
            EventRecord e{};
            e.what = keyDown;
            std::uint8_t code = c == '\b' ? 51 : c == 0x7F ? 117 : 0;
            // The key code fills the second byte and the character the lowest: a backspace gives
            // 0x3308. The cast to unsigned char keeps a character above 0x7F from spreading its
            // sign over the key code.
            e.message = long(code) << 8 | static_cast<unsigned char>(c == 0x7F ? 0 : c);
            text->HandleKeyDown(c == 0x7F ? char(0) : c, code, &e);
        }
    }
    static void setClipboard(const std::string& s)
    {
        // Clearing comes before fetching the reference, because it starts a new scrap and makes
        // earlier references invalid.
        ClearCurrentScrap();
        ScrapRef scrap = nullptr;
        GetCurrentScrap(&scrap);
        PutScrapFlavor(scrap, FOUR_CHAR_CODE("TEXT"), 0, Size(s.size()), s.data());
    }
    static std::string clipboard()
    {
        Handle h = CopyClipboardText();
        // The handle's text has no terminating zero, so its length comes from the handle's size.
        // The string copies the bytes before the handle is disposed of.
        std::string s(*h, std::size_t(GetHandleSize(h)));
        DisposeHandle(h);
        return s;
    }
    std::pair<long, long> selection()
    {
        long start, end;
        text->GetSelection(&start, &end);
        return {start, end};
    }

    UndoKeeper keeper;
    CEditText* text = nullptr;
};

// A run of keys has to be undone as a whole, with the text and the selection as they were before
// its first key.
TEST_F(Texts, TypingRunsUndoAsOne)
{
    // In the second case "xy" gives "abxycd", then three backspaces take y, x and the b that stood
    // before the run, leaving "acd" with the caret at 1; undoing must bring the b back. In the
    // third, the forward delete takes the c after the run, which undoing must restore too.
    struct Case {
        const char* name;
        const char* start;
        long selStart, selEnd;
        std::string keys;
        const char* typed;
        const char* undone;
        std::pair<long, long> undoneSelection;
        std::pair<long, long> redoneSelection;
    } const cases[] = {
        {"three characters over a selected two", "abXYcd", 2, 4, "123", "ab123cd", "abXYcd", {2, 4}, {5, 5}},
        {"backspaces past the start of the run", "abcd", 2, 2, "xy\b\b\b", "acd", "abcd", {2, 2}, {1, 1}},
        {"forward delete after the run", "abcd", 2, 2, "xy\x7F", "abxyd", "abcd", {2, 2}, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetTextCString(c.start);
        text->SetSelection(c.selStart, c.selEnd, false);
        // Ends any run in progress, so that the first key begins a new task with the selection
        // just set.
        text->SelectionChanged();
        type(c.keys);
        EXPECT_EQ(text->GetTextAsString(), c.typed);
        ASSERT_NE(keeper.task, nullptr);
        EXPECT_EQ(keeper.task, text->GetTypingTask()) << "one task for the whole run";
        keeper.task->Undo();
        EXPECT_EQ(text->GetTextAsString(), c.undone);
        EXPECT_EQ(selection(), c.undoneSelection);
        keeper.task->Redo();
        EXPECT_EQ(text->GetTextAsString(), c.typed);
        EXPECT_EQ(selection(), c.redoneSelection);
        text->SelectionChanged();  // the next case starts a new run
    }
    EXPECT_TRUE(keeper.changed);
}

// The commands build on one another: each begins with the text and the clipboard the previous one
// left.
TEST_F(Texts, ClipboardCommandsAndTheirUndo)
{
    text->SetTextCString("hello world");
    setClipboard("former");
    // Takes the first six characters, "hello " with its space, so that "world" remains.
    text->SetSelection(0, 6, false);
    text->HandleCommand(cmdCut);
    EXPECT_EQ(text->GetTextAsString(), "world");
    EXPECT_EQ(clipboard(), "hello ");
    keeper.task->Undo();
    EXPECT_EQ(text->GetTextAsString(), "hello world");
    EXPECT_EQ(clipboard(), "former") << "the clipboard's former text is back";
    keeper.task->Redo();
    EXPECT_EQ(text->GetTextAsString(), "world");
    EXPECT_EQ(clipboard(), "hello ") << "and the cut text again";

    // The cut set the flag, so it is cleared here to show what the copy alone does.
    keeper.changed = false;
    text->SetSelection(0, 3, false);
    text->HandleCommand(cmdCopy);
    EXPECT_EQ(clipboard(), "wor");
    EXPECT_FALSE(keeper.changed) << "a copy changes nothing";
    // Undoing a copy concerns the clipboard alone: "hello " from the redone cut returns and the
    // text stays as it is.
    keeper.task->Undo();
    EXPECT_EQ(text->GetTextAsString(), "world");
    EXPECT_EQ(clipboard(), "hello ");

    text->SetSelection(5, 5, false);
    setClipboard("!!");
    text->HandleCommand(cmdPaste);
    EXPECT_EQ(text->GetTextAsString(), "world!!");
    keeper.task->Undo();
    EXPECT_EQ(text->GetTextAsString(), "world");
    keeper.task->Redo();
    EXPECT_EQ(text->GetTextAsString(), "world!!");

    text->SetSelection(0, 1, false);
    text->HandleCommand(cmdClear);
    EXPECT_EQ(text->GetTextAsString(), "orld!!");
    keeper.task->Undo();
    EXPECT_EQ(text->GetTextAsString(), "world!!");

    // Selectable but not editable: the selection is still allowed, but Clear must be refused.
    text->SetEditingMode(false, true, false);
    // The beeps are compared with the count before the command, so earlier ones do not matter.
    int beeps = Platform::BeepCount();
    text->HandleCommand(cmdClear);
    EXPECT_EQ(Platform::BeepCount(), beeps + 1) << "a text that cannot be edited beeps";
    EXPECT_EQ(text->GetTextAsString(), "world!!");
}

TEST_F(Texts, StyleTasksSwapBackAndForth)
{
    text->SetTextCString("styled");
    // Each step ends with an Undo after its Redo, so the next one starts from the normal face
    // again.
    struct Step {
        const char* name;
        long command;
        Style faceAfterDo;
        Style faceAfterUndo;
    } const steps[] = {
        {"bold toggles on and back", cmdBold, bold, normal},
        {"italic the same", cmdBold + 1, italic, normal},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        text->HandleCommand(s.command);
        EXPECT_EQ((**text->GetTextRecord()).txFace, s.faceAfterDo);
        keeper.task->Undo();
        EXPECT_EQ((**text->GetTextRecord()).txFace, s.faceAfterUndo);
        keeper.task->Redo();
        EXPECT_EQ((**text->GetTextRecord()).txFace, s.faceAfterDo);
        keeper.task->Undo();
    }
    text->SetFontStyle(bold);
    // Plain has to remember the face it removes: its undo brings back bold, not merely the
    // opposite of normal.
    text->HandleCommand(cmdPlain);
    EXPECT_EQ((**text->GetTextRecord()).txFace, normal);
    keeper.task->Undo();
    EXPECT_EQ((**text->GetTextRecord()).txFace, bold) << "undoing Plain brings bold back";
    // The face is bold at this point, so giving bold again toggles it off.
    text->SetFontStyle(bold);
    EXPECT_EQ((**text->GetTextRecord()).txFace, normal) << "a face given twice is removed again";

    text->HandleCommand(cmdAlignCenter);
    EXPECT_EQ((**text->GetTextRecord()).just, teCenter);
    keeper.task->Undo();
    EXPECT_EQ(text->GetAlignmentCommand(), cmdAlignLeft);
    keeper.task->Redo();
    EXPECT_EQ(text->GetAlignmentCommand(), cmdAlignCenter);

    text->SetEditingMode(true, true, false);
    // The address of the current task is kept to show that a refused command leaves it in place.
    CTask* before = keeper.task;
    text->HandleCommand(cmdBold);
    EXPECT_EQ(keeper.task, before) << "a text that cannot be styled makes no task";
}

TEST_F(Texts, LinesSpacingAndAlignment)
{
    text->SetFontSize(14);
    // Eight characters: "one" and its return fill offsets 0 to 3, "two" and its return 4 to 7, and
    // the empty third line begins at 8. GetLinesHeight counts lines from 1, whereas FindLine
    // counts from 0 and gives 1 for offset 5 and 2 for offset 8.
    text->SetTextCString("one\rtwo\r");
    EXPECT_EQ(text->GetNumLines(), 3) << "the empty line after a trailing return counts";
    EXPECT_EQ(text->GetLinesHeight(3, 3), text->GetLinesHeight(2, 2));
    EXPECT_EQ(text->FindLine(text->GetLength()), 2);
    EXPECT_EQ(text->FindLine(5), 1);

    // A single line is 15 high at this font size; one and a half times that, 22.5, is cut to 22. A
    // command that is not a spacing, such as 99, falls back to single.
    struct Spacing {
        long command;
        SInt16 lineHeight;
    } const spacings[] = {{cmdSingleSpace, 15}, {cmdOneAndHalfSpace, 22}, {cmdDoubleSpace, 30}, {99, 15}};
    for (const Spacing& s : spacings) {
        text->SetSpacingCommand(s.command);
        EXPECT_EQ((**text->GetTextRecord()).lineHeight, s.lineHeight) << s.command;
    }
    // An unknown command such as 77 is drawn with the default alignment, yet GetAlignmentCommand
    // still returns 77.
    struct Alignment {
        long command;
        SInt16 just;
    } const alignments[] = {{cmdAlignRight, teFlushRight}, {cmdAlignLeft, teFlushDefault}, {cmdAlignCenter, teCenter}, {77, teFlushDefault}};
    for (const Alignment& a : alignments) {
        text->SetAlignmentCommand(a.command);
        EXPECT_EQ((**text->GetTextRecord()).just, a.just) << a.command;
        EXPECT_EQ(text->GetAlignmentCommand(), a.command) << "kept as given";
    }

    text->SetTextCString("");
    text->SelectAll(false);
    EXPECT_EQ(selection(), (std::pair<long, long>{0, 0}));
    LongPoint before;
    text->GetAbsolutePosition(&before);
    text->HandleKeyDown(0, 119, nullptr);  // End without a scroll pane
    LongPoint after;
    text->GetAbsolutePosition(&after);
    EXPECT_EQ(after.v, before.v);
}

TEST_F(Texts, TheLengthLimit)
{
    // Filled to exactly 32000, the longest text allowed, so that a single key is one too many.
    std::string full(32000, 'a');
    text->SetTextPtr(full.data(), long(full.size()));
    text->SetSelection(32000, 32000, false);
    try {
        type("b");
        // Reached if the key did not throw; without it the test would pass when the limit is not
        // enforced.
        FAIL() << "typing past 32000 characters";
    } catch (const CException& e) {
        EXPECT_EQ(e.code, -50);
        EXPECT_EQ(e.detail, 5) << "the message for a text too long";
    }
    EXPECT_EQ(text->GetLength(), 32000) << "nothing was typed";
    text->SelectionChanged();
    // The x replaces both selected characters and leaves 31999, the y brings the text back to
    // 32000, and the z below is refused.
    text->SetSelection(0, 2, false);
    type("xy");
    EXPECT_EQ(text->GetLength(), 32000) << "a selection of two makes room for two";
    EXPECT_THROW(type("z"), CException);
    // Setting a text one character too long is refused as a whole: the old text stays, with its
    // 32000 characters.
    std::string more(32001, 'c');
    EXPECT_THROW(text->SetTextPtr(more.data(), long(more.size())), CException);
    EXPECT_EQ(text->GetLength(), 32000);
}

TEST_F(Texts, EditingModesAndStaticTexts)
{
    // The first three flags are what is asked for, the last three what the text reports
    // afterwards. Without selectable, the other two are switched off as well.
    struct Mode {
        const char* name;
        bool editable, selectable, stylable;
        bool isEditable, acceptsClicks, isStylable;
    } const modes[] = {
        {"all on", true, true, true, true, true, true},
        {"editable needs selectable", true, false, true, false, false, false},
        {"selectable only", false, true, false, false, true, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        text->SetEditingMode(m.editable, m.selectable, m.stylable);
        bool e, s, st;
        text->GetEditingMode(&e, &s, &st);
        EXPECT_EQ(e, m.isEditable);
        EXPECT_EQ(s, m.acceptsClicks);
        EXPECT_EQ(st, m.isStylable);
    }
    auto* label = new CStaticText(root, nullptr, 100, 20, 0, 200, kSizeFixed, kSizeFixed, -1);
    label->SetTextCString("Label");
    EXPECT_FALSE(label->AcceptsClicks());
    screen.clear();
    Rect all{0, 0, 300, 400};
    label->DrawWithin(&all);
    EXPECT_EQ(screen.texts(), std::vector<std::string>{"Label"});
}

}  // namespace

namespace {

// Uses a text of its own inside a scroll pane, since the fixture's text has nothing to scroll.
TEST_F(Texts, DraggingBelowTheTextScrollsIt)
{
    auto* scroller = new CScrollPane(root, nullptr, 216, 100, 0, 150, kSizeFixed, kSizeFixed, false, true, false);
    auto* long_ = new CEditText(scroller, &keeper, 200, 100, 0, 0, kSizeElastic, kSizeElastic, -1, false);
    scroller->SetPanorama(long_);
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "line " + std::to_string(i) + "\r";
    long_->SetTextCString(lines.c_str());
    long_->Activate();
    auto post = [](short what, Point windowPoint) {
        EventRecord e{};
        e.what = what;
        e.message = what == osEvt ? mouseMovedMessage << 24 : 0;
        // The queue takes global points, and the window's content begins at (100, 100).
        e.where = Point{SInt16(windowPoint.v + 100), SInt16(windowPoint.h + 100)};
        ASSERT_EQ(Platform::PostEventRecord(e), noErr);
    };
    // Pressed in the first line, dragged to well below the pane for a few steps.
    for (int i = 0; i < 4; ++i)
        post(osEvt, Point{300, 40});
    // The release is queued after the moves, before the click starts: HandleClick follows the
    // mouse until the button is up and returns only then.
    post(mouseUp, Point{300, 40});
    long_->Prepare();
    long_->HandleClick(Point{5, 5}, 0, TickCount());
    LongPoint position;
    long_->GetAbsolutePosition(&position);
    EXPECT_GT(position.v, 0) << "the click loop scrolled the text toward the mouse";
    long start, end;
    long_->GetSelection(&start, &end);
    // The press at h 5 may fall before or after the first character, so both 0 and 1 are accepted.
    EXPECT_LE(start, 1) << "the press was in the first line";
    EXPECT_GT(end, 20) << "the drag selected down past the lines that were shown";
}

}  // namespace
