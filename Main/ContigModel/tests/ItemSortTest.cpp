// Sorting children, the contig layout check and the summary texts of items.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Gives a sort test the three things most orders depend on: length through the letters, offset,
// and name. No database is involved.
Item SortFragmentItem(const std::string& letters, std::int32_t offset, const std::string& name)
{
    Item item = Item::Adopt(CPersistentAlignment::CreateItemForData(Fragment(nullptr, letters, offset).Get()));
    item->Rename(name, false);
    return item;
}

// Children are numbered from 1 up to and including the count.
std::vector<std::string> ChildNames(CPersistentAlignment& parent)
{
    std::vector<std::string> names;
    for (std::int32_t index = 1; index <= parent.CountChildren(); ++index)
        names.push_back(parent.GetChild(index)->GetName());
    return names;
}

TEST(ItemSort, OffsetsThenWholeLengths)
{
    // Two items at one offset: the shorter first, whatever the low 16 bits of the longer say
    // (40,000 is -25,536 as a 16-bit value).
    Item longer = SortFragmentItem(std::string(40000, 'A'), 5, "long");
    Item shorter = SortFragmentItem(std::string(100, 'A'), 5, "short");
    // Both directions and an item against itself are checked, since a sort needs a comparison that
    // changes sign when its arguments are swapped and gives 0 for equals.
    EXPECT_LT(CPersistentAlignment::CompareOffsets(*shorter, *longer), 0);
    EXPECT_GT(CPersistentAlignment::CompareOffsets(*longer, *shorter), 0);
    EXPECT_EQ(CPersistentAlignment::CompareOffsets(*longer, *longer), 0);
}

TEST(ItemSort, SortsChildrenByTheChosenKeyAndRenumbers)
{
    // The children are added out of order for every key, and the three keys give three different
    // results, so a sort that did nothing could not pass.
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(SortFragmentItem("ACGT", 30, "b").Get(), 100000, false);
    contig->AddChild(SortFragmentItem("ACGTACGT", 10, "c").Get(), 100000, false);
    contig->AddChild(SortFragmentItem("AC", 20, "a").Get(), 100000, false);
    int notices = 0;
    // Only the address of this variable matters: it identifies the subscriber.
    const int window = 0;
    contig->Windows().Subscribe(&window, [&](std::int32_t code, const ChangeNotice& notice) {
        notices += code == ChangeCode::kContents && notice.tag == NoticeTag::kSortedChildren;
    });
    contig->SortChildrenBy(2, true);
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"a", "b", "c"}));
    // The sort also writes each child's new place into its record, counted from 1.
    EXPECT_EQ(contig->GetChild(1)->GetRecord()->GetSortOrder(), 1);
    EXPECT_EQ(notices, 1);
    // Key 3 sorts by offset: c at 10, a at 20, b at 30.
    contig->SortChildrenBy(3, true);
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"c", "a", "b"}));
    // Key 5 sorts by display length, longest first, with 8, 4 and 2 bases here. The lengths are
    // cached on the contig before the sort.
    contig->CacheChildDisplayLengths();
    contig->SortChildrenBy(5, true);
    EXPECT_EQ(ChildNames(*contig), (std::vector<std::string>{"c", "b", "a"}));
    // Key 9 stands for no order: the sort is not done and the notices stay at the three sent by
    // the sorts before.
    contig->SortChildrenBy(9, true);
    EXPECT_EQ(notices, 3);

    Item single = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    single->AddChild(SortFragmentItem("A", 0, "x").Get(), 1, false);
    int singleNotices = 0;
    single->Windows().Subscribe(&window, [&](std::int32_t, const ChangeNotice&) { ++singleNotices; });
    // One child cannot change its place, so there is no notice even though the key is valid.
    single->SortChildrenBy(2, true);
    EXPECT_EQ(singleNotices, 0);
}

