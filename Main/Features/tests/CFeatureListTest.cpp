// Features and their lists over an owner that keeps a trim window and links the records into a
// fragment's stored alignment record.
#include "Main/Features/CFeatureList.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CNeoAlignment.h"
#include "Main/ProjectRecords/tests/ScratchProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests feature lists against a small owner that supplies trim, length and contig offset and
// stores linked records in a real alignment record. Each test builds its own owner and list, adds
// features through the shared helper in stored coordinates, and checks the list's order, ends,
// painting or text. Creating a feature links its record into the owner and removing it unlinks it,
// so the record's count shows whether both sides agree. The owner is declared before its list, so
// it outlives the list that points to it.
class RecordOwner : public CFeatureOwner {
public:
    RecordOwner(std::int32_t trim, std::int32_t length) : fTrim(trim), fLength(length) {}
    bool IsAlignmentOwner() const override { return true; }
    std::int32_t GetFeatureTrimOffset() const override { return fTrim; }
    std::int32_t GetFeatureDisplayLength() const override { return fLength; }
    // A fixed non-zero offset, so a range that includes the contig position differs visibly from
    // one that does not: 6 becomes 106.
    std::int32_t GetFeatureContigOffset() const override { return 100; }
    // Answers from the linked records rather than from the list, which keeps the two counts
    // independent.
    std::int32_t CountStoredFeatures(const CFeatureList&) const override { return fRecord.CountFeatures(); }
    void LinkFeatureRecord(const CFeatureList&, CDBFeature& record) override
    {
        fRecord.AddRelated(RecordRelation::kFeatures, &record);
    }
    void UnlinkFeatureRecord(const CFeatureList&, CDBFeature& record) override { fRecord.RemoveFeature(&record); }
    void FeatureChanged() override { ++fChanges; }

    std::int32_t fTrim;
    std::int32_t fLength;
    std::int32_t fChanges = 0;
    mutable CNeoDBAlignment fRecord{3};
};

// What a test wants of one feature. Both ends are inclusive stored positions, and the defaults let
// a row name only what matters to it. The pointers are not owned, so the strings must last until
// Add returns.
struct Made {
    std::int32_t start;
    std::int32_t end;
    const char* name = "";
    const char* key = "";
    std::uint8_t style = 0;
    bool shown = true;
};

// The list creates the feature and its record first, and the values are set afterwards. A caller
// that keeps the returned reference can still read the feature after the list has dropped it.
HXCounted<CFeature> Add(CFeatureList& list, const Made& wanted)
{
    HXCounted<CFeature> feature = list.NewFeature();
    // True selects stored coordinates, so the owner's trim does not shift the values.
    feature->SetStart(wanted.start, true);
    feature->SetEnd(wanted.end, true);
    feature->SetName(wanted.name);
    feature->SetKeyByName(wanted.key);
    feature->SetStyle(wanted.style);
    feature->SetShown(wanted.shown);
    return feature;
}

// Keeps the order of the list, so comparing the result checks order as well as content.
std::vector<std::string> Names(const CFeatureList::Features& features)
{
    std::vector<std::string> names;
    for (const auto& feature : features)
        names.push_back(feature->GetName());
    return names;
}

// Records each notice as reason and index. The cast is unchecked, so it suits only broadcasts
// whose info points to a 32-bit integer.
struct Observer : CCollaborator {
    void OnSourceChanged(CCollaborator*, long reason, void* info) override
    {
        notices.emplace_back(reason, *static_cast<std::int32_t*>(info));
    }
    std::vector<std::pair<long, std::int32_t>> notices;
};

