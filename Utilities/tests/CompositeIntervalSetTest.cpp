// Interval sets: merging insertion, the index push_back, inverse, union, intersection and
// difference, checked on the worked cases and against Boost.ICL's interval_set on long random runs.
#include "Utilities/CompositeIntervalSet.h"

#include "Utilities/Assert.h"

#include <boost/icl/interval_set.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using HXUtilities::CompositeIntervalSet;
using HXUtilities::Intervals::Interval;
namespace Intervals = HXUtilities::Intervals;

// Checks interval sets in two ways: short tests compare the members with worked lists, and a
// random run applies the same operation to our set and to a Boost.ICL set and compares the two
// after it. Intervals are half-open, so 0 to 5 and 5 to 8 share no index but touch, and touching
// pieces must end up as one member. The random steps build on each other's result, so the first
// difference ends the run.
constexpr int minIndex = std::numeric_limits<int>::min();
// Used as an exclusive end, so the index maxIndex itself is not covered by an interval that ends
// here.
constexpr int maxIndex = std::numeric_limits<int>::max();

// The end is not included: ex(4, 6) holds the indices 4 and 5.
Interval ex(int begin, int end) { return Interval::makeExclusive(begin, end); }

std::vector<Interval> members(const CompositeIntervalSet& set) { return { set.begin(), set.end() }; }

TEST(CompositeIntervalSet, InsertMergesWhatOverlapsOrTouches)
{
    CompositeIntervalSet set;
    set.insert(ex(0, 5));
    set.insert(ex(5, 8));
    EXPECT_EQ(members(set), (std::vector { ex(0, 8) }));

    CompositeIntervalSet ordered;
    ordered.insert(ex(10, 12));
    ordered.insert(ex(0, 3));
    EXPECT_EQ(members(ordered), (std::vector { ex(0, 3), ex(10, 12) }));
    // Begins inside the first member and ends inside the second, so all three become one, from the
    // lowest begin, 0, to the highest end, 12.
    ordered.insert(ex(2, 11));
    EXPECT_EQ(members(ordered), (std::vector { ex(0, 12) }));

    CompositeIntervalSet gaps;
    for (const Interval& piece : { ex(0, 2), ex(4, 6), ex(8, 10), ex(12, 14) })
        gaps.insert(piece);
    gaps.insert(ex(6, 8)); // touches both neighbours
    EXPECT_EQ(members(gaps), (std::vector { ex(0, 2), ex(4, 10), ex(12, 14) }));
    gaps.insert(ex(3, 3)); // empty: no change
    EXPECT_EQ(gaps.size(), 3u);
    // Touches 0 to 2 at its begin and the earlier merged 4 to 10 at its end, which closes the gap
    // between them.
    gaps.insert(ex(2, 4));
    EXPECT_EQ(members(gaps), (std::vector { ex(0, 10), ex(12, 14) }));
    EXPECT_TRUE(gaps.CheckInvariant());
}

TEST(CompositeIntervalSet, PushBackOfIndices)
{
    CompositeIntervalSet set;
    set.push_back(4);
    set.push_back(5);
    // Index 5 continued the member that ended at 5, but 7 leaves out 6 and so starts a new one.
    set.push_back(7);
    EXPECT_EQ(members(set), (std::vector { ex(4, 6), ex(7, 8) }));

    CompositeIntervalSet extended(ex(4, 6));
    extended.push_back(6);
    EXPECT_EQ(members(extended), (std::vector { ex(4, 7) }));
}

TEST(CompositeIntervalSet, PushBackPreconditionIsAnAssertion)
{
    CompositeIntervalSet set(ex(4, 6));
    // The default reporter writes to standard error before it throws; capturing keeps the expected
    // reports out of the test output.
    testing::internal::CaptureStderr();
    // Three breaches: touching the last member's end, lying before it, and being empty. Unlike the
    // index overload, which joins index 6 to this same set, the interval overload does not merge.
    for (const Interval& bad : { ex(6, 9), ex(2, 3), ex(10, 10) }) {
        try {
            set.push_back(bad);
            ADD_FAILURE() << "no assertion for " << bad;
        } catch (const std::runtime_error& error) {
            // The text is compared only up to the opening parenthesis, so the assertion may move
            // to another line of its file.
            EXPECT_NE(std::string(error.what()).find("Intervals::Set::push_back precondition failed - Utilities/CompositeIntervalSet("),
                std::string::npos);
        }
    }
    testing::internal::GetCapturedStderr();
    // Begin 7 leaves just index 6 free, the smallest gap the precondition allows. The result also
    // shows that the refused calls changed nothing.
    set.push_back(ex(7, 9));
    EXPECT_EQ(members(set), (std::vector { ex(4, 6), ex(7, 9) }));
}