TEST(ItemSort, LayoutHolesGiveTheSortKeyAndIcon)
{
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(SortFragmentItem(std::string(100, 'A'), 0, "a").Get(), 100000, false);
    contig->AddChild(SortFragmentItem(std::string(100, 'A'), 101, "b").Get(), 100000, false);
    // The reads cover columns 0 to 99 and 101 to 200. The extent is 101 + 100 = 201 all the same,
    // and column 100, covered by neither read, is the hole.
    EXPECT_EQ(contig->GetChildExtent(), 201);
    CPersistentAlignment::ContigLayout layout;
    EXPECT_TRUE(contig->CheckContigLayout(layout));
    EXPECT_TRUE(layout.holes);
    EXPECT_FALSE(layout.ends);
    // The hole shows in the key, 10002 here against 11 for the covered contig further down, and in
    // the icon.
    EXPECT_EQ(CPersistentAlignment::ComputeChildSortKey(*contig), 10002);
    EXPECT_EQ(contig->ComputeIconID(), 5006);

    Item covered = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    covered->AddChild(SortFragmentItem(std::string(50, 'A'), 0, "a").Get(), 100000, false);
    (void)covered->GetChildExtent();
    // The layout variable is used again and still says that there are holes. The second check must
    // therefore write each answer afresh, not merely set those that are true.
    covered->SelectChildren(1, true);
    EXPECT_TRUE(covered->CheckContigLayout(layout)); // every child selected: unselected ends
    EXPECT_FALSE(layout.ends);
    EXPECT_FALSE(layout.holes);
    EXPECT_EQ(CPersistentAlignment::ComputeChildSortKey(*covered), 11);
}

TEST(ItemSort, SummaryTextsAndLowQualityCounts)
{
    Item freezer = Item::Adopt(new CPersistentAlignment(nullptr, 4, false));
    freezer->AddChild(SortFragmentItem("A", 0, "x").Get(), 1, false);
    // One item and several items have their own wording for a kind 4 parent, and its children give
    // no location text.
    EXPECT_EQ(freezer->DescribeContents(), "(1 item)");
    freezer->AddChild(SortFragmentItem("A", 0, "y").Get(), 1, false);
    freezer->AddChild(SortFragmentItem("A", 0, "z").Get(), 1, false);
    EXPECT_EQ(freezer->DescribeContents(), "(3 items)");
    EXPECT_EQ(freezer->GetChild(1)->DescribeLocation(), "");

    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->Rename("C", false);
    folder->AddChild(contig.Get(), 1, false);
    Item fragment = SortFragmentItem("ACGTACGTAC", 0, "f");
    contig->AddChild(fragment.Get(), 1, false);
    // The optional second string receives the count of contigs. The read is counted as a fragment
    // of the folder although it sits one level down, inside the contig.
    std::string second;
    EXPECT_EQ(folder->DescribeContents(&second), "1 DNA fragments");
    EXPECT_EQ(second, "1 contigs\r");
    EXPECT_EQ(fragment->DescribeContents(), "10 BPs");
    // A contig whose length was never worked out: the end of its farthest read, nothing stored.
    Item later = SortFragmentItem("ACGTAC", 7, "g");
    contig->AddChild(later.Get(), 2, false);
    // The stored length must still be 0 at this point, or the next check would not show that the
    // length is worked out on the fly: the second read ends at 7 + 6 = 13.
    ASSERT_EQ(contig->GetData()->GetStoredLength(false), 0);
    EXPECT_EQ(contig->DescribeContents(), "13 BPs");
    EXPECT_EQ(contig->GetData()->GetStoredLength(false), 0);
    // With the second read gone, the location texts are asked of what is left. A read names its
    // contig; a contig inside a folder without a parent is placed in the project window.
    contig->RemoveChild(later.Get(), false, false);
    EXPECT_EQ(fragment->DescribeLocation(), "In contig C.");
    EXPECT_EQ(contig->DescribeLocation(), "In project window.");

    // Confidences from an outside file, shorter than the bases: the missing ones count as 0.
    const std::uint8_t six[6] = {30, 10, 255, 5, 40, 20};
    fragment->GetRecord()->SetConfidences(six, 6);
    // The letter stays T, code 8, but now bears the edited bit. Its confidence of 5 would
    // otherwise be counted as low.
    fragment->WriteBaseCode(3, 8 | 0x80);
    std::int32_t low = -1;
    std::int32_t unrated = -1;
    // The limit of 20 is itself low, since the base with exactly 20 is among the six. The value
    // 255 is counted as unrated and not as low.
    fragment->CountLowQuality(0, 10, 20, low, unrated);
    EXPECT_EQ(unrated, 1);
    EXPECT_EQ(low, 6); // 10, 20 and the four missing values; the edited base does not count
}

} // namespace

