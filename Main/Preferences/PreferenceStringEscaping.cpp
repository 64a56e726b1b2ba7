#include "Main/Preferences/PreferenceStringEscaping.h"

#include <boost/spirit/include/classic_core.hpp>

namespace {

namespace classic = boost::spirit::classic;

constexpr std::string_view kCDataOpen = "<![CDATA[";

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

// The semantic actions: each appends what its rule matched, as it is or escaped.
struct AppendText {
    std::string& out;
    void operator()(const char* first, const char* last) const { out.append(first, last); }
};
struct AppendEscapedText {
    std::string& out;
    void operator()(const char* first, const char* last) const { AppendEscaped(out, std::string_view(first, std::size_t(last - first))); }
};

// An action fires as soon as its own rule has matched, also when the sequence around it then
// fails: the text after the last string element is appended by the last "other text" match,
// whose string element then fails, and the output is always the whole input. The rules the
// differences test against carry no action, so testing where a tag begins appends nothing.
struct PrefXmlStrings : classic::grammar<PrefXmlStrings> {
    explicit PrefXmlStrings(std::string& output) : out(output) {}
    std::string& out;

    template <typename Scanner>
    struct definition {
        explicit definition(const PrefXmlStrings& self)
        {
            using classic::anychar_p;
            using classic::ch_p;
            using classic::range_p;
            using classic::str_p;
            startTagText = str_p("<element key=\"") >> +(range_p(' ', '~') - ch_p('"')) >> ch_p('"') >> str_p(" type=\"string\">");
            endTagText = str_p("</element>");
            startTag = startTagText[AppendText{self.out}];
            content = (*(anychar_p - endTagText))[AppendEscapedText{self.out}];
            endTag = endTagText[AppendText{self.out}];
            stringElement = startTag >> content >> endTag;
            otherText = (*(anychar_p - startTagText))[AppendText{self.out}];
            document = otherText >> stringElement >> *(otherText >> stringElement);
        }
        classic::rule<Scanner> startTagText, endTagText, startTag, content, endTag, stringElement, otherText, document;
        const classic::rule<Scanner>& start() const { return document; }
    };
};

} // namespace

std::string EscapePreferenceStrings(std::string_view xml)
{
    std::string out;
    out.reserve(xml.size() + xml.size() / 16);
    const PrefXmlStrings grammar(out);
    // The parse's own result says only whether the whole text was string elements; the output is
    // complete either way.
    (void)classic::parse(xml.data(), xml.data() + xml.size(), grammar);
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
