// XML character encoding of property values.
#include "Model/detail/XmlText.h"

namespace HXModel::detail {

std::string encodeXmlText(std::string const& text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (char const character : text) {
        switch (static_cast<unsigned char>(character)) {
        case '"': encoded += "&quot;"; break;
        case '&': encoded += "&amp;"; break;
        case '\'':
        case 0xD5: encoded += "&#039;"; break; // 0xD5 is the Mac OS Roman right single quote
        case '<': encoded += "&lt;"; break;
        case '>': encoded += "&gt;"; break;
        case 0xA5: encoded += "&bull;"; break; // 0xA5 is the Mac OS Roman bullet
        default: encoded += character;
        }
    }
    return encoded;
}

} // namespace HXModel::detail