namespace {

// The project window's text and quality orders, each with its tie-break and its Shift reversal.
TEST(ItemSort, TextAndQualityOrdersWithShift)
{
    // The Shift state is shared by the whole process, so it is reset before and after; otherwise a
    // key left down would turn round the orders of a later test.
    Platform::ResetPlatformForTests();
    Item root = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item b = SortFragmentItem("ACGTACGTAC", 0, "b");
    Item a = SortFragmentItem("ACGTACGTAC", 0, "a");
    Item c = SortFragmentItem("ACGTACGTAC", 0, "c");
    for (Item* item : {&b, &a, &c})
        root->AddChild(item->Get(), 100000, false);
    // Each property is missing or equal somewhere: a has no label, c has no notes, and b and c
    // have MIDs that differ in case alone.
    b->SetLabel("red", 2, false);
    c->SetLabel("blue", 3, false);
    b->SetNotes("zebra", 5, false, nullptr);
    a->SetNotes("apple", 5, false, nullptr);
    a->SetMID("mid7");
    b->SetMID("MID3");
    c->SetMID("mid3");
    const std::vector<std::uint8_t> good(10, 50);
    std::vector<std::uint8_t> poor(10, 50);
    // Three of ten bases fall to confidence 5, so a has a good share of 7 in 10 against 10 in 10
    // for b. The read c gets no confidences at all.
    poor[1] = poor[2] = poor[3] = 5;
    a->GetRecord()->SetConfidences(poor.data(), 10);
    b->GetRecord()->SetConfidences(good.data(), 10);
    root->CacheChildDisplayLengths();

    struct Case {
        const char* name;
        CPersistentAlignment::Comparison comparison;
        std::vector<std::string> order;
        std::vector<std::string> withShift;
    };
    // Shift does not simply reverse the list. For labels and notes the whole order turns round,
    // but the equal MIDs of b and c stay in name order behind a. In the quality order the unrated
    // read c stays first and just the rated ones swap.
    for (const Case& k : {Case{"labels: labelled first, by text", &CPersistentAlignment::CompareLabels, {"c", "b", "a"}, {"a", "b", "c"}},
                          Case{"notes: with notes first", &CPersistentAlignment::CompareNotes, {"a", "b", "c"}, {"c", "b", "a"}},
                          Case{"MIDs without case, then names", &CPersistentAlignment::CompareMIDs, {"b", "c", "a"}, {"a", "b", "c"}},
                          Case{"quality: unrated first, then the good share", &CPersistentAlignment::CompareQuality, {"c", "b", "a"}, {"c", "a", "b"}}}) {
        // The comparisons depend on the Shift state, so it is set before each sort. The second
        // sort starts from the order the first one left behind.
        Platform::SetKeyDown(kVK_Shift, false);
        root->SortChildren(k.comparison, false, true);
        EXPECT_EQ(ChildNames(*root), k.order) << k.name;
        Platform::SetKeyDown(kVK_Shift, true);
        root->SortChildren(k.comparison, false, true);
        EXPECT_EQ(ChildNames(*root), k.withShift) << k.name << ", Shift held";
    }
    Platform::SetKeyDown(kVK_Shift, false);
    Platform::ResetPlatformForTests();
}

} // namespace

