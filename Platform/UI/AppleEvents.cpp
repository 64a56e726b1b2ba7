// Descriptors as payload bytes, the composite forms, coercions, dispatch and object resolution.
#include "Platform/UI/AppleEvents.h"

#include "Platform/Files.h"
#include "Platform/LaunchedProcesses.h"
#include "Platform/MacMemory.h"
#include "Platform/MacRoman.h"
#include "Platform/PlatformReset.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bounds the recursion in validPayload, coerce, resolve and holdsFileSpecification, so that deeply
// nested input ends in an error instead of using up the stack. The outermost payload has depth 0,
// so 33 levels pass: an item inside a list that itself sits at depth 32 would be at depth 33 and
// is refused.
constexpr int kMaxDepth = 32;

// One entry of a list, record, attribute table or parameter table. A nested list or record is not
// parsed into further Items: it stays in payload as the same bytes that would stand in the
// enclosing form. Entries of a plain list have no keyword on the wire, so their key keeps the
// value 0.
struct Item {
    AEKeyword key = 0;
    DescType type = typeNull;
    std::string payload;
};

struct Composite {
    std::vector<Item> items;
};

// An Apple event's payload taken apart. putKeyed and AEDeleteKeyDesc change an event by parsing it
// into this form, editing one of the two tables and writing the whole payload again with
// writeEvent, so parseEvent and writeEvent must agree on field order and widths.
struct EventParts {
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    AEReturnID returnID = 0;
    AETransactionID transactionID = 0;
    std::vector<Item> attributes;
    std::vector<Item> parameters;
};

// Records, object specifiers and insertion locations share one layout: keyword, type, payload.
bool isRecordLike(DescType type) { return type == typeAERecord || type == typeObjectSpecifier || type == typeInsertionLoc; }

// ---- reading and writing payloads

