// Small helpers over the file system that several commands share: file names cleaned and
// shortened to the file system's 31 characters, known document extensions, lists of
// FSSpec records and Navigation type lists in movable blocks, a folder's items by index, and
// opening a file with the right Finder type and creator.
#pragma once

#include "Main/UIExtensions/Path.h"
#include "Platform/Files.h"
#include "Platform/MacMemory.h"

#include <cstdio>
#include <string>

// The creator of the application's own documents: the bytes A4 47 45 4C.
inline constexpr OSType kApplicationCreator = FOUR_CHAR_CODE("\xA4" "GEL");
inline constexpr OSType kTextCreator = FOUR_CHAR_CODE("ttxt");

inline constexpr std::int32_t kOpenForReadingFailed = 10003;
inline constexpr std::int32_t kOpenForWritingFailed = 10004;

// The first name length that is too long for the file system.
constexpr std::int32_t MaxFileNameLength() { return 32; }

std::string ReplaceColons(const std::string& name);
void ReplaceSlashes(std::string& name);
// Without its "." and extension when the extension, in lower case, is a known document
// extension; otherwise the whole name.
std::string StripKnownExtension(const std::string& name);
// Position (from 1) of the last "." of a Pascal name, 0 when there is none.
std::int32_t FindLastDot(ConstStr255Param name);
// Names of 32 characters or more are cut to 31, keeping an extension.
void ShortenFileName(Str255 name);

// A block of a 32-bit count and that many 70-byte FSSpec records. False when it cannot grow.
bool AppendToSpecificationList(Handle list, SInt16 volume, SInt32 folderId, ConstStr255Param name);
std::int32_t SpecificationListCount(Handle list);
FSSpec SpecificationListEntry(Handle list, std::int32_t index);

// A block in the 'open' resource format: signature, reserved word, count, types. Without types
// and with an id of 128 or more, the application's own 'open' resource of that id (detached,
// signature replaced); otherwise null when there are no types.
Handle MakeNavTypeList(OSType signature, std::int16_t count, const OSType* types, std::int16_t openResourceId);

struct FolderItemInfo {
    FSSpec location{};
    OSType creator = 0;
    OSType type = 0;
    std::int64_t modificationDate = 0; // seconds since 1970
    std::uint64_t dataLength = 0;
    bool isFolder = false;
    std::uint32_t creationDate = 0;   // seconds since 1904, UTC
    std::uint64_t resourceLength = 0; // the resource part, 0 when none
    std::uint8_t finderInfo[16] = {}; // as stored
    std::int32_t folderId = 0;        // folders only: the id their items have as parent
};
// The index-th item (from 1, in name order) of the folder the location designates (volume and
// folder id, empty name): -43 for an index below 1 or past the last item.
OSErr GetFolderItemInfo(const FSSpec& folder, std::int32_t index, FolderItemInfo* info);

// The platform's save dialog with 'STR#' 1500 entry 1 as prompt and the name, every ":" made "_",
// as default (cut to 31 characters by that dialog). True when a file was chosen.
bool LegacySaveFilePrompt(FSSpec* spec, const std::string& name);

// Opens with the standard library's modes; "a", "w" or "+" write. Reading: 0 or 10003. Writing:
// 10004 when it cannot be opened, else the type is set and the creator (textCreator for 'TEXT'
// files, the application's own otherwise), and 0.
std::int32_t OpenFileWithType(const Path& path, OSType fileType, const char* mode, std::FILE** file,
                              OSType textCreator = kTextCreator);
