// IUPAC letter tables and the character reading rules of the base codes.
#include "Model/IUPAC.h"

#include <algorithm>
#include <cctype>

namespace IUPAC {

namespace {

char upper(char character)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
}

char lower(char character)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

template <class Transform>
CharFromFnc tableFrom(Transform transform)
{
    CharFromFnc table{};
    std::transform(std::begin(displayAlphabet), std::end(displayAlphabet), table.begin(), transform);
    return table;
}

} // namespace

CharFromFnc dnaUpperCharFromFnc()
{
    return tableFrom([](char letter) { return letter; });
}

CharFromFnc dnaLowerCharFromFnc()
{
    return tableFrom(lower);
}

CharFromFnc rnaUpperCharFromFnc()
{
    return tableFrom([](char letter) { return letter == 'T' ? 'U' : letter; });
}

CharFromFnc rnaLowerCharFromFnc()
{
    return tableFrom([](char letter) { return letter == 'T' ? 'u' : lower(letter); });
}

std::uint8_t IndexFromFnc::operator()(char character) const noexcept
{
    char const wanted = character == ':' ? '-' : upper(character);
    // N is the answer for everything not found, so the search stops before it.
    auto const last = std::begin(displayAlphabet) + 15;
    auto const found = std::find(std::begin(displayAlphabet), last, wanted);
    return static_cast<std::uint8_t>(found - std::begin(displayAlphabet));
}

IsKnown::IsKnown()
{
    std::copy(std::begin(displayAlphabet), std::end(displayAlphabet), m_known.begin());
    m_known[16] = ':';
    std::sort(m_known.begin(), m_known.end());
}

bool IsKnown::operator()(char character) const noexcept
{
    return std::binary_search(m_known.begin(), m_known.end(), upper(character));
}

} // namespace IUPAC