TEST(CompositeIntervalSet, AccessorsAndSpan)
{
    CompositeIntervalSet set;
    EXPECT_FALSE(set);
    set.insert(ex(20, 30));
    set.insert(ex(-5, 0));
    EXPECT_TRUE(set);
    EXPECT_EQ(set.front(), ex(-5, 0));
    EXPECT_EQ(set.back(), ex(20, 30));
    // The span runs from the first begin to the last end and includes the gap from 0 to 20.
    EXPECT_EQ(set.span(), ex(-5, 30));
    EXPECT_EQ(*set.rbegin(), ex(20, 30));
    EXPECT_EQ(set, CompositeIntervalSet(ex(-5, 0)) + CompositeIntervalSet(ex(20, 30)));
    set.clear();
    EXPECT_TRUE(set.empty());
}

TEST(CompositeIntervalSet, EmptyIntervalGivesEmptySet)
{
    CompositeIntervalSet set(ex(3, 3));
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.CheckInvariant());
    set.insert(ex(1, 2));
    EXPECT_EQ(members(set), (std::vector { ex(1, 2) }));
}

// The mend for a returning reporter: front and back of an empty set do not read past the vector.
TEST(CompositeIntervalSet, EmptySetAccessWithReturningReporterStaysInBounds)
{
    struct Quiet : HXUtilities::AssertFailureReporter {
        void assertFailure(const char*, const char*, int) override { ++calls; }
        int calls = 0;
    };
    auto* quiet = new Quiet;
    HXUtilities::AssertFailureReporter::instance().setReporter(quiet);
    const CompositeIntervalSet empty;
    const Interval front = empty.front();
    const Interval back = empty.back();
    const Interval span = empty.span();
    // Must be read before the reset below, which deletes quiet.
    const int calls = quiet->calls;
    // No fixture restores the reporter here, so the test does it itself; otherwise later tests
    // that expect an assertion to throw would fail.
    HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
    // Three calls give four reports, so at least one accessor reports more than once; adding or
    // dropping a check changes this number.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(front.empty());
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(span.empty());
}

TEST(CompositeIntervalSet, InverseAndDifference)
{
    EXPECT_EQ(members(CompositeIntervalSet::makeInverse(ex(0, 10))), (std::vector { ex(minIndex, 0), ex(10, maxIndex) }));
    // The inverse of an empty interval is the whole range as one member, not two members that
    // touch at 5.
    EXPECT_EQ(members(CompositeIntervalSet::makeInverse(ex(5, 5))), (std::vector { ex(minIndex, maxIndex) }));
    // The piece before the interval would run from minIndex to minIndex; it is empty and must not
    // be stored.
    EXPECT_EQ(members(CompositeIntervalSet::makeInverse(ex(minIndex, 7))), (std::vector { ex(7, maxIndex) }));

    // Taking out the middle splits the interval, which is why the difference of two intervals is a
    // set.
    EXPECT_EQ(members(ex(0, 10) - ex(3, 5)), (std::vector { ex(0, 3), ex(5, 10) }));
    EXPECT_EQ(members(ex(0, 10) - ex(20, 30)), (std::vector { ex(0, 10) }));
    EXPECT_TRUE((ex(3, 5) - ex(0, 10)).empty());
    EXPECT_EQ(members(ex(0, 10) - ex(0, 4)), (std::vector { ex(4, 10) }));
}

TEST(CompositeIntervalSet, IntersectionWithAnInterval)
{
    CompositeIntervalSet set;
    for (const Interval& piece : { ex(0, 5), ex(10, 15), ex(20, 25) })
        set.insert(piece);
    // The outer members are clipped to 3 to 5 and 20 to 21, while the middle one lies wholly
    // inside and stays as it is.
    EXPECT_EQ(members(Intervals::intersection(set, ex(3, 21))), (std::vector { ex(3, 5), ex(10, 15), ex(20, 21) }));
    // This interval fills the gap exactly; touching a member at either end is not overlap.
    EXPECT_TRUE(Intervals::intersection(set, ex(5, 10)).empty());
    EXPECT_TRUE(Intervals::intersection(set, ex(12, 12)).empty());
}

TEST(CompositeIntervalSet, EqualRangeFindsTheMembersAnIntervalReaches)
{
    CompositeIntervalSet set;
    for (const Interval& piece : { ex(0, 5), ex(10, 15), ex(20, 25) })
        set.insert(piece);
    // The interval begins inside the second member and ends where the third begins. Touching
    // counts here, unlike in intersection, so positions 1 and 2 are both in the range.
    auto [first, last] = set.equal_range(ex(12, 20));
    EXPECT_EQ(first - set.begin(), 1);
    EXPECT_EQ(last - set.begin(), 3) << "a member starting exactly at the end is reached";
    auto [before, beforeEnd] = set.equal_range(ex(6, 8));
    EXPECT_EQ(before, beforeEnd);
    // With no member reached, the empty range still marks the place between the first and second
    // members where the interval belongs.
    EXPECT_EQ(before - set.begin(), 1);
}

// Our set against Boost.ICL's joining interval_set on long random runs of union, intersection,
// difference and inverse, with small indices (so that pieces collide and touch often) and now and
// then the extremes of the index range.
class AgainstIcl : public testing::TestWithParam<unsigned> { };

using IclSet = boost::icl::interval_set<int>;
using IclInterval = IclSet::interval_type;

