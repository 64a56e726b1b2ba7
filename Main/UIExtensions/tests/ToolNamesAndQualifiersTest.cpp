// Qualifier lines of feature tables and the neutral item names handed to outside tools.
#include "Main/UIExtensions/FeatureQualifiers.h"
#include "Main/UIExtensions/ToolNameRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureQualifiers, QualifierLines)
{
    QualifierList list;
    AddQualifierFromLine(list, "/note=\"\"");
    AddQualifierFromLine(list, "/product=\"say \"hi\" now\"");
    AddQualifierFromLine(list, "/pseudo");
    AddQualifierFromLine(list, "/x=1=2");
    AddQualifierFromLine(list, "/gene=\"abcA\"");
    AddQualifierFromLine(list, "/gene=\"abcB\"");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], (std::pair<std::string, std::string>{"note", ""}));
    EXPECT_EQ(list[1].second, "say \"hi\" now");
    EXPECT_EQ(list[2], (std::pair<std::string, std::string>{"x", "1=2"}));
    EXPECT_EQ(GetQualifierValue(list, "gene"), "abcA");
    EXPECT_EQ(GetQualifierValue(list, "locus_tag"), "");
    EXPECT_EQ(FindQualifier(list, "x"), list.begin() + 2);
    EXPECT_EQ(FindQualifier(list, "X"), list.end());
}

TEST(FeatureQualifiers, ComplexLocations)
{
    EXPECT_FALSE(IsComplexLocation("100..200"));
    EXPECT_TRUE(IsComplexLocation("complement(100..200)"));
    EXPECT_TRUE(IsComplexLocation("<100..200"));
    EXPECT_TRUE(IsComplexLocation("100^101"));
    EXPECT_TRUE(IsComplexLocation("J00194.1:100..202"));
}

TEST(ToolNames, NamesInOrderOfRegistration)
{
    int items[3] = {};
    ToolNameRegistry registry;
    EXPECT_EQ(registry.Register(&items[0]), "S0");
    EXPECT_EQ(registry.Register(&items[1]), "S1");
    EXPECT_EQ(registry.Register(&items[2]), "S2");
    EXPECT_EQ(registry.ItemForName("S1"), &items[1]);
    EXPECT_EQ(registry.ItemForName("S9"), nullptr);
    EXPECT_EQ(registry.ItemForName("s1"), nullptr);
    EXPECT_EQ(MakeToolName(42), "S42");
    EXPECT_EQ(NameForNumber({{1, "S1"}}, 1), "S1");
    EXPECT_EQ(NameForNumber({{1, "S1"}}, 2), "");
}

// An item registered twice must not take a name that a later item is then given as well, or
// the tool's result for the later item would be read back into the earlier one.
TEST(ToolNames, RegisteringAgainNeverSharesAName)
{
    int first = 0, second = 0;
    ToolNameRegistry registry;
    EXPECT_EQ(registry.Register(&first), "S0");
    EXPECT_EQ(registry.Register(&first), "S0");
    EXPECT_EQ(registry.Register(&second), "S1");
    EXPECT_EQ(registry.ItemForName("S0"), &first);
    EXPECT_EQ(registry.ItemForName("S1"), &second);
    EXPECT_EQ(registry.NameForItem(&second), "S1");
    EXPECT_EQ(registry.size(), 2u);
}

} // namespace
