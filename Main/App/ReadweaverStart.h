// Readweaver's entry point as a library call, so that main stays one line: brings the screen up
// (or says in one line that there is no display), opens the application's resources, makes the
// one application object, initialises it, opens the projects named on the command line as one
// open-documents event (none: the open-application event), runs the event loop and tears down.
#pragma once

// Answers the process's exit status: 0 after a normal quit and after a failure the user was shown,
// 1 when there is no display or no resource file.
int RunReadweaver(int argc, char** argv);
