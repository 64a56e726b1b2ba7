// The feature key tree over the built-in keys, in a headless window: the outline by key levels,
// the flat case-ignoring order with the empty key among the names, and selecting keys (a key not
// in the list selects nothing and tells no listener).
#include "Main/Features/Dialogs/FeatureKeyTreeView.h"

#include "Main/Features/CFeatureKey.h"
#include "Main/Features/CFeatureManager.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/tests/HeadlessWindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the key tree from the manager's keys plus the null key and compares its rows, parents,
// depths and selection with what those keys say. The fixture owns the preference store, while the
// preference table is handed only a raw pointer to it. A test therefore relies on an order: store
// set, old manager released, display preference chosen, view built. Each test makes its view
// through MakeView and reads the rows back by name or in sequence.
class FeatureKeyTree : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        store = ExtendedAttributeStore::FromText("");
        ThePreferenceTable().SetUserStore(store.get());
        // Released once the store is in place, so the next Instance() call does not hand back a
        // manager left from an earlier test.
        CFeatureManager::ReleaseInstance();
    }
    void TearDown() override
    {
        // The manager goes while its store is still set, then the table lets go of the pointer.
        // The store itself dies later, with the fixture, so the table is not left pointing at
        // freed memory.
        CFeatureManager::ReleaseInstance();
        ThePreferenceTable().SetUserStore(nullptr);
        HeadlessWindowTest::TearDown();
    }
    // The view belongs to the window root, which deletes it.
    CFeatureKeyTreeView* MakeView(bool hierarchical)
    {
        // The constructor takes no such flag, so the preference has to be set before the view is
        // built.
        ThePreferenceTable().SetIsFeatureKeyListHierarchical(hierarchical);
        std::vector<const CFeatureKey*> keys = CFeatureManager::Instance().GetAllKeys();
        keys.push_back(&CNullFeatureKey::Instance());
        return new CFeatureKeyTreeView(root.get(), nullptr, 200, 250, 0, 0, kSizeFixed, kSizeFixed, keys);
    }
    static const CTreeNode* Row(CFeatureKeyTreeView& view, const std::string& name)
    {
        for (const CTreeNode* node : view.GetRows())
            if (node->name == name)
                return node;
        return nullptr;
    }
    std::unique_ptr<ExtendedAttributeStore> store;
};

TEST_F(FeatureKeyTree, KeysNestByTheirLevels)
{
    CFeatureKeyTreeView& view = *MakeView(true);
    CFeatureManager& manager = CFeatureManager::Instance();
    EXPECT_EQ(view.GetRowCount(), long(view.GetRows().size()));
    struct Nesting {
        std::string child;
        std::string parent; // "" for a top node
    } const cases[] = {
        {"gene", "misc_feature"},
        {"promoter", "misc_signal"},
        {"mRNA", "precursor_RNA"},
        {manager.GetDefaultKey().GetName(), ""},
        {manager.GetUnknownKey().GetName(), ""},
    };
    for (const Nesting& c : cases) {
        const CTreeNode* node = Row(view, c.child);
        ASSERT_NE(node, nullptr) << c.child;
        EXPECT_EQ(node->parent ? node->parent->name : std::string(), c.parent) << c.child;
        // Depth is checked against the parent's, so no level is hard-coded: a top node is 0, its
        // child 1.
        EXPECT_EQ(node->depth, node->parent ? node->parent->depth + 1 : 0) << c.child;
    }
    // Rows follow the keys' own order.
    std::vector<std::string> names;
    for (const CTreeNode* node : view.GetRows())
        names.push_back(node->name);
    std::vector<std::string> wanted;
    for (const CFeatureKey* key : manager.GetAllKeys())
        wanted.push_back(key->GetName());
    wanted.push_back("<none set>");
    EXPECT_EQ(names, wanted);
}

TEST_F(FeatureKeyTree, FlatRowsAreInCaseIgnoringOrderAndSelectByKey)
{
    CFeatureKeyTreeView& view = *MakeView(false);
    std::vector<std::string> names;
    for (const CTreeNode* node : view.GetRows()) {
        names.push_back(node->name);
        EXPECT_EQ(node->depth, 0) << node->name;
    }
    const auto lowered = [](std::string text) {
        // The cast matters because tolower is undefined for negative char values. The text is
        // taken by value, so the collected names keep their case.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text;
    };
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [&](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); }));
    // "<none set>" sorts after the names that start with a hyphen or a digit, before the letters.
    const auto none = std::find(names.begin(), names.end(), "<none set>");
    // Both asserts guard the dereference below: stepping past end() would be undefined.
    ASSERT_NE(none, names.end());
    ASSERT_NE(none + 1, names.end());
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>((*(none + 1))[0]))) << *(none + 1);
    if (none != names.begin()) {
        EXPECT_FALSE(std::isalpha(static_cast<unsigned char>((*(none - 1))[0]))) << *(none - 1);
    }

    std::vector<std::string> heard;
    view.OnSelectionChanged([&](CTreeNode* node) { heard.push_back(node->name); });
    CFeatureManager& manager = CFeatureManager::Instance();
    const CFeatureKey& gene = manager.FindKey("gene");
    EXPECT_TRUE(view.SelectKey(&gene));
    EXPECT_EQ(view.GetSelectedKey(), &gene);
    EXPECT_EQ(heard, (std::vector<std::string>{"gene"}));
    // Built outside the manager, so its address matches no key given to the view.
    CFeatureKey stranger("not_a_listed_key", 0);
    EXPECT_FALSE(view.SelectKey(&stranger));
    EXPECT_EQ(view.GetSelectedKey(), &gene) << "the selection stays";
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_FALSE(view.SelectKey(nullptr));
    EXPECT_EQ(view.GetSelectedRow(), 0);
}

} // namespace
