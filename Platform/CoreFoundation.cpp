// Core Foundation style base objects: retain and release, booleans, numbers, data, arrays and
// strings.
#include "Platform/CFBase.h"
#include "Platform/CFString.h"

#include "Platform/MacRoman.h"
#include "Platform/detail/CFObjects.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>

using namespace Platform::detail;

namespace Platform::detail {
// Implements the base objects: reference counts first, then booleans, numbers, data, arrays,
// dictionaries and strings, and last the equality and hashing that span them. Functions that
// create or copy give the caller a reference to release, while those that get lend a pointer owned
// by the object. Containers retain what they are given and release it when it is replaced, removed
// or the container dies. Dictionaries find keys through CFEqual, and CFEqual compares dictionaries
// through their lookup, so the two call each other. The allocator and callback arguments have no
// effect.
CFArrayObject::~CFArrayObject()
{
    for (CFTypeRef value : values)
        CFRelease(value);
}
// An entry holds one reference to its key and one to its value, taken in CFDictionarySetValue, so
// both are given back here.
CFDictionaryObject::~CFDictionaryObject()
{
    for (auto& [key, value] : entries) {
        CFRelease(key);
        CFRelease(value);
    }
}
}  // namespace Platform::detail

CFTypeRef CFRetain(CFTypeRef object)
{
    // Relaxed order is enough, because the caller already holds a reference and the object cannot
    // vanish during the call. Immortal objects are not counted.
    if (object && !object->isImmortal)
        object->retainCount.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (!object || object->isImmortal)
        return;
    // fetch_sub answers the count before the subtraction, so 1 means that this was the last
    // reference. The acquire-release order makes what other threads did before their own releases
    // visible to the thread that deletes. The deletion goes through the base type and needs a
    // virtual destructor there for the containers to release their contents.
    if (object->retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete object;
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    if (!object)
        return 0;
    // An immortal object has no meaningful count and reports the largest CFIndex.
    return object->isImmortal ? std::numeric_limits<CFIndex>::max() : object->retainCount.load();
}

CFTypeID CFGetTypeID(CFTypeRef object) { return object ? object->typeID : 0; }

// ---------------------------------------------------------------------------------------------
// Booleans.

namespace {
const CFBooleanObject kTrueObject{true};
const CFBooleanObject kFalseObject{false};
}  // namespace
const CFBooleanRef kCFBooleanTrue = &kTrueObject;
const CFBooleanRef kCFBooleanFalse = &kFalseObject;

CFTypeID CFBooleanGetTypeID() { return kBooleanTypeID; }
Boolean CFBooleanGetValue(CFBooleanRef boolean)
{
    const auto* b = as<CFBooleanObject>(boolean, kBooleanTypeID);
    // False also when the object is no boolean, so a caller that must tell the two cases apart has
    // to check the type first.
    return b && b->value;
}

// ---------------------------------------------------------------------------------------------
// Numbers.

CFTypeID CFNumberGetTypeID() { return kNumberTypeID; }

namespace {
// Copies the bytes instead of casting the pointer, since the caller's address may not be aligned
// for T.
template <typename T>
T load(const void* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
// Writes a value even when it answers false; the answer says only whether the number survived
// unchanged. Reals and integers that do not fit SInt8 behave differently: the real 300.0 is held
// at 127, while the integer 300 keeps its low 8 bits and becomes 44. Both answer false.
template <typename T>
bool storeInteger(const CFNumberObject& n, void* p)
{
    bool exact;
    T value;
    if (n.isFloat) {
        // The fraction goes before the range test, so for SInt8 the real -128.9 becomes -128 and
        // counts as in range, though not as exact.
        double clamped = std::trunc(n.real);
        // NaN needs a test of its own because comparisons with it are false, so it would pass both
        // range tests. It is stored as 0.
        if (std::isnan(n.real) || clamped < double(std::numeric_limits<T>::min())
            || clamped > double(std::numeric_limits<T>::max())) {
            value = std::isnan(n.real) ? 0 : (n.real < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max());
            exact = false;
        } else {
            value = static_cast<T>(clamped);
            exact = clamped == n.real;
        }
    } else {
        value = static_cast<T>(n.integer);
        // Converting back shows whether bits were lost: 44 is not 300, so the store was not exact.
        exact = static_cast<SInt64>(value) == n.integer;
    }
    std::memcpy(p, &value, sizeof value);
    return exact;
}
}  // namespace

// Integers of the various widths are widened to one 64-bit field and floats to one double, so the
// original width is forgotten. theType must match what valuePtr points to, because it decides how
// many bytes are read.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr)
{
    if (!valuePtr)
        return nullptr;
    auto* n = new CFNumberObject;
    switch (theType) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: n->integer = load<SInt8>(valuePtr); break;
    case kCFNumberSInt16Type:
    case kCFNumberShortType: n->integer = load<SInt16>(valuePtr); break;
    case kCFNumberSInt32Type:
    case kCFNumberIntType: n->integer = load<SInt32>(valuePtr); break;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType: n->integer = load<SInt64>(valuePtr); break;
    case kCFNumberLongType:
    case kCFNumberCFIndexType: n->integer = load<long>(valuePtr); break;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: n->isFloat = true; n->real = load<float>(valuePtr); break;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType: n->isFloat = true; n->real = load<double>(valuePtr); break;
    // An unknown type frees the object made above, which nobody else refers to yet.
    default: delete n; return nullptr;
    }
    return n;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr)
{
    const auto* n = as<CFNumberObject>(number, kNumberTypeID);
    if (!n || !valuePtr)
        return false;
    switch (theType) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: return storeInteger<SInt8>(*n, valuePtr);
    case kCFNumberSInt16Type:
    case kCFNumberShortType: return storeInteger<SInt16>(*n, valuePtr);
    case kCFNumberSInt32Type:
    case kCFNumberIntType: return storeInteger<SInt32>(*n, valuePtr);
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType: return storeInteger<SInt64>(*n, valuePtr);
    case kCFNumberLongType:
    case kCFNumberCFIndexType: return storeInteger<long>(*n, valuePtr);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: {
        float f = n->isFloat ? float(n->real) : float(n->integer);
        std::memcpy(valuePtr, &f, sizeof f);
        // Exact when the float converts back to the stored number. The integer 16777217 becomes
        // 16777216 as a float, so the answer is false though the float has been written. NaN is
        // unequal to itself and is accepted by name.
        return n->isFloat ? double(f) == n->real || std::isnan(n->real) : SInt64(f) == n->integer;
    }
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType: {
        double d = n->isFloat ? n->real : double(n->integer);
        std::memcpy(valuePtr, &d, sizeof d);
        // A double holds whole numbers exactly up to 2^53; 9007199254740993 is stored as
        // 9007199254740992 and answers false.
        return n->isFloat || SInt64(d) == n->integer;
    }
    }
    // Reached for a type that no case covers; nothing has been written then.
    return false;
}

