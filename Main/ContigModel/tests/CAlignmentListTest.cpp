// Lists of project items: clamped insertion and its notices, value slots, sorting, moving through
// swaps, expanding freezers and contigs, removals by kind and the reference-sequence checks.
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"

#include "ContigTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Writes each notice as text, so a test can compare content and order in one string: "0:1 " is an
// insertion at position 1, "1:1 " a removal there, "3:1-3 " a move from 1 to 3, and "4:0 " the
// list's own end.
struct Recorder : CCollaborator {
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        // The info is read as an array of 32-bit numbers. The second number is read only for a
        // move, the one notice here that is expected to carry two.
        const auto* values = static_cast<const std::int32_t*>(info);
        // The low byte of the reason is already a digit character: 0x33 gives '0' + 0x33 - 0x30,
        // which is '3'. Higher bits are dropped.
        const char code = char('0' + (reason & 0xFF) - 0x30);
        text += std::string(1, code) + ":" + std::to_string(values[0]);
        if ((reason & 0xFF) == '3')
            text += "-" + std::to_string(values[1]);
        text += " ";
    }
    std::string text;
};

Item Named(const std::string& name, const std::string& letters = "ACGT", std::int32_t offset = 0)
{
    Item item = ItemOf(letters, offset);
    item->Rename(name, false);
    return item;
}

std::string Names(const CAlignmentList& list)
{
    // Every name is followed by a space, the last one too, so expected strings end in a space and
    // an empty list gives an empty string. A null entry shows as "-".
    std::string names;
    for (const auto& item : list)
        names += (item ? item->GetName() : std::string("-")) + " ";
    return names;
}

TEST(AlignmentList, InsertionIsClampedAndAnnounced)
{
    struct Row {
        const char* name;
        std::int32_t index;
        const char* order;
        const char* notice;
    };
    // Positions count from 1. With three items, 0 and -5 are raised to 1 and 99 is lowered to 4,
    // one past the last; the notice carries the position actually used, not the one asked for.
    const Row rows[] = {
        {"index 0", 0, "x a b c ", "0:1 "},
        {"index -5", -5, "x a b c ", "0:1 "},
        {"index 99", 99, "a b c x ", "0:4 "},
        {"index 2", 2, "a x b c ", "0:2 "},
    };
    Item a = Named("a"), b = Named("b"), c = Named("c"), x = Named("x");
    for (const Row& row : rows) {
        CAlignmentList list{a, b, c};
        Recorder recorder;
        list.AddObserver(&recorder);
        list.InsertAt(row.index, x.Get());
        EXPECT_EQ(Names(list), row.order) << row.name;
        EXPECT_EQ(recorder.text, row.notice) << row.name;
        // The recorder is declared after the list and so is destroyed before it; detaching it here
        // keeps the list from holding a pointer to an observer that is gone.
        list.RemoveObserver(&recorder);
    }
    CAlignmentList list{a, b, c};
    // Reading is not clamped as insertion is: 0 and 4 lie outside positions 1 to 3 and give null.
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAt(4), nullptr);
    // The same item may stand in the list twice. IndexOf finds the first entry, and Remove takes
    // only that one, so "a b c a" becomes "b c a".
    list.Append(a.Get());
    EXPECT_EQ(list.IndexOf(a.Get()), 1);
    list.Remove(a.Get());
    EXPECT_EQ(Names(list), "b c a ");
    EXPECT_EQ(list.IndexOf(x.Get()), -1);
    EXPECT_FALSE(list.RemoveAt(9));
}

