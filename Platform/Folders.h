// Standard folders, mapped onto the XDG base and user directories:
//
//   kPreferencesFolderType        $XDG_CONFIG_HOME, else ~/.config
//   kApplicationSupportFolderType $XDG_DATA_HOME, else ~/.local/share
//   kCachedDataFolderType         $XDG_CACHE_HOME, else ~/.cache
//   kTemporaryFolderType,
//   kChewableItemsFolderType      $TMPDIR, else /tmp
//   kDocumentsFolderType          XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
//   kDesktopFolderType            XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
//   kCurrentUserFolderType        $HOME
//   kTrashFolderType              the data folder's Trash/files
//
// The domain or volume argument is accepted and not used: there is one user. A folder that does
// not exist answers fnfErr unless createFolder asks for it to be made (with its parents).
#pragma once

#include "Platform/Files.h"

#include <optional>
#include <string>

constexpr SInt16 kOnSystemDisk = -32768;
constexpr SInt16 kOnAppropriateDisk = -32767;
constexpr SInt16 kUserDomain = -32763;
constexpr SInt16 kLocalDomain = -32765;
constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;

constexpr OSType kPreferencesFolderType = FOUR_CHAR_CODE("pref");
constexpr OSType kApplicationSupportFolderType = FOUR_CHAR_CODE("asup");
constexpr OSType kCachedDataFolderType = FOUR_CHAR_CODE("cach");
constexpr OSType kTemporaryFolderType = FOUR_CHAR_CODE("temp");
constexpr OSType kChewableItemsFolderType = FOUR_CHAR_CODE("flnt");
constexpr OSType kDocumentsFolderType = FOUR_CHAR_CODE("docs");
constexpr OSType kDesktopFolderType = FOUR_CHAR_CODE("desk");
constexpr OSType kCurrentUserFolderType = FOUR_CHAR_CODE("cusr");
constexpr OSType kTrashFolderType = FOUR_CHAR_CODE("trsh");

OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

namespace Platform {
// The POSIX path a folder type maps to (whether or not it exists); nothing for unknown types.
std::optional<std::string> StandardFolderPath(OSType folderType);
}  // namespace Platform