Boolean CFNumberIsFloatType(CFNumberRef number)
{
    const auto* n = as<CFNumberObject>(number, kNumberTypeID);
    return n && n->isFloat;
}

// ---------------------------------------------------------------------------------------------
// Data.

CFTypeID CFDataGetTypeID() { return kDataTypeID; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
    // Null bytes are accepted with length 0, which makes an empty data object rather than a
    // failure.
    if (length < 0 || (length > 0 && !bytes))
        return nullptr;
    auto* d = new CFDataObject;
    // The bytes are copied, so the caller may free or change its buffer afterwards.
    d->bytes.assign(bytes, bytes + length);
    return d;
}

CFIndex CFDataGetLength(CFDataRef data)
{
    const auto* d = as<CFDataObject>(data, kDataTypeID);
    return d ? CFIndex(d->bytes.size()) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef data)
{
    const auto* d = as<CFDataObject>(data, kDataTypeID);
    // Lent, and valid while the data object lives. An empty object may give null as well, so use
    // the length to tell how much there is to read.
    return d ? d->bytes.data() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Arrays.

const CFArrayCallBacks kCFTypeArrayCallBacks = {0};

CFTypeID CFArrayGetTypeID() { return kArrayTypeID; }

// Each value is retained as a Core Foundation object whatever the callbacks say, so pointers to
// other things must not be put in.
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks*)
{
    if (numValues < 0 || (numValues > 0 && !values))
        return nullptr;
    auto* a = new CFArrayObject;
    for (CFIndex i = 0; i < numValues; ++i)
        a->values.push_back(CFRetain(static_cast<CFTypeRef>(values[i])));
    return a;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks*)
{
    auto* a = new CFArrayObject;
    // The capacity only reserves room; the array can grow past it.
    if (capacity > 0)
        a->values.reserve(std::size_t(capacity));
    return a;
}