TEST(Feature, DisplayEndsAreClampedToTheKeptBases)
{
    struct Row {
        const char* name;
        std::int32_t start, end;
        std::int32_t displayStart, displayEnd;
        bool inRange;
    };
    // Clamping applies when at least one base is kept: -5 to 120 reads as 0 to 99. A feature
    // wholly outside, such as 100 to 104, reads unclamped and is left out of the sorted range.
    const Row rows[] = {
        {"one end before the kept bases", -5, 3, 0, 3, true},
        {"one end after", 90, 120, 90, 99, true},
        {"spans them all", -5, 120, 0, 99, true},
        {"wholly before", -10, -2, -10, -2, false},
        {"wholly after", 100, 104, 100, 104, false},
        {"inside", 10, 20, 10, 20, true},
    };
    for (const Row& row : rows) {
        RecordOwner owner(0, 100);
        auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
        auto feature = Add(*list, {row.start, row.end, row.name});
        EXPECT_EQ(feature->GetStart(false), row.displayStart) << row.name;
        EXPECT_EQ(feature->GetEnd(false), row.displayEnd) << row.name;
        EXPECT_EQ(feature->GetStart(true), row.start) << row.name;
        EXPECT_EQ(list->GetFeaturesSortedInRange().size(), row.inRange ? 1u : 0u) << row.name;
    }
}

TEST(Feature, FilterHidesFeaturesLyingWhollyInTrimmedEnds)
{
    RecordOwner owner(10, 50); // kept: stored 10..59
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // Around the kept range each side has a near miss and a one-base overlap: 0 to 9 is hidden and
    // 0 to 10 passes, 60 to 70 is hidden and 59 to 70 passes.
    const Made made[] = {{0, 9, "before"}, {0, 10, "touches start"}, {59, 70, "touches end"}, {60, 70, "after"}, {5, 80, "spans"}};
    for (const Made& wanted : made)
        Add(*list, wanted);
    std::vector<std::string> passing;
    for (const auto& feature : list->GetAllFeatures())
        if (list->PassesFilter(*feature))
            passing.push_back(feature->GetName());
    // The names come out in reverse order of adding, because a new feature goes to the front of
    // the list.
    EXPECT_EQ(passing, (std::vector<std::string>{"spans", "touches end", "touches start"}));
    EXPECT_EQ(list->GetCount(false), 3);
    EXPECT_EQ(list->GetCount(true), 5);
    // The index counts all features or just the passing ones, depending on the flag. "before" was
    // added first, so it is last of five; "touches start" is last of the three that pass, and
    // index 3 is past the end.
    EXPECT_EQ(list->GetNth(4, true)->GetName(), "before");
    EXPECT_EQ(list->GetNth(2, false)->GetName(), "touches start");
    EXPECT_EQ(list->GetNth(3, false), nullptr);
    // Display coordinates go through the trim.
    CFeature* feature = list->GetNth(0, true);
    feature->SetStart(3, false);
    EXPECT_EQ(feature->GetStart(true), 13);
}

TEST(Feature, InsertionAndDeletionMoveAndCutTheEnds)
{
    struct Row {
        const char* name;
        bool insert;
        std::int32_t index, count, start, end, newStart, newEnd;
    };
    // Deleting 5 to 9 moves later positions down by 5, so an end at 20 becomes 15. A start inside
    // the cut lands on 5, the first base after it, and an end inside lands on 4, the last base
    // before it. Inserting exactly at the start moves the whole feature, while inserting at 21
    // leaves one that ends at 20 alone.
    const Row rows[] = {
        {"delete 5-9 inside", false, 5, 5, 2, 20, 2, 15},
        {"delete 5-9 over the start", false, 5, 5, 7, 20, 5, 15},
        {"delete 5-9 over the end", false, 5, 5, 2, 7, 2, 4},
        {"delete 5-9, start just after", false, 5, 5, 10, 20, 5, 15},
        {"delete after the feature", false, 30, 5, 2, 20, 2, 20},
        {"insert 3 at 5 inside", true, 5, 3, 2, 20, 2, 23},
        {"insert 3 at the start", true, 5, 3, 5, 20, 8, 23},
        {"insert after the end", true, 21, 3, 5, 20, 5, 20},
    };
    for (const Row& row : rows) {
        RecordOwner owner(0, 100);
        auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
        auto feature = Add(*list, {row.start, row.end, row.name});
        const bool changed = row.insert ? list->ShiftForInsert(row.index, row.count) : list->RemoveInRange(row.index, row.count);
        EXPECT_EQ(feature->GetStart(true), row.newStart) << row.name;
        EXPECT_EQ(feature->GetEnd(true), row.newEnd) << row.name;
        // The return value must be true exactly when an end moved, so the row that lies before the
        // deletion expects false.
        EXPECT_EQ(changed, row.newStart != row.start || row.newEnd != row.end) << row.name;
    }
}

