// The preference reads and writes the tool options share, and small helpers of the tool dialogs
// that more than one dialog needs. The store is the user's preference table, or none in a program
// (or test) that has not given it a user store: then reads answer the built-in fallback and
// writes do nothing.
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

inline std::int32_t StoredInteger(const char* key, std::int32_t fallback)
{
    CentralizedPreferenceManager* table = ServicePreferenceTable();
    return table ? table->GetInteger(key) : fallback;
}

// The folder the reads choosers start in: the last one used, else the sample data.
inline Path InputFolderFromPreferences()
{
    const Path sampleData = SampleDataFolderPath();
    CentralizedPreferenceManager* table = ServicePreferenceTable();
    return table ? table->GetPath("MRUforInputNGSData", sampleData) : sampleData;
}
