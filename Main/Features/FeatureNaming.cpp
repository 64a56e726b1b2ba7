// The feature naming record.
#include "Main/Features/FeatureNaming.h"

#include "Main/Features/CFeatureManager.h"

// Fills the naming record from the manager's chosen key and moves it to another key later. The
// display name in a key's style is a template, while the one in the record is the finished name,
// so both functions pass it through NameFromTemplate before storing it. Start with
// MakeFeatureNamingRecord, since a change compares against the key already in the record.
FeatureNamingRecord MakeFeatureNamingRecord(const CFeatureManager& manager)
{
    FeatureNamingRecord record;
    record.key = manager.GetChosenKey() ? manager.GetChosenKey() : &CNullFeatureKey::Instance();
    record.style = manager.GetKeyStyle(record.key);
    record.style.displayName = manager.NameFromTemplate(nullptr, record.style.displayName, false);
    return record;
}

void ChangeFeatureNamingKey(FeatureNamingRecord& record, const CFeatureKey* newKey, const CFeatureManager& manager)
{
    const CFeatureKey* key = newKey ? newKey : &CNullFeatureKey::Instance();
    if (key == record.key)
        return;
    // The null key replaces the key alone; the style and name stay as they are.
    if (key == &CNullFeatureKey::Instance()) {
        record.key = key;
        return;
    }
    const CDisplayStyle oldStyle = manager.GetKeyStyle(record.key);
    const CDisplayStyle newStyle = manager.GetKeyStyle(key);
    std::string name = record.style.displayName;
    // A name of the user's own (not what the old key's template gives) is kept.
    if (name.empty() || name == manager.NameFromTemplate(nullptr, oldStyle.displayName, false))
        name = manager.NameFromTemplate(nullptr, newStyle.displayName, false);
    // This assignment also overwrites the name with the new key's raw template, so the finished
    // name has to be put back afterwards.
    record.style = newStyle;
    record.style.displayName = name;
    record.key = key;
}

std::int16_t NamingRadioItemForMarking(std::int32_t alsoShow)
{
    switch (alsoShow) {
    case 1: return 14;
    case 2: return 15;
    case 3: return 13;
    default: return 12;
    }
}

std::int32_t NamingMarkingForRadioItem(std::int16_t item)
{
    switch (item) {
    case 13: return 3;
    case 14: return 1;
    case 15: return 2;
    default: return 0;
    }
}
