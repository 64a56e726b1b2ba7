// Conversions between base codes, bases and their display letters, for typed and imported text
// and for everything that shows a base.
#pragma once

#include "Model/Base.h"

#include <string>
#include <vector>

namespace HXModel {

class AmbiguitySet {
public:
    AmbiguitySet() = delete;

    // The code of a character: the colon is a gap, anything unknown is N.
    static BaseCode getBaseCode(char character);
    // A base with that code, peak index 0 and no confidence.
    static Base getBaseFromDisplayChar(char character);
    static std::vector<Base> getBaseListFromDisplayString(std::string const& text);
    static bool isKnown(char character);
    // With `all`, one code per character; otherwise unknown characters are skipped.
    static std::vector<BaseCode> getBaseCodes(std::string const& text, bool all);
    static char getDisplayCharFrom(BaseCode const& code);
    // The letter of the base's code; its flag bits play no part.
    static char getDisplayCharFrom(Base const& base);
};

} // namespace HXModel
