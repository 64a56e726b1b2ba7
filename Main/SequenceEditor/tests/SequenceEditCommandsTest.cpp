// The sequence editor's edit commands as a table: each edit done, undone and redone on a small
// item, and every Undo must give back the bases with their confidences and trace positions, the
// selection and (for a cut) the clipboard as the user expects.
#include "Main/SequenceEditor/SequenceEditCommands.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Scrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ContigTest;
using Item = HXCounted<CPersistentAlignment>;
using Selection = std::pair<std::int32_t, std::int32_t>;

// Stands in for the editor's pane: it supplies the item and notes what a command asks it to show
// or redraw. It keeps a reference to the item, so the item must outlive it, and a command made on
// the pane must not outlive the pane.
class RecordingPane : public CEditorPane {
public:
    explicit RecordingPane(CPersistentAlignment& item) : item_(item) {}
    CPersistentAlignment& GetItem() override { return item_; }
    void TakeFocus() override {}
    // A caret is kept as a range whose two ends are equal.
    void ShowInsertionPoint(std::int32_t index) override { shown = {index, index}; }
    void SelectRange(std::int32_t start, std::int32_t end) override { shown = {start, end}; }
    void RedrawFrom(std::int32_t index) override { redrawnFrom.push_back(index); }
    void UpdateDocument() override { ++redisplays; }
    const void* GetDocument() const override { return this; }

    Selection shown{-1, -1};
    std::vector<std::int32_t> redrawnFrom;
    int redisplays = 0;

private:
    CPersistentAlignment& item_;
};

// An item of the letters with confidences 10, 20, ... and trace positions 5, 15, 25, ...
Item ItemWithValues(const std::string& letters)
{
    std::vector<std::uint8_t> confidences;
    std::vector<std::uint16_t> positions;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // Each base gets a value of its own, so an undo that returned a base with its neighbour's
        // value would show. The byte holds this for up to 25 letters (250); a 26th would give 260
        // and wrap to 4.
        confidences.push_back(std::uint8_t(10 * (i + 1)));
        positions.push_back(std::uint16_t(10 * i + 5));
    }
    Item item = ItemOf(letters, 0, confidences);
    item->GetData()->SetTracePositions(positions.data(), std::int32_t(positions.size()), false);
    return item;
}

std::vector<std::uint8_t> Confidences(CPersistentAlignment& item)
{
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    std::vector<std::uint8_t> values(static_cast<std::size_t>(length));
    // For an empty item nothing is read and the result is an empty list.
    if (length > 0)
        item.GetData()->ReadConfidences(0, length, values.data(), false);
    return values;
}

std::vector<std::uint16_t> TracePositions(CPersistentAlignment& item)
{
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    std::vector<std::uint16_t> values(static_cast<std::size_t>(length));
    // The buffer comes first in this call, whereas ReadConfidences takes the start and length
    // first.
    if (length > 0)
        item.GetData()->ReadTracePositions(values.data(), 0, length, false);
    return values;
}

Selection SelectionOf(CPersistentAlignment& item) { return {item.GetSelectionStart(), item.GetSelectionEnd()}; }

// The application's clipboard, as the user's other programs see it.
void PutClipboard(const std::string& text)
{
    // Clearing first means that an empty string leaves a clipboard with no text at all, which the
    // refused paste relies on.
    gClipboard->ClearScrap();
    if (!text.empty())
        gClipboard->PutText(text.data(), Size(text.size()));
}

std::string Clipboard()
{
    Handle text = NewHandle(0);
    std::string result;
    // The handle starts empty and is filled by the call, so its size is read only afterwards.
    // Without text on the clipboard the result stays empty.
    if (gClipboard->GetScrapData(kScrapFlavorTypeText, text))
        result.assign(reinterpret_cast<const char*>(*text), std::size_t(GetHandleSize(text)));
    // The letters have been copied into the result by now, so the handle can go.
    DisposeHandle(text);
    return result;
}

