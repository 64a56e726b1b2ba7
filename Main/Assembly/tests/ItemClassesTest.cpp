// The assembly's contig and fragment classes: edits at a contig column reaching the covering
// fragments (references kept), layout answers, confidence and handle questions, and the fragment's
// handles, gap trimming, splitting, duplicate test and low-confidence count; the item factory
// making them.
#include "Main/ContigModel/CPAContig.h"
#include "Main/ContigModel/CPAFragment.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CAlignmentList.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ContigModel/ItemFactory.h"
#include "Main/Features/CFeature.h"
#include "Main/Features/CFeatureList.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/CNeoAlignment.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Gap codes come out as '-', so the expected strings can show gap columns as well as bases.
std::string KeptLetters(CPersistentAlignment& item)
{
    return Letters(item.GetData()->GetKeptBases());
}

// A contig of the given children (letters, offset, reference flag), in that order.
struct ContigOf {
    // The static_cast relies on the factory really making a CPAContig; the ItemFactory test at the
    // end checks that with a dynamic_cast.
    HXCounted<CPAContig> contig = HXCounted<CPAContig>::Adopt(static_cast<CPAContig*>(NewContig(nullptr)));
    // Indexed from 0 in list order and unchanged by later splits, while the contig's own GetChild
    // and IndexOfChild count from 1 and include the new pieces.
    ItemList children;
    struct Child {
        std::string letters;
        std::int32_t offset;
        bool reference;
    };
    explicit ContigOf(std::initializer_list<Child> list)
    {
        int n = 0;
        for (const Child& c : list) {
            // The counter is raised before use, so children[0] is "read1"; the split tests expect
            // names built from it.
            Item child = FragmentItem("read" + std::to_string(++n), c.letters);
            child->GetData()->SetOffset(c.offset);
            contig->AddChild(child.Get(), 100000, false);
            if (c.reference)
                child->GetData()->SetReferenceSequence(true);
            children.push_back(child);
        }
        // Run once when all children are in, so a test starts from a computed extent. A test that
        // sets confidences afterwards has to call it again.
        contig->GetChildExtent();
    }
    // The body runs before the members are destroyed, so the tree is released while the handles to
    // the contig and its children are still held.
    ~ContigOf() { contig->ReleaseTree(); }
};

TEST(CPAContig, BaseTypedAtAColumnReachesTheNonReferenceChildren)
{
    ScratchProject project;
    // Column 4, counted from 0, is an A in each child: index 4 of the two long ones and index 4 -
    // 2 = 2 of "GTACGT", which is why the expectations read different indexes.
    ContigOf made({{"ACGTACGT", 0, true}, {"ACGTACGT", 0, false}, {"GTACGT", 2, false}});
    made.contig->SetBase(4, Codes("C")[0]);
    EXPECT_EQ(KeptLetters(*made.children[0]), "ACGTACGT") << "the reference keeps its base";
    EXPECT_EQ(KeptLetters(*made.children[1]).substr(4, 1), "C");
    EXPECT_EQ(KeptLetters(*made.children[2]).substr(2, 1), "C");
    EXPECT_EQ(KeptLetters(*made.contig).substr(4, 1), "C") << "the consensus follows";
    // One call at the contig is enough to bring back the A in the edited child and in the
    // consensus.
    made.contig->ToggleBaseChange(4);
    EXPECT_EQ(KeptLetters(*made.children[1]).substr(4, 1), "A") << "each child undoes its own change";
    EXPECT_EQ(KeptLetters(*made.contig).substr(4, 1), "A");
}

TEST(CPAContig, InsertedRunGivesReferencesEditedGaps)
{
    ScratchProject project;
    // The insertion at column 3 falls inside the first two children and left of the third, so one
    // call covers the gap, letter and offset cases.
    ContigOf made({{"ACGTACGT", 0, true}, {"ACGTACGT", 0, false}, {"CGT", 5, false}});
    const auto run = Codes("TTT");
    made.contig->InsertGapRun(run.data(), 3, 3);
    // Taken as raw codes rather than letters, so that the edited mark is compared along with the
    // gap.
    const auto reference = made.children[0]->GetData()->GetKeptBases();
    // Eight bases plus the run of three. A failed size stops the test before the loop indexes into
    // the vector.
    ASSERT_EQ(reference.size(), 11u);
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(reference[i], 0x90) << "a gap marked edited at " << i;
    // "ACG", then the run "TTT", then the old rest "TACGT": unlike the reference, this child takes
    // the typed letters.
    EXPECT_EQ(KeptLetters(*made.children[1]), "ACGTTTTACGT");
    EXPECT_EQ(made.children[2]->GetData()->GetOffset(), 8) << "a child right of the column moves";
    EXPECT_EQ(made.contig->GetData()->GetStoredLength(false), 11);
    // The undo takes back the whole run at once and also moves the shifted child back from 8 to 5.
    made.contig->UndoInsertGapRun();
    EXPECT_EQ(KeptLetters(*made.children[1]), "ACGTACGT");
    EXPECT_EQ(made.children[2]->GetData()->GetOffset(), 5);
}

