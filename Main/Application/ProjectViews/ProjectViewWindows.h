// Installs the refrigerator window (CFreezerDoc) as the contig model's maker for the windows of
// refrigerators. The program calls it once at start-up, before any item window is asked for;
// calling it again changes nothing.
#pragma once

void InstallRefrigeratorWindows();
