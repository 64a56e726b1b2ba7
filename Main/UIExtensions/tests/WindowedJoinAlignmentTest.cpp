// The windowed alignment of two contig ends for a join, its local match score, and the error
// codes the join reports.
#include "Main/UIExtensions/WindowedJoinAlignment.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/ErrorCodes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <stdexcept>
#include <typeinfo>

namespace {

// A sequence with no base repeated next to itself, so that a removed base has one place only.
std::vector<std::uint8_t> Sequence(std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bases;
    while (bases.size() < length) {
        const std::uint8_t base = std::uint8_t(1u << (random() % 4));
        if (bases.empty() || bases.back() != base)
            bases.push_back(base);
    }
    return bases;
}

struct Lists {
    std::int32_t* a = NewList();
    std::int32_t* b = NewList();
    ~Lists()
    {
        FreeCountedBuffer(a);
        FreeCountedBuffer(b);
    }
    static std::int32_t* NewList() { return static_cast<std::int32_t*>(AllocCountedBuffer(4, true)); }
    static std::vector<std::int32_t> Entries(const std::int32_t* list) { return {list + 1, list + 1 + list[0]}; }
};

TEST(JoinAlignment, IdenticalSequencesNeedNoGaps)
{
    const auto bases = Sequence(200, 1);
    Lists lists;
    ASSERT_EQ(AlignForJoin(bases, lists.a, bases, 0, lists.b), 0);
    EXPECT_TRUE(Lists::Entries(lists.a).empty());
    EXPECT_TRUE(Lists::Entries(lists.b).empty());
}

TEST(JoinAlignment, OffsetsOutsideTheSequencesGiveEmptyLists)
{
    const auto a = Sequence(60, 2), b = Sequence(40, 3);
    Lists lists;
    EXPECT_EQ(AlignForJoin(a, lists.a, b, 60, lists.b), 0);
    EXPECT_EQ(lists.a[0] + lists.b[0], 0);
    EXPECT_EQ(AlignForJoin(a, lists.a, b, -40, lists.b), 0);
    EXPECT_EQ(lists.a[0] + lists.b[0], 0);
    std::int32_t* missing = nullptr;
    EXPECT_EQ(AlignForJoin(a, missing, b, 0, lists.b), -50);
}

TEST(JoinAlignment, ARemovedBaseAsksForOneGapInTheShorterSequence)
{
    // Removed in the first window, and past its 51 committed columns (found by the next window).
    for (const std::size_t removed : {std::size_t(30), std::size_t(53), std::size_t(140)}) {
        const auto a = Sequence(220, 4);
        auto b = a;
        b.erase(b.begin() + std::ptrdiff_t(removed));
        Lists lists;
        ASSERT_EQ(AlignForJoin(a, lists.a, b, 0, lists.b), 0);
        EXPECT_TRUE(Lists::Entries(lists.a).empty()) << removed;
        EXPECT_EQ(Lists::Entries(lists.b), (std::vector<std::int32_t>{std::int32_t(removed)})) << removed;
    }
}

TEST(JoinAlignment, GapsInBothSequencesComeBackDescending)
{
    const auto full = Sequence(300, 5);
    auto a = full, b = full;
    b.erase(b.begin() + 200);
    b.erase(b.begin() + 20);
    a.erase(a.begin() + 120);
    // With an offset: b starts 10 bases into a.
    b.erase(b.begin(), b.begin() + 10);
    Lists lists;
    ASSERT_EQ(AlignForJoin(a, lists.a, b, 10, lists.b), 0);
    EXPECT_EQ(Lists::Entries(lists.a), (std::vector<std::int32_t>{120}));
    EXPECT_EQ(Lists::Entries(lists.b), (std::vector<std::int32_t>{189, 10}));
}

// Both sequences with their gaps inserted (the lists are descending, so each insertion leaves the
// positions still to come in place), B shifted by the offset; '-' marks a gap, '.' no base.
std::pair<std::string, std::string> Aligned(const std::vector<std::uint8_t>& a, const std::int32_t* listA,
                                            const std::vector<std::uint8_t>& b, std::int32_t d, const std::int32_t* listB)
{
    auto text = [](const std::vector<std::uint8_t>& bases, const std::int32_t* list) {
        std::string out;
        for (std::uint8_t base : bases)
            out += "?ACMGRSVTWYHKDBN"[base & 15];
        for (std::int32_t k = 1; k <= list[0]; ++k)
            out.insert(std::size_t(list[k]), 1, '-');
        return out;
    };
    std::string alignedA = text(a, listA), alignedB = text(b, listB);
    if (d >= 0)
        alignedB.insert(0, std::size_t(d), '.');
    else
        alignedA.insert(0, std::size_t(-d), '.');
    return {alignedA, alignedB};
}

TEST(JoinAlignment, LargeGapModeKeepsIdenticalSequencesWithoutGaps)
{
    const auto bases = Sequence(300, 6);
    Lists lists;
    ASSERT_EQ(AlignForJoin(bases, lists.a, bases, 0, lists.b, true), 0);
    EXPECT_TRUE(Lists::Entries(lists.a).empty());
    EXPECT_TRUE(Lists::Entries(lists.b).empty());
}

// A hundred bases inserted into B are more than a window can bridge. The insertion (all T) has no
// base in common with the sequences around it (A, C and G), so every column across it costs the
// most: the ordinary mode commits those columns and leaves the bases after the insertion out of
// register; the Large Gap mode cuts back where the cost rises and finds them again by their local
// match, asking for the hundred gaps in A where the insertion begins.
TEST(JoinAlignment, LargeGapModeBringsTheSequencesIntoRegisterAfterALongInsertion)
{
    auto withoutT = [](std::size_t length, unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::uint8_t> bases(length);
        for (std::uint8_t& base : bases)
            base = std::uint8_t(1u << (random() % 3));
        return bases;
    };
    const auto before = withoutT(150, 7), after = withoutT(200, 9);
    std::vector<std::uint8_t> a = before, b = before;
    a.insert(a.end(), after.begin(), after.end());
    b.insert(b.end(), 100, std::uint8_t(8));
    b.insert(b.end(), after.begin(), after.end());
    auto alignment = [&](bool largeGap, std::vector<std::int32_t>& gapsInA, std::vector<std::int32_t>& gapsInB) {
        Lists lists;
        EXPECT_EQ(AlignForJoin(a, lists.a, b, 0, lists.b, largeGap), 0);
        gapsInA = Lists::Entries(lists.a);
        gapsInB = Lists::Entries(lists.b);
        return Aligned(a, lists.a, b, 0, lists.b);
    };
    std::vector<std::int32_t> gapsInA, gapsInB;
    // The last 150 columns: the end of the stretch after the insertion.
    const auto [ordinaryA, ordinaryB] = alignment(false, gapsInA, gapsInB);
    EXPECT_NE(ordinaryA.substr(ordinaryA.size() - 150), ordinaryB.substr(ordinaryB.size() - 150));
    const auto [largeGapA, largeGapB] = alignment(true, gapsInA, gapsInB);
    EXPECT_EQ(largeGapA.substr(largeGapA.size() - 150), largeGapB.substr(largeGapB.size() - 150));
    ASSERT_EQ(gapsInA.size(), 100u);
    EXPECT_TRUE(gapsInB.empty());
    // Descending: all of them where the insertion begins.
    EXPECT_LE(gapsInA.front(), 160);
    EXPECT_GE(gapsInA.back(), 140);
}

// A gap followed by fewer than five columns where the window reaches the end of a sequence is
// not verified, so the Large Gap mode drops it; the ordinary mode keeps it.
TEST(JoinAlignment, LargeGapModeDropsAGapThatCannotBeVerifiedAtTheEnd)
{
    const auto a = Sequence(60, 10);
    auto b = a;
    // A base unlike its neighbours, so that the gap has one place only.
    std::uint8_t extra = 1;
    while (extra == a[56] || extra == a[57])
        extra = std::uint8_t(extra << 1);
    b.insert(b.begin() + 57, extra);
    Lists ordinary, largeGap;
    ASSERT_EQ(AlignForJoin(a, ordinary.a, b, 0, ordinary.b), 0);
    EXPECT_EQ(Lists::Entries(ordinary.a), (std::vector<std::int32_t>{57}));
    ASSERT_EQ(AlignForJoin(a, largeGap.a, b, 0, largeGap.b, true), 0);
    EXPECT_TRUE(Lists::Entries(largeGap.a).empty());
}

TEST(JoinAlignment, LocalMatchScores)
{
    const std::uint8_t run[] = {1, 2, 4, 8, 1, 2, 4, 8, 1, 2};
    const std::uint8_t ns[] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    EXPECT_EQ(LocalMatchScore(run, 10, run, 10), 60);
    EXPECT_EQ(LocalMatchScore(ns, 10, ns, 10), -3);
    EXPECT_EQ(LocalMatchScore(run, 9, run, 10), 0);
    EXPECT_EQ(LocalMatchScore(run, 10, run, 3), 0);
}

TEST(JoinAlignment, SortingListsDescending)
{
    std::int32_t* list = static_cast<std::int32_t*>(AllocCountedBuffer(4, true));
    for (std::int32_t value : {3, 9, 1, 9, 4})
        AppendToCountedIntList(list, value);
    SortPositionsDescending(list);
    EXPECT_EQ(Lists::Entries(list), (std::vector<std::int32_t>{9, 9, 4, 3, 1}));
    FreeCountedBuffer(list);
}

TEST(ErrorCodes, EachExceptionFamilyHasItsCode)
{
    const CException own(-43);
    const std::bad_alloc memory;
    const std::domain_error domain("d");
    const std::invalid_argument argument("a");
    const std::length_error length("l");
    const std::out_of_range range("r");
    const std::logic_error logic("g");
    const std::underflow_error underflow("u");
    const std::overflow_error overflow("o");
    const std::bad_cast cast;
    const std::bad_typeid type;
    const std::exception plain;
    const struct {
        const std::exception* exception;
        std::int16_t code;
    } cases[] = {{nullptr, 10052},   {&own, -43},       {&memory, -108},    {&domain, 10042},
                 {&argument, 10043}, {&length, 10044},  {&range, 10045},    {&logic, 10046},
                 {&underflow, 10049}, {&overflow, 10050}, {&cast, 10040},    {&type, 10041},
                 {&plain, 10052}};
    for (const auto& c : cases)
        EXPECT_EQ(ErrorCodeFromException(c.exception), c.code) << (c.exception ? typeid(*c.exception).name() : "null");
}

} // namespace
