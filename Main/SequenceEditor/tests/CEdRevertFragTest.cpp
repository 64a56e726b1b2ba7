// The sequence window's revert to the original calls as an undoable step: a read edited, trimmed,
// turned round and given a feature goes back to what was read, and Undo brings back all of
// the edited state, the bases the trim had hidden included; a read without original data is left
// alone after the alert.
#include "Main/SequenceEditor/CEdRevertFrag.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/tests/ContigTestSupport.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/Framework/tests/WindowRoot.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ContigTest;
using Counted = HXCounted<CPersistentAlignment>;

// Gives the revert step the editor it expects without a window: the step reaches the read through
// GetItem, and of the display calls only UpdateDocument leaves a trace. The item is held by
// reference, so it must be declared before the pane and outlive it.
class RevertPane : public CEditorPane {
public:
    explicit RevertPane(CPersistentAlignment& item) : item_(item) {}
    CPersistentAlignment& GetItem() override { return item_; }
    void TakeFocus() override {}
    void ShowInsertionPoint(std::int32_t) override {}
    void SelectRange(std::int32_t, std::int32_t) override {}
    void RedrawFrom(std::int32_t) override {}
    void UpdateDocument() override { ++redisplays; }
    // The pane's own address serves as the document, which is never null and stays the same for
    // all steps made on one pane.
    const void* GetDocument() const override { return this; }
    int redisplays = 0;

private:
    CPersistentAlignment& item_;
};

// Everything the revert touches, as stored.
struct StoredState {
    // The bases cover the record's whole length, not just the trimmed part, so a base lost from a
    // hidden end makes two states differ.
    std::vector<std::uint8_t> bases, confidences;
    std::int32_t trimStart = 0, trimmedLength = 0, complemented = 0;
    std::int32_t features = 0;
    bool reference = false;
    // The defaulted comparison takes in each member, so a field added here joins the whole-state
    // checks by itself, provided StateOf fills it.
    bool operator==(const StoredState&) const = default;
};

StoredState StateOf(CPersistentAlignment& item)
{
    CDBAlignment& record = *item.GetRecord();
    StoredState state;
    // The vector gets its full size first because the record writes straight into its storage; an
    // empty read skips the call.
    state.bases.resize(std::size_t(record.GetBaseCount()));
    if (!state.bases.empty())
        record.ReadAllBases(record.GetBaseCount(), state.bases.data());
    // A negative count is raised to zero before the cast, since as a size_t it would become an
    // enormous size.
    state.confidences.resize(std::size_t(std::max(record.GetConfidenceCount(), 0)));
    if (!state.confidences.empty())
        record.ReadConfidences(0, std::int32_t(state.confidences.size()), state.confidences.data());
    state.trimStart = record.GetTrimStart();
    state.trimmedLength = record.GetTrimmedLength();
    state.complemented = record.GetComplemented();
    state.features = item.GetData()->GetFeatureList()->Size();
    state.reference = item.GetData()->IsReferenceSequence();
    return state;
}

class RevertToOriginal : public testing::Test, protected RunningApplication {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startApplication());
        Platform::ResetResponder();
    }
    void TearDown() override { stopApplication(); }
};

