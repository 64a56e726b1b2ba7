// Version-1 peak indices and trace positions: the mapping, its failures and repair, and the way
// back for projects of kind 1.
#include "Main/ProjectRecords/TracePositionMapping.h"

#include <gtest/gtest.h>

namespace {

// Exercises the mapping from peak indices to trace positions, the upgrade of stored items built
// around it, and the way back from positions to indices. Most tests use the peak list made here,
// in which index i stands at position 10 * i, so expected values can be read off directly. An
// index of -1 marks a base without a peak. The upgrade tests fill a TracePositionUpgrade, pass it
// to UpgradeTracePositions, and read the positions, notice or flag from the same object.
std::vector<std::uint16_t> PeaksEvery10(std::size_t count)
{
    std::vector<std::uint16_t> peaks;
    for (std::size_t i = 0; i < count; ++i)
        peaks.push_back(static_cast<std::uint16_t>(10 * i));
    return peaks;
}

TEST(MapPeakIndicesToPositions, InterpolatesBetweenValidBases)
{
    // Only peaks 5 and 11 are set. The 60 positions between them are split over three steps of 20,
    // giving 120 and 140; the zero peaks in between must have no influence.
    std::vector<std::uint16_t> peaks(12, 0);
    peaks[5] = 100;
    peaks[11] = 160;
    const auto result = MapPeakIndicesToPositions({5, -1, -1, 11}, &peaks, 1000, false);
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.positions, (std::vector<std::uint16_t>{100, 120, 140, 160}));
}

TEST(MapPeakIndicesToPositions, Cases)
{
    const std::vector<std::uint16_t> peaks = PeaksEvery10(10); // 0, 10, ..., 90
    struct Case {
        const char* name;
        std::vector<std::int16_t> indices;
        bool complemented;
        std::int32_t sampleCount;
        std::int16_t code;
        std::vector<std::uint16_t> positions;
    };
    // With ten peaks the last index is 9, at position 90. Trailing bases after index 8 first take
    // that peak, then go on in steps of 6 to 96 and 102. Leading bases stop at 0 instead of going
    // negative. When complemented, the neighbours of index 5 swap sides: 60 before it and 40 after
    // it. A zero index is an error between two valid ones but accepted at an end.
    const Case cases[] = {
        {"AllValid", {2, 3, 4}, false, 1000, 0, {20, 30, 40}},
        {"LeadingBasesTakeEarlierPeaks", {-1, -1, 3}, false, 1000, 0, {10, 20, 30}},
        {"LeadingBasesStepDownPastTheFirstPeak", {-1, -1, -1, 1}, false, 1000, 0, {0, 0, 0, 10}},
        {"TrailingBasesTakeLaterPeaks", {7, -1, -1}, false, 1000, 0, {70, 80, 90}},
        {"TrailingBasesStepUpPastTheLastPeak", {8, -1, -1, -1}, false, 1000, 0, {80, 90, 96, 102}},
        {"ComplementedWalksTheOtherWay", {-1, 5, -1}, true, 1000, 0, {60, 50, 40}},
        {"ComplementedStepsUpBeforeAndDownAfter", {-1, 9, -1, -1}, true, 1000, 0, {96, 90, 80, 70}},
        {"NoValidIndex", {-1, -1}, false, 1000, TraceMapping::kBadIndex, {}},
        {"ZeroInsideTheSpan", {2, 0, 4}, false, 1000, TraceMapping::kBadIndex, {}},
        {"ZeroAtAnEndIsFine", {0, 1}, false, 1000, 0, {0, 10}},
        {"IndexOutsideThePeaks", {2, 12}, false, 1000, TraceMapping::kPeakIndexOutside, {}},
        {"PeakPastTheTrace", {2, 9}, false, 50, TraceMapping::kPeakPastTrace, {}},
    };
    for (const Case& c : cases) {
        const auto result = MapPeakIndicesToPositions(c.indices, &peaks, c.sampleCount, c.complemented);
        EXPECT_EQ(result.code, c.code) << c.name;
        // The positions are compared only on success; a failing case is checked by its code alone.
        if (c.code == 0) {
            EXPECT_EQ(result.positions, c.positions) << c.name;
        }
    }
    EXPECT_EQ(MapPeakIndicesToPositions({1}, nullptr, 100, false).code, TraceMapping::kNoPeakList);
}