TEST(Feature, DeletionRemovesFeaturesWhollyInsideAndUnlinksTheirRecords)
{
    RecordOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, {6, 8, "inside"});
    Add(*list, {30, 40, "later"});
    EXPECT_EQ(owner.fRecord.CountFeatures(), 2);
    // Bases 5 to 9 go, and with them the feature at 6 to 8. The other one moves from 30 to 25.
    EXPECT_TRUE(list->RemoveInRange(5, 5));
    EXPECT_EQ(Names(list->GetAllFeatures()), (std::vector<std::string>{"later"}));
    // The count falls only if the list called the owner's unlink for the removed feature.
    EXPECT_EQ(owner.fRecord.CountFeatures(), 1);
    EXPECT_EQ(list->GetNth(0, true)->GetStart(true), 25);
}

TEST(Feature, PositionAndNameOrders)
{
    RecordOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, {3, 8, "short", "gene"});
    Add(*list, {3, 10, "long", "gene"});
    Add(*list, {20, 30, "gene-key", "gene"});
    Add(*list, {20, 30, "cds-key", "CDS"});
    Add(*list, {1, 2, "Beta"});
    Add(*list, {40, 50, "alpha"});
    Add(*list, {0, 1, "alpha"});
    list->SortByPosition();
    // Start decides first, and with equal starts the longer feature leads: 3 to 10 before 3 to 8.
    // With equal ranges the CDS stands before the gene.
    EXPECT_EQ(Names(list->GetAllFeatures()),
              (std::vector<std::string>{"alpha", "Beta", "long", "short", "cds-key", "gene-key", "alpha"}));
    // Case is ignored here; by plain byte order "Beta" would come before "alpha".
    list->SortByName();
    EXPECT_EQ(Names(list->GetAllFeatures()),
              (std::vector<std::string>{"alpha", "alpha", "Beta", "cds-key", "gene-key", "long", "short"}));
    // Of the two features named alpha, the one at 0 comes first. The list was in position order
    // just before, so a stable sort would also give this.
    EXPECT_EQ(list->GetAllFeatures()[0]->GetStart(true), 0);
}

TEST(Feature, PaintingAndFeatureAtABase)
{
    RecordOwner owner(0, 30);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, {0, 9, "red", "", 2});
    Add(*list, {5, 20, "blue", "", 4 | FeatureStyle::kUnderline});
    Add(*list, {0, 20, "hidden yellow", "", 7, false});
    // Starts with a bit that is no part of the colour, to show that painting keeps it.
    std::vector<std::uint8_t> bytes(30, 0x40);
    bool translation = true;
    list->ApplyFeatureStyles(bytes.data(), translation, 0, 30);
    // The flag went in as true, so the call itself must have cleared it.
    EXPECT_FALSE(translation);
    for (std::int32_t i = 0; i < 30; ++i) {
        // Bases 0 to 4 are red alone. From 5 to 9 both features cover the base and blue, added
        // later, wins; the hidden yellow leaves no trace.
        const std::uint8_t expected = i < 5 ? 0x42 : i <= 20 ? 0x44 | FeatureStyle::kUnderline : 0x40;
        EXPECT_EQ(bytes[std::size_t(i)], expected) << "base " << i;
    }
    // A window painted on its own touches only its bytes.
    std::vector<std::uint8_t> window(4, 0);
    // The window covers bases 3 to 6 and its first byte stands for base 3, so it holds two red
    // bytes and then two blue ones.
    list->ApplyFeatureStyles(window.data(), translation, 3, 4);
    EXPECT_EQ(window, (std::vector<std::uint8_t>{2, 2, 4 | 0x80, 4 | 0x80}));
    EXPECT_EQ(list->FeatureAt(2)->GetName(), "red");
    EXPECT_EQ(list->FeatureAt(12)->GetName(), "blue");
    EXPECT_EQ(list->FeatureAt(25), nullptr);

    // Colour 0 painted later clears the colour of the bases it shares; a translation marking is
    // reported even when hidden.
    Add(*list, {8, 12, "none", "", FeatureStyle::kTranslation, false});
    Add(*list, {6, 6, "black", "", 0});
    std::fill(bytes.begin(), bytes.end(), 0);
    list->ApplyFeatureStyles(bytes.data(), translation, 0, 30);
    EXPECT_TRUE(translation);
    // Base 6 was red, then blue with underline, then colour 0. The last step clears the colour
    // bits but not the underline set before it.
    EXPECT_EQ(bytes[6], FeatureStyle::kUnderline);
}

