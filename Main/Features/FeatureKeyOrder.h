// The orders and texts of the feature key chooser (a pop-up menu) and the key tree (an outline):
// in the given order with the hierarchy of key levels, or flat in case-ignoring alphabetical
// order (the empty key counting as "<none set>"). Building and looking up use the one stable
// order, so keys whose names differ only in case always find their own item.
#pragma once

#include "Main/Features/CFeatureKey.h"

#include <cstdint>
#include <string>
#include <vector>

class CFeatureManager;

// True when a sorts before b: ASCII letters lowered, the first difference decides, a prefix first.
bool CompareNamesNoCase(const std::string& a, const std::string& b);
bool CompareKeysByName(const CFeatureKey* a, const CFeatureKey* b);

// The keys in the order the chooser and the tree show them.
std::vector<const CFeatureKey*> FeatureKeysInShownOrder(const std::vector<const CFeatureKey*>& keys,
                                                        bool hierarchical);
// The menu's item texts: hierarchical ones indented by three no-break spaces (0xCA) per level when
// indent is set; a leading hyphen shown as an en dash (0xD0); at most 255 bytes.
std::vector<std::string> FeatureKeyMenuTexts(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                             bool indent);
// The key of a menu item (from 1); the empty key outside the items.
const CFeatureKey* FeatureKeyForMenuItem(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                         std::int32_t item);
// The item of a key (from 1): with none, the item of the manager's key for "Unknown"; a key not in
// the list gives the last item.
std::int32_t MenuItemForFeatureKey(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                   const CFeatureKey* key, const CFeatureManager& manager);

// The tree's rows in hierarchical mode: per key (in the given order) the row of its parent, -1
// for a top node, and its depth. A key nests under the nearest preceding node whose depth is
// smaller than the key's level.
struct FeatureKeyTreeRow {
    std::int32_t parent = -1;
    std::int32_t depth = 0;
};
std::vector<FeatureKeyTreeRow> FeatureKeyTreeRows(const std::vector<const CFeatureKey*>& keys);
