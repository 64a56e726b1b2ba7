// The base64 coder: line layout of the encoder, and the decoder on encoder output and MIME text.
#include "Main/ProjectRecords/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the same bytes on each run, starting 11, 48, 85. As 37 is odd, the sequence goes through
// all 256 byte values before it repeats, so longer inputs also contain zeros and values above 127.
std::string Bytes(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    return bytes;
}

struct ShortCase {
    const char* name;
    std::string input;
    std::string encoded;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// its texts.
void PrintTo(const ShortCase& c, std::ostream* out)
{
    *out << c.name;
}

class Base64ShortValues : public ::testing::TestWithParam<ShortCase> {};

// Each pair is used in both directions, so the line feed the encoder adds must also be accepted by
// the decoder.
TEST_P(Base64ShortValues, EncodeGivesStandardTextAndOneLineFeed)
{
    EXPECT_EQ(Base64EncodeText(GetParam().input), GetParam().encoded);
    EXPECT_EQ(MimeBase64DecodeText(GetParam().encoded), GetParam().input);
}

// Inputs of one, two and three bytes give two, one and no padding signs, and an empty input gives
// no line feed either. HighBytes is built with its length because it contains a zero; its result
// uses both / and +.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64ShortValues,
    ::testing::Values(ShortCase{"Empty", "", ""},
                      ShortCase{"OneByte", "f", "Zg==\n"},
                      ShortCase{"TwoBytes", "fo", "Zm8=\n"},
                      ShortCase{"ThreeBytes", "foo", "Zm9v\n"},
                      ShortCase{"SixBytes", "foobar", "Zm9vYmFy\n"},
                      ShortCase{"HighBytes", std::string("\xff\x00\xfe", 3), "/wD+\n"},
                      ShortCase{"RootTag", "<HXExtendedAttributes>", "PEhYRXh0ZW5kZWRBdHRyaWJ1dGVzPg==\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Base64Encode, FortySixBytesGiveAFullLineAndAPaddedLine)
{
    const std::string text = Base64EncodeText(Bytes(46));
    // The first 45 bytes fill 60 characters and a line feed; the 46th makes 4 characters and
    // another line feed, 66 in all.
    ASSERT_EQ(text.size(), 60u + 1 + 4 + 1);
    EXPECT_EQ(text[60], '\n');
    // The second line starts at 61. Its single byte takes two characters, so the padding is at 63
    // and 64.
    EXPECT_EQ(text.substr(61 + 2, 2), "==");
    EXPECT_EQ(text.back(), '\n');
}

TEST(Base64Encode, FortyFiveBytesGiveExactlyOneLine)
{
    const std::string text = Base64EncodeText(Bytes(45));
    ASSERT_EQ(text.size(), 61u);
    // The first line feed is also the last character, so a full line is not followed by an empty
    // one.
    EXPECT_EQ(text.find('\n'), 60u);
}

TEST(Base64Decode, RoundTripsEveryLengthUpToThreeLines)
{
    // These lengths include each remainder of a division by 3 and both sides of the line ends at
    // 45, 90 and 135 bytes.
    for (std::size_t length = 0; length <= 140; ++length) {
        const std::string bytes = Bytes(length);
        EXPECT_EQ(MimeBase64DecodeText(Base64EncodeText(bytes)), bytes) << "length " << length;
    }
}

// Lines ended by CR LF must not end the decoding at the first carriage return, silently returning
// a truncated value.
TEST(Base64Decode, AcceptsCarriageReturnLineEnds)
{
    const std::string bytes = Bytes(100);
    std::string crlf;
    for (const char c : Base64EncodeText(bytes)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(MimeBase64DecodeText(crlf), bytes);
}

// Lines longer than 79 characters must not end the decoding without a word.
TEST(Base64Decode, AcceptsLongLines)
{
    const std::string bytes = Bytes(300);
    std::string oneLine;
    for (const char c : Base64EncodeText(bytes))
        if (c != '\n')
            oneLine += c;
    // Makes sure the input is long enough for the test to mean something: 300 bytes give 400
    // characters without padding.
    ASSERT_GT(oneLine.size(), 79u);
    EXPECT_EQ(MimeBase64DecodeText(oneLine + "\n"), bytes);
}

TEST(Base64Decode, MimeHeaders)
{
    struct Case {
        const char* name;
        std::string text;
        std::string decoded;
    };
    // What is decoded before the end is kept. In JunkInBodyEndsIt the first line gives foo, and
    // the two characters before the asterisk hold 12 bits, enough for one more byte, b. In
    // TrailingBitsDropped the single extra character has only 6 bits and yields nothing.
    const Case cases[] = {
        {"HeaderThenBody", "Content-Type: application/octet-stream; name=\"a.bin\"\n"
                           "Content-Transfer-Encoding: base64\n\nZm9vYmFy\n", "foobar"},
        {"QuotedPrintableSkipsBase64", "Content-Transfer-Encoding: quoted-printable\n\nZm9vYmFy\n", ""},
        {"PrefixTokensMatch", "content-transfer: BASE\nZm9v\n", "foo"},
        {"EmptyLinesBeforeBody", "\n\nZm9v\n", "foo"},
        {"BoundaryEndsBody", "Zm9v\n--boundary\nYmFy\n", "foo"},
        {"JunkInBodyEndsIt", "Zm9v\nYm*y\n", "foob"},
        {"JunkLineBeforeBodyIsAHeader", "Zm9v*mFy\nZm9v\n", "foo"},
        {"PaddingEndsIt", "Zg==Zm9v\n", "f"},
        {"TrailingBitsDropped", "Zm9vY\n", "foo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MimeBase64DecodeText(c.text), c.decoded) << c.name;
}

} // namespace
