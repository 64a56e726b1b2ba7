// Selection and marks, gap gathering with its undo, the assembly's gap-run tidying and the
// per-column agreement test.
#include "Main/ContigModel/ColumnAgreement.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/CPersistentAlignment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ContigTest;
using Data = HXCounted<CPersistentAlignmentData>;
using Item = HXCounted<CPersistentAlignment>;

// Builds a kind 2 contig whose children stand in the order of the given pairs, so children[i] is
// the fragment made from fragments[i]. The caller's vector keeps a handle on each fragment, which
// lets a test read its bases again after the contig has been edited.
Item ContigOf(const std::vector<std::pair<std::string, std::int32_t>>& fragments, std::vector<Data>& children)
{
    auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false));
    for (const auto& [letters, offset] : fragments) {
        children.push_back(Fragment(nullptr, letters, offset));
        contig->AddChild(children.back().Get(), 100000);
    }
    // The length has to be worked out after the last child is added. The tidying test takes the
    // stored length as the end of its range, and with a stored length of 0 that range would hold
    // no columns.
    contig->RecomputeContigLength();
    return Item::Adopt(CPersistentAlignment::CreateItemForData(contig.Get()));
}

TEST(ItemSelection, IsOrderedClampedAndQuietWhenUnchanged)
{
    // Thirty bases make the clamping visible: 50 lies past the end and has to come back as 30.
    auto item = ItemOf(std::string(30, 'A'));
    item->SetSelection(3, 4);
    std::vector<std::int32_t> codes;
    int window = 0;
    item->Windows().Subscribe(&window, [&](std::int32_t code, const ChangeNotice&) { codes.push_back(code); });
    // The ends arrive in the wrong order and too far out: 50 and 10 are swapped to 10 and 50, then
    // 50 is cut to the length 30. The selection held before, 3 to 4, becomes the previous one.
    item->SetSelection(50, 10);
    EXPECT_EQ(item->GetSelectionStart(), 10);
    EXPECT_EQ(item->GetSelectionEnd(), 30);
    EXPECT_EQ(item->GetPreviousSelectionStart(), 3);
    EXPECT_EQ(item->GetPreviousSelectionEnd(), 4);
    // Setting the range that is already selected must do nothing at all. There is no second
    // kSelection notice, and the previous selection stays 3 to 4; if it were recorded again, the
    // previous one would become 10 to 30.
    item->SetSelection(10, 30);
    EXPECT_EQ(codes, std::vector<std::int32_t>{ChangeCode::kSelection});
    EXPECT_EQ(item->GetPreviousSelectionStart(), 3);

    // The second argument decides whether the windows hear of a mark. Position 7 is added with a
    // notice and position 2 without, and clearing sends one more, which gives the two kContents
    // codes expected after the single kSelection.
    item->AddMark(7, true);
    item->AddMark(2, false);
    EXPECT_EQ(item->GetMarkedPositions(), (std::set<std::int32_t>{2, 7}));
    item->ClearMarks(true);
    EXPECT_TRUE(item->GetMarkedPositions().empty());
    EXPECT_EQ(codes, (std::vector<std::int32_t>{ChangeCode::kSelection, ChangeCode::kContents, ChangeCode::kContents}));
    EXPECT_EQ(item->CountFeatures(), 0);
}

TEST(GapGathering, GapsGoToTheRangeEndAndUndoRestoresBasesAndTraces)
{
    struct Case {
        const char* name;
        std::string letters;
        std::int32_t first, last;
        bool right;
        std::string gathered;
    };
    // Both ends of the range count. In TA:C:GT the range 1 to 5 holds A:C:G, which becomes ACG::
    // or ::ACG, while the T on either side stays put. A range of -4 to 40 is cut to the five
    // letters present, and a range of one base has nothing to gather.
    for (const Case& c : {Case{"to the right", "TA:C:GT", 1, 5, true, "TACG::T"},
                          Case{"to the left", "TA:C:GT", 1, 5, false, "T::ACGT"},
                          Case{"range clamped to the item", "A:C:G", -4, 40, true, "ACG::"},
                          Case{"one base is left alone", "A:C:G", 1, 1, true, "A:C:G"}}) {
        auto item = ItemOf(c.letters);
        std::vector<std::uint16_t> traces;
        // Each column, gaps included, gets a trace position of its own, 100, 110, 120 and so on.
        // With distinct values, a trace left at the wrong column after the undo shows up even
        // where the letters are right again.
        for (std::size_t i = 0; i < c.letters.size(); ++i)
            traces.push_back(std::uint16_t(100 + 10 * i));
        item->GetData()->SetTracePositions(traces.data(), std::int32_t(traces.size()), false);
        item->MoveGapsToRangeEnd(c.first, c.last, c.right);
        EXPECT_EQ(Kept(*item->GetData()), c.gathered) << c.name;
        // The undo is called in the one-base case as well, where no gap was moved. It must then
        // leave letters and traces as they were.
        item->UndoMoveGapsToRangeEnd();
        EXPECT_EQ(Kept(*item->GetData()), c.letters) << c.name;
        std::vector<std::uint16_t> after(traces.size());
        item->GetData()->ReadTracePositions(after.data(), 0, std::int32_t(after.size()), false);
        EXPECT_EQ(after, traces) << c.name;
    }
}

