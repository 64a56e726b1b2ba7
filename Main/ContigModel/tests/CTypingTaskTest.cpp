// The typing task: each burst of keys is done, undone and redone on a small item, and every Undo
// must give back the original bases with their confidences. Forward-delete and backspace bursts
// are among the cases, every deleted base of them coming back.
#include "Main/ContigModel/CTypingTask.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace ContigTest;

// The editor pane as the task sees it, remembering what it was asked to show.
class RecordingPane : public CEditorPane {
public:
    // Keeps a reference to the item, so the item must outlive the pane; the tests create it first.
    explicit RecordingPane(CPersistentAlignment& item) : fItem(item) {}
    CPersistentAlignment& GetItem() override { return fItem; }
    void TakeFocus() override { ++focusCount; }
    // An insertion point is noted as a range with equal ends, so one field serves for both kinds
    // of request and holds the latest of them.
    void ShowInsertionPoint(std::int32_t index) override { shown = {index, index}; }
    void SelectRange(std::int32_t start, std::int32_t end) override { shown = {start, end}; }
    void RedrawFrom(std::int32_t index) override { redrawnFrom.push_back(index); }
    void UpdateDocument() override { ++documentUpdates; }
    // The pane's own address stands in for a document; it is not null and stays the same
    // throughout a test.
    const void* GetDocument() const override { return this; }

    int focusCount = 0;
    int documentUpdates = 0;
    // The pair -1, -1 means that nothing has been shown yet.
    std::pair<std::int32_t, std::int32_t> shown{-1, -1};
    std::vector<std::int32_t> redrawnFrom;

private:
    CPersistentAlignment& fItem;
};

std::vector<std::uint8_t> ConfidencesOf(CPersistentAlignment& item)
{
    const std::int32_t length = item.GetData()->GetStoredLength(false);
    std::vector<std::uint8_t> values(std::size_t(length), 0);
    // An empty item is left out of the read and gives an empty list.
    if (length > 0)
        item.GetData()->ReadConfidences(0, length, values.data(), false);
    return values;
}

