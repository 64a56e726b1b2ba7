#include "Main/Preferences/LegacyPreferences.h"

LegacyPreferenceValues& LegacyPreferenceRecord()
{
    static LegacyPreferenceValues values;
    return values;
}