TEST(CPAContig, LayoutAnswers)
{
    ScratchProject project;
    {
        // With no children there is nothing that is not a reference, yet the answer must be false:
        // at least one reference is needed.
        ContigOf empty({});
        EXPECT_FALSE(empty.contig->IsReferenceOnly()) << "an empty contig";
        EXPECT_EQ(empty.contig->GetFirstChildOffset(), 0);
    }
    {
        ContigOf references({{"ACGT", 0, true}, {"ACGT", 2, true}});
        EXPECT_TRUE(references.contig->IsReferenceOnly()) << "only references";
    }
    ContigOf made({{"", 0, false}, {"ACGTAC", 5, false}, {"ACG", 7, false}});
    EXPECT_EQ(made.contig->GetFirstChildOffset(), 5) << "the empty first child does not count";
    EXPECT_EQ(made.contig->GetLongestChildLength(), 6);
    // The smallest offset among the children with bases is 5, so each of them moves left by 5: 5
    // becomes 0 and 7 becomes 2. Their distance from each other stays the same.
    made.contig->CloseLeadingGap();
    EXPECT_EQ(made.children[1]->GetData()->GetOffset(), 0);
    EXPECT_EQ(made.children[2]->GetData()->GetOffset(), 2);
    const auto intervals = made.contig->GetBaseIntervals();
    // One entry for each child, the empty one included, so the indexes match those of the
    // children. Both ends are inclusive columns: "ACG" at offset 2 gives (2, 4).
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[1], std::make_pair(0, 5));
    EXPECT_EQ(intervals[2], std::make_pair(2, 4));
    // A name of the form "Contig[number]" does not count as custom, even when it was set through
    // Rename.
    made.contig->Rename("Contig[0012]", false);
    EXPECT_FALSE(made.contig->HasCustomName());
    made.contig->Rename("Clone 7", false);
    EXPECT_TRUE(made.contig->HasCustomName());
}

TEST(CPAContig, LowConfidenceColumnsAndEditedBases)
{
    ScratchProject project;
    // The value 255 stands for no confidence and is left out. With threshold 20, a 10 alone makes
    // the column low, a 20 beside it is enough to prevent that, and a column without a single
    // value is not low.
    struct Case {
        const char* name;
        std::uint8_t first;
        std::uint8_t second;
        bool low;
    } cases[] = {
        {"10 and no value", 10, 255, true},
        {"10 and 20 (the threshold)", 10, 20, false},
        {"no values at all", 255, 255, false},
    };
    for (const Case& c : cases) {
        ContigOf made({{"ACGT", 0, false}, {"ACGT", 0, false}});
        const std::uint8_t first[4] = {c.first, c.first, c.first, c.first};
        const std::uint8_t second[4] = {c.second, c.second, c.second, c.second};
        made.children[0]->GetData()->GetDBRecord()->SetConfidences(first, 4);
        made.children[1]->GetData()->GetDBRecord()->SetConfidences(second, 4);
        // The constructor took the extent before these values were set. The contig notes its
        // children's confidences here, so the question below depends on this call.
        made.contig->GetChildExtent();
        EXPECT_EQ(made.contig->IsLowConfidenceColumn(2, 20), c.low) << c.name;
    }
    ContigOf plain({{"ACGT", 0, false}});
    EXPECT_FALSE(plain.contig->IsLowConfidenceColumn(1, 20)) << "children without confidence values";
    EXPECT_FALSE(plain.contig->HasEditedBaseAt(1));
    // The edit is made on the child, not through the contig, so the contig has to find it by
    // looking at the children covering the column.
    plain.children[0]->SetBase(1, Codes("T")[0]);
    EXPECT_TRUE(plain.contig->HasEditedBaseAt(1));
}