class Reader {
public:
    // The reader borrows data and does not copy it, so the buffer must outlive it; the callers
    // pass a string or buffer that stays in scope while they read.
    Reader(const char* data, std::size_t size) : data_(data), end_(size) {}
    bool u32(UInt32* out)
    {
        // at_ does not pass end_, so the subtraction cannot wrap. Comparing the remainder with
        // what is needed, and not at_ + n with end_, also keeps a huge size taken from the input
        // from overflowing. A failed read moves nothing and leaves *out as it was.
        if (end_ - at_ < 4)
            return false;
        const auto* b = reinterpret_cast<const unsigned char*>(data_ + at_);
        *out = (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | b[3];
        at_ += 4;
        return true;
    }
    bool u16(UInt16* out)
    {
        if (end_ - at_ < 2)
            return false;
        const auto* b = reinterpret_cast<const unsigned char*>(data_ + at_);
        *out = UInt16((b[0] << 8) | b[1]);
        at_ += 2;
        return true;
    }
    bool bytes(std::size_t n, std::string* out)
    {
        if (end_ - at_ < n)
            return false;
        out->assign(data_ + at_, n);
        at_ += n;
        return true;
    }
    // The parsers finish with this test, so bytes left over after a well-formed value make the
    // whole value malformed.
    bool done() const { return at_ == end_; }

private:
    const char* data_;
    std::size_t end_;
    std::size_t at_ = 0;
};

// Structure fields (counts, types, keywords, sizes) are big-endian whatever the host, in step with
// Reader::u32: 258 is written as 00 00 01 02. Number and four-byte code payloads are different,
// since they are copied in the host's own byte order.
void putU32(std::string& out, UInt32 v)
{
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void putU16(std::string& out, UInt16 v)
{
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

// Declared ahead because the check is mutually recursive: readItems validates an item's payload
// here, and validPayload parses a nested composite through readItems again.
bool validPayload(DescType type, const std::string& payload, int depth);

bool readItems(Reader& r, bool keyed, std::vector<Item>* items, int depth)
{
    UInt32 count;
    if (!r.u32(&count))
        return false;
    // The count comes from the input and is not used to reserve memory. A count of 4 billion
    // followed by a few bytes fails at the first item that cannot be read, since an item takes at
    // least 8 bytes, or 12 with a keyword.
    for (UInt32 i = 0; i < count; ++i) {
        Item item;
        UInt32 size;
        if ((keyed && !r.u32(&item.key)) || !r.u32(&item.type) || !r.u32(&size) || !r.bytes(size, &item.payload))
            return false;
        // Nested payloads are checked here and the parse result is thrown away, so whatever parses
        // at the top level is well formed all the way down. Code that later opens a nested item
        // still parses it again from its bytes.
        if (!validPayload(item.type, item.payload, depth + 1))
            return false;
        items->push_back(std::move(item));
    }
    return true;
}

// The exact inverse of readItems: a count, then for each item an optional keyword, the type, the
// payload size and the payload. With keyed false, one SInt16 item gives 4 + 4 + 4 + 2 = 14 bytes;
// with a keyword it gives 18.
void writeItems(std::string& out, bool keyed, const std::vector<Item>& items)
{
    putU32(out, UInt32(items.size()));
    for (const Item& item : items) {
        if (keyed)
            putU32(out, item.key);
        putU32(out, item.type);
        putU32(out, UInt32(item.payload.size()));
        out += item.payload;
    }
}

// Whether keywords are expected follows from the type alone, so the type passed here must be the
// one the payload was written with; a record's bytes read as a plain list would be split at the
// wrong places. On failure *out may hold the items read before the error.
bool parseComposite(DescType type, const std::string& payload, Composite* out, int depth = 0)
{
    Reader r(payload.data(), payload.size());
    return readItems(r, isRecordLike(type), &out->items, depth) && r.done();
}

std::string writeComposite(DescType type, const Composite& c)
{
    std::string out;
    writeItems(out, isRecordLike(type), c.items);
    return out;
}

// The layout is class (4 bytes), ID (4), return ID (2), transaction ID (4), then the attributes
// and the parameters, each with its own count. The smallest event is therefore 14 + 4 + 4 = 22
// bytes. The comma expression in the chain stores the two signed IDs once they have been read and
// yields true so that the chain goes on.
bool parseEvent(const std::string& payload, EventParts* out, int depth = 0)
{
    Reader r(payload.data(), payload.size());
    UInt16 returnID;
    UInt32 transaction;
    return r.u32(&out->eventClass) && r.u32(&out->eventID) && r.u16(&returnID) && r.u32(&transaction)
        && (out->returnID = AEReturnID(returnID), out->transactionID = AETransactionID(transaction), true)
        && readItems(r, true, &out->attributes, depth) && readItems(r, true, &out->parameters, depth) && r.done();
}

std::string writeEvent(const EventParts& e)
{
    std::string out;
    putU32(out, e.eventClass);
    putU32(out, e.eventID);
    putU16(out, UInt16(e.returnID));
    putU32(out, UInt32(e.transactionID));
    writeItems(out, true, e.attributes);
    writeItems(out, true, e.parameters);
    return out;
}

// Only the composite types have a structure to check. Any other type passes with whatever bytes it
// has, so code that uses a leaf payload must test its size itself, as numberOf and the FSSpec
// branches of coerce do.
bool validPayload(DescType type, const std::string& payload, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (type == typeAppleEvent) {
        EventParts parts;
        return parseEvent(payload, &parts, depth);
    }
    if (type == typeAEList || isRecordLike(type)) {
        Composite c;
        return parseComposite(type, payload, &c, depth);
    }
    return true;
}

// ---- descriptors <-> payloads

std::string payloadOf(const AEDesc* desc)
{
    // A descriptor without usable data reads as an empty payload, not as an error. For a list or
    // event that empty payload then fails to parse, because even an empty list has a 4-byte count,
    // and the caller reports errAECorruptData.
    if (!desc || !desc->dataHandle || !*desc->dataHandle || !IsValidHandle(desc->dataHandle))
        return {};
    return std::string(*desc->dataHandle, std::size_t(GetHandleSize(desc->dataHandle)));
}

// Builds a descriptor with a handle of its own, which the caller must dispose. Whatever result
// held before is overwritten without being released, so it must be uninitialised, null or already
// disposed.
OSErr makeDesc(DescType type, const std::string& payload, AEDesc* result)
{
    if (!result)
        return paramErr;
    result->descriptorType = type;
    result->dataHandle = nullptr;
    // A null descriptor has no handle at all. Every other descriptor gets one even when its
    // payload is empty, as with typeTrue.
    if (type == typeNull && payload.empty())
        return noErr;
    Handle h = NewHandle(Size(payload.size()));
    if (!h)
        return memFullErr;
    if (!payload.empty())
        std::memcpy(*h, payload.data(), payload.size());
    result->dataHandle = h;
    return noErr;
}

// Counts every change of a descriptor's bytes in place (a new descriptor gets a handle never given
// out before). The list caches below trust what they remember of a list only while this has not
// moved; after any change anywhere they check the list's bytes again.
std::atomic<std::uint64_t> gInPlaceWrites{0};

// Changes a descriptor while keeping its handle, which is why the counter must move: the list
// caches compare handles and would otherwise go on using the parse or size from before the change.
// The count goes up before the bytes change, so even a write that fails half way makes the caches
// look again.
OSErr replacePayload(AEDesc* desc, const std::string& payload)
{
    ++gInPlaceWrites;
    if (!desc->dataHandle) {
        desc->dataHandle = NewHandle(0);
        if (!desc->dataHandle)
            return memFullErr;
    }
    SetHandleSize(desc->dataHandle, Size(payload.size()));
    if (MemError() != noErr)
        return MemError();
    if (!payload.empty())
        std::memcpy(*desc->dataHandle, payload.data(), payload.size());
    return noErr;
}

// ---- coercion

bool isNumberType(DescType t)
{
    return t == typeSInt16 || t == typeSInt32 || t == typeSInt64 || t == typeUInt32 || t == typeIEEE32BitFloatingPoint
        || t == typeIEEE64BitFloatingPoint || t == type128BitFloatingPoint;
}

std::optional<double> numberOf(DescType type, const std::string& p)
{
    // The size must match the type exactly, so a 2-byte payload labelled typeSInt32 yields nothing
    // instead of reading past its end. memcpy also avoids reading a number from an unaligned
    // address.
    auto get = [&](auto value) -> std::optional<double> {
        if (p.size() != sizeof value)
            return std::nullopt;
        std::memcpy(&value, p.data(), sizeof value);
        return double(value);
    };
    switch (type) {
    case typeSInt16: return get(SInt16{});
    case typeSInt32: return get(SInt32{});
    case typeSInt64: return get(SInt64{});
    case typeUInt32: return get(UInt32{});
    case typeIEEE32BitFloatingPoint: return get(float{});
    case typeIEEE64BitFloatingPoint:
    // This type is held as an 8-byte host double, both here and in numberPayload, so the two must
    // stay in step.
    case type128BitFloatingPoint: return get(double{});
    default: return std::nullopt;
    }
}

std::optional<std::string> numberPayload(DescType type, double value)
{
    auto integer = [&](auto zero) -> std::optional<std::string> {
        using T = decltype(zero);
        // Nothing is rounded or clipped: for typeSInt16, 3.0 gives 3, while 3.5 and 40000 make the
        // coercion fail. Infinity and NaN are refused first, as they have no integer value.
        if (!std::isfinite(value) || value != std::floor(value) || value < double(std::numeric_limits<T>::min()) || value > double(std::numeric_limits<T>::max()))
            return std::nullopt;
        T v = T(value);
        return std::string(reinterpret_cast<const char*>(&v), sizeof v);
    };
    switch (type) {
    case typeSInt16: return integer(SInt16{});
    case typeSInt32: return integer(SInt32{});
    case typeSInt64: return integer(SInt64{});
    case typeUInt32: return integer(UInt32{});
    case typeIEEE32BitFloatingPoint: {
        float f = float(value);
        return std::string(reinterpret_cast<const char*>(&f), sizeof f);
    }
    case typeIEEE64BitFloatingPoint:
    case type128BitFloatingPoint: return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    default: return std::nullopt;
    }
}

std::string numberText(DescType type, double value)
{
    char buffer[64];
    // Floating-point values take the shortest text that reads back as the same number, such as
    // 2.5; integer types go through SInt64 so that no exponent or fraction can appear. to_chars
    // ignores the locale, so the decimal mark is a point everywhere. 64 characters are enough for
    // either form.
    auto result = (type == typeIEEE32BitFloatingPoint || type == typeIEEE64BitFloatingPoint || type == type128BitFloatingPoint)
        ? std::to_chars(buffer, buffer + sizeof buffer, value)
        : std::to_chars(buffer, buffer + sizeof buffer, SInt64(value));
    return std::string(buffer, result.ptr);
}

// Spaces and tabs around the number are dropped, and the rest must be used up completely: " 12 "
// gives 12, while "12a", an empty text and one made of blanks give nothing. Like numberText it
// does not depend on the locale.
std::optional<double> parseNumber(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isFourByteCodeType(DescType t) { return t == typeType || t == typeEnumerated || t == typeKeyword || t == typeProperty; }

// file:///a%20b.rwp <-> /a b.rwp: bytes outside the unreserved set are percent-encoded.
std::string fileURLOf(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path)
        if (std::isalnum(c) || std::strchr("/-._~", c))
            url += char(c);
        else
            url += std::string{'%', hex[c >> 4], hex[c & 15]};
    // Slashes stay as they are, so the path keeps its structure, and the encoding works on bytes:
    // a space (0x20) becomes %20, and a character of several UTF-8 bytes becomes several such
    // groups.
    return url;
}

// The path of a local file URL ("file:///..." or "file://localhost/..."); empty for any other.
std::string pathOfFileURL(const std::string& url)
{
    std::string rest;
    if (url.rfind("file:///", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("file://localhost/", 0) == 0)
        rest = url.substr(16);
    else
        return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // A '%' needs two hex digits after it; "%4" at the end or "%zz" makes the whole URL
        // invalid instead of being passed through literally. The digits are tested first, so
        // std::stoi has valid input and does not throw.
        if (i + 2 >= rest.size() || !std::isxdigit(static_cast<unsigned char>(rest[i + 1])) || !std::isxdigit(static_cast<unsigned char>(rest[i + 2])))
            return {};
        char decoded = char(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
        // A decoded NUL would cut the path short for the C functions that receive it, and so name
        // a different file.
        if (decoded == '\0')
            return {};
        path += decoded;
        i += 2;
    }
    return path;
}

// Converts a payload to the type to, or gives nothing when there is no conversion. The order of
// the tests matters: the identity and wildcard test runs first, so a list asked for as a list is
// not wrapped again, and lists are unwrapped before the scalar conversions see them. The returned
// type differs from to only for the wildcard, which keeps the original type.
std::optional<std::pair<DescType, std::string>> coerce(DescType type, const std::string& p, DescType to, int depth = 0)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    if (to == type || to == typeWildCard)
        return std::pair{type, p};
    // These types share one layout, so changing the label is enough and the bytes stay the same.
    if (isRecordLike(type) && isRecordLike(to))
        return std::pair{to, p};
    // Anything else asked for as a list becomes a list of one item. A handler can thus request
    // typeAEList for its direct object and treat one file and many files alike.
    if (to == typeAEList) {
        Composite c;
        c.items.push_back(Item{0, type, p});
        return std::pair{typeAEList, writeComposite(typeAEList, c)};
    }
    if (type == typeAEList) {
        Composite c;
        if (!parseComposite(type, p, &c))
            return std::nullopt;
        // The reverse of that wrapping: a list of one item converts as the item itself. A one-item
        // list holding the text "12" becomes the SInt32 12.
        if (c.items.size() == 1)
            return coerce(c.items[0].type, c.items[0].payload, to, depth + 1);
        // Two numbers make a point and four a rectangle, each converted to SInt16 and joined in
        // list order. {10, 20} becomes a 4-byte point whose first half is 10. One item that is no
        // SInt16, such as 2.5, fails the whole conversion.
        if ((to == typeQDPoint && c.items.size() == 2) || (to == typeQDRectangle && c.items.size() == 4)) {
            std::string out;
            for (const Item& item : c.items) {
                auto n = coerce(item.type, item.payload, typeSInt16, depth + 1);
                if (!n)
                    return std::nullopt;
                out += n->second;
            }
            return std::pair{to, out};
        }
        return std::nullopt;
    }
    if (isNumberType(type) && isNumberType(to)) {
        auto n = numberOf(type, p);
        if (!n)
            return std::nullopt;
        auto out = numberPayload(to, *n);
        return out ? std::optional(std::pair{to, *out}) : std::nullopt;
    }
    if (isNumberType(type) && to == typeText) {
        auto n = numberOf(type, p);
        return n ? std::optional(std::pair{typeText, numberText(type, *n)}) : std::nullopt;
    }
    if (type == typeText && isNumberType(to)) {
        auto n = parseNumber(p);
        if (!n)
            return std::nullopt;
        auto out = numberPayload(to, *n);
        return out ? std::optional(std::pair{to, *out}) : std::nullopt;
    }
    if (type == typeText && to == typeUnicodeText) {
        // typeText payloads are MacRoman bytes, while strings elsewhere in these conversions are
        // UTF-8, so text goes through UTF-8 on its way to UTF-16. The Unicode payload has host
        // byte order and no terminator.
        std::u16string utf16 = UTF8ToUTF16(MacRomanToUTF8(p));
        return std::pair{to, std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)};
    }
    if (type == typeUnicodeText && to == typeText) {
        if (p.size() % 2)
            return std::nullopt;
        std::u16string utf16(p.size() / 2, u'\0');
        std::memcpy(utf16.data(), p.data(), p.size());
        return std::pair{to, UTF8ToMacRoman(UTF16ToUTF8(utf16))};
    }
    if (type == typeText && to == typeIntlText)
        return std::pair{to, std::string(4, '\0') + p};  // script and language 0: Roman, English
    if (type == typeIntlText && to == typeText)
        return p.size() >= 4 ? std::optional(std::pair{to, p.substr(4)}) : std::nullopt;
    // Other targets are reached by way of plain text: Unicode "12" becomes the text "12" and then
    // the SInt32 12. The direct conversions to typeText stand above, so the first inner call ends
    // there and does not come back to this branch.
    if (type == typeIntlText || type == typeUnicodeText) {
        auto text = coerce(type, p, typeText, depth + 1);
        return text ? coerce(typeText, text->second, to, depth + 1) : std::nullopt;
    }
    if (to == typeBoolean) {
        if (type == typeTrue)
            return std::pair{to, std::string(1, '\1')};
        if (type == typeFalse)
            return std::pair{to, std::string(1, '\0')};
        if (isNumberType(type)) {
            auto n = numberOf(type, p);
            // Just 0 and 1 count as truth values; 2 or 0.5 fails instead of being taken as true.
            if (n && (*n == 0 || *n == 1))
                return std::pair{to, std::string(1, char(*n))};
            return std::nullopt;
        }
        if (type == typeText) {
            std::string lower = p;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (lower == "true")
                return std::pair{to, std::string(1, '\1')};
            if (lower == "false")
                return std::pair{to, std::string(1, '\0')};
        }
        return std::nullopt;
    }
    if (type == typeBoolean && p.size() == 1) {
        // Goes through SInt16 so that the number conversions above handle the other widths: true
        // asked for as a double becomes the SInt16 1, then 1.0.
        if (isNumberType(to))
            return coerce(typeSInt16, numberPayload(typeSInt16, p[0] ? 1 : 0).value(), to, depth + 1);
        if (to == typeText)
            return std::pair{to, std::string(p[0] ? "true" : "false")};
        // typeTrue and typeFalse carry their value in the type and have no bytes. A true Boolean
        // converts to typeTrue with an empty payload, and asking for it as typeFalse fails.
        if (to == typeTrue || to == typeFalse)
            return (to == typeTrue) == (p[0] != 0) ? std::optional(std::pair{to, std::string()}) : std::nullopt;
    }
    // A type, enumerator, keyword or property code has the same four bytes under each of these
    // labels, so only the label changes.
    if (isFourByteCodeType(type) && isFourByteCodeType(to) && p.size() == 4)
        return std::pair{to, p};
    if (type == typeFSS && p.size() == sizeof(FSSpec)) {
        FSSpec spec;
        std::memcpy(&spec, p.data(), sizeof spec);
        // The targets that ask the file system directly are handled here. A file URL is not among
        // them, so that request falls out of this block to the next test.
        if (to == typeFSRef) {
            FSRef ref;
            if (FSpMakeFSRef(&spec, &ref) != noErr)
                return std::nullopt;
            return std::pair{to, std::string(reinterpret_cast<const char*>(&ref), sizeof ref)};
        }
        if (to == typeText) {
            std::string path;
            if (FSSpecToPOSIXPath(&spec, &path) != noErr)
                return std::nullopt;
            return std::pair{to, UTF8ToMacRoman(path)};
        }
    }
    if (type == typeFSS && to == typeFileURL && p.size() == sizeof(FSSpec)) {
        FSSpec spec;
        std::memcpy(&spec, p.data(), sizeof spec);
        std::string path;
        if (FSSpecToPOSIXPath(&spec, &path) != noErr)
            return std::nullopt;
        return std::pair{to, fileURLOf(path)};
    }
    // A path names the same file in every process, unlike an FSSpec's directory
    // numbers: references from another process arrive as file URLs or text paths.
    if (to == typeFSS && (type == typeFileURL || type == typeText)) {
        std::string path = type == typeFileURL ? pathOfFileURL(p) : MacRomanToUTF8(p);
        FSSpec spec{};
        // Only an absolute path is taken; a relative one would depend on this process's current
        // directory. An empty path also means that pathOfFileURL did not accept the URL.
        if (path.empty() || path[0] != '/')
            return std::nullopt;
        OSErr err = FSSpecFromPOSIXPath(path, &spec);
        // fnfErr is accepted, so a name whose file does not exist yet still gives an FSSpec, as
        // the destination of a save needs. Other errors fail the conversion.
        if (err != noErr && err != fnfErr)
            return std::nullopt;
        return std::pair{to, std::string(reinterpret_cast<const char*>(&spec), sizeof spec)};
    }
    if (type == typeFileURL && to == typeText) {
        std::string path = pathOfFileURL(p);
        if (path.empty())
            return std::nullopt;
        return std::pair{to, UTF8ToMacRoman(path)};
    }
    if (type == typeFSRef && to == typeFSS && p.size() == sizeof(FSRef)) {
        FSRef ref;
        std::memcpy(&ref, p.data(), sizeof ref);
        FSSpec spec;
        if (FSGetCatalogInfo(&ref, 0, nullptr, nullptr, &spec, nullptr) != noErr)
            return std::nullopt;
        return std::pair{to, std::string(reinterpret_cast<const char*>(&spec), sizeof spec)};
    }
    return std::nullopt;
}

// ---- handlers, accessors and callbacks

struct Handlers {
    // Both tables map a pair of four-byte codes to a callback and the refCon given back to it:
    // events by class and ID, accessors by desired class and container type. Either half of a key
    // may be typeWildCard, which findWithWildcards uses.
    std::map<std::pair<AEEventClass, AEEventID>, std::pair<AEEventHandlerUPP, long>> events;
    std::map<std::pair<DescType, DescType>, std::pair<OSLAccessorUPP, long>> accessors;
    OSLDisposeTokenProcPtr disposeToken = nullptr;
    OSLCompareProcPtr compare = nullptr;
    OSLCountProcPtr count = nullptr;
    AEInteractAllowed interaction = 0;
    Platform::AppleEventRecorder recorder = nullptr;
};

Handlers& handlers()
{
    // Created on first use and not destroyed, so it can still be reached while other statics are
    // torn down. The reset hook is registered in the same step, hence once; ResetAppleEventManager
    // empties the object but keeps it, so a reset needs no second registration.
    static Handlers* h = [] {
        auto* created = new Handlers;
        Platform::AddResetHook(Platform::ResetAppleEventManager);
        return created;
    }();
    return *h;
}

template <typename Map, typename Key>
auto findWithWildcards(Map& map, Key a, Key b)
{
    // The order decides which entry wins: the exact pair, then any b for this a, then any a for
    // this b, then the catch-all. A handler installed for (class, wildcard) therefore answers an
    // ID that has no entry of its own, ahead of one installed for (wildcard, ID).
    for (auto key : {std::pair{a, b}, std::pair{a, typeWildCard}, std::pair{typeWildCard, b}, std::pair{typeWildCard, typeWildCard}}) {
        auto it = map.find(key);
        if (it != map.end())
            return it;
    }
    return map.end();
}

std::vector<Item>* itemsIn(EventParts& e, bool attributes) { return attributes ? &e.attributes : &e.parameters; }

// Puts an item under a keyword by parsing the whole descriptor, changing one entry and writing
// everything back into the same handle. The attribute flag picks the table of an event; records
// have no attributes, so asking for one there gives errAEWrongDataType. Parse errors return before
// anything is written, so the descriptor then keeps its old contents.
OSErr putKeyed(AEDesc* desc, AEKeyword keyword, DescType type, const std::string& payload, bool attribute)
{
    if (!desc)
        return paramErr;
    if (!validPayload(type, payload, 0))
        return errAECorruptData;
    std::string current = payloadOf(desc);
    std::vector<Item>* items = nullptr;
    EventParts event;
    Composite record;
    if (desc->descriptorType == typeAppleEvent) {
        if (!parseEvent(current, &event))
            return errAECorruptData;
        items = itemsIn(event, attribute);
    } else if (isRecordLike(desc->descriptorType) && !attribute) {
        if (!parseComposite(desc->descriptorType, current, &record))
            return errAECorruptData;
        items = &record.items;
    } else {
        return errAEWrongDataType;
    }
    // The new item takes the place of an existing one with the same keyword, so its position is
    // kept and repeated puts do not add duplicates.
    auto it = std::find_if(items->begin(), items->end(), [&](const Item& item) { return item.key == keyword; });
    if (it != items->end())
        *it = Item{keyword, type, payload};
    else
        items->push_back(Item{keyword, type, payload});
    return replacePayload(desc, desc->descriptorType == typeAppleEvent ? writeEvent(event) : writeComposite(desc->descriptorType, record));
}

// Finds an item by keyword, uncoerced. A missing result comes with a reason in *error and a
// present one with noErr, so callers may return *error without testing it further. The first match
// counts should a record carry the same keyword twice.
std::optional<Item> getKeyed(const AEDesc* desc, AEKeyword keyword, bool attribute, OSErr* error)
{
    *error = noErr;
    if (!desc) {
        *error = paramErr;
        return std::nullopt;
    }
    std::string current = payloadOf(desc);
    std::vector<Item> items;
    if (desc->descriptorType == typeAppleEvent) {
        EventParts event;
        if (!parseEvent(current, &event)) {
            *error = errAECorruptData;
            return std::nullopt;
        }
        if (attribute) {
            // The fixed attributes are answered from the event's own fields.
            auto fixed = [&](DescType type, const std::string& payload) { return std::optional(Item{keyword, type, payload}); };
            // These four are fields of the event and not entries in its attribute table, so they
            // are answered before the table is searched. Their payloads are the fields' host-order
            // bytes, as for any other number or code.
            if (keyword == keyEventClassAttr)
                return fixed(typeType, std::string(reinterpret_cast<const char*>(&event.eventClass), 4));
            if (keyword == keyEventIDAttr)
                return fixed(typeType, std::string(reinterpret_cast<const char*>(&event.eventID), 4));
            if (keyword == keyReturnIDAttr)
                return fixed(typeSInt16, std::string(reinterpret_cast<const char*>(&event.returnID), 2));
            if (keyword == keyTransactionIDAttr)
                return fixed(typeSInt32, std::string(reinterpret_cast<const char*>(&event.transactionID), 4));
        }
        items = attribute ? event.attributes : event.parameters;
    } else if (isRecordLike(desc->descriptorType) && !attribute) {
        Composite record;
        if (!parseComposite(desc->descriptorType, current, &record)) {
            *error = errAECorruptData;
            return std::nullopt;
        }
        items = record.items;
    } else {
        *error = errAEWrongDataType;
        return std::nullopt;
    }
    for (const Item& item : items)
        if (item.key == keyword)
            return item;
    *error = errAEDescNotFound;
    return std::nullopt;
}

// Hands out a coerced item as raw bytes. A buffer that is too small gets the first maximumSize
// bytes and still noErr; *actualSize reports the full size, so comparing the two is how a caller
// notices the cut. Null output pointers are skipped.
OSErr deliver(const Item& item, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    auto coerced = coerce(item.type, item.payload, desiredType);
    if (!coerced)
        return errAECoercionFail;
    if (typeCode)
        *typeCode = coerced->first;
    if (actualSize)
        *actualSize = Size(coerced->second.size());
    if (dataPtr && maximumSize > 0)
        std::memcpy(dataPtr, coerced->second.data(), std::min<std::size_t>(std::size_t(maximumSize), coerced->second.size()));
    return noErr;
}

OSErr deliverDesc(const Item& item, DescType desiredType, AEDesc* result)
{
    // result is written after the coercion has succeeded. AESend depends on this: it sets its
    // target to a null descriptor beforehand and reads a missing address as "this process".
    auto coerced = coerce(item.type, item.payload, desiredType);
    if (!coerced)
        return errAECoercionFail;
    return makeDesc(coerced->first, coerced->second, result);
}

// A parameter or attribute (or a record's item), coerced, as bytes or as a descriptor.
OSErr keyedPtr(const AEDesc* desc, AEKeyword keyword, bool attribute, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    OSErr error;
    auto item = getKeyed(desc, keyword, attribute, &error);
    return item ? deliver(*item, desiredType, typeCode, dataPtr, maximumSize, actualSize) : error;
}

OSErr keyedDesc(const AEDesc* desc, AEKeyword keyword, bool attribute, DescType desiredType, AEDesc* result)
{
    OSErr error;
    auto item = getKeyed(desc, keyword, attribute, &error);
    return item ? deliverDesc(*item, desiredType, result) : error;
}

}  // namespace

// ---- descriptors

void AEInitializeDesc(AEDesc* desc)
{
    if (desc)
        *desc = AEDesc{typeNull, nullptr};
}

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
    // The size is tested before it is cast, since a negative one would turn into an enormous
    // length. A null pointer is fine with size 0, which makes an empty payload. AEPutPtr,
    // AEPutKeyPtr, AEPutAttributePtr and AECoercePtr keep the same rule.
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    std::string payload(static_cast<const char*>(dataPtr), std::size_t(dataSize));
    if (!validPayload(typeCode, payload, 0))
        return errAECorruptData;
    return makeDesc(typeCode, payload, result);
}

