// Showing a written report in the report viewer Glancer, a program of its own in the plug-ins
// folder: launched on the first report, brought to the front for later ones, and sent an
// open-documents event ('aevt'/'odoc') naming the report file; at the application's end it is
// sent a quit event ('aevt'/'quit') if this application launched it.
//
// ReportViewerProcess is the serial number of the viewer this application launched ({0, 0}: none).
// A viewer the user has quit is noticed at the next report, when SetFrontProcess fails.
//
// The events reach the viewer over its launch-event socket (Platform/LaunchedProcesses.h); the
// file reference of the event travels as a file URL, since a reference means nothing in another
// process.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/Processes.h"

#include <functional>

// The viewer's executable: the plug-ins folder / "Glancer" / "Glancer" (the suite's one layout
// puts each Qt program in a folder of its own there).
Path ReportViewerExecutablePath();
ProcessSerialNumber& ReportViewerProcess();

// Launches the viewer (control flags launchContinue | launchNoFileFlags); on success the launched
// process becomes ReportViewerProcess, on failure it is left as it was. Raises the path exception
// "Path::operator FSSpec() failed" when the executable cannot be named.
OSErr launchReportViewer();
// Sends the open-documents event for the file to ReportViewerProcess without awaiting a reply
// from the user; true when the send succeeded. Raises "Path::operator FSRef() failed" when the
// report file does not exist.
bool sendOpenReportEvent(const Path& path);
// When a viewer was launched: sends it the quit event, forgets it and returns the send's result;
// otherwise 0 and nothing is sent.
OSErr quitReportViewer();

// Shows the report: launches the viewer unless the one launched still runs (and is brought to the
// front), sends the event; when the send fails, launches and sends once more; when that fails too,
// the alert "Unable to display Glancer". No result.
void ShowReportInViewer(Path path);

// The process calls ShowReportInViewer makes, replaceable by tests of its decisions.
struct ReportViewerCalls {
    std::function<OSErr()> launch;
    std::function<OSErr(const ProcessSerialNumber&)> setFront;
    std::function<bool(const Path&)> send;
    std::function<void(const std::string&)> alert;
};
// Installs calls (an empty member keeps the real one); the defaults again with an empty set.
void SetReportViewerCalls(ReportViewerCalls calls);
