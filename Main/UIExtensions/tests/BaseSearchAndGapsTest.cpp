// Base pattern searches, large-gap runs, the default trim criteria and the enzyme name order.
#include "Main/UIExtensions/LargeGapScanner.h"
#include "Main/UIExtensions/MultiPhaseTrimEndsSettings.h"
#include "Main/UIExtensions/SearchPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Checks four independent helpers on plain data, without a window or platform. A base is one bit
// for each nucleotide, so N (15) is all four together, an ambiguity is the OR of its bases, and a
// gap has a bit of its own. SetSearchPattern stores pattern, length and mask for the searches that
// follow, so each search test sets its pattern first. Fragment builds gapped data for the
// large-gap scanners, while the trim settings are checked byte by byte and enzyme names through
// sorting.
constexpr std::uint8_t A = 1, C = 2, G = 4, T = 8, N = 15, Gap = 16;

TEST(BasePatternSearch, MaskedExactMatchIgnoresGapAndFlagBits)
{
    const std::uint8_t pattern[] = {C, G};
    const std::uint8_t data[] = {A, C | 0x40, G | 0x80, T};
    // Under 0x0F the flag bits drop out: 0x42 becomes 2, which is C, and the match starts at 1.
    // Under 0xFF, 0x42 is no longer 2 and nothing matches.
    SetSearchPattern(pattern, 2, 0x0F);
    EXPECT_EQ(FindSearchPattern(data, 4), 1);
    SetSearchPattern(pattern, 2, 0xFF);
    EXPECT_EQ(FindSearchPattern(data, 4), -1);
}

TEST(BasePatternSearch, OverlappingAgainstContainedAmbiguities)
{
    // Overlapping needs one shared bit, contained needs the data's bits to lie within the
    // pattern's. A and N share a bit, but N (15) does not fit in A (1); the other way round, A
    // fits in N.
    const std::uint8_t patternA[] = {A};
    const std::uint8_t dataN[] = {N};
    SetSearchPattern(patternA, 1, 0x0F);
    EXPECT_EQ(FindOverlappingPattern(dataN, 1), 0);
    EXPECT_EQ(FindContainedPattern(dataN, 1), -1);

    const std::uint8_t patternN[] = {N};
    const std::uint8_t dataA[] = {A};
    SetSearchPattern(patternN, 1, 0x0F);
    EXPECT_EQ(FindOverlappingPattern(dataA, 1), 0);
    EXPECT_EQ(FindContainedPattern(dataA, 1), 0);
}

TEST(BasePatternSearch, BackwardFindsTheRightmostAndNeverReadsPastTheEnd)
{
    const std::uint8_t pattern[] = {A, C};
    const std::uint8_t data[] = {A, C, G, A, C, T};
    SetSearchPattern(pattern, 2, 0x0F);
    EXPECT_EQ(FindOverlappingPatternBackward(data, 6), 3);
    // With 4 bases the A at index 3 has no room for its C, though the array goes on, so the match
    // at 0 is the answer.
    EXPECT_EQ(FindOverlappingPatternBackward(data, 4), 0);
    // A pattern of 7 against 6 bases cannot fit, so the answer is -1.
    const std::uint8_t longPattern[] = {A, C, G, A, C, T, A};
    SetSearchPattern(longPattern, 7, 0x0F);
    EXPECT_EQ(FindOverlappingPatternBackward(data, 6), -1);
}