OSErr AEDisposeDesc(AEDesc* desc)
{
    if (!desc)
        return noErr;
    DisposeHandle(desc->dataHandle);
    // Resetting the descriptor keeps it from pointing at a released handle, and it can be filled
    // again at once.
    AEInitializeDesc(desc);
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result)
{
    if (!desc)
        return paramErr;
    // The copy gets a handle of its own: changing or disposing one descriptor does not affect the
    // other, and both must be disposed.
    return makeDesc(desc->descriptorType, payloadOf(desc), result);
}

Size AEGetDescDataSize(const AEDesc* desc) { return Size(payloadOf(desc).size()); }

OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, Size maximumSize)
{
    if (!desc || !dataPtr)
        return paramErr;
    std::string payload = payloadOf(desc);
    // Copies what fits without coercing, and a negative maximum counts as 0. Nothing tells the
    // caller that bytes were left out, so AEGetDescDataSize has to be asked as well; AESend does
    // this before it uses a process serial number.
    std::memcpy(dataPtr, payload.data(), std::min<std::size_t>(std::size_t(std::max<Size>(maximumSize, 0)), payload.size()));
    return noErr;
}

OSErr AEReplaceDescData(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* desc)
{
    if (!desc)
        return paramErr;
    AEDesc fresh;
    // The replacement is built before the old data is released. A failure thus leaves desc as it
    // was, and dataPtr may point into desc's own data. The new data comes in a new handle, so
    // gInPlaceWrites need not move.
    if (OSErr error = AECreateDesc(typeCode, dataPtr, dataSize, &fresh); error != noErr)
        return error;
    AEDisposeDesc(desc);
    *desc = fresh;
    return noErr;
}

