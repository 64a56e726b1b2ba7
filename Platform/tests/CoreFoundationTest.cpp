// Core Foundation style objects: ownership, strings in their encodings, numbers, arrays, URLs
// and the preference domains.
#include "Platform/CFPreferences.h"
#include "Platform/CFPropertyList.h"
#include "Platform/CFURL.h"
#include "Platform/PascalStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Releases its reference at the end of the scope.
struct Owned {
    // Takes over the caller's reference without retaining it, so the argument must come from a
    // Create or Copy call. Wrapping a borrowed reference from a Get call would release it once too
    // often.
    explicit Owned(CFTypeRef r) : ref(r) {}
    // Null is accepted here because this CFRelease ignores it, so the result of a refused Create
    // call can be wrapped before it is checked.
    ~Owned() { CFRelease(ref); }
    // A copy would release the same reference a second time, so copying is ruled out.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    CFTypeRef ref;
};

TEST(CFObjects, RetainAndRelease)
{
    // A created string starts with one reference, held by the caller. The counts below go 1, 2
    // after the retain, 1 after the first release, and the release after that ends the string's
    // life.
    CFStringRef s = Platform::CreateCFString("abc");
    EXPECT_EQ(CFGetRetainCount(s), 1);
    EXPECT_EQ(CFRetain(s), s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
    CFRelease(s);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    // This gives up the last reference; s must not be used below this line.
    CFRelease(s);
    CFRelease(nullptr);
    EXPECT_EQ(CFSTR("same"), CFSTR("same")) << "constant strings are interned";
    // The constant string has to survive this release, since the next line reads it again.
    CFRelease(CFSTR("same"));  // ignored
    EXPECT_EQ(Platform::StringFromCF(CFSTR("same")), "same");
}

// One row per encoding and input. The same bytes serve as the input to decode and as the expected
// output when encoding back, so an accepted row must be reversible in its encoding.
struct EncodingCase {
    const char* name;
    std::string bytes;
    CFStringEncoding encoding;
    const char* utf8;   // null when the bytes are refused
    // Not a byte count: the four UTF-8 bytes F0 9F 98 80 are one character outside the basic
    // plane, which takes a surrogate pair and so has length 2.
    CFIndex length;     // UTF-16 units
};

class StringEncodings : public testing::TestWithParam<EncodingCase> {};

// Decodes the row's bytes, checks the text as UTF-8 and its length, then encodes it back into the
// same encoding and expects the original bytes.
TEST_P(StringEncodings, DecodeAndEncodeBack)
{
    const EncodingCase& row = GetParam();
    // The final false says that the bytes carry no byte order mark or other external
    // representation prefix.
    Owned s(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(row.bytes.data()), CFIndex(row.bytes.size()),
                                    row.encoding, false));
    // A refused row ends here: creation must return null rather than a string with replaced or
    // dropped characters.
    if (!row.utf8) {
        EXPECT_EQ(s.ref, nullptr);
        return;
    }
    // ASSERT rather than EXPECT, because the lines below would go on to use a null string.
    ASSERT_NE(s.ref, nullptr);
    EXPECT_EQ(Platform::StringFromCF(s.ref), row.utf8);
    EXPECT_EQ(CFStringGetLength(s.ref), row.length);
    // Must hold the longest row plus the terminating zero; that is 11 + 1 bytes for the ASCII
    // range.
    char buffer[64];
    ASSERT_TRUE(CFStringGetCString(s.ref, buffer, sizeof buffer, row.encoding));
    EXPECT_EQ(std::string(buffer), row.bytes);
}

