// Project items: icons, the item and data released together, the tree with its notices, base
// edits with one-step undo, joining contigs, splitting them and trimming them to the reference.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Builds an item that belongs to no database. Adopt takes over the reference the new object is
// born with, so the returned handle is its one holder. The kind is a plain number, used below as 1
// for folders and 2 for contigs; a kind the constructor rejects, such as 9, throws out of here
// before a handle exists.
Item NewItem(std::int32_t kind)
{
    return Item::Adopt(new CPersistentAlignment(nullptr, kind, false));
}

// Makes a fragment from letters, where ':' stands for a gap. The offset is the fragment's first
// column in its contig. Tests that look children up by name pass one; the others share the name
// "read".
Item FragmentItem(const std::string& letters, std::int32_t offset = 0, const std::string& name = "read")
{
    // Fragment returns a temporary handle that ends with this statement, so afterwards the item
    // holds the single reference to its data. The release test counts exactly that one.
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// A contig of fragments given as (letters, offset).
Item ContigItem(const std::vector<std::pair<std::string, std::int32_t>>& fragments, const std::string& name = "Contig[0007]")
{
    // The children stand in the order of the list, not by offset: the trimming test lists offsets
    // 20, 0 and 600 and finds them at places 1, 2 and 3. Each child is named after its first three
    // letters, so "ACGTACGTAC" becomes "ACG", a name the refused splits compare with later.
    Item contig = NewItem(2);
    for (const auto& [letters, offset] : fragments)
        contig->AddChild(FragmentItem(letters, offset, letters.substr(0, 3)).Get(), 100000, false);
    // The place 100000 used above lies far past the end and so means "append". The temporary child
    // handles are gone by now, and the contig alone keeps its fragments alive.
    contig->Rename(name, false);
    (void)contig->GetChildExtent();
    return contig;
}

// Counts the notices instead of setting a flag, so an item destroyed twice would show as 2.
class Watcher : public CDeleteWatcher {
public:
    void SubjectDeleted() override { ++deletions; }
    int deletions = 0;
};

// The icon is worked out from the item's state at the moment of the call, so the test changes one
// property at a time and asks again. Notes add one to a contig's icon, whatever its number of
// children.
TEST(ProjectItem, IconsFollowKindChildrenStrandAndNotes)
{
    // Contigs of two to five children have icons from 6002 to 6008. A sixth child falls back to
    // 5004, the icon of a contig with a single child, and a contig without children has one of its
    // own.
    const struct {
        int children;
        std::int16_t icon;
    } contigs[] = {{0, 5009}, {1, 5004}, {2, 6002}, {5, 6008}, {6, 5004}};
    for (const auto& row : contigs) {
        Item contig = NewItem(2);
        for (int i = 0; i < row.children; ++i)
            contig->AddChild(FragmentItem("ACGT").Get(), 100000, false);
        EXPECT_EQ(contig->ComputeIconID(), row.icon) << row.children;
        contig->SetNotes("n", 1, false, nullptr);
        EXPECT_EQ(contig->ComputeIconID(), row.icon + 1) << row.children;
    }
    Item empty = FragmentItem("");
    EXPECT_EQ(empty->ComputeIconID(), 4998);
    Item reversed = FragmentItem("ACGT");
    reversed->GetRecord()->SetComplemented(1);
    EXPECT_EQ(reversed->ComputeIconID(), 5002);
    // The fragment is still complemented here, so 5014 instead of 5002 shows that the numbering
    // reference outranks the strand.
    reversed->GetRecord()->SetNumberingReference(true);
    EXPECT_EQ(reversed->ComputeIconID(), 5014);
    Item folder = NewItem(1);
    // A folder starts with icon 0 and has 150 once it is computed, while an item of kind 4 has
    // 5010 from its construction. An unknown kind is refused by the constructor with a CException.
    EXPECT_EQ(folder->GetIconID(), 0);
    EXPECT_EQ(folder->ComputeIconID(), 150);
    EXPECT_EQ(NewItem(4)->GetIconID(), 5010);
    EXPECT_THROW(NewItem(9), CException);
}

TEST(ProjectItem, ReleasingTheLastOutsideReferenceDestroysItemAndDataOnce)
{
    // Declared outside the block so that it outlives the item, whose destruction calls back into
    // it.
    Watcher watcher;
    {
        Item item = FragmentItem("ACGT");
        item->AddWatcher(&watcher);
        // The item and its data belong to each other, so the item's own hold on the data must be
        // the one reference counted. An extra one held in a circle would keep both alive, and the
        // count of deletions below would stay 0.
        EXPECT_EQ(item->GetData()->GetReferenceCount(), 1);
    }
    EXPECT_EQ(watcher.deletions, 1);
}

// The codes are one bit per letter: A is 1, C is 2, G is 4 and T is 8. A base changed by hand
// carries 0x80 as well, which is the edited mark.
TEST(ProjectItem, SetBaseTogglesAndKeepsTheEditedMark)
{
    Item item = FragmentItem("ACGT");
    item->SetBase(1, 8);
    EXPECT_EQ(item->GetData()->GetBaseAt(1, false), 8 | 0x80);
    // A toggle swaps the edit with the base it replaced, so neither is lost: C (2) becomes T with
    // its mark (0x88), the first toggle shows the unmarked 2, and the second brings 0x88 back.
    item->ToggleBaseChange(1);
    EXPECT_EQ(item->GetData()->GetBaseAt(1, false), 2);
    item->ToggleBaseChange(1);
    EXPECT_EQ(item->GetData()->GetBaseAt(1, false), 8 | 0x80);
    // Base 0 is already A. Writing A with the extra bit 0x40 leaves the plain code 1, with neither
    // that bit nor the edited mark.
    item->SetBase(0, 1 | 0x40);
    EXPECT_EQ(item->GetData()->GetBaseAt(0, false), 1);
}

TEST(ProjectItem, DeletionsAndGapRunsUndoInOneStep)
{
    Item item = FragmentItem("ACGTACGTAC", 10);
    // Ten different confidences, 20 to 29, and ten different trace positions, 100 to 109. An undo
    // that put a value back one place off, or filled in a constant, would fail the comparison.
    std::vector<std::uint8_t> confidences(10);
    std::iota(confidences.begin(), confidences.end(), std::uint8_t(20));
    item->GetRecord()->SetConfidences(confidences.data(), 10);
    std::vector<std::uint16_t> traces(10);
    std::iota(traces.begin(), traces.end(), std::uint16_t(100));
    item->GetData()->SetTracePositions(traces.data(), 10, true);

    // Indexes below zero name the empty columns before the first base. Both ends are included, so
    // -5 to -2 is four columns and the offset goes from 10 to 6 with the letters untouched.
    item->DeleteBases(-5, -2);
    EXPECT_EQ(item->GetData()->GetOffset(), 6);
    item->UndoDeleteBases();
    EXPECT_EQ(item->GetData()->GetOffset(), 10);

    // Indexes 2 to 5 take out "GTAC" and leave "AC" and "GTAC". The undo has to bring back the
    // confidences and trace positions of those four bases too, not just their letters, which the
    // two reads below check.
    item->DeleteBases(2, 5);
    EXPECT_EQ(Kept(*item->GetData()), "ACGTAC");
    item->UndoDeleteBases();
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGTAC");
    std::vector<std::uint8_t> restored(10);
    item->GetData()->ReadConfidences(0, 10, restored.data(), false);
    EXPECT_EQ(restored, confidences);
    std::vector<std::uint16_t> restoredTraces(10);
    item->GetData()->ReadTracePositions(restoredTraces.data(), 0, 10, false);
    EXPECT_EQ(restoredTraces, traces);

    const std::uint8_t gaps[2] = {16, 16};
    // A run inserted before the first base moves the fragment instead of lengthening it: two gaps
    // raise the offset from 10 to 12 and add no letters.
    item->InsertGapRun(gaps, -1, 2);
    EXPECT_EQ(item->GetData()->GetOffset(), 12);
    item->UndoInsertGapRun();
    EXPECT_EQ(item->GetData()->GetOffset(), 10);
    // Marked positions follow the bases they were set on. Two gaps inserted at index 3 lie before
    // the mark at 5, so it must move to 7.
    item->MarkPosition(5);
    item->InsertGapRun(gaps, 3, 2);
    EXPECT_EQ(Kept(*item->GetData()), "ACG::TACGTAC");
    EXPECT_EQ(*item->GetMarkedPositions().begin(), 7);
    item->UndoInsertGapRun();
    EXPECT_EQ(Kept(*item->GetData()), "ACGTACGTAC");
}

// The cache reads bases in blocks of 256. Of the 300 bases 44 fall in the second block, so index
// 299 is the last one of a partly filled block. An index before the first or past the last base
// answers 0 instead of leftover cache contents.
TEST(ProjectItem, BaseCacheReadsPartialBlocksAndBlocksPast16Bits)
{
    Item item = FragmentItem(std::string(299, 'A') + "C");
    EXPECT_EQ(item->GetBaseCached(299, false), 2);
    EXPECT_EQ(item->GetBaseCached(300, false), 0);
    EXPECT_EQ(item->GetBaseCached(-1, false), 0);

    // Blocks 0 and 65536 share their low 16 bits: a 16-bit block number would answer one from
    // the other's cache.
    CNeoDatabaseFactory::SetMemoryBudget(256 * 1024 * 1024); // room for a 16 Mb blob
    // The first block past the 16-bit range, at the same place 10 within its block. The two bases
    // differ, 1 and 4, because equal ones would hide a mix-up.
    const std::int32_t far = 65536 * 256 + 10;
    std::vector<std::uint8_t> bases(std::size_t(far + 1), 1);
    bases[std::size_t(far)] = 4;
    Item big = FragmentItem("");
    // The bases go straight into the record of an empty fragment, so the trimmed length has to be
    // set by hand as well; without it the length in use would not match the stored bases.
    big->GetRecord()->SetBases(std::int32_t(bases.size()), bases.data());
    big->GetRecord()->SetTrimmedLength(std::int32_t(bases.size()));
    // The order matters: reading index 10 first fills the cache with block 0, which is the block a
    // shortened number would then wrongly answer the second read from.
    EXPECT_EQ(big->GetBaseCached(10, false), 1);
    EXPECT_EQ(big->GetBaseCached(far, false), 4);
}

TEST(ProjectItem, SelectionMirrorsAndGradedCodesBecomeN)
{
    Item item = FragmentItem(std::string(100, 'A'));
    item->SetSelection(10, 20);
    // Mirroring maps a selection to the same bases seen from the other end: with length L, start
    // and end become L - end and L - start. Here 100 - 20 is 80 and 100 - 10 is 90, so the width
    // stays 10 and the start stays below the end.
    item->MirrorSelection();
    EXPECT_EQ(item->GetSelectionStart(), 80);
    EXPECT_EQ(item->GetSelectionEnd(), 90);

    Item graded = FragmentItem("A:A");
    graded->WriteBaseCode(0, 144);
    graded->WriteBaseCode(2, 17);
    // Both written codes turn into N, while the ordinary gap between them keeps its ':'. The
    // replacement goes by the code and does not touch everything that isn't a plain letter.
    graded->ReplaceGradedCodesByN();
    EXPECT_EQ(Kept(*graded->GetData()), "N:N");
}

// The framework's collaborators (documents, panes) watch the item's window link too: a change
// started by one reaches the others with the link as source, the code and the notice, not it.
TEST(ProjectItem, CollaboratorsHearChangesButNotTheirOwn)
{
    // Records what arrives through the untyped collaborator interface. The info pointer is cast
    // and read without a test for null, so the link must hand over a real notice each time, also
    // when the change was announced without one.
    struct Window : CCollaborator {
        void OnSourceChanged(CCollaborator* source, long reason, void* info) override
        {
            heard.push_back({source, reason, static_cast<ChangeNotice*>(info)->item});
        }
        struct Heard {
            CCollaborator* source;
            long reason;
            CPersistentAlignment* item;
        };
        std::vector<Heard> heard;
    };
    Item item = FragmentItem("ACGT");
    Window first, second;
    item->Windows().Subscribe(&first);
    item->Windows().Subscribe(&second);
    // The argument names who started the change. It is used to leave that one out of the round;
    // the receivers see the item's link as the source, not the first window.
    item->Touch(&first);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].source, &item->Windows());
    EXPECT_EQ(second.heard[0].reason, ChangeCode::kContents);
    EXPECT_EQ(second.heard[0].item, item.Get());
    EXPECT_TRUE(first.heard.empty()) << "the sender hears nothing of its own change";

    // After this the second window must stay at its one notice, while the first gets its first one
    // from a change without a sender.
    item->Windows().Unsubscribe(&second);
    item->Touch(nullptr);
    EXPECT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(first.heard.size(), 1u) << "a change nobody started reaches every watcher";

    // Announced directly on the link with no notice. The window still reads a notice, and the item
    // in it is null, which receivers have to expect.
    item->Windows().NotifyObservers(ChangeCode::kContents, nullptr);
    ASSERT_EQ(first.heard.size(), 2u);
    EXPECT_EQ(first.heard[1].item, nullptr) << "a change without a notice arrives as an empty one";
    // The windows were declared after the item and are destroyed before it, so the last
    // subscription is ended while both sides still exist.
    item->Windows().Unsubscribe(&first);
}

