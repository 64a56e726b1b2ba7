// The fast band (vector rows, 32-bit costs for short sequences) and the direct word look-up of the
// diagonal finder against plain forms written cell by cell and word pair by word pair from the
// rules, on pairs with substitutions, indels, Ns and gaps, so that a speed-up cannot change an
// alignment or a diagonal.
#include "Main/Assembly/OverlapScoring.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/BaseCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace AssemblyTest;

namespace {

struct PlainCell {
    std::int64_t cost = 0;
    std::int64_t s1Gaps = 0;
    std::int64_t s2Gaps = 0;
};

// The band as a full table of cells: row j, diagonal d; a cell outside the valid ones reads empty.
BandAlignment PlainBand(std::int32_t centre, std::int32_t halfWidth, const std::vector<std::uint8_t>& s1,
                        const std::vector<std::uint8_t>& s2, std::int32_t minimumOverlap)
{
    const std::int32_t l1 = std::int32_t(s1.size());
    const std::int32_t l2 = std::int32_t(s2.size());
    minimumOverlap = std::max(minimumOverlap, 1);
    const std::int32_t g = std::max(centre - halfWidth, 1 - l2);
    const std::int32_t h = std::min(l1 - 1, centre + halfWidth);
    if (g > h)
        return {};
    const std::int32_t firstRow = std::max(0, -h);
    const std::int32_t lastRow = std::min(l2 - 1, l1 - 1 - g);
    std::map<std::pair<std::int32_t, std::int32_t>, PlainCell> cells;
    auto valid = [&](std::int32_t j, std::int32_t d) {
        return j >= firstRow && j <= lastRow && d >= g && d <= h && j + d >= 0 && j + d <= l1 - 1;
    };
    auto at = [&](std::int32_t j, std::int32_t d) { return valid(j, d) ? cells[{j, d}] : PlainCell{}; };
    for (std::int32_t j = firstRow; j <= lastRow; ++j) {
        const std::int32_t row = j - firstRow;
        const std::int32_t lowest = std::max(g, -j);
        const std::int32_t highest = std::min(h, l1 - 1 - j);
        for (std::int32_t d = lowest; d <= highest; ++d) {
            const bool diagonal = row > 0;
            const bool skipS2 = row >= 2 && d < highest;
            const bool skipS1 = row >= 1 && d > lowest;
            PlainCell cell;
            if (diagonal)
                cell = at(j - 1, d);
            if (skipS2) {
                const PlainCell from = at(j - 2, d + 1);
                if (from.cost + OverlapCost::kGapUnits < cell.cost)
                    cell = {from.cost + OverlapCost::kGapStep, from.s1Gaps + 1, from.s2Gaps};
            }
            if (skipS1) {
                const PlainCell from = at(j - 1, d - 1);
                if (from.cost + OverlapCost::kGapUnits < cell.cost)
                    cell = {from.cost + OverlapCost::kGapStep, from.s1Gaps, from.s2Gaps + 1};
            }
            cell.cost += OverlapCost::Cost(s2[std::size_t(j)], s1[std::size_t(j + d)]);
            cells[{j, d}] = cell;
        }
    }
    BandAlignment result;
    double best = 0;
    const std::int32_t shorter = std::min(l1, l2);
    for (std::int32_t d = g; d <= h; ++d) {
        // The diagonal's last valid cell: where S2 or S1 runs out.
        const std::int32_t lastJ = std::min(lastRow, l1 - 1 - d);
        if (!valid(lastJ, d))
            continue;
        const std::int32_t overlap = std::min(d <= 0 ? l2 + d : l1 - d, shorter);
        if (overlap < minimumOverlap)
            continue;
        const PlainCell cell = cells[{lastJ, d}];
        const double score = 10000.0 - 100.0 * double(cell.cost >> 13) / double(overlap);
        if (score > best) {
            best = score;
            result.offset = d + std::int32_t(cell.s1Gaps - cell.s2Gaps);
            result.overlap = overlap;
            result.gaps = std::int32_t(cell.s1Gaps + cell.s2Gaps);
            result.mismatches =
                std::int32_t((cell.cost - std::int64_t(result.gaps) * OverlapCost::kGapUnits) / OverlapCost::kMismatch);
            result.score = std::int32_t(score);
        }
    }
    return result;
}

// A copy of `text` with substitutions, single-base insertions and deletions, and Ns.
std::string Mutate(const std::string& text, std::mt19937& random, int perThousand)
{
    std::string out;
    for (char c : text) {
        const int roll = int(random() % 1000);
        if (roll < perThousand / 4)
            continue; // deleted
        if (roll < perThousand / 2)
            out.push_back("ACGT"[random() % 4]); // inserted before
        if (roll < perThousand)
            c = roll % 5 == 0 ? 'N' : "ACGT"[random() % 4];
        out.push_back(c);
    }
    return out;
}

// The densest window of seven diagonals over a histogram as the finder fills it, every window in
// turn by densities computed and compared as doubles: the first densest wins.
struct PlainWindow {
    std::int32_t centre = -1;
    std::int32_t density = 0;
};
PlainWindow PlainDensestWindow(const std::vector<std::int32_t>& histogram, std::int32_t l1, std::int32_t l2)
{
    double best = 0;
    PlainWindow window;
    if (l1 + l2 <= 10)
        return window;
    for (std::int32_t centre = 4 - l2; centre <= l1 - 7; ++centre) {
        std::int64_t sum = 0;
        for (std::int32_t d = centre - 3; d <= centre + 3; ++d)
            sum += histogram[std::size_t(d + l2 - 1)];
        std::int64_t overlap = centre + 3 < 0 ? std::min(l2 + centre, l1) : std::min(l1 - centre, l2);
        overlap = std::max<std::int64_t>(overlap, 1);
        const std::int64_t hits = overlap < 15 ? histogram[std::size_t(centre - 3 + l2 - 1)] : sum;
        const double value = 1000.0 * double(hits) / double(overlap);
        if (value > best) {
            best = value;
            window.centre = centre;
        }
    }
    window.density = std::int32_t(best);
    return window;
}

// What the finder makes of S2 against an index of S1: the histogram of their shared words over the
// diagonals, and the densest window's centre and density.
struct FoundDiagonal {
    std::vector<std::int32_t> histogram;
    std::int32_t diagonal = 0;
    std::int32_t density = 0;
};
FoundDiagonal FindDiagonalOf(const std::vector<std::uint8_t>& s1, const std::vector<std::uint8_t>& s2,
                             const std::string& what)
{
    FoundDiagonal found;
    WordIndex index;
    EXPECT_EQ(index.Build(s1.data(), std::int32_t(s1.size()), &s1, false), 0) << what;
    EXPECT_EQ(index.FindDiagonal(s2.data(), std::int32_t(s2.size()), found.diagonal, found.density, found.histogram), 0)
        << what;
    return found;
}

// Whether the plain band's overlap passes the match test; a fast band must then answer it field for
// field, and otherwise give up (answer nothing).
bool ExpectDecidedAsPlain(const BandAlignment& plain, const BandAlignment& fast, std::int64_t percentage,
                          const std::string& what)
{
    const std::int64_t total = plain.gaps + plain.overlap;
    const bool plainPasses = total != 0 && 100 * (total - plain.gaps - plain.mismatches) / total >= percentage;
    if (!plainPasses) {
        EXPECT_TRUE(fast.score == 0 && fast.overlap == 0 && fast.gaps == 0) << what;
        return false;
    }
    EXPECT_EQ(fast.offset, plain.offset) << what;
    EXPECT_EQ(fast.overlap, plain.overlap) << what;
    EXPECT_EQ(fast.score, plain.score) << what;
    EXPECT_EQ(fast.gaps, plain.gaps) << what;
    EXPECT_EQ(fast.mismatches, plain.mismatches) << what;
    return true;
}

TEST(OverlapFastPath, BandMatchesThePlainTable)
{
    std::mt19937 random(20261217);
    struct Case {
        const char* name;
        std::size_t length;
        std::int32_t shift;
        std::int32_t halfWidth;
        int errorsPerThousand;
        bool withGaps;
        // A short-period repeat instead of random bases: its paths tie in cost with different splits
        // of their gaps between the two sequences, and so with different offsets, which only the
        // order in which a cell weighs its predecessors decides.
        const char* repeatUnit = nullptr;
    } cases[] = {
        {"clean overlap", 300, 120, 100, 0, false},
        {"noisy overlap", 500, 200, 100, 60, false},
        {"S2 begins first", 400, -150, 100, 40, false},
        {"narrow band of the edit mapping", 250, 10, 25, 30, false},
        {"gap codes in both", 300, 90, 100, 40, true},
        {"band wider than S2", 60, 20, 100, 80, false},
        {"unrelated", 350, 0, 100, 1000, false},
        {"dinucleotide repeat with indels", 300, 60, 100, 80, false, "AC"},
        {"triplet repeat, S2 first", 300, -90, 100, 80, false, "CAG"},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 4; ++round) {
            std::string genome = RandomBases(c.length * 2, unsigned(random()));
            if (c.repeatUnit) {
                const std::string unit = c.repeatUnit;
                for (std::size_t i = 0; i < genome.size(); ++i)
                    genome[i] = random() % 50 == 0 ? genome[i] : unit[i % unit.size()];
            }
            const std::size_t start2 = std::size_t(std::max(c.shift, 0));
            std::string a = genome.substr(std::size_t(std::max(-c.shift, 0)), c.length);
            std::string b = Mutate(genome.substr(start2, c.length), random, c.errorsPerThousand);
            if (c.withGaps)
                for (std::size_t i = 7; i < a.size(); i += 37)
                    a[i] = '-';
            auto codes = [](const std::string& letters) {
                std::vector<std::uint8_t> out;
                for (char l : letters)
                    out.push_back(l == '-' ? BaseCode::kGap : Codes(std::string(1, l))[0]);
                return out;
            };
            const auto s1 = codes(a);
            const auto s2 = codes(b);
            const std::int32_t centre = std::max(c.shift, 0) - std::max(-c.shift, 0) + int(random() % 7) - 3;
            const BandAlignment fast = AlignOverlapInBand(centre, c.halfWidth, s1.data(), std::int32_t(s1.size()),
                                                          s2.data(), std::int32_t(s2.size()), 20);
            const BandAlignment plain = PlainBand(centre, c.halfWidth, s1, s2, 20);
            const std::string what = std::string(c.name) + " round " + std::to_string(round);
            EXPECT_EQ(fast.offset, plain.offset) << what;
            EXPECT_EQ(fast.overlap, plain.overlap) << what;
            EXPECT_EQ(fast.score, plain.score) << what;
            EXPECT_EQ(fast.gaps, plain.gaps) << what;
            EXPECT_EQ(fast.mismatches, plain.mismatches) << what;
        }
    }
}

