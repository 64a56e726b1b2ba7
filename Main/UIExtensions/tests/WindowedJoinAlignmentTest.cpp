// The windowed alignment of two contig ends for a join, its local match score, and the error
// codes the join reports.
#include "Main/UIExtensions/WindowedJoinAlignment.h"

#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/CountedBuffer.h"
#include "Main/UIExtensions/ErrorCodes.h"

#include <gtest/gtest.h>

#include <random>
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