TEST(ProjectItem, ChildSelectionStampsGrowAndNoticesSkipTheSender)
{
    Item folder = NewItem(1);
    Item a = FragmentItem("A");
    Item b = FragmentItem("C");
    std::vector<std::pair<std::int32_t, std::uint32_t>> seen;
    // The two integers serve as identities: a subscription is keyed by an address, and Touch
    // compares that address to find the sender to skip. Their values are not used.
    int other = 0;
    const int sender = 0;
    folder->Windows().Subscribe(&other, [&](std::int32_t code, const ChangeNotice& notice) { seen.emplace_back(code, notice.tag); });
    int heardBySender = 0;
    folder->Windows().Subscribe(&sender, [&](std::int32_t, const ChangeNotice&) { ++heardBySender; });
    folder->AddChild(a.Get(), 1, true);
    folder->AddChild(b.Get(), 2, true);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].first, ChangeCode::kChildren);
    EXPECT_EQ(seen[0].second, NoticeTag::kAddedChild);
    // Adding the children has already sent notices to both subscribers, so the counts start afresh
    // before the one change under test.
    seen.clear();
    heardBySender = 0;
    folder->Touch(&sender);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(heardBySender, 0);

    // The place -99 stands for every child. Selecting children that are already selected still
    // gives them new, higher stamps, so the stamps tell which selection came last; deselecting
    // sets the stamp back to 0.
    folder->SelectChildren(-99, true);
    const std::int32_t first = a->GetSelectionStamp();
    folder->SelectChildren(-99, true);
    EXPECT_EQ(folder->CountSelectedChildren(), 2);
    EXPECT_GT(a->GetSelectionStamp(), first);
    folder->SelectChildren(1, false);
    EXPECT_EQ(a->GetSelectionStamp(), 0);
    EXPECT_EQ(folder->CountSelectedChildren(), 1);
    // Places of children count from 1. Place 0 and the place past the last child both give null,
    // not an error.
    EXPECT_EQ(folder->GetChild(0), nullptr);
    EXPECT_EQ(folder->GetChild(3), nullptr);
    EXPECT_EQ(a->GetParent(), folder.Get());
}

// Selecting many places at once gives what selecting them one after the other gives (with one
// search of the selection for all of them): the same selection in the same order, new stamps
// in the places' order, places listed twice, already selected or out of range included.
TEST(ProjectItem, SelectingPlacesAtOnceIsSelectingThemInTurn)
{
    Item folders[2] = {NewItem(1), NewItem(1)};
    std::vector<Item> held;
    // Both folders get children of the same names, r0 to r11, so that the results can be compared
    // by name although the items differ.
    for (Item& folder : folders)
        for (int child = 0; child < 12; ++child) {
            held.push_back(FragmentItem("ACGT", 0, "r" + std::to_string(child)));
            folder->AppendChild(held.back().Get(), false, true);
        }
    // Twelve children make 1 to 12 the valid places. The list holds 0 and 13 as places out of
    // range, 2 and 5 twice, and 9, which the loop below selects beforehand in both folders.
    const std::vector<std::int32_t> places = {5, 2, 9, 2, 12, 0, 13, 7, 5, 1};
    for (Item& folder : folders) {
        folder->SelectChildren(9, true);
        folder->SelectChildren(3, true);
    }
    for (const std::int32_t place : places)
        folders[0]->SelectChildren(place, true);
    folders[1]->SelectChildrenAt(places);
    const auto selection = [](CPersistentAlignment& folder) {
        std::vector<std::string> names;
        for (const Item& item : folder.CopySelection())
            names.push_back(item->GetName());
        return names;
    };
    EXPECT_EQ(selection(*folders[1]), selection(*folders[0]));
    // The stamps in the same order among the children.
    const auto byStamp = [](CPersistentAlignment& folder) {
        std::vector<Item> children = folder.CopyChildList();
        // The stamps of the two folders are not expected to be equal numbers, only to rank the
        // children alike. The sort is stable so that unselected children, which share stamp 0,
        // keep their order in the list, and the "+" tells them from selected ones.
        std::stable_sort(children.begin(), children.end(),
                         [](const Item& a, const Item& b) { return a->GetSelectionStamp() < b->GetSelectionStamp(); });
        std::vector<std::string> names;
        for (const Item& child : children)
            names.push_back(child->GetName() + (child->GetSelectionStamp() > 0 ? "+" : ""));
        return names;
    };
    EXPECT_EQ(byStamp(*folders[1]), byStamp(*folders[0]));
}