// S2 begins inside a tandem repeat of S1 that it holds fewer copies of, so that its start can be
// placed a part of a repeat unit to either side of the diagonal the rest lies on, the gaps taken
// in S1 on one side and in S2 on the other, at the same cost: the offset then depends on the order
// in which each cell weighs its predecessors alone, which the fast band must keep.
TEST(OverlapFastPath, TiedPathsAcrossARepeatTakeThePlainBandsOffset)
{
    std::mt19937 random(20261228);
    struct Case {
        const char* name;
        const char* unit;
        int s1Copies;
        int s2Copies;
        const char* tailOfS1Repeat; // the start of a unit that ends S1's repeat
    } cases[] = {
        {"four-base unit", "ACGT", 10, 5, "AC"},
        {"four-base unit, whole copies", "ACGT", 9, 4, ""},
        {"three-base unit", "CAG", 12, 6, "C"},
        {"two-base unit", "AC", 15, 8, "A"},
        {"six-base unit", "AACGTT", 6, 3, "AAC"},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 6; ++round) {
            std::string s1Repeat;
            for (int k = 0; k < c.s1Copies; ++k)
                s1Repeat += c.unit;
            s1Repeat += c.tailOfS1Repeat;
            std::string s2Repeat;
            for (int k = 0; k < c.s2Copies; ++k)
                s2Repeat += c.unit;
            const std::string head = RandomBases(std::size_t(60 + 20 * round), unsigned(random()));
            const std::string tail = RandomBases(std::size_t(150 + 10 * round), unsigned(random()));
            const std::vector<std::uint8_t> s1 = Codes(head + s1Repeat + tail);
            const std::vector<std::uint8_t> s2 = Codes(s2Repeat + tail.substr(0, tail.size() - std::size_t(round)));
            // The diagonal the tails lie on.
            const std::int32_t tailDiagonal = std::int32_t(head.size() + s1Repeat.size() - s2Repeat.size());
            for (const std::int32_t centre : {tailDiagonal, tailDiagonal + 5}) {
                const BandAlignment fast = AlignOverlapInBand(centre, 100, s1.data(), std::int32_t(s1.size()),
                                                              s2.data(), std::int32_t(s2.size()), 20);
                const BandAlignment plain = PlainBand(centre, 100, s1, s2, 20);
                const std::string what = std::string(c.name) + " round " + std::to_string(round) + " centre " +
                                         std::to_string(centre - tailDiagonal);
                EXPECT_EQ(fast.offset, plain.offset) << what;
                EXPECT_EQ(fast.overlap, plain.overlap) << what;
                EXPECT_EQ(fast.score, plain.score) << what;
                EXPECT_EQ(fast.gaps, plain.gaps) << what;
                EXPECT_EQ(fast.mismatches, plain.mismatches) << what;
            }
        }
    }
}

