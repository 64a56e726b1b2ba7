// What the engine needs of the current project until the project object exists: its top-level
// folder (where new contigs go), its contig counter (for handle-numbered contig names), the user
// notification lines the engine appends, and the name order that fixes the comparison order.
#pragma once

#include "Main/ContigModel/AssemblyNotices.h"

#include <cstdint>
#include <string>
#include <vector>

class CPersistentAlignment;

void SetAssemblyProjectRoot(CPersistentAlignment* root);
// The current project's top-level folder; CException -108 when there is none.
CPersistentAlignment& GetAssemblyProjectRoot();
bool HasAssemblyProjectRoot();

// Raises the project's contig counter by one and answers the new value (projects without a
// stored header count in memory).
std::int32_t AdvanceContigCounter();


// The name order of the comparisons: negative, 0 or positive like strcmp. The default is the
// model's byte order of names; the application may install its collation.
using NameCollation = int (*)(const std::string& a, const std::string& b);
void SetAssemblyNameCollation(NameCollation collation);
int CollateNames(const std::string& a, const std::string& b);
