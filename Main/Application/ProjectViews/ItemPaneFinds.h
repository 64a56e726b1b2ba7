// The find dialogs of a window that shows an item pane (the project window, a refrigerator's
// window): Find (15555) selects the item whose name the user types, Find Sequence (15554) adds the
// items holding the typed bases to the selection or takes them out, and the select items dialogs
// (15540 to 15545) select by name, comment, label, a fragment's name or the day of the last edit.
// Every one of them searches the pane's items.
#pragma once

#include "Platform/UI/Windows.h"

class CDirectorOwner;
class CFinderPane;

constexpr long kFindItemCommand = 15555;
constexpr long kFindSequenceCommand = 15554;
constexpr long kFirstSelectItemsCommand = 15540, kLastSelectItemsCommand = 15545;

// Runs the dialog of that command modally over the window; false for any other command.
bool RunItemPaneFind(CDirectorOwner* supervisor, CFinderPane* pane, long command, WindowPtr window);
