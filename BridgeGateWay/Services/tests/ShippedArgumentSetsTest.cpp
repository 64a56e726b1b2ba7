// The shipped argument sets and Calltally as the build places them: a build without
// DefaultConfig.ser or without Calltally in the plug-ins folder refuses every BWA-MEM, GSNAP and
// Velvet run, and tests that wrote those files themselves would still pass. These tests only read
// what the build made.
#include "BridgeGateWay/Services/ArgumentSetSource.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "Model/ServicePaths.h"
#include "Utilities/Paths.h"

#include <boost/filesystem/operations.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace {

// Every tool with an advanced option editor ships an argument set.
const char* const kEditedTools[] = { "BWA", "GSNAP", "Velvet", "Cufflinks", "Cuffdiff", "Cuffquant", "Cuffnorm" };

TEST(ShippedArgumentSets, EveryEditedToolHasOneMadeFromItsReadableSource)
{
    for (const char* tool : kEditedTools) {
        SCOPED_TRACE(tool);
        const fs::path source = fs::path(RW_DEFAULT_ARGUMENTS_DIR) / (std::string(tool) + ".args");
        std::ifstream text(source.string());
        ASSERT_TRUE(text) << source;
        const ExeArgs fromSource = Services::readArgumentSource(text, source.string());
        EXPECT_FALSE(fromSource.list().empty());
        const fs::path shipped = ServicePaths::defaultConfig(tool);
        ASSERT_TRUE(fs::is_regular_file(shipped)) << shipped << " was not made by the build";
        EXPECT_EQ(ExeArgs::from(shipped), fromSource) << shipped;
    }
    // The two-level package paths read the set beside their revision folder.
    EXPECT_EQ(ServicePaths::defaultConfig("BWA/Rev01"), ServicePaths::defaultConfig("BWA"));
}

TEST(ShippedArgumentSets, CalltallyIsTheBuildsProgramInThePlugInsFolder)
{
    const fs::path placed = HXUtilities::Paths::pluginsPath() / "Calltally";
    ASSERT_TRUE(fs::exists(placed));
    EXPECT_TRUE(fs::equivalent(placed, RW_CALLTALLY_EXE));
}

struct SourceCase {
    const char* name;
    const char* text;
    const char* error; // empty: the text is read
};

class ArgumentSourceReading : public testing::TestWithParam<SourceCase> { };

TEST_P(ArgumentSourceReading, ReadsTheFormOrNamesTheLineAtFault)
{
    const SourceCase& row = GetParam();
    std::istringstream text(row.text);
    if (*row.error == '\0') {
        const ExeArgs arguments = Services::readArgumentSource(text, "T.args");
        ASSERT_EQ(arguments.list().size(), 2u);
        EXPECT_EQ(arguments.list()[0], CommandlineArg(true, CommandlineArg::Valued, "-k", "19", "Minimum seed length"));
        EXPECT_EQ(arguments.list()[1], CommandlineArg(false, CommandlineArg::Flag, "-M", "", "Mark split hits"));
        return;
    }
    try {
        Services::readArgumentSource(text, "T.args");
        ADD_FAILURE() << "read without complaint";
    } catch (const Services::ArgumentSourceError& error) {
        EXPECT_STREQ(error.what(), row.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ArgumentSourceReading,
    testing::Values(
        SourceCase { "Plain", "# comment\n\non | valued | -k | 19 | Minimum seed length\noff|flag|-M||Mark split hits\n", "" },
        SourceCase { "CarriageReturns", "on | valued | -k | 19 | Minimum seed length\r\n  off | flag | -M |  | Mark split hits \r\n", "" },
        SourceCase { "TooFewFields", "on | valued | -k | 19\n", "T.args:1: expected 5 fields separated by \"|\", found 4" },
        SourceCase { "TooManyFields", "\non | valued | -k | 1|9 | x\n", "T.args:2: expected 5 fields separated by \"|\", found 6" },
        SourceCase { "UnknownSwitch", "yes | valued | -k | 19 | x\n", "T.args:1: the first field is \"yes\", not on or off" },
        SourceCase { "UnknownKind", "on | option | -k | 19 | x\n", "T.args:1: the second field is \"option\", not flag or valued" },
        SourceCase { "EmptyArgument", "# c\n# d\non | flag |  |  | x\n", "T.args:3: the argument is empty" }),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

} // namespace
