// The application's file dialogs: choose a file name to save under, a folder, one file or several
// files to open. Each runs a Navigation-style dialog application-modally and returns Paths: an
// empty path (or list) when the user cancels or anything fails; no alert is shown and no
// exception leaves these functions. Open dialogs carry file type filters; the filter test decides
// which items the selected filter lists.
// Not supported: moving the platform dialog to the start folder (the platform dialog has no
// location control; StartLocationFor names the folder it would show).
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/UI/Navigation.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct FileTypeFilter {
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

Path ChooseSaveFile(const FileTypeFilterList& filters, const Path& startFolder, const std::string& defaultName);
Path ChooseFolder(const Path& startFolder);
Path ChooseFileToOpen(const FileTypeFilterList& filters, const Path& startFolder);
std::vector<Path> ChooseFilesToOpen(const FileTypeFilterList& filters, const Path& startFolder);
