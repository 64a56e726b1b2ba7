// Where the application opens and shows a project's window. Until the project document has its
// own window, the project's top level is shown in an item window (the refrigerator's list of
// items over the project's root folder), titled with the project's file name; every call the
// application makes to the project window goes through here, so the project document replaces
// this file alone.
#pragma once

#include "Platform/Files.h"

class CGelApp;

// Shows the window of the application's current project (bringing an open one forward), titled
// with the file's name when there is one, else "Untitled".
void ShowProjectWindow(CGelApp& app, const FSSpec* file);
// Opens the project file, makes it the current project and shows its window; the window of the
// project held before is closed first. A failure leaves the current project as it was and is
// passed on (CException with the file manager's or the project store's code).
void OpenProjectFile(CGelApp& app, const FSSpec& file);
// Drops the link to a project window that the application is about to tear down.
void ForgetProjectWindow();
