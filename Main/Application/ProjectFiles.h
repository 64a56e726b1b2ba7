// New, open, close and save of the application's one project, and the project window document
// that shows it. The application object holds the project (CGelApp::SetProject); these operations
// replace it, make its window and write it to its file.
//
// Saving in place goes through the object store's commit, which is atomic: after a failure or a
// crash at any write the project file holds the last saved project or the new one, never a mix,
// and the project stays open and marked modified. A first save (or Save As) writes a whole new
// file at the chosen place.
//
// Codes: 0 success, -128 the user cancelled, otherwise the store's or the file system's error
// (10015: not a usable project; 10017: an older project format; 10013: Save As onto the
// project's own file).
//
// A project opened, or saved into a file of its choosing, becomes the first of the recent projects
// (the application's RecentProjectList).
//
// A project of an older format (10017 from the store) is converted on open: after alert 2201 its
// items and settings are imported into a new project that has no file and keeps the old name.
#pragma once

#include "Platform/Files.h"

#include <cstdint>
#include <string>

class CGelApp;
class CProject;
class CProjectGelsDoc;
class CDBProjectHeader;
class CPersistentAlignment;

// The line the wait notices of long opens, saves and imports add.
constexpr const char* kPatience = "(Please be patient. This may take a minute.)";

// Opens wait notice dialogId with its four parameter texts (^0 to ^3), each cut to 255 bytes.
void ShowWaitNoticeWith(std::int16_t dialogId, const std::string& p0, const std::string& p1, const std::string& p2,
                        const std::string& p3);

// A new project window document for the application (the old one, if any, is disposed first).
CProjectGelsDoc* CreateProjectDocument(CGelApp& app);

// The current project becomes an empty "Untitled Project" in a fresh project window: the current
// project is reset when it has a database, else a new one is made.
void CreateUntitledProject(CGelApp& app);

// The project window, the assembly menu titles, the toolbar and the list columns show the current
// project's grouping (binning) mode.
void ShowProjectBinningMode();

// Closes the current project's window: with force without questions, otherwise through the
// document's close request (the save question). False when the user kept the project open.
bool CloseProject(CGelApp& app, bool force);

// Opens the project file as the current project in a new project window. 0 on success; any
// failure closes the window again (without the save question) and, when interactive, is shown
// (alert 2018 for a file that is not a project). A file of an older format is converted into a
// new project after alert 2201 asks (without the question when askToConvert is false); its root
// remembers the file's whole path.
std::int16_t OpenProjectFile(CGelApp& app, const FSSpec& file, bool interactive, bool askToConvert = true);

// Whether the file opens as a project, asked before the open project closes for it: a damaged
// file is then reported under its name (when interactive) and the user's project stays.
bool ProjectFileOpens(CGelApp& app, const FSSpec& file, bool interactive);

// Writes the current project into its own file (file null) or into `file`; true when it saved.
// Failures are reported (alert 140 for the disk full note, 1112 afterwards) and leave the project
// open and modified. With `autosaving` the wait notice says "Autosaving Project".
bool SaveProject(CGelApp& app, const FSSpec* file, bool autosaving);
// Save: into the project's file, or Save As when the project has none.
bool SaveCurrentProject(CGelApp& app);
// Save As: the project save dialog, then SaveProject into the chosen file (in place when it is
// the project's own file, unless that file is locked). False when cancelled or failed.
bool SaveCurrentProjectAs(CGelApp& app);

// Writes a separate project file holding a copy of items, for copies in older formats and scripts:
// with a folder as source its children, with a contig or fragment that item with its children,
// with none the children of the current project's root; with them a copy of the current project's
// header, ambiguity set and assembly parameters. Database kind 1 writes a '\xA44Pr' file, 2 a
// '\xA45Pr' file, 3 the current format; a kind the project factory does not make fails (10001).
// The copy is written beside the target and renamed over it only when whole, so a failure or a
// cancel (-128, command-period) leaves no half-written file and whatever the target held as it
// was. The open project keeps its file, its window and its modified state; its database is the
// current one again afterwards. The project's own file is never a copy's target (10013, nothing
// written). 0 on success; otherwise the code, shown to the user first when `report` (never -128).
std::int16_t WriteProjectCopy(CGelApp& app, const FSSpec& file, std::int32_t databaseKind, CPersistentAlignment* source,
                              bool report);

// Save as Template: the save dialog, started in the templates folder on "New Template.rwp", until
// the user cancels or names a file of at most 31 characters there (".rwp" added when missing): a
// place outside the folder or a longer name is told and the dialog comes again (on the chosen name,
// or its first 27 characters and ".rwp"). The current project's items, header, ambiguity set and
// parameters go into it as a copy in the current format (WriteProjectCopy), so a failed write
// leaves no file behind to be listed as a template. True when a template was written.
bool SaveProjectAsTemplate(CGelApp& app);

// After a save or an open: the window's modified mark and the items' modified state cleared.
void MarkProjectSaved(CGelApp& app);

// The number a contig name carries in the pattern ("Contig[*]": the digits where '*' stands); 0
// when the name is not of that form.
std::int32_t ContigNumberFromName(const std::string& name, const std::string& pattern);
// The highest contig number in the tree below and including the item (0 when none).
std::int32_t HighestContigNumber(CPersistentAlignment& item, const std::string& pattern);
// Raises the project's contig counter to the highest contig number its contigs carry in the
// preferences' contig name pattern; a counter that is equal or higher stays.
void CheckContigCounter(CProject& project);

// The path of the current project's file; empty when it has none.
std::string ProjectFilePath(CGelApp& app);
// What Revert to Saved goes back to: the project's file, else the file an older project was
// converted from (its root's source file, when it names one that exists); empty for neither.
std::string ProjectRevertPath(CGelApp& app);
