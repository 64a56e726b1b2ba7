// Display styles, their records and their style byte.
#include "Main/Features/CDisplayStyle.h"

#include "Main/Features/CFeatureKey.h"

#include <tinyxml.h>

#include <cstdlib>
#include <istream>
#include <ostream>

namespace {

// The whole word must be a decimal number: "12" passes, while "12x" and the end of the stream give
// false.
bool ReadNumber(std::istream& in, long& value)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0';
}

// More lenient than ReadNumber: leading digits are enough, so "12x" gives 12, and "x" or a missing
// attribute gives 0.
std::int32_t IntAttribute(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    if (!text)
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? 0 : std::int32_t(value);
}

} // namespace

CDisplayStyle::CDisplayStyle(std::istream& in)
{
    long numbers[5] = {};
    for (long& number : numbers)
        if (!ReadNumber(in, number))
            throw FeatureRecordParseError("Invalid CDisplayStyle");
    // Negative colours and markings are refused here, but there is no upper limit; StyleByte deals
    // with values that are too large.
    if (numbers[0] < 0 || numbers[1] < 0)
        throw FeatureRecordParseError("Invalid CDisplayStyle");
    for (int flag = 2; flag < 5; ++flag)
        if (numbers[flag] != 0 && numbers[flag] != 1)
            throw FeatureRecordParseError("Invalid CDisplayStyle");
    color = std::int32_t(numbers[0]);
    alsoShow = std::int32_t(numbers[1]);
    underline = numbers[2] == 1;
    invertCase = numbers[3] == 1;
    display = numbers[4] == 1;
    std::string word;
    // A failed read sets failbit, which is taken back because the name is optional. The
    // end-of-file bit stays set, so callers can still see that the input is used up.
    if (in >> word)
        displayName = DecodeRecordWord(word);
    else
        in.clear(in.rdstate() & ~std::ios::failbit);
}

CDisplayStyle::CDisplayStyle(const TiXmlElement& element)
    : color(IntAttribute(element, "color")), alsoShow(IntAttribute(element, "alsoShow")),
      underline(ParseBoolText(element.Attribute("underline"), false)),
      invertCase(ParseBoolText(element.Attribute("invertCase"), false)),
      display(ParseBoolText(element.Attribute("display"), false))
{
    if (const char* name = element.Attribute("displayName"))
        displayName = name;
}

void CDisplayStyle::Merge(const CDisplayStyle& other)
{
    // A hidden style changes nothing. Otherwise the result depends on merge order for colour and
    // marking: red underlined (2) merged with blue inverted (4) gives blue, underlined and
    // inverted. The display name stays that of this style.
    if (!other.display)
        return;
    color = other.color;
    alsoShow = other.alsoShow;
    underline = underline || other.underline;
    invertCase = invertCase || other.invertCase;
    display = true;
}

std::uint8_t CDisplayStyle::StyleByte() const
{
    // A colour outside 0-7 becomes 0, not the nearest valid one, and a marking outside 1-3 leaves
    // its bits clear. Colour 3, inverted, marking 2 and underlined gives 0x03 + 0x08 + 0x20 + 0x80
    // = 0xAB.
    std::uint8_t byte = std::uint8_t(color >= 0 && color <= 7 ? color : 0);
    if (invertCase)
        byte |= 0x08;
    if (alsoShow >= 1 && alsoShow <= 3)
        byte |= std::uint8_t(alsoShow << 4);
    if (underline)
        byte |= 0x80;
    return byte;
}

CDisplayStyle CDisplayStyle::FromStyleByte(std::uint8_t byte, bool displayed, std::string name)
{
    // 0xAB comes back as colour 3, marking 2, underlined and inverted. Bit 6 is dropped, so a
    // caller that needs it must keep it separately.
    return CDisplayStyle(byte & 0x07, (byte >> 4) & 0x03, (byte & 0x80) != 0, (byte & 0x08) != 0, displayed,
                         std::move(name));
}

void CDisplayStyle::WriteAttributes(TiXmlElement& element) const
{
    element.SetAttribute("color", color);
    element.SetAttribute("alsoShow", alsoShow);
    // Flags are written as 1 or 0 because ParseBoolText knows no other words; "true" would read
    // back as the fallback.
    element.SetAttribute("underline", underline ? 1 : 0);
    element.SetAttribute("invertCase", invertCase ? 1 : 0);
    element.SetAttribute("display", display ? 1 : 0);
    element.SetAttribute("displayName", displayName);
}

std::ostream& WriteDisplayStyle(std::ostream& out, const CDisplayStyle& style)
{
    return out << style.color << ' ' << style.alsoShow << ' ' << (style.underline ? 1 : 0) << ' '
               << (style.invertCase ? 1 : 0) << ' ' << (style.display ? 1 : 0) << ' '
               << EncodeRecordWord(style.displayName) << ' ';
}

bool ParseBoolText(const char* text, bool fallback)
{
    if (!text || !*text)
        return fallback;
    const std::string value = text;
    if (value == "0")
        return false;
    if (value == "1")
        return true;
    return fallback;
}

const char* ColorName(std::int32_t colorIndex)
{
    static const char* const names[] = {"None", "White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"};
    // The mask keeps the index inside the eight names by wrapping: 9 gives "White", whereas
    // StyleByte turns 9 into 0.
    return names[colorIndex & 7];
}
