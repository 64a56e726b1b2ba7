// Small dialogs whose title the window manager's frame cuts short: a box only as wide as its
// contents left "About C…tServer" and "Renam… ssion" in the title bar.
#pragma once

class QDialog;

// Widens the dialog, before it is shown, so that its title fits beside the frame's buttons.
void makeRoomForTitle(QDialog& dialog);
