// The project window's find dialogs, in its item pane (see ItemPaneFinds.h), and Find Again
// (15575), which finds the next item with the name last searched for.
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CGelApp.h"
#include "Main/Application/CProjectGelsDoc.h"
#include "Main/Application/ProjectViews/ItemPaneFinds.h"
#include "Main/Framework/CWindow.h"
#include "Main/Translation/Dialogs/FindItemDialog.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"

#include <exception>

namespace ProjectWindowCommands {

namespace {

// Gives null for a document without a window rather than calling through a null window pointer.
WindowPtr ProjectWindowOf(CProjectGelsDoc& document)
{
    return document.GetWindow() ? document.GetWindow()->GetMacWindow() : nullptr;
}

} // namespace

void ShowFindDialog(CProjectGelsDoc& document)
{
    (void)RunItemPaneFind(gApplication, document.GetItemPane(), kFindItemCommand, ProjectWindowOf(document));
}

// Opens no text dialog of its own: the text comes from LastFindItemText, and the alert shows only
// when there is text and FindItemByName returns false.
void FindItemAgain(CProjectGelsDoc& document)
{
    constexpr std::int16_t kOverTheWindow = 2;
    try {
        // Cut to 255 bytes, the most a Pascal string's length byte can count, so a 300-byte text
        // is searched for by its first 255.
        const std::string text = LastFindItemText().substr(0, 255);
        // The empty test comes first, so without an earlier search text no search runs and no
        // alert shows.
        if (text.empty() || document.FindItemByName(ItemSearch::kFindNext, ItemSearch::kNameIgnoringCase, text))
            return;
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kNothingFurtherOnAlert, ProjectWindowOf(document), kOverTheWindow);
        (void)Alert(kNothingFurtherOnAlert, nullptr);
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4004, 7);
    }
}

// The same condition FindItemAgain needs to get past its early return.
bool CanFindItemAgain() { return !LastFindItemText().empty(); }

void ShowFindSequenceDialog(CProjectGelsDoc& document)
{
    (void)RunItemPaneFind(gApplication, document.GetItemPane(), kFindSequenceCommand, ProjectWindowOf(document));
}

void ShowSelectItemsDialog(CProjectGelsDoc& document, long type)
{
    // Failures end here in a report, while in the two other dialog commands an exception passes on
    // to the caller.
    try {
        (void)RunItemPaneFind(gApplication, document.GetItemPane(), type, ProjectWindowOf(document));
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, 4002, 21);
    }
}

} // namespace ProjectWindowCommands
