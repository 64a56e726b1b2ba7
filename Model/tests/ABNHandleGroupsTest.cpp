// Sequences grouped by assemble-by-name handle.
#include "Model/ABNHandleGroups.h"

#include "Model/Contig.h"
#include "Model/Fragment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using HXModel::ABNHandle;
using HXModel::ABNHandleExtractor;
using HXModel::ABNHandleGroups;
using HXModel::Fragment;
using HXModel::Sequence;

// Checks how sequences are gathered under their assemble-by-name handles, and which groups the
// filtered queries return. The named helper makes a fragment whose name supplies the handle, and
// handleTexts reduces a result to its handle texts so that group order can be compared at once.
// The groupings work on plain pointers, so the tests own the sequences and keep them alive until
// the checks are done.
std::unique_ptr<Fragment> named(std::string const& name, bool reference = false)
{
    auto fragment = std::make_unique<Fragment>("ACGT", true, 0, reference);
    fragment->setName(name, true);
    return fragment;
}

std::vector<std::string> handleTexts(std::vector<HXModel::ABNHandleGroup> const& groups)
{
    std::vector<std::string> texts;
    for (auto const& group : groups)
        texts.push_back(group.handle.text);
    return texts;
}

TEST(ABNHandleGroups, GroupsInHandleOrderKeepingListOrderWithin)
{
    auto const b1 = named("b_1"), a1 = named("a_1"), a2 = named("A_2"), none = named("plain");
    ABNHandleGroups const groups(ABNHandleExtractor('_', 0), {b1.get(), a1.get(), none.get(), a2.get()});
    // The name "plain" has no underscore and so no handle, which leaves it out of both groups.
    EXPECT_EQ(groups.groupCount(), 2u);
    auto const all = groups.groups();
    EXPECT_EQ(handleTexts(all), (std::vector<std::string>{"a", "b"}));
    // The names a_1 and A_2 meet in one group because case is ignored, and they stay in the order
    // of the input list.
    EXPECT_EQ(all[0].members, (std::vector<Sequence*>{a1.get(), a2.get()}));
    EXPECT_EQ(handleTexts(groups.groupsWithSeveralMembers()), (std::vector<std::string>{"a"}));
}

TEST(ABNHandleGroups, ContigsUseTheirStoredHandle)
{
    HXModel::PropertyMap properties;
    properties.setProperty(HXModel::AbnHandleTextProperty, std::string("clone9"));
    properties.setProperty(HXModel::AbnHandleIndexProperty, 0);
    HXModel::Contig stored(HXModel::Contig::Fragments{}, true, properties);
    // Cutting this name would give "other", so the contig can only join clone9 through its stored
    // properties.
    stored.setName("other_name", true);
    HXModel::PropertyMap wrongIndex;
    wrongIndex.setProperty(HXModel::AbnHandleTextProperty, std::string("clone9"));
    // The text agrees but the index is 1 where the extractor uses 0, so this contig joins no
    // group.
    wrongIndex.setProperty(HXModel::AbnHandleIndexProperty, 1);
    HXModel::Contig elsewhere(HXModel::Contig::Fragments{}, true, wrongIndex);
    auto const fragment = named("clone9_x");
    ABNHandleGroups const groups(ABNHandleExtractor('_', 0), {&stored, &elsewhere, fragment.get()});
    auto const all = groups.groups();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].handle, ABNHandle("clone9", 0));
    EXPECT_EQ(all[0].members, (std::vector<Sequence*>{&stored, fragment.get()}));
}

TEST(ABNHandleGroups, GroupsOfReferencesOnlyAreNotGroupsWithNonReferenceMembers)
{
    auto const r1 = named("g_1", true), r2 = named("g_2", true), plain = named("g_3");
    // The default parameters cut at the underscore, so these names share the handle g.
    ABNHandleGroups const references(HXModel::ABNParams(), {r1.get(), r2.get()});
    EXPECT_TRUE(references.groupsWithNonReferenceMembers().empty());
    ABNHandleGroups const mixed(HXModel::ABNParams(), {r1.get(), r2.get(), plain.get()});
    // One plain fragment is enough for the group to count, even beside two references.
    EXPECT_EQ(mixed.groupsWithNonReferenceMembers().size(), 1u);
    // The null entry is passed over, and of the other two only r1 is a reference.
    EXPECT_EQ(ABNHandleGroups::referenceFragmentCount({r1.get(), nullptr, plain.get()}), 1u);
}

TEST(ABNHandleGroups, EmptyGrouping)
{
    ABNHandleGroups const groups(HXModel::ABNParams(), {});
    EXPECT_EQ(groups.groupCount(), 0u);
    EXPECT_TRUE(groups.groups().empty());
    EXPECT_TRUE(groups.groupsWithSeveralMembers().empty());
    EXPECT_TRUE(groups.groupsWithNonReferenceMembers().empty());
}

} // namespace