TEST(Feature, AddingBroadcastsAndCopiesCarryEveryPart)
{
    RecordOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Observer observer;
    list->GetBroadcaster().AddObserver(&observer);
    auto feature = Add(*list, {4, 9, "exon 1", "exon", 0x93});
    feature->SetComplement(true);
    feature->SetQualifiers({{"note", "first"}, {"gene", "abc"}});
    feature->SetLocationText("complement(5..10)");
    // One notice in total: the setters called in Add and the three calls after it send none
    // through this broadcaster.
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0], std::make_pair(CFeatureList::kFeatureAdded, 0));
    // The observer is destroyed before the list, which was declared earlier, so it is taken off
    // while both exist.
    list->GetBroadcaster().RemoveObserver(&observer);

    RecordOwner other(0, 100);
    auto copies = HXCounted<CFeatureList>::Adopt(new CFeatureList(&other, ScratchProjectDatabase()));
    copies->CopyFeaturesFrom(*list);
    ASSERT_EQ(copies->Size(), 1);
    CFeature& copy = *copies->GetNth(0, true);
    // The copy has a record of its own; sharing one would tie both lists to the same stored data.
    EXPECT_NE(&copy.GetRecord(), &feature->GetRecord());
    EXPECT_EQ(copy.GetName(), "exon 1");
    EXPECT_EQ(copy.GetKeyName(), "exon");
    EXPECT_EQ(copy.GetStyle(), 0x93);
    EXPECT_TRUE(copy.IsComplement());
    AttributePairList qualifiers;
    copy.GetQualifiers(qualifiers);
    EXPECT_EQ(qualifiers, (AttributePairList{{"note", "first"}, {"gene", "abc"}}));
    EXPECT_EQ(copy.GetLocationText(), "complement(5..10)");
    // The copy's record was linked to the receiving list's owner.
    EXPECT_EQ(other.fRecord.CountFeatures(), 1);

    // A null feature is refused by an exception, and the list keeps its size.
    EXPECT_THROW(list->AddFeature(nullptr), CException);
    EXPECT_EQ(list->Size(), 1);
}

TEST(Feature, MergeMovesCopiesAndLeavesOutThoseAlreadyThere)
{
    RecordOwner fragment(0, 50);
    auto source = HXCounted<CFeatureList>::Adopt(new CFeatureList(&fragment, ScratchProjectDatabase()));
    Add(*source, {2, 5, "a", "gene"});
    Add(*source, {10, 12, "b", "CDS"});
    RecordOwner contig(0, 500);
    auto target = HXCounted<CFeatureList>::Adopt(new CFeatureList(&contig, ScratchProjectDatabase()));
    target->MergeFeaturesFrom(*source, 100);
    // Repeating the merge shows that duplicates are recognised after the shift: 2 to 5 plus 100 is
    // already there as 102 to 105.
    target->MergeFeaturesFrom(*source, 100);
    target->FinishMerge();
    // Two features, not four, and after FinishMerge the one at 102 stands before the one at 110.
    ASSERT_EQ(target->Size(), 2);
    EXPECT_EQ(target->GetNth(0, true)->GetStart(false), 102);
    EXPECT_EQ(target->GetNth(0, true)->GetEnd(false), 105);
    EXPECT_EQ(target->GetNth(1, true)->GetStart(false), 110);
    // A feature of another key at the same place is a different feature.
    source->GetNth(0, true)->SetKeyByName("misc_feature");
    // One source feature now has a new key and the other still matches, so the size goes from 2 to
    // 3. The copy merged earlier keeps its old key.
    target->MergeFeaturesFrom(*source, 100);
    EXPECT_EQ(target->Size(), 3);
}