TEST_F(RevertToOriginal, UndoBringsBackTheEditedStateWhole)
{
    // The thirteen confidences, 11 to 23, are all different, so a value shifted by one place or
    // put back in the wrong order shows up in the comparison.
    Counted item = ItemOf("GGACGTACCTTAG", 0, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    // This has to come before the edits: the bases kept here are what Init later goes back to.
    item->KeepBasesAsExperimentalData(DataKind::kBases);
    const StoredState original = StateOf(*item);
    // Edited: a base deleted, both ends trimmed away, turned round, a feature added.
    item->DeleteBases(4, 4);
    // Twelve bases are left after the deletion, so a start of 2 and a length of 7 hide two bases
    // at the front and three at the back (12 - 2 - 7).
    item->GetRecord()->SetTrimStart(2);
    item->GetRecord()->SetTrimmedLength(7);
    item->GetData()->Complement(*CAmbiguityMgr::Instance());
    HXCounted<CFeature> feature = item->GetData()->GetFeatureList()->NewFeature();
    feature->SetStart(1, true);
    feature->SetEnd(3, true);
    const StoredState edited = StateOf(*item);
    // If the edits changed nothing, the Undo checks below would pass without anything having been
    // brought back.
    ASSERT_NE(edited, original);

    RevertPane pane(*item);
    CEdRevertFrag revert(pane);
    // Init carries out the revert itself as well as preparing it, so the state read just below is
    // already the reverted one.
    ASSERT_TRUE(revert.Init());
    EXPECT_TRUE(revert.IsUndoable());
    EXPECT_EQ(revert.GetNameIndex(), CEdRevertFrag::kRevertName);
    // Kept whole because Redo must arrive at exactly this state again.
    StoredState reverted = StateOf(*item);
    EXPECT_EQ(reverted.bases, original.bases);
    EXPECT_EQ(reverted.trimStart, 0);
    // All thirteen bases are in view: the deleted one is back and neither end is trimmed.
    EXPECT_EQ(reverted.trimmedLength, 13);
    EXPECT_EQ(reverted.complemented, 0);
    EXPECT_EQ(reverted.features, 0);
    EXPECT_GE(pane.redisplays, 1);

    // The second round starts from what Redo left rather than from what Init left, so the saved
    // state has to survive being used.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        revert.Undo();
        EXPECT_TRUE(revert.IsUndone());
        const StoredState back = StateOf(*item);
        // Bases and confidences are compared on their own first so that a failure names the part
        // that differs; the whole comparison then adds the trim, strand, feature count and
        // reference flag.
        EXPECT_EQ(back.bases, edited.bases) << "the bases, the trimmed ends' included";
        EXPECT_EQ(back.confidences, edited.confidences);
        EXPECT_EQ(back, edited) << "the trim, strand and feature come back";
        revert.Redo();
        EXPECT_FALSE(revert.IsUndone());
        EXPECT_EQ(StateOf(*item), reverted);
    }
}

TEST_F(RevertToOriginal, AReadWithoutOriginalDataIsLeftAlone)
{
    // The answer is scripted before Init because the alert comes up while Init runs.
    Platform::SetResponderScript("alert 2500 -> item 1");
    Counted item = ItemOf("ACGTACGT", 0);
    // A trim of 1 and 5 on eight bases differs from the untrimmed 0 and 8, so a revert that went
    // ahead regardless would be noticed.
    item->GetRecord()->SetTrimStart(1);
    item->GetRecord()->SetTrimmedLength(5);
    const StoredState before = StateOf(*item);
    RevertPane pane(*item);
    CEdRevertFrag revert(pane);
    // The log's length is noted first, so growth proves that Init itself asked; the check also
    // keeps back() off an empty log.
    const std::size_t asked = Platform::ResponderLog().size();
    EXPECT_FALSE(revert.Init());
    EXPECT_TRUE(revert.Failed());
    EXPECT_FALSE(revert.IsUndoable());
    ASSERT_GT(Platform::ResponderLog().size(), asked);
    EXPECT_NE(Platform::ResponderLog().back().find("alert 2500"), std::string::npos);
    EXPECT_EQ(StateOf(*item), before);
    // Undo after a failed Init must leave the read as it is, since no revert took place.
    revert.Undo();
    EXPECT_EQ(StateOf(*item), before);
}

// Both steps are constructed and then initialised in the same order, so a difference of one is
// expected whichever of the two hands out the number.
TEST_F(RevertToOriginal, EachStepIsNumberedInTurn)
{
    Counted item = ItemOf("ACGTACGT", 0);
    item->KeepBasesAsExperimentalData(DataKind::kBases);
    RevertPane pane(*item);
    CEdRevertFrag first(pane);
    CEdRevertFrag second(pane);
    ASSERT_TRUE(first.Init());
    // The read has already been reverted once here; the kept bases are not used up, and a second
    // revert still succeeds.
    ASSERT_TRUE(second.Init());
    EXPECT_EQ(second.GetSerial(), first.GetSerial() + 1);
}

} // namespace
