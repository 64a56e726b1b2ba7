// The commands on a run an outside tool made (open the run folder, view it in Tablet or Maqview,
// its reports, variant calling) as the contig and sequence windows offer them for the item they
// show: enabled by the item's external data key and carried out on its run folder.
#pragma once

class CPersistentAlignment;

// True for the run commands (2022, 11168, 11169, 11184, 11186, 11190, 11195, 100364).
bool IsExternalRunCommand(long command);
// Enables what the item's key offers; nothing for a missing item or one without a valid key.
void EnableExternalRunCommands(const CPersistentAlignment* item);
// Carries out a run command on the item's run. The reports and viewers are the companion's, so its
// link comes up first; a link that cannot come up is said in an alert and nothing else happens.
void DoExternalRunCommand(const CPersistentAlignment* item, long command);