TEST(CPAContig, HandleNeedsAllThreeAttributes)
{
    ScratchProject project;
    ContigOf made({{"ACGT", 0, false}});
    // Asked before any attribute exists, this gives the unmatched handle; the set further down
    // must replace that answer in the same object.
    EXPECT_FALSE(made.contig->GetAssemblyHandle(0).IsMatched());
    CDBAlignment& record = *made.contig->GetRecord();
    record.SetAttributeInteger("AssemblyHandle_Index", 2);
    record.SetAttributeString("AssemblyHandle_Name", "A01");
    {
        // A second contig object over the same data has not been asked for its handle yet, so its
        // answer comes from the two attributes just written. Index and name without the user name
        // are not enough.
        HXCounted<CPAContig> reread = HXCounted<CPAContig>::Adopt(new CPAContig(made.contig->GetData()));
        EXPECT_FALSE(reread->GetAssemblyHandle(0).IsMatched()) << "no user name: the unmatched handle";
    }
    // Setting the handle writes the missing user name to the record and also changes what this
    // contig object answers from now on.
    made.contig->SetAssemblyHandle(CAssemblyHandle(2, "A01", "Well"));
    EXPECT_EQ(record.GetAttributeString("AssemblyHandle_Username"), "Well");
    EXPECT_EQ(made.contig->GetAssemblyHandle(0).GetValue(), "A01");
    EXPECT_EQ(GetAssemblyHandle(*made.contig, 0).GetValue(), "A01");
}

// No parse is asked for explicitly: each Rename must leave the handles matching the new name. They
// are numbered from 0, so "A01_clone17_F" gives "A01", "clone17" and "F".
TEST(CPAFragment, HandlesFollowTheName)
{
    ScratchProject project;
    EngineParameters parameters(0);
    HXCounted<CPAFragment> fragment = HXCounted<CPAFragment>::Adopt(static_cast<CPAFragment*>(NewFragment(nullptr)));
    fragment->Rename("A01_clone17_F", false);
    EXPECT_EQ(fragment->GetHandleCount(), 3);
    EXPECT_EQ(fragment->GetAssemblyHandle(1).GetValue(), "clone17");
    fragment->Rename("A02_clone17_F", false);
    EXPECT_EQ(fragment->GetAssemblyHandle(0).GetValue(), "A02");
    // A rename through the model's own operation is seen too.
    fragment->Rename("B05_x", false);
    EXPECT_EQ(fragment->GetAssemblyHandle(0).GetValue(), "B05");
    EXPECT_EQ(GetAssemblyHandle(*fragment, 1).GetValue(), "x");
    // Without a "_" the whole name does not become a single handle; the count drops to 0 and the
    // handles of "B05_x" are gone.
    fragment->Rename("ABC", false);
    EXPECT_EQ(fragment->GetHandleCount(), 0) << "a name the rule does not divide";
}

TEST(CPAFragment, TrimGapEndsKeepsBasesInTheirColumns)
{
    ScratchProject project;
    // The offset grows by the number of leading gaps removed, so the bases stay in their columns:
    // "--AC-G---" at 10 loses two in front and lands at 12. Trailing gaps do not affect it and
    // inner gaps stay. A fragment of gaps alone ends up empty at offset 0, not at its old 7.
    struct Case {
        const char* name;
        std::string letters;
        std::int32_t offset;
        std::string kept;
        std::int32_t keptOffset;
    } cases[] = {
        {"gaps at both ends", "--AC-G---", 10, "AC-G", 12},
        {"no gaps at the ends", "AC-G", 3, "AC-G", 3},
        {"gaps only", "----", 7, "", 0},
    };
    for (const Case& c : cases) {
        Item item = FragmentItem("r", c.letters);
        item->GetData()->SetOffset(c.offset);
        TrimFragmentGapEnds(*item);
        EXPECT_EQ(KeptLetters(*item), c.kept) << c.name;
        EXPECT_EQ(item->GetData()->GetOffset(), c.keptOffset) << c.name;
    }
}

TEST(CPAFragment, SplitInsideAContig)
{
    ScratchProject project;
    const std::string letters = RandomBases(100, 8);
    ContigOf made({{letters, 20, false}, {RandomBases(50, 9), 0, false}});
    // The index names the last base that stays on the left: 39 leaves bases 0 to 39, 40 in all,
    // and the piece takes the other 60. Its offset is 20 + 40 = 60, so no base changes column.
    Item piece = SplitFragmentAt(*made.children[0], 39);
    ASSERT_TRUE(piece);
    EXPECT_EQ(KeptLetters(*made.children[0]), letters.substr(0, 40));
    EXPECT_EQ(made.children[0]->GetName(), "read1 5' end");
    EXPECT_EQ(KeptLetters(*piece), letters.substr(40));
    EXPECT_EQ(piece->GetName(), "read1 3' end");
    EXPECT_EQ(piece->GetData()->GetOffset(), 60) << "the old offset + 40";
    // Positions in the contig count from 1, so 2 is the place after "read1 5' end"; the second
    // fragment moves behind the piece.
    EXPECT_EQ(made.contig->IndexOfChild(*piece), 2) << "right after the split fragment";
    // The fragment is now only 40 bases long, with indexes 0 to 39, so 40 is the first index past
    // its end. A refusal is an empty item, not an exception.
    struct Case {
        const char* name;
        std::int32_t index;
    } refused[] = {{"negative", -1}, {"past the end", 40}};
    for (const Case& c : refused)
        EXPECT_FALSE(SplitFragmentAt(*made.children[0], c.index)) << c.name;
    // Index 10 lies well inside the 50 bases, so the reference flag is what makes the split fail.
    made.children[1]->GetData()->SetReferenceSequence(true);
    EXPECT_FALSE(SplitFragmentAt(*made.children[1], 10)) << "a reference inside a contig";
}