TEST(Feature, MirroringAndShadedCounts)
{
    RecordOwner owner(0, 10);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    auto feature = Add(*list, {1, 3, "f", "", FeatureStyle::kTranslation});
    Add(*list, {0, 0, "hybrid", "", FeatureStyle::kHybrid});
    Add(*list, {0, 0, "hidden complement", "", FeatureStyle::kComplement, false});
    Add(*list, {0, 0, "plain", "", 3});
    // The translation and the hybrid count; the hidden complement and the plain coloured feature
    // do not.
    EXPECT_EQ(list->CountShadedFeatures(), 2);
    list->MirrorForReverseComplement(10);
    // Position p becomes 10 - 1 - p and the ends swap roles: the old end 3 gives the new start 6,
    // and the old start 1 gives the new end 8.
    EXPECT_EQ(feature->GetStart(true), 6);
    EXPECT_EQ(feature->GetEnd(true), 8);
    EXPECT_TRUE(feature->IsComplement());
    // A translation on the complement strand is not shaded.
    EXPECT_EQ(list->CountShadedFeatures(), 1);
    // The stored ends 6 and 8 plus the owner's contig offset of 100.
    EXPECT_EQ(feature->GetBaseRange(true), (FeatureBaseRange{106, 108, false}));
}

TEST(Feature, RemovingAndDetachingTheOwner)
{
    RecordOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // This reference keeps the feature alive through RemoveAll, so its owner can be checked
    // afterwards.
    auto kept = Add(*list, {1, 2, "kept"});
    Add(*list, {3, 4, "gone"});
    list->RemoveNth(0, true); // "gone", added last, stands first
    EXPECT_EQ(Names(list->GetAllFeatures()), (std::vector<std::string>{"kept"}));
    list->RemoveAll();
    EXPECT_EQ(list->Size(), 0);
    // RemoveAll must unlink every record, not just empty the list.
    EXPECT_EQ(owner.fRecord.CountFeatures(), 0);
    EXPECT_EQ(kept->GetOwner(), nullptr); // a removed feature reads raw

    auto held = Add(*list, {5, 6, "held"});
    // The owner object still exists here; detaching makes the list and the held feature let go of
    // it.
    list->DetachOwner();
    EXPECT_EQ(held->GetOwner(), nullptr);
    EXPECT_EQ(list->GetCount(true), 0);
}

