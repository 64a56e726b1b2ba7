// Character encoding for XML attribute text and HTML.
#include "Utilities/XmlEncoding.h"

#include <ostream>

namespace HXUtilities {

// Two separate switch tables produce the entities: one works on a single byte and drives the
// streaming operator, the other walks a whole string into a new one. Only the first replaces bytes
// above 0x7F, so it would damage UTF-8 characters that contain 0xA5 or 0xD5, such as U+00E5,
// stored as C3 A5.
std::string EncodedXMLChar::operator()(char character) const
{
    // Where char is signed, 0xD5 arrives as -43 and without the cast would miss its case label.
    switch (static_cast<unsigned char>(character)) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
    case 0xD5:
        return "&#039;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case 0xA5:
        return "&bull;";
    default:
        return std::string(1, character);
    }
}

std::ostream& operator<<(std::ostream& stream, const EncodedXMLCharAdaptor& adaptor)
{
    const EncodedXMLChar encode;
    for (char character : adaptor.text)
        stream << encode(character);
    return stream;
}

std::string escapeHtml(const std::string& text)
{
    std::string escaped;
    // Room for the unescaped length only; entities are longer than the byte they replace, so the
    // string may still grow.
    escaped.reserve(text.size());
    for (char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#039;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

} // namespace HXUtilities