CFIndex CFArrayGetCount(CFArrayRef array)
{
    const auto* a = as<CFArrayObject>(array, kArrayTypeID);
    return a ? CFIndex(a->values.size()) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    const auto* a = as<CFArrayObject>(array, kArrayTypeID);
    if (!a || index < 0 || std::size_t(index) >= a->values.size())
        return nullptr;
    // Lent without a retain: a caller that keeps the value beyond the life of the array must
    // retain it.
    return a->values[std::size_t(index)];
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
{
    // The type is checked before the cast, so an object that is not an array is left alone. The
    // array takes its own reference, and the caller still has to release the one it holds.
    if (array && array->typeID == kArrayTypeID)
        static_cast<CFArrayObject*>(array)->values.push_back(CFRetain(static_cast<CFTypeRef>(value)));
}

// ---------------------------------------------------------------------------------------------
// Dictionaries.

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0};
// Its address can be passed to the create functions, which do not read it.
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0};

CFTypeID CFDictionaryGetTypeID() { return kDictionaryTypeID; }

namespace {
// The gate for the functions that change a dictionary: null or an object of another type gives
// null, and they then do nothing.
CFDictionaryObject* mutableDictionary(CFMutableDictionaryRef d)
{
    return d && d->typeID == kDictionaryTypeID ? static_cast<CFDictionaryObject*>(d) : nullptr;
}
const CFDictionaryObject* dictionary(CFDictionaryRef d) { return as<CFDictionaryObject>(d, kDictionaryTypeID); }
}  // namespace

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity, const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks*)
{
    auto* d = new CFDictionaryObject;
    if (capacity > 0)
        d->entries.reserve(std::size_t(capacity));
    return d;
}

// Goes through CFDictionarySetValue, so a repeated key keeps its first position but takes the last
// value, and pairs with a null key or value are skipped. The count can therefore be smaller than
// numValues.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks)
{
    if (numValues < 0 || (numValues > 0 && (!keys || !values)))
        return nullptr;
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(allocator, numValues, keyCallBacks, valueCallBacks);
    for (CFIndex i = 0; i < numValues; ++i)
        CFDictionarySetValue(d, keys[i], values[i]);
    return d;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef theDict)
{
    const CFDictionaryObject* d = dictionary(theDict);
    return d ? CFIndex(d->entries.size()) : 0;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef theDict, const void* key, const void** value)
{
    const CFDictionaryObject* d = dictionary(theDict);
    if (!d)
        return false;
    // A linear search that compares by content, so a key equal in text but made elsewhere is
    // found. The cost grows with the number of entries.
    for (const auto& [k, v] : d->entries) {
        if (CFEqual(k, static_cast<CFTypeRef>(key))) {
            // The value is lent, not retained. When the key is missing, the caller's variable is
            // left as it was.
            if (value)
                *value = v;
            return true;
        }
    }
    return false;
}

const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key)
{
    // Must start as null, since a failed lookup does not write to it.
    const void* value = nullptr;
    CFDictionaryGetValueIfPresent(theDict, key, &value);
    return value;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef theDict, const void* key)
{
    return CFDictionaryGetValueIfPresent(theDict, key, nullptr);
}

// Fills parallel arrays in the order in which the keys were first added: keys[i] belongs to
// values[i]. Each array given must have room for CFDictionaryGetCount pointers, and either may be
// null when it is not wanted. The pointers are lent.
void CFDictionaryGetKeysAndValues(CFDictionaryRef theDict, const void** keys, const void** values)
{
    const CFDictionaryObject* d = dictionary(theDict);
    if (!d)
        return;
    for (std::size_t i = 0; i < d->entries.size(); ++i) {
        if (keys)
            keys[i] = d->entries[i].first;
        if (values)
            values[i] = d->entries[i].second;
    }
}

