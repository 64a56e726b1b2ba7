// Assemble-by-name parameters and the table of name delimiters.
#include "Model/ABNParams.h"

#include "Model/detail/ModelArchive.h"
#include "Utilities/Assert.h"

#include <array>

namespace HXModel {

namespace {

struct Delimiter {
    char character;
    char const* label;
};

constexpr std::array<Delimiter, 11> delimiterTable{{
    {'_', "_ - Underscore"},
    {'*', "* - Asterisk"},
    {'|', "| - Bar"},
    {':', ": - Colon"},
    {'-', "- - Dash"},
    {'$', "$ - Dollar"},
    {'=', "= - Equals"},
    {'.', ". - Period"},
    {'+', "+ - Plus"},
    {'/', "/ - Slash"},
    {' ', "'  ' - Space"},
}};

} // namespace

std::string escapeForRegex(char character)
{
    static constexpr std::string_view special = "$()*+.?[]^{|}";
    if (special.find(character) != std::string_view::npos)
        return std::string{'\\', character};
    return std::string(1, character);
}

ABNParams::ABNParams()
{
    for (unsigned index = 0; index < HandleCount; ++index)
        m_handleNames.push_back("Handle" + std::to_string(index + 1));
    updateExpression();
}

void ABNParams::setHandleName(int index, std::string const& name)
{
    unsigned const place = static_cast<unsigned>(index);
    HXASSERT(place < HandleCount, "Index is out of range");
    // A list read from an archive may be shorter than eight; it is never indexed past its end.
    if (place < HandleCount && place < m_handleNames.size())
        m_handleNames[place] = name;
}

void ABNParams::setActiveHandle(unsigned index)
{
    HXASSERT(index < HandleCount, "Index is out of range");
    if (index < HandleCount)
        m_activeHandle = static_cast<int>(index);
}

void ABNParams::setDelimiter(unsigned index)
{
    m_delimiter = index;
    updateExpression();
}

void ABNParams::setExpression(AdvancedExpression const& expression)
{
    m_expression = expression;
}

void ABNParams::updateExpression()
{
    // A delimiter outside the table (only a damaged archive holds one) keeps the stored
    // expression, as 11 does, instead of reading past the table.
    if (m_delimiter < delimiterTable.size())
        m_expression = AdvancedExpression{escapeForRegex(delimiterTable[m_delimiter].character), true};
}

char ABNParams::delimiterCharacter(unsigned index)
{
    return index < delimiterTable.size() ? delimiterTable[index].character : delimiterTable[0].character;
}

std::vector<std::string> ABNParams::delimiterLabels()
{
    std::vector<std::string> labels;
    for (Delimiter const& delimiter : delimiterTable)
        labels.emplace_back(delimiter.label);
    labels.emplace_back("Advanced Expression...");
    return labels;
}

std::string ABNParams::toArchiveString() const
{
    return detail::toArchiveText(*this);
}

void ABNParams::fromArchiveString(std::string const& text)
{
    detail::fromArchiveText(text, *this);
    updateExpression();
}

} // namespace HXModel
