// Conversions between base codes, bases and display letters.
#include "Model/AmbiguitySet.h"

#include "Model/IUPAC.h"

namespace HXModel {

// Translates between characters, base codes and bases through the IUPAC tables. Text is converted
// one character at a time by getBaseCode, and the way back to a letter ends in the BaseCode
// overload of getDisplayCharFrom.
BaseCode AmbiguitySet::getBaseCode(char character)
{
    return BaseCode(IUPAC::IndexFromFnc()(character));
}

Base AmbiguitySet::getBaseFromDisplayChar(char character)
{
    return Base(0, Base::NoConfidence, getBaseCode(character).value());
}

std::vector<Base> AmbiguitySet::getBaseListFromDisplayString(std::string const& text)
{
    std::vector<Base> bases;
    bases.reserve(text.size());
    for (char character : text)
        bases.push_back(getBaseFromDisplayChar(character));
    return bases;
}

bool AmbiguitySet::isKnown(char character)
{
    static IUPAC::IsKnown const known;
    return known(character);
}

std::vector<BaseCode> AmbiguitySet::getBaseCodes(std::string const& text, bool all)
{
    std::vector<BaseCode> codes;
    codes.reserve(text.size());
    for (char character : text) {
        // Unless all is true, unknown characters are dropped, so the result can be shorter than
        // the text and positions need not match.
        if (all || isKnown(character))
            codes.push_back(getBaseCode(character));
    }
    return codes;
}

char AmbiguitySet::getDisplayCharFrom(BaseCode const& code)
{
    static IUPAC::CharFromFnc const letters = IUPAC::dnaUpperCharFromFnc();
    // The mask keeps the index within 0 to 15: a value of 0x12 reads entry 2.
    return letters[code.value() & 0x0F];
}

char AmbiguitySet::getDisplayCharFrom(Base const& base)
{
    return getDisplayCharFrom(base.code());
}

} // namespace HXModel
