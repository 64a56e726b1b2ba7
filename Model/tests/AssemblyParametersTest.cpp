// Assembly and assemble-by-name parameters: defaults, the archive text kept in project
// properties, delimiters and the checks on handle indices.
#include "Model/AssemblyParameters.h"

#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>

#include <sstream>
#include <stdexcept>

namespace {

using HXModel::ABNParams;
using HXModel::AdvancedExpression;
using HXModel::AssemblyParameters;

// The tokens of the default parameters, separated by single blanks, as every reader of project
// properties expects them.
constexpr char const* defaultArchive =
    "22 serialization::archive 9 0 0 0 2 85 20 1 1 0 0 0 0 0 8 0 7 Handle1 7 Handle2 7 Handle3 7 Handle4 7 "
    "Handle5 7 Handle6 7 Handle7 7 Handle8 0 0 0 0 1 _ 1\n";

// Checks that assembly parameters keep their values through the archive text, that bad input is
// refused, and that delimiter choices turn into the right regular expressions. AssemblyParameters
// holds an ABNParams, so its archive text and its equality also take in the handle names and the
// delimiter settings. The default text is compared character by character, which means that a
// change in field order or number format fails here even if the new code can read its own output.
TEST(AssemblyParameters, DefaultsAreWrittenAsTheKnownArchive)
{
    EXPECT_EQ(AssemblyParameters().toArchiveString(), defaultArchive);
    EXPECT_EQ(AssemblyParameters(defaultArchive), AssemblyParameters());
}

TEST(AssemblyParameters, ChangedValuesSurviveTheArchiveText)
{
    AssemblyParameters parameters;
    parameters.algorithm = HXModel::LargeGap;
    parameters.minMatchPercentage = 90;
    parameters.assembleByName = true;
    // The archive puts the length before a string, as in "7 Handle1", so a name with a blank in it
    // still reads back whole.
    parameters.abnParams.setHandleName(2, "clone name");
    parameters.abnParams.setDelimiter(ABNParams::AdvancedExpressionDelimiter);
    parameters.abnParams.setExpression(AdvancedExpression{"(\\w+)_(\\d+)", false});
    AssemblyParameters const readBack(parameters.toString());
    EXPECT_EQ(readBack, parameters);
    EXPECT_EQ(readBack.abnParams.expression().text, "(\\w+)_(\\d+)");
    EXPECT_FALSE(readBack.abnParams.expression().isDelimiter);
}

TEST(AssemblyParameters, EqualityCoversEveryField)
{
    AssemblyParameters changed;
    changed.minOverlap = 21;
    EXPECT_NE(changed, AssemblyParameters());
    AssemblyParameters renamed;
    // Index 7 is the last of the eight names, so a comparison that stopped early would miss the
    // change.
    renamed.abnParams.setHandleName(7, "Last");
    EXPECT_NE(renamed, AssemblyParameters());
}

TEST(AssemblyParameters, AlgorithmNames)
{
    AssemblyParameters parameters;
    EXPECT_EQ(parameters.algorithmName(), "Dirty Data");
    parameters.algorithm = HXModel::CleanData;
    EXPECT_EQ(parameters.algorithmName(), "Clean Data");
    // Values 0, 1 and 2 have names; 3 is the first without one.
    parameters.algorithm = 3;
    EXPECT_THROW(parameters.algorithmName(), std::runtime_error);

    EXPECT_EQ(AssemblyParameters::algorithmFromName("Large Gap"), 2);
    EXPECT_EQ(AssemblyParameters::algorithmFromName("Clean Data"), 1);
    EXPECT_EQ(AssemblyParameters::algorithmFromName("Dirty Data"), 0);
    // The match is exact in case, and a text that matches no name gives 0, the same value as
    // "Dirty Data".
    EXPECT_EQ(AssemblyParameters::algorithmFromName("large gap"), 0);
    EXPECT_EQ(AssemblyParameters::algorithmFromName(""), 0);
}

TEST(AssemblyParameters, MalformedTextIsRefusedAndLeavesTheObjectAsItWas)
{
    AssemblyParameters parameters;
    // A value other than the default, so that an object reset by a failed read would not pass for
    // an unchanged one.
    parameters.minOverlap = 33;
    AssemblyParameters const before = parameters;
    // The first 60 characters hold the archive header and some numbers but end before the first
    // handle name, so reading starts well and fails midway.
    std::string const truncated = std::string(defaultArchive).substr(0, 60);
    EXPECT_THROW(parameters.fromString(truncated), boost::archive::archive_exception);
    EXPECT_THROW(parameters.fromString("22 serialization::archive 18 0 0 0 2 85 20 1 1 0"), std::runtime_error);
    EXPECT_THROW(parameters.fromString("not an archive"), std::runtime_error);
    // Reading must not leave half of the new values behind, even when it fails after some fields
    // were read.
    EXPECT_EQ(parameters, before);
}

// One row of the delimiter table: the number given to setDelimiter and the expression text it must
// lead to.
struct DelimiterCase {
    unsigned delimiter;
    char const* expressionText;
};

class ABNParamsDelimiter : public testing::TestWithParam<DelimiterCase> {};

TEST_P(ABNParamsDelimiter, SetsTheEscapedCharacterAsExpression)
{
    ABNParams params;
    params.setDelimiter(GetParam().delimiter);
    // Characters with a meaning in regular expressions gain a backslash: number 7, the period,
    // becomes a backslash and a period, while number 0 stays a plain underscore.
    EXPECT_EQ(params.expression().text, GetParam().expressionText);
    EXPECT_TRUE(params.expression().isDelimiter);
}

// Numbers 0 to 10 stand for single characters. Number 11 is left to a test of its own because it
// sets no expression.
INSTANTIATE_TEST_SUITE_P(Table, ABNParamsDelimiter,
    testing::Values(DelimiterCase{0, "_"}, DelimiterCase{1, "\\*"}, DelimiterCase{2, "\\|"}, DelimiterCase{3, ":"},
        DelimiterCase{4, "-"}, DelimiterCase{5, "\\$"}, DelimiterCase{6, "="}, DelimiterCase{7, "\\."},
        DelimiterCase{8, "\\+"}, DelimiterCase{9, "/"}, DelimiterCase{10, " "}));

TEST(ABNParams, AdvancedExpressionDelimiterKeepsTheStoredExpression)
{
    ABNParams params;
    params.setExpression(AdvancedExpression{"(.*)-(.*)", false});
    // The order matters: the expression is stored first, and choosing 11 must then leave both its
    // text and its flag alone.
    params.setDelimiter(11);
    EXPECT_EQ(params.expression(), (AdvancedExpression{"(.*)-(.*)", false}));
}

TEST(ABNParams, OutOfRangeHandleIndicesAreReportedAndChangeNothing)
{
    ABNParams params;
    EXPECT_THROW(params.setHandleName(8, "x"), std::runtime_error);
    EXPECT_THROW(params.setHandleName(-1, "x"), std::runtime_error);
    EXPECT_THROW(params.setActiveHandle(8), std::runtime_error);
    // After three refused calls the object still equals a fresh one, so the index is checked
    // before anything is written.
    EXPECT_EQ(params, ABNParams());
    params.setActiveHandle(7);
    EXPECT_EQ(params.activeHandle(), 7);
}

TEST(ABNParams, LabelsListTheTableThenTheAdvancedExpression)
{
    auto const labels = ABNParams::delimiterLabels();
    // Eleven single characters and the advanced expression; the position in the list is the number
    // that setDelimiter takes.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0], "_ - Underscore");
    EXPECT_EQ(labels[7], ". - Period");
    EXPECT_EQ(labels[10], "'  ' - Space");
    EXPECT_EQ(labels[11], "Advanced Expression...");
}

TEST(ABNParams, OwnArchiveTextReadsBackAndRederivesTheExpression)
{
    ABNParams params;
    params.setHandleName(0, "Plate");
    params.setDelimiter(7);
    // Starts with the default names, so equality below needs "Plate" to come out of the text.
    ABNParams readBack;
    readBack.fromArchiveString(params.toArchiveString());
    EXPECT_EQ(readBack, params);
}

TEST(EscapeForRegex, EscapesExactlyTheSpecialCharacters)
{
    // A period becomes two characters, a backslash and the period, which as an expression matches
    // a period and nothing else.
    for (char c : std::string("$()*+.?[]^{|}"))
        EXPECT_EQ(HXModel::escapeForRegex(c), (std::string{'\\', c}));
    for (char c : std::string("_:-=/ a\\"))
        EXPECT_EQ(HXModel::escapeForRegex(c), std::string(1, c));
}

} // namespace
