// TextEdit: line breaking by table, offsets and points, typing and editing keys, the scrap, and
// style runs; with the test font every character of size 12 is 6 pixels wide.
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Scrap.h"
#include "Platform/UI/TextEdit.h"
#include "Platform/UI/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the window, the recording canvas and the one text record a test works on. A test stores its
// record in te, directly or through make(), and leaves it there for TearDown to dispose of.
class TextEditing : public testing::Test {
protected:
    // The order matters: the reset comes first so that it cannot undo the clock and canvas set
    // after it, and the window's port is made current before the font calls, which act on the
    // current port. Text records made later take their font from that port.
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock();
        Platform::SetScreenCanvas(&screen);
        Rect bounds{100, 100, 300, 400};
        // The title is a Pascal string, a length byte of 1 and then the letter. The content starts
        // at global (100, 100), so global coordinates on the canvas are local ones plus 100.
        window = NewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01T"), true, documentProc, kFirstWindowOfClass, false, 0);
        SetPort(GetWindowPort(window));
        TextFont(kFontIDGeneva);
        TextSize(12);
    }
    // The text record goes before the reset clears the platform state it belongs to. The canvas is
    // detached because it is a member of this fixture and is about to be destroyed.
    void TearDown() override
    {
        if (te)
            TEDispose(te);
        Platform::ResetPlatformForTests();
        Platform::SetScreenCanvas(nullptr);
    }

    // This replaces te without disposing of the old record, so a test that calls it twice must
    // dispose of the first one itself. The width decides where lines break; the height is fixed at
    // 200.
    TEHandle make(SInt16 width, const std::string& text)
    {
        Rect dest{0, 0, 200, width};
        te = TENew(&dest, &dest);
        TESetText(text.data(), long(text.size()), te);
        return te;
    }

    // The text handle holds plain bytes with no terminator, so the length has to come from
    // teLength.
    std::string text() const { return std::string(*(**te).hText, std::size_t((**te).teLength)); }
    // The loop runs up to and including nLines, because lineStarts has a closing entry with the
    // text's length. Two lines of "ab\rcd" therefore give 0, 3, 5, and an empty text gives just 0.
    std::vector<int> starts() const
    {
        std::vector<int> out;
        for (int i = 0; i <= (**te).nLines; ++i)
            out.push_back((**te).lineStarts[i]);
        return out;
    }

    Platform::RecordingCanvas screen;
    WindowPtr window = nullptr;
    TEHandle te = nullptr;
};

struct BreakCase {
    const char* name;
    SInt16 width;
    const char* text;
    std::vector<int> starts;  // nLines + 1 entries
};

class LineBreaking : public TextEditing, public testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaking, LineStarts)
{
    const BreakCase& c = GetParam();
    make(c.width, c.text);
    EXPECT_EQ(starts(), c.starts);
    EXPECT_EQ(int((**te).nLines), int(c.starts.size()) - 1);
}