// The selected-children list as the commands read it: its entries by index, membership, deep
// clearing, and the memory-only reorderings of the children, which must not touch the records.
// The editing entry points that take a contig position, cut bases into a buffer, or hand the undo
// of a delete other bases, and the project file's place on an item.
TEST(ProjectItem, ContigPositionEditsCutsSavedBasesAndFileLocation)
{
    Item item = FragmentItem("ACGTACGTAC");
    Item twin = FragmentItem("ACGTACGTAC");
    // A contig position is the number the contig shows for a column, not an index into the
    // fragment. GetPosition turns index 2 into one, and the base found there is G, code 4. The
    // twin gets the same edits by index, and the two must agree after each step.
    const CPosition third = item->GetData()->GetPosition(2);
    EXPECT_EQ(item->GetBaseAtContigPosition(third), 4);
    item->ToggleBaseChangeAtContigPosition(third);
    twin->ToggleBaseChange(2);
    EXPECT_EQ(item->GetData()->GetBaseAt(2, false), twin->GetData()->GetBaseAt(2, false));
    const std::uint8_t gaps[2] = {16, 16};
    // The position is asked for again from the item as it stands now, for index 4, to match the
    // twin's insertion at 4.
    item->InsertGapRunAtContigPosition(gaps, item->GetData()->GetPosition(4), 2);
    twin->InsertGapRun(gaps, 4, 2);
    EXPECT_EQ(Kept(*item->GetData()), Kept(*twin->GetData()));

    Item cut = FragmentItem("ACGTACGTAC");
    std::uint8_t buffer[3] = {};
    // The second argument is a count, unlike the inclusive last index of DeleteBases: three bases
    // from index 2 are "GTA", and "AC" and "CGTAC" remain. The buffer must have room for the whole
    // count.
    cut->CutBases(2, 3, buffer);
    EXPECT_EQ(Decode(std::vector<std::uint8_t>(buffer, buffer + 3)), "GTA");
    EXPECT_EQ(Kept(*cut->GetData()), "ACCGTAC");
    const std::uint8_t codes[3] = {1, 2, 4};
    (void)cut->InsertBaseCodes(codes, 0, 3, false, nullptr, false);
    EXPECT_EQ(Kept(*cut->GetData()), "ACGACCGTAC");

    Item undo = FragmentItem("ACGTACGTAC");
    // The undo rebuilds from the saved bases, and these can be exchanged in between. "AC" is
    // deleted, two codes 8 are put in its place, and the undo yields "TT" before the "GTACGTAC"
    // that stayed.
    undo->DeleteBases(0, 1);
    const std::uint8_t others[2] = {8, 8};
    undo->SetSavedBases(others, 2);
    undo->UndoDeleteBases();
    EXPECT_EQ(Kept(*undo->GetData()), "TTGTACGTAC") << "the undo puts back the bases it was given";
    undo->DeleteBases(0, 1);
    undo->FreeSavedBases();
    undo->UndoDeleteBases();
    EXPECT_EQ(Kept(*undo->GetData()), "GTACGTAC") << "with its bases let go nothing comes back";

    EXPECT_FALSE(item->HasFileLocation());
    FSSpec place{};
    place.parID = 42;
    item->SetFileLocation(place);
    EXPECT_TRUE(item->HasFileLocation());
    Item copy = FragmentItem("A");
    // The copy is given a location first, so InitFromSource has to clear it. Without this step the
    // test would also pass if the location were just left uncopied.
    copy->SetFileLocation(place);
    copy->InitFromSource(*item, true);
    EXPECT_FALSE(copy->HasFileLocation()) << "a copy belongs to no project file";
    item->ClearFileLocation();
    EXPECT_FALSE(item->HasFileLocation());
}

TEST(ProjectItem, SelectedChildrenAndChildOrderInMemory)
{
    Item root = NewItem(1);
    Item folder = NewItem(1);
    Item a = FragmentItem("A", 0, "a");
    Item b = FragmentItem("C", 0, "b");
    Item c = FragmentItem("G", 0, "c");
    root->AddChild(folder.Get(), 1, false);
    folder->AppendChildren({a.Get(), b.Get(), c.Get()});
    ASSERT_EQ(folder->CountChildren(), 3);
    EXPECT_EQ(folder->GetChild(3), c.Get());

    const std::int32_t stampOfA = a->GetSelectionStamp();
    // Unlike SelectChildren(-99, true), this selects every child without touching the stamps. Code
    // that reads the stamps as an order of selection can't tell that it happened.
    folder->SelectAllChildren();
    EXPECT_EQ(a->GetSelectionStamp(), stampOfA) << "selecting all gives no new stamps";
    EXPECT_EQ(folder->CountChildren(true), 3);
    // With b deselected the selection is a and c. Indexes into the selection count from 1 as those
    // of the children do, so c is selected child 2 although it is child 3; 0 and 3 give null.
    folder->SelectChildren(2, false);
    EXPECT_EQ(folder->CountChildren(true), 2);
    EXPECT_EQ(folder->CountChildren(false), 3);
    EXPECT_EQ(folder->GetSelectedChild(1), a.Get());
    EXPECT_EQ(folder->GetSelectedChild(2), c.Get());
    EXPECT_EQ(folder->GetSelectedChild(3), nullptr);
    EXPECT_EQ(folder->GetSelectedChild(0), nullptr);
    EXPECT_TRUE(folder->IsChildSelected(1));
    EXPECT_FALSE(folder->IsChildSelected(2));
    // A place past the last child counts as not selected.
    EXPECT_FALSE(folder->IsChildSelected(4));
    EXPECT_TRUE(folder->IsSelected(c.Get()));
    EXPECT_FALSE(folder->IsSelected(b.Get()));
    const auto copy = folder->CopySelection();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[1].Get(), c.Get());

    // A fragment has no children: whatever was added to its list, it reports nothing selected.
    Item lone = FragmentItem("T");
    lone->AddToSelection(a.Get());
    EXPECT_EQ(lone->CountChildren(true), 0);
    EXPECT_EQ(lone->GetSelectedChild(1), nullptr);
    EXPECT_FALSE(lone->IsSelected(a.Get()));

    // The folder is selected in the root while a and c are selected in the folder, so one call has
    // two levels to clear.
    root->SelectChildren(1, true);
    root->ClearSelectionsDeep();
    EXPECT_EQ(root->CountSelectedChildren(), 0);
    EXPECT_EQ(folder->CountSelectedChildren(), 0);
    folder->AddToSelection(b.Get());
    EXPECT_EQ(folder->GetSelectedChild(1), b.Get());

    // The stored sort order belongs to the record. Reversing gives c, b, a, and moving entry 3 to
    // place 1 gives a, c, b; both change the list in memory alone.
    const std::int32_t storedOrderOfA = a->GetRecord()->GetSortOrder();
    folder->ReverseChildOrder();
    EXPECT_EQ(folder->GetChild(1), c.Get());
    EXPECT_EQ(folder->GetChild(3), a.Get());
    folder->MoveChildEntry(3, 1);
    EXPECT_EQ(folder->GetChild(1), a.Get());
    EXPECT_EQ(folder->GetChild(2), c.Get());
    EXPECT_EQ(a->GetRecord()->GetSortOrder(), storedOrderOfA) << "memory-only moves leave the records";

    // ReorderChildren puts the listed items first, in the list's order, and passes over strangers.
    Item stranger = FragmentItem("A", 0, "stranger");
    folder->GetData()->ReorderChildren({b.Get(), stranger.Get(), a.Get()});
    EXPECT_EQ(folder->GetChild(1), b.Get());
    EXPECT_EQ(folder->GetChild(2), a.Get());
    EXPECT_EQ(folder->GetChild(3), c.Get());
    // Moving the entries about must leave the link from a child's data back to its item intact.
    EXPECT_EQ(b->GetData()->GetOwnerRef().Get(), b.Get());

    // The children left out follow in their order; a second listing changes nothing; the same
    // order again is no change.
    EXPECT_TRUE(folder->GetData()->ReorderChildren({c.Get(), nullptr, c.Get()}));
    EXPECT_EQ(folder->GetChild(1), c.Get());
    EXPECT_EQ(folder->GetChild(2), b.Get());
    EXPECT_EQ(folder->GetChild(3), a.Get());
    // In contrast to the two moves in memory, ReorderChildren writes the records: the order is now
    // c, b, a, and the record of a holds place 3.
    EXPECT_EQ(a->GetRecord()->GetSortOrder(), 3);
    // The listed c and b already stand first and a follows, so the resulting order equals the
    // present one and the answer is false.
    EXPECT_FALSE(folder->GetData()->ReorderChildren({c.Get(), b.Get()}));
}

TEST(ProjectItem, ChildExtentIsTheWholeLength)
{
    // The second fragment starts at column 10000 and is 30000 long, so it ends at 40000. That is
    // more than a signed 16-bit number can hold, although both lengths and both offsets fit in
    // one. An item of kind 3 without children has extent 0.
    Item contig = ContigItem({{std::string(30000, 'A'), 0}, {std::string(30000, 'C'), 10000}});
    EXPECT_EQ(contig->GetChildExtent(), 40000);
    EXPECT_EQ(NewItem(3)->GetChildExtent(), 0);
}

