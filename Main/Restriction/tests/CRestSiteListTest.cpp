// The site list of a restriction map over real items: which list each enzyme of the item's set
// lands in, where the set comes from, and the user's cancel.
#include "Main/Restriction/CRestSiteList.h"
#include "Main/Restriction/tests/RestrictionTestSupport.h"

#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/Events.h"
#include "Platform/PlatformReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fragment item holding the letters, all kept, with the enzyme set when one is given.
std::vector<std::string> MappedNames(const CRestSiteList& list)
{
    // Names are copied in the list's own order, so the comparisons below check the order of the
    // entries as well as which enzymes are there.
    std::vector<std::string> names;
    for (const RestSiteEntry& entry : list.Entries())
        names.emplace_back(entry.name);
    return names;
}

// Each test starts with a fresh platform, a virtual clock at 100 and cancel polling reset, so an
// Escape or a poll time from an earlier test can't stop a Recompute here.
class CRestSiteListTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::ResetPlatformForTests();
        Platform::UseVirtualClock(100);
        ResetCancelPolling();
    }
    void TearDown() override { Platform::ResetPlatformForTests(); }

    // googletest builds a new fixture for each test, so enzymes selected in one test don't reach
    // the next. As a member it also outlives the lists made in the test bodies.
    CRestEnzMgr manager;
};

// GAATTC once, CTGCAG nowhere, AGCT twice, and HindIII's AAGCTT once.
const std::string kSequence = "TTGAATTCAAAGCTTAAAAGCTAAA";

TEST_F(CRestSiteListTest, FilesEachEnzymeOfTheStoredSetByItsCuts)
{
    // The five names cover each outcome: two cut once, AluI cuts twice, PstI has no site and one
    // name is unknown. The odd case of pstI shows that lookup ignores case.
    const EnzymeSet set{{"EcoRI", "NoSuchEnz", "pstI", "AluI", "HindIII"}, true};
    auto item = ItemOf(kSequence, &set);
    CRestSiteList list(item.Get(), kUniqueCutters, manager);
    EXPECT_EQ(list.Recompute(), 0);
    EXPECT_EQ(MappedNames(list), (std::vector<std::string>{"ECORI", "HINDIII"}));
    // A position is the cut, not the start of the site: GAATTC starts at 2 and is cut after the G,
    // giving 3. AAGCTT starts at 9 and is cut after the first A, giving 10.
    EXPECT_EQ(*list.Entries()[0].positions, std::vector<std::int32_t>{3});
    EXPECT_EQ(*list.Entries()[1].positions, std::vector<std::int32_t>{10});
    // Names as the item's set holds them (its record keeps them upper-cased); the unknown name is
    // in no list.
    EXPECT_EQ(list.NonCutters().names, std::vector<std::string>{"PSTI"});
    // AluI does cut, but twice, so a list of unique cutters files it here and not among the
    // non-cutters.
    EXPECT_EQ(list.NotMapped().names, std::vector<std::string>{"ALUI"});
    EXPECT_FALSE(list.Aborted());

    // New classes show only after another Recompute, which files all the enzymes again. AluI now
    // comes between the other two, as it does in the set.
    list.SetCutterClasses(kAllCutterClasses);
    list.Recompute();
    EXPECT_EQ(MappedNames(list), (std::vector<std::string>{"ECORI", "ALUI", "HINDIII"}));
    EXPECT_TRUE(list.NotMapped().names.empty());

    // With no class wanted, each enzyme that cuts moves to the not-mapped list.
    list.SetCutterClasses(0);
    list.Recompute();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.NotMapped().names, (std::vector<std::string>{"ECORI", "ALUI", "HINDIII"}));
}

TEST_F(CRestSiteListTest, WithoutAStoredSetTheManagersSelectionIsUsed)
{
    auto item = ItemOf(kSequence);
    EXPECT_FALSE(item->GetRecord()->GetEnzymeSelection().present);
    const EnzymeSet fromManager = GetEnzymeSetForAlignment(item.Get(), manager);
    EXPECT_TRUE(fromManager.present);
    EXPECT_EQ(fromManager.names.size(), 20u);

    // Selected as HindIII, EcoRI but listed the other way round: the order of this selection
    // doesn't carry over.
    manager.SelectEnzymes(EnzymeSet{{"HindIII", "EcoRI"}, true});
    CRestSiteList list(item.Get(), kAllCutterClasses, manager);
    list.Recompute();
    EXPECT_EQ(MappedNames(list), (std::vector<std::string>{"ECORI", "HINDIII"}));
}

