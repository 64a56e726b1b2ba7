// The preference table as the tool options reach it: the user's table, or none in a program (or
// test) that has not given it a user store: then the options start from their records' built-in
// values and saves do nothing.
#pragma once

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <initializer_list>

inline CentralizedPreferenceManager* ServicePreferenceTable()
{
    CentralizedPreferenceManager& table = CentralizedPreferenceManager::Instance();
    return table.GetUserStore() ? &table : nullptr;
}