OSErr AECoercePtr(DescType typeCode, const void* dataPtr, Size dataSize, DescType toType, AEDesc* result)
{
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    auto coerced = coerce(typeCode, std::string(static_cast<const char*>(dataPtr), std::size_t(dataSize)), toType);
    if (!coerced)
        return errAECoercionFail;
    return makeDesc(coerced->first, coerced->second, result);
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result)
{
    if (!desc)
        return paramErr;
    auto coerced = coerce(desc->descriptorType, payloadOf(desc), toType);
    if (!coerced)
        return errAECoercionFail;
    return makeDesc(coerced->first, coerced->second, result);
}

// ---- lists and records

OSErr AECreateList(const void*, Size, Boolean isRecord, AEDescList* resultList)
{
    // The first two arguments are ignored, as items are written out in full. The empty list or
    // record is four zero bytes, its count, which is also the smallest payload parseComposite
    // accepts.
    DescType type = isRecord ? typeAERecord : typeAEList;
    return makeDesc(type, writeComposite(type, Composite{}), resultList);
}

OSErr AECountItems(const AEDescList* list, long* count)
{
    if (!list || !count)
        return paramErr;
    // For an event the parameters alone are counted; its attributes are left out.
    if (list->descriptorType == typeAppleEvent) {
        EventParts e;
        if (!parseEvent(payloadOf(list), &e))
            return errAECorruptData;
        *count = long(e.parameters.size());
        return noErr;
    }
    if (list->descriptorType != typeAEList && !isRecordLike(list->descriptorType))
        return errAEWrongDataType;
    Composite c;
    if (!parseComposite(list->descriptorType, payloadOf(list), &c))
        return errAECorruptData;
    *count = long(c.items.size());
    return noErr;
}