TEST(BasePatternSearch, AllContainedMatchesUpToTheMaximum)
{
    const std::uint8_t pattern[] = {A | G}; // R
    const std::uint8_t data[] = {A, C, G, T, A};
    SetSearchPattern(pattern, 1, 0x0F);
    std::int32_t starts[3] = {-1, -1, -1};
    // count goes in as the maximum and comes back as the number found. The matches are at 0, 2 and
    // 4; with a maximum of 2 the third is not stored and starts[2] keeps its -1.
    std::int32_t count = 2;
    FindAllContainedPatterns(data, 5, starts, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(starts[1], 2);
    EXPECT_EQ(starts[2], -1);
    count = 10;
    // A null array asks for the count alone, here all 3 matches.
    FindAllContainedPatterns(data, 5, nullptr, &count);
    EXPECT_EQ(count, 3);
    count = 0;
    FindAllContainedPatterns(data, 5, starts, &count);
    EXPECT_EQ(count, 0);
}

// "b" for a base, "-" for a gap.
LargeGapFragment Fragment(std::int32_t offset, const std::string& codes, int* reads = nullptr)
{
    std::vector<std::uint8_t> bases;
    for (char c : codes)
        bases.push_back(c == '-' ? Gap : A);
    // The reader holds its own copy of the bases, so it outlives this call. It counts into the
    // caller's variable, which must live as long as the reader.
    return {offset, std::int32_t(bases.size()), [bases, reads] {
                if (reads)
                    ++*reads;
                return bases;
            }};
}

TEST(LargeGaps, NineGapsAreBasesTenAreALargeGap)
{
    LargeGapScanner nine(Fragment(0, "bbb---------bbb"));
    // Starts at a value that is not a state, so a query that failed to write it would be noticed.
    std::int32_t state = -1;
    for (std::int32_t p = 0; p < 15; ++p) {
        QueryLargeGap(&nine, p, &state);
        EXPECT_EQ(state, 1) << p;
    }

    // Bases lie at 100 to 102, the ten gaps at 103 to 112 and bases at 113 to 115; the fragment
    // ends at 116.
    LargeGapScanner ten(Fragment(100, "bbb----------bbb"));
    // The result is the next position where the state changes. Before the fragment that is its
    // start, and the state is 0, as it is inside a large gap.
    EXPECT_EQ(QueryLargeGap(&ten, 50, &state), 100);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(QueryLargeGap(&ten, 101, &state), 103);
    EXPECT_EQ(state, 1);
    for (std::int32_t p = 103; p < 113; ++p) {
        EXPECT_EQ(QueryLargeGap(&ten, p, &state), 113) << p;
        EXPECT_EQ(state, 0) << p;
    }
    EXPECT_EQ(QueryLargeGap(&ten, 113, &state), 116);
    EXPECT_EQ(state, 1);
    // Past the end nothing changes again, which INT32_MAX stands for.
    EXPECT_EQ(QueryLargeGap(&ten, 116, &state), INT32_MAX);
    EXPECT_EQ(state, 0);
}

TEST(LargeGaps, AWalkReadsOncePerChangeOfState)
{
    int reads = 0;
    LargeGapScannerSet set;
    // The first fragment has bases to 39, a large gap from 40 to 59 and bases to 99; the second
    // covers 30 to 39. A walk therefore needs to stop only at 0, 30, 40 and 60.
    InitLargeGapScanners(&set, {Fragment(0, std::string(40, 'b') + std::string(20, '-') + std::string(40, 'b'), &reads),
                                Fragment(30, std::string(10, 'b'))});
    std::vector<std::int32_t> states;
    std::int32_t p = 0;
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> changes;
    while (p < 100) {
        const std::int32_t next = QueryLargeGaps(&set, p, &states);
        changes.emplace_back(p, states);
        // min keeps an INT32_MAX answer within the walk, and p + 1 makes sure the loop moves on
        // whatever comes back.
        p = std::max(p + 1, std::min(next, 100));
    }
    // Only the first fragment is given the counter. One read for each of the 100 positions would
    // go far past this limit.
    EXPECT_LE(reads, 6);
    // At 45 the first fragment is inside its large gap, the second has ended.
    std::vector<std::int32_t> at45;
    QueryLargeGaps(&set, 45, &at45);
    EXPECT_EQ(at45, (std::vector<std::int32_t>{0, 0}));
    std::vector<std::int32_t> at35;
    QueryLargeGaps(&set, 35, &at35);
    EXPECT_EQ(at35, (std::vector<std::int32_t>{1, 1}));
    DestroyLargeGapScanners(&set);
    EXPECT_TRUE(set.scanners.empty());
}

TEST(TrimDefaults, OnlyPhaseOneIsEnabled)
{
    MultiPhaseTrimEndsSettings settings;
    // Filled with a value that no default uses, so a byte that Init leaves unwritten cannot pass
    // for a zero.
    std::memset(&settings, 0xAB, sizeof settings);
    InitMultiPhaseTrimEndsSettings(&settings);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&settings);
    const auto int32At = [&](std::size_t offset) {
        std::int32_t value;
        // Copied bytewise because offsets such as 2 and 18 are not multiples of 4, where reading
        // through an int32 pointer would be undefined.
        std::memcpy(&value, bytes + offset, 4);
        return value;
    };
    // Offsets within one phase, which takes 92 bytes; the flag at 6 of the second phase is byte 98
    // of the settings.
    const std::size_t flagOffsets[] = {0, 1, 6, 16, 30, 36, 46, 60, 70, 84, 90};
    const std::uint8_t phaseOneFlags[] = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1};
    const struct {
        std::size_t offset;
        std::int32_t value;
    } numbers[] = {{2, 3},   {8, 25},   {12, 3},  {18, 25}, {22, 3},  {26, 25}, {32, 0},
                   {38, 20}, {42, 25},  {48, 100}, {52, 25}, {56, 3},  {62, 25}, {66, 3},
                   {72, 25}, {76, 3},   {80, 25}, {86, 0}};
    for (std::size_t phase = 0; phase < 5; ++phase) {
        const std::size_t base = phase * 92;
        for (std::size_t k = 0; k < std::size(flagOffsets); ++k) {
            // The first phase must match the table, while the flags of the other four are all 0.
            EXPECT_EQ(bytes[base + flagOffsets[k]], phase == 0 ? phaseOneFlags[k] : 0)
                << "phase " << phase + 1 << " flag at " << flagOffsets[k];
        }
        // The numbers are the same in all five phases, so a phase that is off still carries usable
        // defaults.
        for (const auto& n : numbers)
            EXPECT_EQ(int32At(base + n.offset), n.value) << "phase " << phase + 1 << " at " << n.offset;
        // Each of these bytes follows a flag and belongs to no field checked above; Init must
        // clear them as well.
        for (std::size_t pad : {7, 17, 31, 37, 47, 61, 71, 85, 91})
            EXPECT_EQ(bytes[base + pad], 0);
    }
}

TEST(EnzymeNames, OrderIgnoresLetterCase)
{
    EXPECT_TRUE(NameLess("EcoRI", "ecorv"));
    // Neither spelling is less than the other, so sorting and searching treat them as the same
    // name.
    EXPECT_FALSE(NameLess("ECORI", "ecori"));
    EXPECT_FALSE(NameLess("ecori", "ECORI"));
    // A name that is the beginning of another comes first.
    EXPECT_TRUE(NameLess("Bam", "BamHI"));
    std::vector<const char*> names = {"XhoI", "bamHI", "EcoRI", "AluI"};
    std::sort(names.begin(), names.end(), NameLess);
    // The order is AluI, bamHI, EcoRI, XhoI. By character codes the small b would put bamHI last.
    EXPECT_STREQ(names[1], "bamHI");
    // Works only because the names were sorted with the same comparison; "ECORI" finds "EcoRI".
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "ECORI", NameLess));
}

} // namespace
