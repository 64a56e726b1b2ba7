// Version detection: the parse of what tools print, the comparison, and detection from a real child.
#include "BridgeGateWay/Services/DecimalVersion.h"

#include "BridgeGateWay/Services/Exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

using Services::DecimalVersion;
using Version = DecimalVersion::Version;

namespace {

// A name becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// and underscores. An expected version of 0.0.0 means that no version was found.
struct ParseCase {
    const char* name;
    std::string output;
    Version expected;
};

class VersionParse : public testing::TestWithParam<ParseCase> { };

TEST_P(VersionParse, FindsTheFirstDottedNumbers)
{
    EXPECT_EQ(DecimalVersion::parse(GetParam().output), GetParam().expected);
}

// Two numbers joined by a dot are the least that counts, and a missing third is read as 0. The
// last row has eleven digits before the dot, and nine of them are kept, which still fits a 32-bit
// integer.
INSTANTIATE_TEST_SUITE_P(DecimalVersion, VersionParse,
    testing::Values(ParseCase { "three_numbers", "version 1.2.10", Version(1, 2, 10) },
        ParseCase { "two_numbers", "release 2.1 of the aligner", Version(2, 1, 0) },
        ParseCase { "prefixed_v", "v3.8.31", Version(3, 8, 31) }, ParseCase { "four_numbers", "4.2.0.1", Version(4, 2, 0) },
        ParseCase { "single_number", "build 3", Version(0, 0, 0) }, ParseCase { "year_only", "2013", Version(0, 0, 0) },
        ParseCase { "empty", "", Version(0, 0, 0) }, ParseCase { "trailing_dot", "7.", Version(0, 0, 0) },
        ParseCase { "several_lines", "Tool\n\nVersion 1.2.10 (build)\nmore 9.9.9", Version(1, 2, 10) },
        ParseCase { "too_long_number_starts_later", "99999999999.1.2", Version(999999999, 1, 2) }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(DecimalVersion, ComparesNumerically)
{
    EXPECT_TRUE(DecimalVersion::isSupported(Version(1, 2, 7), Version(1, 2, 7)));
    EXPECT_FALSE(DecimalVersion::isSupported(Version(1, 2, 6), Version(1, 2, 7)));
    // As text "1.10.0" sorts before "1.2.7"; compared as numbers, 10 is greater than 2.
    EXPECT_TRUE(DecimalVersion::isSupported(Version(1, 10, 0), Version(1, 2, 7)));
    // The all-zero version is also what parse gives for text it can't read, so such a tool fails
    // this minimum.
    EXPECT_THROW(DecimalVersion(Version(0, 0, 0), Version(1, 0, 0)), Services::UnsupportedVersion);
    std::ostringstream text;
    text << DecimalVersion(Version(2, 0, 11));
    EXPECT_EQ(text.str(), "(2.0.11)");
}

TEST(DecimalVersion, DetectsFromARealProgram)
{
    // echo prints its argument back, so the text that detect reads is known exactly.
    EXPECT_EQ(DecimalVersion::detect("/bin/echo", "Program version 3.8.31 ready"), Version(3, 8, 31));
    EXPECT_THROW(DecimalVersion::detect("/nonexistent/tool", "--version"), Services::ExternalProcessNotFound);
}

} // namespace