TEST(OverlapFastPath, BandCostRowsFollowTheFirstSequenceNotItsAddress)
{
    // The band keeps the cost rows of its first sequence for the next comparison; a first sequence
    // changed in place (same buffer, same length, other bases) must not be scored with the old
    // rows. Each round rewrites S1 where it stands and aligns it with a second sequence at another
    // place, so stale rows would misplace or misscore the overlap.
    std::mt19937 random(4242);
    std::vector<std::uint8_t> s1(400);
    for (int round = 0; round < 6; ++round) {
        const std::string genome = RandomBases(800, unsigned(random()));
        const std::vector<std::uint8_t> fresh = Codes(genome.substr(0, 400));
        std::copy(fresh.begin(), fresh.end(), s1.begin()); // same buffer, new bases
        const std::int32_t shift = 40 + 50 * round;
        const std::vector<std::uint8_t> s2 = Codes(Mutate(genome.substr(std::size_t(shift), 400), random, 30));
        for (const std::int32_t centre : {shift, shift - 60, shift + 60}) {
            const BandAlignment fast = AlignOverlapInBand(centre, 100, s1.data(), 400, s2.data(), std::int32_t(s2.size()), 20);
            const BandAlignment plain = PlainBand(centre, 100, s1, s2, 20);
            const std::string what = "round " + std::to_string(round) + ", centre " + std::to_string(centre);
            EXPECT_EQ(fast.offset, plain.offset) << what;
            EXPECT_EQ(fast.overlap, plain.overlap) << what;
            EXPECT_EQ(fast.score, plain.score) << what;
            EXPECT_EQ(fast.gaps, plain.gaps) << what;
            EXPECT_EQ(fast.mismatches, plain.mismatches) << what;
        }
        EXPECT_GT(PlainBand(shift, 100, s1, s2, 20).score, 9000) << "round " << round << " overlaps";
    }
}

TEST(OverlapFastPath, EarlyStopNeverChangesTheMatchOutcome)
{
    // Unrelated pairs (where the band stops early), pairs around the 85 % threshold and clean ones,
    // centred at the ends and in the middle: the stopping band either answers what the full band
    // answers or nothing, and then the full band's overlap fails the match percentage. Pairs
    // expected to pass skip the run on costs alone and go straight to the stopping band with gaps,
    // which must keep to the same rule.
    SetProjectMinMatchPercentage(85);
    std::mt19937 random(77);
    int stopped = 0;
    for (const bool likelyToPass : {false, true})
        for (const int errors : {0, 100, 130, 150, 170, 1000})
            for (const std::int32_t shift : {-480, -200, 0, 150, 470})
                for (int round = 0; round < 3; ++round) {
                    const std::string genome = RandomBases(1200, unsigned(random()));
                    const std::string a = genome.substr(std::size_t(std::max(-shift, 0)), 500);
                    const std::string b = Mutate(genome.substr(std::size_t(std::max(shift, 0)), 500), random, errors);
                    const auto s1 = Codes(a);
                    const auto s2 = Codes(b);
                    const std::int32_t centre = shift + int(random() % 5) - 2;
                    const BandAlignment full = AlignOverlapInBand(centre, 100, s1.data(), 500, s2.data(),
                                                                  std::int32_t(s2.size()), 20);
                    const BandAlignment early = AlignOverlapInBandForMatch(centre, 100, s1.data(), 500, s2.data(),
                                                                           std::int32_t(s2.size()), 20, 85, likelyToPass);
                    const bool fullPasses = MeetsMinMatchPercentage(full.gaps + full.mismatches, full.gaps + full.overlap);
                    const std::string what = std::to_string(errors) + " errors, shift " + std::to_string(shift) +
                                             (likelyToPass ? ", likely to pass" : "");
                    if (early.score == 0 && early.overlap == 0 && full.score != 0) {
                        ++stopped;
                        EXPECT_FALSE(fullPasses) << what;
                        continue;
                    }
                    EXPECT_EQ(early.offset, full.offset) << what;
                    EXPECT_EQ(early.score, full.score) << what;
                    EXPECT_EQ(early.gaps, full.gaps) << what;
                    EXPECT_EQ(early.mismatches, full.mismatches) << what;
                }
    EXPECT_GT(stopped, 0) << "unrelated pairs stop early";
}

TEST(OverlapFastPath, CostOnlyBandDecidesTheMatchOutcomeAtEveryPercentage)
{
    // The band first runs on costs alone and gives up when the overlap it would choose fails the
    // match test; only a passing one is aligned again with gap counts. Near the threshold (Ns count
    // 2 units and whole mismatches only by sevens; gap codes; indels whose count sits in the cost's
    // low bits) it must give up exactly on the overlaps that the full plain band's answer fails,
    // and answer the plain band's answer otherwise.
    std::mt19937 random(909);
    int passed = 0;
    int failed = 0;
    for (const std::int32_t percentage : {70, 85, 95})
        for (const int errors : {40, 150, 190, 1000})
            for (const std::int32_t shift : {-150, -20, 0, 30, 140})
                for (int round = 0; round < 2; ++round) {
                    const std::string genome = RandomBases(500, unsigned(random()));
                    std::string a = genome.substr(std::size_t(std::max(-shift, 0)), 220);
                    const std::string b = Mutate(genome.substr(std::size_t(std::max(shift, 0)), 200), random, errors);
                    if (round == 1)
                        for (std::size_t i = 11; i < a.size(); i += 37)
                            a[i] = '-';
                    std::vector<std::uint8_t> s1;
                    for (char letter : a)
                        s1.push_back(letter == '-' ? BaseCode::kGap : Codes(std::string(1, letter))[0]);
                    const auto s2 = Codes(b);
                    const std::int32_t centre = shift + int(random() % 9) - 4;
                    const BandAlignment plain = PlainBand(centre, 40, s1, s2, 20);
                    const BandAlignment fast = AlignOverlapInBandForMatch(centre, 40, s1.data(), std::int32_t(s1.size()),
                                                                          s2.data(), std::int32_t(s2.size()), 20, percentage);
                    const std::string what = std::to_string(percentage) + " %, " + std::to_string(errors) +
                                             " errors, shift " + std::to_string(shift) + ", round " + std::to_string(round);
                    // Short pairs are decided on costs alone, so every overlap that fails is given
                    // up on: a band that answers one has let a failing overlap through to the second run.
                    ++(ExpectDecidedAsPlain(plain, fast, percentage, what) ? passed : failed);
                }
    EXPECT_GT(passed, 20);
    EXPECT_GT(failed, 20);
}

