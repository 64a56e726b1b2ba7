// An ordered set of intervals that merges whatever overlaps or touches, with union, intersection
// with an interval, difference of intervals and inverse.
//
// Invariant (CheckInvariant): no member is empty, and each member ends strictly before the next
// one begins, so at least one index lies between any two members.
#pragma once

#include "Utilities/Intervals.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace HXUtilities {

class CompositeIntervalSet {
public:
    using Interval = Intervals::Interval;
    using value_type = Interval;
    using Members = std::vector<Interval>;
    using iterator = Members::iterator;
    using const_iterator = Members::const_iterator;
    using reverse_iterator = Members::reverse_iterator;
    using const_reverse_iterator = Members::const_reverse_iterator;

    CompositeIntervalSet() = default;
    // A set holding interval; an empty interval gives the empty set, so that the invariant holds
    // from the start.
    explicit CompositeIntervalSet(const Interval& interval);

    friend bool operator==(const CompositeIntervalSet& a, const CompositeIntervalSet& b) = default;

    explicit operator bool() const { return !members.empty(); }
    bool empty() const { return members.empty(); }
    std::size_t size() const { return members.size(); }

    iterator begin() { return members.begin(); }
    iterator end() { return members.end(); }
    const_iterator begin() const { return members.begin(); }
    const_iterator end() const { return members.end(); }
    reverse_iterator rbegin() { return members.rbegin(); }
    reverse_iterator rend() { return members.rend(); }
    const_reverse_iterator rbegin() const { return members.rbegin(); }
    const_reverse_iterator rend() const { return members.rend(); }

    // The first and last member. On an empty set the assertion "Intervals::Set is empty" is
    // reported; when the reporter returns, an empty interval that belongs to no set is given.
    const Interval& front() const;
    const Interval& back() const;
    // From the first member's begin to the last member's end (same assertion on an empty set).
    Interval span() const;

    void clear() { members.clear(); }
    // Appends interval; it must not be empty and must begin after back().end, otherwise the
    // assertion "Intervals::Set::push_back precondition failed" is reported and it is appended anyway.
    void push_back(const Interval& interval);
    // Adds the single index, extending the last member when the index follows it directly.
    void push_back(int index);
    // Adds interval, merging it with every member it overlaps or touches.
    void insert(const Interval& interval);
    // The members interval overlaps or starts exactly at its end: first is the first member whose
    // indexLast() is at least interval.begin, last the first member whose begin exceeds interval.end.
    std::pair<iterator, iterator> equal_range(const Interval& interval);

    bool CheckInvariant() const;

    // [-2147483648, interval.begin) and [interval.end, 2147483647), empty pieces dropped and
    // touching pieces merged.
    static CompositeIntervalSet makeInverse(const Interval& interval);

private:
    // The invariant over the members [first, last).
    bool holdsBetween(std::size_t first, std::size_t last) const;

    Members members;
};

namespace Intervals {

using Set = CompositeIntervalSet;

// The set of proper_intersection(member, interval) over the members of set.
CompositeIntervalSet intersection(const CompositeIntervalSet& set, const Interval& interval);
// The parts of a outside b: zero, one or two members.
CompositeIntervalSet operator-(const Interval& a, const Interval& b);

} // namespace Intervals

// The union. Declared here rather than in Intervals so that argument-dependent lookup finds it for
// sets; Intervals::operator+ names the same function.
CompositeIntervalSet operator+(CompositeIntervalSet a, const CompositeIntervalSet& b);

namespace Intervals {
using HXUtilities::operator+;
}

} // namespace HXUtilities
