// The record the feature naming dialog edits before the contig editor turns a selection into a
// feature: the key and its style, whose display name is the name the feature will get. Choosing
// another key takes that key's default style, and its name template too unless the user has
// typed a name of their own. The radio items of the marking map to the style's alsoShow.
#pragma once

#include "Main/Features/CDisplayStyle.h"
#include "Main/Features/CFeatureKey.h"

#include <cstdint>

class CFeatureManager;

struct FeatureNamingRecord {
    const CFeatureKey* key = nullptr;
    CDisplayStyle style;
};

// The record a naming starts from: the last chosen key and its default style, named from its
// template.
FeatureNamingRecord MakeFeatureNamingRecord(const CFeatureManager& manager);
// A new key for the record (none stands for the null key; the same key changes nothing).
void ChangeFeatureNamingKey(FeatureNamingRecord& record, const CFeatureKey* newKey, const CFeatureManager& manager);
// alsoShow 1 -> item 14, 2 -> 15, 3 -> 13, anything else 12; and back.
std::int16_t NamingRadioItemForMarking(std::int32_t alsoShow);
std::int32_t NamingMarkingForRadioItem(std::int16_t item);
