// The alert for an operating-system result code met while working with the outside tools: the
// code's own text (the application's 'Estr' resource of that id, else 'STR ' 300) and the code as
// a number, in alert 300 centred on the main screen a third of the way down.
#pragma once

#include "Platform/MacTypes.h"

// True, showing nothing, for noErr; otherwise shows the alert and answers false. A text longer
// than a Pascal string holds is cut at 255 characters; without any text the alert still shows
// the number.
bool ShowOsErrorAlert(OSErr code);