TEST(CPAFragment, CompareNamesIgnoresGapsOnly)
{
    ScratchProject project;
    // Despite its name, the function compares bases too: the names must be equal and so must the
    // letters left after dropping gaps. "A-CGTA" and "AC--GT-A" both reduce to "ACGTA". The row
    // with one more base requires the lengths to match, not just the common start.
    struct Case {
        const char* name;
        std::string secondName;
        std::string secondLetters;
        bool same;
    } cases[] = {
        {"bases differ only in gap columns", "r1", "AC--GT-A", true},
        {"different names", "r2", "ACGTA", false},
        {"a base differs", "r1", "ACGTC", false},
        {"one base more", "r1", "ACGTAA", false},
    };
    for (const Case& c : cases) {
        Item a = FragmentItem("r1", "A-CGTA");
        Item b = FragmentItem(c.secondName, c.secondLetters);
        EXPECT_EQ(CPAFragment::CompareNames(*a, *b), c.same) << c.name;
    }
}

TEST(CPAFragment, CountLowConfidenceBases)
{
    ScratchProject project;
    Item item = FragmentItem("r", "ACGTACGT");
    const std::uint8_t confidences[8] = {5, 30, 10, 255, 20, 21, 0, 40};
    EXPECT_EQ(CountLowConfidenceBases(*item, 0, 8, 20), 0) << "no confidence values";
    item->GetData()->GetDBRecord()->SetConfidences(confidences, 8);
    item->SetBase(6, Codes("C")[0]); // marked edited: not counted
    // The threshold itself counts here, unlike in IsLowConfidenceColumn: of all eight, 5, 10 and
    // 20 are low, 255 means no value and the 0 belongs to the edited base. The window from 1 sees
    // 30, 10 and 255, so one. The window from 5 reaches beyond the eight bases and gives 0.
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t count;
        std::int32_t low;
    } cases[] = {{"all", 0, 8, 3}, {"a window", 1, 3, 1}, {"past the end", 5, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CountLowConfidenceBases(*item, c.start, c.count, 20), c.low) << c.name;
}

