// Orders and texts of the feature key chooser and tree.
#include "Main/Features/FeatureKeyOrder.h"

#include "Main/Features/CFeatureManager.h"

#include <algorithm>

namespace {

// Turns a list of feature keys into menu texts, menu item numbers and tree rows. The menu
// functions go through FeatureKeysInShownOrder, so an item number leads back to its key as long as
// the same keys and the same hierarchical flag are passed both times. The tree rows follow the
// order given and skip that sort.
char Lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string ShownName(const CFeatureKey* key)
{
    return !key || key == &CNullFeatureKey::Instance() ? "<none set>" : key->GetName();
}

} // namespace

bool CompareNamesNoCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        const unsigned char x = static_cast<unsigned char>(Lowered(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lowered(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool CompareKeysByName(const CFeatureKey* a, const CFeatureKey* b)
{
    return CompareNamesNoCase(ShownName(a), ShownName(b));
}

std::vector<const CFeatureKey*> FeatureKeysInShownOrder(const std::vector<const CFeatureKey*>& keys,
                                                        bool hierarchical)
{
    // Sorts a copy; the caller's list keeps its order, and keys with equal names stay in that
    // order.
    std::vector<const CFeatureKey*> shown = keys;
    if (!hierarchical)
        std::stable_sort(shown.begin(), shown.end(), CompareKeysByName);
    return shown;
}

std::vector<std::string> FeatureKeyMenuTexts(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                             bool indent)
{
    std::vector<std::string> texts;
    for (const CFeatureKey* key : FeatureKeysInShownOrder(keys, hierarchical)) {
        std::string text;
        if (key && key != &CNullFeatureKey::Instance() && hierarchical && indent)
            text.assign(std::size_t(key->GetLevel()) * 3, '\xCA');
        const std::string name = ShownName(key);
        text += !name.empty() && name[0] == '-' ? "\xD0" + name.substr(1) : name;
        // The indent counts towards the 255 bytes, so a deep key loses the end of its name.
        if (text.size() > 255)
            text.resize(255);
        texts.push_back(text);
    }
    return texts;
}

const CFeatureKey* FeatureKeyForMenuItem(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                         std::int32_t item)
{
    const std::vector<const CFeatureKey*> shown = FeatureKeysInShownOrder(keys, hierarchical);
    if (item < 1 || std::size_t(item) > shown.size())
        return &CNullFeatureKey::Instance();
    return shown[std::size_t(item - 1)];
}

std::int32_t MenuItemForFeatureKey(const std::vector<const CFeatureKey*>& keys, bool hierarchical,
                                   const CFeatureKey* key, const CFeatureManager& manager)
{
    if (!key)
        key = &manager.FindKey("Unknown");
    const std::vector<const CFeatureKey*> shown = FeatureKeysInShownOrder(keys, hierarchical);
    const auto found = std::find(shown.begin(), shown.end(), key);
    // The size is the number of the last item because items count from 1. An empty list gives 0,
    // which FeatureKeyForMenuItem answers with the null key.
    return found == shown.end() ? std::int32_t(shown.size()) : std::int32_t(found - shown.begin()) + 1;
}

std::vector<FeatureKeyTreeRow> FeatureKeyTreeRows(const std::vector<const CFeatureKey*>& keys)
{
    std::vector<FeatureKeyTreeRow> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        FeatureKeyTreeRow row;
        if (i > 0) {
            const std::int32_t level = keys[i] ? keys[i]->GetLevel() : 0;
            std::int32_t node = std::int32_t(i) - 1;
            // Climbs from the preceding row through its ancestors to the first one shallower than
            // this level; reaching -1 makes a top row. Levels 0, 1, 2, 1 give parents -1, 0, 1, 0.
            // Depth is counted from the parent, so a level 3 key directly under a top row has
            // depth 1.
            while (node >= 0 && rows[std::size_t(node)].depth >= level)
                node = rows[std::size_t(node)].parent;
            if (node >= 0) {
                row.parent = node;
                row.depth = rows[std::size_t(node)].depth + 1;
            }
        }
        rows.push_back(row);
    }
    return rows;
}
