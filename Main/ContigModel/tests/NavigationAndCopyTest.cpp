// The editors' jumps to edited, marked, low-quality and unconfirmed places, quality classes, and
// copies of items.
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/Assembly/ProjectConsensusMethod.h"
#include "Main/Preferences/LegacyPreferences.h"

#include <gtest/gtest.h>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

TEST(Navigation, EditedAndMarkedBasesInItemsAndContigs)
{
    Item item = ItemOf("ACGTACGT");
    item->WriteBaseCode(5, 2 | 0x80);
    item->WriteBaseCode(2, 4 | 0xC0);
    std::int32_t at = -1;
    EXPECT_TRUE(item->FindNextEdited(-5, at));
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(item->FindNextEdited(3, at));
    EXPECT_EQ(at, 5);
    EXPECT_TRUE(item->FindPrevEdited(5, at));
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(item->FindNextMarked(0, at));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(item->FindPrevMarked(2, at));

    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(item.Get(), 100000, false);
    Item later = ItemOf("ACGTACGT", 4);
    later->WriteBaseCode(0, 1 | 0x80);
    contig->AddChild(later.Get(), 100000, false);
    (void)contig->GetChildExtent();
    EXPECT_TRUE(contig->FindNextEdited(3, at));
    EXPECT_EQ(at, 4);
    EXPECT_TRUE(contig->FindPrevEdited(12, at));
    EXPECT_EQ(at, 5);
}

TEST(Navigation, LowQualityAndUnconfirmedColumns)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues(); // low 20, high 40
    Item item = ItemOf("ACGTA", 0, {30, 10, 50, 20, 60});
    std::int32_t at = -1;
    EXPECT_TRUE(item->FindNextLowQuality(0, at));
    EXPECT_EQ(at, 1);
    EXPECT_TRUE(item->FindNextLowQuality(2, at));
    EXPECT_EQ(at, 3);
    EXPECT_FALSE(item->FindPrevLowQuality(0, at));
    EXPECT_FALSE(item->FindPrevLowQuality(1, at));
    EXPECT_TRUE(item->FindPrevLowQuality(3, at));
    EXPECT_EQ(at, 1);

    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item forward = ItemOf("ACGT", 0, {50, 50, 50, 50});
    Item reverse = ItemOf("ACCT", 0, {50, 50, 50, 50});
    reverse->GetRecord()->SetComplemented(1);
    Item single = ItemOf("GG", 4, {50, 50});
    contig->AddChild(forward.Get(), 100000, false);
    contig->AddChild(reverse.Get(), 100000, false);
    contig->AddChild(single.Get(), 100000, false);
    (void)contig->GetChildExtent();
    EXPECT_TRUE(contig->FindNextUnconfirmedColumn(0, at));
    EXPECT_EQ(at, 2); // the two strands disagree
    EXPECT_TRUE(contig->FindNextUnconfirmedColumn(3, at));
    EXPECT_EQ(at, 4); // one strand only
    EXPECT_TRUE(contig->FindPrevUnconfirmedColumn(4, at));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(contig->FindPrevUnconfirmedColumn(2, at));
}

TEST(Navigation, QualityClasses)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues();
    Item item = ItemOf("ACGT:A", 0, {255, 40, 20, 30, 50, 50});
    item->WriteBaseCode(5, 1 | 0x80);
    EXPECT_EQ(item->MakeQualityClasses(0, 6), (std::vector<std::uint8_t>{0, 1, 4, 2, 0, 0}));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(ItemOf("ACGT", 0, {1, 2, 3, 4}).Get(), 1, false);
    (void)contig->GetChildExtent();
    EXPECT_TRUE(contig->MakeQualityClasses(0, 4).empty());
    EXPECT_TRUE(ItemOf("ACGT")->MakeQualityClasses(0, 4).empty());
}

