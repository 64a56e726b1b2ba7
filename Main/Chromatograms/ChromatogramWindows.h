// Installs this library's trace window as the contig model's maker for chromatogram trace windows
// (also the hidden ones made to print a trace), the multi-trace window as the one the contig
// editor fills, and the heterozygote dialog as the one the editor asks before calling secondary
// peaks. The program calls it once at start-up; calling it again changes nothing. `horizontalScroll` is the trace windows' layout (one scrolling row rather
// than rows wrapped to the window's width) while no preferences are loaded; with preferences, the
// mode the last trace window was switched to ("TraceHScroll").
#pragma once

void InstallChromatogramWindows(bool horizontalScroll = false);