// One burst: the item's letters, the selection, the arguments for the task's constructor, the keys
// to send and the expected outcome. In the rows save is true where bases are inserted or deleted
// and false where one is overwritten. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
struct TypingCase {
    const char* name;
    std::string letters;
    std::int32_t selectionStart, selectionEnd;
    bool save;
    std::uint8_t key;
    std::function<void(CTypingTask&)> keys;
    std::string afterKeys;
    std::pair<std::int32_t, std::int32_t> selectedAfterUndo;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes,
// which requires it to stay in the namespace of TypingCase.
void PrintTo(const TypingCase& c, std::ostream* out)
{
    *out << c.name;
}

class TypingTask : public testing::TestWithParam<TypingCase> {};

TEST_P(TypingTask, UndoGivesBackTheBasesAndRedoTheEdit)
{
    const TypingCase& c = GetParam();
    std::vector<std::uint8_t> confidences;
    // Gives each base a different confidence, 10, 20, 30 and so on, so one that comes back in the
    // wrong place shows up. A byte holds these values for up to 25 letters.
    for (std::size_t i = 0; i < c.letters.size(); ++i)
        confidences.push_back(std::uint8_t(10 * (i + 1)));
    auto item = ItemOf(c.letters, 0, confidences);
    // The selection must be in place before the task is built, since the constructor can already
    // change the bases.
    item->SetSelection(c.selectionStart, c.selectionEnd);
    RecordingPane pane(*item);

    CTypingTask task(pane, c.selectionStart, c.save, c.key);
    c.keys(task);
    EXPECT_EQ(Kept(*item->GetData()), c.afterKeys);
    // Bases and confidences must stay equal in number after an edit.
    EXPECT_EQ(ConfidencesOf(*item).size(), c.afterKeys.size());

    task.Undo();
    EXPECT_TRUE(task.IsUndone());
    EXPECT_EQ(Kept(*item->GetData()), c.letters);
    EXPECT_EQ(ConfidencesOf(*item), confidences);
    EXPECT_EQ(std::make_pair(item->GetSelectionStart(), item->GetSelectionEnd()), c.selectedAfterUndo);

    // The second round shows that neither Undo nor Redo uses up what the task has saved.
    task.Redo();
    EXPECT_FALSE(task.IsUndone());
    EXPECT_EQ(Kept(*item->GetData()), c.afterKeys);
    task.Undo();
    EXPECT_EQ(Kept(*item->GetData()), c.letters);
    EXPECT_EQ(ConfidencesOf(*item), confidences);
    EXPECT_GT(pane.documentUpdates, 0);
}

std::vector<std::uint8_t> TypedCodes(const char* letters)
{
    return Encode(letters);
}

// Backspaces remove what lies before the index: three from index 4 of ACGTAC take out CGT, and
// Undo selects 1 to 4. Deletes that run past either end stop there, so a forward delete of three
// at index 2 of ACG removes just the G.
INSTANTIATE_TEST_SUITE_P(
    Bursts, TypingTask,
    testing::Values(
        TypingCase{"backspace_at_the_end", "ACGT", 4, 4, true, 8, [](CTypingTask& t) { t.BackDelete(1); }, "ACG", {3, 4}},
        TypingCase{"backspace_burst_in_the_middle", "ACGTAC", 4, 4, true, 8, [](CTypingTask& t) { t.BackDelete(3); }, "AAC", {1, 4}},
        TypingCase{"typing_at_an_insertion_point", "ACGT", 2, 2, true, 'T',
                   [](CTypingTask& t) {
                       const auto codes = TypedCodes("TT");
                       t.InsertRun(codes.data(), 2);
                   },
                   "ACTTGT", {2, 2}},
        TypingCase{"typing_over_a_selection", "ACGT", 1, 3, true, 'A',
                   [](CTypingTask& t) {
                       // The typed A replaces the selected CG and gives AAT; Undo selects the two
                       // restored bases.
                       const auto codes = TypedCodes("A");
                       t.InsertRun(codes.data(), 1);
                   },
                   "AAT", {1, 3}},
        TypingCase{"forward_delete_burst", "ACGTAC", 1, 1, true, 127, [](CTypingTask& t) { t.ForwardDelete(3); }, "AAC", {1, 4}},
        TypingCase{"forward_delete_past_the_end", "ACG", 2, 2, true, 127, [](CTypingTask& t) { t.ForwardDelete(3); }, "AC", {2, 3}},
        TypingCase{"backspace_past_the_typed_bases", "ACGT", 2, 2, true, 'T',
                   [](CTypingTask& t) {
                       const auto codes = TypedCodes("TT");
                       t.InsertRun(codes.data(), 2);
                       // Two backspaces remove the typed TT and the third takes the original C.
                       // Undo has to bring back that C but not the typed bases.
                       t.BackDelete(3);
                   },
                   "AGT", {1, 2}},
        TypingCase{"backspace_through_a_typed_over_selection", "ACGT", 1, 3, true, 'A',
                   [](CTypingTask& t) {
                       const auto codes = TypedCodes("A");
                       t.InsertRun(codes.data(), 1);
                       // Removes the typed A and then the original base before it, leaving T. Undo
                       // must join that base with the replaced CG, so it selects 0 to 3.
                       t.BackDelete(2);
                   },
                   "T", {0, 3}},
        TypingCase{"backspace_burst_at_the_start", "ACG", 0, 0, true, 8, [](CTypingTask& t) { t.BackDelete(2); }, "ACG", {0, 0}},
        TypingCase{"overwriting_one_base_twice", "ACGT", 1, 2, false, 'T',
                   [](CTypingTask& t) {
                       // Both keys hit index 1, as overwriting does not move on: C becomes T and
                       // then A.
                       t.TypeBase(TypedCodes("T")[0]);
                       t.TypeBase(TypedCodes("A")[0]);
                   },
                   "AAGT", {1, 2}}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(TypingTaskEdges, OverwriteMarksTheBaseEditedAndUndoRestoresTheFirstCode)
{
    auto item = ItemOf("ACGT");
    item->SetSelection(1, 2);
    RecordingPane pane(*item);
    CTypingTask task(pane, 1, false, 'G');
    task.TypeBase(TypedCodes("G")[0]);
    task.TypeBase(TypedCodes("T")[0]);
    std::uint8_t code = 0;
    ASSERT_TRUE(item->GetData()->ReadBases(&code, 1, 1, false));
    // Overwriting sets the bit 0x80 on the code, which marks the base as edited.
    EXPECT_EQ(code, std::uint8_t(TypedCodes("T")[0] | 0x80));
    task.Undo();
    ASSERT_TRUE(item->GetData()->ReadBases(&code, 1, 1, false));
    // Undo returns to the C from before the burst, without the mark, and not to the G typed in
    // between.
    EXPECT_EQ(code, TypedCodes("C")[0]);
    task.Redo();
    ASSERT_TRUE(item->GetData()->ReadBases(&code, 1, 1, false));
    // Redo goes directly to the last typed base.
    EXPECT_EQ(code, std::uint8_t(TypedCodes("T")[0] | 0x80));
}

TEST(TypingTaskEdges, TheConstructorShowsTheWidenedRangeAndNamesTheTask)
{
    auto item = ItemOf("ACGT");
    item->SetSelection(2, 2);
    RecordingPane pane(*item);
    CTypingTask task(pane, 2, true, 127);
    // A forward delete at insertion point 2 is widened to cover the base behind it, 2 to 3.
    EXPECT_EQ(pane.shown, std::make_pair(2, 3));
    EXPECT_EQ(pane.focusCount, 1);
    EXPECT_EQ(task.GetNameIndex(), 2);
    // The base under the forward delete is gone already; the pane's burst count includes it.
    EXPECT_EQ(Kept(*item->GetData()), "ACT");
    // Once that base is gone the selection is an insertion point again.
    EXPECT_EQ(item->GetSelectionStart(), 2);
    EXPECT_EQ(item->GetSelectionEnd(), 2);
}

} // namespace