// The overlap candidates of an item: kept by key, equal keys in arrival order, the best the last
// one in; dropping a partner's candidates keeps the others in order; a shared reference lives
// as long as a record holds it.
TEST(ContigJoin, OverlapCandidatesKeepKeyAndArrivalOrder)
{
    Item item = FragmentItem("ACGT");
    Item p = FragmentItem("AC", 0, "p"), q = FragmentItem("GT", 0, "q");
    AlignFitRec best;
    EXPECT_FALSE(CPersistentAlignment::GetBestOverlapCandidate(*item, best));
    CPersistentAlignment::DropOverlapCandidatesWith(*item, p.Get()); // no vector yet: nothing
    EXPECT_EQ(item->GetOverlapCandidates(), nullptr);

    auto shared = std::make_shared<int>(7);
    // The keys arrive as 5, 3, 5, 9 and -1. Kept in ascending order they give the values 5, 2, 1,
    // 3, 4: a new record goes behind those of an equal key, so value 3 follows value 1. A negative
    // key is an ordinary one.
    const struct {
        std::int32_t key;
        CPersistentAlignment* partner;
        std::int32_t value;
    } arrivals[] = {{5, p.Get(), 1}, {3, q.Get(), 2}, {5, q.Get(), 3}, {9, p.Get(), 4}, {-1, q.Get(), 5}};
    for (const auto& arrival : arrivals) {
        // The record is made anew in each round and ends with it, so the use count of the shared
        // pointer later reflects the kept copies and not this local one.
        AlignFitRec record;
        record.key = arrival.key;
        record.partner = arrival.partner;
        record.value = arrival.value;
        record.shared = shared;
        CPersistentAlignment::AddOverlapCandidate(*item, record);
    }
    auto values = [&] {
        std::vector<std::int32_t> seen;
        for (const AlignFitRec& record : *item->GetOverlapCandidates())
            seen.push_back(record.value);
        return seen;
    };
    EXPECT_EQ(values(), (std::vector<std::int32_t>{5, 2, 1, 3, 4}));
    ASSERT_TRUE(CPersistentAlignment::GetBestOverlapCandidate(*item, best));
    EXPECT_EQ(best.value, 4);

    // Values 1 and 4 belong to p and go. The best candidate is whatever stands last, so it changes
    // from value 4 to value 3.
    CPersistentAlignment::DropOverlapCandidatesWith(*item, p.Get());
    EXPECT_EQ(values(), (std::vector<std::int32_t>{5, 2, 3}));
    ASSERT_TRUE(CPersistentAlignment::GetBestOverlapCandidate(*item, best));
    EXPECT_EQ(best.value, 3) << "of equal keys the one inserted last";
    EXPECT_EQ(shared.use_count(), 1 + 3 + 1) << "three kept records and the copy in best";
    item->DiscardOverlapCandidates();
    EXPECT_EQ(item->GetOverlapCandidates(), nullptr);
    // With no candidates the call fails and leaves best as it was. Its shared reference is still
    // held, which is why the count below is 2 and not 1.
    EXPECT_FALSE(CPersistentAlignment::GetBestOverlapCandidate(*item, best));
    EXPECT_EQ(shared.use_count(), 2);
}

TEST(ContigJoin, DefaultNamesAreRecognisedByTheirPattern)
{
    // The answer is true for a name a person gave.
    struct Row {
        const char* name;
        bool given;
    };
    // The rows walk along the pattern. Four digits are the least: with two the name counts as
    // given. After the fourth digit the text may end or go on past the closing bracket, but a
    // letter or another bracket before it makes the name a person's. The first letter must be a
    // capital, and names too short to judge, even the empty one, count as not given.
    for (const Row& row : {Row{"Contig[0004]", false}, Row{"Contig[12]", true}, Row{"Contig[1234]x", false},
                           Row{"Cont", false}, Row{"", false}, Row{"My contig", true},
                           // The counter past four digits still writes the program's own names.
                           Row{"Contig[12345]", false}, Row{"Contig[1234567]", false}, Row{"Contig[12345", false},
                           Row{"Contig[12345]b", false}, Row{"Contig[1234a]", true}, Row{"Contig[123a5]", true},
                           Row{"Contig[0001)", true}, Row{"contig[0001]", true}})
        EXPECT_EQ(IsDefaultContigName(row.name), row.given) << row.name;
}

// A run of joins with the project folder's numbering held, as the assembly joins, builds the same
// contigs as joins one by one, and the folder's children end numbered by their places: each join's
// contig went first and pushed the others down, and its sources left the folder.
TEST(ContigJoin, JoinsUnderANumberingHoldBuildTheSameNumberedTree)
{
    // The seed is fixed so that each run sees the same genome. Reads of 120 bases start 60 apart,
    // so neighbours overlap by 60, and the last one covers 300 to 420, the genome's end.
    std::mt19937 random(7301);
    std::string genome;
    for (int i = 0; i < 420; ++i)
        genome.push_back("ACGT"[random() % 4]);
    struct Tree {
        Item root = NewItem(1);
        std::vector<Item> reads;
    };
    const auto build = [&] {
        Tree tree;
        for (int r = 0; r < 6; ++r) {
            tree.reads.push_back(FragmentItem(genome.substr(std::size_t(60 * r), 120), 0, "read" + std::to_string(r)));
            tree.root->AddChild(tree.reads.back().Get(), 100000, false);
            // Items that join nothing sit between the reads and after them.
            tree.root->AddChild(FragmentItem(std::string(40, "ACGT"[r % 4]), 0, "other" + std::to_string(r)).Get(), 100000,
                                false);
        }
        return tree;
    };
    // The reads joined in a chain: each contig takes the next read at that read's genome start.
    const auto join = [&](Tree& tree) {
        // The read is still held by the tree, so it needs a further reference, not a transfer of
        // the existing one. In the loop each join returns a new contig, and assigning it lets go
        // of the handle on the one before.
        Item contig = Item::Share(tree.reads[0].Get());
        for (std::size_t r = 1; r < tree.reads.size(); ++r)
            contig = Item::Adopt(tree.root->JoinContigs(*contig, 0, *tree.reads[r], std::int32_t(60 * r)));
        return contig;
    };
    // Writes a folder as text, a line per child, such as "read1#3" for a fragment with order index
    // 3, followed for a contig by its reads with offset, order index and letters. Comparing these
    // lines compares the two trees in depth.
    const auto describe = [](CPersistentAlignment& folder) {
        std::vector<std::string> out;
        for (std::int32_t index = 1; index <= folder.CountChildren(); ++index) {
            CPersistentAlignment& child = *folder.GetChild(index);
            // Contig names come from the process's counter, which the two trees share.
            std::string text = (child.IsContig() ? std::string("contig") : child.GetName()) + "#" +
                               std::to_string(child.GetRecord()->GetSortOrder());
            for (std::int32_t inner = 1; inner <= child.CountChildren(); ++inner) {
                CPersistentAlignment& read = *child.GetChild(inner);
                text += " " + read.GetName() + "@" + std::to_string(read.GetData()->GetOffset()) + "#" +
                        std::to_string(read.GetRecord()->GetSortOrder()) + ":" + Kept(*read.GetData());
            }
            out.push_back(text);
        }
        return out;
    };
    Tree plain = build();
    Tree held = build();
    Item plainContig = join(plain);
    Item heldContig;
    {
        // Renumbering the children after every join would rewrite records that the next join
        // changes again. The hold puts this off until it is destroyed at the end of the block, so
        // the order indexes in the records must not be relied on inside it.
        ChildNumberingHold hold(held.root->GetData());
        heldContig = join(held);
        // Until the release the items pushed down keep the order index of their first place.
        EXPECT_EQ(held.root->GetChild(7)->GetName(), "other5");
        // Six reads and six others alternate, so "other5" was added at place 12. After five joins
        // the reads are in one contig at place 1 and the others fill places 2 to 7, yet the record
        // still says 12.
        EXPECT_EQ(held.root->GetChild(7)->GetRecord()->GetSortOrder(), 12);
    }
    // The tree without the hold ends with the numbers of its last join's insertion, before its
    // sources left: the two trees are compared once both are numbered.
    plain.root->GetData()->RenumberChildren();
    ASSERT_EQ(held.root->CountChildren(), 7);
    EXPECT_EQ(held.root->GetChild(1), heldContig.Get());
    EXPECT_EQ(describe(*held.root), describe(*plain.root));
    EXPECT_EQ(Kept(*heldContig->GetData()), Kept(*plainContig->GetData()));
    for (std::int32_t index = 1; index <= held.root->CountChildren(); ++index)
        EXPECT_EQ(held.root->GetChild(index)->GetRecord()->GetSortOrder(), index) << held.root->GetChild(index)->GetName();

    // A reorder under the hold (a sort after the joins) ends the same way as one without.
    const auto reversed = [](CPersistentAlignment& folder) {
        std::vector<CPersistentAlignment*> items;
        for (std::int32_t index = folder.CountChildren(); index >= 1; --index)
            items.push_back(folder.GetChild(index));
        return items;
    };
    EXPECT_TRUE(plain.root->GetData()->ReorderChildren(reversed(*plain.root)));
    {
        ChildNumberingHold hold(held.root->GetData());
        EXPECT_TRUE(held.root->GetData()->ReorderChildren(reversed(*held.root)));
        // The contig that stood first is now at place 7, and its record still has the 1 from the
        // numbering before. The list in memory changes at once under a hold; the records follow at
        // the release.
        EXPECT_EQ(held.root->GetChild(7)->GetRecord()->GetSortOrder(), 1) << "written before the release";
    }
    EXPECT_EQ(describe(*held.root), describe(*plain.root));
}