// The assembly's forms are reached through the model's item pointer, as the windows, the joiner and
// the tree loader hold items: each row gives the base class's answer a different outcome.
TEST(CPAContig, ModelOperationsReachTheContigsForms)
{
    ScratchProject project;
    {
        ContigOf made({{"", 0, false}, {"ACGTAC", 5, false}, {"ACG", 7, false}});
        CPersistentAlignment& item = *made.contig;
        EXPECT_EQ(item.GetFirstChildOffset(), 5) << "children with bases only";
        item.CloseLeadingGap();
        EXPECT_EQ(made.children[1]->GetData()->GetOffset(), 0);
        EXPECT_EQ(made.children[2]->GetData()->GetOffset(), 2);
        // The longest reach counts, not the last child: "ACGTAC" at 0 ends after 6 columns, "ACG"
        // at 2 after 5.
        EXPECT_EQ(item.GetChildExtent(), 6) << "the model's answer: the length";
    }
    {
        ContigOf made({{"ACGT", -3, false}, {"ACGT", 2, false}});
        CPersistentAlignment& item = *made.contig;
        // Only a gap in front is closed. Here the smallest offset is below 0, so no child moves.
        item.CloseLeadingGap();
        EXPECT_EQ(made.children[0]->GetData()->GetOffset(), -3) << "a negative leading offset is left alone";
    }
    {
        // The second child starts at column 1, so column 0 rests on the first child alone and its
        // confidence of 5 decides.
        ContigOf made({{"ACGT", 0, false}, {"ACGT", 1, false}});
        const std::uint8_t confidences[4] = {5, 5, 5, 5};
        made.children[0]->GetData()->GetDBRecord()->SetConfidences(confidences, 4);
        CPersistentAlignment& item = *made.contig;
        (void)item.GetChildExtent();
        EXPECT_TRUE(made.contig->IsLowConfidenceColumn(0, 20)) << "the extent noted the children's confidences";
    }
    {
        ContigOf references({{"ACGT", 0, true}, {"ACGT", 2, true}});
        ContigOf mixed({{"ACGT", 0, true}, {"ACGT", 2, false}});
        CPersistentAlignment& onlyReferences = *references.contig;
        CPersistentAlignment& notOnly = *mixed.contig;
        EXPECT_TRUE(onlyReferences.IsReferenceOnly());
        EXPECT_FALSE(notOnly.IsReferenceOnly());
    }
    {
        ContigOf made({{"--AC-G---", 3, false}});
        CPersistentAlignment& item = *made.contig;
        // Called on the contig, the trimming reaches the fragment, whose offset goes from 3 to 5
        // for the two leading gaps.
        item.TrimEmptyEnds();
        EXPECT_EQ(KeptLetters(*made.children[0]), "AC-G");
        EXPECT_EQ(made.children[0]->GetData()->GetOffset(), 5);
    }
    {
        ContigOf made({{"ACGTACGTAC", 0, false}, {"GTACG", 2, false}});
        CPersistentAlignment& item = *made.contig;
        // The argument is a contig column, turned into an index for each child: index 4 in the
        // first, 4 - 2 = 2 in the second. The second keeps "GTA" and its piece "CG" starts at 2 +
        // 3 = 5.
        EXPECT_FALSE(item.QueryAtPosition(4)) << "a contig returns no item";
        // The order is now both halves of read1, then both halves of read2. The fourth child must
        // exist before it is read below.
        ASSERT_EQ(made.contig->CountChildren(), 4) << "every child split at the column";
        EXPECT_EQ(KeptLetters(*made.contig->GetChild(1)), "ACGTA");
        EXPECT_EQ(made.contig->GetChild(2)->GetName(), "read1 3' end");
        EXPECT_EQ(KeptLetters(*made.contig->GetChild(4)), "CG");
        EXPECT_EQ(made.contig->GetChild(4)->GetData()->GetOffset(), 5);
    }
    {
        ContigOf made({{"ACGT", 0, false}});
        CPersistentAlignment& item = *made.contig;
        SetContigAssemblyHandle(item, CAssemblyHandle(2, "A01", "Well"));
        EXPECT_EQ(item.GetAssemblyHandle(6).GetValue(), "A01") << "a contig's one handle, whatever the index";
        // A second set on the same object must win over the handle that was already read once.
        SetContigAssemblyHandle(item, CAssemblyHandle(2, "A02", "Well"));
        EXPECT_EQ(item.GetAssemblyHandle(0).GetValue(), "A02") << "not the handle loaded before";
    }
}

TEST(CPAContig, HandleOfAContigOverOtherDataIsRefused)
{
    ScratchProject project;
    Item fragment = FragmentItem("r", "ACGT");
    // Building a contig over a fragment's data succeeds; the refusal comes only when the handle is
    // asked for.
    HXCounted<CPAContig> contig = HXCounted<CPAContig>::Adopt(new CPAContig(fragment->GetData()));
    // Written as try and catch instead of EXPECT_THROW because the exception's code is checked
    // too.
    try {
        (void)contig->GetAssemblyHandle(0);
        FAIL() << "no exception";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, -108);
    }
}

TEST(CPAFragment, ModelOperationsReachTheFragmentsForms)
{
    ScratchProject project;
    ContigOf made({{"--ACGTACGT-", 4, false}, {"ACGT", 0, true}});
    CPersistentAlignment& fragment = *made.children[0];
    CPersistentAlignment& reference = *made.children[1];
    EXPECT_FALSE(fragment.IsReferenceOnly());
    // For a single fragment the question is answered by its own reference flag.
    EXPECT_TRUE(reference.IsReferenceOnly());
    fragment.TrimEmptyEnds();
    EXPECT_EQ(KeptLetters(fragment), "ACGTACGT");
    EXPECT_EQ(fragment.GetData()->GetOffset(), 6);
    // On a fragment the position is an index into its own kept bases, not a contig column: "ACG"
    // stays and "TACGT" starts at 6 + 3 = 9.
    Item piece = fragment.QueryAtPosition(2);
    ASSERT_TRUE(piece);
    EXPECT_EQ(KeptLetters(*piece), "TACGT");
    EXPECT_EQ(piece->GetData()->GetOffset(), 9);
    EXPECT_FALSE(reference.QueryAtPosition(1)) << "a reference inside a contig is not split";
}

TEST(CPAFragment, RenamedThroughTheModelParsesAtOnce)
{
    ScratchProject project;
    Item made = Item::Adopt(NewFragment(nullptr));
    CPersistentAlignment& item = *made;
    item.Rename("A01_x", false);
    EXPECT_EQ(item.GetAssemblyHandle(1).GetValue(), "x");
    // An unclosed parenthesis does not compile as a pattern, so the parse that follows the next
    // name change must throw.
    dynamic_cast<CPAFragment&>(item).SetRuleText("(");
    EXPECT_THROW(item.Rename("A02_x", false), CParserException) << "a parse failure reaches the caller";
    // Rename is not undone when the parse throws: a caller that catches the exception holds an
    // item with the new name.
    EXPECT_EQ(item.GetName(), "A02_x") << "the name is changed first";
}