namespace {

// The list this thread last appended to, as that append left it. A list built by appending one
// item after another (every sender of a file list), parsed and written whole for each item, would
// take time that grows with the square of the files: naming 6,000 took the tests' build over a
// minute (a release build 3 s, 10,000 files 7 s) before anything was sent. A list that is still the
// one this thread wrote is appended to in place; any other is checked whole first.
struct AppendedList {
    Handle handle = nullptr;
    Size size = -1;
    std::uint64_t writes = 0; // gInPlaceWrites as the append left it
};

thread_local AppendedList gLastAppended;

// Appends the item to the list's bytes without reading the items before it: count, then
// type, size and payload at the end. False when the list is not the one the last append left.
bool appendInPlace(AEDescList* list, DescType type, const std::string& payload, OSErr* error)
{
    // These tests prove that the bytes are still those this thread wrote and had checked: the same
    // live handle, no in-place change of any descriptor since then, and the same size. If one
    // fails, putNth parses the list whole. The 4-byte minimum guards the read of the count below.
    Handle h = list->dataHandle;
    if (!h || h != gLastAppended.handle || gInPlaceWrites != gLastAppended.writes || !IsValidHandle(h) || !*h
        || GetHandleSize(h) != gLastAppended.size || gLastAppended.size < 4)
        return false;
    const auto* head = reinterpret_cast<const unsigned char*>(*h);
    const UInt32 count = (UInt32(head[0]) << 24) | (UInt32(head[1]) << 16) | (UInt32(head[2]) << 8) | head[3];
    if (count == std::numeric_limits<UInt32>::max() || payload.size() > std::numeric_limits<UInt32>::max())
        return false;
    std::string tail;
    putU32(tail, type);
    putU32(tail, UInt32(payload.size()));
    tail += payload;
    // Counted before the block is touched. If PtrAndHand then fails, gLastAppended.writes no
    // longer matches, so the next append checks the list from its bytes. Returning true with
    // *error set tells putNth that the attempt is over and must not be repeated the slow way.
    ++gInPlaceWrites;
    // PtrAndHand grows the block by half again at least, so the list is copied a few times in all
    // rather than once per item.
    if ((*error = PtrAndHand(tail.data(), h, long(tail.size()))) != noErr)
        return true;
    // The count is raised after the tail is in place, so it does not claim an item that is
    // missing. Appending a 2-byte item to an empty list takes it from 4 to 14 bytes and its count
    // from 0 to 1. *h is read again here because growing the block may have moved it.
    std::string counted;
    putU32(counted, count + 1);
    std::memcpy(*h, counted.data(), counted.size());
    gLastAppended.size = GetHandleSize(h);
    gLastAppended.writes = gInPlaceWrites;
    return true;
}

// Index 0 appends, 1 to count replaces, and count + 1 appends too. With three items, 4 adds a
// fourth and 5 gives errAEIllegalIndex. Index 0 is the one to use in a loop, because it is the
// only one that tries the in-place append first.
OSErr putNth(AEDescList* list, long index, DescType type, const std::string& payload)
{
    if (!list)
        return paramErr;
    if (list->descriptorType != typeAEList)
        return errAEWrongDataType;
    if (!validPayload(type, payload, 0))
        return errAECorruptData;
    if (index == 0) {
        OSErr error = noErr;
        if (appendInPlace(list, type, payload, &error))
            return error;
    }
    Composite c;
    if (!parseComposite(typeAEList, payloadOf(list), &c))
        return errAECorruptData;
    if (index < 0 || index > long(c.items.size()) + 1)
        return errAEIllegalIndex;
    if (index == 0 || index == long(c.items.size()) + 1)
        c.items.push_back(Item{0, type, payload});
    else
        c.items[std::size_t(index - 1)] = Item{0, type, payload};
    const OSErr error = replacePayload(list, writeComposite(typeAEList, c));
    // Whatever the index was, the list has just been parsed and written whole, so the next append
    // to it may go in place. The counter is read after replacePayload has raised it; an earlier
    // value would make the shortcut miss.
    if (error == noErr)
        gLastAppended = AppendedList{list->dataHandle, GetHandleSize(list->dataHandle), gInPlaceWrites};
    return error;
}

// The list this thread last read an item of, parsed. A caller walking a list by index (every
// handler of a file list) would otherwise parse and copy the whole list once for each item, which
// makes reading the 2,000 files of one open request take a quarter of a second of the program's
// main thread. The parse is used again only while the list's bytes are the same bytes: the same
// live handle with no descriptor changed since, or else bytes compared equal. Comparing alone
// would still cost a pass over the whole list for each item, seconds for 20,000 files.
struct ParsedList {
    DescType type = typeNull;
    Handle handle = nullptr;
    std::uint64_t writes = 0; // gInPlaceWrites when the bytes were last known the same
    std::string payload;
    bool wellFormed = false;
    Composite parsed;
};

// The reference points at this thread's one remembered list and is good until the thread's next
// call, so a caller must copy out what it needs, as getNth does. Walking two different lists in
// turn parses each of them again at every step.
const ParsedList& parsedList(const AEDescList* list)
{
    thread_local ParsedList last;
    const char* data = nullptr;
    std::size_t size = 0;
    const bool live = list->dataHandle && *list->dataHandle && IsValidHandle(list->dataHandle);
    if (live) {
        data = *list->dataHandle;
        size = std::size_t(GetHandleSize(list->dataHandle));
    }
    const std::uint64_t writes = gInPlaceWrites;
    if (last.type == list->descriptorType && last.payload.size() == size) {
        // The cheap test: same handle and no in-place write since, so the bytes need not be looked
        // at. It does not apply to a descriptor without live data.
        if (live && last.handle == list->dataHandle && last.writes == writes)
            return last;
        // Something was written somewhere, or this is another handle, but the bytes are equal, so
        // the parse still holds. Noting the handle and counter here lets the next read take the
        // cheap path again.
        if (size == 0 || std::memcmp(last.payload.data(), data, size) == 0) {
            last.handle = live ? list->dataHandle : nullptr;
            last.writes = writes;
            return last;
        }
    }
    last.type = list->descriptorType;
    last.handle = live ? list->dataHandle : nullptr;
    last.writes = writes;
    last.payload.assign(data ? data : "", size);
    last.parsed.items.clear();
    // A list that does not parse is remembered as well, so asking for its items again reports
    // errAECorruptData without another attempt.
    last.wellFormed = parseComposite(last.type, last.payload, &last.parsed);
    return last;
}

OSErr getNth(const AEDescList* list, long index, Item* out)
{
    if (!list)
        return paramErr;
    // A record or object specifier can be walked by index too; the item's key is then its keyword,
    // while for a plain list it is 0.
    if (list->descriptorType != typeAEList && !isRecordLike(list->descriptorType))
        return errAEWrongDataType;
    const ParsedList& c = parsedList(list);
    if (!c.wellFormed)
        return errAECorruptData;
    if (index < 1 || index > long(c.parsed.items.size()))
        return errAEIllegalIndex;
    *out = c.parsed.items[std::size_t(index - 1)];
    return noErr;
}

}  // namespace

OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr, Size dataSize)
{
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    return putNth(list, index, typeCode, std::string(static_cast<const char*>(dataPtr), std::size_t(dataSize)));
}

OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc)
{
    if (!desc)
        return paramErr;
    return putNth(list, index, desc->descriptorType, payloadOf(desc));
}

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    // The item is copied out of the cached parse before it is coerced and delivered. Indexes start
    // at 1, and the keyword is set even when the coercion fails afterwards.
    Item item;
    if (OSErr error = getNth(list, index, &item); error != noErr)
        return error;
    if (keyword)
        *keyword = item.key;
    return deliver(item, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    Item item;
    if (OSErr error = getNth(list, index, &item); error != noErr)
        return error;
    if (keyword)
        *keyword = item.key;
    return deliverDesc(item, desiredType, result);
}

OSErr AESizeOfNthItem(const AEDescList* list, long index, DescType* typeCode, Size* dataSize)
{
    Item item;
    if (OSErr error = getNth(list, index, &item); error != noErr)
        return error;
    // Type and size are those of the item as stored. AEGetNthPtr may deliver another size once it
    // coerces: the text "12" has 2 bytes here but arrives as 4 when asked for as typeSInt32.
    if (typeCode)
        *typeCode = item.type;
    if (dataSize)
        *dataSize = Size(item.payload.size());
    return noErr;
}

OSErr AEDeleteItem(AEDescList* list, long index)
{
    if (!list)
        return paramErr;
    if (list->descriptorType != typeAEList && !isRecordLike(list->descriptorType))
        return errAEWrongDataType;
    Composite c;
    if (!parseComposite(list->descriptorType, payloadOf(list), &c))
        return errAECorruptData;
    if (index < 1 || index > long(c.items.size()))
        return errAEIllegalIndex;
    // Later items move down by one, so a loop that deletes several items must run from the last
    // index to the first or it will skip some.
    c.items.erase(c.items.begin() + (index - 1));
    return replacePayload(list, writeComposite(list->descriptorType, c));
}

OSErr AEPutKeyPtr(AERecord* record, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize)
{
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    return putKeyed(record, keyword, typeCode, std::string(static_cast<const char*>(dataPtr), std::size_t(dataSize)), false);
}

OSErr AEPutKeyDesc(AERecord* record, AEKeyword keyword, const AEDesc* desc)
{
    if (!desc)
        return paramErr;
    return putKeyed(record, keyword, desc->descriptorType, payloadOf(desc), false);
}

OSErr AEGetKeyPtr(const AERecord* record, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    return keyedPtr(record, keyword, false, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetKeyDesc(const AERecord* record, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    return keyedDesc(record, keyword, false, desiredType, result);
}

OSErr AESizeOfKeyDesc(const AERecord* record, AEKeyword keyword, DescType* typeCode, Size* dataSize)
{
    OSErr error;
    auto item = getKeyed(record, keyword, false, &error);
    if (!item)
        return error;
    if (typeCode)
        *typeCode = item->type;
    if (dataSize)
        *dataSize = Size(item->payload.size());
    return noErr;
}

OSErr AEDeleteKeyDesc(AERecord* record, AEKeyword keyword)
{
    if (!record)
        return paramErr;
    std::string current = payloadOf(record);
    if (record->descriptorType == typeAppleEvent) {
        EventParts e;
        if (!parseEvent(current, &e))
            return errAECorruptData;
        // Every parameter with the keyword goes, and the size before and after shows whether there
        // was one. With no match the event is not rewritten and its bytes stay untouched.
        auto before = e.parameters.size();
        e.parameters.erase(std::remove_if(e.parameters.begin(), e.parameters.end(), [&](const Item& i) { return i.key == keyword; }), e.parameters.end());
        return before == e.parameters.size() ? errAEDescNotFound : replacePayload(record, writeEvent(e));
    }
    if (!isRecordLike(record->descriptorType))
        return errAEWrongDataType;
    Composite c;
    if (!parseComposite(record->descriptorType, current, &c))
        return errAECorruptData;
    auto before = c.items.size();
    c.items.erase(std::remove_if(c.items.begin(), c.items.end(), [&](const Item& i) { return i.key == keyword; }), c.items.end());
    return before == c.items.size() ? errAEDescNotFound : replacePayload(record, writeComposite(record->descriptorType, c));
}

// ---- Apple events

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target, AEReturnID returnID, AETransactionID transactionID, AppleEvent* result)
{
    static AEReturnID nextReturnID = 1;
    EventParts e;
    e.eventClass = eventClass;
    e.eventID = eventID;
    // The counter moves only for kAutoGenerateReturnID; replies are created with return ID 0
    // throughout and do not use up a number.
    e.returnID = returnID == kAutoGenerateReturnID ? nextReturnID++ : returnID;
    e.transactionID = transactionID;
    // The target travels as an ordinary attribute, which AESend reads back to choose the route. An
    // event with no target, or a null one, gets no such attribute and is handled in this process.
    if (target && target->descriptorType != typeNull)
        e.attributes.push_back(Item{keyAddressAttr, target->descriptorType, payloadOf(target)});
    return makeDesc(typeAppleEvent, writeEvent(e), result);
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize)
{
    // The parameter calls insist on an event and then share the record code, which would itself
    // accept a record.
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    return AEPutKeyPtr(event, keyword, typeCode, dataPtr, dataSize);
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc)
{
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    return AEPutKeyDesc(event, keyword, desc);
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    return AEGetKeyPtr(event, keyword, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    return AEGetKeyDesc(event, keyword, desiredType, result);
}

OSErr AESizeOfParam(const AppleEvent* event, AEKeyword keyword, DescType* typeCode, Size* dataSize)
{
    return AESizeOfKeyDesc(event, keyword, typeCode, dataSize);
}

OSErr AEDeleteParam(AppleEvent* event, AEKeyword keyword) { return AEDeleteKeyDesc(event, keyword); }

OSErr AEPutAttributePtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize)
{
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    return putKeyed(event, keyword, typeCode, std::string(static_cast<const char*>(dataPtr), std::size_t(dataSize)), true);
}

OSErr AEPutAttributeDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc)
{
    if (!event || event->descriptorType != typeAppleEvent || !desc)
        return errAENotAppleEvent;
    return putKeyed(event, keyword, desc->descriptorType, payloadOf(desc), true);
}

OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize)
{
    // The type of the descriptor is checked in getKeyed, so a null event gives paramErr and a
    // record gives errAEWrongDataType here, not the errAENotAppleEvent of the put calls.
    return keyedPtr(event, keyword, true, desiredType, typeCode, dataPtr, maximumSize, actualSize);
}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    return keyedDesc(event, keyword, true, desiredType, result);
}

// ---- handlers and dispatch

OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, long refCon, Boolean)
{
    if (!handler)
        return paramErr;
    // Installing for a pair that already has a handler replaces it. The last argument is ignored,
    // so there is a single table.
    handlers().events[{eventClass, eventID}] = {handler, refCon};
    return noErr;
}

OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP handler, Boolean)
{
    auto& events = handlers().events;
    auto it = events.find({eventClass, eventID});
    // A null handler removes whatever is installed; otherwise it must be the installed one, so
    // code cannot remove a handler that has since been replaced. The pair is matched literally:
    // wildcards count here as keys and not as patterns.
    if (it == events.end() || (handler && it->second.first != handler))
        return errAEHandlerNotFound;
    events.erase(it);
    return noErr;
}

OSErr AEGetEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerUPP* handler, long* refCon, Boolean)
{
    auto& events = handlers().events;
    auto it = events.find({eventClass, eventID});
    if (it == events.end())
        return errAEHandlerNotFound;
    if (handler)
        *handler = it->second.first;
    if (refCon)
        *refCon = it->second.second;
    return noErr;
}

namespace Platform::detail {

// Runs the handler for an event and fills the reply; shared by AESend and the socket.
OSErr DispatchAppleEvent(const AppleEvent* event, AppleEvent* reply)
{
    EventParts parts;
    if (!event || event->descriptorType != typeAppleEvent || !parseEvent(payloadOf(event), &parts))
        return errAENotAppleEvent;
    auto& events = handlers().events;
    auto it = findWithWildcards(events, parts.eventClass, parts.eventID);
    // The table entry is not looked at after the call, so a handler may remove or replace itself
    // while it runs.
    OSErr result = it == events.end() ? errAEEventNotHandled : it->second.first(event, reply, it->second.second);
    // A failure must also be visible in the reply, since AESend and a sender at the other end of
    // the socket do not get this return value. With no handler installed, for example, the reply
    // carries errAEEventNotHandled as an SInt32 under keyErrorNumber.
    if (result != noErr && reply && reply->descriptorType == typeAppleEvent) {
        // The handler's own error number, when it set one, is kept.
        DescType type;
        Size size;
        if (AESizeOfParam(reply, keyErrorNumber, &type, &size) != noErr) {
            SInt32 number = result;
            AEPutParamPtr(reply, keyErrorNumber, typeSInt32, &number, sizeof number);
        }
    }
    return result;
}

OSErr SendAppleEventToSocket(const std::string& path, const AppleEvent* event, AppleEvent* reply, long timeoutTicks);
OSErr SendAppleEventToProcess(const ProcessSerialNumber& process, const AppleEvent* event, AppleEvent* reply, long timeoutTicks);

}  // namespace Platform::detail

OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode sendMode, AESendPriority, long timeOutInTicks, AEIdleProcPtr, AEFilterProcPtr)
{
    if (!event || event->descriptorType != typeAppleEvent)
        return errAENotAppleEvent;
    // The reply starts as an empty 'ansr' event, which a local handler fills. When a remote send
    // fails, this empty event is what the caller still holds and must dispose.
    if (reply)
        AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), FOUR_CHAR_CODE("ansr"), nullptr, 0, 0, reply);
    AEDesc target;
    AEInitializeDesc(&target);
    // The result is ignored on purpose: without an address attribute the target stays a null
    // descriptor, and that selects the local branch.
    AEGetAttributeDesc(event, keyAddressAttr, typeWildCard, &target);
    OSErr result = noErr;
    if (target.descriptorType == FOUR_CHAR_CODE("sock")) {
        // To another process through its scripting socket.
        std::string path = payloadOf(&target);
        AppleEvent remoteReply;
        AEInitializeDesc(&remoteReply);
        result = Platform::detail::SendAppleEventToSocket(path, event, &remoteReply, timeOutInTicks);
        if (result == noErr && reply) {
            // The empty reply is released before the remote one takes its place, and ownership of
            // the remote handle passes to the caller. If no reply was asked for, or the send
            // failed, the remote one is disposed instead.
            AEDisposeDesc(reply);
            *reply = remoteReply;
        } else {
            AEDisposeDesc(&remoteReply);
        }
    } else if (ProcessSerialNumber other{}; target.descriptorType == typeProcessSerialNumber &&
               AEGetDescData(&target, &other, sizeof other) == noErr && AEGetDescDataSize(&target) == sizeof other &&
               (other.highLongOfPSN != 0 || other.lowLongOfPSN != 0) && !Platform::IsCurrentProcess(other)) {
        // To a process this one launched (ProcessAppleEvents.cpp).
        AppleEvent remoteReply;
        AEInitializeDesc(&remoteReply);
        result = Platform::detail::SendAppleEventToProcess(other, event, &remoteReply, timeOutInTicks);
        if (result == noErr && reply) {
            AEDisposeDesc(reply);
            *reply = remoteReply;
        } else {
            AEDisposeDesc(&remoteReply);
        }
    } else if (target.descriptorType == typeNull || target.descriptorType == typeProcessSerialNumber) {
        // Only events this process sends to itself reach the recorder, and it sees them before the
        // handler runs. It is called for kAEDontExecute as well, so a program can have an action
        // recorded that it has already carried out.
        if (handlers().recorder && !(sendMode & kAEDontRecord))
            handlers().recorder(event);
        if (sendMode & kAEDontExecute) {
            AEDisposeDesc(&target);
            return noErr;
        }
        // The handler gets a real reply event to write into even when the caller wants none; it is
        // thrown away afterwards.
        AppleEvent scratch;
        AEInitializeDesc(&scratch);
        AppleEvent* replyTo = reply ? reply : &scratch;
        if (!reply)
            AECreateAppleEvent(FOUR_CHAR_CODE("aevt"), FOUR_CHAR_CODE("ansr"), nullptr, 0, 0, &scratch);
        // The handler's error is not returned from AESend: noErr means that the event was
        // delivered, and the caller finds the handler's error under keyErrorNumber in the reply.
        Platform::detail::DispatchAppleEvent(event, replyTo);
        AEDisposeDesc(&scratch);
        (void)sendMode;
    } else {
        result = errAEUnknownAddressType;
    }
    AEDisposeDesc(&target);
    return result;
}

OSErr AESetInteractionAllowed(AEInteractAllowed level)
{
    handlers().interaction = level;
    return noErr;
}

OSErr AEGetInteractionAllowed(AEInteractAllowed* level)
{
    if (!level)
        return paramErr;
    *level = handlers().interaction;
    return noErr;
}

OSErr AEInteractWithUser(long, void*, void*) { return noErr; }

// ---- object support

OSErr AEObjectInit() { return noErr; }

OSErr AEInstallObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorUPP accessor, long refCon, Boolean)
{
    if (!accessor)
        return paramErr;
    handlers().accessors[{desiredClass, containerType}] = {accessor, refCon};
    return noErr;
}

OSErr AESetObjectCallbacks(OSLCompareProcPtr compare, OSLCountProcPtr count, OSLDisposeTokenProcPtr disposeToken, OSLGetMarkTokenProcPtr, OSLMarkProcPtr, OSLAdjustMarksProcPtr, OSLGetErrDescProcPtr)
{
    handlers().compare = compare;
    handlers().count = count;
    handlers().disposeToken = disposeToken;
    return noErr;
}

OSErr AEDisposeToken(AEDesc* theToken)
{
    if (!theToken)
        return noErr;
    // A token may stand for something the program owns, so its own callback goes first and is then
    // responsible for the descriptor too. Without a callback the token is disposed as a plain
    // descriptor.
    if (handlers().disposeToken)
        return handlers().disposeToken(theToken);
    return AEDisposeDesc(theToken);
}