// Assemble-by-name handles (the part of the name before "_" under the default rules) and the
// sample names of experimental data, each with Shift held too.
TEST(ItemSort, HandleAndSampleNameOrders)
{
    Platform::ResetPlatformForTests();
    struct Case {
        const char* name;
        CPersistentAlignment::Comparison comparison;
        bool inContig;
        std::vector<std::pair<std::string, std::int32_t>> items; // name and offset, in the order added
        std::vector<std::string> order;
        std::vector<std::string> withShift;
    };
    // A01_r1 and A01_r2 share the handle A01, so outside a contig the name decides between them,
    // with Shift too. Inside a contig the offset decides: A01_z at 0 comes before A01_a at 10.
    // Shift turns the sample names round and puts them last, while the items without one keep b
    // before m.
    const Case cases[] = {
        {"handles, equal ones by name outside a contig", &CPersistentAlignment::CompareAssemblyHandles, false,
         {{"B02_r1", 0}, {"A01_r2", 0}, {"A01_r1", 0}}, {"A01_r1", "A01_r2", "B02_r1"}, {"B02_r1", "A01_r1", "A01_r2"}},
        {"handles, equal ones by offset inside a contig", &CPersistentAlignment::CompareAssemblyHandles, true,
         {{"A01_a", 10}, {"C03_b", 0}, {"A01_z", 0}}, {"A01_z", "A01_a", "C03_b"}, {"C03_b", "A01_z", "A01_a"}},
        {"an EMPTY handle always first", &CPersistentAlignment::CompareAssemblyHandles, false,
         {{"B02_r", 0}, {"EMPTY_r", 0}, {"A01_r", 0}}, {"EMPTY_r", "A01_r", "B02_r"}, {"EMPTY_r", "B02_r", "A01_r"}},
        {"sample names first, by name; the rest by item name", &CPersistentAlignment::CompareSampleNames, false,
         {{"z:S2", 0}, {"m", 0}, {"a:S1", 0}, {"b", 0}}, {"a:S1", "z:S2", "b", "m"}, {"b", "m", "z:S2", "a:S1"}},
    };
    for (const Case& k : cases) {
        // The parent's kind selects the tie rule: kind 2 is a contig and compares offsets, kind 1
        // is a folder and compares names.
        Item parent = Item::Adopt(new CPersistentAlignment(nullptr, k.inContig ? 2 : 1, false));
        for (const auto& [name, offset] : k.items) {
            Item item = SortFragmentItem("ACGTACGTAC", offset, name);
            // "name:sample" gives the fragment experimental data with that sample name.
            if (const std::size_t colon = name.find(':'); colon != std::string::npos)
                item->GetData()->GetOrCreateOriginalData()->GetDBRecord()->SetSampleName(name.substr(colon + 1).c_str());
            parent->AddChild(item.Get(), 100000, false);
        }
        // Shift is still down from the previous case when this one starts, so it has to be
        // released before the plain order is checked.
        Platform::SetKeyDown(kVK_Shift, false);
        parent->SortChildren(k.comparison, false, true);
        EXPECT_EQ(ChildNames(*parent), k.order) << k.name;
        Platform::SetKeyDown(kVK_Shift, true);
        parent->SortChildren(k.comparison, false, true);
        EXPECT_EQ(ChildNames(*parent), k.withShift) << k.name << ", Shift held";
    }
    // The key is released here because the sort by key below has to give the plain handle order.
    Platform::SetKeyDown(kVK_Shift, false);

    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    for (const char* name : {"B_1", "A_2", "A_1"})
        folder->AddChild(SortFragmentItem("ACGT", 0, name).Get(), 100000, false);
    folder->SortChildrenBy(7, true);
    EXPECT_EQ(ChildNames(*folder), (std::vector<std::string>{"A_1", "A_2", "B_1"})) << "key 7 sorts by handle";
    Platform::ResetPlatformForTests();
}