namespace {

// The names of an item's stored children in the stored list's order (the order they came in).
std::vector<std::string> StoredJoinNames(CPersistentAlignment& item)
{
    std::vector<std::string> names;
    for (const auto& child : item.GetRecord()->GetChildren()) {
        // The name comes as a Pascal string: byte 0 is the length and the letters follow, hence
        // one byte more than the 255 asked for. The string is built from that length and needs no
        // terminator.
        unsigned char name[256] = {};
        child->GetName(255, name);
        names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    return names;
}

// The names by place in the list the views use. Together with the stored names this lets a test
// tell the order of arrival from the order of the rows.
std::vector<std::string> JoinNames(CPersistentAlignment& item)
{
    std::vector<std::string> names;
    for (std::int32_t index = 1; index <= item.CountChildren(); ++index)
        names.push_back(item.GetChild(index)->GetName());
    return names;
}

// Gives the reverse complement: "AACG" is read from its end as G, C, A, A and becomes "CGTT".
// Everything other than A, C and G turns into A, so it suits plain letters without gaps.
std::string Reversed(const std::string& letters)
{
    std::string complement;
    for (auto letter = letters.rbegin(); letter != letters.rend(); ++letter)
        complement.push_back(*letter == 'A' ? 'T' : *letter == 'C' ? 'G' : *letter == 'G' ? 'C' : 'A');
    return complement;
}

// A read of the genome: its start, length, strand and whether it is selected in its contig.
struct JoinRead {
    std::int32_t start;
    std::int32_t length;
    bool reverse = false;
    bool selected = false;
};

struct JoinCase {
    const char* name;
    std::vector<JoinRead> contigReads; // the first contig's reads (the first one the reference)
    std::vector<JoinRead> partnerReads; // one read: a fragment joins; more: a second contig
    bool complementContig = false; // the join turns the contig, as for a reverse read on it
};

class JoinedReads : public ::testing::TestWithParam<JoinCase> {};

const std::string& JoinGenome()
{
    // Made once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The fixed seed gives every case the same 600 letters.
    static const std::string genome = [] {
        std::mt19937 random(4711);
        std::string letters;
        for (int i = 0; i < 600; ++i)
            letters.push_back("ACGT"[random() % 4]);
        return letters;
    }();
    return genome;
}

// A fragment filed in the project, as an imported read is.
Item ReadIn(CHXNeoDatabase& database, const std::string& letters, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(&database, letters).Get()));
    item->Rename(name, false);
    return item;
}

// A contig of the reads, each at its genome start, built by joins as an assembly builds one.
Item ContigOfReads(CHXNeoDatabase& database, CPersistentAlignment& root, const std::vector<JoinRead>& reads, const std::string& prefix, bool withReference,
                   bool turnedPartner = false)
{
    // Starts empty, and the first read itself becomes the result. A list of one read therefore
    // returns a lone fragment and not a contig, which is how a case asks for a fragment as
    // partner.
    Item contig;
    for (std::size_t r = 0; r < reads.size(); ++r) {
        const std::string letters = JoinGenome().substr(std::size_t(reads[r].start), std::size_t(reads[r].length));
        Item read = ReadIn(database, reads[r].reverse ? Reversed(letters) : letters, prefix + std::to_string(r));
        // The read must be a child of the root before it is joined, since the join takes its
        // sources out of that folder.
        root.AddChild(read.Get(), 100000, false);
        // A reverse read is turned as the assembly turns it, unless it is to meet a turned contig.
        if (reads[r].reverse && !(r == 0 && !withReference && turnedPartner))
            read->ReverseComplementData(Codes());
        if (!contig) {
            contig = read;
            continue;
        }
        // The first read is the leftmost: the contig's column 0 is its start.
        contig = Item::Adopt(root.JoinContigs(*contig, 0, *read, reads[r].start - reads[0].start));
        // The first join is the earliest moment at which there is a contig for the read to be the
        // reference of. It is looked up by name because its place among the rows is the join's
        // choice. Later joins have to carry the role along.
        if (r == 1 && withReference)
            for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
                if (contig->GetChild(index)->GetName() == prefix + "0")
                    contig->GetChild(index)->SetAsReference(true);
    }
    return contig;
}

} // namespace

// A join moves every read of its contig sources into the new contig and leaves the sources
// empty: each read keeps its bases, the new contig's stored list takes them in their sources'
// order (a fragment source first, where it was appended), the selection of a source goes with
// it, and the order indexes follow the rows whatever order the sources' reads came in.
TEST_P(JoinedReads, EveryReadMovesWithItsBasesAndTheSourcesEmpty)
{
    const JoinCase& c = GetParam();
    CHXNeoDatabase database(3);
    database.Create();
    Item root = Item::Adopt(new CPersistentAlignment(&database, 1, false));
    Item contig = ContigOfReads(database, *root, c.contigReads, "ref", true);
    ASSERT_TRUE(contig->IsContig());
    Item partner = ContigOfReads(database, *root, c.partnerReads, "read", false, c.complementContig);
    // The selection is made after the contig is complete, because a joined contig starts with
    // nothing selected and each earlier join would have lost it.
    for (std::size_t r = 0; r < c.contigReads.size(); ++r)
        if (c.contigReads[r].selected)
            for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
                if (contig->GetChild(index)->GetName() == "ref" + std::to_string(r))
                    contig->SelectChildren(index, true);
    // Taken down before the join, since the sources are empty afterwards. With a fragment as
    // partner its name comes first; with two contigs the names are those of the first contig and
    // then those of the partner.
    std::vector<std::string> expectedStored;
    if (!partner->IsContig())
        expectedStored.push_back(partner->GetName());
    for (const std::string& name : JoinNames(*contig))
        expectedStored.push_back(name);
    if (partner->IsContig())
        for (const std::string& name : JoinNames(*partner))
            expectedStored.push_back(name);
    // Expected letters are kept without gaps: aligning may add gaps to a read, but its bases must
    // come through unchanged.
    std::map<std::string, std::string> letters;
    for (CPersistentAlignment* source : {contig.Get(), partner.Get()})
        for (std::int32_t index = 1; index <= std::max<std::int32_t>(source->CountChildren(), 1); ++index) {
            // A fragment has no children, and the loop's lower limit of 1 still gives it one
            // round, in which the source itself is the read.
            CPersistentAlignment& read = source->IsContig() ? *source->GetChild(index) : *source;
            letters[read.GetName()] = Ungapped(Kept(*read.GetData()));
        }
    // A reverse read on the reference: the contig is turned to meet the read as it came, joined,
    // and the new contig turned back, as the assembly does; the read then lies turned.
    const std::int32_t contigLength = contig->GetData()->GetStoredLength(false);
    if (c.complementContig) {
        // Turning the contig makes the read fit as it came. The joined contig is turned back
        // later, and the read with it, so its expected letters are the reverse complement of those
        // it has now.
        contig->ReverseComplementData(Codes());
        letters[partner->GetName()] = Reversed(letters[partner->GetName()]);
    }

    const JoinRead& first = c.partnerReads.front();
    // In a turned contig a read's old end becomes its start, counted from the other side. A read
    // of 150 bases at 200 in a contig of 400 columns starts at 400 - 200 - 150, which is 50.
    const std::int32_t partnerStart = c.complementContig ? contigLength - first.start - first.length : first.start;
    Item joined = Item::Adopt(root->JoinContigs(*contig, 0, *partner, partnerStart));
    ASSERT_TRUE(joined);
    if (c.complementContig)
        joined->ReverseComplementData(Codes());
    EXPECT_EQ(StoredJoinNames(*joined), expectedStored);
    ASSERT_EQ(joined->CountChildren(), std::int32_t(expectedStored.size()));
    // The children's own order follows the rows and may differ from the stored one, so here it is
    // compared as a set, by sorting both lists.
    std::vector<std::string> sortedNames = JoinNames(*joined);
    std::sort(sortedNames.begin(), sortedNames.end());
    std::vector<std::string> sortedExpected = expectedStored;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedNames, sortedExpected);
    // Starting at 0 makes the first order index positive, and demanding a larger one each time
    // rules out ties as well as steps back.
    std::int32_t lastOrder = 0;
    for (std::int32_t index = 1; index <= joined->CountChildren(); ++index) {
        CPersistentAlignment& read = *joined->GetChild(index);
        EXPECT_EQ(read.GetParent(), joined.Get()) << read.GetName();
        EXPECT_GT(read.GetRecord()->GetSortOrder(), lastOrder) << read.GetName();
        lastOrder = read.GetRecord()->GetSortOrder();
        EXPECT_EQ(Ungapped(Kept(*read.GetData())), letters[read.GetName()]) << read.GetName();
        EXPECT_GE(read.GetData()->GetOffset(), 0) << read.GetName();
    }
    EXPECT_EQ(joined->CountSelectedChildren(), 0);
    // The handles keep the source contigs alive after the join, so their state can be looked at:
    // no rows, no stored children, no selection and no parent. A fragment source is passed over
    // because it now lives on as a row of the new contig.
    for (CPersistentAlignment* source : {contig.Get(), partner.Get()}) {
        if (!source->IsContig())
            continue;
        EXPECT_EQ(source->CountChildren(), 0);
        EXPECT_TRUE(StoredJoinNames(*source).empty());
        EXPECT_EQ(source->CountSelectedChildren(), 0);
        EXPECT_EQ(source->GetParent(), nullptr);
    }
    EXPECT_EQ(JoinNames(*root), std::vector<std::string>{joined->GetName()});
    // The reference stays the contig's numbering reference.
    std::int32_t references = 0;
    // Joining must neither drop the reference nor leave a second one behind; the partner's reads
    // are built without one.
    for (std::int32_t index = 1; index <= joined->CountChildren(); ++index)
        references += joined->GetChild(index)->GetData()->IsReferenceSequence() ? 1 : 0;
    EXPECT_EQ(references, 1);
    EXPECT_NE(joined->GetData()->GetNumberingReference(), nullptr);
}

