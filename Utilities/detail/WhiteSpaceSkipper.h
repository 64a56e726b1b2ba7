// The white space that the text parsers skip between tokens: space, tab, line feed, vertical tab,
// form feed and carriage return. Only for .cpp files that already use Spirit Qi.
//
// Spirit's own space class hands bytes above 0x7F to isspace() as negative numbers, which trips
// its range assertion (and is undefined in release builds); this set tests bytes by table.
#pragma once

#include <boost/spirit/include/qi.hpp>

namespace HXUtilities::detail {

template <class Iterator>
struct WhiteSpaceSkipper : boost::spirit::qi::grammar<Iterator> {
    WhiteSpaceSkipper() : WhiteSpaceSkipper::base_type(space) { space = boost::spirit::qi::standard::char_(" \t\n\v\f\r"); }
    boost::spirit::qi::rule<Iterator> space;
};

} // namespace HXUtilities::detail