class EditCommands : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        clipboard = new CClipboard(app, false);
    }
    void TearDown() override
    {
        // The clipboard was made with the application and is deleted before that stops.
        delete clipboard;
        stopApplication();
    }
    CClipboard* clipboard = nullptr;
};

// Selections run from the first base up to, but not including, the last number: {1, 4} in ACGTAC
// is CGT. The selection after an undo has its own field because it may differ from the first one,
// as for a paste over a selection.
struct EditCase {
    const char* name;
    std::string letters;
    Selection selection;
    std::string clipboard; // for a paste
    std::function<std::unique_ptr<CEdCmd>(CEditorPane&)> perform;
    std::string after;
    Selection selectedAfter;
    Selection selectedAfterUndo;
};

// The preparing call must come before Do. It is checked with EXPECT because ASSERT cannot be used
// in a function that returns a value.
std::unique_ptr<CEdCmd> Cut(CEditorPane& pane)
{
    auto command = std::make_unique<CEdCutCmd>(pane);
    EXPECT_TRUE(command->PrepareCut());
    command->Do();
    return command;
}
std::unique_ptr<CEdCmd> Clear(CEditorPane& pane)
{
    auto command = std::make_unique<CEdClearCmd>(pane);
    EXPECT_TRUE(command->PrepareClear());
    command->Do();
    return command;
}
std::unique_ptr<CEdCmd> Paste(CEditorPane& pane)
{
    auto command = std::make_unique<CEdPasteCmd>(pane);
    EXPECT_TRUE(command->PreparePaste());
    command->Do();
    return command;
}
std::function<std::unique_ptr<CEdCmd>(CEditorPane&)> Gaps(long which)
{
    // The choice is captured by value, so the returned function can sit in the case table after
    // this call ends. A caret gets one gap and a selection one gap per base: with {1, 6} five gaps
    // go in before base 1, and the same bases are then at {6, 11}.
    return [which](CEditorPane& pane) -> std::unique_ptr<CEdCmd> {
        auto command = std::make_unique<CEdInsertCmd>(pane);
        EXPECT_TRUE(command->PrepareInsert());
        command->PerformInsert(which);
        return command;
    };
}

