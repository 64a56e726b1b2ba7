// The feature key tree (see the header).
#include "Main/Features/Dialogs/FeatureKeyTreeView.h"

#include "Main/Features/CFeatureKey.h"
#include "Main/Features/FeatureKeyOrder.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include <algorithm>

namespace {

// Turns a list of feature keys into tree rows and translates between rows and keys. The
// constructor and SetKeys both end in Rebuild, which orders keys_ and appends one row per key in
// that order. SelectKey computes the order again to find a key's row, so its answer fits the rows
// as long as the hierarchy preference is what it was at the last Rebuild. GetSelectedKey needs no
// order, since it reads the key kept in the row's node.
bool Hierarchical() { return ThePreferenceTable().GetIsFeatureKeyListHierarchical(); }

std::string NodeName(const CFeatureKey* key)
{
    return !key || key == &CNullFeatureKey::Instance() ? std::string("<none set>") : key->GetName();
}

} // namespace

CFeatureKeyTreeNode::CFeatureKeyTreeNode(const CFeatureKey* key) : CTreeNode(NodeName(key)), key(key) {}

CFeatureKeyTreeView::CFeatureKeyTreeView(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                         std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                                         std::vector<const CFeatureKey*> keys)
    : CTreeView(enclosure, supervisor, width, height, h, v, hSizing, vSizing), keys_(std::move(keys))
{
    Rebuild();
}

void CFeatureKeyTreeView::Rebuild()
{
    if (GetRowCount() > 0 || !GetRows().empty())
        ClearRows();
    const bool hierarchical = Hierarchical();
    const std::vector<const CFeatureKey*> shown = FeatureKeysInShownOrder(keys_, hierarchical);
    std::vector<CTreeNode*> nodes;
    if (hierarchical) {
        const std::vector<FeatureKeyTreeRow> rows = FeatureKeyTreeRows(shown);
        for (std::size_t index = 0; index < shown.size(); ++index) {
            auto* node = new CFeatureKeyTreeNode(shown[index]);
            // The parent is an index into shown, so a parent has to come before its children: with
            // parents -1, 0, 0 the second and third nodes hang under the first.
            if (rows[index].parent >= 0)
                AddChildNode(nodes[std::size_t(rows[index].parent)], node);
            nodes.push_back(node);
        }
    } else {
        for (const CFeatureKey* key : shown)
            nodes.push_back(new CFeatureKeyTreeNode(key));
    }
    // Nested nodes are appended too, in shown order; SelectKey uses a key's place in that order as
    // its row.
    for (CTreeNode* node : nodes)
        AppendRow(node);
    PrepareRows();
}

void CFeatureKeyTreeView::SetKeys(std::vector<const CFeatureKey*> keys)
{
    keys_ = std::move(keys);
    Rebuild();
}

bool CFeatureKeyTreeView::SelectKey(const CFeatureKey* key)
{
    if (!key) {
        (void)SelectRowAt(0);
        return false;
    }
    const std::vector<const CFeatureKey*> shown = FeatureKeysInShownOrder(keys_, Hierarchical());
    const auto found = std::find(shown.begin(), shown.end(), key);
    if (found == shown.end())
        return false;
    return SelectRowAt(long(found - shown.begin()));
}

const CFeatureKey* CFeatureKeyTreeView::GetSelectedKey()
{
    const long row = GetSelectedRow();
    if (row < 0 || std::size_t(row) >= GetRows().size())
        return nullptr;
    // The cast holds because Rebuild appends no other kind of node.
    return static_cast<const CFeatureKeyTreeNode*>(GetRows()[std::size_t(row)])->key;
}