// In the Mac Roman row A4 decodes to U+00A7 (UTF-8 C2 A7) and 8E to U+00E9 (C3 A9), which with D,
// A, Z and the space gives length 6. Its literal is split after \xA4 because D and A are hex
// digits and would otherwise be read as part of the escape. The lambda turns the row's name into
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Encodings, StringEncodings,
    testing::Values(EncodingCase{"Ascii", "56820-56830", kCFStringEncodingASCII, "56820-56830", 11},
                    EncodingCase{"AsciiRefusesHighBytes", "caf\xE9", kCFStringEncodingASCII, nullptr, 0},
                    EncodingCase{"MacRoman", "\xA4" "DAZ \x8E", kCFStringEncodingMacRoman, "\xC2\xA7" "DAZ \xC3\xA9", 6},
                    EncodingCase{"Latin1", "caf\xE9", kCFStringEncodingISOLatin1, "caf\xC3\xA9", 4},
                    EncodingCase{"Utf8", "\xF0\x9F\x98\x80", kCFStringEncodingUTF8, "\xF0\x9F\x98\x80", 2},
                    EncodingCase{"Utf8RefusesMalformed", "\xC3", kCFStringEncodingUTF8, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CFStrings, ConversionsThatDoNotFit)
{
    // Seven bytes in UTF-8: two for the letter, one for the space and four for the word. The
    // letter does not exist in Mac Roman, which is what makes the first conversion fail.
    Owned s(Platform::CreateCFString("\xD0\x96 text"));  // Cyrillic Zhe
    char buffer[32];
    EXPECT_FALSE(CFStringGetCString(s.ref, buffer, sizeof buffer, kCFStringEncodingMacRoman));
    // A failed conversion must leave an empty string in the buffer, not the part converted so far
    // or stale contents.
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(CFStringGetCString(s.ref, buffer, sizeof buffer, kCFStringEncodingUTF8));
    // Four bytes cannot hold the seven of the text and its terminator; the call must refuse
    // instead of cutting the text short.
    EXPECT_FALSE(CFStringGetCString(s.ref, buffer, 4, kCFStringEncodingUTF8)) << "buffer too small";
    // The returned pointer belongs to the string and must not be freed or kept beyond it. Null is
    // a normal answer for an encoding in which no ready text exists, so callers need
    // CFStringGetCString as a fallback.
    EXPECT_STREQ(CFStringGetCStringPtr(s.ref, kCFStringEncodingUTF8), "\xD0\x96 text");
    EXPECT_EQ(CFStringGetCStringPtr(s.ref, kCFStringEncodingMacRoman), nullptr);

    // A Pascal string stores its length in the first byte and the characters after it, without
    // relying on a terminator. Here the text is 9 bytes in UTF-8 but 8 in Mac Roman, so the length
    // byte must count the converted bytes.
    Str255 pascal;
    Owned roman(Platform::CreateCFString("Contig \xC3\xA9"));
    ASSERT_TRUE(CFStringGetPascalString(roman.ref, pascal, sizeof pascal, kCFStringEncodingMacRoman));
    EXPECT_EQ(PascalToString(pascal), "Contig \x8E");
    // Reading the Pascal string back with the same encoding must give an equal string; equality is
    // by characters, since these are two separate objects.
    Owned back(CFStringCreateWithPascalString(nullptr, pascal, kCFStringEncodingMacRoman));
    EXPECT_TRUE(CFEqual(back.ref, roman.ref));
}

TEST(CFStrings, Comparison)
{
    // Without options the comparison goes by character code, so "abc" sorts after "ABC" (0x61
    // against 0x41), and a string sorts before a longer one that it begins. The accented pair
    // shows that ignoring case must reach beyond ASCII: U+00E9 and U+00C9 count as equal.
    struct {
        const char* a;
        const char* b;
        CFOptionFlags options;
        CFComparisonResult expected;
    } const table[] = {
        {"abc", "abc", 0, kCFCompareEqualTo},          {"abc", "ABC", 0, kCFCompareGreaterThan},
        {"abc", "ABC", kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"ab", "abc", 0, kCFCompareLessThan},          {"\xC3\xA9", "\xC3\x89", kCFCompareCaseInsensitive, kCFCompareEqualTo},
    };
    for (const auto& row : table) {
        Owned a(Platform::CreateCFString(row.a)), b(Platform::CreateCFString(row.b));
        EXPECT_EQ(CFStringCompare(a.ref, b.ref, row.options), row.expected) << row.a << " vs " << row.b;
    }
    EXPECT_TRUE(CFStringHasPrefix(CFSTR("file:///a"), CFSTR("file://")));
    EXPECT_TRUE(CFStringHasSuffix(CFSTR("a.rwp"), CFSTR(".rwp")));
    // The suffix is longer than the string, so an implementation that compares from length minus
    // suffix length must not start before the beginning.
    EXPECT_FALSE(CFStringHasSuffix(CFSTR("p"), CFSTR(".rwp")));
}

TEST(CFNumbers, ConversionsReportLoss)
{
    // Above the 32-bit maximum of 2147483647, but exact in 64 bits.
    SInt64 big = 5'000'000'000LL;
    Owned n(CFNumberCreate(nullptr, kCFNumberSInt64Type, &big));
    SInt32 small = 0;
    EXPECT_FALSE(CFNumberGetValue(n.ref, kCFNumberSInt32Type, &small)) << "does not fit in 32 bits";
    SInt64 exact = 0;
    EXPECT_TRUE(CFNumberGetValue(n.ref, kCFNumberSInt64Type, &exact));
    EXPECT_EQ(exact, big);

    double half = 2.5;
    Owned real(CFNumberCreate(nullptr, kCFNumberDoubleType, &half));
    EXPECT_TRUE(CFNumberIsFloatType(real.ref));
    int truncated = 0;
    // A lossy conversion returns false and still stores the nearest it can: 2.5 becomes 2. A
    // caller that accepts truncation may use the value, one that needs exactness must look at the
    // result.
    EXPECT_FALSE(CFNumberGetValue(real.ref, kCFNumberIntType, &truncated));
    EXPECT_EQ(truncated, 2);

    int two = 2;
    double twoPointZero = 2.0;
    // An integer 2 and a floating 2.0 must be equal and hash alike; otherwise two equal numbers
    // could land in different places of a hashed collection.
    Owned a(CFNumberCreate(nullptr, kCFNumberIntType, &two)), b(CFNumberCreate(nullptr, kCFNumberDoubleType, &twoPointZero));
    EXPECT_TRUE(CFEqual(a.ref, b.ref));
    EXPECT_EQ(CFHash(a.ref), CFHash(b.ref)) << "equal values hash alike";
    // Equality across number types does not extend to booleans, which are a type of their own.
    EXPECT_FALSE(CFEqual(a.ref, kCFBooleanTrue));
}

TEST(CFArrays, HoldReferences)
{
    CFStringRef element = Platform::CreateCFString("x");
    const void* values[] = {element, kCFBooleanTrue};
    // With the standard callbacks the array retains what it is given, so the element's count goes
    // from 1 to 2.
    Owned array(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
    EXPECT_EQ(CFGetRetainCount(element), 2);
    // From here the array alone keeps the element alive, and the lookup below must still find it
    // intact.
    CFRelease(element);
    EXPECT_EQ(CFArrayGetCount(array.ref), 2);
    EXPECT_EQ(Platform::StringFromCF(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array.ref, 0))), "x");
    // Valid indexes are 0 and 1. One past the end and a negative index must both give null instead
    // of reading outside the storage.
    EXPECT_EQ(CFArrayGetValueAtIndex(array.ref, 2), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(array.ref, -1), nullptr);
}