TEST(OverlapFastPath, FirstRowsStopOnCostsAtEveryPercentage)
{
    // The band's first rows stop on their costs when no cell can still reach an overlap that
    // passes: from 50 % on a cell is weighed against its own diagonal's overlap, below 50 % against
    // the longest overlap still open (a path gains on the test by moving to it). Pairs long enough
    // for that stop to be weighed, at the ends of the percentages and on both sides of 50, above
    // and below diagonal 0, related at several error rates and unrelated.
    std::mt19937 random(5151);
    std::map<std::int32_t, int> passedAt;
    std::map<std::int32_t, int> failedAt;
    for (const std::int32_t percentage : {1, 10, 30, 45, 49, 50, 51, 70, 100})
        for (const int errors : {0, 200, 450, 1000})
            for (const std::int32_t shift : {-90, -25, 0, 40, 110})
                for (int round = 0; round < 3; ++round) {
                    const std::string genome = RandomBases(600, unsigned(random()));
                    const std::string a = genome.substr(std::size_t(std::max(-shift, 0)), 260 + random() % 60);
                    const std::string b = Mutate(genome.substr(std::size_t(std::max(shift, 0)), 240), random, errors);
                    const auto s1 = Codes(a);
                    const auto s2 = Codes(b);
                    const std::int32_t centre = shift + int(random() % 9) - 4;
                    const std::int32_t halfWidth = 20 + int(random() % 40);
                    const std::int32_t minimumOverlap = round == 2 ? 150 : 20;
                    const BandAlignment plain = PlainBand(centre, halfWidth, s1, s2, minimumOverlap);
                    const BandAlignment fast =
                        AlignOverlapInBandForMatch(centre, halfWidth, s1.data(), std::int32_t(s1.size()), s2.data(),
                                                   std::int32_t(s2.size()), minimumOverlap, percentage);
                    const std::string what = std::to_string(percentage) + " %, " + std::to_string(errors) +
                                             " errors, shift " + std::to_string(shift) + ", round " +
                                             std::to_string(round);
                    ++(ExpectDecidedAsPlain(plain, fast, percentage, what) ? passedAt : failedAt)[percentage];
                }
    // Below 50 % nearly every pair passes, unrelated ones too: those percentages are there for the
    // overlaps the stop must not give up on.
    for (const std::int32_t percentage : {1, 10, 30, 45, 49, 50, 51, 70, 100})
        EXPECT_GT(passedAt[percentage], 5) << percentage << " %";
    for (const std::int32_t percentage : {51, 70, 100})
        EXPECT_GT(failedAt[percentage], 2) << percentage << " %";
}

TEST(OverlapFastPath, BandBelowDiagonalZeroDecidesAsThePlainBand)
{
    // A band wholly below diagonal 0 (S2 beginning before S1) is decided on costs run turned, rows
    // along S1. Its end cells must hold the plain band's costs where either sequence runs out
    // inside the band: S1 ending before S2 (its last base takes no gap in S1 from two rows back)
    // and S2 ending before S1 (its last base does), with gap codes in S1 and at several minimum
    // matches; ties between diagonals go as unturned.
    struct Case {
        std::size_t length1;
        std::size_t length2;
        std::int32_t shift;
    };
    const Case cases[] = {{120, 260, -100}, {120, 260, -60}, {200, 200, -70}, {260, 150, -60}, {260, 150, -110}};
    std::mt19937 random(4242);
    int passed = 0;
    int failed = 0;
    for (const Case& c : cases)
        for (const std::int32_t percentage : {70, 85, 95})
            for (const int errors : {40, 150, 190, 1000})
                for (int round = 0; round < 3; ++round) {
                    const std::string genome = RandomBases(700, unsigned(random()));
                    std::string a = genome.substr(std::size_t(-c.shift), c.length1);
                    const std::string b = Mutate(genome.substr(0, c.length2), random, errors);
                    if (round == 2)
                        for (std::size_t i = 7; i < a.size(); i += 29)
                            a[i] = '-';
                    std::vector<std::uint8_t> s1;
                    for (char letter : a)
                        s1.push_back(letter == '-' ? BaseCode::kGap : Codes(std::string(1, letter))[0]);
                    const auto s2 = Codes(b);
                    const std::int32_t centre = c.shift + int(random() % 9) - 4;
                    const std::int32_t halfWidth = 30 + int(random() % 20);
                    const std::int32_t minimumOverlap = round == 1 ? 100 : 20;
                    const BandAlignment plain = PlainBand(centre, halfWidth, s1, s2, minimumOverlap);
                    const BandAlignment fast =
                        AlignOverlapInBandForMatch(centre, halfWidth, s1.data(), std::int32_t(s1.size()), s2.data(),
                                                   std::int32_t(s2.size()), minimumOverlap, percentage);
                    const std::string what = std::to_string(c.length1) + " against " + std::to_string(c.length2) +
                                             ", shift " + std::to_string(c.shift) + ", " + std::to_string(percentage) +
                                             " %, " + std::to_string(errors) + " errors, round " + std::to_string(round);
                    ++(ExpectDecidedAsPlain(plain, fast, percentage, what) ? passed : failed);
                }
    EXPECT_GT(passed, 40);
    EXPECT_GT(failed, 40);

    // Short pairs near every minimum match, where a single gap at a sequence's end decides.
    int decided = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::size_t length1 = 25 + random() % 40;
        const std::size_t length2 = 25 + random() % 40;
        const std::int32_t shift = -std::int32_t(8 + random() % 30);
        const std::string genome = RandomBases(200, unsigned(random()));
        const std::string a = genome.substr(std::size_t(-shift), length1);
        const std::string b = Mutate(genome.substr(0, length2), random, 60 + int(random() % 200));
        const auto s1 = Codes(a);
        const auto s2 = Codes(b);
        const std::int32_t halfWidth = 3 + int(random() % 6);
        const std::int32_t centre = std::min(shift, -halfWidth - 1);
        const std::int32_t percentage = 60 + int(random() % 38);
        const BandAlignment plain = PlainBand(centre, halfWidth, s1, s2, 12);
        const BandAlignment fast = AlignOverlapInBandForMatch(centre, halfWidth, s1.data(), std::int32_t(s1.size()),
                                                              s2.data(), std::int32_t(s2.size()), 12, percentage);
        const std::int64_t total = plain.gaps + plain.overlap;
        const bool plainPasses = total != 0 && 100 * (total - plain.gaps - plain.mismatches) / total >= percentage;
        decided += plainPasses ? 1 : 0;
        const std::string what = "short round " + std::to_string(round);
        if (!plainPasses) {
            EXPECT_TRUE(fast.score == 0 && fast.overlap == 0 && fast.gaps == 0) << what;
            continue;
        }
        EXPECT_EQ(fast.score, plain.score) << what;
        EXPECT_EQ(fast.mismatches, plain.mismatches) << what;
    }
    EXPECT_GT(decided, 100);
}

