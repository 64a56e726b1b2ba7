// The chimera screen: which stretch of each read an overlap record covers (checked against real
// comparisons), the rule that marks a read as a likely chimera, and the engine keeping a chimera
// out of the joins (issue 11: chimeric reads joined two places of the genome into one contig).
#include "Main/Assembly/ChimeraScreen.h"

#include "AssemblyTestSupport.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CAssemblyStatistic.h"
#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <set>

using namespace AssemblyTest;

void PrintTo(const CoveredStretch& stretch, std::ostream* out)
{
    *out << '[' << stretch.start << ", " << stretch.end << ") unmatched " << stretch.unmatchedBases;
}

namespace {

using Item = HXCounted<CPersistentAlignment>;

// ---- the stretches of an overlap record ----

struct StretchCase {
    const char* name;
    std::int16_t algorithm;
    // Each read is genome[start, start + length), reverse-complemented when `reverse`.
    std::int32_t firstStart, firstLength;
    bool firstReverse;
    std::int32_t secondStart, secondLength;
    bool secondReverse;
    CoveredStretch expectedFirst;
    CoveredStretch expectedPartner;
};

class StretchesOfRealOverlaps : public testing::TestWithParam<StretchCase> {};

// The offset and flags come from the comparison itself, so this pins down what they mean.
TEST_P(StretchesOfRealOverlaps, CoverWhereTheReadsShareTheGenome)
{
    const StretchCase& c = GetParam();
    const std::string genome = RandomBases(3000, 11);
    auto cut = [&](std::int32_t start, std::int32_t length, bool reverse) {
        const std::string bases = genome.substr(std::size_t(start), std::size_t(length));
        return reverse ? ReverseComplement(bases) : bases;
    };
    ScratchProject project;
    EngineParameters parameters(c.algorithm);
    Item first = FragmentItem("first", cut(c.firstStart, c.firstLength, c.firstReverse));
    Item second = FragmentItem("second", cut(c.secondStart, c.secondLength, c.secondReverse));
    AssemblyCompare comparison;
    ASSERT_TRUE(comparison.CompareOrientations(*first, *second, nullptr));
    const OverlapRecord& record = comparison.Record();
    const OverlapStretches stretches = StretchesOfOverlap(c.firstLength, c.secondLength, record.offset, record.flags);
    EXPECT_EQ(stretches.first, c.expectedFirst) << "offset " << record.offset << " flags " << int(record.flags);
    EXPECT_EQ(stretches.partner, c.expectedPartner) << "offset " << record.offset << " flags " << int(record.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StretchesOfRealOverlaps,
    testing::Values(
        StretchCase{"FirstStartsRightOfPartner", 0, 400, 600, false, 0, 700, false, {0, 300}, {400, 700}},
        StretchCase{"FirstStartsLeftOfPartner", 0, 0, 700, false, 400, 600, false, {400, 700}, {0, 300}},
        // The partner's stretch is counted along the partner as stored, that is from the other end.
        StretchCase{"PartnerReversed", 0, 0, 700, false, 400, 600, true, {400, 700}, {300, 600}},
        StretchCase{"FirstInsidePartner", 0, 200, 300, false, 0, 800, false, {0, 300}, {200, 500}},
        StretchCase{"PartnerInsideFirstReversed", 0, 0, 800, false, 300, 300, true, {300, 600}, {0, 300}},
        // Only Clean Data turns the first read (flag bit 0).
        StretchCase{"FirstReversedCleanData", 1, 0, 700, true, 400, 600, false, {0, 300}, {0, 300}},
        StretchCase{"BothReversedCleanData", 1, 0, 700, true, 400, 600, true, {0, 300}, {300, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StretchesOfOverlap, ReadsPlacedApartCoverNothing)
{
    for (std::int32_t offset : {300, 500, -500, 2'000'000'000, -2'000'000'000}) {
        const OverlapStretches stretches = StretchesOfOverlap(500, 300, offset, 0);
        EXPECT_EQ(stretches.first.end - stretches.first.start, 0) << offset;
        EXPECT_EQ(stretches.partner.end - stretches.partner.start, 0) << offset;
    }
}

TEST(EstimatedUnmatchedBases, FromTheScoreAndTheOverlapLength)
{
    EXPECT_EQ(EstimatedUnmatchedBases(10000, 450), 0);
    EXPECT_EQ(EstimatedUnmatchedBases(9883, 450), 100); // 117 * 450 / 100 = 526 units at 5.25 a base
    for (std::int32_t outOfRange : {0, -5, 10001})
        EXPECT_EQ(EstimatedUnmatchedBases(outOfRange, 450), 0) << outOfRange;
    EXPECT_EQ(EstimatedUnmatchedBases(9000, 0), 0);
}

// A read whose last 50 bases come from elsewhere still overlaps its neighbour; the score tells
// about how many of the overlap's bases do not belong.
TEST(EstimatedUnmatchedBases, OfAnOverlapRunningIntoAnotherPlace)
{
    const std::string genome = RandomBases(3000, 12);
    ScratchProject project;
    EngineParameters parameters(0);
    Item first = FragmentItem("first", genome.substr(0, 700) + genome.substr(2000, 50));
    Item second = FragmentItem("second", genome.substr(400, 600));
    AssemblyCompare comparison;
    ASSERT_TRUE(comparison.CompareOrientations(*first, *second, nullptr));
    const OverlapStretches stretches = StretchesOfOverlap(750, 600, comparison.Record().offset, comparison.Record().flags);
    EXPECT_NEAR(stretches.first.start, 400, 3);
    EXPECT_NEAR(stretches.first.end, 750, 3);
    EXPECT_NEAR(EstimatedUnmatchedBases(comparison.Record().score, stretches.first.end - stretches.first.start), 50, 20);
}

// ---- the rule ----

struct RuleCase {
    const char* name;
    std::int32_t readLength;
    std::vector<CoveredStretch> stretches;
    bool likelyChimera;
    ChimeraRule rule = {};
};

class ChimeraRuleCases : public testing::TestWithParam<RuleCase> {};

TEST_P(ChimeraRuleCases, MarksOnlyAPointNoOverlapSpansBetweenCoveredSides)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(IsLikelyChimera(c.readLength, c.stretches, c.rule), c.likelyChimera);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChimeraRuleCases,
    testing::Values(
        RuleCase{"NoOverlaps", 800, {}, false},
        RuleCase{"CoveredEndToEnd", 800, {{0, 500}, {300, 800}}, false},
        RuleCase{"TwoSidesMeetingInTheMiddle", 800, {{0, 400}, {400, 800}, {0, 250}, {600, 800}}, true},
        RuleCase{"TwoSidesWithAGapBetween", 800, {{0, 350}, {450, 800}}, true},
        RuleCase{"AContainedOverlapBridgesTheGap", 800, {{0, 350}, {450, 800}, {250, 550}}, false},
        // A read of the first place whose few foreign bases still passed the match test.
        RuleCase{"CrossedByFewerThanTheSpanBases", 800, {{0, 420}, {390, 800}}, true},
        RuleCase{"CrossedByMoreThanTheSpanBases", 800, {{0, 460}, {340, 800}}, false},
        // Overlaps often stop short of the error-rich ends.
        RuleCase{"GapWithinTheMarginOfTheEnd", 800, {{0, 690}, {760, 800}}, false},
        RuleCase{"GapWithinTheMarginOfTheStart", 800, {{0, 60}, {100, 800}}, false},
        RuleCase{"OverlapsOnOneSideOnly", 800, {{0, 300}, {0, 350}, {100, 340}}, false},
        RuleCase{"ShorterThanBothMargins", 280, {{0, 140}, {140, 280}}, false},
        RuleCase{"EmptyStretchesAreNoEvidence", 800, {{0, 350}, {600, 600}}, false},
        RuleCase{"StretchesInAnyOrder", 900, {{700, 900}, {0, 500}, {450, 650}, {100, 300}}, true},
        RuleCase{"UnsortedAndCovered", 900, {{700, 900}, {0, 500}, {400, 800}, {100, 300}}, false},
        RuleCase{"GapNearTheStartPastTheMargin", 800, {{0, 250}, {260, 800}}, true},
        RuleCase{"WiderMarginsLeaveTheGapOut", 800, {{0, 250}, {260, 800}}, false, ChimeraRule{300, 40}},
        RuleCase{"NoSpanBasesAnyGapCounts", 800, {{0, 400}, {402, 800}}, true, ChimeraRule{150, 0}},
        RuleCase{"NoSpanBasesTouchingSidesCount", 800, {{0, 400}, {400, 800}}, false, ChimeraRule{150, 0}},
        // Overlaps whose ends ran into the other place: their scores say so, and they span nothing there.
        RuleCase{"CrossingOverlapsWithUnmatchedBases", 800, {{0, 460, 70}, {340, 800, 70}}, true},
        RuleCase{"UnmatchedBasesOfOneSideOnly", 800, {{0, 460, 70}, {340, 800, 0}}, false},
        RuleCase{"AStretchOfUnmatchedBasesIsNoEvidence", 800, {{0, 350}, {450, 800, 200}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the engine ----

// Reads of 600 bases every 120 bases across genome[from, to), alternating strands.
void AddTiling(ScratchProject& project, ItemList& group, const std::string& genome, std::int32_t from, std::int32_t to,
               const std::string& prefix)
{
    std::vector<SimulatedRead> reads;
    for (std::int32_t start = from, n = 0; start + 600 <= to; start += 120, ++n) {
        SimulatedRead read;
        read.name = prefix + std::to_string(100 + n);
        read.start = start;
        read.length = 600;
        read.reverse = n % 2 == 1;
        const std::string bases = genome.substr(std::size_t(start), 600);
        read.bases = read.reverse ? ReverseComplement(bases) : bases;
        reads.push_back(read);
    }
    for (auto& item : project.Add(reads))
        group.push_back(item);
}

struct ScopedScreens {
    explicit ScopedScreens(bool chimeras)
    {
        AssemblyScreens screens = before;
        screens.chimeras = chimeras;
        SetAssemblyScreens(screens);
    }
    ~ScopedScreens() { SetAssemblyScreens(before); }
    AssemblyScreens before = GetAssemblyScreens();
};

// Reads of two places of a random genome (a... from [0, 3000), b... from [6000, 9000)) and two
// chimeras of both. One joins the end of the first place to the start of the second, where no true
// read continues either place, so nothing but the screen stops the join; the other lies inside both.
ItemList TwoPlacesAndTwoChimeras(ScratchProject& project)
{
    const std::string genome = RandomBases(9000, 23);
    ItemList group;
    AddTiling(project, group, genome, 0, 3000, "a");
    AddTiling(project, group, genome, 6000, 9000, "b");
    const std::string bridging = genome.substr(2700, 300) + genome.substr(6000, 300);
    const std::string inside = genome.substr(1400, 300) + genome.substr(7400, 300);
    for (auto& item : project.Add({{"chimera1", bridging}, {"chimera2", inside}}))
        group.push_back(item);
    return group;
}

std::size_t ReadsIn(const ItemList& group)
{
    std::size_t reads = 0;
    for (auto& item : group)
        reads += item->IsContig() ? std::size_t(item->CountChildren()) : 1;
    return reads;
}

// Issue 11: a chimera of two distant places of the genome was joined with the reads of both, so
// one contig held the two places.
TEST(ChimeraScreen, KeepsAChimeraOfTwoPlacesOutOfTheJoins)
{
    for (bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "screen on" : "screen off");
        ScopedScreens screens(screen);
        ScratchProject project;
        EngineParameters parameters(0);
        AssemblyNotices().clear();
        ItemList group = TwoPlacesAndTwoChimeras(project);
        const std::size_t readCount = group.size();
        auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
        AssembleItems(group, nullptr, *statistic);

        // The places each contig holds, by the first letter of its reads' names.
        bool onePlaceHoldsBoth = false;
        std::size_t readsBack = 0;
        std::set<std::string> unjoined;
        for (auto& item : group) {
            if (!item->IsContig()) {
                ++readsBack;
                unjoined.insert(item->GetName());
                CPersistentAlignment* parent = item->GetParent();
                EXPECT_FALSE(parent && parent->IsContig()) << item->GetName();
                continue;
            }
            std::set<char> places;
            for (std::int32_t c = 1; c <= item->CountChildren(); ++c) {
                ++readsBack;
                const std::string name = item->GetChild(c)->GetName();
                if (name.rfind("chimera", 0) != 0)
                    places.insert(name[0]);
            }
            onePlaceHoldsBoth = onePlaceHoldsBoth || places.size() > 1;
        }
        EXPECT_EQ(readsBack, readCount) << "nothing lost";
        EXPECT_EQ(ReadsIn(group), readCount);
        if (!screen) {
            // Without the screen the fault shows: the chimera pulls the two places together.
            EXPECT_TRUE(onePlaceHoldsBoth);
            EXPECT_EQ(unjoined.count("chimera1"), 0u);
            EXPECT_TRUE(AssemblyNotices().empty());
            continue;
        }
        EXPECT_FALSE(onePlaceHoldsBoth);
        EXPECT_EQ(unjoined, (std::set<std::string>{"chimera1", "chimera2"})) << "the chimeras come back unjoined";
        EXPECT_EQ(group.size(), 4u) << "one contig per place and the chimeras";
        ASSERT_EQ(AssemblyNotices().size(), 1u);
        EXPECT_EQ(AssemblyNotices()[0].rfind("2 reads were left out of the joins because each looks like a chimera", 0), 0u)
            << AssemblyNotices()[0];
    }
}

// The reads set aside come back also when a later pass is cancelled.
TEST(ChimeraScreen, SetAsideReadsComeBackWhenALaterPassIsCancelled)
{
    ScopedScreens screens(true);
    ScratchProject project;
    EngineParameters parameters(0);
    AssemblyNotices().clear();
    ItemList group = TwoPlacesAndTwoChimeras(project);
    const std::size_t readCount = group.size();
    // The screen's notice comes after the first pass's comparisons: the next check cancels.
    SetAssemblyCancelCheck([] { return !AssemblyNotices().empty(); });
    auto statistic = HXCounted<CAssemblyStatistic>::Adopt(new CAssemblyStatistic);
    try {
        AssembleItems(group, nullptr, *statistic);
        ADD_FAILURE() << "no cancel";
    } catch (const CException& error) {
        EXPECT_EQ(error.code, kComparisonCancelled);
    }
    SetAssemblyCancelCheck(nullptr);
    EXPECT_EQ(AssemblyNotices().size(), 1u);
    EXPECT_EQ(ReadsIn(group), readCount);
    std::set<std::string> names;
    for (auto& item : group)
        if (!item->IsContig())
            names.insert(item->GetName());
    EXPECT_EQ(names.count("chimera1") + names.count("chimera2"), 2u);
}

} // namespace