// The children list of an alignment data item is observable like the item lists: a table that
// watches it hears each insertion, removal and move, and a copy holds the same items.
TEST(AlignmentDataList, ChangesReachObserversAndCopiesShareTheItems)
{
    Item a = Named("a"), b = Named("b"), c = Named("c"), x = Named("x");
    auto names = [](const CAlignmentDataList& list) {
        std::string text;
        for (CPersistentAlignmentData* data : list.Items())
            text += data->GetNameString() + " ";
        return text;
    };
    struct Row {
        const char* name;
        void (*change)(CAlignmentDataList&, CPersistentAlignmentData* a, CPersistentAlignmentData* x);
        const char* order;
        const char* notice;
    };
    // A move's target is the position the item ends up at: moving 1 to 3 turns "a b c" into "b c
    // a". A removal reports the position the item had before it left, and a move of an absent item
    // changes nothing and sends no notice.
    const Row rows[] = {
        {"insert at 0", [](CAlignmentDataList& l, auto*, auto* x) { l.InsertAt(0, x); }, "x a b c ", "0:1 "},
        {"insert at 99, arguments turned", [](CAlignmentDataList& l, auto*, auto* x) { l.InsertAt(x, 99); }, "a b c x ", "0:4 "},
        {"insert before position 1", [](CAlignmentDataList& l, auto*, auto* x) { l.InsertBefore(1, x); }, "a x b c ", "0:2 "},
        {"add", [](CAlignmentDataList& l, auto*, auto* x) { l.Add(x); }, "a b c x ", "0:4 "},
        {"remove a", [](CAlignmentDataList& l, auto* a, auto*) { l.Remove(a); }, "b c ", "1:1 "},
        {"move 1 to 3", [](CAlignmentDataList& l, auto*, auto*) { l.MoveItem(1, 3); }, "b c a ", "3:1-3 "},
        {"move a to 3", [](CAlignmentDataList& l, auto* a, auto*) { l.MoveItemTo(a, 3); }, "b c a ", "3:1-3 "},
        {"move an absent item", [](CAlignmentDataList& l, auto*, auto* x) { l.MoveItemTo(x, 1); }, "a b c ", ""},
        {"move 3 to 1", [](CAlignmentDataList& l, auto*, auto*) { l.MoveItem(3, 1); }, "c a b ", "3:3-1 "},
    };
    for (const Row& row : rows) {
        CAlignmentDataList list;
        for (const Item& item : {a, b, c})
            list.Append(item->GetData());
        // The recorder is attached only after the three items are in, so its text holds nothing
        // but the notices of the row's own change.
        Recorder recorder;
        list.AddObserver(&recorder);
        row.change(list, a->GetData(), x->GetData());
        EXPECT_EQ(names(list), row.order) << row.name;
        EXPECT_EQ(recorder.text, row.notice) << row.name;
        list.RemoveObserver(&recorder);
    }

    // The list is on the heap so that it can be deleted while the recorder is still attached and
    // the copy still in use.
    auto* list = new CAlignmentDataList;
    list->Append(a->GetData());
    list->Append(b->GetData());
    std::unique_ptr<CCollaborator> clone(list->Clone());
    auto* copy = dynamic_cast<CAlignmentDataList*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(*copy), "a b ");
    Recorder recorder;
    list->AddObserver(&recorder);
    delete list;
    EXPECT_EQ(recorder.text, "4:0 ") << "a list going away says so";
    EXPECT_EQ(names(*copy), "a b ") << "the copy keeps its own references";
}

TEST(AlignmentList, ValueSlotsSortingAndCopies)
{
    Item a = Named("a"), b = Named("b"), c = Named("c");
    // Gives each item three value slots. Items and slots both count from 1; a slot not yet set
    // reads 0, and so does an item or slot out of range, such as item 4 or slot 4 below.
    CAlignmentList list(3);
    list.Append(a.Get());
    list.Append(b.Get());
    list.Append(c.Get());
    EXPECT_EQ(list.GetItemValue(2, 1), 0);
    list.SetItemValue(1, 2, 5);
    list.SetItemValue(2, 2, -2);
    list.SetItemValue(3, 2, 7);
    list.SetItemValue(3, 3, 70);
    EXPECT_EQ(list.GetItemValue(0, 2), 0);
    EXPECT_EQ(list.GetItemValue(4, 2), 0);
    EXPECT_EQ(list.GetItemValue(1, 4), 0);

    std::unique_ptr<CAlignmentList> copied(list.Copy());
    EXPECT_EQ(copied->GetItemValue(3, 3), 70);
    EXPECT_EQ(copied->GetItemValue(1, 2), 5);

    // The first argument is the slot, the second the direction: 1 sorts rising, 0 falling. Slot 2
    // holds a=5, b=-2 and c=7, so rising gives b, a, c and falling gives c, a, b.
    list.SortByItemValue(2, 1);
    EXPECT_EQ(Names(list), "b a c ");
    list.SortByItemValue(2, 0);
    EXPECT_EQ(Names(list), "c a b ");
    EXPECT_EQ(list.GetItemValue(1, 3), 70); // values follow their items
    list.Sort([](CPersistentAlignment* x, CPersistentAlignment* y) { return x->GetName().compare(y->GetName()); });
    EXPECT_EQ(Names(list), "a b c ");
    // The copy was taken before the sorts and has an order of its own, which they leave alone.
    EXPECT_EQ(Names(*copied), "a b c ");

    // A second insertion of an item gives it a fresh array.
    list.Append(a.Get());
    // Position 1 is the older entry of a, whose slot 2 held 5 until now. It reads 0 because both
    // entries of the item share the fresh array.
    EXPECT_EQ(list.GetItemValue(1, 2), 0);

    Recorder recorder;
    list.AddObserver(&recorder);
    // SwapItems counts places from 0, while the notices count from 1: places 0 and 2 are reported
    // as a move from 1 to 3 and one from 3 to 1. Swapping a place with itself sends nothing.
    list.SwapItems(0, 2);
    list.SwapItems(1, 1);
    EXPECT_EQ(recorder.text, "3:1-3 3:3-1 ");
    list.RemoveObserver(&recorder);
}