TEST(ItemSort, KindAndOriginTexts)
{
    Platform::ResetPlatformForTests();
    // The resource file is opened before any text is asked for, and a result of 0 ends the test at
    // once instead of letting each text fail by itself.
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item a = SortFragmentItem(std::string(100, 'A'), 0, "a");
    contig->AddChild(a.Get(), 100000, false);
    contig->AddChild(SortFragmentItem(std::string(100, 'A'), 101, "b").Get(), 100000, false);
    (void)contig->GetChildExtent();
    (void)CPersistentAlignment::ComputeChildSortKey(*contig);
    // The reads leave column 100 uncovered. The extent and the sort key are worked out just above,
    // with their results dropped, before the kind is described.
    EXPECT_EQ(contig->DescribeKind(), "Contig with gaps in its coverage");
    // The reads have not moved and the hole is still there, yet the text changes. So the wording
    // follows the stored display flag and not a fresh look at the layout.
    contig->SetDisplayFlag(0x20, false);
    EXPECT_EQ(contig->DescribeKind(), "Contig of 2");
    // Making one read the reference changes two texts: the read's own and that of the contig
    // holding it.
    a->SetAsReference(true);
    EXPECT_EQ(contig->DescribeKind(), "Ref: Contig of 2");
    EXPECT_EQ(a->DescribeKind(), "Ref: Sequence");

    Item freezer = Item::Adopt(new CPersistentAlignment(nullptr, 4, false));
    freezer->GetRecord()->SetRefrigerator(true);
    EXPECT_EQ(freezer->DescribeKind(), "Refrigerator");
    EXPECT_EQ(Item::Adopt(new CPersistentAlignment(nullptr, 1, false))->DescribeKind(), "Folder");

    Item traced = SortFragmentItem("ACGT", 0, "t");
    COriginalData& original = *traced->GetData()->GetOrCreateOriginalData();
    original.GetDBRecord()->SetDataKind(DataKind::kChromatogram);
    // Formats 1 to 3 have names of their own; 9 stands for a format without one and falls back to
    // the general word.
    for (const auto& [format, text] : std::vector<std::pair<int, std::string>>{{1, "Chromatogram"}, {2, "ABI trace"}, {3, "SCF trace"}, {9, "Trace"}}) {
        original.GetDBRecord()->SetSourceFormat(std::uint8_t(format));
        EXPECT_EQ(traced->DescribeKind(), text) << format;
    }
    EXPECT_EQ(traced->DescribeOrigin(), "As imported");
    // The same item changes its text from imported to experimental once it is marked as a view of
    // original data.
    traced->GetData()->SetOriginalDataView(true);
    EXPECT_EQ(traced->DescribeOrigin(), "Experimental data of an item");

    // An item whose original bases are shown in a view, and that view.
    Item edited = SortFragmentItem("ACGT", 0, "e");
    // Keeping the bases creates the experimental data that the view is made from. Without it the
    // item would have no original bases to show, so this must come before the view is asked for.
    edited->KeepBasesAsExperimentalData(DataKind::kBases);
    CPersistentAlignment* view = edited->GetOriginalDataView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(edited->DescribeOrigin(), "Edited item with experimental data");
    EXPECT_EQ(view->DescribeOrigin(), "Experimental data of an item");
    Platform::ResetPlatformForTests();
}

TEST(ItemSort, SourceTexts)
{
    Platform::ResetPlatformForTests();
    ASSERT_NE(Platform::OpenApplicationResources(std::string(RW_BINARY_DIR) + "/Resources/Readweaver.rwres"), 0);
    Item item = SortFragmentItem("ACGT", 0, "s");
    EXPECT_EQ(item->GetSourceText(), "") << "no source kind";
    item->GetRecord()->SetSourceKind(4);
    EXPECT_EQ(item->GetSourceText(), "Typed sequence");
    // This is a length-prefixed string: the first byte, 9, is the number of characters in
    // reads.abi. The closing zero that C++ adds is not part of the name.
    unsigned char file[] = "\x09reads.abi";
    item->GetData()->SetSourceFileName(file);
    EXPECT_EQ(item->GetSourceText(), "reads.abi") << "a stored file name stands for the kind";
    Item freezer = Item::Adopt(new CPersistentAlignment(nullptr, 4, false));
    freezer->GetRecord()->SetRefrigerator(true);
    // A refrigerator answers with its own fixed text even though a source kind has been set on it.
    freezer->GetRecord()->SetSourceKind(1);
    EXPECT_EQ(freezer->GetSourceText(), "na");
    Platform::ResetPlatformForTests();
}

