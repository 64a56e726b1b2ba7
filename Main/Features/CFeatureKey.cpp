// Feature keys and their text and XML records.
#include "Main/Features/CFeatureKey.h"

#include "Main/Features/TextConversions.h"

#include <tinyxml.h>

#include <cstdlib>
#include <istream>
#include <ostream>

// Every blank becomes the same mark, so DecodeRecordWord gives back a space for each: a name
// holding a tab does not return unchanged.
std::string EncodeRecordWord(const std::string& text)
{
    return ReplaceChars(text, kBlankCharacters, '\x07');
}

std::string DecodeRecordWord(const std::string& word)
{
    return ReplaceChars(word, "\x07", ' ');
}

CFeatureKey::CFeatureKey(std::istream& in)
{
    std::string word;
    unsigned long level = 0;
    // The level is read as a whole word so that a negative or oversized number fails too.
    std::string levelText;
    if (!(in >> word) || !(in >> levelText))
        throw FeatureRecordParseError("Invalid CFeatureKey.");
    char* end = nullptr;
    level = std::strtoul(levelText.c_str(), &end, 10);
    // strtoul accepts a minus sign and wraps the value, so the sign is tested by hand. *end
    // catches trailing text such as 12x, and the limit comes before the cast, which would cut
    // 65537 down to 1.
    if (levelText.empty() || *end != '\0' || levelText[0] == '-' || level > 0xFFFF)
        throw FeatureRecordParseError("Invalid CFeatureKey.");
    name_ = DecodeRecordWord(word);
    level_ = std::uint16_t(level);
}

CFeatureKey::CFeatureKey(const TiXmlElement& element)
{
    if (const char* name = element.Attribute("name"))
        name_ = name;
    if (const char* level = element.Attribute("level")) {
        char* end = nullptr;
        const long value = std::strtol(level, &end, 10);
        // Laxer than the text record: 3abc gives 3, and a value outside 0 to 65535 leaves the
        // level at 0 instead of throwing.
        if (end != level && value >= 0 && value <= 0xFFFF)
            level_ = std::uint16_t(value);
    }
}

CNullFeatureKey& CNullFeatureKey::Instance()
{
    static CNullFeatureKey* const instance = new CNullFeatureKey();
    return *instance;
}

std::ostream& WriteFeatureKey(std::ostream& out, const CFeatureKey& key)
{
    return out << EncodeRecordWord(key.GetName()) << ' ' << unsigned(key.GetLevel()) << ' ';
}