TEST(GapRunTidying, RunsSlideOntoConsensusGapsWhenThePassedBasesAgree)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> fragments;
        std::size_t tidied;
        std::string expected;
    };
    // In the first case the last read has its gap at column 5 and the consensus has one at 4. The
    // A at 4 passes to column 5, where the consensus also has A, so the run may slide. In the
    // mismatch case three Gs would land on G, T and T; two of the three disagree and the read
    // stays as it is.
    for (const Case& c : {
             Case{"one column left", {{"ACGT:ACGTT", 0}, {"ACGT:ACGTT", 0}, {"ACGTA:CGTT", 0}}, 2, "ACGT:ACGTT"},
             Case{"one column right", {{"ACGTA:CGTT", 0}, {"ACGTA:CGTT", 0}, {"ACGT:ACGTT", 0}}, 2, "ACGTA:CGTT"},
             Case{"a run of two, three columns right", {{"TTACG::AAT", 0}, {"TTACG::AAT", 0}, {"TT::ACGAAT", 0}}, 2, "TTACG::AAT"},
             // The first consensus gap reached wins, even when the run then covers only part of it.
             Case{"a run of two stops at the first consensus gap", {{"TT::ACGAAT", 0}, {"TT::ACGAAT", 0}, {"TTACG::AAT", 0}}, 2, "TTA::CGAAT"},
             Case{"too many mismatches on the way", {{"AC:GTTTTT", 0}, {"AC:GTTTTT", 0}, {"ACGGG:TTT", 0}}, 2, "ACGGG:TTT"},
             Case{"offsets are columns", {{"GGACGT:ACGTT", 0}, {"GGACGT:ACGTT", 0}, {"ACGTA:CGTT", 2}}, 2, "ACGT:ACGTT"},
         }) {
        // The offset case puts the read at column 2, so its gap at index 5 is column 7 and slides
        // to the consensus gap at column 6, which is index 4 of the read. Comparing the read's own
        // indexes with contig columns would miss that gap.
        std::vector<Data> children;
        Item contig = ContigOf(c.fragments, children);
        const std::string before = Kept(*contig->GetData());
        // The range covers the whole contig. The consensus is read before this call because the
        // tidying may shift gaps within reads but must leave the contig's own columns alone.
        contig->TidyGapRuns(0, contig->GetData()->GetStoredLength(false));
        EXPECT_EQ(Kept(*children[c.tidied]), c.expected) << c.name;
        // The check runs over every child and not just the tidied one. Sliding a gap run may
        // reorder gaps and bases, but no read may gain, lose or change a base.
        for (std::size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(Ungapped(Kept(*children[i])), Ungapped(c.fragments[i].first)) << c.name << " child " << i;
        EXPECT_EQ(Kept(*contig->GetData()), before) << c.name << ": the consensus keeps its gap column";
    }
}

TEST(ColumnAgreementTest, StrandsAndDisagreement)
{
    // The codes have one bit for each letter. The bit 0x80, set on top of a code in a row below,
    // marks an edited base.
    constexpr std::uint8_t A = 1, C = 2, Gap = 16;
    struct Case {
        const char* name;
        std::vector<ColumnRecord> records;
        bool confirmed;
        bool disagrees;
    };
    // A record holds code, confidence and strand. Confirming takes agreeing bases on both strands:
    // two As on strand 0 are not enough. With the limit at 20, a C of confidence 10 or of the
    // unrated value 255 is passed over, whereas an edited C counts even at confidence 5 and makes
    // the column disagree.
    for (const Case& c : {Case{"both strands agree", {{A, 40, 0}, {A, 40, 1}}, true, false},
                          Case{"one strand only", {{A, 40, 0}, {A, 40, 0}}, false, false},
                          Case{"a different base", {{A, 40, 0}, {C, 40, 1}, {A, 40, 1}}, false, true},
                          Case{"low and unrated bases do not count", {{A, 40, 0}, {C, 10, 1}, {C, 255, 1}, {A, 30, 1}}, true, false},
                          Case{"an edited low base counts", {{A, 40, 0}, {std::uint8_t(C | 0x80), 5, 1}}, false, true},
                          Case{"gaps do not count", {{Gap, 40, 0}, {A, 40, 0}, {A, 40, 1}}, true, false}}) {
        ColumnAgreement agreement(20);
        // Add answers false when no further record is wanted, and the loop then stops. The two
        // verdicts have to be right from the records given up to that point.
        for (const ColumnRecord& record : c.records)
            if (!agreement.Add(record))
                break;
        EXPECT_EQ(agreement.Confirmed(), c.confirmed) << c.name;
        EXPECT_EQ(agreement.Disagrees(), c.disagrees) << c.name;
    }
}

} // namespace

