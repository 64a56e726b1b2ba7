// The Spirit Qi grammar of the "<properties>" text and the entity decoder.
#include "Utilities/XmlProperties.h"

#include "Utilities/detail/WhiteSpaceSkipper.h"

#include <boost/fusion/include/std_pair.hpp>
#include <boost/spirit/include/qi.hpp>

#include <string_view>
#include <utility>
#include <vector>

namespace HXUtilities::XmlProperties {

namespace qi = boost::spirit::qi;
using Iterator = std::string::const_iterator;
using Skipper = HXUtilities::detail::WhiteSpaceSkipper<Iterator>;
// (value, name) in the order the attributes stand.
using ValueAndName = std::pair<std::string, std::string>;

// Reads property text in two independent steps: a grammar turns the whole text into (value, name)
// pairs, which parse files in a map by name, and a separate decoder turns the entities of one raw
// value into characters. parse does not decode, so a caller who wants plain text passes the value
// on to decodeXmlString.
struct xmlproperty_parser : qi::grammar<Iterator, std::vector<ValueAndName>(), Skipper> {
    xmlproperty_parser() : xmlproperty_parser::base_type(document)
    {
        // No white space is skipped inside the quotes, and a double quote cannot be escaped.
        quoted = qi::lexeme['"' >> *(qi::standard::char_ - '"') >> '"'];
        // The literals carry no attribute, so the two quoted strings fill the pair as they stand,
        // value first. White space is skipped before a literal but not inside it: "<property
        // value=" needs exactly one blank between its words.
        property = qi::lit("<property value=") >> quoted >> qi::lit("name=") >> quoted >> qi::lit("/>");
        document = qi::lit("<properties>") >> *property >> qi::lit("</properties>");
    }

    // A rule used inside another is held by reference, so all three must live as long as the
    // grammar.
    qi::rule<Iterator, std::string(), Skipper> quoted;
    qi::rule<Iterator, ValueAndName(), Skipper> property;
    qi::rule<Iterator, std::vector<ValueAndName>(), Skipper> document;
};

std::map<std::string, std::string> parse(const std::string& text)
{
    static const xmlproperty_parser grammar;
    std::vector<ValueAndName> properties;
    static const Skipper whiteSpace;
    Iterator position = text.begin();
    const Iterator end = text.end();
    const bool matched = qi::phrase_parse(position, end, grammar, whiteSpace, properties);
    // phrase_parse also succeeds when only the front of the text matches; the position check
    // refuses anything but white space after "</properties>".
    if (!matched || position != end)
        return {};

    std::map<std::string, std::string> byName;
    for (auto& [value, name] : properties)
        byName.emplace(std::move(name), std::move(value)); // keeps the first value of a name
    return byName;
}

std::string decodeXmlString(const std::string& text)
{
    static constexpr std::pair<std::string_view, char> entities[] = {
        { "&amp;", '&' },
        { "&lt;", '<' },
        { "&gt;", '>' },
        { "&#039;", '\'' },
        { "&quot;", '"' },
        { "&bull;", '\xA5' },
    };
    std::string decoded;
    decoded.reserve(text.size());
    const std::string_view rest(text);
    std::size_t position = 0;
    while (position < rest.size()) {
        bool replaced = false;
        if (rest[position] == '&') {
            for (const auto& [entity, character] : entities) {
                // substr stops at the end of the text, so a cut-off "&am" compares unequal. A
                // decoded character is not looked at again: "&amp;lt;" gives "&lt;", not "<".
                if (rest.substr(position, entity.size()) == entity) {
                    decoded += character;
                    position += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            decoded += rest[position++];
    }
    return decoded;
}

} // namespace HXUtilities::XmlProperties