TEST(CFDictionaries, KeysCompareByValue)
{
    // The capacity of 0 sets no limit. The callbacks make the dictionary retain keys and values
    // and compare keys with CFEqual rather than by address.
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // Owned holds an untyped constant reference, so d is kept beside it for the calls that change
    // the dictionary; only owner releases it.
    Owned owner(d);
    Owned key(Platform::CreateCFString("PrefVersionExtended"));
    CFDictionarySetValue(d, key.ref, CFSTR("1.0"));
    EXPECT_EQ(CFGetRetainCount(key.ref), 2) << "the dictionary keeps a reference to its key";
    // Another string with the same characters finds the entry.
    EXPECT_EQ(Platform::StringFromCF(static_cast<CFStringRef>(CFDictionaryGetValue(d, CFSTR("PrefVersionExtended")))), "1.0");
    // The key here is a different object from the stored one but equal to it, so the entry must be
    // replaced and not doubled.
    CFDictionarySetValue(d, CFSTR("PrefVersionExtended"), CFSTR("2.0"));
    EXPECT_EQ(CFDictionaryGetCount(d), 1) << "setting an existing key replaces its value";
    EXPECT_TRUE(CFDictionaryContainsKey(d, key.ref));
    EXPECT_EQ(CFDictionaryGetValue(d, CFSTR("missing")), nullptr);
    CFDictionarySetValue(d, CFSTR("null"), nullptr);
    EXPECT_EQ(CFDictionaryGetCount(d), 1) << "null values are not stored";

    const void* keys[] = {CFSTR("PrefVersionExtended")};
    const void* values[] = {CFSTR("2.0")};
    // Built in one call from parallel arrays of keys and values, to compare with the dictionary
    // that was filled step by step.
    Owned same(CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    EXPECT_TRUE(CFEqual(d, same.ref));
    CFDictionaryRemoveValue(d, key.ref);
    EXPECT_EQ(CFDictionaryGetCount(d), 0);
    // Removing the entry must also drop the dictionary's reference to the key, which brings the
    // count back to the test's own 1.
    EXPECT_EQ(CFGetRetainCount(key.ref), 1);
    EXPECT_FALSE(CFEqual(d, same.ref));
}

TEST(CFPropertyLists, XmlRoundTrip)
{
    CFMutableDictionaryRef root = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    Owned owner(root);
    CFDictionarySetValue(root, CFSTR("PrefVersionExtended"), CFSTR("1.0"));
    // A nested dictionary, held by hand rather than by an Owned because its reference is given up
    // as soon as root has it.
    CFMutableDictionaryRef page = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    SInt32 width = 612;
    Owned number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &width));
    CFDictionarySetValue(page, CFSTR("width"), number.ref);
    CFDictionarySetValue(page, CFSTR("landscape"), kCFBooleanFalse);
    CFDictionarySetValue(root, CFSTR("printPrefs"), page);
    // root retained page when it was set, so the test's own reference goes now; page stays valid
    // only through root.
    CFRelease(page);

    // Starts as null so that the check after a successful call can tell that nothing was stored in
    // it.
    CFErrorRef error = nullptr;
    Owned data(CFPropertyListCreateData(nullptr, root, kCFPropertyListXMLFormat_v1_0, 0, &error));
    ASSERT_NE(data.ref, nullptr);
    EXPECT_EQ(error, nullptr);
    std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(data.ref)), std::size_t(CFDataGetLength(data.ref)));
    // Checks the indentation of a nested dictionary and the order of its keys: width was set
    // first, yet landscape must be written first, so the output does not follow the order of
    // insertion.
    EXPECT_NE(text.find("<key>printPrefs</key>\n\t<dict>\n\t\t<key>landscape</key>"), std::string::npos) << text;

    // Preset to the other format, so the comparison below passes only if the reader really reports
    // what it found.
    CFPropertyListFormat format = kCFPropertyListBinaryFormat_v1_0;
    Owned back(CFPropertyListCreateWithData(nullptr, data.ref, kCFPropertyListImmutable, &format, &error));
    ASSERT_NE(back.ref, nullptr);
    EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
    EXPECT_TRUE(CFEqual(back.ref, root));

    // The older calls, and refusals.
    Owned viaOld(CFPropertyListCreateFromXMLData(nullptr, Owned(CFPropertyListCreateXMLData(nullptr, root)).ref, 0, nullptr));
    // The XML that viaOld was read from was released at the end of the statement above, so the
    // parsed tree must not point into it.
    EXPECT_TRUE(CFEqual(viaOld.ref, root));
    // A URL is not a type that a property list can hold, which makes it a handy value for
    // provoking a refusal.
    Owned url(CFURLCreateWithString(nullptr, CFSTR("file:///tmp"), nullptr));
    EXPECT_EQ(CFPropertyListCreateData(nullptr, url.ref, kCFPropertyListXMLFormat_v1_0, 0, &error), nullptr);
    // On failure the call creates an error object, and the caller has to release it.
    ASSERT_NE(error, nullptr);
    CFRelease(error);
    // Writing the binary format is refused, and a caller who passes no place for the error must
    // still get a plain null.
    EXPECT_EQ(CFPropertyListCreateData(nullptr, root, kCFPropertyListBinaryFormat_v1_0, 0, nullptr), nullptr);
    const UInt8 junk[] = "<plist><dict><key>a</key></dict></plist>";
    // The size leaves out the literal's terminating zero, which would otherwise become part of the
    // document.
    Owned junkData(CFDataCreate(nullptr, junk, sizeof junk - 1));
    CFStringRef problem = nullptr;
    EXPECT_EQ(CFPropertyListCreateFromXMLData(nullptr, junkData.ref, 0, &problem), nullptr) << "a key without a value";
    EXPECT_EQ(Platform::StringFromCF(problem), "the data is not an XML property list");
    // The description is handed over with a reference of its own, so it is released here.
    CFRelease(problem);

    // A root that is not a dictionary.
    const UInt8 array[] = "<plist version=\"1.0\"><array><integer>1</integer><string>x</string></array></plist>";
    Owned arrayData(CFDataCreate(nullptr, array, sizeof array - 1));
    Owned arrayRoot(CFPropertyListCreateWithData(nullptr, arrayData.ref, 0, nullptr, nullptr));
    EXPECT_EQ(CFArrayGetCount(arrayRoot.ref), 2);
}