namespace {

// Many reads with equal quality shares, equal lengths and equal names: the sorted children must
// come out as a stable sort with the plain comparison (which counts the bases afresh each time)
// would put them, and no later rated read may compare before an earlier one, equal ones keeping
// the order they had.
TEST(ItemSort, QualityOrderKeepsItsTiesWithManyEqualKeys)
{
    Platform::ResetPlatformForTests();
    for (const bool shift : {false, true}) {
        Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        // The 42 reads are built to collide. Lengths alternate between 10 and 12, there are four
        // names, and zero to two bases are poor, so many reads share the same good share, for
        // example all those without a poor base. Every seventh read is unrated, which makes six.
        for (int i = 0; i < 42; ++i) {
            const int length = 10 + 2 * (i % 2);
            Item read = SortFragmentItem(std::string(std::size_t(length), 'A'), i, "n" + std::to_string(i % 4));
            if (i % 7 != 0) {
                std::vector<std::uint8_t> confidences(std::size_t(length), 50);
                for (int low = 0; low < i % 3; ++low)
                    confidences[std::size_t(low)] = 5;
                read->GetRecord()->SetConfidences(confidences.data(), length);
            }
            contig->AddChild(read.Get(), 100000, false);
        }
        contig->CacheChildDisplayLengths();
        // The order before the sort is kept so that ties can be checked against it later.
        std::vector<CPersistentAlignment*> before;
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index)
            before.push_back(contig->GetChild(index));
        std::vector<CPersistentAlignment*> expected = before;
        // The key has to be set before the expected order is computed, because the plain
        // comparison reads it as well as the sort under test.
        Platform::SetKeyDown(kVK_Shift, shift);
        std::stable_sort(expected.begin(), expected.end(), [](CPersistentAlignment* x, CPersistentAlignment* y) {
            return CPersistentAlignment::CompareQuality(*x, *y) < 0;
        });

        contig->SortChildren(&CPersistentAlignment::CompareQuality, false, true);
        std::vector<CPersistentAlignment*> sorted;
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            sorted.push_back(contig->GetChild(index));
            EXPECT_EQ(contig->GetChild(index)->GetRecord()->GetSortOrder(), index);
        }
        EXPECT_EQ(sorted, expected) << "Shift " << shift;

        // Gives an item's place before the sort; for two equal reads the smaller place has to come
        // first afterwards.
        auto place = [&](CPersistentAlignment* item) { return std::find(before.begin(), before.end(), item) - before.begin(); };
        for (std::size_t i = 0; i < sorted.size(); ++i)
            for (std::size_t j = i + 1; j < sorted.size(); ++j) {
                // Pairs with an unrated read are left out of the pairwise check; the last loop
                // settles where those reads stand.
                if (!sorted[i]->GetData()->HasConfidences() || !sorted[j]->GetData()->HasConfidences())
                    continue;
                // The later read is compared with the earlier one, so a negative result would mean
                // that the two stand the wrong way round. All pairs are tried, not just
                // neighbours, which also exposes a comparison that is not transitive.
                const std::int16_t order = CPersistentAlignment::CompareQuality(*sorted[j], *sorted[i]);
                EXPECT_GE(order, 0) << "Shift " << shift << ", places " << i << " and " << j;
                if (order == 0) {
                    EXPECT_LT(place(sorted[i]), place(sorted[j])) << "Shift " << shift << ", tie at " << i << " and " << j;
                }
            }
        // The six unrated reads come first, Shift or not.
        for (std::size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i]->GetData()->HasConfidences(), i >= 6) << "Shift " << shift << ", place " << i;
    }
    Platform::SetKeyDown(kVK_Shift, false);
    Platform::ResetPlatformForTests();
}

} // namespace

