// XML-safe text for single characters and whole strings, as the property-map writer puts
// attribute values into the "<properties>" text.
#pragma once

#include <iosfwd>
#include <string>

namespace HXUtilities {

// Encodes one byte: the double quote, ampersand, apostrophe, "<" and ">" as entities; bytes above
// 0x7F are Mac OS Roman, so 0xD5 (right single quotation mark) becomes "&#039;" and 0xA5 (bullet)
// "&bull;". Every other byte stands as it is. Note that 0xD5 is read back as a plain apostrophe.
struct EncodedXMLChar {
    std::string operator()(char character) const;
};

// Writes the referenced string encoded, character by character, when streamed:
// stream << EncodedXMLCharAdaptor(text).
class EncodedXMLCharAdaptor {
public:
    explicit EncodedXMLCharAdaptor(const std::string& text) : text(text) { }
    friend std::ostream& operator<<(std::ostream& stream, const EncodedXMLCharAdaptor& adaptor);

private:
    const std::string& text;
};

// Escapes the five characters that HTML reads as markup ("&", "<", ">", the double quote and the
// apostrophe) and leaves every other byte alone, so UTF-8 text stays intact.
std::string escapeHtml(const std::string& text);

} // namespace HXUtilities