// --- URLs -----------------------------------------------------------------------------------

TEST(CFURLs, FilePathsRoundTrip)
{
    // Characters with a meaning in URLs must be percent-encoded byte by byte: a space as %20,
    // U+00E9 as %C3%A9, # as %23 and % itself as %25. A directory's URL ends in a slash whether or
    // not the path did, as the two "Run 1" rows show.
    struct {
        const char* path;
        bool directory;
        const char* urlText;
    } const table[] = {
        {"/tmp/a.rwp", false, "file:///tmp/a.rwp"},
        {"/tmp/Run 1/", true, "file:///tmp/Run%201/"},
        {"/tmp/Run 1", true, "file:///tmp/Run%201/"},
        {"/tmp/caf\xC3\xA9#1%.txt", false, "file:///tmp/caf%C3%A9%231%25.txt"},
        {"/", true, "file:///"},
    };
    for (const auto& row : table) {
        // The inner Owned is a temporary that lives to the end of the statement, so the path
        // string is released only after the URL has been made.
        Owned u(CFURLCreateWithFileSystemPath(nullptr, Owned(Platform::CreateCFString(row.path)).ref, kCFURLPOSIXPathStyle,
                                              row.directory));
        ASSERT_NE(u.ref, nullptr) << row.path;
        EXPECT_EQ(Platform::StringFromCF(CFURLGetString(u.ref)), row.urlText);
        Owned path(CFURLCopyFileSystemPath(u.ref, kCFURLPOSIXPathStyle));
        std::string expected = row.path;
        // Paths come back without the slash that marks a directory: "/tmp/Run 1/" is expected as
        // "/tmp/Run 1". The size check keeps the root "/" from becoming empty.
        if (expected.size() > 1 && expected.back() == '/')
            expected.pop_back();
        EXPECT_EQ(Platform::StringFromCF(path.ref), expected);
        UInt8 buffer[256];
        // The same path as raw bytes with a terminating zero; true asks for it to be resolved
        // against a base URL.
        ASSERT_TRUE(CFURLGetFileSystemRepresentation(u.ref, true, buffer, sizeof buffer));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), expected);
        EXPECT_EQ(bool(CFURLHasDirectoryPath(u.ref)), row.directory);
    }
}