// A width of 60 holds ten characters. In the long path the last slash among the first ten is at 7,
// so the next line starts at 8. At width 30, "/abcd/efg/hi" has just its leading slash within the
// five characters that fit; the word is cut at 5, and the next line can then break after the slash
// at 9.
INSTANTIATE_TEST_SUITE_P(Table, LineBreaking, testing::Values(
    BreakCase{"empty", 60, "", {0}},
    BreakCase{"fits", 60, "abc de", {0, 6}},
    BreakCase{"wrapsAtSpace", 50, "abcd efgh ijk", {0, 5, 13}},
    BreakCase{"lineFullUpToTheSpace", 60, "abcd efgh ijk", {0, 10, 13}},
    BreakCase{"spacesOverhang", 30, "abcde     fg", {0, 10, 12}},
    BreakCase{"longWordBroken", 30, "abcdefghijkl", {0, 5, 10, 12}},
    BreakCase{"longPathBreaksAfterItsLastSlashThatFits", 60, "ab/cdef/ghijkl", {0, 8, 14}},
    BreakCase{"pathAfterAWordGoesToTheNextLineWhole", 60, "the file /ab/cdefgh", {0, 9, 19}},
    BreakCase{"aSlashThatStartsTheLineIsNoPlaceToBreak", 30, "/abcd/efg/hi", {0, 5, 10, 12}},
    BreakCase{"returnBreaks", 600, "ab\rcd", {0, 3, 5}},
    BreakCase{"trailingReturnAddsNoLine", 600, "ab\r", {0, 3}},
    BreakCase{"emptyLines", 600, "a\r\rb", {0, 2, 3, 4}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST_F(TextEditing, OffsetsAndPointsAgree)
{
    make(50, "abcd efgh ijk");
    EXPECT_EQ(SInt16((**te).lineHeight), 13);  // ascent 9 + descent 3 + leading 1
    // Offset 7 is two characters into the second line, which starts at 5, so h is 2 * 6 = 12. The
    // v given is the bottom of that line, 2 * 13 = 26.
    Point p = TEGetPoint(7, te);
    EXPECT_EQ(p.h, 12);
    EXPECT_EQ(p.v, 26);
    // Row 20 falls in the second line, and 13 pixels lie nearest to the boundary at 12, two
    // characters after the line's start at 5.
    EXPECT_EQ(TEGetOffset(Point{20, 13}, te), 7) << "nearest boundary";
    // Offset 5 is already the start of the second line, so a click at the end of the first has to
    // answer 4, before the space, or the caret would jump down a line.
    EXPECT_EQ(TEGetOffset(Point{5, 500}, te), 4) << "past a wrapped line's end: before its break";
    EXPECT_EQ(TEGetOffset(Point{20, 500}, te), 13) << "past the last line's end: the text's end";
    EXPECT_EQ(TEGetOffset(Point{-5, 0}, te), 0);
    EXPECT_EQ(TEGetHeight(2, 1, te), 26);
}

TEST_F(TextEditing, TypingEditingKeysAndSelection)
{
    make(200, "");
    TEActivate(te);
    for (char c : std::string("helo"))
        TEKey(c, te);
    // The caret moves back from 4 to 3, between 'l' and 'o', so the next letter is inserted there
    // and not appended.
    TEKey(kLeftArrowCharCode, te);
    TEKey('l', te);
    EXPECT_EQ(text(), "hello");
    TESetSelect(0, 5, te);
    TEKey('J', te);
    EXPECT_EQ(text(), "J") << "typing replaces the selection";
    TEKey(kBackspaceCharCode, te);
    TEKey(kBackspaceCharCode, te);  // at the start: nothing
    EXPECT_EQ(text(), "");
    TESetText("abc", 3, te);
    TESetSelect(1, 1, te);
    // Forward delete takes the character after the caret, the 'b' at 1, where backspace would have
    // taken the 'a'.
    TEKey(kDeleteCharCode, te);
    EXPECT_EQ(text(), "ac");
    TESetSelect(9, -3, te);
    EXPECT_EQ(SInt16((**te).selStart), 0) << "selection is ordered and clamped";
    EXPECT_EQ(SInt16((**te).selEnd), 2);
}

TEST_F(TextEditing, CutPasteThroughTheScrapAndDoubleClick)
{
    make(200, "one two three");
    TESetSelect(4, 7, te);
    TECut(te);
    EXPECT_EQ(text(), "one  three");
    // Cutting fills TextEdit's own scrap; TEToScrap copies that to the shared scrap, which
    // GetScrap reads. TEFromScrap goes the other way, so it has to come before the paste for the
    // new text to be used.
    ASSERT_EQ(TEToScrap(), noErr);
    Handle h = NewHandle(0);
    SInt32 offset;
    ASSERT_EQ(GetScrap(h, kScrapFlavorTypeText, &offset), 3);
    EXPECT_EQ(std::string(*h, 3), "two");
    DisposeHandle(h);
    ZeroScrap();
    PutScrap(4, kScrapFlavorTypeText, "2 & ");
    ASSERT_EQ(TEFromScrap(), noErr);
    TESetSelect(4, 4, te);
    TEPaste(te);
    EXPECT_EQ(text(), "one 2 &  three");

    // Two clicks on one place within the double-click time select the word.
    Point inThree = TEGetPoint(11, te);
    // TEGetPoint answers the bottom of the line, 13 here, so the point is moved up to 10 to lie
    // within the line's height.
    inThree.v = SInt16(inThree.v - 3);
    TEClick(inThree, false, te);
    TEClick(inThree, false, te);
    EXPECT_EQ(SInt16((**te).selStart), 9);
    EXPECT_EQ(SInt16((**te).selEnd), 14);
}

// A click is timed when it was made, not when a busy program comes to it: two clicks taken
// together were a double click only if they were made within the double-click time.
TEST_F(TextEditing, ADoubleClickIsTimedByTheClicksOwnTimes)
{
    const struct {
        const char* name;
        UInt32 apart;       // ticks between the two clicks as they were made
        UInt32 takenApart;  // ticks between the program's taking them
        bool word;
    } cases[] = {
        {"made apart, taken together", GetDblTime() + 10, 0, false},
        {"made together, taken apart", 5, GetDblTime() + 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(200, "one two three");
        Point inThree = TEGetPoint(11, te);
        inThree.v = SInt16(inThree.v - 3);
        const UInt32 start = TickCount() + 1000;
        // Both clicks are in the queue before either is taken, and each carries its own time.
        // TEClick is given no time, so it has to find the click's time from the event taken last.
        for (UInt32 when : {start, start + c.apart}) {
            EventRecord click{};
            click.what = mouseDown;
            click.when = when;
            ASSERT_EQ(Platform::PostEventRecord(click), noErr);
        }
        for (int i = 0; i < 2; ++i) {
            EventRecord taken{};
            ASSERT_TRUE(GetNextEvent(mDownMask, &taken));
            TEClick(inThree, false, te);
            Platform::AdvanceVirtualClock(c.takenApart);
        }
        // The word "three" runs from 8 to 13. Without a double click the selection is just a caret
        // at 11, where the point was taken.
        EXPECT_EQ(SInt16((**te).selStart), c.word ? 8 : 11);
        EXPECT_EQ(SInt16((**te).selEnd), c.word ? 13 : 11);
        // The next round's make() overwrites te, so the record is released here. Clearing the
        // pointer keeps TearDown from disposing of it a second time.
        TEDispose(te);
        te = nullptr;
    }
}

TEST_F(TextEditing, RefusesTextBeyondTheLimit)
{
    make(200, std::string(kTextLimit - 1, 'x'));
    TESetSelect(0, 0, te);
    // One place is left, so two characters would pass the limit by one. The single 'y' typed
    // afterwards fits exactly, which shows that the limit itself is still allowed.
    TEInsert("ab", 2, te);
    EXPECT_EQ(SInt16((**te).teLength), kTextLimit - 1) << "refused whole, nothing lost";
    TEKey('y', te);
    EXPECT_EQ(SInt16((**te).teLength), kTextLimit);
}

TEST_F(TextEditing, AlignmentAndStyleRunsReachTheCanvas)
{
    Rect dest{0, 0, 100, 120};
    // A record made with TEStyleNew carries style runs, so the bold face can apply to part of the
    // text; one from TENew has a single style.
    te = TEStyleNew(&dest, &dest);
    TESetText("plain bold", 10, te);
    TESetSelect(6, 10, te);
    TextStyle boldStyle{kFontIDGeneva, bold, 12, RGBColor{0, 0, 0}};
    TESetStyle(doFace, &boldStyle, false, te);
    TextStyle at;
    TEGetStyle(7, &at, nullptr, nullptr, te);
    EXPECT_EQ(at.tsFace, bold);
    TEGetStyle(2, &at, nullptr, nullptr, te);
    EXPECT_EQ(at.tsFace, normal);
    TESetAlignment(teFlushRight, te);
    // Earlier drawing is thrown away so that the operations collected below come from this one
    // update.
    screen.clear();
    TEUpdate(&dest, te);
    std::vector<Platform::DrawOp> texts;
    for (const Platform::DrawOp& op : screen.ops)
        if (op.kind == Platform::DrawKind::Text)
            texts.push_back(op);
    // Each style run is drawn on its own, so the single line arrives as two pieces.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "plain ");
    EXPECT_EQ(texts[1].text, "bold");
    EXPECT_EQ(texts[1].face, bold);
    // Right-aligned: the whole line (6 plain characters of 6 pixels, 4 bold of 7) ends at the edge.
    EXPECT_EQ(texts[1].global.right - 100, 120) << "the line ends at the right edge";
}

}  // namespace