void CFDictionarySetValue(CFMutableDictionaryRef theDict, const void* key, const void* value)
{
    CFDictionaryObject* d = mutableDictionary(theDict);
    if (!d || !key || !value)
        return;  // the framework has no null keys or values
    auto k = static_cast<CFTypeRef>(key);
    auto v = static_cast<CFTypeRef>(value);
    // Looking for an equal key first keeps keys unique, which removal and CFEqual rely on. A
    // replacement keeps the old key object and its place in the order.
    for (auto& entry : d->entries) {
        if (CFEqual(entry.first, k)) {
            CFRetain(v);  // retain first: the new value may be the old one
            CFRelease(entry.second);
            entry.second = v;
            return;
        }
    }
    d->entries.emplace_back(CFRetain(k), CFRetain(v));
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef theDict, const void* key)
{
    CFDictionaryObject* d = mutableDictionary(theDict);
    if (!d)
        return;
    for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
        // The key passed in may be the very object held by the entry, so it is not used again
        // after the releases below. Keys are unique, so the search can end at the first match,
        // before the erased iterator would be advanced.
        if (CFEqual(it->first, static_cast<CFTypeRef>(key))) {
            CFRelease(it->first);
            CFRelease(it->second);
            d->entries.erase(it);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Strings.

CFTypeID CFStringGetTypeID() { return kStringTypeID; }

namespace {

CFStringObject* newString(std::u16string text, bool immortal = false)
{
    auto* s = new CFStringObject(immortal);
    // The UTF-8 form is made before the text is moved away. Storing it lets CFStringGetCStringPtr
    // lend a lasting pointer, and the two forms stay in step because nothing here changes a string
    // once it is made.
    s->utf8 = UTF16ToUTF8(text);
    s->text = std::move(text);
    return s;
}

// Decodes bytes of an encoding into UTF-16; nothing when a byte sequence is invalid there.
std::optional<std::u16string> decode(const UInt8* bytes, CFIndex length, CFStringEncoding encoding)
{
    std::string_view view(reinterpret_cast<const char*>(bytes), std::size_t(length));
    std::u16string out;
    switch (encoding) {
    case kCFStringEncodingASCII:
        for (unsigned char c : view) {
            if (c > 0x7F)
                return std::nullopt;
            out.push_back(c);
        }
        return out;
    case kCFStringEncodingISOLatin1:
        for (unsigned char c : view)
            out.push_back(c);
        // Latin-1 byte values equal their Unicode code points, so widening is the whole conversion
        // and no byte can fail.
        return out;
    case kCFStringEncodingMacRoman:
        for (unsigned char c : view)
            out.push_back(static_cast<char16_t>(MacRomanToUnicode(c)));
        return out;
    case kCFStringEncodingUTF8: {
        // Serves only as a validity test, and its code points are dropped; the UTF-16 text comes
        // from the second conversion.
        std::optional<std::u32string> points = DecodeUTF8(view);
        if (!points)
            return std::nullopt;
        return UTF8ToUTF16(view);
    }
    // kCFStringEncodingUnicode lands here too: UTF-16 text comes in through
    // CFStringCreateWithCharacters instead.
    default:
        return std::nullopt;
    }
}

// Encodes UTF-16 text into an encoding; nothing when a character has no form there.
std::optional<std::string> encode(const std::u16string& text, CFStringEncoding encoding)
{
    std::string out;
    switch (encoding) {
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1: {
        // Code units up to the limit equal their byte values. 0xE9 fails for ASCII but becomes the
        // byte 0xE9 for Latin-1, and surrogates lie above both limits.
        char16_t limit = encoding == kCFStringEncodingASCII ? 0x7F : 0xFF;
        for (char16_t c : text) {
            if (c > limit)
                return std::nullopt;
            out.push_back(static_cast<char>(c));
        }
        return out;
    }
    case kCFStringEncodingMacRoman:
        for (char16_t c : text) {
            std::optional<unsigned char> byte = UnicodeToMacRoman(c);
            if (!byte)
                return std::nullopt;
            out.push_back(static_cast<char>(*byte));
        }
        return out;
    case kCFStringEncodingUTF8:
        return UTF16ToUTF8(text);
    default:
        return std::nullopt;
    }
}

const CFStringObject* str(CFStringRef s) { return as<CFStringObject>(s, kStringTypeID); }

}  // namespace

// Null stands for an invalid sequence as well as for bad arguments, while zero bytes in a
// supported encoding give an empty string. The last argument is ignored.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding, Boolean)
{
    if (numBytes < 0 || (numBytes > 0 && !bytes))
        return nullptr;
    std::optional<std::u16string> text = decode(bytes, numBytes, encoding);
    return text ? newString(std::move(*text)) : nullptr;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* cStr, CFStringEncoding encoding)
{
    if (!cStr)
        return nullptr;
    return CFStringCreateWithBytes(allocator, reinterpret_cast<const UInt8*>(cStr), CFIndex(std::strlen(cStr)), encoding, false);
}

CFStringRef CFStringCreateWithPascalString(CFAllocatorRef allocator, ConstStr255Param pStr, CFStringEncoding encoding)
{
    if (!pStr)
        return nullptr;
    // The first byte is the length and the text follows it: 3, 'a', 'b', 'c' reads three bytes
    // from pStr + 1. No terminator is looked for.
    return CFStringCreateWithBytes(allocator, pStr + 1, pStr[0], encoding, false);
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
{
    if (numChars < 0 || (numChars > 0 && !chars))
        return nullptr;
    // Takes the code units as they are, without checking that surrogates come in pairs.
    return newString(std::u16string(reinterpret_cast<const char16_t*>(chars), std::size_t(numChars)));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef theString)
{
    const CFStringObject* s = str(theString);
    // Makes a separate object instead of retaining, so the copy of an immortal constant is an
    // ordinary string that its owner must release.
    return s ? newString(s->text) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef theString)
{
    const CFStringObject* s = str(theString);
    return s ? CFIndex(s->text.size()) : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex index)
{
    const CFStringObject* s = str(theString);
    if (!s || index < 0 || std::size_t(index) >= s->text.size())
        return 0;
    // Gives one UTF-16 code unit, so a character beyond U+FFFF takes two indexes. The 0 given for
    // a bad index cannot be told from a zero in the text.
    return s->text[std::size_t(index)];
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer)
{
    const CFStringObject* s = str(theString);
    // A range that reaches past the end copies nothing, not even the part that exists, and the
    // caller is not told.
    if (!s || !buffer || range.location < 0 || range.length < 0
        || std::size_t(range.location + range.length) > s->text.size())
        return;
    std::memcpy(buffer, s->text.data() + range.location, std::size_t(range.length) * sizeof(UniChar));
}

Boolean CFStringGetCString(CFStringRef theString, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    // Done before the steps that can fail, so that a caller that ignores the answer still finds a
    // terminated, empty text.
    buffer[0] = '\0';
    const CFStringObject* s = str(theString);
    if (!s)
        return false;
    std::optional<std::string> bytes = encode(s->text, encoding);
    // "abc" needs a bufferSize of 4. A text that is too long is refused whole and never cut.
    if (!bytes || CFIndex(bytes->size()) + 1 > bufferSize)
        return false;
    std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef theString, CFStringEncoding encoding)
{
    const CFStringObject* s = str(theString);
    // Points into the string object itself, so it must not be freed or used after the string is
    // released.
    return s && encoding == kCFStringEncodingUTF8 ? s->utf8.c_str() : nullptr;
}

Boolean CFStringGetPascalString(CFStringRef theString, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (!buffer || bufferSize <= 0)
        return false;
    buffer[0] = 0;
    const CFStringObject* s = str(theString);
    if (!s)
        return false;
    std::optional<std::string> bytes = encode(s->text, encoding);
    // One byte holds the length, which sets the limit of 255. bufferSize counts that byte too, so
    // "abc" needs 4, and no terminating zero is written.
    if (!bytes || bytes->size() > 255 || CFIndex(bytes->size()) + 1 > bufferSize)
        return false;
    buffer[0] = static_cast<unsigned char>(bytes->size());
    std::memcpy(buffer + 1, bytes->data(), bytes->size());
    return true;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    // One UTF-16 unit takes at most 3 bytes in UTF-8; a surrogate pair takes 4 for its two units,
    // well under 6. Ten units thus give 30. The terminator is not counted, so add 1 for a buffer
    // meant for CFStringGetCString.
    return encoding == kCFStringEncodingUTF8 ? length * 3 : encoding == kCFStringEncodingUnicode ? length * 2 : length;
}

namespace {
// Folds towards upper case, which affects order as well as equality: 'a' becomes 0x41 and sorts
// before '_' (0x5F), while unfolded it is 0x61 and sorts after it. 0xFF stays as it is, because
// its capital lies outside Latin-1, and so do letters from 0x100 up.
char16_t foldCase(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - 32);
    if (c < 0x100) {
        // Latin-1 letters: the lower-case block 0xE0-0xFE (but 0xF7) maps 0x20 down.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            return char16_t(c - 32);
    }
    return c;
}
}  // namespace

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
    const CFStringObject* x = str(a);
    const CFStringObject* y = str(b);
    // Stands in for a null string, which thus equals an empty one. It must outlive the two
    // references below, which may be bound to it.
    const std::u16string empty;
    const std::u16string& p = x ? x->text : empty;
    const std::u16string& q = y ? y->text : empty;
    std::size_t common = std::min(p.size(), q.size());
    for (std::size_t i = 0; i < common; ++i) {
        char16_t c = p[i], d = q[i];
        // Case folding is the only option read here; the other flags do not change the result.
        if (options & kCFCompareCaseInsensitive) {
            c = foldCase(c);
            d = foldCase(d);
        }
        // Compares code units, not characters, so a surrogate pair (0xD800 to 0xDFFF) sorts before
        // a character such as U+FFFD.
        if (c != d)
            return c < d ? kCFCompareLessThan : kCFCompareGreaterThan;
    }
    // With the common part equal, the shorter text comes first: "ab" is less than "abc".
    if (p.size() == q.size())
        return kCFCompareEqualTo;
    return p.size() < q.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
}

Boolean CFStringHasPrefix(CFStringRef theString, CFStringRef prefix)
{
    const CFStringObject* s = str(theString);
    const CFStringObject* p = str(prefix);
    // compare cuts its range at the end of the text, so a text shorter than the prefix compares as
    // unequal and does not throw. An empty prefix matches.
    return s && p && s->text.compare(0, p->text.size(), p->text) == 0 && s->text.size() >= p->text.size();
}

Boolean CFStringHasSuffix(CFStringRef theString, CFStringRef suffix)
{
    const CFStringObject* s = str(theString);
    const CFStringObject* p = str(suffix);
    // The size test has to come first: for a shorter text the subtraction below would wrap round
    // to a huge position and compare would throw.
    return s && p && s->text.size() >= p->text.size()
        && s->text.compare(s->text.size() - p->text.size(), p->text.size(), p->text) == 0;
}

namespace Platform {

CFStringRef ConstantString(const char* utf8Literal)
{
    // Never destroyed: constant strings may be used by other static objects until the end.
    static std::mutex* mutex = new std::mutex;
    // Keyed by the content of the literal, so equal literals in different places share one string
    // object.
    static auto* interned = new std::map<std::string, const CFStringObject*>;
    // Held over both the search and the insertion, so two threads asking for the same new literal
    // cannot each create a string.
    std::lock_guard lock(*mutex);
    auto it = interned->find(utf8Literal);
    if (it != interned->end())
        return it->second;
    // Made immortal, so a stray CFRelease on a constant cannot free an object that the map still
    // lends to others.
    const CFStringObject* s = newString(UTF8ToUTF16(utf8Literal), true);
    interned->emplace(utf8Literal, s);
    return s;
}

CFStringRef CreateCFString(const std::string& utf8)
{
    // Passes the size, so zero bytes inside the text are kept. Text that is not valid UTF-8 gives
    // null.
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(utf8.data()), CFIndex(utf8.size()),
                                   kCFStringEncodingUTF8, false);
}

std::string StringFromCF(CFStringRef theString)
{
    const CFStringObject* s = str(theString);
    return s ? s->utf8 : std::string();
}

}  // namespace Platform

