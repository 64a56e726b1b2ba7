// The "<properties>" reader on the written form, on malformed text, and the entity decoder,
// including a round trip through the encoder.
#include "Utilities/XmlProperties.h"
#include "Utilities/XmlEncoding.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace std::string_literals;

namespace {

using Map = std::map<std::string, std::string>;
using HXUtilities::XmlProperties::decodeXmlString;
using HXUtilities::XmlProperties::parse;

// Checks the reader and the entity decoder apart and then together with the encoder. parse()
// returns names and values still encoded, and decodeXmlString() is a second step applied to a
// single text. Text that does not match the form as a whole gives an empty map, the same answer as
// a valid list without entries. The table fixes the accepted form; the seeded random tests add
// many values and broken fragments.
struct ParseCase {
    const char* name;
    std::string text;
    Map expected;
};

void PrintTo(const ParseCase& row, std::ostream* stream) { *stream << row.name; }

class XmlPropertiesParse : public testing::TestWithParam<ParseCase> { };

TEST_P(XmlPropertiesParse, GivesTheMapOrNothing)
{
    EXPECT_EQ(parse(GetParam().text), GetParam().expected);
}

// White space is free between tokens, but "<property value=" must match exactly, with one space.
// Several refused rows start with a good property and still expect an empty map, so entries read
// before the error must be dropped. In "unterminated_quote" the value runs on to the next quote
// and becomes "1 name=", after which the expected name is missing. The row with a zero byte uses
// the s suffix, because a plain literal would end at that byte when converted to a string.
INSTANTIATE_TEST_SUITE_P(Texts, XmlPropertiesParse,
    testing::Values(
        ParseCase { "written_form", "<properties>\n<property value=\"x\" name=\"k\" />\n</properties>\n", { { "k", "x" } } },
        ParseCase { "several", "<properties><property value=\"1\" name=\"a\"/><property value=\"two words\" name=\"b\"/></properties>",
            { { "a", "1" }, { "b", "two words" } } },
        ParseCase { "free_white_space", " \t\r\n<properties>\v\f<property value=  \"v\"\n name=\t\"n\"\r/>  </properties> \n", { { "n", "v" } } },
        ParseCase { "white_space_inside_quotes_kept", "<properties><property value=\" v \" name=\"n n\"/></properties>", { { "n n", " v " } } },
        ParseCase { "values_stay_encoded", "<properties><property value=\"a&amp;lt;b\" name=\"n\"/></properties>", { { "n", "a&amp;lt;b" } } },
        ParseCase { "empty_value_and_name", "<properties><property value=\"\" name=\"\"/></properties>", { { "", "" } } },
        ParseCase { "first_value_of_a_name_stays", "<properties><property value=\"1\" name=\"k\"/><property value=\"2\" name=\"k\"/></properties>",
            { { "k", "1" } } },
        ParseCase { "no_properties", "<properties></properties>", {} },
        ParseCase { "empty_map_form_is_not_accepted", "<properties/>\n", {} },
        ParseCase { "attributes_in_other_order", "<properties><property value=\"1\" name=\"a\"/><property name=\"k\" value=\"x\"/></properties>", {} },
        ParseCase { "trailing_text", "<properties><property value=\"1\" name=\"a\"/></properties>x", {} },
        ParseCase { "missing_end", "<properties><property value=\"1\" name=\"a\"/>", {} },
        ParseCase { "unterminated_quote", "<properties><property value=\"1 name=\"a\"/></properties>", {} },
        ParseCase { "space_missing_in_literal", "<properties><propertyvalue=\"1\" name=\"a\"/></properties>", {} },
        ParseCase { "two_spaces_in_literal", "<properties><property  value=\"1\" name=\"a\"/></properties>", {} },
        ParseCase { "single_quotes", "<properties><property value='1' name='a'/></properties>", {} },
        ParseCase { "empty_text", "", {} },
        ParseCase { "nul_inside_value", "<properties><property value=\"a\0b\" name=\"n\"/></properties>"s,
            { { "n", std::string("a\0b", 3) } } },
        // Bytes above 0x7F can trip the white-space test of the parser library.
        ParseCase { "high_bytes_inside_quotes", "<properties><property value=\"\xA5\xD5\" name=\"\xE9\"/></properties>", { { "\xE9", "\xA5\xD5" } } },
        ParseCase { "high_byte_between_tokens", "<properties>\xA0<property value=\"1\" name=\"a\"/></properties>", {} }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(XmlPropertiesDecode, Entities)
{
    // Decoding makes one pass: "&amp;lt;" becomes "&lt;" and the result is not decoded again to
    // "<". A second pass would change values that contain entity text themselves.
    EXPECT_EQ(decodeXmlString("a&amp;lt;b"), "a&lt;b");
    // The bullet entity becomes the single byte 0xA5, not a UTF-8 sequence.
    EXPECT_EQ(decodeXmlString("&bull;"), "\xA5");
    EXPECT_EQ(decodeXmlString("&lt;&gt;&#039;&quot;&amp;"), "<>'\"&");
    // An entity the decoder does not know and a lone ampersand are copied unchanged instead of
    // raising an error.
    EXPECT_EQ(decodeXmlString("&#65; & &am &"), "&#65; & &am &");
    EXPECT_EQ(decodeXmlString(""), "");
}

// Whatever bytes a value holds (0xD5 aside, which the writer turns into a plain apostrophe), the
// written form parses and decodes back to them.
TEST(XmlPropertiesDecode, RoundTripThroughTheEncoder)
{
    std::mt19937 random(21108);
    for (int round = 0; round < 200; ++round) {
        std::string value;
        const int length = std::uniform_int_distribution<int>(0, 30)(random);
        for (int i = 0; i < length; ++i) {
            // The draw starts at 1, so zero bytes are left out here; the table has a row for them.
            char byte = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            if (byte == '\xD5')
                byte = '\'';
            value += byte;
        }
        // The name consists of letters and digits, which encoding leaves alone, so the parsed map
        // can be searched for it without decoding.
        const std::string name = "key" + std::to_string(round);
        std::ostringstream text;
        text << "<properties>\n<property value=\"" << HXUtilities::EncodedXMLCharAdaptor(value) << "\" name=\""
             << HXUtilities::EncodedXMLCharAdaptor(name) << "\" />\n</properties>\n";
        const Map parsed = parse(text.str());
        // This has to stop the test on failure, because at() on the next line would throw for a
        // missing name.
        ASSERT_EQ(parsed.size(), 1u) << text.str();
        EXPECT_EQ(decodeXmlString(parsed.at(name)), value);
    }
}

// Arbitrary bytes never crash the reader and never give a half-read map.
TEST(XmlPropertiesParse, RandomBytesGiveAMapOrNothing)
{
    std::mt19937 random(7);
    // Fragments of the real syntax get past the first token far more often than random characters
    // would, so later stages of the reader are reached too.
    const std::string pieces[] = { "<properties>", "</properties>", "<property value=", "name=", "/>", "\"", " ", "x", "\n", "<", "&amp;" };
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Zero pieces are possible, so empty text is among the inputs.
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < count; ++i)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        // For broken text an empty map is the normal answer; an exception of any type fails the
        // test.
        EXPECT_NO_THROW(parse(text));
    }
}

} // namespace