TEST(OverlapFastPath, BandStoppedByItsWordsDecidesAsThePlainBand)
{
    // Read-length pairs compared as the assembly compares them: the band centred on the finder's
    // diagonal and handed the finder's histogram, by which it stops once the rows left hold too
    // few shared words for the overlap to pass. Around the 85 % threshold, with Ns (which may
    // hide a word without a mismatch), gap codes in S1, repeats that share words on many
    // diagonals, both orientations of the band (wholly below diagonal 0 it runs turned), and
    // unrelated pairs, it must give up exactly on the overlaps the plain band's answer fails.
    SetProjectMinMatchPercentage(85);
    std::mt19937 random(5959);
    int passed = 0;
    int failed = 0;
    struct Case {
        const char* name;
        std::int32_t shift;
        int errors;
        bool repeat;
        bool gaps;
        std::size_t junk = 0; // S2's first bases replaced by unrelated ones: a bad start, a clean rest
    };
    const Case cases[] = {
        {"clean, S2 after S1's start", 150, 20, false, false},  {"near the threshold", 120, 140, false, false},
        {"just past the threshold", 100, 170, false, false},    {"S2 before S1, turned", -160, 130, false, false},
        {"S2 before S1, failing", -130, 180, false, false},     {"gap codes in S1", 90, 120, false, true},
        {"repeat, shared words everywhere", 80, 160, true, false}, {"repeat below diagonal 0", -90, 150, true, false},
        {"unrelated", 0, 1000, false, false},                   {"unrelated repeat", 40, 1000, true, false},
        {"a bad start, a clean rest", 60, 10, false, false, 40}, {"a bad start below diagonal 0", -60, 10, false, false, 40},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 2; ++round) {
            const std::string unit = RandomBases(7 + round, unsigned(random()));
            std::string genome = RandomBases(900, unsigned(random()));
            if (c.repeat)
                for (std::size_t i = 200; i + unit.size() < 600; i += unit.size())
                    genome.replace(i, unit.size(), unit);
            std::string a = genome.substr(std::size_t(std::max(-c.shift, 0)), 340 + 60 * std::size_t(round));
            std::string b = Mutate(genome.substr(std::size_t(std::max(c.shift, 0)), 380), random, c.errors);
            b.replace(0, c.junk, RandomBases(c.junk, unsigned(random())));
            if (c.gaps)
                for (std::size_t i = 13; i < a.size(); i += 41)
                    a[i] = '-';
            std::vector<std::uint8_t> s1;
            for (char letter : a)
                s1.push_back(letter == '-' ? BaseCode::kGap : Codes(std::string(1, letter))[0]);
            const auto s2 = Codes(b);
            const std::int32_t l1 = std::int32_t(s1.size());
            const std::int32_t l2 = std::int32_t(s2.size());
            const auto [histogram, diagonal, density] = FindDiagonalOf(s1, s2, c.name);
            // Unrelated pairs' densest windows fall anywhere; the true offset keeps the rest honest.
            const std::int32_t centre = c.errors >= 1000 ? diagonal : c.shift + int(random() % 7) - 3;
            const BandAlignment plain = PlainBand(centre, 60, s1, s2, 20);
            const BandAlignment fast =
                AlignOverlapInBandForMatch(centre, 60, s1.data(), l1, s2.data(), l2, 20, 85, false, &histogram);
            const std::string what = std::string(c.name) + ", round " + std::to_string(round);
            ++(ExpectDecidedAsPlain(plain, fast, 85, what) ? passed : failed);
        }
    EXPECT_GT(passed, 5);
    EXPECT_GT(failed, 5);
}

// The band's row cells on vectors against the same cells one at a time: rows of every length up to
// a few vectors and of the band's own widths (so that the last vector, done again over the cells
// before it, meets every leftover count), costs that tie between the three predecessors, costs at
// the top of what 32 bits hold, and random ones. A cell outside the row must stay as it was.
TEST(OverlapFastPath, VectorRowCellsMatchOneByOne)
{
    std::mt19937 random(20261228);
    constexpr std::int32_t kStep = std::int32_t(OverlapCost::kGapStep);
    constexpr std::int32_t kUntouched = -12345;
    struct Case {
        const char* name;
        std::int32_t lengths[2]; // from .. to, inclusive
        // The predecessors' costs: random below `top`, or, with ties, the diagonal equal to one or
        // both gap steps.
        std::int32_t top;
        bool ties;
    } cases[] = {
        {"short rows", {1, 40}, 1 << 20, false},
        {"band widths", {195, 205}, 1 << 24, false},
        {"ties between the predecessors", {1, 40}, 1 << 16, true},
        {"ties in band-wide rows", {199, 201}, 1 << 16, true},
        {"costs near the 32-bit bound", {1, 40}, 2'000'000'000 - 2 * kStep, false},
    };
    for (const Case& c : cases) {
        for (std::int32_t length = c.lengths[0]; length <= c.lengths[1]; ++length) {
            for (int round = 0; round < 8; ++round) {
                // Diagonals from `from` to `to`, padded by one cell each side, as the band's rows are.
                const std::int32_t from = 1 + std::int32_t(random() % 5);
                const std::int32_t to = from + length - 1;
                const std::size_t size = std::size_t(to + 2);
                std::vector<std::int32_t> back1(size), back2(size), table(size);
                for (std::size_t k = 0; k < size; ++k) {
                    back1[k] = std::int32_t(random() % std::uint32_t(c.top));
                    back2[k] = std::int32_t(random() % std::uint32_t(c.top));
                    table[k] = std::int32_t(random() % 3) * std::int32_t(OverlapCost::kAmbiguous);
                }
                if (c.ties) {
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint32_t kind = random() % 4;
                        if (kind == 0 || kind == 2)
                            back2[std::size_t(d + 1)] = back1[std::size_t(d)] - kStep;
                        if (kind == 1 || kind == 2)
                            back1[std::size_t(d - 1)] = back1[std::size_t(d)] - kStep;
                    }
                    for (std::int32_t& cost : back1)
                        cost = std::max(cost, 0);
                    for (std::int32_t& cost : back2)
                        cost = std::max(cost, 0);
                }
                std::vector<std::int32_t> expected(size, kUntouched);
                ASSERT_TRUE(BandRowInnerCells(BandRowForm::kOneByOne, from, to, back1.data(), back2.data(),
                                              table.data(), expected.data()));
                for (const BandRowForm form : {BandRowForm::kSse2, BandRowForm::kAvx2}) {
                    std::vector<std::int32_t> cells(size, kUntouched);
                    if (!BandRowInnerCells(form, from, to, back1.data(), back2.data(), table.data(), cells.data()))
                        continue; // a form this processor lacks
                    EXPECT_EQ(cells, expected) << c.name << ", length " << length << ", round " << round
                                               << (form == BandRowForm::kSse2 ? ", SSE2" : ", AVX2");
                }
            }
        }
    }
}