TEST(ItemCopy, SubtreesReverseComplementsAndFragmentDuplicates)
{
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->Rename("C", false);
    contig->AddChild(ItemOf("ACGTACGT", 0, {1, 2, 3, 4, 5, 6, 7, 8}).Get(), 1, false);
    contig->AddChild(ItemOf("GTACGT", 2).Get(), 2, false);
    (void)contig->GetChildExtent();
    folder->AddChild(contig.Get(), 1, false);

    Item destination = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    CPersistentAlignment::CopyItemTo(*folder, *destination);
    ASSERT_EQ(destination->CountChildren(), 1); // the folder gives its content, not itself
    CPersistentAlignment* copied = destination->GetChild(1);
    EXPECT_EQ(copied->GetName(), "C");
    ASSERT_EQ(copied->CountChildren(), 2);
    EXPECT_EQ(Kept(*copied->GetChild(2)->GetData()), "GTACGT");
    EXPECT_EQ(copied->GetChild(2)->GetData()->GetOffset(), 2);
    EXPECT_EQ(contig->CountChildren(), 2);

    Item acg = ItemOf("ACG");
    Item reversed = Item::Adopt(acg->MakeReverseComplementCopy(Codes()));
    EXPECT_EQ(Kept(*reversed->GetData()), "CGT");

    Item duplicate = Item::Adopt(contig->GetChild(1)->DuplicateAsFragment());
    EXPECT_EQ(Kept(*duplicate->GetData()), "ACGTACGT");
    EXPECT_EQ(duplicate->GetRecord()->GetConfidenceCount(), 8);
    EXPECT_EQ(duplicate->GetParent(), nullptr);
}

} // namespace

namespace {

HXCounted<CPersistentAlignment> NewItemIn(CHXNeoDatabase& database, std::int32_t kind, const std::string& name,
                                          const std::string& letters = "")
{
    auto item = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(&database, kind, false));
    item->Rename(name, false);
    if (!letters.empty()) {
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        item->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        item->GetRecord()->SetTrimStart(0);
        item->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    }
    return item;
}

TEST(ImportChildren, CopiesAnotherProjectsItemsBesideWhatIsShown)
{
    CHXNeoDatabase sourceBase(3);
    sourceBase.Create();
    CHXNeoDatabase destinationBase(3);
    destinationBase.Create();
    auto source = NewItemIn(sourceBase, 1, "source");
    auto fragment = NewItemIn(sourceBase, 3, "loose", "ACGTAC");
    fragment->GetRecord()->SetIconLeft(20);
    source->AppendChild(fragment.Get(), false, true);
    auto contig = NewItemIn(sourceBase, 2, "contig");
    contig->GetRecord()->SetIconLeft(40);
    source->AppendChild(contig.Get(), false, true);
    contig->AppendChild(NewItemIn(sourceBase, 3, "read-1", "ACGT").Get(), false, true);
    contig->AppendChild(NewItemIn(sourceBase, 3, "read-2", "GTAC").Get(), false, true);

    auto destination = NewItemIn(destinationBase, 1, "root");
    auto shown = NewItemIn(destinationBase, 3, "already here", "TTTT");
    shown->GetRecord()->SetIconLeft(300);
    destination->AppendChild(shown.Get(), false, true);

    destination->ImportChildren(*source, true);
    ASSERT_EQ(destination->CountChildren(), 3);
    std::map<std::string, CPersistentAlignment*> byName;
    for (std::int32_t index = 1; index <= 3; ++index)
        byName[destination->GetChild(index)->GetName()] = destination->GetChild(index);
    ASSERT_TRUE(byName.count("loose") && byName.count("contig"));
    CPersistentAlignment* loose = byName["loose"];
    EXPECT_EQ(loose->GetRecord()->GetIconLeft(), 320);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTAC");
    EXPECT_EQ(loose->GetData()->GetDatabase(), &destinationBase);
    CPersistentAlignment* copiedContig = byName["contig"];
    EXPECT_EQ(copiedContig->GetRecord()->GetIconLeft(), 40);
    ASSERT_EQ(copiedContig->CountChildren(), 2);
    EXPECT_EQ(copiedContig->GetChild(2)->GetName(), "read-2");
    EXPECT_EQ(copiedContig->GetChild(2)->GetData()->GetDatabase(), &destinationBase);
    // The source is untouched.
    EXPECT_EQ(source->CountChildren(), 2);
    EXPECT_EQ(contig->CountChildren(), 2);

    // From an item without children only the order is restored.
    auto empty = NewItemIn(sourceBase, 1, "empty");
    destination->ImportChildren(*empty, true);
    EXPECT_EQ(destination->CountChildren(), 3);
}

} // namespace
