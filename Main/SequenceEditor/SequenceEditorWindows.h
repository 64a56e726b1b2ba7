// Installs this library's windows as the contig model's makers for the Get Info, notes (the
// comment window), trace information and sequence editor windows. The program calls it once at start-up, before any
// item window is asked for; calling it again changes nothing.
#pragma once

void InstallSequenceEditorWindows();