// Regression: a fragment opened while the stored rules did not compile kept those rules, so its
// next rename failed; it now goes on with the plain "_" it was parsed with, until new rules come.
TEST(CPAFragment, OpenedUnderRulesThatDoNotCompile)
{
    ScratchProject project;
    // These settings must be in place before the fragment is made, since its constructor parses
    // the name with them.
    SetEffectiveParseRules("(unclosed");
    SetEffectiveRuleComplex(true);
    SetEffectiveExprIsDelimiter(false);
    auto record = std::make_unique<CNeoDBAlignment>(3);
    // The name is a counted string: a length byte of 5, then the letters. The literal is in two
    // parts because a hex escape takes every hex digit after it, so "\x05A01" in one part would
    // swallow "A01".
    const unsigned char name[] = "\x05" "A01_x";
    record->SetName(name);
    // Emptied here so that the two notices counted below come from the constructor alone.
    AssemblyNotices().clear();
    HXCounted<CPAFragment> fragment = HXCounted<CPAFragment>::Adopt(new CPAFragment(nullptr, std::move(record)));
    EXPECT_EQ(AssemblyNotices().size(), 2u);
    EXPECT_EQ(fragment->GetAssemblyHandle(0).GetValue(), "A01");
    EXPECT_EQ(GetEffectiveParseRules(), "(unclosed") << "the stored rules stay";
    CPersistentAlignment& item = *fragment;
    EXPECT_NO_THROW(item.Rename("B02_y", false));
    EXPECT_EQ(fragment->GetAssemblyHandle(0).GetValue(), "B02");
    // The rule text and the complex flag are set through free functions and do not go away with
    // the fragment, so they are reset here for later tests.
    SetEffectiveParseRules("");
    SetEffectiveRuleComplex(false);
    AssemblyNotices().clear();
}

TEST(CPAFragment, CopyingASourceParsesTheCopiedName)
{
    ScratchProject project;
    Item source = FragmentItem("A01_x", "ACGT");
    Item copy = Item::Adopt(NewFragment(nullptr));
    CPersistentAlignment& item = *copy;
    ASSERT_TRUE(item.InitFromSource(*source, false));
    EXPECT_EQ(KeptLetters(item), "ACGT");
    EXPECT_EQ(item.GetAssemblyHandle(0).GetValue(), "A01");
    // The rule is broken only after a first copy has worked, so the second one fails in its parse;
    // the exception is passed on instead of becoming a false result.
    dynamic_cast<CPAFragment&>(item).SetRuleText("(");
    EXPECT_THROW((void)item.InitFromSource(*source, false), CParserException) << "a parse failure reaches the caller";
}

// Features of a contig are its children's: a reference's feature is listed but never the one
// painted at a column.
TEST(CPAContig, FeaturesOfTheChildren)
{
    ScratchProject project;
    ContigOf made({{"ACGTACGTAC", 0, false}, {"ACGTAC", 2, false}, {"ACGTACGTAC", 0, true}});
    // Start and end are inclusive and count the item's own bases, not contig columns. NewFeature
    // puts the feature in the item's list, so it outlives the local handle.
    auto add = [](CPersistentAlignment& item, const char* name, std::int32_t start, std::int32_t end) {
        HXCounted<CFeature> feature = item.GetFeatureList()->NewFeature();
        feature->SetName(name);
        feature->SetStart(start, false);
        feature->SetEnd(end, false);
    };
    add(*made.children[0], "outer", 0, 9);
    add(*made.children[1], "inner", 3, 5);
    add(*made.children[2], "reference", 6, 6);
    CPersistentAlignment& item = *made.contig;
    std::vector<std::string> names;
    for (const auto& feature : item.CollectFeatures())
        names.push_back(feature->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"outer", "inner", "reference"}));
    // In columns, "outer" covers 0 to 9 and "inner", on the child at offset 2, covers 5 to 7.
    // Where both cover a column the one starting later wins, so 5 and 6 give "inner" and 8 gives
    // "outer" again. The reference's feature at 6 is passed over.
    struct Case {
        std::int32_t column;
        const char* feature;
    } cases[] = {{1, "outer"}, {5, "inner"}, {6, "inner"}, {8, "outer"}};
    for (const Case& c : cases) {
        CFeature* found = item.FeatureAt(c.column);
        ASSERT_NE(found, nullptr) << c.column;
        EXPECT_EQ(found->GetName(), c.feature) << "column " << c.column;
    }
    // Regression: the children's features were ordered by their own first-base numbers, so a
    // feature of a child further right counted as starting earlier than it does in the contig.
    ContigOf shifted({{"ACGTACGTAC", 0, false}, {"ACGT", 5, false}});
    // "wide" covers columns 4 to 9 and "narrow" 5 to 7. Their own start numbers, 4 and 0, would
    // order them the other way round.
    add(*shifted.children[0], "wide", 4, 9);
    add(*shifted.children[1], "narrow", 0, 2);
    CPersistentAlignment& across = *shifted.contig;
    ASSERT_NE(across.FeatureAt(6), nullptr);
    EXPECT_EQ(across.FeatureAt(6)->GetName(), "narrow") << "starts at column 5, after column 4";

    ContigOf bare({{"ACGT", 0, false}});
    CPersistentAlignment& plain = *bare.contig;
    EXPECT_EQ(plain.FeatureAt(2), nullptr);
    EXPECT_TRUE(plain.CollectFeatures().empty());
}

