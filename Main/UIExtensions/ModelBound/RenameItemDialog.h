// The dialog that renames one project item: a prompt, the item's current name in a field of at
// most 255 characters, OK and Cancel. Made when called and gone when it returns.
#pragma once

#include "Platform/MacTypes.h"

class CPersistentAlignment;

constexpr SInt16 kRenameItemDialogID = 2580;

// prompt (a Pascal string) null shows "New name :". True when OK renamed the item (with change
// notification), also to the name it had; false for Cancel or no item, the name unchanged.
bool RenameItemWithDialog(CPersistentAlignment* item, ConstStr255Param prompt = nullptr);