// The cases vary what the join can meet: a fragment or a contig as partner, both strands, reads
// listed out of order of their starts, and selected reads. In each contig list the first read has
// the smallest start, so no column becomes negative while the contig is built.
INSTANTIATE_TEST_SUITE_P(
    Sources, JoinedReads,
    ::testing::Values(
        JoinCase{"ForwardReadOntoReference", {{0, 400}, {30, 120}}, {{200, 150}}},
        JoinCase{"ReverseReadOntoReference", {{0, 400}, {30, 120}}, {{200, 150, true}}, true},
        JoinCase{"SeveralReadsOnOneReferenceOutOfOrder",
                 {{0, 500}, {300, 120}, {20, 100, true}, {180, 90}, {60, 150, false, true}, {400, 90, true, true}},
                 {{240, 120}}},
        JoinCase{"TwoContigsWithSelectedReads",
                 {{0, 300}, {150, 100, false, true}, {10, 90}, {200, 80, true}},
                 {{250, 200}, {280, 150}, {330, 100, true}}}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(ContigJoin, TwoFragmentsWithAnIndelBecomeOneAlignedContig)
{
    const std::string genome = "GATTACAGGCTTACCGATCGGCTAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTACC";
    const std::string left = genome.substr(0, 45);
    // The second read begins at genome base 25 and the first ends before 45, so they share 20
    // columns. One base is taken out of the second within that stretch, and the join has to answer
    // with a gap there.
    std::string right = genome.substr(25);
    right.erase(10, 1); // one base missing in the second read
    Item root = NewItem(1);
    Item a = FragmentItem(left, 0, "left");
    Item b = FragmentItem(right, 0, "right");
    root->AddChild(a.Get(), 100000, false);
    root->AddChild(b.Get(), 100000, false);

    Item contig = Item::Adopt(root->JoinContigs(*a, 0, *b, 25));
    EXPECT_EQ(contig->GetName().substr(0, 7), "Contig[");
    EXPECT_EQ(root->GetChild(1), contig.Get());
    EXPECT_EQ(root->CountChildren(), 1);
    ASSERT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(contig->GetRecord()->GetSourceKind(), 2);
    // Nothing but gaps was added, and the overlap agrees column by column.
    EXPECT_EQ(Ungapped(Kept(*a->GetData())), left);
    EXPECT_EQ(Ungapped(Kept(*b->GetData())), right);
    const std::string keptA = Kept(*a->GetData());
    const std::string keptB = Kept(*b->GetData());
    const std::int32_t offsetA = a->GetData()->GetOffset();
    const std::int32_t offsetB = b->GetData()->GetOffset();
    std::int32_t agreeing = 0;
    // Runs over the columns both reads cover. Each read's letters are indexed from its own offset,
    // so the column has to be reduced by a different amount for either.
    for (std::int32_t column = std::max(offsetA, offsetB);
         column < std::min<std::int32_t>(offsetA + std::int32_t(keptA.size()), offsetB + std::int32_t(keptB.size())); ++column) {
        const char x = keptA[std::size_t(column - offsetA)];
        const char y = keptB[std::size_t(column - offsetB)];
        EXPECT_TRUE(x == y || x == ':' || y == ':') << column;
        agreeing += x == y;
    }
    // Of the 20 shared bases one is missing in the second read, so 19 can agree at best; the limit
    // leaves room for one less.
    EXPECT_GE(agreeing, 18);
    // The second read has 42 letters after the loss, so 25 + 42 + 1 is 68, the whole genome. The
    // consensus takes the missing base from the first read and drops no column for the second
    // one's gap.
    EXPECT_EQ(Ungapped(Kept(*contig->GetData())), genome.substr(0, 25 + std::max<std::size_t>(right.size(), 20) + 1));
}

// Contigs placed apart with columns between them: the later one's consensus must not be read from
// before its first base.
TEST(ContigJoin, ContigsThatDoNotOverlapKeepTheirOwnConsensus)
{
    struct Case {
        const char* name;
        std::int32_t aOffset, bOffset;
    };
    for (const Case& c : {Case{"B after A", 0, 30}, Case{"A after B", 30, 0}}) {
        // Each contig is 10 columns long and the offsets are 30 apart, so 20 columns lie empty
        // between them. Both orders are tried, because either source can be the one whose
        // consensus starts late.
        Item root = NewItem(1);
        Item a = ContigItem({{"ACGTACGTAC", 0}, {"ACGTACGTAC", 0}});
        Item b = ContigItem({{"GGGCCCTTTA", 0}, {"GGGCCCTTTA", 0}});
        root->AddChild(a.Get(), 100000, false);
        root->AddChild(b.Get(), 100000, false);
        Item joined = Item::Adopt(root->JoinContigs(*a, c.aOffset, *b, c.bOffset));
        // The empty columns between them go with the join's gap clean-up.
        EXPECT_EQ(Kept(*joined->GetData()), c.aOffset < c.bOffset ? "ACGTACGTACGGGCCCTTTA" : "GGGCCCTTTAACGTACGTAC") << c.name;
        EXPECT_EQ(joined->CountChildren(), 4) << c.name;
    }
}

TEST(ContigJoin, TheNameComesFromTheUserNamedOrLargerContig)
{
    Item root = NewItem(1);
    Item named = ContigItem({{"ACGTACGTAC", 0}, {"ACGTACGTAC", 2}}, "My assembly");
    Item numbered = ContigItem({{"ACGTACGTAC", 0}, {"ACGTACGTAC", 3}}, "Contig[0004]");
    named->GetRecord()->SetCreationDate(500);
    numbered->SetNotes("first", 5, false, nullptr);
    named->SetNotes("second", 6, false, nullptr);
    root->AddChild(named.Get(), 100000, false);
    root->AddChild(numbered.Get(), 100000, false);
    // Both contigs have two reads, so size doesn't decide and the name given by a person wins
    // although its contig is the second argument. Its creation date comes along, while the notes
    // of both are kept in the order of the arguments with a rule between them.
    Item joined = Item::Adopt(root->JoinContigs(*numbered, 0, *named, 0));
    EXPECT_EQ(joined->GetName(), "My assembly");
    EXPECT_EQ(joined->GetRecord()->GetCreationDate(), 500u);
    EXPECT_EQ(joined->CountChildren(), 4);
    EXPECT_EQ(joined->GetData()->GetNotes(), "first\r-----\rsecond");
    EXPECT_EQ(root->CountChildren(), 1);

    // A project past its 9,999th contig: the larger contig's number does not outrank a person's name.
    Item late = ContigItem({{"ACGTACGTAC", 0}, {"ACGTACGTAC", 1}, {"ACGTACGTAC", 2}}, "Contig[12345]");
    Item given = ContigItem({{"ACGTACGTAC", 0}, {"ACGTACGTAC", 1}}, "Plasmid");
    root->AddChild(late.Get(), 100000, false);
    root->AddChild(given.Get(), 100000, false);
    Item joinedLate = Item::Adopt(root->JoinContigs(*late, 0, *given, 0));
    EXPECT_EQ(joinedLate->GetName(), "Plasmid");

    Item longName = ContigItem({{"ACGT", 0}}, std::string(40, 'x'));
    Item small = ContigItem({{"ACGT", 0}}, "Contig[0001]");
    Item joinedLong = Item::Adopt(root->JoinContigs(*longName, 0, *small, 0));
    // A name of 40 letters is cut to 31 in the new contig.
    EXPECT_EQ(joinedLong->GetName(), std::string(31, 'x'));
}

// In the cases here the answer is true when no contig of two or more reads remains, and the flag
// tells whether a new contig was split off. Every read is 100 columns long, so the starts alone
// decide where the coverage breaks.
TEST(ContigSplit, BreaksInCoverageMakePiecesOrLoneFragments)
{
    Item root = NewItem(1);
    auto fragments = [](std::vector<std::int32_t> starts) {
        std::vector<std::pair<std::string, std::int32_t>> list;
        for (std::int32_t start : starts)
            list.emplace_back(std::string(100, 'A'), start);
        return list;
    };
    Item lone = ContigItem(fragments({0, 50, 300}), "C1");
    root->AddChild(lone.Get(), 100000, false);
    // Set to true beforehand, so that the call has to write false itself.
    bool changed = true;
    EXPECT_FALSE(lone->SplitAtCoverageBreaks(*root, changed));
    EXPECT_FALSE(changed);
    // Reads at 0 and 50 cover columns up to 150, and the one at 300 stands alone. It moves to the
    // root as a loose fragment, which leaves two reads in the contig and two children in the root
    // without the flag being set.
    EXPECT_EQ(lone->CountChildren(), 2);
    EXPECT_EQ(root->CountChildren(), 2);

    Item pieces = ContigItem(fragments({0, 50, 300, 350}), "C2");
    root->AddChild(pieces.Get(), 100000, false);
    EXPECT_FALSE(pieces->SplitAtCoverageBreaks(*root, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(pieces->CountChildren(), 2);
    // Two overlapping reads stay together as a new contig, placed first in the root and named
    // after the old one with a letter. It covers 300 to 450, so its length is 150.
    CPersistentAlignment* piece = root->GetChild(1);
    EXPECT_EQ(piece->GetName(), "C2 a");
    EXPECT_EQ(piece->CountChildren(), 2);
    EXPECT_EQ(piece->GetData()->GetStoredLength(false), 150);

    // The first read ends where the second begins, with no empty column between them. That is no
    // break, even though the reads share no column.
    Item touching = ContigItem(fragments({0, 100}), "C3");
    root->AddChild(touching.Get(), 100000, false);
    EXPECT_FALSE(touching->SplitAtCoverageBreaks(*root, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(touching->CountChildren(), 2);

    Item emptied = ContigItem(fragments({0, 300}), "C4");
    root->AddChild(emptied.Get(), 100000, false);
    EXPECT_TRUE(emptied->SplitAtCoverageBreaks(*root, changed));
}

TEST(ContigSplit, TrimmingToTheReferenceCutsAndRemovesFragments)
{
    Item root = NewItem(1);
    // The reference covers columns 20 to 519. The second read starts 20 columns before it and the
    // third, at 600, lies wholly behind it, so one has to be cut and the other taken out.
    Item contig = ContigItem({{std::string(500, 'A'), 20}, {std::string(50, 'C'), 0}, {std::string(101, 'G'), 600}});
    root->AddChild(contig.Get(), 100000, false);
    contig->GetChild(1)->SetAsReference(true);
    contig->GetChild(3)->Rename("outside", false);
    const std::vector<std::string> removed = contig->TrimToReference(*root);
    EXPECT_EQ(removed, std::vector<std::string>{"outside"});
    EXPECT_EQ(contig->CountChildren(), 2);
    CPersistentAlignmentData& cut = *contig->GetChild(2)->GetData();
    // Of its 50 bases the read keeps 30 in view and hides the first 20 behind its trim offset. The
    // contig then starts at the reference, so both remaining reads are at offset 0. The removed
    // read is not lost: it becomes the second child of the root.
    EXPECT_EQ(cut.GetStoredLength(false), 30);
    EXPECT_EQ(cut.GetTrimOffset(), 20);
    EXPECT_EQ(cut.GetOffset(), 0);
    EXPECT_EQ(contig->GetChild(1)->GetData()->GetOffset(), 0);
    EXPECT_EQ(root->CountChildren(), 2);

    // The reads now cover 0 to 499 and 0 to 29. Column 10 is 10 away from the start and 19 from
    // the nearer end, so the answer is 0. The coverage is the 500 and 30 bases spread over 500
    // columns.
    EXPECT_EQ(contig->NearestFragmentEnd(10), 0);
    EXPECT_NEAR(contig->AverageCoverage(), 530.0 / 500.0, 1e-9);
}

TEST(ContigSplit, NearestFragmentEndPrefersTheEndOnTies)
{
    // The reads cover columns 0 to 10 and 20 to 29. Column 15 is five away from both the first
    // one's end and the second one's start, and the end, 10, is taken.
    Item contig = ContigItem({{std::string(11, 'A'), 0}, {std::string(10, 'A'), 20}});
    EXPECT_EQ(contig->NearestFragmentEnd(15), 10);
    std::int32_t columns = 0;
    EXPECT_TRUE(contig->TrailingOverhang(*contig->GetChild(2), columns));
    // The second read's last column is 29 and the other read's is 10, so it stands out by 19.
    EXPECT_EQ(columns, 19);
    EXPECT_FALSE(contig->LeadingClearance(*contig->GetChild(1), columns));
}

} // namespace

namespace {

// Replacing a contig's reference sequence with the user's answers: the confirmation, and for a
// reversed sequence the four ways its numbers can run.
TEST(ReferenceSequence, QuestionsDecideTheNewReference)
{
    // The alerts are answered by a script instead of a person. The platform is reset first and the
    // application's resources are opened, since the questions are shown from there.
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    struct Row {
        const char* name;
        bool reversed;
        bool confirmedOrientation;
        const char* answers;
        bool becomesReference;
        bool oldStays;
        bool reversedAfter;
        bool numberingReversed; // a reversal flips it, so that the numbers keep ascending
        bool orientationConfirmed;
        std::size_t questions;
    };
    // The first alert asks for the replacement, and refusing it ends the matter. A second one,
    // 2920, follows for a reversed sequence unless its orientation was confirmed before, which is
    // why the last row has one question. Its second answer also leaves the old reference in place.
    const Row rows[] = {
        {"refused", false, false, "standard alert -> item 2", false, true, false, false, false, 1},
        {"confirmed", false, false, "standard alert -> item 1", true, false, false, false, false, 1},
        {"reversed, turned forward with its contig", true, false, "standard alert -> item 1\nalert 2920 -> item 1", true, false, false, true, false, 2},
        {"reversed, old reference kept", true, false, "standard alert -> item 1\nalert 2920 -> item 2", false, true, true, false, false, 2},
        {"reversed, numbers run backwards", true, false, "standard alert -> item 1\nalert 2920 -> item 3", true, false, true, true, true, 2},
        {"reversed, renumbered", true, false, "standard alert -> item 1\nalert 2920 -> item 4", true, false, true, true, false, 2},
        {"reversed with its orientation confirmed", true, true, "standard alert -> item 1", true, false, true, false, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Item contig = ContigItem({{"AAAACCCC", 0}, {"GGGGTTTT", 2}});
        CPersistentAlignment* old = contig->GetChild(1);
        CPersistentAlignment* candidate = contig->GetChild(2);
        old->SetAsReference(true);
        // Sets the strand flag alone and leaves the letters as they are; the questions depend on
        // the flag.
        candidate->GetRecord()->SetComplemented(r.reversed ? 1 : 0);
        candidate->GetRecord()->SetNumberingOriginSet(r.confirmedOrientation);
        // The reset comes after the old reference is in place, so the log counted below holds this
        // row's questions only. The script has to follow the reset.
        Platform::ResetResponder();
        Platform::SetResponderScript(r.answers);
        candidate->SetAsReference(true, true);
        EXPECT_EQ(candidate->GetData()->IsReferenceSequence(), r.becomesReference);
        EXPECT_EQ(old->GetData()->IsReferenceSequence(), r.oldStays);
        EXPECT_EQ(candidate->GetData()->IsComplemented(), r.reversedAfter);
        EXPECT_EQ(candidate->GetRecord()->GetNumberingReversed(), r.numberingReversed);
        EXPECT_EQ(candidate->GetRecord()->GetNumberingOriginSet(), r.orientationConfirmed);
        EXPECT_EQ(Platform::ResponderLog().size(), r.questions);
    }
    // The reference itself is asked nothing.
    Item contig = ContigItem({{"AAAACCCC", 0}});
    contig->GetChild(1)->SetAsReference(true);
    Platform::ResetResponder();
    contig->GetChild(1)->SetAsReference(true, true);
    EXPECT_TRUE(Platform::ResponderLog().empty());
    Platform::ResetResponder();
}

TEST(ReferenceSequence, NumberingOrientationCopiedFromAnItemThatKeepsNumbers)
{
    struct Row {
        const char* name;
        std::int32_t origin;
        bool sourceReference;
        bool sourceReversedNumbers;
        bool numberingReversed;
        bool orientationConfirmed;
    };
    // The orientation is taken over when the source has a numbering origin and isn't a reference
    // sequence itself. Then the direction is copied and marked as confirmed; in the other two rows
    // both flags end false, even with a source that runs backwards.
    const Row rows[] = {
        {"numbered source running backwards", 12, false, true, true, true},
        {"numbered source running forwards", 12, false, false, false, true},
        {"source without numbering", 0, false, true, false, false},
        {"source that is a reference sequence itself", 12, true, true, false, false},
    };
    for (const Row& r : rows) {
        Item source = FragmentItem("ACGTACGT");
        source->GetRecord()->SetNumberingOrigin(r.origin);
        source->GetRecord()->SetNumberingReversed(r.sourceReversedNumbers);
        source->GetData()->SetReferenceSequence(r.sourceReference);
        Item item = FragmentItem("ACGT");
        // The item starts with the opposite of each expected value, so a flag that
        // CopyNumberingOrientation merely left alone would fail. The strand ends forward in each
        // row.
        item->GetRecord()->SetComplemented(1);
        item->GetRecord()->SetNumberingReversed(!r.numberingReversed);
        item->GetRecord()->SetNumberingOriginSet(!r.orientationConfirmed);
        item->CopyNumberingOrientation(*source);
        EXPECT_FALSE(item->GetData()->IsComplemented()) << r.name;
        EXPECT_EQ(item->GetRecord()->GetNumberingReversed(), r.numberingReversed) << r.name;
        EXPECT_EQ(item->GetRecord()->GetNumberingOriginSet(), r.orientationConfirmed) << r.name;
    }
}

} // namespace

namespace {

// Splitting a fragment after a base (the editors' split after the selection).
struct SplitCase {
    const char* name;
    std::string letters;
    bool complemented;
    // A numbering origin of the fragment's own; 0 for none.
    std::int32_t numberingOrigin;
    // The index, from 0 and counted over the shown bases, of the last base that stays in the old
    // fragment. After 3, "ACGTACGTAC" splits into "ACGT" and "ACGTAC". Gaps count as bases here.
    std::int32_t after;
    std::string fivePrime;
    std::string threePrime;
    // Bases hidden at the left and right end of the letters.
    std::int32_t hiddenLeft = 0;
    std::int32_t hiddenRight = 0;
};

class FragmentSplit : public testing::TestWithParam<SplitCase> { };

TEST_P(FragmentSplit, TheRestMovesToANewFragmentInTheSameColumns)
{
    const SplitCase& c = GetParam();
    // The read stands between two neighbours, so the new piece has to be put right behind it at
    // place 3 and not at the end of the contig.
    Item contig = ContigItem({{"GGGGGGGGGGGGGGGGGGGG", 0}, {c.letters, 5}, {"TTTTTTTTTTTTTTTTTTTTTT", 8}});
    CPersistentAlignment* read = contig->GetChild(2);
    read->Rename("read-7", false);
    std::vector<std::uint8_t> stored(c.letters.size());
    // Each base gets a different confidence, counting up from 10, hidden ones included. A piece
    // that took its values from the wrong place would be noticed.
    std::iota(stored.begin(), stored.end(), std::uint8_t(10));
    read->GetRecord()->SetConfidences(stored.data(), std::int32_t(stored.size()));
    if (c.hiddenLeft + c.hiddenRight > 0) {
        // With two hidden bases at either end, 14 letters are stored and 10 shown: the trimmed
        // length is the shown count and the trim offset the number hidden on the left.
        read->GetRecord()->SetTrimmedLength(std::int32_t(c.letters.size()) - c.hiddenLeft - c.hiddenRight);
        read->GetData()->SetTrimOffset(c.hiddenLeft);
    }
    if (c.complemented)
        read->GetData()->SetComplementedFlag(1);
    if (c.numberingOrigin != 0)
        read->GetData()->SetNumberingOrigin(c.numberingOrigin, 0);
    // Everything to compare with is recorded before the split, because the read itself is
    // shortened and becomes the first piece.
    const std::string shown = Kept(*read->GetData());
    const std::string all = AllBases(*read->GetData());
    std::vector<CPosition> numbers;
    for (std::int32_t index = 0; index < std::int32_t(shown.size()); ++index)
        numbers.push_back(read->GetData()->GetPosition(index));

    const Item rest = read->SplitAfter(c.after);
    ASSERT_TRUE(rest);
    ASSERT_EQ(contig->CountChildren(), 4);
    EXPECT_EQ(contig->GetChild(2), read);
    EXPECT_EQ(contig->GetChild(3), rest.Get());
    EXPECT_EQ(rest->GetParent(), contig.Get());
    EXPECT_EQ(Kept(*read->GetData()), c.fivePrime);
    EXPECT_EQ(Kept(*rest->GetData()), c.threePrime);
    EXPECT_EQ(read->GetName(), "read-7 5' end");
    EXPECT_EQ(rest->GetName(), "read-7 3' end");
    EXPECT_EQ(read->GetData()->GetOffset(), 5);
    // The second piece starts in the column its first base had before: with the read at 5 and a
    // split after 3 that is 9. No base moves in the contig.
    EXPECT_EQ(rest->GetData()->GetOffset(), 5 + c.after + 1);
    EXPECT_EQ(rest->GetData()->IsComplemented(), c.complemented);
    // The hidden bases stay with their own end.
    EXPECT_EQ(AllBases(*read->GetData()), all.substr(0, std::size_t(c.hiddenLeft) + c.fivePrime.size()));
    EXPECT_EQ(AllBases(*rest->GetData()), all.substr(std::size_t(c.hiddenLeft) + c.fivePrime.size()));
    // Each piece keeps the confidences of its own bases.
    const std::vector<std::uint8_t> confidences(stored.begin() + c.hiddenLeft, stored.end() - c.hiddenRight);
    const std::int32_t kept = c.after + 1;
    std::vector<std::uint8_t> first(static_cast<std::size_t>(kept));
    std::vector<std::uint8_t> second(shown.size() - static_cast<std::size_t>(kept));
    ASSERT_EQ(read->GetRecord()->GetConfidenceCount(), c.hiddenLeft + kept);
    ASSERT_EQ(rest->GetRecord()->GetConfidenceCount(), std::int32_t(second.size()) + c.hiddenRight);
    read->GetData()->ReadConfidences(0, kept, first.data(), false);
    rest->GetData()->ReadConfidences(0, std::int32_t(second.size()), second.data(), false);
    EXPECT_EQ(first, std::vector<std::uint8_t>(confidences.begin(), confidences.begin() + kept));
    EXPECT_EQ(second, std::vector<std::uint8_t>(confidences.begin() + kept, confidences.end()));
    // Every base keeps its number.
    for (std::int32_t index = 0; index < kept; ++index)
        EXPECT_EQ(read->GetData()->GetPosition(index), numbers[std::size_t(index)]) << "5' base " << index;
    // Index 0 of the second piece is base number kept of the old read, so its position is compared
    // with the entry that many places on. This holds for a numbering of the fragment's own as well
    // as for the contig's.
    for (std::int32_t index = 0; index < std::int32_t(second.size()); ++index)
        EXPECT_EQ(rest->GetData()->GetPosition(index), numbers[std::size_t(kept + index)]) << "3' base " << index;
}

// Besides a split in the middle, the cases take the two outermost places where both pieces still
// get a base, 0 and 8 of ten, and a split right after a gap, which stays with the first piece.
// Strand, own numbering and hidden ends are tried alone and in pairs.
INSTANTIATE_TEST_SUITE_P(
    Reads, FragmentSplit,
    testing::Values(SplitCase{"InTheMiddle", "ACGTACGTAC", false, 0, 3, "ACGT", "ACGTAC"},
                    SplitCase{"AfterTheFirstBase", "ACGTACGTAC", false, 0, 0, "A", "CGTACGTAC"},
                    SplitCase{"BeforeTheLastBase", "ACGTACGTAC", false, 0, 8, "ACGTACGTA", "C"},
                    SplitCase{"AtAGap", "AC:GT::ACG", false, 0, 2, "AC:", "GT::ACG"},
                    SplitCase{"NumberedOfItsOwn", "ACGTACGTAC", false, 4, 5, "ACGTAC", "GTAC"},
                    SplitCase{"ReverseComplemented", "ACGTTGCAAC", true, 0, 4, "ACGTT", "GCAAC"},
                    SplitCase{"WithHiddenEnds", "TTACGTACGTACGG", false, 0, 3, "ACGT", "ACGTAC", 2, 2},
                    SplitCase{"NumberedWithHiddenEnds", "TTACGTACGTACGG", false, 4, 5, "ACGTAC", "GTAC", 2, 2},
                    SplitCase{"ReverseComplementedWithHiddenEnds", "TTACGTACGTACGG", true, 0, 3, "ACGT", "ACGTAC", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoSplitCase {
    const char* name;
    std::int32_t after;
};

class FragmentNotSplit : public testing::TestWithParam<NoSplitCase> { };

TEST_P(FragmentNotSplit, NothingChanges)
{
    Item contig = ContigItem({{"ACGTACGTAC", 0}, {"GTACGTAA", 4}});
    CPersistentAlignment* read = contig->GetChild(1);
    // A refused split returns an empty handle. For ten bases 0 to 8 are allowed: -1 would leave
    // nothing in the first piece, and 9 or more nothing for the second.
    EXPECT_FALSE(read->SplitAfter(GetParam().after));
    EXPECT_EQ(contig->CountChildren(), 2);
    EXPECT_EQ(Kept(*read->GetData()), "ACGTACGTAC");
    // The unchanged name matters too, because a split that succeeds renames the read with a 5' end
    // suffix.
    EXPECT_EQ(read->GetName(), "ACG");
}

INSTANTIATE_TEST_SUITE_P(Indexes, FragmentNotSplit,
                         testing::Values(NoSplitCase{"BeforeTheFirstBase", -1}, NoSplitCase{"AfterTheLastBase", 9},
                                         NoSplitCase{"PastTheEnd", 10}, NoSplitCase{"FarPastTheEnd", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FragmentSplit, OnlyFragmentsOutsideAReferenceRoleSplit)
{
    Item contig = ContigItem({{"ACGTACGTAC", 0}, {"GTACGTAA", 4}});
    // A contig can't be split this way, and neither can a fragment while it serves as the
    // reference sequence, although the index 3 would be valid for its letters.
    EXPECT_FALSE(contig->SplitAfter(3));
    EXPECT_EQ(contig->CountChildren(), 2);
    CPersistentAlignment* reference = contig->GetChild(1);
    reference->SetAsReference(true);
    ASSERT_TRUE(reference->GetData()->IsReferenceSequence());
    EXPECT_FALSE(reference->SplitAfter(3));
    EXPECT_EQ(Kept(*reference->GetData()), "ACGTACGTAC");

    // A loose fragment in a folder splits beside itself; a fragment without a parent splits alone.
    Item folder = NewItem(1);
    folder->AddChild(FragmentItem("AAAACCCC", 0, "first").Get(), 100000, false);
    folder->AddChild(FragmentItem("GGGGTTTT", 7, "loose").Get(), 100000, false);
    folder->AddChild(FragmentItem("TTTT", 0, "last").Get(), 100000, false);
    // The loose fragment is the second of three, so its rest must come in at place 3 and push
    // "last" to 4, just as in a contig.
    const Item rest = folder->GetChild(2)->SplitAfter(3);
    ASSERT_TRUE(rest);
    ASSERT_EQ(folder->CountChildren(), 4);
    EXPECT_EQ(folder->GetChild(3), rest.Get());
    EXPECT_EQ(Kept(*folder->GetChild(2)->GetData()), "GGGG");
    EXPECT_EQ(Kept(*rest->GetData()), "TTTT");
    EXPECT_EQ(folder->GetChild(4)->GetName(), "last");
    Item alone = FragmentItem("ACGTAC", 0, "alone");
    // Without a parent there is no list to put the rest into, so the returned handle is what keeps
    // it alive.
    const Item aloneRest = alone->SplitAfter(1);
    ASSERT_TRUE(aloneRest);
    EXPECT_EQ(aloneRest->GetParent(), nullptr);
    EXPECT_EQ(Kept(*alone->GetData()), "AC");
    EXPECT_EQ(Kept(*aloneRest->GetData()), "GTAC");
}

} // namespace
