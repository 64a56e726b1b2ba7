// Installs this library's trace window as the contig model's maker for chromatogram trace windows
// (also the hidden ones made to print a trace). The program calls it once at start-up; calling it
// again changes nothing. `horizontalScroll` is the trace windows' layout setting: one scrolling
// row rather than rows wrapped to the window's width.
#pragma once

void InstallChromatogramWindows(bool horizontalScroll = false);