TEST_F(CRestSiteListTest, ItemsShorterThanFourBasesListNothing)
{
    const EnzymeSet set{{"EcoRI", "AluI"}, true};
    // Below four bases even the non-cutters stay empty, though EcoRI can't cut any of these
    // strings.
    for (const std::string letters : {"", "A", "AGC"}) {
        auto item = ItemOf(letters, &set);
        CRestSiteList list(item.Get(), kAllCutterClasses, manager);
        list.Recompute();
        EXPECT_TRUE(list.Entries().empty()) << letters;
        EXPECT_TRUE(list.NonCutters().names.empty()) << letters;
        EXPECT_TRUE(list.NotMapped().names.empty()) << letters;
    }
    // Four bases are enough to scan: AGCT is one whole AluI site, while EcoRI's six-letter site
    // can't fit and makes it a non-cutter.
    auto four = ItemOf("AGCT", &set);
    CRestSiteList list(four.Get(), kAllCutterClasses, manager);
    list.Recompute();
    EXPECT_EQ(MappedNames(list), std::vector<std::string>{"ALUI"});
    EXPECT_EQ(list.NonCutters().names, std::vector<std::string>{"ECORI"});
}

TEST_F(CRestSiteListTest, EscapeStopsAfterTheCurrentEnzymeAndTheNextRecomputeStartsClean)
{
    const EnzymeSet set{{"EcoRI", "HindIII", "AluI"}, true};
    auto item = ItemOf(kSequence, &set);
    CRestSiteList list(item.Get(), kAllCutterClasses, manager);
    // The key is queued before Recompute, which finds it while working. EcoRI is already filed by
    // then and stays in the list.
    EventRecord escape{};
    escape.what = keyDown;
    escape.message = 0x1B;
    ASSERT_EQ(Platform::PostEventRecord(escape), noErr);
    list.Recompute();
    EXPECT_TRUE(list.Aborted());
    EXPECT_EQ(MappedNames(list), std::vector<std::string>{"ECORI"});

    // The clock moves on before the second run. Three entries, not four, show that the EcoRI entry
    // of the stopped run was cleared first.
    Platform::AdvanceVirtualClock(20);
    list.Recompute();
    EXPECT_FALSE(list.Aborted());
    EXPECT_EQ(list.Entries().size(), 3u);
}

// Positions count from the first kept base: trimmed ends are not scanned.
TEST_F(CRestSiteListTest, OnlyTheKeptBasesAreScanned)
{
    const EnzymeSet set{{"EcoRI", "HindIII"}, true};
    auto item = ItemOf("AAGCTTGAATTCAAGCTT", &set);
    // The kept bases are 3 to 12, CTTGAATTCA. Both AAGCTT sites lose letters to the trim, and
    // EcoRI's cut at 7 in the full sequence becomes 7 - 3 = 4.
    item->GetRecord()->SetTrimStart(3);
    item->GetRecord()->SetTrimmedLength(10);
    RestEnzEntry ecoRI;
    ASSERT_GE(manager.FindEnzyme("EcoRI", &ecoRI), 0);
    RestSiteEntry found;
    std::int32_t count = 0;
    ASSERT_TRUE(FindCutSites(item.Get(), ecoRI, kAllCutterClasses, &found, &count));
    EXPECT_EQ(*found.positions, std::vector<std::int32_t>{4});

    CRestSiteList list(item.Get(), kAllCutterClasses, manager);
    list.Recompute();
    EXPECT_EQ(MappedNames(list), std::vector<std::string>{"ECORI"});
    EXPECT_EQ(list.NonCutters().names, std::vector<std::string>{"HINDIII"});
}

TEST_F(CRestSiteListTest, TheListKeepsItsItemAlive)
{
    auto item = ItemOf(kSequence);
    CPersistentAlignment* raw = item.Get();
    auto list = std::make_unique<CRestSiteList>(raw, kAllCutterClasses, manager);
    // This drops the test's own reference, so the Recompute below works only if the list holds one
    // itself.
    item = HXCounted<CPersistentAlignment>();
    EXPECT_EQ(list->Item(), raw);
    list->Recompute();
    EXPECT_FALSE(list->Entries().empty());
}

} // namespace
