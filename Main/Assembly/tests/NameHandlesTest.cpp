// Cutting fragment names into assemble-by-name handles, the handle value type, and the
// parameters those rules come from.
#include "Main/ContigModel/AssemblyHandles.h"

#include "AssemblyTestSupport.h"
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBParameter.h"

#include <gtest/gtest.h>

using namespace AssemblyTest;

namespace {

// Sets the three process-wide name rules for one scope. The destructor also runs when an ASSERT_
// leaves the test early, so later tests do not inherit them. It puts back the defaults and not the
// earlier values, so a nested instance would wipe the outer one's settings.
struct RuleSettings {
    RuleSettings(const std::string& rules, bool complex, bool isDelimiter)
    {
        SetEffectiveParseRules(rules);
        SetEffectiveRuleComplex(complex);
        SetEffectiveExprIsDelimiter(isDelimiter);
    }
    ~RuleSettings()
    {
        SetEffectiveParseRules("");
        SetEffectiveRuleComplex(false);
        SetEffectiveExprIsDelimiter(false);
    }
};

// Only the first count entries are pieces of the name. The table itself has eight places.
std::vector<std::string> Values(const NameHandles& handles)
{
    std::vector<std::string> values;
    for (std::int32_t i = 0; i < handles.count; ++i)
        values.push_back(handles.table[std::size_t(i)].GetValue());
    return values;
}

TEST(ParseNameHandles, NamedCases)
{
    struct Case {
        const char* label;
        const char* rules;
        // With complex set, the rule is an expression that must match the whole name, and its
        // capture groups become the handles: "AB-12x" gives none. If isDelimiter is set as well,
        // the expression splits the name instead.
        bool complex;
        bool isDelimiter;
        const char* name;
        // Empty pieces at the front or between delimiters are kept, as in "a__b", but one after a
        // trailing delimiter is dropped, as in "X_". A name that is not divided gives no handles
        // at all.
        std::vector<std::string> handles;
    } cases[] = {
        {"well, clone, primer", "_", false, false, "A01_clone17_F", {"A01", "clone17", "F"}},
        {"undivided name", "_", false, false, "ABC", {}},
        {"leading delimiter", "_", false, false, "_X", {"", "X"}},
        {"trailing delimiter", "_", false, false, "X_", {"X"}},
        {"touching delimiters", "_", false, false, "a__b", {"a", "", "b"}},
        {"ten parts give eight", "_", false, false, "1_2_3_4_5_6_7_8_9_10", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"empty rule is underscore", "", false, false, "p_q", {"p", "q"}},
        {"dot delimiter", "\\.", false, false, "r.s", {"r", "s"}},
        {"capture groups", "(\\w+)-(\\d+)", true, false, "AB-12", {"AB", "12"}},
        {"no full match", "(\\w+)-(\\d+)", true, false, "AB-12x", {}},
        {"whole name is no handle", "(.*)", true, false, "AB", {}},
        {"expression used as delimiter", "-", true, true, "A-B", {"A", "B"}},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the default rules.
        RuleSettings settings(c.rules, c.complex, c.isDelimiter);
        const NameHandles handles = ParseNameHandles(c.name, GetEffectiveParseRules());
        EXPECT_EQ(Values(handles), c.handles) << c.label;
        // Places beyond the count must hold the unmatched handle, so code that reads all eight
        // finds a defined value.
        for (std::int32_t i = handles.count; i < 8; ++i)
            EXPECT_TRUE(handles.table[std::size_t(i)].Equals(UnmatchedHandle())) << c.label;
    }
}

TEST(ParseNameHandles, ExpressionPreviewCountsAWholeNamePiece)
{
    std::int32_t count = 0;
    const auto pieces = ParseNameHandlesForTest("AB", "(.*)", true, count);
    // ParseNameHandles gives no handle for the same name and rule, as "whole name is no handle"
    // shows above. The preview counts the piece.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(pieces, std::vector<std::string>{"AB"});
    (void)ParseNameHandlesForTest("1_2_3_4_5_6_7_8_9_10", "", false, count);
    EXPECT_EQ(count, 8);
}

TEST(ParseNameHandles, InvalidRulesGiveTheExactMessages)
{
    try {
        (void)SplitNameByDelimiter("(", "A_B");
        // Reached only if the call did not throw.
        FAIL();
    } catch (const CParserException& error) {
        EXPECT_STREQ(error.what(), "Your delimiter ( is not valid.\n\n Please verify it and try again.");
    }
    try {
        (void)MatchNameExpression("[", "A_B");
        FAIL();
    } catch (const CParserException& error) {
        EXPECT_STREQ(error.what(), "Your advanced expression [ is not valid.\n\n Please verify it and try again.");
    }
}

// Regression: opening a fragment whose stored rules did not compile reset the user's rules to "_"
// for good; now the fragment is parsed with "_" and the stored rules stay.
TEST(ParseNameHandles, OpeningWithInvalidRulesKeepsTheStoredRules)
{
    RuleSettings settings("(unclosed", true, false);
    std::vector<std::string> notices;
    // The messages are added to the caller's list in the order compared below. The name is split
    // at "_" for this call only, so the rule and its complex flag read back unchanged.
    const NameHandles handles = ParseNameHandlesOnOpen("A01_x", &notices);
    EXPECT_EQ(Values(handles), (std::vector<std::string>{"A01", "x"}));
    EXPECT_EQ(notices, (std::vector<std::string>{"The current Assemble-By-Name Regular Expression is invalid",
                                                 "The Assemble-by-Name naming delimiter is being reset to '_'."}));
    EXPECT_EQ(GetEffectiveParseRules(), "(unclosed");
    EXPECT_TRUE(GetEffectiveRuleComplex());
}

TEST(CAssemblyHandle, ValueSemantics)
{
    CAssemblyHandle handle(3, "A01", "Well");
    // Set takes the value first and then the number, while the constructor takes the number first.
    handle.Set("A02", 9, "Plate");
    EXPECT_EQ(handle.GetNumber(), 3) << "number 9 keeps the old number";
    EXPECT_EQ(handle.GetValue(), "A02");
    EXPECT_TRUE(CAssemblyHandle(3, "A02", "x").Equals(CAssemblyHandle(3, "A02", "y"))) << "names do not count";
    EXPECT_FALSE(CAssemblyHandle(2, "A02", "x").Equals(CAssemblyHandle(3, "A02", "x")));
    EXPECT_FALSE(UnmatchedHandle().IsMatched());
    EXPECT_TRUE(AllHandle().IsMatched());
    // The short value cuts 300 characters down to 249.
    EXPECT_EQ(CAssemblyHandle(0, std::string(300, 'v'), "").GetShortValue().size(), 249u);
}

TEST(GetAssemblyHandle, RenamingAFragmentChangesItsHandle)
{
    // Relies on the default rules, under which an underscore divides the name. The handle follows
    // the item's current name, so the rename shows at once.
    auto item = FragmentItem("A01_x", "ACGT");
    EXPECT_EQ(GetAssemblyHandle(*item, 0).GetValue(), "A01");
    item->Rename("A02_x", false);
    EXPECT_EQ(GetAssemblyHandle(*item, 0).GetValue(), "A02");
    EXPECT_EQ(GetAssemblyHandle(*item, 5).GetValue(), " ") << "no sixth piece";
    auto folder = HXCounted<CPersistentAlignment>::Adopt(new CPersistentAlignment(nullptr, 1, false));
    EXPECT_TRUE(GetAssemblyHandle(*folder, 0).Equals(UnmatchedHandle()));
}

TEST(CParameterMgr, NewSetTakesThePreferences)
{
    // The preferences are shared by the whole process and must be set before the manager is made,
    // which takes its values from them. They are put back to their defaults below, and the last
    // check needs that to get 20.
    AssemblyPreferences().minOverlap = 33;
    AssemblyPreferences().handleNames[2] = "Primer";
    CParameterMgr manager(nullptr, true);
    EXPECT_EQ(manager.GetMinOverlap(), 33);
    EXPECT_EQ(manager.GetMinMatchPercentage(), 85);
    EXPECT_FALSE(manager.GetAssembleToReference());
    EXPECT_EQ(manager.GetSpareSetting(), 8);
    EXPECT_EQ(manager.GetHandleName(2), "Primer");
    EXPECT_EQ(manager.GetMinMatchTenths(), 850);
    AssemblyPreferences() = AssemblyPreferenceValues{};

    SetCurrentParameterMgr(&manager);
    manager.SetMinOverlap(40);
    EXPECT_EQ(GetProjectMinOverlap(), 40) << "the project's own set answers";
    // The current set is a plain pointer to a local object, so it has to be cleared before the
    // manager goes out of scope.
    SetCurrentParameterMgr(nullptr);
    EXPECT_EQ(GetProjectMinOverlap(), 20) << "without a project set the preference answers";
}

TEST(CParameterMgr, OlderSetsReadTheirBinningMode)
{
    CParameterMgr manager(nullptr, true);
    // Only the attribute is set here, and the binning mode is read from it. SetBinningMode(0)
    // later brings the attribute to 0 as well, so the two agree.
    manager.GetRecord()->SetAttributeInteger("AssemblyUseAssemblyByName", 1);
    EXPECT_EQ(manager.GetBinningMode(), 1);
    manager.SetBinningMode(0);
    EXPECT_EQ(manager.GetBinningMode(), 0);
    EXPECT_EQ(manager.GetRecord()->GetAttributeInteger("AssemblyUseAssemblyByName"), 0);
    manager.SetUserParseRules("");
    EXPECT_EQ(manager.GetUserParseRules(), " ") << "present but empty reads as a space";
}

} // namespace
