// The compared-pair record of a pass's stages, against a set of pairs: every pair added is found,
// no other is, whatever order the stages add them in.
#include "Main/Assembly/ComparedPairs.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace comparedpairs {

using Pair = std::pair<std::size_t, std::size_t>;

struct Case {
    const char* name;
    std::size_t items;
    // The stages in turn, each its pairs in the order the stage adds them.
    std::vector<std::vector<Pair>> stages;
};

// A stage as the pass's stages give it: each first item's partners ascending, the first items in
// turn; `keep` of every hundred pairs after the first item are taken, from a seed of their own.
std::vector<Pair> Stage(std::size_t items, std::size_t firstItems, unsigned keep, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Pair> pairs;
    for (std::size_t first = 0; first < firstItems; ++first)
        for (std::size_t second = first + 1; second < items; ++second)
            if (random() % 100 < keep)
                pairs.emplace_back(first, second);
    return pairs;
}

} // namespace comparedpairs

TEST(ComparedPairs, FindsEveryPairAddedAndNoOther)
{
    using namespace comparedpairs;
    const std::size_t kWide = 70000; // second items past what 16 bits hold
    const std::vector<Case> cases = {
        {"nothing compared", 5, {}},
        {"one stage", 40, {Stage(40, 30, 20, 1)}},
        {"three stages, each filling in between the ones before", 60,
         {Stage(60, 50, 10, 2), Stage(60, 50, 10, 3), Stage(60, 50, 30, 4)}},
        {"a pair added again by a later stage", 6, {{{0, 2}, {0, 4}, {1, 5}}, {{0, 1}, {0, 2}, {0, 3}, {1, 5}}}},
        {"partners given falling", 8, {{{2, 7}, {2, 5}, {2, 3}, {0, 6}, {0, 1}}}},
        {"second items past 16 bits", kWide, {{{0, 65536 + 3}, {0, kWide - 1}, {1, 3}}, {{0, 3}, {1, 65536 + 3}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ComparedPairs compared(test.items);
        std::set<Pair> added;
        for (const auto& stage : test.stages) {
            for (const auto& [first, second] : stage) {
                compared.Add(first, second);
                added.emplace(first, second);
            }
            // Every pair of the items the stages name, and the pairs beside the wide ones, is asked after each stage.
            std::set<Pair> asked = added;
            for (std::size_t first = 0; first < std::min<std::size_t>(test.items, 64); ++first)
                for (std::size_t second = 0; second < std::min<std::size_t>(test.items, 64); ++second)
                    asked.emplace(first, second);
            for (const auto& [first, second] : added)
                for (const std::size_t near : {second - 1, second + 1, second ^ 65536, second & 0xFFFF})
                    asked.emplace(first, near);
            for (const auto& [first, second] : asked)
                ASSERT_EQ(compared.Contains(first, second), added.count({first, second}) > 0)
                    << "pair " << first << " " << second;
        }
        EXPECT_FALSE(compared.Contains(test.items, 0)) << "a first item outside the pass";
    }
}

TEST(ComparedPairs, AnItemNumberPastThirtyTwoBitsIsRefused)
{
    ComparedPairs compared(2);
    const std::size_t past = std::size_t(std::numeric_limits<std::uint32_t>::max()) + 2;
    EXPECT_THROW(compared.Add(0, past), std::length_error);
    compared.Add(0, 1);
    EXPECT_FALSE(compared.Contains(0, past)) << "not taken for the pair it would wrap to";
    EXPECT_TRUE(compared.Contains(0, 1));
}
