/*
 * Maps the dialog's four text keys to getter and setter pointers of the preference table, so that
 * one linear search serves both reading and writing. Find gives the matching row or null, and both
 * public methods call through that row on ThePreferenceTable(), keeping no value of their own.
 */
#include "Main/Preferences/SeqFromConsensusPreferences.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"

namespace {

struct Accessors {
    std::string_view key;
    bool (CentralizedPreferenceManager::*get)() const;
    void (CentralizedPreferenceManager::*set)(bool);
};

// A key is known only through its row here: without one its reads give false and its writes are
// dropped.
constexpr Accessors kAccessors[] = {
    {"SeqFromConsensusRemoveGaps", &CentralizedPreferenceManager::GetSeqFromConsensusRemoveGaps,
     &CentralizedPreferenceManager::SetSeqFromConsensusRemoveGaps},
    {"SeqFromConsensusRetainLargeGaps", &CentralizedPreferenceManager::GetSeqFromConsensusRetainLargeGaps,
     &CentralizedPreferenceManager::SetSeqFromConsensusRetainLargeGaps},
    {"SeqFromConsensusIncludeFeatures", &CentralizedPreferenceManager::GetSeqFromConsensusIncludeFeatures,
     &CentralizedPreferenceManager::SetSeqFromConsensusIncludeFeatures},
    {"SeqFromConsensusAppendTimeStamp", &CentralizedPreferenceManager::GetSeqFromConsensusAppendTimeStamp,
     &CentralizedPreferenceManager::SetSeqFromConsensusAppendTimeStamp},
};

const Accessors* Find(std::string_view key)
{
    for (const Accessors& accessors : kAccessors)
        if (accessors.key == key)
            return &accessors;
    return nullptr;
}

} // namespace

bool SeqFromConsensusPreferences::GetBoolean(std::string_view key)
{
    const Accessors* accessors = Find(key);
    // The null test comes first, so an unknown key gives false without touching the table.
    return accessors && (ThePreferenceTable().*(accessors->get))();
}

void SeqFromConsensusPreferences::SetBoolean(std::string_view key, bool value)
{
    if (const Accessors* accessors = Find(key))
        (ThePreferenceTable().*(accessors->set))(value);
}

SeqFromConsensusPreferences& TheSeqFromConsensusPreferences()
{
    static SeqFromConsensusPreferences preferences;
    return preferences;
}