TEST(CFURLs, TextsAndResolution)
{
    // A relative text replaces what follows the base's last slash: c.txt against /tmp/a/b.txt
    // gives /tmp/a/c.txt, and ../ climbs one folder more to /tmp/c.txt. A text starting with a
    // slash replaces the whole path and keeps the scheme. A bare space, a cut-off percent escape
    // and an empty text are refused.
    struct {
        const char* text;
        const char* base;
        const char* result;  // null: refused
    } const table[] = {
        {"file:///tmp/x", nullptr, "file:///tmp/x"},
        {"http://example.org/a/b", nullptr, "http://example.org/a/b"},
        {"c.txt", "file:///tmp/a/b.txt", "file:///tmp/a/c.txt"},
        {"../c.txt", "file:///tmp/a/b.txt", "file:///tmp/c.txt"},
        {"/etc/x", "file:///tmp/a/", "file:///etc/x"},
        {"has space", nullptr, nullptr},
        {"bad%2", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& row : table) {
        // Rows without a base leave this null, which means that the text has to stand on its own.
        Owned base(row.base ? CFURLCreateWithString(nullptr, Owned(Platform::CreateCFString(row.base)).ref, nullptr) : nullptr);
        Owned u(CFURLCreateWithString(nullptr, Owned(Platform::CreateCFString(row.text)).ref, base.ref));
        if (!row.result) {
            EXPECT_EQ(u.ref, nullptr) << row.text;
            continue;
        }
        ASSERT_NE(u.ref, nullptr) << row.text;
        // The URL's own text is expected in resolved form, not as the relative text it was made
        // from.
        EXPECT_EQ(Platform::StringFromCF(CFURLGetString(u.ref)), row.result);
    }

    // A URL text read as Mac Roman, as the path wrapper makes it.
    std::string roman = "file:///tmp/x%20y";
    Owned fromBytes(CFURLCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(roman.data()), CFIndex(roman.size()),
                                         kCFStringEncodingMacRoman, nullptr));
    Owned path(CFURLCopyFileSystemPath(fromBytes.ref, kCFURLPOSIXPathStyle));
    // The escape %20 must be decoded on the way to a path, and likewise in the last component
    // below.
    EXPECT_EQ(Platform::StringFromCF(path.ref), "/tmp/x y");
    Owned last(CFURLCopyLastPathComponent(fromBytes.ref));
    EXPECT_EQ(Platform::StringFromCF(last.ref), "x y");
    Owned scheme(CFURLCopyScheme(fromBytes.ref));
    EXPECT_EQ(Platform::StringFromCF(scheme.ref), "file");

    Owned web(CFURLCreateWithString(nullptr, CFSTR("http://example.org/a"), nullptr));
    EXPECT_EQ(CFURLCopyFileSystemPath(web.ref, kCFURLPOSIXPathStyle), nullptr) << "not a file URL";
    // The extension is what follows the last dot, so a.b.rwp gives rwp and not b.rwp.
    Owned extension(CFURLCopyPathExtension(Owned(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/a.b.rwp"), nullptr)).ref));
    EXPECT_EQ(Platform::StringFromCF(extension.ref), "rwp");
}

TEST(CFURLs, FileReferences)
{
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char pattern[] = "/tmp/rwurl-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string folder = pattern;
    // The stream is a temporary, so the file is written and closed by the end of the line, before
    // a reference to it is asked for.
    std::ofstream(folder + "/f a") << "x";

    Owned u(CFURLCreateWithFileSystemPath(nullptr, Owned(Platform::CreateCFString(folder + "/f a")).ref, kCFURLPOSIXPathStyle, false));
    FSRef ref;
    // An FSRef stands for an existing file, which is why the same call must fail for the path that
    // was not created.
    ASSERT_TRUE(CFURLGetFSRef(u.ref, &ref));
    Owned back(CFURLCreateFromFSRef(nullptr, &ref));
    EXPECT_TRUE(CFEqual(back.ref, u.ref));
    Owned missing(CFURLCreateWithFileSystemPath(nullptr, Owned(Platform::CreateCFString(folder + "/none")).ref, kCFURLPOSIXPathStyle, false));
    EXPECT_FALSE(CFURLGetFSRef(missing.ref, &ref));
    fs::remove_all(folder);
}

// --- preferences ----------------------------------------------------------------------------

// Points $XDG_CONFIG_HOME at a fresh folder for each test, and $XDG_CONFIG_DIRS at two site
// folders below it ("site-a" before "site-b"), empty until a test writes one.
class Preferences : public testing::Test {
protected:
    // The old variables are saved before they are overwritten, and the cache is dropped only after
    // the new ones are set, so the first lookup of a test reads from its own folder. The site list
    // holds a relative entry on purpose, for the test that expects it to be skipped.
    void SetUp() override
    {
        char pattern[] = "/tmp/rwprefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            const char* old = std::getenv(name);
            // An unset variable is kept apart from one set to an empty text, so that TearDown can
            // unset the first and restore the second.
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (folder + "/site-a:relative:" + folder + "/site-b").c_str(), 1);
        Platform::ResetPreferencesCache();
        Platform::SetPreferencesApplicationID("Readweaver");
    }
    void TearDown() override
    {
        // Drops values loaded from this test's folder before the variables point elsewhere and the
        // folder is deleted.
        Platform::ResetPreferencesCache();
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        fs::remove_all(folder);
    }
    // The user's file of the application's own domain: the folder and the file both carry the ID
    // given to SetPreferencesApplicationID.
    std::string file() const { return folder + "/Readweaver/Readweaver.plist"; }
    // Wraps the given key and value elements in a complete property list; the body should end in a
    // newline to keep the closing tag on its own line.
    void writeSite(const std::string& site, const std::string& plistBody) const
    {
        // An output stream does not create missing folders, so the path has to exist first.
        fs::create_directories(folder + "/" + site + "/Readweaver");
        std::ofstream(folder + "/" + site + "/Readweaver/Readweaver.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            << plistBody << "</dict>\n</plist>\n";
    }
    // Reads one value through the whole lookup, user's file and site files alike. It suits string
    // values; "(none)" stands for a key that no source answers.
    std::string textOf(const char* key) const
    {
        Owned value(CFPreferencesCopyAppValue(Owned(Platform::CreateCFString(key)).ref, kCFPreferencesCurrentApplication));
        return value.ref ? Platform::StringFromCF(value.ref) : "(none)";
    }

    std::string folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The site's defaults answer for keys the user has not set; the user's own value, once set, wins;
// a removed user value falls back to the site's; nothing is ever written to a site file.
TEST_F(Preferences, SiteDefaultsStandBehindTheUsersValues)
{
    writeSite("site-a", "<key>CorvantPortInterval</key><string>[20100, 20119]</string>\n");
    // One key is in both sites with different values, to show which folder wins. OnlyLower is in
    // the second alone, to show that the lookup falls through key by key and does not stop at the
    // first file that exists.
    writeSite("site-b", "<key>CorvantPortInterval</key><string>[30000, 30010]</string>\n"
                        "<key>OnlyLower</key><string>b</string>\n");
    const std::string siteFile = folder + "/site-a/Readweaver/Readweaver.plist";
    // Taken before any user value is written, and compared at the end to show that synchronising
    // left the site's file untouched.
    const auto siteWritten = fs::last_write_time(siteFile);

    EXPECT_EQ(textOf("CorvantPortInterval"), "[20100, 20119]") << "the first folder of the list wins";
    EXPECT_EQ(textOf("OnlyLower"), "b");
    EXPECT_EQ(textOf("Missing"), "(none)");

    CFPreferencesSetAppValue(CFSTR("CorvantPortInterval"), CFSTR("[40000, 40005]"), kCFPreferencesCurrentApplication);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    // Without this the answer could come from memory; after it, the value has to be read from the
    // file just written.
    Platform::ResetPreferencesCache();
    EXPECT_EQ(textOf("CorvantPortInterval"), "[40000, 40005]");

    // A null value removes the key. The pending removal must hide the user's value and yet let the
    // site's default through, so the key must not read as missing.
    CFPreferencesSetAppValue(CFSTR("CorvantPortInterval"), nullptr, kCFPreferencesCurrentApplication);
    EXPECT_EQ(textOf("CorvantPortInterval"), "[20100, 20119]") << "removed, before synchronising";
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    Platform::ResetPreferencesCache();
    EXPECT_EQ(textOf("CorvantPortInterval"), "[20100, 20119]") << "removed, in a new process";

    EXPECT_EQ(fs::last_write_time(siteFile), siteWritten);
    EXPECT_FALSE(fs::exists(folder + "/relative")) << "relative entries are passed over";
}

// A site file that does not parse is the administrator's to mend: it is passed over, and left
// where it is, while the user's damaged file is set aside as before.
TEST_F(Preferences, ADamagedSiteFileIsPassedOverAndLeftInPlace)
{
    fs::create_directories(folder + "/site-a/Readweaver");
    // Cut off in the middle of a key, so it cannot be parsed; the lookup below must carry on with
    // the next folder.
    std::ofstream(folder + "/site-a/Readweaver/Readweaver.plist") << "<plist><dict><key>Cut";
    writeSite("site-b", "<key>CorvantPortInterval</key><string>[30000, 30010]</string>\n");
    EXPECT_EQ(textOf("CorvantPortInterval"), "[30000, 30010]");
    EXPECT_TRUE(fs::exists(folder + "/site-a/Readweaver/Readweaver.plist"));
    EXPECT_FALSE(fs::exists(folder + "/site-a/Readweaver/Readweaver.plist.damaged"));
}

TEST_F(Preferences, ValuesSurviveANewProcess)
{
    CFPreferencesSetAppValue(CFSTR("CorvantPortInterval"), CFSTR("56820-56830"), kCFPreferencesCurrentApplication);
    SInt32 limit = 40;
    Owned number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &limit));
    CFPreferencesSetAppValue(CFSTR("EvidenceBasedEndsTrim5primeMax"), number.ref, kCFPreferencesCurrentApplication);
    // Exactly representable in binary, so the comparison after the trip through text can ask for
    // equality.
    double ratio = 0.25;
    Owned real(CFNumberCreate(nullptr, kCFNumberDoubleType, &ratio));
    CFPreferencesSetAppValue(CFSTR("Ratio"), real.ref, kCFPreferencesCurrentApplication);
    CFPreferencesSetAppValue(CFSTR("EvidenceBasedEndsTrimIsStrandSensitive"), kCFBooleanTrue, kCFPreferencesCurrentApplication);
    // A zero byte and 0xFF show that data is carried as bytes and not as a text that would end
    // early or need a valid encoding.
    const UInt8 bytes[] = {0, 1, 2, 0xFF};
    Owned data(CFDataCreate(nullptr, bytes, 4));
    // The string holds the characters that XML reserves, so it comes back whole only if they are
    // escaped on writing and decoded on reading.
    const void* elements[] = {CFSTR("a & <b>"), data.ref};
    Owned array(CFArrayCreate(nullptr, elements, 2, &kCFTypeArrayCallBacks));
    CFPreferencesSetAppValue(CFSTR("List"), array.ref, kCFPreferencesCurrentApplication);

    Owned pending(CFPreferencesCopyAppValue(CFSTR("CorvantPortInterval"), kCFPreferencesCurrentApplication));
    EXPECT_EQ(Platform::StringFromCF(pending.ref), "56820-56830") << "visible before synchronising";
    // Setting values changes memory only; the file appears with the synchronising call.
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    EXPECT_TRUE(fs::exists(file()));

    Platform::ResetPreferencesCache();  // as a new process would start
    // Naming the domain outright must lead to the same file as kCFPreferencesCurrentApplication,
    // since SetUp gave the application that ID.
    Owned port(CFPreferencesCopyAppValue(CFSTR("CorvantPortInterval"), CFSTR("Readweaver")));
    EXPECT_EQ(Platform::StringFromCF(port.ref), "56820-56830");
    Boolean valid = false;
    EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("EvidenceBasedEndsTrim5primeMax"), kCFPreferencesCurrentApplication, &valid), 40);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(CFPreferencesGetAppBooleanValue(CFSTR("EvidenceBasedEndsTrimIsStrandSensitive"), kCFPreferencesCurrentApplication, &valid));
    Owned ratioBack(CFPreferencesCopyAppValue(CFSTR("Ratio"), kCFPreferencesCurrentApplication));
    EXPECT_TRUE(CFEqual(ratioBack.ref, real.ref));
    Owned listBack(CFPreferencesCopyAppValue(CFSTR("List"), kCFPreferencesCurrentApplication));
    EXPECT_TRUE(CFEqual(listBack.ref, array.ref));

    EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("Missing"), kCFPreferencesCurrentApplication), nullptr);
    // The 0 alone does not tell a bad value from a stored zero; callers have to look at valid.
    EXPECT_EQ(CFPreferencesGetAppIntegerValue(CFSTR("CorvantPortInterval"), kCFPreferencesCurrentApplication, &valid), 0);
    EXPECT_FALSE(valid) << "a text that is not a number";
}

