/*
 * Runs a modal dialog on one item: the prompt and the item's present name go into the dialog's
 * panes, and only after OK is the field's text handed to the item's Rename. Every early return
 * comes before that call and leaves the item as it was, and the unique_ptr deletes the director on
 * each path.
 */
#include "Main/UIExtensions/ModelBound/RenameItemDialog.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"
#include "Platform/PascalStrings.h"

#include <memory>
#include <string>

namespace {

constexpr long kOK = 100;
constexpr std::int32_t kPromptItem = 3, kNameItem = 4;
constexpr std::int32_t kLongestName = 255;

} // namespace

bool RenameItemWithDialog(CPersistentAlignment* item, ConstStr255Param prompt)
{
    if (!item)
        return false;
    auto director = std::make_unique<CDLOGDirector>(kRenameItemDialogID, gApplication);
    CDialog* dialog = director->GetDialog();
    const std::string promptText = prompt ? PascalToString(prompt) : std::string("New name :");
    // A dialog without a text pane under this ID merely goes without its prompt; a missing name
    // field ends the call with false.
    if (auto* text = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(kPromptItem)))
        text->SetTextPtr(promptText.data(), long(promptText.size()));
    auto* field = dynamic_cast<CDialogText*>(dialog->FindSubviewByID(kNameItem));
    if (!field)
        return false;
    field->SetConstraints(false, kLongestName);
    const std::string name = item->GetName().substr(0, kLongestName);
    field->SetTextPtr(name.data(), long(name.size()));
    if (director->RunModal(kOK) != kOK)
        return false;
    // The field refuses typing past its limit, but a paste can still bring more.
    item->Rename(field->GetTextAsString().substr(0, kLongestName), true);
    return true;
}
