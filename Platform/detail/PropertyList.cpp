// Property lists in XML: one root value, values being <string>, <integer>, <real>, <true/>,
// <false/>, <data> (base64), <array> and <dict> (of <key> and value elements). The reader accepts exactly
// what the writer produces plus insignificant white space, comments and declarations; anything
// else is refused whole.
#include "Platform/detail/PropertyList.h"

#include "Platform/CFString.h"
#include "Platform/MacRoman.h"
#include "Platform/detail/CFObjects.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform::detail {

namespace {

// A dictionary's keys and values, lent.
std::vector<std::pair<CFTypeRef, CFTypeRef>> entriesOf(CFTypeRef dictionary)
{
    const std::size_t count = std::size_t(CFDictionaryGetCount(dictionary));
    // CFDictionaryGetKeysAndValues fills plain arrays without being told their size, so both are
    // sized to the count first. Keys and values come back in matching positions, which is what
    // lets the loop below pair them by index. No reference is taken, so the pairs are good only
    // while the dictionary and its entries live.
    std::vector<const void*> keys(count);
    std::vector<const void*> values(count);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.emplace_back(static_cast<CFTypeRef>(keys[i]), static_cast<CFTypeRef>(values[i]));
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Base64.

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes at a time as one 24-bit number and emits four characters of six bits each. A
// last group of one or two bytes leaves the absent bytes zero and puts '=' where no input bits
// fall. The bytes 0x4D 0x61 give the chunk 0x4D6100, whose sixes are 19, 22 and 4, so the text is
// "TWE=".
std::string toBase64(const std::vector<UInt8>& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        UInt32 chunk = UInt32(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            chunk |= UInt32(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            chunk |= bytes[i + 2];
        out.push_back(kBase64[(chunk >> 18) & 63]);
        out.push_back(kBase64[(chunk >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kBase64[chunk & 63] : '=');
    }
    return out;
}

// A bit accumulator: each character pushes in six bits, and a byte is taken off the top whenever
// eight or more are waiting. "TWE=" yields 0x4D after 'W' and 0x61 after 'E'; the two bits left
// over are dropped. White space is skipped, so wrapped lines decode too, and empty text gives an
// empty vector rather than a refusal.
std::optional<std::vector<UInt8>> fromBase64(std::string_view text)
{
    std::vector<UInt8> out;
    UInt32 chunk = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the terminating zero of kBase64, so a NUL in the input would pass as
        // index 64 without its own test. Once '=' has been seen, a further alphabet character
        // refuses the text.
        if (!at || c == '\0' || padding)
            return std::nullopt;
        // chunk is never cleared: bits already emitted move up and fall off the top of the
        // unsigned value, and the mask below keeps only the eight wanted.
        chunk = (chunk << 6) | UInt32(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<UInt8>((chunk >> bits) & 0xFF));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing.

std::string escapeXml(const std::string& text)
{
    // One pass over the characters, so an ampersand added by an escape is never escaped again.
    // Quotes can stay as they are because the writer puts text only between tags, never in
    // attributes. Text that already reads "&lt;" becomes "&amp;lt;" and is read back unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// Walks containers recursively and refuses the whole value if one nested element has a type
// writeValue has no case for. Empty containers pass.
bool IsPropertyListValue(CFTypeRef value)
{
    switch (CFGetTypeID(value)) {
    case kDictionaryTypeID:
        // Keys must be strings because a <key> element holds only text.
        for (const auto& [key, element] : entriesOf(value))
            if (CFGetTypeID(key) != kStringTypeID || !IsPropertyListValue(element))
                return false;
        return true;
    case kStringTypeID:
    case kNumberTypeID:
    case kBooleanTypeID:
    case kDataTypeID: return true;
    case kArrayTypeID:
        for (CFIndex i = 0; i < CFArrayGetCount(value); ++i)
            if (!IsPropertyListValue(static_cast<CFTypeRef>(CFArrayGetValueAtIndex(value, i))))
                return false;
        return true;
    default: return false;
    }
}

namespace {

// Appends value to out, calling itself with one more tab for the elements of a container. The
// value should already satisfy IsPropertyListValue: a type without a case here adds nothing, and
// inside a dictionary that would leave a <key> with no value, which the reader refuses.
void writeValue(std::string& out, CFTypeRef value, const std::string& indent)
{
    switch (CFGetTypeID(value)) {
    case kStringTypeID: out += indent + "<string>" + escapeXml(Platform::StringFromCF(value)) + "</string>\n"; break;
    case kBooleanTypeID: out += indent + (CFBooleanGetValue(value) ? "<true/>\n" : "<false/>\n"); break;
    case kDataTypeID:
        out += indent + "<data>" + toBase64(static_cast<const CFDataObject*>(value)->bytes) + "</data>\n";
        break;
    case kNumberTypeID: {
        const auto* n = static_cast<const CFNumberObject*>(value);
        // The tag follows how the number is stored, not how it looks, so the kind survives a round
        // trip: a floating 3.0 is written as <real>3</real> and comes back floating.
        if (n->isFloat) {
            char text[64];
            // Seventeen significant digits are enough for a finite double to be read back as
            // exactly the same value; 0.1 is written as 0.10000000000000001.
            std::snprintf(text, sizeof text, "%.17g", n->real);
            out += indent + "<real>" + text + "</real>\n";
        } else {
            out += indent + "<integer>" + std::to_string(n->integer) + "</integer>\n";
        }
        break;
    }
    case kArrayTypeID:
        out += indent + "<array>\n";
        for (CFIndex i = 0; i < CFArrayGetCount(value); ++i)
            writeValue(out, static_cast<CFTypeRef>(CFArrayGetValueAtIndex(value, i)), indent + "\t");
        out += indent + "</array>\n";
        break;
    case kDictionaryTypeID: {
        // Keys in sorted order, so that equal dictionaries write equal files.
        std::map<std::string, CFTypeRef> sorted;
        for (const auto& [key, element] : entriesOf(value))
            sorted.emplace(Platform::StringFromCF(key), element);
        out += indent + "<dict>\n";
        for (const auto& [key, element] : sorted) {
            out += indent + "\t<key>" + escapeXml(key) + "</key>\n";
            writeValue(out, element, indent + "\t");
        }
        out += indent + "</dict>\n";
        break;
    }
    }
}

}  // namespace

std::string WritePropertyListValue(CFTypeRef root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, root, "");
    return out + "</plist>\n";
}

// Gathers the map into a temporary dictionary so that both writers share one path. The dictionary
// takes its own references, so releasing name and later root leaves the caller's references to the
// values as they were.
std::string WritePropertyList(const std::map<std::string, CFTypeRef>& values)
{
    CFMutableDictionaryRef root = CFDictionaryCreateMutable(nullptr, CFIndex(values.size()), &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : values) {
        CFStringRef name = Platform::CreateCFString(key);
        CFDictionarySetValue(root, name, value);
        CFRelease(name);
    }
    std::string text = WritePropertyListValue(root);
    CFRelease(root);
    return text;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Reading.

class PropertyListReader {
public:
    // The text is only viewed, not copied, and must outlive the reader.
    explicit PropertyListReader(std::string_view text) : text_(text) {}

    // The root value, owned by the caller; null when the text is not a property list.
    CFTypeRef read()
    {
        // The outer tag must open: <plist/> and </plist> are both refused. Attributes such as the
        // version are dropped by tag() and not checked.
        std::optional<Tag> plist = tag();
        if (!plist || plist->name != "plist" || plist->closing || plist->empty)
            return nullptr;
        std::optional<Tag> first = tag();
        if (!first)
            return nullptr;
        CFTypeRef root = value(*first, 0);
        std::optional<Tag> end = root ? tag() : std::nullopt;
        // Space and comments may follow </plist>. They are skipped here so that pos_ reaches the
        // end of the text; other trailing content leaves it short and the whole text is refused.
        skipSpaceAndComments();
        if (!root || !end || !end->closing || end->name != "plist" || pos_ != text_.size()) {
            CFRelease(root);
            return nullptr;
        }
        return root;
    }

private:
    // One tag without its brackets and attributes: </dict> has closing set, <dict/> has empty set,
    // and name is "dict" in both.
    struct Tag {
        std::string name;
        bool closing = false;
        bool empty = false;
    };

    void skipSpaceAndComments()
    {
        while (true) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            // Comments are tested before the general "<!" case, because a comment may contain '>'
            // and must run to "-->". Where the end mark is missing, pos_ goes to the end of the
            // text, so the next tag() finds nothing and the parse fails.
            if (text_.substr(pos_, 4) == "<!--") {
                std::size_t end = text_.find("-->", pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end + 3;
            } else if (text_.substr(pos_, 2) == "<?" || text_.substr(pos_, 2) == "<!") {
                std::size_t end = text_.find('>', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Skips to the next tag, consumes it and leaves pos_ just after its '>'. Answers nothing if
    // other text comes first, which is how stray characters between elements get refused.
    std::optional<Tag> tag()
    {
        skipSpaceAndComments();
        if (pos_ >= text_.size() || text_[pos_] != '<')
            return std::nullopt;
        std::size_t end = text_.find('>', pos_);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view inside = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        Tag t;
        if (!inside.empty() && inside[0] == '/') {
            t.closing = true;
            inside.remove_prefix(1);
        }
        // The slash goes before the name is cut at white space, so <true /> and <true/> both give
        // the name "true".
        if (!inside.empty() && inside.back() == '/') {
            t.empty = true;
            inside.remove_suffix(1);
        }
        std::size_t space = inside.find_first_of(" \t\r\n");
        t.name = std::string(inside.substr(0, space));
        return t;
    }

    // The text up to the closing tag of name, with the five entities decoded.
    std::optional<std::string> textUntil(const std::string& name)
    {
        std::string closing = "</" + name + ">";
        std::size_t end = text_.find(closing, pos_);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view raw = text_.substr(pos_, end - pos_);
        pos_ = end + closing.size();
        std::string out;
        // Elements read here hold text only, so a '<' before the closing tag refuses them,
        // comments included. An ampersand that starts none of the listed entities, such as
        // "&#10;", is refused as well.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<')
                return std::nullopt;
            if (raw[i] != '&') {
                out.push_back(raw[i]);
                continue;
            }
            static const std::pair<std::string_view, char> entities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool matched = false;
            for (const auto& [entity, c] : entities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out.push_back(c);
                    // Together with the loop's own increment this steps past the whole entity, so
                    // decoded characters are not looked at again: "&amp;lt;" becomes "&lt;", not
                    // '<'.
                    i += entity.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return std::nullopt;
        }
        return out;
    }

    // The entries of a <dict> up to its closing tag; a repeated key keeps the last value.
    CFTypeRef dictionary(int depth)
    {
        CFMutableDictionaryRef dict =
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        while (true) {
            std::optional<Tag> next = tag();
            if (next && next->closing && next->name == "dict")
                return dict;
            // Each step that fails leaves its result empty, so a missing <key>, unreadable key
            // text, a missing value and a refused value all end in the one release below.
            std::optional<std::string> key;
            if (next && next->name == "key" && !next->closing && !next->empty)
                key = textUntil("key");
            std::optional<Tag> valueTag = key ? tag() : std::nullopt;
            CFTypeRef element = valueTag ? value(*valueTag, depth + 1) : nullptr;
            if (!element) {
                CFRelease(dict);
                return nullptr;
            }
            CFStringRef name = DecodeUTF8(*key) ? Platform::CreateCFString(*key) : nullptr;
            if (!name) {
                CFRelease(element);
                CFRelease(dict);
                return nullptr;
            }
            // The dictionary holds its own references, so the ones made here are given back on
            // each round.
            CFDictionarySetValue(dict, name, element);
            CFRelease(name);
            CFRelease(element);
        }
    }

    // Turns an opening or empty tag that has already been consumed into a value, reading on
    // through its closing tag. Null means refusal, and callers pass it up so that one bad element
    // refuses the whole text.
    CFTypeRef value(const Tag& t, int depth)
    {
        // The root is at depth 0 and each container adds one, so a value at depth 32 is still read
        // and one at 33 is refused.
        if (depth > 32)
            return nullptr;  // refuse absurd nesting rather than recurse without bound
        if (t.name == "true" && t.empty)
            return kCFBooleanTrue;
        if (t.name == "false" && t.empty)
            return kCFBooleanFalse;
        if (t.name == "array" && t.empty)
            return CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
        if (t.name == "dict" && t.empty)
            return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        if (t.name == "dict" && !t.closing)
            return dictionary(depth);
        // Among empty tags only the four above are values, so <string/> is refused while
        // <string></string> is an empty string. A closing tag met where a value should stand, such
        // as </dict> inside an array, also ends here.
        if (t.empty || t.closing)
            return nullptr;
        if (t.name == "array") {
            CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
            while (true) {
                std::optional<Tag> next = tag();
                if (!next) {
                    CFRelease(array);
                    return nullptr;
                }
                if (next->closing && next->name == "array")
                    return array;
                CFTypeRef element = value(*next, depth + 1);
                if (!element) {
                    CFRelease(array);
                    return nullptr;
                }
                CFArrayAppendValue(array, element);
                CFRelease(element);
            }
        }
        std::optional<std::string> content = textUntil(t.name);
        if (!content)
            return nullptr;
        if (t.name == "string")
            return DecodeUTF8(*content) ? Platform::CreateCFString(*content) : nullptr;
        if (t.name == "integer") {
            char* end = nullptr;
            // strtoll reports overflow only through errno, so it is cleared first:
            // 9223372036854775808 is then refused instead of being clamped. Checking *end refuses
            // trailing text such as "12x", and the empty check is needed because an empty string
            // also ends at once on its terminator.
            errno = 0;
            long long v = std::strtoll(content->c_str(), &end, 10);
            if (content->empty() || errno != 0 || *end != '\0')
                return nullptr;
            SInt64 value64 = v;
            return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value64);
        }
        if (t.name == "real") {
            char* end = nullptr;
            double v = std::strtod(content->c_str(), &end);
            if (content->empty() || *end != '\0')
                return nullptr;
            return CFNumberCreate(nullptr, kCFNumberDoubleType, &v);
        }
        if (t.name == "data") {
            std::optional<std::vector<UInt8>> bytes = fromBase64(*content);
            return bytes ? CFDataCreate(nullptr, bytes->data(), CFIndex(bytes->size())) : nullptr;
        }
        // Elements with other names, <date> for one, are refused rather than skipped.
        return nullptr;
    }

    std::string_view text_;
    // Offset of the next unread character. It never passes text_.size(), which the substr calls
    // rely on, since they throw for a start beyond the end.
    std::size_t pos_ = 0;
};

}  // namespace

CFTypeRef ParsePropertyListValue(std::string_view text) { return PropertyListReader(text).read(); }

std::optional<std::map<std::string, CFTypeRef>> ParsePropertyList(std::string_view text)
{
    CFTypeRef root = ParsePropertyListValue(text);
    if (CFGetTypeID(root) != kDictionaryTypeID) {
        CFRelease(root);
        return std::nullopt;
    }
    std::map<std::string, CFTypeRef> result;
    // entriesOf only lends the values, so each is retained before root is released; otherwise they
    // could go away with the dictionary.
    for (const auto& [key, element] : entriesOf(root))
        result.emplace(Platform::StringFromCF(key), CFRetain(element));
    CFRelease(root);
    return result;
}

}  // namespace Platform::detail
