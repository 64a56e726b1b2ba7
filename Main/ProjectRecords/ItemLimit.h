// The project's item limit: 32,700 items, counted as the fragments of the whole tree (through
// contigs and refrigerators) plus the refrigerators directly below the root folder.
#pragma once

#include "Main/ProjectRecords/CDBAlignment.h"

#include <cstdint>

constexpr std::int32_t kProjectItemLimit = 32700;

std::int32_t CountItemsForLimit(CDBAlignment& rootFolder);
// The limit minus the counted items, or 0 when the count reaches it.
std::int32_t RemainingItemCapacity(CDBAlignment& rootFolder);