TEST_F(Preferences, RemovalAndMergingWithAnotherWriter)
{
    CFPreferencesSetAppValue(CFSTR("Keep"), CFSTR("1"), kCFPreferencesCurrentApplication);
    CFPreferencesSetAppValue(CFSTR("Drop"), CFSTR("2"), kCFPreferencesCurrentApplication);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));

    // Another process adds a key behind our back.
    std::string text;
    {
        // The stream is closed at the end of this block, before the same file is opened for
        // writing.
        std::ifstream in(file());
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // 7 is the length of "</dict>". The first match is the root's closing tag, because the domain
    // holds only strings at this point.
    text.replace(text.find("</dict>"), 7, "\t<key>Other</key>\n\t<string>theirs</string>\n</dict>");
    std::ofstream(file()) << text;

    // The file on disk still contains Drop. Synchronising merges with that file, so the removal
    // has to be remembered and applied to it, or the old value would come back.
    CFPreferencesSetAppValue(CFSTR("Drop"), nullptr, kCFPreferencesCurrentApplication);
    EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("Drop"), kCFPreferencesCurrentApplication), nullptr);
    ASSERT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
    // The cache was not reset, so synchronising must also have brought the other writer's key into
    // memory.
    Owned other(CFPreferencesCopyAppValue(CFSTR("Other"), kCFPreferencesCurrentApplication));
    EXPECT_EQ(Platform::StringFromCF(other.ref), "theirs") << "synchronising keeps the other writer's key";
    Owned keep(CFPreferencesCopyAppValue(CFSTR("Keep"), kCFPreferencesCurrentApplication));
    EXPECT_EQ(Platform::StringFromCF(keep.ref), "1");
    // Reads the file afresh, to show that the removal reached the disk and not just the cache.
    Platform::ResetPreferencesCache();
    EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("Drop"), kCFPreferencesCurrentApplication), nullptr);
}

