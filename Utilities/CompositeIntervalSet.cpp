// Merging insertion, inverse, union and intersection of interval sets.
#include "Utilities/CompositeIntervalSet.h"

#include "Utilities/Assert.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace HXUtilities {

using Intervals::Interval;

CompositeIntervalSet::CompositeIntervalSet(const Interval& interval)
{
    if (!interval.empty())
        members.push_back(interval);
}

namespace {
// Handed out by front() and back() of an empty set when the assertion reporter returns, so that
// the caller reads a valid value instead of memory outside the vector.
const Interval noMember;
}

const Interval& CompositeIntervalSet::front() const
{
    HXASSERT(!members.empty(), "Intervals::Set is empty");
    return members.empty() ? noMember : members.front();
}

const Interval& CompositeIntervalSet::back() const
{
    HXASSERT(!members.empty(), "Intervals::Set is empty");
    return members.empty() ? noMember : members.back();
}

Interval CompositeIntervalSet::span() const
{
    const Interval& first = front();
    const Interval& last = back();
    return Interval(std::min(first.beginIndex(), last.beginIndex()), std::max(first.endIndex(), last.endIndex()));
}

void CompositeIntervalSet::push_back(const Interval& interval)
{
    HXASSERT(!interval.empty() && (members.empty() || members.back().endIndex() < interval.beginIndex()),
        "Intervals::Set::push_back precondition failed");
    members.push_back(interval);
}

void CompositeIntervalSet::push_back(int index)
{
    if (members.empty() || index != members.back().endIndex())
        push_back(Interval::makeSized(index, 1));
    else
        members.back() = Interval::makeInclusive(members.back().beginIndex(), index);
}

std::pair<CompositeIntervalSet::iterator, CompositeIntervalSet::iterator>
CompositeIntervalSet::equal_range(const Interval& interval)
{
    // Members are ordered and disjoint, so both their last indices and their begins ascend.
    const iterator first = std::lower_bound(members.begin(), members.end(), interval,
        [](const Interval& member, const Interval& probe) { return member < probe; });
    const iterator last = std::upper_bound(first, members.end(), interval.endIndex(),
        [](int end, const Interval& member) { return end < member.beginIndex(); });
    return { first, last };
}

void CompositeIntervalSet::insert(const Interval& interval)
{
    if (interval.empty())
        return;
    auto [first, last] = equal_range(interval);
    if (first != members.begin() && std::prev(first)->isAdjacentTo(interval))
        --first;
    if (last != members.end() && interval.isAdjacentTo(*last))
        ++last;

    iterator changed;
    if (first == last) {
        changed = members.insert(first, interval);
    } else {
        *first = Interval(std::min(interval.beginIndex(), first->beginIndex()),
            std::max(interval.endIndex(), std::prev(last)->endIndex()));
        changed = members.erase(std::next(first), last) - 1;
    }
    // Only the changed member and its two neighbours can break an invariant that held before, so
    // only they are checked: a check of the whole set would make every insertion linear.
    const std::size_t at = std::size_t(changed - members.begin());
    HXASSERT(holdsBetween(at == 0 ? 0 : at - 1, std::min(at + 2, members.size())), "Intervals::Set::insert");
}

bool CompositeIntervalSet::holdsBetween(std::size_t first, std::size_t last) const
{
    for (std::size_t i = first; i < last; ++i) {
        if (members[i].empty())
            return false;
        if (i + 1 < last && !(members[i] < members[i + 1] && !members[i].isAdjacentTo(members[i + 1])))
            return false;
    }
    return true;
}

bool CompositeIntervalSet::CheckInvariant() const
{
    return holdsBetween(0, members.size());
}

CompositeIntervalSet CompositeIntervalSet::makeInverse(const Interval& interval)
{
    CompositeIntervalSet inverse;
    inverse.insert(Interval(std::numeric_limits<int>::min(), interval.beginIndex()));
    inverse.insert(Interval(interval.endIndex(), std::numeric_limits<int>::max()));
    return inverse;
}

CompositeIntervalSet operator+(CompositeIntervalSet a, const CompositeIntervalSet& b)
{
    for (const Interval& member : b)
        a.insert(member);
    return a;
}

namespace Intervals {

CompositeIntervalSet intersection(const CompositeIntervalSet& set, const Interval& interval)
{
    CompositeIntervalSet result;
    for (const Interval& member : set)
        result.insert(proper_intersection(member, interval));
    return result;
}

CompositeIntervalSet operator-(const Interval& a, const Interval& b)
{
    return intersection(CompositeIntervalSet::makeInverse(b), a);
}

} // namespace Intervals
} // namespace HXUtilities
