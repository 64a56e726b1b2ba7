// The application's file dialogs: choose a file name to save under, a folder, one file or several
// files to open. Each runs a Navigation-style dialog application-modally and returns Paths: an
// empty path (or list) when the user cancels or anything fails; no alert is shown and no
// exception leaves these functions. Open dialogs carry file type filters; the filter test decides
// which items the selected filter lists.
// Each dialog starts in the caller's folder (the desktop when there is none or it is gone); the
// open dialogs show the filters in their popup and list only what the selected filter accepts,
// and update events of the application's own windows behind a dialog reach those windows.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Navigation.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct FileTypeFilter {
    FileTypeFilter(std::string description, std::set<std::string> extensions)
        : description(std::move(description)), extensions(std::move(extensions))
    {
    }
    FileTypeFilter(std::string description, std::set<std::string> extensions, std::set<OSType> types)
        : description(std::move(description)), extensions(std::move(extensions)), types(std::move(types))
    {
    }
    std::string description;
    std::set<std::string> extensions; // lower case, without the period; "*" accepts every one
    std::set<OSType> types;           // '****' accepts every type
};
using FileTypeFilterList = std::vector<FileTypeFilter>;

// Lower-cases each extension.
std::set<std::string> MakeFileExtensionSet(const std::vector<std::string>& extensions);

// The folder a dialog starts in: the start folder, or the desktop when it is empty or missing.
Path StartLocationFor(const Path& startFolder);

// Whether the filter lists the item: folders always, an extension (lower-cased) or a file type
// the filter holds, or its wildcards.
bool FileTypeFilterAccepts(const FileTypeFilter& filter, const Path& item);

// The one item a dialog reply holds: paramErr (-50) unless exactly one is selected, the
// platform's error when it cannot be read; an item naming a folder's inside (empty name) becomes
// the folder's own FSSpec.
OSErr FSSpecFromNavReply(const NavReplyRecord& reply, FSSpec* spec);

// What the open dialogs' callbacks share: the filters (read only), the start folder and the
// index of the filter selected in the popup.
struct OpenDialogClientRecord {
    const FileTypeFilterList* filters = nullptr;
    Path startFolder;
    std::int32_t selectedFilter = 0;
};

// The creation options every dialog starts from: the platform defaults, the client name
// "Readweaver", application-modal.
void MakeBaseDialogOptions(NavDialogCreationOptions* options);
// The open dialogs' options: aliases not resolved, the default location selected, previews and
// several files off, and a popup of the filters' descriptions in list order. The caller releases
// options->popupExtension (CFRelease) once the dialog is made.
void MakeOpenDialogOptions(NavDialogCreationOptions* options, const FileTypeFilterList& filters);
// The filters' descriptions in list order, as a dialog's popup entries; the caller releases it.
CFArrayRef FilterDescriptions(const FileTypeFilterList& filters);
// Moves the dialog to the start folder (the desktop when it is empty, missing or cannot be
// described).
void SetDialogStartLocation(NavDialogRef dialog, const Path& startFolder);

// The reply's first item (the folder) joined with its save file name; empty when it has none.
Path PathFromSaveReply(const NavReplyRecord& reply);
// One path per item of the selection; empty when an item cannot be read.
std::vector<Path> PathsFromOpenReply(const NavReplyRecord& reply);
// The save file name as UTF-8, read into a buffer doubled until the name fits.
std::string SaveFileNameFromReply(const NavReplyRecord& reply);

// The custom-area negotiation of the panels that add items below the browser: the first offer (no
// right and no bottom edge) is answered with an area of zero width and 10 pixels height; a later
// offer that differs from the one accepted last is raised to at least that. Each panel family
// keeps its own accepted edges between calls.
struct CustomAreaEdges {
    short right = -1;
    short bottom = -1;
};
void NegotiateCustomArea(Rect* offered, CustomAreaEdges* accepted);

// Callbacks. The save and folder dialogs pass the start folder (a Path*) as client data, the
// open dialogs an OpenDialogClientRecord*.
void StartFolderEventHandler(SInt32 message, NavCBRec* record, void* startFolder);
void OpenDialogEventHandler(SInt32 message, NavCBRec* record, void* clientRecord);
// The file a browser list item stands for: its file system reference as given, or coerced from
// what it holds. False when it names no file.
bool PathOfBrowserItem(const AEDesc* item, Path& path);
Boolean FileTypeFilterCallback(AEDesc* item, void* info, void* clientRecord, SInt16 filterMode);

// Empty when nothing was chosen; *failure (when given) then tells a choice the platform could not
// hand over (a folder that does not exist, say) from a cancel (noErr).
Path ChooseSaveFile(const FileTypeFilterList& filters, const Path& startFolder, const std::string& defaultName,
                    OSErr* failure = nullptr);
Path ChooseFolder(const Path& startFolder);
Path ChooseFileToOpen(const FileTypeFilterList& filters, const Path& startFolder);
std::vector<Path> ChooseFilesToOpen(const FileTypeFilterList& filters, const Path& startFolder);