TEST_F(Preferences, DamagedFilesAreSetAside)
{
    // Each row breaks the parser at a different point: no XML at all, an early end, a bad number,
    // bad base64, an unknown entity, and text after the closing tag.
    struct {
        const char* name;
        std::string text;
    } const table[] = {
        {"NotXml", "garbage"},
        {"Truncated", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n<key>A</key>\n<string>x"},
        {"BadInteger", "<plist><dict><key>A</key><integer>12x</integer></dict></plist>"},
        {"BadBase64", "<plist><dict><key>A</key><data>!!</data></dict></plist>"},
        {"UnknownEntity", "<plist><dict><key>A</key><string>&bogus;</string></dict></plist>"},
        {"TrailingJunk", "<plist><dict></dict></plist>junk"},
    };
    for (const auto& row : table) {
        // Clears what the previous row left in memory, so that this row's file is really opened.
        Platform::ResetPreferencesCache();
        fs::create_directories(folder + "/Readweaver");
        // Removes the previous row's leftover; otherwise the check for a .damaged file could pass
        // without this row having produced one.
        fs::remove(file() + ".damaged");
        std::ofstream(file()) << row.text;
        // This lookup is what loads the domain and so sets the damaged file aside; the checks on
        // the files depend on it coming first.
        EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("A"), kCFPreferencesCurrentApplication), nullptr) << row.name;
        EXPECT_TRUE(fs::exists(file() + ".damaged")) << row.name;
        EXPECT_FALSE(fs::exists(file())) << row.name;
    }
    // The domain still works after a damaged file.
    CFPreferencesSetAppValue(CFSTR("A"), CFSTR("fresh"), kCFPreferencesCurrentApplication);
    EXPECT_TRUE(CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication));
}