// The band's first rows run on 16-bit cells; what they hold must be the 32-bit cells, or a band
// ruled out on them could be one that passes.
TEST(OverlapFastPath, NarrowRowCellsHoldTheWideCells)
{
    std::mt19937 random(20261229);
    constexpr std::int32_t kNarrowStep = 13 * 64 + 1;
    constexpr std::uint16_t kUntouched = 0xBEEF;
    const auto wide = [](std::uint16_t narrow) { return ((std::int32_t(narrow) >> 6) << 13) | (std::int32_t(narrow) & 63); };
    // A cheapest cost after `rows` rows: no more than seven units a row (the diagonal's
    // mismatches), the 13 units of each gap step among them.
    const auto pathCost = [&](std::int32_t rows) {
        const std::int32_t gaps = std::int32_t(random() % std::uint32_t(7 * rows / 13 + 1));
        const std::int32_t units = 13 * gaps + std::int32_t(random() % std::uint32_t(7 * rows - 13 * gaps + 1));
        return std::uint16_t(units * 64 + gaps);
    };
    struct Case {
        const char* name;
        std::int32_t lengths[2];
        std::int32_t rows; // the row the predecessors come from
        bool ties;
    } cases[] = {
        {"short rows", {1, 40}, 20, false},
        {"band widths", {195, 205}, 116, false},
        {"ties between the predecessors", {1, 40}, 40, true},
        {"ties in band-wide rows", {199, 201}, 116, true},
    };
    for (const Case& c : cases) {
        for (std::int32_t length = c.lengths[0]; length <= c.lengths[1]; ++length) {
            for (int round = 0; round < 8; ++round) {
                const std::int32_t from = 1 + std::int32_t(random() % 5);
                const std::int32_t to = from + length - 1;
                const std::size_t size = std::size_t(to + 2);
                std::vector<std::uint16_t> back1(size), back2(size), table(size);
                for (std::size_t k = 0; k < size; ++k) {
                    back1[k] = pathCost(c.rows);
                    back2[k] = pathCost(c.rows - 1);
                    const std::int32_t units[] = {0, 2, 7};
                    table[k] = std::uint16_t(units[random() % 3] * 64);
                }
                if (c.ties) {
                    for (std::int32_t d = from; d <= to; ++d) {
                        const std::uint32_t kind = random() % 4;
                        // A cost one gap step below the diagonal's, where it has a step to give.
                        const std::size_t at = std::size_t(d);
                        const bool hasStep = (back1[at] & 63) != 0 && back1[at] >= kNarrowStep;
                        if ((kind == 0 || kind == 2) && hasStep)
                            back2[at + 1] = std::uint16_t(back1[at] - kNarrowStep);
                        if ((kind == 1 || kind == 2) && hasStep)
                            back1[at - 1] = std::uint16_t(back1[at] - kNarrowStep);
                    }
                }
                std::vector<std::int32_t> wideBack1(size), wideBack2(size), wideTable(size);
                for (std::size_t k = 0; k < size; ++k) {
                    wideBack1[k] = wide(back1[k]);
                    wideBack2[k] = wide(back2[k]);
                    wideTable[k] = wide(table[k]);
                }
                std::vector<std::int32_t> expected(size, 0);
                ASSERT_TRUE(BandRowInnerCells(BandRowForm::kOneByOne, from, to, wideBack1.data(), wideBack2.data(),
                                              wideTable.data(), expected.data()));
                for (const BandRowForm form : {BandRowForm::kOneByOne, BandRowForm::kSse2, BandRowForm::kAvx2}) {
                    std::vector<std::uint16_t> cells(size, kUntouched);
                    if (!BandRowNarrowInnerCells(form, from, to, back1.data(), back2.data(), table.data(), cells.data()))
                        continue; // a form this processor lacks
                    for (std::size_t k = 0; k < size; ++k) {
                        const bool inRow = std::int32_t(k) >= from && std::int32_t(k) <= to;
                        if (inRow)
                            EXPECT_EQ(wide(cells[k]), expected[k]) << c.name << ", length " << length << ", form " << int(form) << ", cell " << k;
                        else
                            EXPECT_EQ(cells[k], kUntouched) << c.name << ", length " << length << ", form " << int(form) << ", cell " << k;
                    }
                }
            }
        }
    }
}

// The words' stop weighs the most any open diagonal allows from a few diagonals rather than all:
// it must be the most of all of them, or a band that passes could be stopped.
TEST(OverlapFastPath, WordsAllowanceIsTheMostOfEveryOpenDiagonal)
{
    std::mt19937 random(6);
    const auto pick = [&](std::int32_t low, std::int32_t high) {
        return low + std::int32_t(random() % std::uint32_t(high - low + 1));
    };
    for (int round = 0; round < 200000; ++round) {
        const std::int32_t length1 = pick(1, round % 3 == 0 ? 60 : 900);
        const std::int32_t length2 = pick(1, round % 5 == 0 ? 60 : 900);
        const std::int32_t centre = pick(1 - length2, length1 - 1);
        const std::int32_t halfWidth = pick(0, 120);
        const std::int32_t g = std::max(centre - halfWidth, 1 - length2);
        const std::int32_t h = std::min(length1 - 1, centre + halfWidth);
        const std::int32_t firstRow = std::max(0, -h);
        const std::int32_t lastRow = std::min(length2 - 1, length1 - 1 - g);
        const std::int32_t j = pick(firstRow, std::max(firstRow, lastRow));
        const std::int32_t minimumOverlap = pick(1, 120);
        const std::int32_t percentage = round % 7 == 0 ? pick(1, 100) : pick(70, 100);
        const std::int32_t shared = round % 4 == 0 ? pick(0, 5) : pick(0, 400);
        const std::int32_t notPlain = round % 3 == 0 ? 0 : pick(0, 30);
        std::int64_t expected = std::numeric_limits<std::int32_t>::min();
        const std::int32_t shorter = std::min(length1, length2);
        for (std::int32_t d = g; d <= h; ++d) {
            const std::int32_t end = std::min(length2 - 1, length1 - 1 - d);
            const std::int32_t n = std::min(d <= 0 ? length2 + d : length1 - d, shorter);
            if (end <= j || n < minimumOverlap)
                continue;
            const std::int32_t untouched = std::max(end - j - (5 + shared), 0);
            const std::int32_t errors = std::max((untouched + 5) / 6 - notPlain, 0);
            expected = std::max<std::int64_t>(expected, (100 - percentage) * n - std::min(percentage, 100) * errors);
        }
        ASSERT_EQ(MostAllowedAfterRow(j, g, h, length1, length2, minimumOverlap, percentage, shared, notPlain), expected)
            << "round " << round << ": j " << j << ", band " << g << ".." << h << ", lengths " << length1 << ", " << length2
            << ", minimum overlap " << minimumOverlap << ", " << percentage << " %, shared " << shared << ", not plain " << notPlain;
    }
}

TEST(OverlapFastPath, LongSequencesTakeWideCostsWithTheSameResult)
{
    // Past about 13,000 rows the costs no longer fit 32 bits; both widths must agree on the
    // boundary's two sides.
    std::mt19937 random(5);
    for (const std::size_t length : {std::size_t(13000), std::size_t(13200)}) {
        const std::string a = RandomBases(length, unsigned(random()));
        const std::string b = Mutate(a, random, 30);
        const auto s1 = Codes(a);
        const auto s2 = Codes(b);
        const BandAlignment fast =
            AlignOverlapInBand(0, 12, s1.data(), std::int32_t(s1.size()), s2.data(), std::int32_t(s2.size()), 20);
        const BandAlignment plain = PlainBand(0, 12, s1, s2, 20);
        EXPECT_EQ(fast.offset, plain.offset) << length;
        EXPECT_EQ(fast.score, plain.score) << length;
        EXPECT_EQ(fast.gaps, plain.gaps) << length;
        EXPECT_EQ(fast.mismatches, plain.mismatches) << length;
    }
}