namespace {

TEST(ItemTree, DissolvingAFolderAndRemovingSelectedChildren)
{
    Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    // Children are numbered from 1, so the folder is child 1 of the root and whatever is moved up
    // later follows it as 2 and 3.
    root->AddChild(folder.Get(), 100000, false);
    Item first = ItemOf("ACGT");
    Item second = ItemOf("GGCC");
    first->Rename("first", false);
    second->Rename("second", false);
    folder->AddChild(first.Get(), 100000, false);
    folder->AddChild(second.Get(), 100000, false);
    std::vector<std::uint32_t> rootTags;
    int window = 0;
    root->Windows().Subscribe(&window, [&](std::int32_t code, const ChangeNotice& notice) {
        if (code == ChangeCode::kChildren)
            rootTags.push_back(notice.tag);
    });
    // Both children move up in their order, end up selected in the root, and cause one
    // kAddedChildren notice together instead of one each. The folder itself stays behind, empty.
    folder->MoveChildrenToRoot();
    EXPECT_EQ(folder->CountChildren(), 0);
    ASSERT_EQ(root->CountChildren(), 3);
    EXPECT_EQ(root->GetChild(2)->GetName(), "first");
    EXPECT_EQ(root->GetChild(3)->GetName(), "second");
    EXPECT_EQ(root->CountSelectedChildren(), 2);
    EXPECT_EQ(rootTags, std::vector<std::uint32_t>{NoticeTag::kAddedChildren});

    std::int32_t start = -1, end = -1;
    // With true the index counts selected children, so 2 means the second selected one, which is
    // child 3 of the root. Its span has inclusive ends: four bases at offset 0 run from 0 to 3.
    // Asking for a third selected child gives null.
    EXPECT_EQ(root->GetChildSpan(true, 2, start, end), second.Get());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(root->GetChildSpan(true, 3, start, end), nullptr);

    root->RemoveSelectedChildren(false);
    ASSERT_EQ(root->CountChildren(), 1);
    EXPECT_EQ(root->GetChild(1), folder.Get());
    EXPECT_EQ(root->CountSelectedChildren(), 0);
}

TEST(ItemTree, RemovingASelectedContigTakesItsFragmentsAlong)
{
    std::vector<Data> children;
    Item contig = ContigOf({{"ACGTAC", 0}, {"GTACGG", 2}}, children);
    Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    root->AddChild(contig.Get(), 100000, false);
    root->SelectChildren(1, true);
    std::int32_t start = -1, end = -1;
    // With false the index counts all children. The second read starts at offset 2 and has six
    // bases, so its last column is 2 + 6 - 1 = 7.
    ASSERT_EQ(contig->GetChildSpan(false, 2, start, end), CPersistentAlignment::OwnerOf(children[1].Get()));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 7);
    // Only the contig is selected, yet its own child list must be empty afterwards too. The test's
    // handle keeps the contig alive so that it can still be asked for its count.
    root->RemoveSelectedChildren(false);
    EXPECT_EQ(root->CountChildren(), 0);
    EXPECT_EQ(contig->CountChildren(), 0);
}

} // namespace

namespace {

TEST(ItemTree, ManyChildrenLeaveAContigOneByOne)
{
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    folder->AddChild(contig.Get(), 100000, false);
    std::vector<Item> reads;
    for (int i = 0; i < 300; ++i) {
        reads.push_back(ItemOf("ACGTACGT", i));
        contig->AppendChild(reads.back().Get(), false, false);
    }
    // These are plain pointers; the reads vector holds the handles that keep the items alive while
    // they change parents.
    std::vector<CPersistentAlignment*> moving;
    for (int i = 0; i < 300; i += 2)
        moving.push_back(reads[std::size_t(i)].Get());
    Item other = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AdoptChildren(moving, *other, false);
    EXPECT_EQ(contig->CountChildren(), 150);
    EXPECT_EQ(other->CountChildren(), 150);
    // The list still holds the 150 even reads that have already left, followed by the 150 odd
    // ones. The second call must skip those that are no longer children of this contig, so the
    // third contig receives 150 and not 300.
    for (int i = 1; i < 300; i += 2)
        moving.push_back(reads[std::size_t(i)].Get());
    Item third = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AdoptChildren(moving, *third, false);
    EXPECT_EQ(contig->CountChildren(), 0);
    EXPECT_EQ(third->CountChildren(), 150);
}

} // namespace
