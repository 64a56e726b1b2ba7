// CompositeFnc ordering, empty callbacks and exceptions; the processor count.
#include "Utilities/CompositeFnc.h"
#include "Utilities/ProcessorCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks that a composite runs its callbacks in the order they were added, ignores empty ones,
// stops at an exception and can itself serve as a callback. The callbacks append letters to a
// trace or add to a sum, both captured by reference, so the result shows which ran and how often.
TEST(CompositeFnc, RunsCallbacksInOrder)
{
    std::string trace;
    CompositeFnc composite;
    composite.push_back([&] { trace += 'a'; });
    composite.push_back([&] { trace += 'b'; });
    composite.push_back([&] { trace += 'c'; });
    ASSERT_TRUE(composite);
    composite();
    EXPECT_EQ(trace, "abc");

    // As a plain callback it keeps its own copy of the list.
    boost::function<void()> asCallback = composite;
    composite.push_back([&] { trace += 'd'; });
    trace.clear();
    asCallback();
    EXPECT_EQ(trace, "abc");
}

TEST(CompositeFnc, EmptyCallbacksAreIgnored)
{
    CompositeFnc composite;
    EXPECT_FALSE(composite);
    composite.push_back(CompositeFnc::Callback());
    composite.push_back(CompositeFnc()); // an empty composite is an empty callback too
    EXPECT_FALSE(composite);
    // An empty boost::function throws bad_function_call when called; an empty composite must do
    // nothing.
    EXPECT_NO_THROW(composite());
}

TEST(CompositeFnc, ExceptionStopsTheLaterCallbacks)
{
    std::string trace;
    CompositeFnc composite;
    composite.push_back([&] { trace += 'a'; });
    composite.push_back([&] { trace += 'b'; throw std::runtime_error("b failed"); });
    composite.push_back([&] { trace += 'c'; });
    EXPECT_THROW(composite(), std::runtime_error);
    // The "b" shows that the failing callback had run up to its throw, and the missing "c" that
    // nothing ran after it.
    EXPECT_EQ(trace, "ab");
}

TEST(CompositeFnc, FillsFromAnAlgorithmAndNests)
{
    int sum = 0;
    std::vector<int> values { 1, 2, 3 };
    CompositeFnc inner;
    // value is captured by copy because the parameter is gone once the outer lambda returns, long
    // before the callback runs.
    std::transform(values.begin(), values.end(), std::back_inserter(inner),
        [&](int value) { return CompositeFnc::Callback([&sum, value] { sum += value; }); });
    CompositeFnc outer;
    outer.push_back(inner);
    outer.push_back(inner);
    outer();
    // One run of inner adds 1 + 2 + 3 = 6, and outer holds it twice.
    EXPECT_EQ(sum, 12);
}

TEST(ProcessorCount, NeverZero)
{
    EXPECT_GE(HXUtilities::physicalProcessorCount(), 1u);
}

} // namespace
