// Descriptor helpers: text with and without its script header, Booleans, requested types,
// and comparisons of text, numbers, Booleans and plain values.
#include "Main/Framework/DescriptorHelpers.h"

#include "Main/ObjectStore/CException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small descriptors, passes them to the helpers and checks the text, type, Boolean or error
// code that comes back. Helpers report failure by throwing CException, and codeOf turns that into
// a number which a test can compare. The tests dispose of the descriptors they fill, including
// those that a helper has replaced.
AEDesc text(const std::string& s)
{
    AEDesc d;
    CreateDesc(typeText, s.data(), Size(s.size()), &d);
    return d;
}

AEDesc number(SInt32 v)
{
    AEDesc d;
    CreateDesc(typeSInt32, &v, sizeof v, &d);
    return d;
}

// Runs the action and returns the code of the CException it throws, or 0 when it throws nothing,
// so 0 stands for success. Exceptions of other types pass through to the test runner.
short codeOf(auto&& action)
{
    try {
        action();
    } catch (const CException& e) {
        return e.code;
    }
    return 0;
}

TEST(DescriptorHelpers, TextParametersAndLimits)
{
    // International text starts with four bytes for script and language. They are built with a
    // counted string, because a plain literal would end at its first zero.
    std::string withHeader = std::string(4, '\0') + "intl";
    AEDesc intl;
    CreateDesc(typeIntlText, withHeader.data(), Size(withHeader.size()), &intl);
    unsigned char buffer[300];
    GetTextParam(&intl, buffer, 255, false);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "intl");
    AEDesc longText = text(std::string(300, 'x'));
    // The 300 characters are cut to the limit of 255, the most a length byte can state. With that
    // byte the result takes 256 of the buffer's 300 bytes.
    GetPStringParam(&longText, buffer, 255);
    EXPECT_EQ(buffer[0], 255);
    AEDesc n = number(42);
    GetPStringParam(&n, buffer, 255);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]), "42") << "other types are coerced to text";
    for (AEDesc* d : {&intl, &longText, &n})
        AEDisposeDesc(d);
}

TEST(DescriptorHelpers, BooleansAndTypes)
{
    AEDesc yes;
    CreateBooleanDesc(true, &yes);
    EXPECT_TRUE(DescToBoolean(&yes));
    AEDesc enumerated;
    UInt32 code = FOUR_CHAR_CODE("yes ");
    CreateDesc(typeEnumerated, &code, 4, &enumerated);
    // An enumerated value is refused even though it spells "yes ": its type is neither Boolean nor
    // type.
    EXPECT_EQ(codeOf([&] { DescToBoolean(&enumerated); }), errAETypeError);
    EXPECT_EQ(codeOf([&] { GetTypeValue(&enumerated); }), errAETypeError);
    AEDesc twoBytes;
    // The type is right but a Boolean holds one byte, so the size gives a different error from a
    // wrong type.
    CreateDesc(typeBoolean, "\1\1", 2, &twoBytes);
    EXPECT_EQ(codeOf([&] { DescToBoolean(&twoBytes); }), errAECorruptData);
    for (AEDesc* d : {&yes, &enumerated, &twoBytes})
        AEDisposeDesc(d);
}

TEST(DescriptorHelpers, RequestedTypesTakeTheFirstThatWorks)
{
    AEDescList wanted;
    CreateList(&wanted);
    // A number cannot become a picture but can become text, so the first request fails and the
    // second is used.
    for (DescType t : {FOUR_CHAR_CODE("PICT"), typeText}) {
        AEDesc type;
        CreateDesc(typeType, &t, 4, &type);
        AppendDesc(&wanted, &type);
        AEDisposeDesc(&type);
    }
    AEDesc result = number(7);
    // The descriptor is both source and result: on success the number 7 is replaced by its text.
    EXPECT_TRUE(CoerceToRequestedType(&wanted, &result));
    EXPECT_EQ(result.descriptorType, typeText);
    // A single type is accepted in place of a list.
    AEDesc onlyPicture;
    DescType picture = FOUR_CHAR_CODE("PICT");
    CreateDesc(typeType, &picture, 4, &onlyPicture);
    EXPECT_FALSE(CoerceToRequestedType(&onlyPicture, &result));
    EXPECT_EQ(result.descriptorType, typeText) << "a failed coercion leaves the result";
    AEDesc none;
    AEInitializeDesc(&none);
    // An empty request accepts the value in whatever type it has.
    EXPECT_TRUE(CoerceToRequestedType(&none, &result));
    for (AEDesc* d : {&wanted, &result, &onlyPicture})
        AEDisposeDesc(d);
}

// The operands are functions, so every case makes its own descriptors and the loop can dispose of
// them. When error is not 0, expected is not checked.
struct CompareCase {
    const char* name;
    AEDesc (*first)();
    AEDesc (*second)();
    DescType op;
    bool expected;
    short error;
};

TEST(DescriptorHelpers, Comparisons)
{
    // The first operand is the one searched, so "ab" does not contain "abc". One text operand
    // makes the comparison textual: "10" is below "9" because '1' sorts before '9', though 10 is
    // the greater number. Plain values compare by their bytes, so the same four bytes are equal
    // under two different types.
    const CompareCase cases[] = {
        {"beginsWith", [] { return text("contig12"); }, [] { return text("contig"); }, FOUR_CHAR_CODE("bgwt"), true, 0},
        {"endsWith", [] { return text("contig12"); }, [] { return text("12"); }, FOUR_CHAR_CODE("ends"), true, 0},
        {"containsShorterFirst", [] { return text("ab"); }, [] { return text("abc"); }, FOUR_CHAR_CODE("cont"), false, 0},
        {"contains", [] { return text("readweaver"); }, [] { return text("dwe"); }, FOUR_CHAR_CODE("cont"), true, 0},
        {"textDecidesFirst", [] { return number(10); }, [] { return text("9"); }, FOUR_CHAR_CODE("<   "), true, 0},
        {"numbers", [] { return number(10); }, [] { return number(9); }, FOUR_CHAR_CODE(">   "), true, 0},
        {"numbersNoContains", [] { return number(10); }, [] { return number(9); }, FOUR_CHAR_CODE("cont"), false, errAEEventNotHandled},
        {"plainEqual", [] { UInt32 c = FOUR_CHAR_CODE("abcd"); AEDesc d; CreateDesc(typeType, &c, 4, &d); return d; },
         [] { UInt32 c = FOUR_CHAR_CODE("abcd"); AEDesc d; CreateDesc(typeEnumerated, &c, 4, &d); return d; }, FOUR_CHAR_CODE("=   "), true, 0},
        {"nullsEqual", [] { AEDesc d; AEInitializeDesc(&d); return d; }, [] { AEDesc d; AEInitializeDesc(&d); return d; }, FOUR_CHAR_CODE("=   "), true, 0},
    };
    for (const CompareCase& c : cases) {
        AEDesc a = c.first(), b = c.second();
        // Starts as the opposite of the expected answer, so a comparison that never sets the
        // result fails the check.
        bool result = !c.expected;
        short error = codeOf([&] { CompareDescriptors(c.op, &a, &b, &result); });
        EXPECT_EQ(error, c.error) << c.name;
        if (!c.error) {
            EXPECT_EQ(result, c.expected) << c.name;
        }
        AEDisposeDesc(&a);
        AEDisposeDesc(&b);
    }
}

}  // namespace
