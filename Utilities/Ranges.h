// Small range helpers of the shared code: lazily transformed and filtered ranges, the sub-range of
// a container that an interval selects, and predicates that always answer the same.
#pragma once

#include "Utilities/Assert.h"
#include "Utilities/Intervals.h"

#include <boost/range/adaptor/filtered.hpp>
#include <boost/range/adaptor/transformed.hpp>
#include <boost/range/iterator_range_core.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace HXUtilities {

// The elements of range passed through function, computed as the range is walked. The range must
// outlive the result.
template <class Range, class Function>
auto transformedRange(Range& range, Function function)
{
    return boost::adaptors::transform(range, function);
}

// The elements of range for which predicate is true, in their order, as an iterable pair of
// filtering iterators. The range must outlive the result.
template <class Range, class Predicate>
auto filteredRange(Range& range, Predicate predicate)
{
    return boost::adaptors::filter(range, predicate);
}

// The iterators of container at interval's begin and end, reached by stepping from its begin, as
// an iterable pair (begin() and end()). An interval reaching outside
// [0, size) reports the assertion "intervalSubRange: interval outside the container" and is then
// clamped to the container, so nothing outside it is ever reached.
template <class Container>
auto intervalSubRange(Container& container, const Intervals::Interval& interval)
{
    const auto size = static_cast<long long>(std::size(container));
    long long first = interval.beginIndex();
    long long last = interval.endIndex();
    if (first < 0 || last > size || last < first) {
        HXASSERT(false, "intervalSubRange: interval outside the container");
        first = std::clamp(first, 0LL, size);
        last = std::clamp(last, first, size);
    }
    const auto begin = std::next(std::begin(container), static_cast<std::ptrdiff_t>(first));
    return boost::make_iterator_range(begin, std::next(begin, static_cast<std::ptrdiff_t>(last - first)));
}

// The whole container when no interval is given.
template <class Container>
auto intervalSubRange(Container& container, const std::optional<Intervals::Interval>& interval)
{
    if (interval)
        return intervalSubRange(container, *interval);
    return boost::make_iterator_range(std::begin(container), std::end(container));
}

// Predicates that accept any arguments and always answer true, or false.
struct AlwaysTrue {
    template <class... Arguments>
    bool operator()(const Arguments&...) const
    {
        return true;
    }
};

struct AlwaysFalse {
    template <class... Arguments>
    bool operator()(const Arguments&...) const
    {
        return false;
    }
};

} // namespace HXUtilities