TEST_F(EditCommands, DoneUndoneAndRedone)
{
    // In the paste over a selection, the spaces, line ends, digit, signs and the two bytes of the
    // accented letter are dropped, leaving ACGTT. It replaces bases 1 and 2 of ACGT, giving A +
    // ACGTT + T, with the caret at 1 + 5 = 6.
    const EditCase cases[] = {
        {"cut from the middle", "ACGTAC", {1, 4}, "", Cut, "AAC", {1, 1}, {1, 4}},
        {"cut to the end", "ACGTAC", {3, 6}, "", Cut, "ACG", {3, 3}, {3, 6}},
        {"clear", "ACGTAC", {0, 2}, "", Clear, "GTAC", {0, 0}, {0, 2}},
        {"paste at a caret", "ACGT", {2, 2}, "TTA", Paste, "ACTTAGT", {5, 5}, {2, 2}},
        {"paste over a selection: only base letters, u as T", "ACGT", {1, 3}, "a c\r\ngT1u\xC3\xA9-*", Paste, "AACGTTT", {6, 6},
         {1, 1}},
        {"gaps before a caret: one", "ACGT", {2, 2}, "", Gaps(CEdInsertCmd::cmdInsertGapsBefore), "AC:GT", {3, 3}, {2, 2}},
        {"gaps before five bases: five, the bases stay selected", "ACGTACG", {1, 6}, "",
         Gaps(CEdInsertCmd::cmdInsertGapsBefore), "A:::::CGTACG", {6, 11}, {1, 6}},
        {"gaps after a selection: the selection stays", "ACGTAC", {1, 3}, "", Gaps(CEdInsertCmd::cmdInsertGapsAfter), "ACG::TAC",
         {1, 3}, {1, 3}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Item item = ItemWithValues(c.letters);
        // Both lists are taken before the edit, as the state an undo must bring back.
        const std::vector<std::uint8_t> confidences = Confidences(*item);
        const std::vector<std::uint16_t> positions = TracePositions(*item);
        item->SetSelection(c.selection.first, c.selection.second);
        RecordingPane pane(*item);
        PutClipboard(c.clipboard);

        // The command is declared after the pane it refers to, so it is destroyed first.
        std::unique_ptr<CEdCmd> command = c.perform(pane);
        EXPECT_EQ(Kept(*item->GetData()), c.after);
        EXPECT_EQ(SelectionOf(*item), c.selectedAfter);
        // Only the count is checked: there must be one confidence for each letter, gaps and pasted
        // bases included.
        EXPECT_EQ(Confidences(*item).size(), c.after.size());

        command->Undo();
        EXPECT_TRUE(command->IsUndone());
        EXPECT_EQ(Kept(*item->GetData()), c.letters);
        EXPECT_EQ(Confidences(*item), confidences) << "confidences back with their bases";
        EXPECT_EQ(TracePositions(*item), positions) << "trace positions back with their bases";
        EXPECT_EQ(SelectionOf(*item), c.selectedAfterUndo);

        command->Redo();
        EXPECT_FALSE(command->IsUndone());
        EXPECT_EQ(Kept(*item->GetData()), c.after);
        // A second undo shows that the redone edit saved the removed bases and their confidences
        // again.
        command->Undo();
        EXPECT_EQ(Kept(*item->GetData()), c.letters);
        EXPECT_EQ(Confidences(*item), confidences);
        // Either way of refreshing counts, but the pane must have been told at least once.
        EXPECT_GT(pane.redisplays + int(pane.redrawnFrom.size()), 0);
    }
}

TEST_F(EditCommands, ACutPutsTheLettersOnTheClipboardAndAClearDoesNot)
{
    Item item = ItemWithValues("ACGTAC");
    RecordingPane pane(*item);
    PutClipboard("kept");
    // The clear comes first: it leaves GTAC and the clipboard alone. The cut of {1, 3} then takes
    // TA from that and leaves GC. Each command object is gone at the end of its statement, yet its
    // edit stays.
    item->SetSelection(0, 2);
    (void)Clear(pane);
    EXPECT_EQ(Clipboard(), "kept");
    item->SetSelection(1, 3);
    (void)Cut(pane);
    EXPECT_EQ(Clipboard(), "TA");
    EXPECT_EQ(Kept(*item->GetData()), "GC");
}

TEST_F(EditCommands, APasteWithoutTextIsRefused)
{
    // Answers the alert the refused paste puts up.
    Platform::SetResponderScript("alert 2500 -> item 1\n");
    Item item = ItemWithValues("ACGT");
    RecordingPane pane(*item);
    PutClipboard("");
    CEdPasteCmd paste(pane);
    EXPECT_FALSE(paste.PreparePaste());
    EXPECT_EQ(Kept(*item->GetData()), "ACGT");
    int asked = 0;
    // Each log entry naming the alert adds one, so the check below also fails if it is shown
    // twice.
    for (const std::string& entry : Platform::ResponderLog())
        asked += entry.find("alert 2500") != std::string::npos;
    EXPECT_EQ(asked, 1);
}

// Redo repeats the edit from the selection the command found at its undo.
TEST_F(EditCommands, RedoStartsFromTheSelectionFoundAtUndo)
{
    Item item = ItemWithValues("ACGTACGT");
    RecordingPane pane(*item);
    item->SetSelection(2, 2);
    auto gaps = std::make_unique<CEdInsertCmd>(pane);
    ASSERT_TRUE(gaps->PrepareInsert());
    gaps->PerformInsert(CEdInsertCmd::cmdInsertGapsBefore);
    EXPECT_EQ(gaps->GetCurrentSelection().start, 3);
    // The undo puts the caret back from 3 to 2. Had Redo used 3, the result would be ACG:TACGT and
    // not AC:GTACGT.
    gaps->Undo();
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGT");
    gaps->Redo();
    EXPECT_EQ(Kept(*item->GetData()), "AC:GTACGT");
    EXPECT_EQ(SelectionOf(*item), (Selection{3, 3}));
}

} // namespace