// ---------------------------------------------------------------------------------------------
// Equality and hashing.

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    // Two nulls count as equal. An object equals itself without its content being read, so a NaN
    // number equals itself but not another NaN number.
    if (a == b)
        return true;
    // Types are not mixed: the boolean true and the number 1 differ.
    if (!a || !b || a->typeID != b->typeID)
        return false;
    switch (a->typeID) {
    case kStringTypeID: return static_cast<const CFStringObject*>(a)->text == static_cast<const CFStringObject*>(b)->text;
    case kDataTypeID: return static_cast<const CFDataObject*>(a)->bytes == static_cast<const CFDataObject*>(b)->bytes;
    case kBooleanTypeID: return static_cast<const CFBooleanObject*>(a)->value == static_cast<const CFBooleanObject*>(b)->value;
    case kNumberTypeID: {
        const auto* x = static_cast<const CFNumberObject*>(a);
        const auto* y = static_cast<const CFNumberObject*>(b);
        // Two integers are compared as integers, since above 2^53 different ones can become the
        // same double. With a real on either side both are taken as doubles, so 3 equals 3.0.
        if (!x->isFloat && !y->isFloat)
            return x->integer == y->integer;
        double p = x->isFloat ? x->real : double(x->integer);
        double q = y->isFloat ? y->real : double(y->integer);
        return p == q;
    }
    case kArrayTypeID: {
        const auto& x = static_cast<const CFArrayObject*>(a)->values;
        const auto& y = static_cast<const CFArrayObject*>(b)->values;
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!CFEqual(x[i], y[i]))
                return false;
        return true;
    }
    case kURLTypeID: return static_cast<const CFURLObject*>(a)->text == static_cast<const CFURLObject*>(b)->text;
    case kDictionaryTypeID: {
        const auto& x = static_cast<const CFDictionaryObject*>(a)->entries;
        // Equal counts and unique keys make a one-way check enough: if each key here has an equal
        // value on the other side, nothing extra can be there. The order of the entries does not
        // matter.
        if (x.size() != static_cast<const CFDictionaryObject*>(b)->entries.size())
            return false;
        for (const auto& [key, value] : x) {
            const void* other = nullptr;
            if (!CFDictionaryGetValueIfPresent(b, key, &other) || !CFEqual(value, static_cast<CFTypeRef>(other)))
                return false;
        }
        return true;
    }
    }
    // Objects of a type without a case above are equal only when they are the same object.
    return false;
}

CFHashCode CFHash(CFTypeRef object)
{
    if (!object)
        return 0;
    switch (object->typeID) {
    case kStringTypeID: return std::hash<std::u16string>{}(static_cast<const CFStringObject*>(object)->text);
    case kURLTypeID: return std::hash<std::string>{}(static_cast<const CFURLObject*>(object)->text);
    case kBooleanTypeID: return static_cast<const CFBooleanObject*>(object)->value;
    case kNumberTypeID: {
        const auto* n = static_cast<const CFNumberObject*>(object);
        // Equal numbers must hash alike, and CFEqual takes 3 and 3.0 as equal, so a real without a
        // fraction is hashed as an integer. 2.5 equals no integer and is hashed as a double.
        return n->isFloat && n->real != std::trunc(n->real) ? std::hash<double>{}(n->real)
                                                            : std::hash<SInt64>{}(n->isFloat ? SInt64(n->real) : n->integer);
    }
    // An array hashes by its type and count alone, so arrays of the same length collide and
    // CFEqual has to tell them apart. Equal arrays have equal counts, which keeps the hash in line
    // with equality.
    default: return CFHashCode(CFGetTypeID(object)) * 31 + CFHashCode(CFArrayGetCount(object));
    }
}