TEST(CPAContig, RangesOneForEachNonReferenceChild)
{
    ScratchProject project;
    ContigOf made({{"ACG", 4, false}, {"ACGTA", 0, false}, {"ACGTACGTAC", 0, true}});
    CPersistentAlignment& item = *made.contig;
    // Ranges count from 1 with both ends included and come sorted by start, not in child order:
    // "ACGTA" at 0 gives 1 to 5, then "ACG" at 4 gives 5 to 7, although it was added first.
    const RangeList ranges = item.GetRangeList();
    ASSERT_EQ(ranges.ranges.size(), 2u);
    EXPECT_EQ(ranges.ranges[0].from.baseIndex, 1);
    EXPECT_EQ(ranges.ranges[0].to.baseIndex, 5);
    EXPECT_EQ(ranges.ranges[1].from.baseIndex, 5);
    EXPECT_EQ(ranges.ranges[1].to.baseIndex, 7);
    EXPECT_FALSE(ranges.reversed);

    // The range copy is the contig's own one range over all its columns, the reference's too.
    const RangeList own = item.GetRangeCopy();
    ASSERT_EQ(own.ranges.size(), 1u);
    EXPECT_EQ(own.ranges[0].from.baseIndex, 1);
    EXPECT_EQ(own.ranges[0].to.baseIndex, 10);
}

TEST(CPAContig, IconPositionPacksLeftOverTop)
{
    ScratchProject project;
    ContigOf made({{"ACGT", 0, false}});
    // Left fills the upper 32 bits and top the lower 32. Top must be cut to 32 bits before the two
    // are joined: a -1 extended to 64 bits would turn the upper half into ones and lose the left
    // value.
    struct Case {
        const char* name;
        std::int16_t left;
        std::int16_t top;
        std::uint64_t packed;
    } cases[] = {
        {"origin", 0, 0, 0},
        {"left high, top low", 40, 7, (std::uint64_t(40) << 32) | 7},
        {"negative left and top are sign-extended", -3, -1, 0xFFFFFFFDFFFFFFFFull},
    };
    for (const Case& c : cases) {
        made.children[0]->GetRecord()->SetIconLeft(c.left);
        made.children[0]->GetRecord()->SetIconTop(c.top);
        EXPECT_EQ(made.children[0]->GetData()->GetIconPosition(), c.packed) << c.name;
    }
}

TEST(CPAContig, GapPackingReachesEveryChild)
{
    ScratchProject project;
    ContigOf made({{"A-C-GT", 2, false}, {"AC--GT", 0, false}});
    CPersistentAlignment& item = *made.contig;
    // The range is in contig columns from 0, both ends included. For the child at offset 2 it is
    // the whole of "A-C-GT"; for the one at 0 it starts at index 2, so "--GT" becomes "GT--" and
    // the leading "AC" is not touched.
    item.MoveGapsToRangeEnd(2, 7, true);
    EXPECT_EQ(KeptLetters(*made.children[0]), "ACGT--");
    EXPECT_EQ(KeptLetters(*made.children[1]), "ACGT--");
    item.UndoMoveGapsToRangeEnd();
    EXPECT_EQ(KeptLetters(*made.children[0]), "A-C-GT");
    EXPECT_EQ(KeptLetters(*made.children[1]), "AC--GT");
}