TEST(Feature, NumberingLabelWithinComplementAndHybridFeatures)
{
    RecordOwner owner(0, 100);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    // The translation starts earlier and covers the same bases, as does the hidden hybrid, yet
    // neither may be chosen. A start of 10 in the rows proves that the complement was picked.
    Add(*list, {10, 40, "complement", "", FeatureStyle::kComplement});
    Add(*list, {0, 60, "translation", "", FeatureStyle::kTranslation});
    Add(*list, {5, 60, "hidden hybrid", "", FeatureStyle::kHybrid, false});
    const CFeatureList::NumberingChoice both{true, true};
    // The label counts from 1 at the feature's start: from 15 with start 10 gives 15 - 10 + 1 = 6.
    // When the range begins before the feature, the label is ">1>".
    struct Row {
        const char* name;
        std::int32_t from, to;
        CFeatureList::NumberingChoice numbering;
        std::int32_t start;
        const char* label;
    } const rows[] = {
        {"inside", 15, 20, both, 10, "(6)"},
        {"from the feature's first base", 10, 12, both, 10, "(1)"},
        {"before the feature", 5, 12, both, 10, ">1>"},
        {"numbering off", 15, 20, {false, true}, -1, "unchanged"},
        {"beyond every feature", 70, 80, both, -1, "unchanged"},
    };
    for (const Row& row : rows) {
        // A preset text shows that the label is left untouched when no feature applies and -1 is
        // returned.
        std::string label = "unchanged";
        EXPECT_EQ(list->GetNumberingLabel(row.from, row.to, label, row.numbering), row.start) << row.name;
        EXPECT_EQ(label, row.label) << row.name;
    }
    // A shown hybrid that starts earlier wins over the complement.
    Add(*list, {8, 60, "hybrid", "", FeatureStyle::kHybrid});
    std::string label;
    // Both values are 8 by coincidence: the return is the feature's start, and the label is 15 - 8
    // + 1.
    EXPECT_EQ(list->GetNumberingLabel(15, 20, label, both), 8);
    EXPECT_EQ(label, "(8)");
}

TEST(Feature, ScriptingTextNamesEveryFeatureWithItsStyle)
{
    RecordOwner owner(10, 50);
    auto list = HXCounted<CFeatureList>::Adopt(new CFeatureList(&owner, ScratchProjectDatabase()));
    Add(*list, {0, 5, "trimmed away", "", 2});
    // The temporary string lives until the whole call has ended, so the pointer in Made stays
    // valid while Add reads it.
    Add(*list, {12, 20, std::string(45, 'n').c_str(), "",
                std::uint8_t(4 | FeatureStyle::kInvertCase | FeatureStyle::kUnderline | FeatureStyle::kHybrid)});
    const std::string text = list->ScriptingText();
    // Positions are relative to the trim and count from 1: 12 - 10 + 1 = 3, and 0 - 10 + 1 = -9
    // for the feature in the trimmed end, which is still listed. The name of 45 characters is cut
    // to 39.
    EXPECT_EQ(text, "Name : " + std::string(39, 'n') +
                        "\r\tFrom : 3\tTo : 11\tColor : Blue\tStyle : case change, underline, DNA-RNA Hybrid\r"
                        "Name : trimmed away\r\tFrom : -9\tTo : -4\tColor : Red\t\r");
    // The buffer has exactly the announced length, so the comparison fails if that length counts a
    // terminator or differs from what is written.
    std::string buffer(list->ScriptingTextLength(), '\0');
    list->WriteScriptingText(buffer.data());
    EXPECT_EQ(buffer, text);
}

TEST(Feature, IntersectingBaseRanges)
{
    struct Row {
        const char* name;
        std::int32_t a, b, from, to;
        bool overlaps;
        std::int32_t newFrom, newTo;
    };
    // Ends are inclusive, so 9 to 12 and 5 to 9 share base 9. A range whose end lies before its
    // start is empty and overlaps nothing. Without an overlap, from and to must keep their values.
    const Row rows[] = {
        {"inside", 0, 20, 5, 9, true, 5, 9},
        {"over the start", 5, 20, 0, 9, true, 5, 9},
        {"over the end", 0, 7, 5, 9, true, 5, 7},
        {"touching", 9, 12, 5, 9, true, 9, 9},
        {"apart", 10, 12, 5, 9, false, 5, 9},
        {"empty range", 0, 20, 9, 5, false, 9, 5},
        {"empty feature", 20, 0, 5, 9, false, 5, 9},
    };
    for (const Row& row : rows) {
        // Fresh copies for each row, because the function narrows both through its reference
        // parameters.
        std::int32_t from = row.from;
        std::int32_t to = row.to;
        EXPECT_EQ(IntersectBaseRanges(row.a, row.b, from, to), row.overlaps) << row.name;
        EXPECT_EQ(from, row.newFrom) << row.name;
        EXPECT_EQ(to, row.newTo) << row.name;
    }
}

} // namespace
