// Out-of-line parts of Interval: the assertions, nearest edges, and the two text forms with their parser.
#include "Utilities/Intervals.h"

#include "Utilities/Assert.h"
#include "Utilities/detail/WhiteSpaceSkipper.h"

#include <boost/spirit/include/qi.hpp>

#include <cstdlib>
#include <ostream>

namespace HXUtilities::Intervals {

// Does its distance and mirror arithmetic in 64 bits and turns intervals into text and back. Both
// text forms are built by bracketed, and makeFromString checks the order of its numbers itself, so
// that reversed bounds in the text end in an exception and not in the constructor's assertion.
const char* Interval::InvalidStringFormat::what() const noexcept
{
    return "text is not an interval of the form [first, last] or [begin, end)";
}

void Interval::reportInvalidArguments(int begin, int end)
{
    HXASSERT(false, "Invalid Interval Arguments: " + std::to_string(begin) + " to " + std::to_string(end));
}

int Interval::closest(int index) const
{
    // Distances run to begin and to the exclusive end. For [3, 7), index 4 compares 1 < 3 and
    // gives 3; index 5 compares 2 < 2 and gives the last index, 6. The empty test comes first
    // because end - 1 would lie before begin.
    if (empty() || std::llabs(std::int64_t(index) - m_begin) < std::llabs(std::int64_t(index) - m_end))
        return m_begin;
    return m_end - 1;
}

Interval Interval::closest(const Interval& b) const
{
    HXASSERT(!intersects(b), "Not valid for intersecting intervals");
    if (std::llabs(std::int64_t(b.m_begin) - m_begin) < std::llabs(std::int64_t(b.m_end) - m_end))
        return Interval(m_begin);
    return Interval(m_end);
}

Interval Interval::bounded(const Interval& b) const
{
    if (intersects(b))
        return Interval(std::max(m_begin, b.m_begin), std::min(m_end, b.m_end));
    return closest(b);
}

Interval Interval::reflected(const Interval& frame) const
{
    // The old end yields the new begin, so the length is kept: [2, 5) in the frame [0, 10) has
    // mirror 10 and becomes [5, 8).
    const std::int64_t mirror = std::int64_t(frame.m_begin) + frame.m_end;
    return Interval(narrow(mirror - m_end), narrow(mirror - m_begin));
}

Interval Interval::makeFromString(const std::string& text)
{
    namespace qi = boost::spirit::qi;
    // uint_parser fails on values beyond 32 bits instead of wrapping.
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    char closing = 0;
    static const detail::WhiteSpaceSkipper<std::string::const_iterator> whiteSpace;
    auto position = text.begin();
    const auto end = text.end();
    const bool matched = qi::phrase_parse(position, end,
        qi::lit('[') >> qi::uint_parser<std::uint32_t>() >> ',' >> qi::uint_parser<std::uint32_t>()
            >> qi::char_("])"),
        whiteSpace, first, second, closing);
    // A successful match may stop early, so text left over after the closing bracket is refused
    // here.
    if (!matched || position != end)
        throw InvalidStringFormat();

    const int firstIndex = static_cast<int>(first);
    const int secondIndex = static_cast<int>(second);
    // The order is judged after the conversion to signed: "[4294967295, 3)" becomes [-1, 3) and
    // passes, while "[3, 4294967295)" is refused.
    if (secondIndex < firstIndex)
        throw InvalidStringFormat();
    if (closing == ']') {
        // "[first, 2147483647]" has no end that fits; refuse it rather than report an assertion.
        if (secondIndex == std::numeric_limits<int>::max())
            throw InvalidStringFormat();
        return makeInclusive(firstIndex, secondIndex);
    }
    return makeExclusive(firstIndex, secondIndex);
}

namespace {

std::string bracketed(int first, int second, char closing)
{
    std::string text(1, '[');
    text += std::to_string(first);
    text += ", ";
    text += std::to_string(second);
    text += closing;
    return text;
}

} // namespace

std::string exclusiveString(const Interval& interval)
{
    return bracketed(interval.beginIndex(), interval.endIndex(), ')');
}

std::string inclusiveString(const Interval& interval)
{
    // Written inclusively, [5, 5) would become "[5, 5]", which makeFromString reads as [5, 6).
    if (interval.empty())
        return exclusiveString(interval);
    return bracketed(interval.beginIndex(), interval.indexLast(), ']');
}

std::ostream& operator<<(std::ostream& stream, const Interval& interval)
{
    return stream << exclusiveString(interval);
}

} // namespace HXUtilities::Intervals
