// The yes-or-no preferences of the sequence-from-consensus dialog, by key, as the dialog reads and
// writes them. The preference table (Main/Preferences, a library above this one) implements it
// over the user's preference store (SeqFromConsensusPreferences); setters write at once.
// Keys: "SeqFromConsensusRemoveGaps", "SeqFromConsensusRetainLargeGaps",
// "SeqFromConsensusIncludeFeatures", "SeqFromConsensusAppendTimeStamp".
#pragma once

#include <string_view>

class BooleanPreferences {
public:
    virtual ~BooleanPreferences() = default;
    virtual bool GetBoolean(std::string_view key) = 0;
    virtual void SetBoolean(std::string_view key, bool value) = 0;
};