TEST(CPAContig, OrientationFollowsTheReference)
{
    ScratchProject project;
    ContigOf made({{"AACG", 0, true}, {"ACG", 1, false}});
    CPersistentAlignment& item = *made.contig;
    item.OrientToReference();
    EXPECT_EQ(KeptLetters(*made.children[0]), "AACG") << "a forward reference: nothing to do";
    // Marks the reference as reversed, so the next call turns the whole contig round. In the 4
    // columns the second child, 3 long at offset 1, goes to 4 - (1 + 3) = 0. The turn also settles
    // the reference's direction, so another call changes nothing.
    made.children[0]->GetRecord()->SetComplemented(1);
    item.OrientToReference();
    EXPECT_EQ(KeptLetters(*made.children[0]), "CGTT");
    EXPECT_EQ(KeptLetters(*made.children[1]), "CGT");
    EXPECT_EQ(made.children[1]->GetData()->GetOffset(), 0);
    item.OrientToReference();
    EXPECT_EQ(KeptLetters(*made.children[0]), "CGTT") << "the reference reads forward now";
    item.ReverseComplement(*CAmbiguityMgr::Instance());
    EXPECT_EQ(KeptLetters(*made.children[0]), "AACG");
    EXPECT_EQ(made.children[1]->GetData()->GetOffset(), 1);
}

TEST(CPAContig, BaseWrittenAtAPositionSkipsTheReference)
{
    ScratchProject project;
    ContigOf made({{"ACGTACGT", 0, true}, {"ACGTACGT", 0, false}, {"GTAC", 2, false}});
    CPersistentAlignment& item = *made.contig;
    // This position counts from 1, unlike the column of SetBase: 4 means column 3. That is the T
    // at index 3 of the second child and at index 3 - 2 = 1 of "GTAC".
    item.SetBaseAtContigPosition(CPosition{4, 0, 0}, Codes("A")[0]);
    EXPECT_EQ(KeptLetters(*made.children[0]), "ACGTACGT");
    EXPECT_EQ(KeptLetters(*made.children[1]), "ACGAACGT");
    EXPECT_EQ(KeptLetters(*made.children[2]), "GAAC");
    EXPECT_EQ(KeptLetters(*made.contig).substr(3, 1), "A") << "the consensus base too";
}

TEST(CPAContig, NormalizedEndsLoseEmptyColumnsAndGapEnds)
{
    ScratchProject project;
    ContigOf made({{"A-CG-", 0, false}, {"--CG-", 0, false}});
    CPersistentAlignment& item = *made.contig;
    // Columns 1 and 4 hold gaps in both children and are dropped, leaving "ACG" and "-CG". The gap
    // still leading the second child is then trimmed, which moves its offset to 1.
    item.NormalizeEnds();
    EXPECT_EQ(KeptLetters(*made.children[0]), "ACG");
    EXPECT_EQ(KeptLetters(*made.children[1]), "CG");
    EXPECT_EQ(made.children[1]->GetData()->GetOffset(), 1);
}

TEST(CPAContig, OtherReferencesAndInitFromName)
{
    ScratchProject project;
    ContigOf made({{"ACGT", 0, true}, {"ACGT", 0, false}, {"ACGT", 0, true}});
    // The given child is left out and so is the plain fragment, leaving the third child. With null
    // there is nothing to leave out and both references are listed. The list counts from 1.
    const std::unique_ptr<CAlignmentList> others = made.contig->GetOtherReferences(made.children[0].Get());
    ASSERT_EQ(others->GetCount(), 1);
    EXPECT_EQ(others->GetAt(1), made.children[2].Get());
    EXPECT_EQ(made.contig->GetOtherReferences(nullptr)->GetCount(), 2);

    // Values other than the expected ones are set first, so the checks show that InitFromName
    // really resets the record.
    made.contig->GetRecord()->SetIconLeft(40);
    made.contig->GetRecord()->SetSourceKind(2);
    const std::int16_t icon = made.contig->InitFromName("Imported contig");
    EXPECT_EQ(made.contig->GetName(), "Imported contig");
    EXPECT_EQ(made.contig->GetRecord()->GetSourceKind(), 6);
    EXPECT_EQ(made.contig->GetRecord()->GetIconLeft(), 0);
    EXPECT_EQ(made.contig->GetRecord()->GetSourceFileNameLength(), 0);
    EXPECT_EQ(icon, made.contig->GetIconID());
}

TEST(ItemFactory, MakesTheAssemblyItemClasses)
{
    ScratchProject project;
    // Other tests downcast the factory's results with static_cast, which checks nothing at run
    // time; the dynamic_cast here proves the types. A folder must be neither class.
    Item contig = Item::Adopt(NewContig(nullptr));
    Item fragment = Item::Adopt(NewFragment(nullptr));
    Item folder = Item::Adopt(NewFolder(nullptr, false));
    EXPECT_NE(dynamic_cast<CPAContig*>(contig.Get()), nullptr);
    EXPECT_NE(dynamic_cast<CPAFragment*>(fragment.Get()), nullptr);
    EXPECT_EQ(dynamic_cast<CPAContig*>(folder.Get()), nullptr);
    EXPECT_EQ(dynamic_cast<CPAFragment*>(folder.Get()), nullptr);
}

} // namespace
