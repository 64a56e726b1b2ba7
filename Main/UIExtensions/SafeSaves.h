// Saving files so that nothing is lost: an existing file is replaced only after its successor is
// completely written and synced beside it, and a project's save target is never deleted ahead of
// the save. Error codes are the platform's file-system results (-34 disk full, -54 permission,
// -120 missing folder, -36 other input/output failures).
#pragma once

#include "Main/UIExtensions/Path.h"

#include <cstdint>
#include <string>

// Writes the bytes to a temporary file in the target's folder, syncs it, and renames it over
// the target (which must be a regular file when it exists); type and creator are then set. On
// failure the old file is untouched and no temporary file is left.
OSErr WriteFileReplacing(const Path& path, const std::string& bytes, OSType type, OSType creator);

// The text of a notice window saved as a text file: 0, or the error code that was reported.
std::int32_t SaveNoticeTextToFile(const Path& path, const std::string& text, OSType creator);

// The default name a project is saved under: the window title with ".RWP" unless it already
// ends in ".RWP" or ".rwp".
std::string DefaultProjectSaveName(const std::string& windowTitle);

// Readies the file a project is saved to. An existing file is kept as it is (the save replaces
// it whole, atomically); a new one is created with the project type and creator. A file that
// appears between the check and the creation (-48) is a failure, not a success. Bad names (-37)
// and other failures are shown to the user; the code is returned and *spec names the file on
// success.
OSErr PrepareProjectSaveTarget(const Path& folder, const std::string& name, FSSpec* spec);
