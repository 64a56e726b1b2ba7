// What the files of the preference pages share: the text of a Pascal string and the legacy record
// the pages read and write (internal to the preference pages).
#pragma once

#include "Main/Preferences/CPreferenceMgr.h"
#include "Main/Preferences/LegacyPreferenceFileRecord.h"
#include "Platform/MacTypes.h"

#include <string>

namespace PreferencePaneSupport {

inline std::string PascalText(ConstStr255Param text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

inline LegacyPreferenceFileRecord* Record()
{
    CPreferenceMgr* manager = ThePreferenceManager();
    return manager ? &manager->Record() : nullptr;
}

} // namespace PreferencePaneSupport
