// CDisplayStyle: how a feature is drawn (colour index, marking mode, underline, case inversion,
// whether it is displayed) and its display name, with its text record, its XML attributes, the
// per-base style byte and the merge rule of overlapping features.
//
// Text record: color, alsoShow, underline, invertCase and display in decimal, each followed by a
// space, then the display name with blanks written as BEL (0x07), then a space. Readers do not
// range-check the colour (0-7) or the marking (0-3); StyleByte and ColorName clamp instead.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class TiXmlElement;

class CDisplayStyle {
public:
    CDisplayStyle() = default;
    CDisplayStyle(std::int32_t colorIndex, std::int32_t alsoShowMode, bool underlined, bool invertedCase, bool displayed,
                  std::string name)
        : color(colorIndex), alsoShow(alsoShowMode), underline(underlined), invertCase(invertedCase),
          display(displayed), displayName(std::move(name))
    {
    }
    // One text record; FeatureRecordParseError "Invalid CDisplayStyle" when a number is missing or
    // a flag is not 0 or 1. A missing name is no error.
    explicit CDisplayStyle(std::istream& in);
    // The six attributes; missing or unreadable numbers give 0, flags false.
    explicit CDisplayStyle(const TiXmlElement& element);
    virtual ~CDisplayStyle() = default;

    // Another displayed style takes over colour and marking; underline and case inversion add up.
    void Merge(const CDisplayStyle& other);
    // Bits 0-2 colour, 3 invert case, 4-5 marking, 7 underline; never bit 6.
    std::uint8_t StyleByte() const;
    static CDisplayStyle FromStyleByte(std::uint8_t byte, bool displayed, std::string name);
    // Writes the six attributes onto an element (after the key's own).
    void WriteAttributes(TiXmlElement& element) const;

    bool operator==(const CDisplayStyle&) const = default;

    std::int32_t color = 0;
    std::int32_t alsoShow = 0;
    bool underline = false;
    bool invertCase = false;
    bool display = false;
    std::string displayName;
};

std::ostream& WriteDisplayStyle(std::ostream& out, const CDisplayStyle& style);
// Empty text gives the fallback; "0" false, "1" true; anything else the fallback.
bool ParseBoolText(const char* text, bool fallback);
// "None", "White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow" for the colour bits.
const char* ColorName(std::int32_t colorIndex);
