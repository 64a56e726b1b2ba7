// The external data key: its parsing at the first slash, its text forms, what counts as valid and
// empty, and joining it below the home folder, which refuses keys that would leave that folder.
#include "Main/ToolFrontEnds/ExternalDataKey.h"

#include "Main/UIExtensions/Path.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>

// Failures show keys in their text form.
void PrintTo(const ExternalDataKey& key, std::ostream* out)
{
    *out << '"' << key.text() << '"';
}

namespace {

struct ParseCase {
    const char* name;
    const char* text;
    const char* location;
    const char* id;
    bool valid;
    bool empty;
};

class ExternalDataKeyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ExternalDataKeyParse, SplitsAtTheFirstSlash)
{
    const ParseCase& c = GetParam();
    const ExternalDataKey key = ExternalDataKey::Parse(c.text);
    EXPECT_EQ(key.location(), c.location);
    EXPECT_EQ(key.id(), c.id);
    EXPECT_EQ(key.isValid(), c.valid);
    EXPECT_EQ(key.isEmpty(), c.empty);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExternalDataKeyParse,
    testing::Values(ParseCase{"PackageAndRun", "GSNAP/Run0123456789ABCDEF", "GSNAP", "Run0123456789ABCDEF", true, false},
                    ParseCase{"TwoSlashesKeepTheRestInTheId", "BWA/Run1/extra", "BWA", "Run1/extra", true, false},
                    ParseCase{"NoSlashIsAllLocation", "Velvet", "Velvet", "", false, false},
                    ParseCase{"LeadingSlashIsAllId", "/Run1", "", "Run1", false, false},
                    ParseCase{"SlashAloneIsEmpty", "/", "", "", false, true},
                    ParseCase{"EmptyTextIsEmpty", "", "", "", false, true}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ExternalDataKey, TextFormsAndConstruction)
{
    const ExternalDataKey key("Cufflinks", "Run00000000000000FF");
    EXPECT_EQ(key.text(), "Cufflinks/Run00000000000000FF");
    EXPECT_EQ(key.locationText(), " External Data Location:Cufflinks/Run00000000000000FF");
    EXPECT_EQ(ExternalDataKey::Parse(key.text()), key) << "a location without a slash comes back as it went";
    EXPECT_EQ(ExternalDataKey(std::make_pair(std::string("Maq"), std::string("Run1"))), ExternalDataKey("Maq", "Run1"));

    const ExternalDataKey empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.text(), "/");
    EXPECT_TRUE(ExternalDataKey::Parse(empty.text()).isEmpty());
}

TEST(ExternalDataKey, JoinPutsOneSlashBetweenTheParts)
{
    const ExternalDataKey key("GSNAP", "Run0123456789ABCDEF");
    EXPECT_EQ(JoinPathWithPair(Path("/home/user/Data"), key).utf8(), "/home/user/Data/GSNAP/Run0123456789ABCDEF");
    EXPECT_EQ(JoinPathWithPair(Path("/home/user/Data/"), key).utf8(), "/home/user/Data/GSNAP/Run0123456789ABCDEF");
}

// A key read from a project file must not name a folder outside the home folder: parent and
// current folder names, slashes inside a part and incomplete keys are refused with the key named.
TEST(ExternalDataKey, JoinRefusesKeysThatLeaveTheHomeFolder)
{
    for (const char* text : {"../Run1", "GSNAP/..", "./Run1", "GSNAP/Run1/../../etc", "GSNAP", "/Run1", "/"}) {
        SCOPED_TRACE(text);
        try {
            (void)JoinPathWithPair(Path("/home/user/Data"), ExternalDataKey::Parse(text));
            ADD_FAILURE() << "joined";
        } catch (const std::invalid_argument& refused) {
            const std::string named = "\"" + ExternalDataKey::Parse(text).text() + "\"";
            EXPECT_NE(std::string(refused.what()).find(named), std::string::npos) << refused.what();
        }
    }
    EXPECT_THROW((void)JoinPathWithPair(Path("/data"), ExternalDataKey(std::string("GS\0AP", 5), "Run1")),
                 std::invalid_argument);
}

} // namespace
