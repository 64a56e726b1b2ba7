// Half-open ranges [begin, end) of signed 32-bit indices: construction, predicates, clamping,
// reflection and the two text forms "[3, 7)" and "[3, 6]".
//
// An empty interval still has a position, its begin; in operator<, intersects and closest it
// behaves as the single index begin, so [5, 5) intersects [3, 8) but not [0, 5).
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <string>

#include <boost/iterator/counting_iterator.hpp>
#include <boost/range/iterator_range_core.hpp>

namespace HXUtilities::Intervals {

class Interval {
public:
    // Counting iterators over the indices; plain Boost rather than std::views::iota, which clang
    // cannot compile against this standard library (the fuzz builds use clang).
    using iterator = boost::counting_iterator<int>;
    using const_iterator = iterator;
    using IndexRange = boost::iterator_range<iterator>;

    // Thrown by makeFromString for every text it does not accept.
    class InvalidStringFormat : public std::exception {
    public:
        const char* what() const noexcept override;
    };

    // The empty interval [0, 0).
    Interval() = default;
    // The empty interval [position, position).
    explicit Interval(int position) : m_begin(position), m_end(position) { }
    // [begin, end). end < begin reports the assertion "Invalid Interval Arguments: <begin> to <end>";
    // when the reporter returns, the interval keeps the bounds as given.
    Interval(int begin, int end) : m_begin(begin), m_end(end)
    {
        if (end < begin)
            reportInvalidArguments(begin, end);
    }

    static Interval makeExclusive(int begin, int end) { return Interval(begin, end); }
    static Interval makeInclusive(int first, int last) { return Interval(first, narrow(std::int64_t(last) + 1)); }
    static Interval makeExclusiveNormalized(int a, int b) { return Interval(std::min(a, b), std::max(a, b)); }
    static Interval makeInclusiveNormalized(int a, int b) { return makeInclusive(std::min(a, b), std::max(a, b)); }
    // The interval from the smaller to the larger index, both included.
    static Interval spanning(int a, int b) { return makeInclusiveNormalized(a, b); }
    static Interval makeSized(int begin, int size) { return Interval(begin, narrow(std::int64_t(begin) + size)); }
    // Accepts "[first, second]" (inclusive) and "[first, second)" (exclusive) with white space
    // between the tokens. The numbers are unsigned decimals of at most 32 bits, read as signed
    // indices; negative numbers in "-" form are not accepted. Throws InvalidStringFormat.
    static Interval makeFromString(const std::string& text);

    int beginIndex() const { return m_begin; }
    int endIndex() const { return m_end; }
    int indexFirst() const { return m_begin; }
    int indexLast() const { return empty() ? m_begin : m_end - 1; }

    // Iteration over the indices begin, begin + 1, ..., end - 1.
    iterator begin() const { return iterator(m_begin); }
    // Never before begin, even for bounds kept after a failed assertion.
    iterator end() const { return iterator(std::max(m_begin, m_end)); }
    IndexRange range() const { return IndexRange(begin(), end()); }

    bool empty() const { return m_begin == m_end; }
    explicit operator bool() const { return !empty(); }
    double center() const { return (double(m_begin) + double(m_end)) / 2; }

    // Moves to the next stretch of the same length: [end, 2 * end - begin).
    Interval& operator++()
    {
        const int oldBegin = m_begin;
        m_begin = m_end;
        m_end = narrow(2 * std::int64_t(m_end) - oldBegin);
        return *this;
    }

    friend bool operator==(const Interval& a, const Interval& b) = default;
    friend bool operator<(const Interval& a, const Interval& b) { return a.indexLast() < b.m_begin; }
    friend bool operator<(const Interval& a, int index) { return a.indexLast() < index; }
    friend bool operator>(const Interval& a, const Interval& b) { return a.m_begin >= b.m_end; }
    friend bool operator>(const Interval& a, int index) { return index < a.m_begin; }
    friend bool operator>=(const Interval& a, int index) { return a.m_begin >= index; }

    bool intersects(int index) const { return m_begin <= index && index <= indexLast(); }
    bool intersects(const Interval& b) const
    {
        return (m_begin >= b.m_begin && b.indexLast() >= m_begin)
            || (b.m_begin >= m_begin && indexLast() >= b.m_begin);
    }
    bool contains(const Interval& b) const { return b.m_begin >= m_begin && m_end >= b.m_end; }
    // Only in this direction: b starts where this interval ends.
    bool isAdjacentTo(const Interval& b) const { return m_end == b.m_begin; }

    // The nearer of begin and end - 1; begin for an empty interval.
    int closest(int index) const;
    // An empty interval at the nearer edge. b must not intersect this interval; otherwise the
    // assertion "Not valid for intersecting intervals" is reported and the result computed anyway.
    Interval closest(const Interval& b) const;
    // index clamped to begin .. indexLast().
    int bounded(int index) const { return intersects(index) ? index : closest(index); }
    // The overlap with b, or an empty interval at the nearer edge when they do not intersect.
    Interval bounded(const Interval& b) const;
    // The mirror image inside frame: [frame.begin + frame.end - end, frame.begin + frame.end - begin).
    Interval reflected(const Interval& frame) const;

private:
    // Results that do not fit 32 bits wrap, and the constructor's check then reports them,
    // instead of signed overflow.
    static int narrow(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
    static void reportInvalidArguments(int begin, int end);

    int m_begin = 0;
    int m_end = 0;
};

// "[begin, end)".
std::string exclusiveString(const Interval& interval);
// "[begin, last]"; an empty interval is written in the exclusive form.
std::string inclusiveString(const Interval& interval);
// Writes the exclusive form.
std::ostream& operator<<(std::ostream& stream, const Interval& interval);

inline bool intersects(const Interval& a, const Interval& b) { return a.intersects(b); }

// [max of the begins, min of the ends) when they intersect, otherwise [a.begin, a.begin).
inline Interval proper_intersection(const Interval& a, const Interval& b)
{
    if (!a.intersects(b))
        return Interval(a.beginIndex());
    return Interval(std::max(a.beginIndex(), b.beginIndex()), std::min(a.endIndex(), b.endIndex()));
}

} // namespace HXUtilities::Intervals
