// The feature keys as an outline for the default-style editor: in the given order with the
// hierarchy of key levels (a key nests under the nearest preceding node of smaller depth), or flat
// in case-ignoring order, as the preference asks each time the tree is built or queried. The
// view's selection listeners get the selected node; its key is the node's.
#pragma once

#include "Main/UIExtensions/TreeView.h"

#include <vector>

class CFeatureKey;

class CFeatureKeyTreeNode : public CTreeNode {
public:
    explicit CFeatureKeyTreeNode(const CFeatureKey* key);
    // Not owned: keys belong to the feature manager.
    const CFeatureKey* key;
};

class CFeatureKeyTreeView : public CTreeView {
public:
    CFeatureKeyTreeView(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                        std::int32_t v, std::int32_t hSizing, std::int32_t vSizing,
                        std::vector<const CFeatureKey*> keys);

    void Rebuild();
    void SetKeys(std::vector<const CFeatureKey*> keys);
    // No key selects row 0 and answers false; a key not in the list answers false and leaves the
    // selection alone.
    bool SelectKey(const CFeatureKey* key);
    // The key of the selected row, or none.
    const CFeatureKey* GetSelectedKey();

private:
    std::vector<const CFeatureKey*> keys_;
};
