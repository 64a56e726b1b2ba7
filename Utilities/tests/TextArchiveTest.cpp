// Our text archive header: byte-identical to Boost's own apart from the version, round trips,
// and refusal of every other header.
#include "Utilities/TextArchive.h"

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using HXUtilities::TextArchiveHeaderError;
using HXUtilities::TextInputArchive;
using HXUtilities::TextOutputArchive;

// Checks the archive pair with a sample made of a string, a number list and a map. written()
// returns the text a given writer produces; the tests compare it with Boost's own output or read
// it back. The input archive checks the header in its constructor, so a bad header raises
// TextArchiveHeaderError before any item is read, while damage after a good header shows up as
// Boost's archive_exception.
struct Sample {
    std::string name;
    std::vector<int> values;
    std::map<std::string, std::string> properties;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        // The same line saves and loads, so the order of the members is the stored format;
        // changing it makes older text unreadable.
        archive& name& values& properties;
    }
    friend bool operator==(const Sample&, const Sample&) = default;
};

// The values cover a negative number, the largest int, a text with spaces and an empty text.
// Strings are stored with their length, so spaces do not end them early.
const Sample sample { "read 1", { 3, -7, 2147483647 }, { { "key", "value with spaces" }, { "empty", "" } } };

template <class Write>
std::string written(Write write)
{
    std::ostringstream stream;
    {
        // The inner block destroys the archive before the text is taken, because Boost's text
        // archive writes its closing line break in the destructor. The Boost comparison below uses
        // the same block.
        TextOutputArchive archive(stream);
        write(archive);
    }
    return stream.str();
}

TEST(TextArchive, HeaderIsTheExactText)
{
    // The leading 22 is the length of "serialization::archive". The written form adds one space to
    // separate the header from the first item.
    EXPECT_EQ(HXUtilities::textArchiveHeader(), "22 serialization::archive 9");
    std::ostringstream stream;
    HXUtilities::writeTextArchiveHeader(stream);
    EXPECT_EQ(stream.str(), "22 serialization::archive 9 ");
}

// Boost's own archive of the same items, with its version replaced by ours, must equal ours byte
// for byte: same signature item, same separators, same item encoding.
TEST(TextArchive, MatchesBoostsOwnOutputApartFromTheVersion)
{
    std::ostringstream boostStream;
    {
        boost::archive::text_oarchive boostArchive(boostStream);
        boostArchive << sample;
    }
    std::string boostText = boostStream.str();
    // The version comes from the Boost library in use, so the comparison does not depend on one
    // release.
    const std::string boostHeader = "22 serialization::archive " + std::to_string(boost::archive::BOOST_ARCHIVE_VERSION()) + " ";
    // rfind with position 0 can match only at the very start. The assertion also guards the
    // replacement below, which would otherwise cut off the wrong characters.
    ASSERT_EQ(boostText.rfind(boostHeader, 0), 0u) << boostText;
    boostText.replace(0, boostHeader.size(), "22 serialization::archive 9 ");

    EXPECT_EQ(written([](TextOutputArchive& archive) { archive << sample; }), boostText);
}

TEST(TextArchive, RoundTrip)
{
    const std::string text = written([](TextOutputArchive& archive) {
        archive << sample;
        // Items written through the wrapper and through the inner archive share one stream, so
        // they must be read back in the same order.
        archive.archive() << std::string("second item");
    });
    std::istringstream stream(text);
    TextInputArchive archive(stream);
    Sample read;
    std::string second;
    archive >> read;
    archive.archive() >> second;
    EXPECT_EQ(read, sample);
    EXPECT_EQ(second, "second item");
    // The inner archive must report the version from the header, not that of the linked Boost,
    // since Boost's loaders choose their layout by it.
    EXPECT_EQ(archive.archive().get_library_version(), boost::serialization::library_version_type(9));
}

TEST(TextArchive, LeadingWhiteSpaceIsSkippedAsBoostDoes)
{
    std::istringstream stream("\n  " + written([](TextOutputArchive& archive) { archive << 42; }));
    TextInputArchive archive(stream);
    int value = 0;
    archive >> value;
    EXPECT_EQ(value, 42);
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string messagePart;
};

void PrintTo(const RefusedCase& row, std::ostream* stream) { *stream << row.name; }

class TextArchiveRefusal : public testing::TestWithParam<RefusedCase> { };

TEST_P(TextArchiveRefusal, NamesWhatWasFound)
{
    std::istringstream stream(GetParam().text);
    try {
        TextInputArchive archive(stream);
        FAIL() << "accepted " << GetParam().text;
    } catch (const TextArchiveHeaderError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

// There are two kinds of message. A correct signature followed by another number names that
// version, and 90 shows that a leading 9 is not enough. Anything else quotes the text found, with
// unprintable bytes as \x escapes, or says "end of input". The binary row passes its length
// explicitly.
INSTANTIATE_TEST_SUITE_P(Headers, TextArchiveRefusal,
    testing::Values(
        RefusedCase { "boost_1_74_version", "22 serialization::archive 18 0 0 1 5", "version 18 is not supported" },
        RefusedCase { "older_version", "22 serialization::archive 8 0 0", "version 8 is not supported" },
        RefusedCase { "version_with_more_digits", "22 serialization::archive 90 1", "version 90 is not supported" },
        RefusedCase { "version_glued_to_text", "22 serialization::archive 9x", "found \"22 serialization::archive 9x\"" },
        RefusedCase { "no_version", "22 serialization::archive ", "found \"22 serialization::archive \"" },
        RefusedCase { "other_signature", "22 serialization::orchive 9 1", "found \"22 serialization::orchive 9 1\"" },
        RefusedCase { "wrong_length", "21 serialization::archive 9 1", "found \"21 serialization::archive 9 1\"" },
        RefusedCase { "binary_bytes", std::string("\x01\x02\xff", 3), "found \"\\x01\\x02\\xff\"" },
        RefusedCase { "empty", "", "found \"end of input\"" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(TextArchive, TruncatedItemsRaiseTheArchiveError)
{
    // The header is valid, but the name announces six characters and only "rea" follows, so
    // reading fails inside the first member.
    std::istringstream stream("22 serialization::archive 9 0 0 6 rea");
    TextInputArchive archive(stream);
    Sample read;
    EXPECT_THROW(archive >> read, boost::archive::archive_exception);
}

} // namespace