namespace {

// Resolves from the inside out. For word 3 of paragraph 2 of the null container, the calls go down
// to the null container, then the accessor for (paragraph, typeNull) makes a token, and the type
// of that token picks the accessor for the word. Each accessor must therefore give its token a
// type that the next accessor is installed for.
OSErr resolve(const AEDesc* specifier, AEDesc* token, int depth)
{
    if (depth > kMaxDepth)
        return errAECorruptData;
    if (specifier->descriptorType == typeNull) {
        AEInitializeDesc(token);
        return noErr;
    }
    if (specifier->descriptorType != typeObjectSpecifier)
        return errAENotAEDesc;
    OSErr error;
    // Each lookup runs only if the one before succeeded, so testing the last one covers all four.
    // The order in which they stand in the specifier does not matter.
    auto want = getKeyed(specifier, keyAEDesiredClass, false, &error);
    auto from = want ? getKeyed(specifier, keyAEContainer, false, &error) : std::nullopt;
    auto form = from ? getKeyed(specifier, keyAEKeyForm, false, &error) : std::nullopt;
    auto seld = form ? getKeyed(specifier, keyAEKeyData, false, &error) : std::nullopt;
    if (!seld || want->payload.size() != 4 || form->payload.size() != 4)
        return errAECorruptData;
    DescType desiredClass, keyForm;
    std::memcpy(&desiredClass, want->payload.data(), 4);
    std::memcpy(&keyForm, form->payload.data(), 4);
    AEDesc containerSpec, containerToken, keyData;
    if (OSErr e = makeDesc(from->type, from->payload, &containerSpec); e != noErr)
        return e;
    error = resolve(&containerSpec, &containerToken, depth + 1);
    AEDisposeDesc(&containerSpec);
    if (error != noErr)
        return error;
    DescType containerClass = containerToken.descriptorType;
    auto& accessors = handlers().accessors;
    auto it = findWithWildcards(accessors, desiredClass, containerClass);
    if (it == accessors.end()) {
        AEDisposeToken(&containerToken);
        return errAEAccessorNotFound;
    }
    makeDesc(seld->type, seld->payload, &keyData);
    error = it->second.first(desiredClass, &containerToken, containerClass, keyForm, &keyData, token, it->second.second);
    AEDisposeDesc(&keyData);
    // The container's token lives just for the accessor call, so an accessor must copy what it
    // wants to keep from it. Its failure takes the same way out and releases the same things.
    AEDisposeToken(&containerToken);
    return error;
}

}  // namespace

OSErr AEResolve(const AEDesc* objectSpecifier, short, AEDesc* theToken)
{
    if (!objectSpecifier || !theToken)
        return paramErr;
    AEInitializeDesc(theToken);
    OSErr error = resolve(objectSpecifier, theToken, 0);
    if (error != noErr)
        AEInitializeDesc(theToken);
    return error;
}

OSErr CreateObjSpecifier(DescType desiredClass, AEDesc* theContainer, DescType keyForm, AEDesc* keyData, Boolean disposeInputs, AEDesc* objSpecifier)
{
    if (!theContainer || !keyData || !objSpecifier)
        return paramErr;
    Composite c;
    c.items.push_back(Item{keyAEDesiredClass, typeType, std::string(reinterpret_cast<const char*>(&desiredClass), 4)});
    c.items.push_back(Item{keyAEContainer, theContainer->descriptorType, payloadOf(theContainer)});
    c.items.push_back(Item{keyAEKeyForm, typeEnumerated, std::string(reinterpret_cast<const char*>(&keyForm), 4)});
    c.items.push_back(Item{keyAEKeyData, keyData->descriptorType, payloadOf(keyData)});
    OSErr error = makeDesc(typeObjectSpecifier, writeComposite(typeObjectSpecifier, c), objSpecifier);
    // The inputs' bytes have been copied by now. They are disposed even when building the
    // specifier failed, but not after the paramErr above. objSpecifier must be a different
    // descriptor from either input here, or the result would be disposed with them.
    if (disposeInputs) {
        AEDisposeDesc(theContainer);
        AEDisposeDesc(keyData);
    }
    return error;
}

// ---- flattening

Size AESizeOfFlattenedDesc(const AEDesc* desc) { return desc ? Size(8 + payloadOf(desc).size()) : 0; }

OSStatus AEFlattenDesc(const AEDesc* desc, Ptr buffer, Size bufferSize, Size* actualSize)
{
    if (!desc || !buffer)
        return paramErr;
    std::string out;
    putU32(out, desc->descriptorType);
    std::string payload = payloadOf(desc);
    putU32(out, UInt32(payload.size()));
    out += payload;
    // The size is reported before the buffer is tested, so a caller that gets errAEBufferTooSmall
    // knows how much to allocate; nothing has been copied then. It equals AESizeOfFlattenedDesc: 4
    // bytes of type, 4 of size and the payload, so 12 for an SInt32.
    if (actualSize)
        *actualSize = Size(out.size());
    if (bufferSize < Size(out.size()))
        return errAEBufferTooSmall;
    std::memcpy(buffer, out.data(), out.size());
    return noErr;
}

OSStatus AEUnflattenDesc(const void* buffer, Size bufferSize, AEDesc* result)
{
    if (!buffer || !result || bufferSize < 0)
        return paramErr;
    Reader r(static_cast<const char*>(buffer), std::size_t(bufferSize));
    UInt32 type, size;
    std::string payload;
    // The buffer must hold exactly one descriptor: too few bytes, bytes left over, or a malformed
    // part at any depth give errAECorruptData. result is not written in that case, so a caller
    // that disposes it regardless must initialise it first.
    if (!r.u32(&type) || !r.u32(&size) || !r.bytes(size, &payload) || !r.done() || !validPayload(type, payload, 0))
        return errAECorruptData;
    return makeDesc(type, payload, result);
}

namespace Platform {

std::string DescriptorText(const AEDesc& desc)
{
    // The text is in MacRoman. A descriptor that cannot become text gives an empty string, the
    // same as one holding empty text.
    auto coerced = coerce(desc.descriptorType, payloadOf(&desc), typeText);
    return coerced ? coerced->second : std::string();
}

namespace {

bool holdsFileSpecification(DescType type, const std::string& payload, int depth)
{
    // Tested before the depth limit and by type alone, whatever the payload holds. In an event
    // whose direct object is a list of files, the event is depth 0, the list 1 and the file item
    // 2, where the search stops with true.
    if (type == typeFSS || type == typeFSRef)
        return true;
    if (depth > kMaxDepth)
        return false;
    std::vector<Item> items;
    if (type == typeAppleEvent) {
        EventParts parts;
        if (!parseEvent(payload, &parts, depth))
            return false;
        // Attributes are searched as well as parameters, because a descriptor of any type can be
        // put in either table.
        items = parts.attributes;
        items.insert(items.end(), parts.parameters.begin(), parts.parameters.end());
    } else if (type == typeAEList || isRecordLike(type)) {
        Composite c;
        if (!parseComposite(type, payload, &c, depth))
            return false;
        items = c.items;
    }
    for (const Item& item : items)
        if (holdsFileSpecification(item.type, item.payload, depth + 1))
            return true;
    return false;
}

}  // namespace

bool HoldsFileSpecification(const AEDesc& desc) { return holdsFileSpecification(desc.descriptorType, payloadOf(&desc), 0); }

// A null recorder turns recording off, since AESend tests the pointer before each call.
void SetAppleEventRecorder(AppleEventRecorder recorder) { handlers().recorder = recorder; }

// Runs as the reset hook that handlers() registers. The fields are cleared one by one and the
// object stays, so a field added to Handlers must be cleared here too or its value will survive a
// reset.
void ResetAppleEventManager()
{
    handlers().recorder = nullptr;
    handlers().events.clear();
    handlers().accessors.clear();
    handlers().compare = nullptr;
    handlers().count = nullptr;
    handlers().disposeToken = nullptr;
    handlers().interaction = 0;
}

}  // namespace Platform