// Several processes (Readweaver and the bridge share a domain) each synchronising their own keys
// into one domain, with a reader re-reading it all the while. Every update that synchronising
// reported as written must be in the file at the end, and no reader may take a file being
// replaced for a damaged one (without the lock 15 of 120 updates were lost, and the domain was
// set aside).
TEST_F(Preferences, ConcurrentWritersLoseNothing)
{
    // Three writers with 40 rounds each use 120 distinct keys, so no writer overwrites another's
    // and each missing key is a lost update.
    constexpr int kWriters = 3;
    constexpr int kRounds = 40;
    // Returns a new reference, which callers wrap in an Owned. Parent and children build the same
    // names from the same numbers, for example "w0-0".
    auto key = [](int writer, int round) {
        return Platform::CreateCFString("w" + std::to_string(writer) + "-" + std::to_string(round));
    };
    // Each child starts from an empty cache, as a new process would; it answers through its
    // exit status: 0 when every call behaved, else the round that failed.
    auto spawn = [&](auto body) {
        pid_t child = ::fork();
        if (child == 0) {
            // The child inherits the parent's cache through fork, so it is emptied first. The
            // child then leaves through _exit, which skips exit handlers and the test framework,
            // so the shared folder is not torn down under the others.
            Platform::ResetPreferencesCache();
            ::_exit(body());
        }
        // Only the parent gets here. A failed fork gives -1, which is caught where the children
        // are waited for.
        return child;
    };
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        children.push_back(spawn([&, writer] {
            for (int round = 0; round < kRounds; ++round) {
                Owned name(key(writer, round));
                SInt32 value = round;
                Owned number(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
                CFPreferencesSetAppValue(CFStringRef(name.ref), number.ref, kCFPreferencesCurrentApplication);
                // Synchronising in every round makes the writers' read, merge and replace steps
                // overlap as often as possible. The status is the round plus one, so that a
                // failure in round 0 differs from success.
                if (!CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication))
                    return 1 + round;
            }
            return 0;
        }));
    }
    children.push_back(spawn([&] {
        // At most 160 rounds, so the largest failure status is 160 and still fits the eight bits
        // that an exit status carries.
        for (int round = 0; round < kRounds * 4; ++round) {
            Platform::ResetPreferencesCache();
            // The value does not matter, only that the lookup loads the file. Early on the key may
            // not exist yet, and the null is then ignored by CFRelease.
            CFRelease(CFPreferencesCopyAppValue(CFSTR("w0-0"), kCFPreferencesCurrentApplication));
            if (!CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication))
                return 1 + round;
        }
        return 0;
    }));
    for (pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that was killed by a signal has no exit status and counts as failed, shown as
        // round -1. Otherwise one is taken off again: status 5 means round 4.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child " << child << " failed in round " << (WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -1);
    }

    // The parent must count from the file that the children wrote, not from what it had in memory.
    Platform::ResetPreferencesCache();
    int lost = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int round = 0; round < kRounds; ++round) {
            Owned name(key(writer, round));
            Boolean valid = false;
            CFIndex value = CFPreferencesGetAppIntegerValue(CFStringRef(name.ref), kCFPreferencesCurrentApplication, &valid);
            // Both checks are needed: round 0 stores the value 0, which is also what a missing key
            // returns, so only valid tells the two apart.
            if (!valid || value != round)
                ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "updates reported as synchronised but missing from the domain";
    EXPECT_FALSE(fs::exists(file() + ".damaged")) << "a reader raced a writer and set the domain aside";
    // Just the domain and its lock file may remain; a temporary file from replacing the domain
    // would show up here.
    for (const auto& entry : fs::directory_iterator(folder + "/Readweaver"))
        EXPECT_TRUE(entry.path().filename() == "Readweaver.plist" || entry.path().filename() == "Readweaver.plist.lock")
            << "left behind: " << entry.path();
}

TEST_F(Preferences, DomainsAreSeparateFiles)
{
    EXPECT_EQ(Platform::PreferencesFilePath("Other"), folder + "/Readweaver/Other.plist");
    // The domain name becomes a file name, so a slash and a leading dot each turn into an
    // underscore: "../escape" gives "_._escape" and stays inside the application's folder.
    EXPECT_EQ(Platform::PreferencesFilePath("../escape"), folder + "/Readweaver/_._escape.plist");
    CFPreferencesSetAppValue(CFSTR("K"), CFSTR("v"), CFSTR("Other"));
    ASSERT_TRUE(CFPreferencesAppSynchronize(CFSTR("Other")));
    // The key was stored in Other, so the application's own domain must not answer for it.
    EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("K"), kCFPreferencesCurrentApplication), nullptr);
    EXPECT_TRUE(fs::exists(folder + "/Readweaver/Other.plist"));

    // Values of kinds a property list cannot hold are refused.
    Owned u(CFURLCreateWithString(nullptr, CFSTR("file:///tmp"), nullptr));
    // The call reports nothing back; the refusal shows in the lookup that follows, which finds no
    // value even before synchronising.
    CFPreferencesSetAppValue(CFSTR("U"), u.ref, kCFPreferencesCurrentApplication);
    EXPECT_EQ(CFPreferencesCopyAppValue(CFSTR("U"), kCFPreferencesCurrentApplication), nullptr);
}

}  // namespace