TEST(UpgradeTracePositions, NoTraceSamplesKeepsTheIndexBlob)
{
    const auto peaks = PeaksEvery10(4);
    TracePositionUpgrade upgrade;
    upgrade.indices = {0, 1};
    upgrade.peaks = &peaks;
    // The indices are valid for these peaks, so the zero sample count alone decides the outcome.
    upgrade.sampleCount = 0;
    UpgradeTracePositions(upgrade);
    EXPECT_TRUE(upgrade.keepIndexBlob);
    EXPECT_FALSE(upgrade.positions);
}

TEST(UpgradeTracePositions, AllMissingIndicesTellTheUserAndRepairWhenTheMapIsMade)
{
    const auto peaks = PeaksEvery10(4);
    TracePositionUpgrade unmapped;
    unmapped.indices = {-1, -1, -1};
    unmapped.peaks = &peaks;
    unmapped.sampleCount = 100;
    unmapped.itemName = "read7";
    UpgradeTracePositions(unmapped);
    EXPECT_FALSE(unmapped.positions);
    EXPECT_EQ(unmapped.notice,
              "Fragment(read7): Some original data was bad. Some or all of this fragment may need to be reverted.");

    // The copy carries over the notice of the first run, which is why it is cleared before the
    // second.
    TracePositionUpgrade repaired = unmapped;
    repaired.notice.clear();
    repaired.mapEditedToOriginal = [](std::vector<std::uint16_t>& map) {
        // The outer entries select the peaks at 10 and 30. The middle one, 0xFFFF, has the bits of
        // a 16-bit -1 and gets the position halfway between, 20.
        map = {1, 0xFFFF, 3};
        return true;
    };
    UpgradeTracePositions(repaired);
    ASSERT_TRUE(repaired.positions);
    EXPECT_EQ(*repaired.positions, (std::vector<std::uint16_t>{10, 20, 30}));
    EXPECT_EQ(repaired.notice, "Fragment(read7): Chromatogram anomaly detected and repaired. Please review this fragment.");
}

TEST(UpgradeTracePositions, OtherFailuresNameTheirCode)
{
    const auto peaks = PeaksEvery10(4);
    TracePositionUpgrade upgrade;
    // Index 9 lies beyond the four peaks. The notice then contains the failure's number, so
    // changing that number changes the text users see.
    upgrade.indices = {1, 9};
    upgrade.peaks = &peaks;
    upgrade.sampleCount = 100;
    upgrade.itemName = "r";
    UpgradeTracePositions(upgrade);
    EXPECT_EQ(upgrade.notice, "Fragment(r): Some original data contained an error. Some or all of this fragment may "
                              "need to be reverted. Error(10067)");
}

TEST(RebuildPeakIndices, ExactPeaksOnlyAndTheOtherWayWhenComplemented)
{
    const auto peaks = PeaksEvery10(5); // 0 10 20 30 40
    // Starting at offset 1 skips the 5, and five positions are looked up. 15 falls between two
    // peaks and 50 after the last, so both give -1 rather than the nearest peak.
    EXPECT_EQ(RebuildPeakIndices({5, 10, 15, 20, 40, 50}, 1, 5, peaks, false),
              (std::vector<std::int16_t>{1, -1, 2, 4, -1}));
    EXPECT_EQ(RebuildPeakIndices({40, 30, 25, 10, 0}, 0, 5, peaks, true),
              (std::vector<std::int16_t>{4, 3, -1, 1, 0}));
    // Three results are asked for but only one position exists; the remaining entries are filled
    // with -1.
    EXPECT_EQ(RebuildPeakIndices({10}, 0, 3, peaks, false), (std::vector<std::int16_t>{1, -1, -1}));
}

} // namespace
