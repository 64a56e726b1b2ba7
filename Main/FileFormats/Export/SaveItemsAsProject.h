// The project writer of the export commands: a new project file that holds copies of chosen items.
#pragma once

#include "Platform/Files.h"

#include <cstdint>

class CAlignmentList;
class CPersistentAlignment;

// Replaces the target by a new project file holding a copy of the item or, without one, copies of
// the selection's items in order, together with the ambiguity set of the items' project and the
// current project's assembly parameters. The file gets the type of the version ('§4Pr' for 1, '§5Pr'
// for 2, '§6Pr' otherwise; first byte 0xA4) and the application's creator. The file is written
// beside the target and renamed over it, so a failure leaves the old target as it was. Failures
// are reported to the user here and answered false; nothing is thrown.
//
// Not supported: older store layouts (every version is written in the current layout, only the
// type differs).
bool SaveItemsAsProject(const FSSpec& target, std::int32_t version, CPersistentAlignment* item,
                        const CAlignmentList* selection);

// The file type of a project file of the version.
std::uint32_t ProjectFileTypeForVersion(std::int32_t version);
