// The sequence-from-consensus dialog's preferences as the preference table keeps them: the dialog
// (in the user-interface extensions, a library below this one) reads and writes them through this
// object, which passes each key to the table's own accessor and so to the user's store.
#pragma once

#include "Main/UIExtensions/BooleanPreferences.h"

class SeqFromConsensusPreferences : public BooleanPreferences {
public:
    // A key other than the four of the dialog reads as false and is not written.
    bool GetBoolean(std::string_view key) override;
    void SetBoolean(std::string_view key, bool value) override;
};

// The one object the application hands to the dialog.
SeqFromConsensusPreferences& TheSeqFromConsensusPreferences();