std::vector<Interval> iclMembers(const IclSet& set)
{
    std::vector<Interval> result;
    // The bounds can be read as begin and exclusive end only because the intervals given to ICL
    // here are right-open; a closed one would come out one index short.
    for (const auto& piece : set)
        result.push_back(ex(boost::icl::lower(piece), boost::icl::upper(piece)));
    return result;
}

IclSet iclInverse(const Interval& interval)
{
    IclSet inverse;
    // An empty piece adds nothing, and for an empty interval the two pieces meet and are joined,
    // so the edge cases agree with makeInverse.
    inverse += IclInterval::right_open(minIndex, interval.beginIndex());
    inverse += IclInterval::right_open(interval.endIndex(), maxIndex);
    return inverse;
}

TEST_P(AgainstIcl, RandomRunsAgree)
{
    // The seed fixes the generator's numbers, but how the distributions use them depends on the
    // standard library, so a failing step repeats only with the same one.
    std::mt19937 random(GetParam());
    auto randomIndex = [&] {
        switch (std::uniform_int_distribution<int>(0, 40)(random)) {
        case 0:
            return minIndex;
        case 1:
            return maxIndex;
        default:
            return std::uniform_int_distribution<int>(-60, 200)(random);
        }
    };
    // The first draw may be the larger, hence the normalized form.
    auto randomInterval = [&] { return Interval::makeExclusiveNormalized(randomIndex(), randomIndex()); };
    auto smallInterval = [&] {
        const int begin = std::uniform_int_distribution<int>(-60, 200)(random);
        // Lengths start at 0, so empty intervals take part in the run as well.
        return Interval::makeSized(begin, std::uniform_int_distribution<int>(0, 12)(random));
    };

    CompositeIntervalSet ours;
    IclSet theirs;
    for (int step = 0; step < 4000; ++step) {
        // Steps 0, 7, 14 and so on may take a wide interval, which can swallow or clear much of
        // the set; the short ones between them keep it in many pieces.
        const Interval a = step % 7 == 0 ? randomInterval() : smallInterval();
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0: // inverse of an interval
            ours = CompositeIntervalSet::makeInverse(a);
            theirs = iclInverse(a);
            break;
        case 1: // intersection with an interval
            ours = Intervals::intersection(ours, a);
            theirs &= IclInterval::right_open(a.beginIndex(), a.endIndex());
            break;
        case 2: { // difference: the set less an interval, through the inverse's two pieces
            // The result is gathered apart because both pieces must be cut from the unchanged set.
            // With 0 to 10 less 3 to 5, the pieces give 0 to 3 and 5 to 10.
            CompositeIntervalSet remaining;
            for (const Interval& piece : CompositeIntervalSet::makeInverse(a))
                remaining = remaining + Intervals::intersection(ours, piece);
            ours = remaining;
            theirs -= IclInterval::right_open(a.beginIndex(), a.endIndex());
            break;
        }
        case 3: { // difference of two intervals, united into the set
            const Interval b = smallInterval();
            ours = ours + (a - b);
            theirs += IclSet(IclInterval::right_open(a.beginIndex(), a.endIndex())) - IclInterval::right_open(b.beginIndex(), b.endIndex());
            break;
        }
        case 4: { // union with another set
            CompositeIntervalSet other;
            IclSet otherIcl;
            for (int i = 0; i < 3; ++i) {
                const Interval piece = smallInterval();
                other.insert(piece);
                otherIcl += IclInterval::right_open(piece.beginIndex(), piece.endIndex());
            }
            ours = ours + other;
            theirs += otherIcl;
            break;
        }
        case 5: { // single indices pushed at the back
            // The index may lie 2 past the last end and needs index + 1 as its own end. An end of
            // maxIndex - 3 is the highest that fits: the index is then at most maxIndex - 1 and
            // its end maxIndex.
            if (!ours.empty() && ours.back().endIndex() > maxIndex - 3)
                break;
            // An offset of 0 extends the last member; 1 or 2 leaves a gap and starts a new one.
            const int index = ours.empty() ? randomIndex() : ours.back().endIndex() + std::uniform_int_distribution<int>(0, 2)(random);
            // Only the draw for an empty set can give this value, and index + 1 would overflow.
            if (index == maxIndex)
                break;
            ours.push_back(index);
            theirs += IclInterval::right_open(index, index + 1);
            break;
        }
        // Takes the draws 6 to 9, four in ten, so that the set keeps growing against the steps
        // that shrink it.
        default: // union with an interval
            ours.insert(a);
            theirs += IclInterval::right_open(a.beginIndex(), a.endIndex());
            break;
        }
        ASSERT_TRUE(ours.CheckInvariant()) << "step " << step;
        ASSERT_EQ(members(ours), iclMembers(theirs)) << "step " << step;
    }
}

// The names are built from the seeds, such as "seed1", so a failing run can be picked out and
// repeated by name.
INSTANTIATE_TEST_SUITE_P(Seeds, AgainstIcl, testing::Values(1u, 2u, 3u, 20261216u),
    [](const testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });

} // namespace