TEST(AlignmentList, ExpandingAndRemovingByKind)
{
    // The temporary that adopts the new data releases it at the end of the statement, so the item
    // must hold its own reference by then. The item's creating reference is adopted too, which
    // leaves the freezer with one owner here.
    Item freezer = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 4, false)).Get()));
    freezer->GetRecord()->SetRefrigerator(true);
    freezer->Rename("R", false);
    Item r1 = Named("r1"), r2 = Named("r2"), f = Named("f"), empty = Named("empty", "");
    freezer->AppendChild(r1.Get(), false, true);
    freezer->AppendChild(r2.Get(), false, true);
    Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
        HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
    contig->Rename("C", false);
    Item c1 = Named("c1"), c2 = Named("c2", "GGGG", 2);
    contig->AppendChild(c1.Get(), false, true);
    contig->AppendChild(c2.Get(), false, true);

    CAlignmentList list{freezer, f, contig, empty};
    EXPECT_EQ(list.LastFreezer(), freezer.Get());
    // Only the list's own entries are counted, not the children of the freezer or the contig. The
    // two are f and the item without bases, which still counts as a fragment.
    EXPECT_EQ(list.CountFragments(), 2);
    EXPECT_TRUE(list.HasFragmentOrContig());
    CAlignmentList contigs;
    list.CollectContigs(contigs);
    EXPECT_EQ(Names(contigs), "C ");

    // The removals work on a copy, since the expansions below need the full list. Each call
    // returns how many entries it took out.
    CAlignmentList removals = list;
    EXPECT_EQ(removals.RemoveFreezers(), 1);
    EXPECT_EQ(removals.RemoveContigs(), 1);
    EXPECT_EQ(removals.RemoveEmptyItems(), 1);
    EXPECT_EQ(Names(removals), "f ");

    // A container's children take its place in the list, in their order, and the result counts the
    // containers opened, not the items gained. The contig stays closed until ExpandContigs is
    // called.
    EXPECT_EQ(list.ExpandContainers(), 1);
    EXPECT_EQ(Names(list), "r1 r2 f C empty ");
    EXPECT_EQ(list.ExpandContigs(), 1);
    EXPECT_EQ(Names(list), "r1 r2 f c1 c2 empty ");
    EXPECT_EQ(list.LastFreezer(), nullptr);

    // Container calls go through the list's operations.
    list.pop_back();
    // The list now holds f twice, at positions 3 and 6. The index operator counts from 0, so the
    // last of the six entries is list[5], whereas GetAt would take 6.
    list.push_back(f);
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(list[5]->GetName(), "f");
    list.insert(list.begin(), contigs.begin(), contigs.end());
    EXPECT_EQ(list.front()->GetName(), "C");
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(AlignmentList, ReferenceSequences)
{
    auto makeContig = [](const std::string& referenceName, const std::string& referenceBases) {
        Item contig = Item::Adopt(CPersistentAlignment::CreateItemForData(
            HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(nullptr, 2, false)).Get()));
        Item reference = Named(referenceName, referenceBases);
        contig->AppendChild(reference.Get(), false, true);
        // The read is a temporary that lets go of its item at the end of this statement; from then
        // on the contig's own reference keeps it alive.
        contig->AppendChild(Named("read", "ACGT").Get(), false, true);
        reference->SetAsReference(true);
        return contig;
    };
    // The first two references differ only in where the gap ':' stands; without gaps both read
    // ACGT. The third keeps the name but changes the last base, and the fourth keeps the bases but
    // changes the name.
    Item first = makeContig("ref", "AC:GT");
    Item same = makeContig("ref", "ACG:T");
    Item otherBases = makeContig("ref", "ACGA");
    Item otherName = makeContig("ref2", "ACGT");
    Item plain = Named("plain");

    EXPECT_FALSE(CAlignmentList({plain}).HasItemOutsideFirstContig());
    EXPECT_EQ(CAlignmentList({plain}).FirstReferenceSequence(), nullptr);
    // The check compares the contigs' references by name and by bases without gaps. Items outside
    // a contig are passed over, so the plain item does not make it true, while a difference in
    // either bases or name does.
    EXPECT_FALSE(CAlignmentList({plain, first, same}).HasItemOutsideFirstContig());
    EXPECT_TRUE(CAlignmentList({first, otherBases}).HasItemOutsideFirstContig());
    EXPECT_TRUE(CAlignmentList({first, plain, otherName}).HasItemOutsideFirstContig());

    CAlignmentList list{plain, first, otherName};
    // The result is the reference itself, the first child of the first contig that has one, not
    // the contig. The plain item ahead of it is skipped, and it adds nothing to the counts below.
    EXPECT_EQ(list.FirstReferenceSequence(), first->GetChild(1));
    EXPECT_EQ(list.CountWithReferenceSequence(), 2);
    EXPECT_EQ(list.CountContigsWithReferenceSequence(), 2);
    EXPECT_TRUE(list.HasContigWithReferenceSequence());
    CAlignmentList withReference;
    list.CollectContigsWithReferenceSequence(withReference);
    EXPECT_EQ(withReference.GetCount(), 2);
}

} // namespace