// A sort by position leaves every read's stored order index at its new place, however far the
// reads moved, and under a hold of the contig's numbering (a join's) the numbers come when the
// hold ends. The moves inside the sort no longer number the reads behind them one move at a time.
TEST(ItemSort, ASortLeavesEveryOrderIndexAtItsPlace)
{
    Platform::ResetPlatformForTests();
    struct Case {
        const char* name;
        std::vector<std::int32_t> offsets; // in the order the reads were added
        bool heldOutside;
    };
    // Offsets from 300 down to 0 in steps of 3 make 101 reads, and sorting has to turn the whole
    // list round.
    const std::vector<std::int32_t> reversed = [] {
        std::vector<std::int32_t> out;
        for (std::int32_t offset = 300; offset >= 0; offset -= 3)
            out.push_back(offset);
        return out;
    }();
    // Fifty reads in order from 10 to 500 are followed by one at 5. That single read has to travel
    // to the front, which changes the place of each of the others.
    std::vector<std::int32_t> oneLate;
    for (std::int32_t offset = 10; offset <= 500; offset += 10)
        oneLate.push_back(offset);
    oneLate.push_back(5); // a join's new read, placed at the end before the sort
    const Case cases[] = {
        {"every read out of place", reversed, false},
        {"one read appended before all the others", oneLate, false},
        {"already in order", {0, 1, 2, 3, 4}, false},
        {"equal offsets keep their order", {7, 7, 7, 7}, false},
        {"every read out of place, under a join's hold", reversed, true},
        {"one read late, under a join's hold", oneLate, true},
    };
    for (const Case& k : cases) {
        Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        std::vector<std::pair<std::int32_t, std::string>> expected;
        for (std::size_t at = 0; at < k.offsets.size(); ++at) {
            const std::string name = "r" + std::to_string(at);
            contig->AddChild(SortFragmentItem("ACGTACGTAC", k.offsets[at], name).Get(), 100000, false);
            expected.emplace_back(k.offsets[at], name);
        }
        // The expected order uses the offset alone. This is enough because all reads have ten
        // bases, so the comparison's second criterion, the length, finds them equal and the order
        // of adding decides.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> names;
        for (const auto& entry : expected)
            names.push_back(entry.second);
        {
            // The hold lives in the inner block so that it ends before the checks. While it lasts
            // the numbers may be out of date; the stored indexes are compared after its destructor
            // has run.
            std::optional<ChildNumberingHold> hold;
            if (k.heldOutside)
                hold.emplace(contig->GetData());
            contig->SortChildren(&CPersistentAlignment::CompareOffsets, false, true);
        }
        EXPECT_EQ(ChildNames(*contig), names) << k.name;
        // Every index is checked, not a sample, and the first wrong one ends the test so that one
        // fault does not print a hundred lines.
        for (std::int32_t index = 1; index <= contig->CountChildren(); ++index) {
            ASSERT_EQ(contig->GetChild(index)->GetRecord()->GetSortOrder(), index) << k.name << ", read " << index;
        }
    }
    Platform::ResetPlatformForTests();
}

