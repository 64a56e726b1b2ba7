// What the upgrade of an older project (in the project records, a layer below) takes from this
// one: the mapping of a fragment's current bases onto its original calls, and the user
// notification window for the upgrade's notices. Registered when the assembly layer starts.
#pragma once

#include <cstdint>
#include <vector>

class CNeoDBAlignment;

// The current bases of the fragment (as many as `map` has entries) mapped onto its original data's
// called bases, through the current project; false, the map untouched, when the fragment has no
// called bases, there is no current project, or the join fails.
bool MapFragmentToOriginalCalls(CNeoDBAlignment& fragment, std::vector<std::uint16_t>& map);

// Registers the mapping and the notices with the project records.
void InstallProjectUpgradeServices();
