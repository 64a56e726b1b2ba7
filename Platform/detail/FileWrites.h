// Internal to Platform: making folders, and replacing a whole file so that a crash leaves the old
// bytes or the new, never a mix. Not for use outside Platform/.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace Platform::detail {

// Makes an absolute folder path and every missing folder above it, each private to the user.
// Answers 0, or the errno of the first folder that could not be made.
int makeDirectories(const std::string& path);

// Makes what has changed in a folder's entries (creations, renames, removals) durable. Answers 0,
// also when the folder is gone or its file system cannot sync folders, else the errno.
int syncDirectory(const std::string& path);

// Writes bytes to a temporary file beside path, syncs it, renames it over path and syncs the
// folder so that the rename itself is durable. Answers 0, or the errno of the step that failed
// (the temporary file is then removed and path is untouched). Each call writes its own
// temporary file, so concurrent callers (threads or processes) never mix their bytes: the file
// ends as one caller's whole content. Serialising read-modify-write is the caller's business.
int replaceFile(const std::string& path, std::string_view bytes, mode_t mode);

}  // namespace Platform::detail