// By names the sort reads each name once, not at every comparison: the order must be the plain
// sort's, ties kept in their first order, whatever the
// names hold (equal names, case, digits, letters beyond ASCII, an empty name).
TEST(ItemSort, ByNamesReadOnceTheOrderIsThePlainSorts)
{
    Platform::ResetPlatformForTests();
    // The name read9 is listed twice and appears once more with a capital letter. Together with
    // the empty name and the two names holding bytes above 127 this covers the cases in which a
    // key prepared in advance could differ from the name itself.
    const std::vector<std::string> stems = {"read10", "read9", "Read9", "read9", "", "caf\x8E", "cafe", "b", "B", "a b",
                                            "zz", "read-1", "read_1", "x\xA7"};
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    // A step of 5 through 14 names meets each name once per pass, since 5 and 14 have no common
    // factor, and each pass starts one name further on. That gives 42 children with every name
    // present at least three times.
    for (int copy = 0; copy < 3; ++copy)
        for (std::size_t at = 0; at < stems.size(); ++at)
            folder->AppendChild(SortFragmentItem("ACGT", 0, stems[(at * 5 + std::size_t(copy)) % stems.size()]).Get(),
                                false, true);
    // The list is copied before any sort. The places returned below are indexes into this copy,
    // and its handles keep the children alive.
    const std::vector<Item> children = folder->CopyChildList();
    std::vector<CPersistentAlignment*> expected;
    for (const Item& child : children)
        expected.push_back(child.Get());
    std::stable_sort(expected.begin(), expected.end(), [](CPersistentAlignment* x, CPersistentAlignment* y) {
        return CPersistentAlignment::CompareNames(*x, *y) < 0;
    });

    std::vector<CPersistentAlignment*> placed;
    // SortedPlaces answers with positions counted from 0: the first entry is the index of the
    // child that belongs first. It is checked apart from SortChildren, which has to arrive at the
    // same order in the folder itself.
    for (const std::size_t place : CPersistentAlignment::SortedPlaces(children, &CPersistentAlignment::CompareNames))
        placed.push_back(children[place].Get());
    EXPECT_EQ(placed, expected);

    folder->SortChildren(&CPersistentAlignment::CompareNames, false, true);
    std::vector<CPersistentAlignment*> sorted;
    for (std::int32_t index = 1; index <= folder->CountChildren(); ++index) {
        sorted.push_back(folder->GetChild(index));
        EXPECT_EQ(folder->GetChild(index)->GetRecord()->GetSortOrder(), index);
    }
    EXPECT_EQ(sorted, expected);
    Platform::ResetPlatformForTests();
}

// A folder appended to numbers only the appended children, not every child again at each of
// 20,000 appends. Whatever came before, removals, moves, sorts, appends one
// at a time or in batches, every child's stored order index is its place after each append.
TEST(ItemSort, AppendsLeaveEveryOrderIndexAtItsPlace)
{
    Platform::ResetPlatformForTests();
    // A fixed seed makes the mixture of operations repeatable, so the step named in a failure
    // message can be reached again.
    std::mt19937 random(73);
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    // The handles keep each item alive after the folder has let it go, and keep the plain pointers
    // in a batch valid.
    std::vector<Item> held;
    int made = 0;
    for (int step = 0; step < 300; ++step) {
        const std::int32_t count = folder->CountChildren();
        const unsigned operation = random() % 6;
        // Children count from 1, hence 1 plus a remainder. The condition on the count also
        // prevents a division by zero; when the folder is too small for the chosen operation, the
        // step appends instead, as the first step always does.
        if (operation == 0 && count > 0) {
            folder->RemoveChild(folder->GetChild(1 + std::int32_t(random() % unsigned(count))), false, false);
        } else if (operation == 1 && count > 1) {
            folder->MoveChild(1 + std::int32_t(random() % unsigned(count)), 1 + std::int32_t(random() % unsigned(count)));
        } else if (operation == 2 && count > 1) {
            folder->SortChildren(&CPersistentAlignment::CompareNames, false, random() % 2 == 0);
        } else {
            std::vector<CPersistentAlignment*> batch;
            // A batch has one to four items, so single appends and longer ones both occur.
            for (unsigned k = 1 + random() % 4; k > 0; --k) {
                held.push_back(SortFragmentItem("ACGT", 0, "n" + std::to_string(random() % 50)));
                // Items from elsewhere bring order indexes of their own.
                held.back()->GetRecord()->SetSortOrder(1000 + made++);
                batch.push_back(held.back().Get());
            }
            folder->AppendChildren(batch);
            // Places are checked after appends alone. A number left wrong by an earlier removal,
            // move or sort therefore has to be put right by the time of the next append, or it is
            // found here.
            for (std::int32_t index = 1; index <= folder->CountChildren(); ++index)
                ASSERT_EQ(folder->GetChild(index)->GetRecord()->GetSortOrder(), index) << "step " << step << ", child " << index;
        }
    }
    Platform::ResetPlatformForTests();
}

