// Cutting sequence names into parts and taking the handle part; the order of handles.
#include "Model/ABNHandleExtractor.h"

#include "Utilities/Assert.h"

#include <algorithm>
#include <locale>

namespace HXModel {

// Cuts a sequence name into parts with one regular expression and hands out the part at a fixed
// index as the handle. The constructors differ only in where the expression comes from; handleOf
// then relies on parts for the cutting and on the index for the choice. ABNHandleLess is separate
// from the extractor and orders finished handles without regard to letter case.
ABNHandleExtractor::ABNHandleExtractor(char delimiter, int handleIndex)
    : m_isDelimiter(true), m_handleIndex(handleIndex), m_expression(escapeForRegex(delimiter))
{
}

ABNHandleExtractor::ABNHandleExtractor(std::string const& expression, bool isDelimiter, int handleIndex)
    : m_isDelimiter(isDelimiter), m_handleIndex(handleIndex)
{
    // An empty text leaves the expression unassigned, the state in which parts returns nothing. A
    // text that does not compile throws here, before the assertion below is reached.
    if (!expression.empty())
        m_expression.assign(expression);
    HXASSERT(isValidExpression(expression), "ABNHandleExtractor expression is not valid");
}

namespace {

ABNHandleExtractor extractorFor(ABNParams const& parameters)
{
    // Delimiters outside the table (only a damaged archive holds one) use the stored expression.
    if (parameters.delimiter() > 10)
        return ABNHandleExtractor(parameters.expression().text, parameters.expression().isDelimiter,
            parameters.activeHandle());
    return ABNHandleExtractor(ABNParams::delimiterCharacter(parameters.delimiter()), parameters.activeHandle());
}

} // namespace

ABNHandleExtractor::ABNHandleExtractor(ABNParams const& parameters) : ABNHandleExtractor(extractorFor(parameters)) {}

bool ABNHandleExtractor::isValidExpression(std::string const& expression)
{
    if (expression.empty())
        return false;
    // With no_except a syntax error is left in status() instead of being thrown, which is what
    // lets this method answer false.
    boost::regex const compiled(expression, boost::regex::perl | boost::regex::no_except);
    return compiled.status() == 0;
}

std::vector<std::string> ABNHandleExtractor::parts(std::string const& name) const
{
    std::vector<std::string> result;
    if (m_expression.empty())
        return result;
    if (m_isDelimiter) {
        // Every match separates two parts, so adjacent delimiters and delimiters at either end
        // give empty parts.
        auto start = name.begin();
        // With "_" as the expression, "A__B" gives "A", "" and "B"; the piece after the last match
        // is added once the loop ends.
        for (boost::sregex_iterator match(name.begin(), name.end(), m_expression), end; match != end; ++match) {
            result.emplace_back(start, (*match)[0].first);
            start = (*match)[0].second;
        }
        result.emplace_back(start, name.end());
    } else {
        boost::smatch match;
        // A group that took no part in the match still adds an empty string, so later groups keep
        // their indexes.
        if (boost::regex_search(name, match, m_expression))
            for (std::size_t group = 1; group < match.size(); ++group)
                result.push_back(match[group].matched ? match[group].str() : std::string());
    }
    // A name that is not cut at all carries no handle.
    if (result.size() == 1)
        result.clear();
    return result;
}

ABNHandle ABNHandleExtractor::handleOf(std::string const& name) const
{
    std::vector<std::string> const pieces = parts(name);
    // The cast turns a negative index into a huge one, so this single comparison rejects both ends
    // of the range.
    if (static_cast<unsigned>(m_handleIndex) < pieces.size())
        return ABNHandle(pieces[static_cast<unsigned>(m_handleIndex)], m_handleIndex);
    return ABNHandle();
}

bool ABNHandleExtractor::operator==(ABNHandleExtractor const& other) const
{
    return m_isDelimiter == other.m_isDelimiter && m_handleIndex == other.m_handleIndex
        && m_expression == other.m_expression;
}

bool ABNHandleLess::operator()(ABNHandle const& a, ABNHandle const& b) const
{
    // Upper-casing works on copies, so "ab" and "AB" with equal index are equivalent here although
    // ABNHandle::operator== tells them apart.
    std::ctype<char> const& facet = std::use_facet<std::ctype<char>>(std::locale());
    auto upper = [&facet](std::string text) {
        facet.toupper(text.data(), text.data() + text.size());
        return text;
    };
    std::string const left = upper(a.text);
    std::string const right = upper(b.text);
    if (left != right)
        return left < right;
    if (a.isNull != b.isNull)
        return !a.isNull;
    return a.index < b.index;
}

} // namespace HXModel
