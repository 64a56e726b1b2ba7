// The editors' jumps to edited, marked, low-quality and unconfirmed places, quality classes, and
// copies of items (which leave their source as it was).
#include "Main/ContigModel/CPersistentAlignment.h"

#include "ContigTestSupport.h"
#include "Main/ContigModel/ProjectConsensusMethod.h"
#include "Main/Features/CFeature.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoProjectHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

using namespace ContigTest;

namespace {

using Item = HXCounted<CPersistentAlignment>;

// Backward searches leave out the position they start from, and a contig gives the hit nearest to
// the start among its reads, counted in contig columns rather than in the read's own bases.
TEST(Navigation, EditedAndMarkedBasesInItemsAndContigs)
{
    Item item = ItemOf("ACGTACGT");
    item->WriteBaseCode(5, 2 | 0x80);
    // This base, written with 0xC0, is expected from both the edited and the marked searches
    // below. The edits are written out of order, 5 before 2, so a search has to go by position and
    // not by time of writing.
    item->WriteBaseCode(2, 4 | 0xC0);
    std::int32_t at = -1;
    // A start before the first base is allowed and acts as a search from the beginning, so -5
    // leads to base 2.
    EXPECT_TRUE(item->FindNextEdited(-5, at));
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(item->FindNextEdited(3, at));
    EXPECT_EQ(at, 5);
    EXPECT_TRUE(item->FindPrevEdited(5, at));
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(item->FindNextMarked(0, at));
    EXPECT_EQ(at, 2);
    // Base 2 is itself marked but is the start, so it does not count, and bases 0 and 1 are plain.
    EXPECT_FALSE(item->FindPrevMarked(2, at));

    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(item.Get(), 100000, false);
    // This read begins at column 4, so its edited base 0 lies in contig column 4, next to column 5
    // where the first read has its own edit.
    Item later = ItemOf("ACGTACGT", 4);
    later->WriteBaseCode(0, 1 | 0x80);
    contig->AddChild(later.Get(), 100000, false);
    (void)contig->GetChildExtent();
    EXPECT_TRUE(contig->FindNextEdited(3, at));
    EXPECT_EQ(at, 4);
    // Column 12 is one past the end (4 + 8 bases). The nearest edit before it is column 5 from the
    // first read, while the forward search above got column 4 from the second, so both reads have
    // to be searched.
    EXPECT_TRUE(contig->FindPrevEdited(12, at));
    EXPECT_EQ(at, 5);
}

TEST(Navigation, LowQualityAndUnconfirmedColumns)
{
    // The preferences are shared by the whole process. Assigning fresh defaults keeps the limits
    // used here independent of what an earlier test left behind.
    LegacyPreferenceRecord() = LegacyPreferenceValues(); // low 20, high 40
    // With the low limit at 20, bases 1 (10) and 3 (20) are low. The value 20 tests that the limit
    // itself still counts as low, and 30 at base 0 that a middling value does not.
    Item item = ItemOf("ACGTA", 0, {30, 10, 50, 20, 60});
    std::int32_t at = -1;
    EXPECT_TRUE(item->FindNextLowQuality(0, at));
    EXPECT_EQ(at, 1);
    EXPECT_TRUE(item->FindNextLowQuality(2, at));
    EXPECT_EQ(at, 3);
    EXPECT_FALSE(item->FindPrevLowQuality(0, at));
    // Base 1 is low but is the start, and base 0 with its 30 is not low, so there is nothing to
    // find.
    EXPECT_FALSE(item->FindPrevLowQuality(1, at));
    EXPECT_TRUE(item->FindPrevLowQuality(3, at));
    EXPECT_EQ(at, 1);

    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    Item forward = ItemOf("ACGT", 0, {50, 50, 50, 50});
    Item reverse = ItemOf("ACCT", 0, {50, 50, 50, 50});
    // Confirmation needs both directions, so one of the two overlapping reads is turned into a
    // reverse strand read. Without this, columns 0, 1 and 3 would have a single strand too, and
    // the expected jumps below would shift.
    reverse->GetRecord()->SetComplemented(1);
    // These bases cover columns 4 and 5, beyond the other two reads. Their confidence of 50 is
    // above the high limit, so what leaves them unconfirmed is the absent second strand.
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
    // Columns 0 and 1 agree on both strands with high confidence, and the disagreeing column 2 is
    // the start, so the search comes back empty.
    EXPECT_FALSE(contig->FindPrevUnconfirmedColumn(2, at));
}

// Next and Previous of Interest over single reads: ambiguities, graded and marked bases count,
// plain A, C, G and T and lone gaps do not; of a run of gaps only a run of ten or more counts, at
// its first and its last gap. Forward starts at the given position, backward before it, and
// neither goes round past an end.
TEST(Navigation, OfInterestInAReadFindsAmbiguitiesMarksAndTheEndsOfLongGapRuns)
{
    // Worked positions for the gap cases: in "AC" plus ten gaps plus "GT" the run covers bases 2
    // to 11. Forward from 0 gives 2, forward from 3 gives 11 because the first gap is already
    // behind, and forward from 12 gives nothing. Backward from 14 gives 11, and from 11 gives 2.
    // With nine gaps neither end is reported.
    const struct {
        const char* name;
        const char* letters;
        // Pairs of base index and raw code. They allow flags that letters cannot express, such as
        // an edit mark on an unchanged base, or on the middle gap of a short run, which still must
        // not be reported.
        std::vector<std::pair<std::int32_t, std::uint8_t>> codes; // written over the letters
        bool forward;
        // A backward search over a whole read starts at its length, for example 8 for eight
        // letters, because the start itself is left out. A start beyond the end is also accepted:
        // 100 on a read of five bases finds base 4.
        std::int32_t start;
        std::int32_t found; // -1: nothing
    } cases[] = {
        {"PlainBasesOnly", "ACGTACGT", {}, true, 0, -1},
        {"PlainBasesOnlyBackward", "ACGTACGT", {}, false, 8, -1},
        {"AnAmbiguityCode", "ACGRTAC", {}, true, 0, 3},
        {"AnN", "ACGTNAC", {}, true, 0, 4},
        {"ForwardStartsAtTheStart", "ACNGT", {}, true, 2, 2},
        {"ForwardPastIt", "ACNGT", {}, true, 3, -1},
        {"BackwardStartsBeforeTheStart", "ACNGT", {}, false, 2, -1},
        {"BackwardFindsIt", "ACNGT", {}, false, 3, 2},
        {"AnEditedBase", "ACGTACGT", {{4, 1 | 0x80}}, true, 0, 4},
        {"AMarkedBase", "ACGTACGT", {{6, 4 | 0xC0}}, true, 0, 6},
        {"AGradedCall", "ACGTACGT", {{5, 2 | 0x10}}, true, 0, 5},
        {"AnEditedGapIsNoBase", "ACG:::TACG", {{4, 0x10 | 0x80}}, true, 0, -1},
        {"NineGapsAreNoRun", "AC:::::::::GT", {}, true, 0, -1},
        {"NineGapsBackward", "AC:::::::::GT", {}, false, 13, -1},
        {"TenGapsFirstGap", "AC::::::::::GT", {}, true, 0, 2},
        {"TenGapsLastGap", "AC::::::::::GT", {}, true, 3, 11},
        {"TenGapsPastTheRun", "AC::::::::::GT", {}, true, 12, -1},
        {"TenGapsBackwardLastGap", "AC::::::::::GT", {}, false, 14, 11},
        {"TenGapsBackwardFirstGap", "AC::::::::::GT", {}, false, 11, 2},
        {"TenGapsBackwardBeforeTheRun", "AC::::::::::GT", {}, false, 2, -1},
        {"ARunToTheEnd", "AC::::::::::", {}, false, 12, 11},
        {"NegativeStartFromTheFirstBase", "NACGT", {}, true, -5, 0},
        {"NoWrapPastTheLastBase", "NACGT", {}, true, 5, -1},
        {"NoWrapBeforeTheFirstBase", "ACGTN", {}, false, 0, -1},
        {"BackwardFromBeyondTheEnd", "ACGTN", {}, false, 100, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item item = ItemOf(c.letters);
        for (const auto& [index, code] : c.codes)
            item->WriteBaseCode(index, code);
        // No case expects -7, so a search that reports success without filling in the position
        // fails the comparison below.
        std::int32_t at = -7;
        const bool found = c.forward ? item->FindNextOfInterest(c.start, at) : item->FindPreviousOfInterest(c.start, at);
        EXPECT_EQ(found, c.found >= 0);
        // The position is compared only after a reported hit. An unexpected hit is then compared
        // with -1 and fails here as well, which puts the place where the search stopped into the
        // test output.
        if (found) {
            EXPECT_EQ(at, c.found);
        }
    }
}

// In a contig the consensus's own codes count as a read's do, and so does every column that its
// rated reads do not confirm: where they disagree, where only one strand covers it, and, when
// the reads carry no confidences at all, every column.
TEST(Navigation, OfInterestInAContigFindsColumnsItsReadsDoNotConfirm)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues(); // low 20, high 40
    const struct {
        const char* name;
        // The first read must be at least as long as the second, because the consensus letters are
        // taken from it for the full length of the contig.
        const char* forwardRead;
        const char* reverseRead;
        bool rated;
        // Written after the consensus has been filled in, so a column can be of interest through
        // its own code even though both reads confirm it. Columns 6 and 7 are used this way.
        std::vector<std::pair<std::int32_t, std::uint8_t>> consensusCodes;
        bool forward;
        std::int32_t start;
        std::int32_t found;
    } cases[] = {
        {"ConfirmedEverywhere", "ACGTACGTAC", "ACGTACGTAC", true, {}, true, 0, -1},
        {"ConfirmedEverywhereBackward", "ACGTACGTAC", "ACGTACGTAC", true, {}, false, 10, -1},
        {"TheReadsDisagree", "ACGTACGTAC", "ACGTTCGTAC", true, {}, true, 0, 4},
        {"TheReadsDisagreeBackward", "ACGTACGTAC", "ACGTTCGTAC", true, {}, false, 10, 4},
        {"OneStrandOnly", "ACGTACGTACGG", "ACGTACGTAC", true, {}, true, 0, 10},
        {"AnAmbiguousConsensusColumn", "ACGTACGTAC", "ACGTACGTAC", true, {{6, 5}}, true, 0, 6},
        {"AFlaggedConsensusColumn", "ACGTACGTAC", "ACGTACGTAC", true, {{7, 8 | 0xC0}}, false, 10, 7},
        {"UnratedReadsConfirmNothing", "ACGTACGTAC", "ACGTACGTAC", false, {}, true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each list has one confidence per letter, so it is sized from its own read: in the
        // one-strand case that makes 12 and 10 values.
        const std::vector<std::uint8_t> good(std::strlen(c.forwardRead), 50), alsoGood(std::strlen(c.reverseRead), 50);
        Item forward = c.rated ? ItemOf(c.forwardRead, 0, good) : ItemOf(c.forwardRead);
        Item reverse = c.rated ? ItemOf(c.reverseRead, 0, alsoGood) : ItemOf(c.reverseRead);
        reverse->GetRecord()->SetComplemented(1);
        Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
        contig->AddChild(forward.Get(), 100000, false);
        contig->AddChild(reverse.Get(), 100000, false);
        (void)contig->GetChildExtent();
        const std::int32_t length = contig->GetData()->GetStoredLength(false);
        // The loop below indexes the first read's letters by column, so a longer contig would run
        // past the string. As an ASSERT it leaves the whole test, and the remaining cases are not
        // run.
        ASSERT_EQ(length, std::int32_t(std::strlen(c.forwardRead)));
        // The consensus is computed before any code is written by hand. Computing it later would
        // replace the codes that the case depends on.
        contig->GetData()->RecomputeConsensus(0, length);
        // The disagreeing column's consensus is the forward read's call, so that only the column
        // test can find it.
        for (std::int32_t column = 0; column < length; ++column)
            contig->WriteBaseCode(column, Encode(std::string(1, c.forwardRead[column]))[0]);
        // These come last because the loop above writes every column. For the flagged case, column
        // 7 gets its mark here and the backward search from 10 has to stop there.
        for (const auto& [column, code] : c.consensusCodes)
            contig->WriteBaseCode(column, code);
        std::int32_t at = -7;
        const bool found = c.forward ? contig->FindNextOfInterest(c.start, at) : contig->FindPreviousOfInterest(c.start, at);
        EXPECT_EQ(found, c.found >= 0);
        if (found) {
            EXPECT_EQ(at, c.found);
        }
    }
}

// Classes follow the confidence limits, except that gaps, edited bases and the value 255 get class
// 0.
TEST(Navigation, QualityClasses)
{
    LegacyPreferenceRecord() = LegacyPreferenceValues();
    Item item = ItemOf("ACGT:A", 0, {255, 40, 20, 30, 50, 50});
    item->WriteBaseCode(5, 1 | 0x80);
    // With limits 20 and 40, the value 40 gives 1, 30 gives 2 and 20 gives 4, so both limits
    // belong to the outer classes. The last two bases both carry 50, yet give 0: one is a gap and
    // the other is edited.
    EXPECT_EQ(item->MakeQualityClasses(0, 6), (std::vector<std::uint8_t>{0, 1, 4, 2, 0, 0}));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->AddChild(ItemOf("ACGT", 0, {1, 2, 3, 4}).Get(), 1, false);
    (void)contig->GetChildExtent();
    // A contig returns no classes even though its read is rated. An unrated read, checked next,
    // also returns an empty list, not a list of zeros.
    EXPECT_TRUE(contig->MakeQualityClasses(0, 4).empty());
    EXPECT_TRUE(ItemOf("ACGT")->MakeQualityClasses(0, 4).empty());
}

TEST(ItemCopy, SubtreesReverseComplementsAndFragmentDuplicates)
{
    Item folder = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    Item contig = Item::Adopt(new CPersistentAlignment(nullptr, 2, false));
    contig->Rename("C", false);
    // The wrapper returned by ItemOf ends with this statement, so the later checks rely on the
    // contig having taken its own hold on what it was given.
    contig->AddChild(ItemOf("ACGTACGT", 0, {1, 2, 3, 4, 5, 6, 7, 8}).Get(), 1, false);
    contig->AddChild(ItemOf("GTACGT", 2).Get(), 2, false);
    (void)contig->GetChildExtent();
    folder->AddChild(contig.Get(), 1, false);

    Item destination = Item::Adopt(new CPersistentAlignment(nullptr, 1, false));
    CPersistentAlignment::CopyItemTo(*folder, *destination);
    ASSERT_EQ(destination->CountChildren(), 1); // the folder gives its content, not itself
    // Children are numbered from 1. The pointer is borrowed from the destination, which stays
    // alive to the end of the test.
    CPersistentAlignment* copied = destination->GetChild(1);
    EXPECT_EQ(copied->GetName(), "C");
    ASSERT_EQ(copied->CountChildren(), 2);
    EXPECT_EQ(Kept(*copied->GetChild(2)->GetData()), "GTACGT");
    EXPECT_EQ(copied->GetChild(2)->GetData()->GetOffset(), 2);
    EXPECT_EQ(contig->CountChildren(), 2);

    // ACG is chosen because its reverse complement CGT differs from the plain reversal GCA and
    // from the plain complement TGC. The reads above would prove little: ACGTACGT is its own
    // reverse complement.
    Item acg = ItemOf("ACG");
    Item reversed = Item::Adopt(acg->MakeReverseComplementCopy(Codes()));
    EXPECT_EQ(Kept(*reversed->GetData()), "CGT");

    Item duplicate = Item::Adopt(contig->GetChild(1)->DuplicateAsFragment());
    EXPECT_EQ(Kept(*duplicate->GetData()), "ACGTACGT");
    EXPECT_EQ(duplicate->GetRecord()->GetConfidenceCount(), 8);
    // The duplicate is made from a read inside a contig but must come out standing alone, with its
    // bases and all eight confidences.
    EXPECT_EQ(duplicate->GetParent(), nullptr);
}

} // namespace

namespace {

// Makes a named item belonging to the given database. Without letters no bases are set, which is
// how folders (kind 1) and contigs (kind 2) are made here; reads (kind 3) pass their letters.
HXCounted<CPersistentAlignment> NewItemIn(CHXNeoDatabase& database, std::int32_t kind, const std::string& name,
                                          const std::string& letters = "")
{
    auto item = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(&database, kind, false));
    item->Rename(name, false);
    if (!letters.empty()) {
        const std::vector<std::uint8_t> codes = ContigTest::Encode(letters);
        item->GetRecord()->SetBases(std::int32_t(codes.size()), codes.data());
        // The trimmed range is set to the full sequence, so later comparisons of the kept bases
        // see every letter.
        item->GetRecord()->SetTrimStart(0);
        item->GetRecord()->SetTrimmedLength(std::int32_t(codes.size()));
    }
    return item;
}

TEST(ImportChildren, CopiesAnotherProjectsItemsBesideWhatIsShown)
{
    // Both databases are declared before the items made in them. Locals are destroyed in reverse
    // order, so the items go first.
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
    // Looking the children up by name keeps the checks independent of the order the import leaves
    // them in.
    std::map<std::string, CPersistentAlignment*> byName;
    for (std::int32_t index = 1; index <= 3; ++index)
        byName[destination->GetChild(index)->GetName()] = destination->GetChild(index);
    // Indexing a map with a missing name would insert a null pointer, which the lines below would
    // dereference, so both names are required first.
    ASSERT_TRUE(byName.count("loose") && byName.count("contig"));
    CPersistentAlignment* loose = byName["loose"];
    // The loose read moves from 20 to 320, its own 20 plus the 300 of the item already shown. The
    // contig, checked further down, keeps its 40.
    EXPECT_EQ(loose->GetRecord()->GetIconLeft(), 320);
    EXPECT_EQ(ContigTest::Kept(*loose->GetData()), "ACGTAC");
    // The copy must belong to the receiving database, not point back into the source project. The
    // same is checked for a read inside the contig, since a nested item could be missed.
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

namespace {

// Copying an item into another project (Save as Template, a script's project copy, Save As in an
// older format) must not mark the unchanged source changed, which would turn Revert on and make
// closing ask to save: the copy stores the source's attributes first, and that write must leave a
// record whose stored text is already the same untouched.
struct CleanCopyCase {
    // Serves as the test's name suffix and as part of its folder name, so it must be unique and
    // made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    bool attributes;
    bool features;
    bool chromatogram;
    // Whether the items' cached state was written into the records before the save, as the
    // project window's Save does; a project made by a script or an import is saved without.
    bool flushed;
    // Whether the project window has looked at the records' attributes before the copy.
    bool attributesRead;
};

// The fixture holds no state. Each case builds its own project on disk, and the parameter alone
// decides what goes into it.
class CopyLeavesTheSourceClean : public testing::TestWithParam<CleanCopyCase> { };

using Data = HXCounted<CPersistentAlignmentData>;

// Walks the tree depth first, a parent before its children, and returns the path of each changed
// record. A path such as root/1/2 means the second read of the first contig. An empty result means
// that no record visited is marked changed.
std::vector<std::string> DirtyRecords(CPersistentAlignmentData& data, const std::string& where)
{
    std::vector<std::string> dirty;
    if (data.GetDBRecord()->IsDirty())
        dirty.push_back(where);
    for (std::int32_t index = 1; index <= data.GetChildCount(); ++index)
        if (CPersistentAlignmentData* child = data.GetChildData(index)) {
            const std::vector<std::string> below = DirtyRecords(*child, where + "/" + std::to_string(index));
            dirty.insert(dirty.end(), below.begin(), below.end());
        }
    return dirty;
}

// Builds and saves a project, opens it again in a new database object, looks at it as a window
// would, and copies its contig twice. The state noted just before the copying is then compared
// with the state after it.
TEST_P(CopyLeavesTheSourceClean, NoRecordOfTheSourceIsMarkedChanged)
{
    const CleanCopyCase& c = GetParam();
    // The process number and the case name keep runs that happen at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rw-clean-copy-" + std::to_string(::getpid()) + "-" + c.name);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "source.rwp").string();
    FSSpec spec{};
    (void)FSSpecFromPOSIXPath(path, &spec);
    {
        auto* project = new CHXNeoDatabase(3);
        HXCounted<CHXNeoDatabase> hold = HXCounted<CHXNeoDatabase>::Adopt(project);
        project->Create();
        auto header = project->NewProjectHeaderRecord();
        header->Store(*project);
        auto root = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 1, true));
        root->GetDBRecord()->SetProjectRoot(true);
        // After reopening, the root is looked up by way of the header, so the header has to be
        // related to it before the save.
        header->AddRelated(RecordRelation::kRootFolder, root->GetDBRecord());
        auto contig = Data::Adopt(CPersistentAlignmentData::NewForKind(project, 2, false));
        root->AddChild(contig.Get(), 1);
        for (const auto& [letters, column] : {std::pair<std::string, std::int32_t>{"ACGTTGCA", 0}, {"TTGCAAC", 4}}) {
            Data read = Fragment(project, letters, column);
            if (c.attributes) {
                read->GetDBRecord()->SetAttributeString("note", "kept as read");
                read->GetDBRecord()->SetAttributeInteger("lane", 3);
            }
            if (c.features) {
                HXCounted<CFeature> feature = read->GetFeatureList()->NewFeature();
                feature->SetName("primer");
                feature->SetStart(1, false);
                feature->SetEnd(4, false);
            }
            if (c.chromatogram) {
                COriginalData& original = *read->GetOrCreateOriginalData();
                original.GetDBRecord()->SetDataKind(DataKind::kChromatogram);
                const std::vector<std::uint8_t> codes = Encode(letters);
                original.WriteBases(codes.data(), std::int32_t(codes.size()));
            }
            contig->AddChild(read.Get(), 100000);
            // Stored after the read has been added to the contig, so that what is written includes
            // the changes made above and its place there.
            if (c.flushed)
                read->Store();
        }
        // The contig's length depends on the reads just added, so it is brought up to date before
        // the contig is stored and the project saved.
        contig->RecomputeContigLength();
        if (c.flushed) {
            root->Store();
            contig->Store();
        }
        ASSERT_TRUE(project->Save(&spec));
        // The handles into the project are emptied before it is closed. The database object itself
        // is let go by its holder at the end of the block, so the reopening below starts afresh
        // from the file.
        contig = Data();
        root = Data();
        header.reset();
        project->Close();
    }

    auto* reopened = new CHXNeoDatabase(3);
    HXCounted<CHXNeoDatabase> holdReopened = HXCounted<CHXNeoDatabase>::Adopt(reopened);
    bool readOnly = false;
    reopened->Open(spec, readOnly, false);
    auto storedHeader = reopened->FindProjectHeaderRecord();
    auto rootRecord = reopened->FindRootAlignmentRecord(*storedHeader);
    // The record is moved into the tree on the next line, so it has to be checked here.
    ASSERT_TRUE(rootRecord);
    auto tree = Data::Adopt(CPersistentAlignmentData::LoadTree(reopened, std::move(rootRecord)));
    auto rootItem = Item::Adopt(CPersistentAlignment::CreateItemForData(tree.Get()));
    // The reads' features and original data are looked at as the project window would.
    for (std::int32_t index = 1; index <= 2; ++index) {
        CPersistentAlignmentData& read = *tree->GetChildData(1)->GetChildData(index);
        if (c.features) {
            ASSERT_EQ(read.GetFeatureList()->GetAllFeatures().size(), 1u);
        }
        if (c.chromatogram) {
            ASSERT_NE(read.GetOriginalData(), nullptr);
        }
        if (c.attributesRead) {
            // A project without attributes is asked for the note as well and must answer with an
            // empty string. Looking up something absent must not mark the record changed either,
            // which the next check covers.
            ASSERT_EQ(read.GetDBRecord()->GetAttributeString("note"), c.attributes ? "kept as read" : "");
        }
    }
    // Separates the causes: a record already marked here was changed by loading or looking, so a
    // mark found later can be put down to the copying.
    ASSERT_TRUE(DirtyRecords(*tree, "root").empty()) << "dirty before the copy";
    // Reading the project's header leaves one object marked in the store already; the copy must
    // add none.
    const std::int32_t dirtyBefore = reopened->GetDatabase()->GetDirtyCount();
    const bool headerDirtyBefore = reopened->GetDatabase()->IsHeaderDirty();

    CHXNeoDatabase destinationBase(3);
    destinationBase.Create();
    auto destination = NewItemIn(destinationBase, 1, "copy");
    // Twice: the first copy has read every attribute the second one stores again.
    CPersistentAlignment::CopyItemTo(*rootItem->GetChild(1), *destination);
    CPersistentAlignment::CopyItemTo(*rootItem->GetChild(1), *destination);

    // Copying a contig adds the contig itself, unlike a folder, which gives its content. Two
    // copies therefore make two children, each with two reads.
    ASSERT_EQ(destination->CountChildren(), 2);
    EXPECT_EQ(destination->GetChild(1)->CountChildren(), 2);
    EXPECT_EQ(Kept(*destination->GetChild(1)->GetChild(2)->GetData()), "TTGCAAC");
    if (c.attributes) {
        EXPECT_EQ(destination->GetChild(1)->GetChild(1)->GetRecord()->GetAttributeString("note"), "kept as read");
    }
    // The result is checked at several levels: the flag of each record with its path, the tree's
    // own summary, and the store's count and header flag. The last two can show a change in an
    // object that the walk over the tree does not visit.
    const std::vector<std::string> dirty = DirtyRecords(*tree, "root");
    EXPECT_TRUE(dirty.empty()) << "changed after the copy: " << testing::PrintToString(dirty);
    EXPECT_FALSE(tree->IsModifiedInTree());
    EXPECT_EQ(reopened->GetDatabase()->GetDirtyCount(), dirtyBefore);
    EXPECT_EQ(reopened->GetDatabase()->IsHeaderDirty(), headerDirtyBefore);

    // These would otherwise live until the function ends, after the project is closed. They are
    // emptied first, then the file is closed, and then its folder is removed.
    destination = Item();
    rootItem = Item();
    tree = Data();
    reopened->Close();
    std::filesystem::remove_all(folder);
}

// The flags stand in the order attributes, features, chromatogram, flushed, attributesRead. Plain
// reads and reads with features are run both flushed and unflushed, and the last case turns
// everything on at once.
INSTANTIATE_TEST_SUITE_P(Sources, CopyLeavesTheSourceClean,
                         testing::Values(CleanCopyCase{"PlainReadsSavedUnflushed", false, false, false, false, false},
                                         CleanCopyCase{"PlainReadsSavedFlushed", false, false, false, true, false},
                                         CleanCopyCase{"AttributesLookedAtOfAProjectSavedUnflushed", false, false, false, false, true},
                                         CleanCopyCase{"ReadsWithAttributes", true, false, false, true, true},
                                         CleanCopyCase{"ReadsWithFeaturesSavedUnflushed", false, true, false, false, false},
                                         CleanCopyCase{"ReadsWithFeatures", false, true, false, true, true},
                                         CleanCopyCase{"ReadsFromChromatogramsSavedUnflushed", false, false, true, false, true},
                                         CleanCopyCase{"Everything", true, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