// A read against a contig longer than 8,192 bases, as the last all-pairs stage compares them: a
// band near either end of the contig, or across diagonal 0, has a few hundred rows, and is decided
// on costs (turned where it lies below diagonal 0) although the contig is longer than the cost's
// gap bits could count; it must give up exactly on the overlaps the plain band's answer fails and
// answer the plain band's answer otherwise, with the contig as either sequence.
TEST(OverlapFastPath, LongSequenceBandsOfFewRowsDecideAsThePlainBand)
{
    SetProjectMinMatchPercentage(85);
    std::mt19937 random(20261230);
    struct Case {
        const char* name;
        bool contigFirst;        // the contig is S1, else S2
        std::int32_t readStart;  // where the read begins in the contig (negative: before it)
        int errors;
    };
    constexpr std::int32_t kContig = 9000;
    constexpr std::int32_t kRead = 420;
    const Case cases[] = {
        {"read over the contig's end", true, kContig - 150, 20},     {"read over the contig's start", true, -170, 30},
        {"read near the contig's start", true, 40, 150},              {"unrelated to the contig's end", true, kContig - 150, 1000},
        {"contig's end over the read", false, kContig - 160, 25},     {"contig's start over the read", false, -140, 140},
        {"contig's end, failing", false, kContig - 120, 200},        {"unrelated, contig second", false, -150, 1000},
    };
    int passed = 0;
    int failed = 0;
    for (const Case& c : cases)
        for (int round = 0; round < 2; ++round) {
            const std::string genome = RandomBases(std::size_t(kContig + 2 * kRead), unsigned(random()));
            const std::string contig = genome.substr(std::size_t(kRead), std::size_t(kContig));
            std::string read;
            for (std::int32_t k = 0; k < kRead; ++k) {
                const std::int32_t at = kRead + c.readStart + k; // in the genome
                read.push_back(genome[std::size_t(at)]);
            }
            read = Mutate(read, random, c.errors);
            const auto contigCodes = Codes(contig);
            const auto readCodes = Codes(read);
            const auto& s1 = c.contigFirst ? contigCodes : readCodes;
            const auto& s2 = c.contigFirst ? readCodes : contigCodes;
            const std::int32_t l1 = std::int32_t(s1.size());
            const std::int32_t l2 = std::int32_t(s2.size());
            const auto [histogram, diagonal, density] = FindDiagonalOf(s1, s2, c.name);
            const std::int32_t shift = c.contigFirst ? c.readStart : -c.readStart;
            const std::int32_t centre = c.errors >= 1000 ? diagonal : shift + int(random() % 7) - 3;
            const BandAlignment plain = PlainBand(centre, 100, s1, s2, 20);
            const BandAlignment fast =
                AlignOverlapInBandForMatch(centre, 100, s1.data(), l1, s2.data(), l2, 20, 85, false, &histogram);
            const std::string what = std::string(c.name) + ", round " + std::to_string(round);
            ++(ExpectDecidedAsPlain(plain, fast, 85, what) ? passed : failed);
            // A pair likely to pass skips the run on costs and is aligned in full at once: an overlap
            // that fails is then answered in full, and fails the match test as the caller applies it.
            const BandAlignment likely = AlignOverlapInBandForMatch(centre, 100, s1.data(), l1, s2.data(), l2, 20, 85, true);
            if (MeetsMinMatchPercentage(plain.gaps + plain.mismatches, plain.gaps + plain.overlap))
                ExpectDecidedAsPlain(plain, likely, 85, what + ", likely to pass");
            else
                EXPECT_FALSE(MeetsMinMatchPercentage(likely.gaps + likely.mismatches, likely.gaps + likely.overlap)) << what;
        }
    EXPECT_GT(passed, 4);
    EXPECT_GT(failed, 4);
}

TEST(OverlapFastPath, HistogramCountsEveryPairOfEqualWordsOnce)
{
    std::mt19937 random(11);
    struct Case {
        const char* name;
        std::string s1;
        std::string s2;
    };
    std::vector<Case> cases = {
        {"related with errors", "", ""},
        {"tandem repeat", std::string(10, 'A') + std::string(40, 'C') + "ACACACACACACACACACACACAC",
         "ACACACACACACACACACAC" + std::string(30, 'C')},
        {"Ns break words", "ACGTACNGTACGTTGCANNACGTACGTTGCA", "CGTACGTTGCANACGTACGTTGCAACGTAC"},
        {"S2 shorter than a word", "ACGTACGTAC", "ACGTA"},
        {"ambiguity codes and gaps break words", "ACGTACGGTTCAGTACGGTTCAACGTAGGTTCAGT",
         "ACGTARGGTTCAGYACGGTT-CAACGTMACGGTTCAGKWSBDHVACGTACGG"},
    };
    const std::string genome = RandomBases(900, 3);
    cases[0].s1 = genome.substr(0, 600);
    cases[0].s2 = Mutate(genome.substr(300, 600), random, 40);
    // The finder walks S2 in stretches of 1000 positions (a cancel check between them); words that
    // straddle a stretch's end must count as any other.
    const std::string longGenome = RandomBases(2600, 4);
    cases.push_back({"S2 longer than two stretches", longGenome.substr(900, 700), Mutate(longGenome, random, 10)});
    // Unrelated reads: hits scattered over every diagonal, so the densest window is often a near
    // tie that any block passed over by mistake would lose.
    for (unsigned seed = 20; seed < 40; ++seed)
        cases.push_back({"unrelated", RandomBases(500 + seed, seed), RandomBases(520 - seed, seed + 100)});
    for (const Case& c : cases) {
        const auto s1 = Codes(c.s1);
        const auto s2 = Codes(c.s2);
        const std::int32_t l1 = std::int32_t(s1.size());
        const std::int32_t l2 = std::int32_t(s2.size());
        std::vector<std::int32_t> expected(std::size_t(l1 + l2 - 1), 0);
        auto plainWord = [](const std::vector<std::uint8_t>& s, std::int32_t at) {
            for (std::int32_t i = at; i < at + 6; ++i)
                if (SingleBaseIndex(s[std::size_t(i)]) < 0)
                    return false;
            return true;
        };
        for (std::int32_t p = 0; p < l1 - 6; ++p) // S1's word at L1 - 6 is not indexed
            for (std::int32_t s = 0; s + 6 <= l2; ++s)
                if (plainWord(s1, p) && plainWord(s2, s) &&
                    std::equal(s1.begin() + p, s1.begin() + p + 6, s2.begin() + s,
                               [](std::uint8_t x, std::uint8_t y) { return (x & 0x0F) == (y & 0x0F); }))
                    ++expected[std::size_t(p - s + l2 - 1)];
        const auto [histogram, diagonal, density] = FindDiagonalOf(s1, s2, c.name);
        EXPECT_EQ(histogram, expected) << c.name;
        const PlainWindow plain = PlainDensestWindow(expected, l1, l2);
        EXPECT_EQ(diagonal, plain.centre) << c.name;
        EXPECT_EQ(density, plain.density) << c.name;
    }
}

