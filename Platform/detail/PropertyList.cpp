// Property lists in XML: a <dict> of <key> and value elements, values being <string>,
// <integer>, <real>, <true/>, <false/>, <data> (base64) and <array>. The reader accepts exactly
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

namespace Platform::detail {

namespace {

// ---------------------------------------------------------------------------------------------
// Base64.

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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
        if (!at || c == '\0' || padding)
            return std::nullopt;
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

bool IsPropertyListValue(CFTypeRef value)
{
    switch (CFGetTypeID(value)) {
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
        if (n->isFloat) {
            char text[64];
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
    }
}

}  // namespace

std::string WritePropertyList(const std::map<std::string, CFTypeRef>& values)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : values) {
        out += "\t<key>" + escapeXml(key) + "</key>\n";
        writeValue(out, value, "\t");
    }
    return out + "</dict>\n</plist>\n";
}

namespace {

// ---------------------------------------------------------------------------------------------
// Reading.

class PropertyListReader {
public:
    explicit PropertyListReader(std::string_view text) : text_(text) {}

    // Every value read is owned by the map; nothing when the text is not such a list.
    std::optional<std::map<std::string, CFTypeRef>> read()
    {
        std::map<std::string, CFTypeRef> values;
        bool ok = readDocument(values);
        if (!ok) {
            for (auto& [key, value] : values)
                CFRelease(value);
            return std::nullopt;
        }
        return values;
    }

private:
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

    CFTypeRef value(const Tag& t, int depth)
    {
        if (depth > 32)
            return nullptr;  // refuse absurd nesting rather than recurse without bound
        if (t.name == "true" && t.empty)
            return kCFBooleanTrue;
        if (t.name == "false" && t.empty)
            return kCFBooleanFalse;
        if (t.name == "array" && t.empty)
            return CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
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
        return nullptr;
    }

    bool readDocument(std::map<std::string, CFTypeRef>& values)
    {
        std::optional<Tag> plist = tag();
        if (!plist || plist->name != "plist" || plist->closing)
            return false;
        std::optional<Tag> dict = tag();
        if (!dict || dict->name != "dict" || dict->closing)
            return false;
        if (!dict->empty) {
            while (true) {
                std::optional<Tag> next = tag();
                if (!next)
                    return false;
                if (next->closing && next->name == "dict")
                    break;
                if (next->name != "key" || next->closing || next->empty)
                    return false;
                std::optional<std::string> key = textUntil("key");
                std::optional<Tag> valueTag = tag();
                if (!key || !valueTag)
                    return false;
                CFTypeRef v = value(*valueTag, 0);
                if (!v)
                    return false;
                auto [it, inserted] = values.emplace(*key, v);
                if (!inserted) {  // a repeated key: the last one counts
                    CFRelease(it->second);
                    it->second = v;
                }
            }
        }
        std::optional<Tag> end = tag();
        skipSpaceAndComments();
        return end && end->closing && end->name == "plist" && pos_ == text_.size();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::map<std::string, CFTypeRef>> ParsePropertyList(std::string_view text)
{
    return PropertyListReader(text).read();
}

}  // namespace Platform::detail
