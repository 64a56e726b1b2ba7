#include "Main/Preferences/PreferenceStringEscaping.h"

namespace {

constexpr std::string_view kStartTagOpen = "<element key=\"";
constexpr std::string_view kStartTagClose = "\" type=\"string\">";
constexpr std::string_view kEndTag = "</element>";
constexpr std::string_view kCDataOpen = "<![CDATA[";

// The length of a string element's start tag at `at`, or 0: the key is one or more printable
// characters other than the double quote.
std::size_t StartTagLength(std::string_view xml, std::size_t at)
{
    if (xml.substr(at, kStartTagOpen.size()) != kStartTagOpen)
        return 0;
    std::size_t cursor = at + kStartTagOpen.size();
    const std::size_t keyStart = cursor;
    while (cursor < xml.size() && xml[cursor] >= 0x20 && xml[cursor] <= 0x7E && xml[cursor] != '"')
        ++cursor;
    if (cursor == keyStart || xml.substr(cursor, kStartTagClose.size()) != kStartTagClose)
        return 0;
    return cursor + kStartTagClose.size() - at;
}

bool StartsEntity(std::string_view text, std::size_t at)
{
    // &name; or &#digits; or &#xhex; with a short name
    std::size_t cursor = at + 1;
    if (cursor < text.size() && text[cursor] == '#')
        ++cursor;
    const std::size_t nameStart = cursor;
    while (cursor < text.size() && cursor - nameStart < 8
           && ((text[cursor] >= 'a' && text[cursor] <= 'z') || (text[cursor] >= 'A' && text[cursor] <= 'Z')
               || (text[cursor] >= '0' && text[cursor] <= '9')))
        ++cursor;
    return cursor > nameStart && cursor < text.size() && text[cursor] == ';';
}

void AppendEscaped(std::string& out, std::string_view content)
{
    if (content.substr(0, kCDataOpen.size()) == kCDataOpen) {
        out.append(content);
        return;
    }
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        switch (static_cast<unsigned char>(c)) {
        case '"': out += "&quot;"; break;
        case '\'':
        case 0xD5: out += "&#039;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case 0xA5: out += "&bull;"; break;
        case '&':
            out += StartsEntity(content, i) ? "&" : "&amp;";
            break;
        default: out += c; break;
        }
    }
}

} // namespace

std::string EscapePreferenceStrings(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size() + xml.size() / 16);
    std::size_t at = 0;
    while (at < xml.size()) {
        const std::size_t tagLength = StartTagLength(xml, at);
        if (tagLength == 0) {
            out += xml[at++];
            continue;
        }
        out.append(xml.substr(at, tagLength));
        const std::size_t contentStart = at + tagLength;
        const std::size_t end = xml.find(kEndTag, contentStart);
        if (end == std::string_view::npos) {
            // No end tag: everything after the start tag is content.
            AppendEscaped(out, xml.substr(contentStart));
            break;
        }
        AppendEscaped(out, xml.substr(contentStart, end - contentStart));
        out.append(kEndTag);
        at = end + kEndTag.size();
    }
    return out;
}

std::string UnescapePreferenceBullets(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size());
    constexpr std::string_view kBullet = "&bull;";
    std::size_t at = 0;
    while (true) {
        const std::size_t found = xml.find(kBullet, at);
        if (found == std::string_view::npos)
            break;
        out.append(xml.substr(at, found - at));
        out += '\xA5';
        at = found + kBullet.size();
    }
    out.append(xml.substr(at));
    return out;
}