// The diagonal finder given the comparison's density floor, as a pair compared with the first
// item's own index is: on overlapping reads, reads that overlap by a few dozen bases (whose
// densest window lies at an end), unrelated reads and a read against a longer sequence, it fills
// the same histogram and finds the same window as without the floor when that window reaches
// it, and none otherwise.
TEST(OverlapFastPath, FinderWithTheDensityFloorKeepsTheWindowThatReachesIt)
{
    std::mt19937 random(20261230);
    struct Case {
        const char* name;
        std::size_t length1;
        std::size_t length2;
        std::int32_t shift; // where S2 begins in S1
        int errors;
    };
    const Case cases[] = {
        {"overlapping reads", 600, 650, 250, 20},       {"S2 first", 600, 620, -400, 30},
        {"a few dozen bases at S1's end", 600, 600, 560, 10}, {"a few dozen bases at S1's start", 600, 600, -565, 10},
        {"unrelated", 700, 700, 0, 1000},                {"a read against a contig", 4000, 700, 1800, 15},
        {"unrelated to a contig", 4000, 700, 0, 1000},   {"short and unrelated", 40, 60, 0, 1000},
    };
    int floored = 0;
    for (const Case& c : cases)
        for (int round = 0; round < 6; ++round) {
            const std::string genome = RandomBases(c.length1 + c.length2 + 2000, unsigned(random()));
            const std::size_t start1 = 1000;
            const std::string a = genome.substr(start1, c.length1);
            std::string b = genome.substr(std::size_t(std::int64_t(start1) + c.shift), c.length2);
            b = c.errors >= 1000 ? RandomBases(c.length2, unsigned(random())) : Mutate(b, random, c.errors);
            const auto s1 = Codes(a);
            const auto s2 = Codes(b);
            WordIndex index;
            ASSERT_EQ(index.Build(s1.data(), std::int32_t(s1.size()), &s1, false), 0);
            std::vector<std::int32_t> plainHistogram;
            std::int32_t plainDiagonal = 0;
            std::int32_t plainDensity = 0;
            ASSERT_EQ(index.FindDiagonal(s2.data(), std::int32_t(s2.size()), plainDiagonal, plainDensity, plainHistogram), 0);
            for (const std::int32_t floor : {1, 20, 60, 400}) {
                std::vector<std::int32_t> histogram;
                std::int32_t diagonal = 0;
                std::int32_t density = 0;
                ASSERT_EQ(index.FindDiagonal(s2.data(), std::int32_t(s2.size()), diagonal, density, histogram, floor), 0);
                const std::string what = std::string(c.name) + ", round " + std::to_string(round) + ", floor " +
                                         std::to_string(floor);
                EXPECT_EQ(histogram, plainHistogram) << what;
                const bool reached = plainDensity >= floor;
                floored += !reached;
                EXPECT_EQ(diagonal, reached ? plainDiagonal : -1) << what;
                EXPECT_EQ(density, reached ? plainDensity : 0) << what;
            }
        }
    EXPECT_GT(floored, 10);
}

// A floor leaves the densest window as it is when that reaches the floor, and reports none when
// it does not: at the floor exactly, just under it, a window at the floor before a denser one,
// equal densities (the first wins), hits only where a window is too short for seven diagonals,
// the shortest pair scanned, a winner centred on -1, and histograms like those of unrelated reads
// and of overlapping ones.
TEST(OverlapFastPath, DensityFloorKeepsTheDensestWindowThatReachesIt)
{
    struct Case {
        const char* name;
        std::int32_t l1;
        std::int32_t l2;
        std::vector<std::pair<std::int32_t, std::int32_t>> hits; // diagonal, count
    };
    // With L2 = 600 the window centred on -550 overlaps 50 positions: one hit there is a density of
    // 20, a hit on the diagonal above it the first window that holds it.
    std::vector<Case> cases = {
        {"one hit at a density of 20", 600, 600, {{-547, 1}}},
        {"one hit just under 20", 600, 600, {{-546, 1}}},
        {"at 20 first, denser later", 600, 600, {{-547, 1}, {-200, 30}}},
        {"denser first, 20 later", 600, 600, {{-300, 30}, {-547, 1}}},
        {"equal densities, 2 in 100 and 1 in 50", 600, 600, {{-497, 2}, {-547, 1}}},
        {"equal densities on both sides of S2's start", 700, 600, {{-547, 1}, {647, 1}}},
        {"hits in the short windows only", 400, 300, {{-290, 1}, {391, 1}}},
        {"the shortest pair scanned", 5, 6, {{-5, 1}}},
        {"S2 longer than S1", 80, 900, {{-400, 3}, {-10, 2}}},
        {"no hits", 500, 500, {}},
        // A window centred on -1 wins as any other: -1 is also what stands for none.
        {"the densest window centred on -1", 600, 600, {{-4, 10}, {-1, 300}, {2, 10}, {-300, 2}}},
    };
    std::mt19937 random(59);
    for (std::int32_t k = 0; k < 40; ++k) {
        Case c{k % 2 ? "scattered hits" : "a true overlap among scattered hits", 300 + std::int32_t(random() % 700),
               300 + std::int32_t(random() % 700), {}};
        for (std::int32_t n = 0; n < std::int32_t((c.l1 + c.l2) / 12); ++n)
            c.hits.push_back({std::int32_t(random() % std::uint32_t(c.l1 + c.l2 - 1)) - (c.l2 - 1), 1});
        if (k % 2 == 0) {
            const std::int32_t centre = std::int32_t(random() % std::uint32_t(c.l1 + c.l2 - 200)) - (c.l2 - 100);
            for (std::int32_t d = centre - 2; d <= centre + 2; ++d)
                c.hits.push_back({d, std::int32_t(random() % 200)});
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        std::vector<std::int32_t> histogram(std::size_t(c.l1 + c.l2 - 1), 0);
        for (const auto& [d, count] : c.hits)
            histogram[std::size_t(d + c.l2 - 1)] += count;
        const PlainWindow plain = PlainDensestWindow(histogram, c.l1, c.l2);
        for (const std::int32_t floor : {0, 1, 19, 20, 21, 400, 1000, 2000}) {
            std::int32_t diagonal = 0;
            std::int32_t density = 0;
            DensestDiagonal(histogram, c.l1, c.l2, diagonal, density, floor);
            // Floors outside 1 to 1000 are not applied.
            const bool reached = floor <= 0 || floor > 1000 || plain.density >= floor;
            EXPECT_EQ(diagonal, reached ? plain.centre : -1) << c.name << ", floor " << floor;
            EXPECT_EQ(density, reached ? plain.density : 0) << c.name << ", floor " << floor;
        }
    }
}

} // namespace
