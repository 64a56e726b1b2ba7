// Files brought into the open project: sequence and trace files through the import driver of the
// file formats (the multi-file import command, files handed over by an open-documents request or
// dropped on the project window), and another project's items. Data files of one request land in
// one batch folder whose items then move to the project's top level, sorted by name, and are
// selected in the project window.
//
// Per-file failures never stop a batch: each one writes a line to the user notice window, which
// is shown at the end. A file is never added in part beyond the project limit (32,700 items): a
// file whose items do not fit is refused whole, told at once by the limit's alert (2225) and
// named in the notice window with the "too many fragments" line; the files before it stay.
//
// The folder, assembly-file and UW project imports (CProjectGelsDoc::ImportFolder,
// ImportAssemblyProjectFile, ImportUWProjectFiles) are defined here too. A folder's unreadable
// files are listed in the notice window and reported once at the end; an assembly file that does
// not fit the project is refused whole (code 10009).
//
// Settings files handed over or dropped (restriction enzymes, ambiguities, motifs, sounds, vector
// sites) go to what keeps those settings instead of the batch. The multi-file import dialog lists
// the file kinds the user added on the File Import page of the preferences beside its own types
// (the folder import's chooser lists folders only; its scan takes files by their content).
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Platform/Files.h"
#include "Platform/UI/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

class CGelApp;
class CPersistentAlignment;
class CProjectGelsDoc;

// Builds the format registry once per process (the import driver's lists stay empty until then).
void EnsureFileFormatRegistry();

// How a file handed to the application is taken: its Finder type when it is one of the program's
// own, a ".rwp" name as a current project, else the type of the format that recognises its
// contents or name; 0 when nothing does.
OSType RecogniseFileType(const FSSpec& file);
// The same for a file whose Finder type was read already (0 when it could not be).
OSType RecogniseFileType(const FSSpec& file, OSType finderType);

// Copies the other project's items under the current project's root; with the settings its
// header fields too. 0, or the failure's code (10015: not a project); nothing is shown.
std::int16_t ImportProjectItems(CGelApp& app, const FSSpec& file, bool withSettings);
// The same with its progress notice and its failures shown (then answered -128).
std::int16_t ImportFromProject(CGelApp& app, const FSSpec& file, bool showDialog, bool withSettings);

// Imports one data file (its format recognised, or the forced type's) as children of the parent;
// 0 or the failure's code, nothing shown.
std::int16_t ImportFileInto(const FSSpec& file, CPersistentAlignment& parent, OSType forcedType = 0);

// Command 10079 (forced type 0) and 10087 ('.afa'): the chosen files, each imported and added to
// the top level and selected; a file that cannot be read is reported and the next one follows.
void ImportSequenceFiles(CProjectGelsDoc& doc, OSType forcedType);
void ImportSequenceFilePaths(CProjectGelsDoc& doc, const std::vector<std::string>& paths, OSType forcedType);

// Command 10074: the items of a project chosen in the open dialog (which starts in the folder of the
// last project opened) are copied into the open one, without its settings.
void ImportFromProjectFile(CProjectGelsDoc& doc);

// One file of an open-documents request (mode 2) or of a drop on the project window (mode 1),
// loaded by its type. Data files go into the batch folder, made on the first one; a preference
// file of this application becomes the current preference file. `finderType`, when given, is the
// file's Finder type as its caller read it just before (0 when it could not be read).
std::int16_t OpenFileByType(CGelApp& app, int mode, const FSSpec& file, std::int32_t index, std::int32_t count,
                            HXCounted<CPersistentAlignment>& batchFolder, bool& reported,
                            const OSType* finderType = nullptr);
// The batch folder's items, sorted, to the top level of the project, and selected.
void FinishFileBatch(CGelApp& app, HXCounted<CPersistentAlignment>& batchFolder);
// The open-documents request: project files replace the open project, other files are loaded by
// type into it (an untitled project is made first when there is no project window).
std::int16_t OpenDocuments(CGelApp& app, const std::vector<FSSpec>& files);
// The print-documents request: the sequence and trace files among them imported into one new
// contig (others are skipped), which joins the top level, named by the contig counter and
// selected, when it received any. 0, or the code of the first failure (what came before stays).
std::int16_t PrintDocuments(CGelApp& app, const std::vector<FSSpec>& files);
// Files dropped on the project window: every file loaded by type into the open project (project
// files are imported, not opened in its place). 0, or the code of the last file that failed.
std::int16_t ReceiveDroppedFiles(CGelApp& app, const std::vector<FSSpec>& files);

// The drop highlight of the project window: a drag is accepted only when every item carries a
// file, and highlighted while the mouse is more than 2 pixels inside the window's left and right
// edges and 1 pixel inside its top and bottom, once it has left the window it started in.
struct ProjectDragState {
    bool accept = false;
    bool highlighted = false;
};
void ProjectDragEnter(ProjectDragState& state, const std::vector<bool>& itemsCarryFiles);
// True when the highlight is to be shown after this move.
bool ProjectDragMove(ProjectDragState& state, Point local, const Rect& portBounds, bool leftSourceWindow);
// The drag tracking handler of the project window (the screen's messages: 1 enter handler,
// 2 enter window, 3 in window at a global point, 4 leave window, 5 leave handler). The drags
// the screen tracks carry files only and come from outside the program. It shows the drop
// highlight inside the item view while the mouse is in the target area and takes it away when
// the mouse leaves it, the window or the drop; drags over other windows are not its business.
void ProjectDragTracker(short message, WindowRecord* window, Point globalWhere);
