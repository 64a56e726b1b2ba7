// The sequence windows' Screen for Vectors: the one item of a window screened with the vector
// manager's vectors, its findings put into the vector trim window as the project window's screen
// does for its selection. Installed once at start-up (InstallSequenceWindowVectorScreen).
#pragma once

#include "Platform/UI/Windows.h"

class CDirectorOwner;
class CPersistentAlignment;

// Alerts over the window: 2135 a contig was left out (it is screened as its reads in the project
// window), 2610 no vector was found.
inline constexpr short kVectorContigLeftOutAlert = 2135, kNoVectorFoundInItemAlert = 2610;

// Screens the item; the findings go into the vector trim window (made under `application` when
// there is none), which is shown; nothing found: alert 2610. A cancel (Command-period) while the
// screen runs keeps a window made for it from showing. False when no manager holds a usable vector.
bool ScreenItemForVectors(CDirectorOwner* application, CPersistentAlignment& item, WindowPtr parent);

void InstallSequenceWindowVectorScreen(CDirectorOwner* application);
