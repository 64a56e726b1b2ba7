// The find bases dialog, project-window form (see the header).
#include "Main/Translation/Dialogs/FindSeqDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/Features/MotifLibrary.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/ProjectRecords/Dialogs/CNamingDialog.h"
#include "Main/Restriction/CRestEnzMgr.h"
#include "Main/Translation/ItemNameSearch.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

namespace {

constexpr std::int16_t kFindMode = 0, kFindInContigMode = 1, kSelectMode = 2;
constexpr SInt16 kAlsoInReferenceItem = 9, kReferenceNoteItem = 10;
constexpr std::int16_t kBaseAlertPlacement = 2;
// 'STR#' 4004 item 7 names the search that failed.
constexpr std::int16_t kSearchFailedList = 4004, kSearchFailedItem = 7;
// In the order of the radio buttons: entry 0 belongs to dialog item 6, entry 1 to item 7 and entry
// 2 to item 8. ReadSearchMode relies on this order, and BuildWindow repeats it when it turns a
// mode back into a button.
constexpr long kSearchModes[3] = {ItemSearch::kBasesTyped, ItemSearch::kBasesByPattern, ItemSearch::kBasesSharingAny};
constexpr SInt16 kFirstEnzymeItem = 4, kSecondEnzymeItem = 11;
constexpr std::int16_t kEnzymeAlertPlacement = 5;
constexpr std::int32_t kEnzymeNameLimit = 31;
constexpr long kAcceptCommand = 100;
// The last item of either enzyme menu asks for a name (MacRoman ellipsis).
constexpr const char* kOtherEnzymeItem = "Other\xC9";

} // namespace

// The returned reference is the storage itself: ReadSearchMode assigns through it, and
// FindBasesAgain reads the same value after the dialog is gone.
long& CurrentBaseSearchMode()
{
    static long mode = ItemSearch::kBasesByPattern;
    return mode;
}

std::string& SavedFirstBasePattern()
{
    static std::string pattern;
    return pattern;
}

std::string& SavedSecondBasePattern()
{
    static std::string pattern;
    return pattern;
}

std::int32_t& LastFindDialogKind()
{
    static std::int32_t kind = 0;
    return kind;
}

// Works on a copy of the saved pattern, cut to 255 letters and put in upper case, so the next
// dialog still shows the pattern as it was typed. Exceptions from the target pass to the caller
// here, unlike in CFindSeqDialog::Find.
bool FindBasesAgain(BaseFindTarget& target, WindowPtr targetWindow)
{
    std::string letters = SavedFirstBasePattern().substr(0, 255);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a letter above 127 would give where char is signed.
    for (char& letter : letters)
        letter = char(std::toupper(static_cast<unsigned char>(letter)));
    if (target.FindBases(ItemSearch::kFindNext, CurrentBaseSearchMode(), letters))
        return true;
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), CFindSeqDialog::kNothingFurtherOnAlert, targetWindow, kBaseAlertPlacement);
    (void)Alert(CFindSeqDialog::kNothingFurtherOnAlert, nullptr);
    return false;
}

// On failure the caller's string is left as it was. The name is turned into a Pascal string for
// the lookup, so at most 255 of its bytes are passed on.
bool EnzymeSiteLetters(const std::string& name, std::string* letters)
{
    const CRestEnzMgr* manager = CRestEnzMgr::ApplicationManager();
    if (!manager || name.empty())
        return false;
    Str255 pascal{};
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
    std::copy_n(name.begin(), pascal[0], pascal + 1);
    std::uint8_t codes[16] = {};
    std::int16_t length = 0;
    if (!manager->FindSiteByName(pascal, codes, &length))
        return false;
    // Indexed by a four-bit set of bases with A = 1, C = 2, G = 4 and T = 8. Code 5 is 1 + 4, A or
    // G, and gives R; code 15 holds all four and gives N. The order of the letters must not
    // change.
    static constexpr char kLetters[] = "-ACMGRSVTWYHKDBN";
    letters->clear();
    // Stops at 16, the size of the code buffer, whatever length was reported; the mask keeps the
    // index within the 16 letters.
    for (std::int16_t index = 0; index < length && index < 16; ++index)
        *letters += kLetters[codes[index] & 0x0F];
    return true;
}

std::string SelectionStatusText(std::int32_t selected, std::int32_t items)
{
    if (items == 0)
        return "(There is nothing in the current window to select!)";
    return "( " + std::to_string(selected) + " items selected out of " + std::to_string(items) + " )";
}

// Runs while the window is being built. A null menu means no pop-up, so in the find forms, where
// the second menu is never loaded, item 11 would get none.
CPane* CDLOGFindSeq::CreateUserItem(const Rect* rect, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    MenuHandle menu = item == kFirstEnzymeItem ? firstEnzymes_ : item == kSecondEnzymeItem ? secondEnzymes_ : nullptr;
    if (!menu)
        return nullptr;
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* popup = new CEnhancedPopupMenu;
    popup->InitPopupMenu(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v,
                         kSizeFixed, kSizeFixed, CEnhancedPopupMenu::kPullDown,
                         item == kFirstEnzymeItem ? kFirstEnzymeMenuID : kSecondEnzymeMenuID, menu);
    return popup;
}

// The window must go before the menus, since its pop-ups still refer to them. Either handle can be
// null: the second in the find forms, both when the dialog was never initialised.
CFindSeqDialog::~CFindSeqDialog()
{
    // The enzyme pop-ups show the menus without owning them.
    DeleteDialogWindowFirst(window_, this);
    if (firstEnzymes_)
        DisposeMenu(firstEnzymes_);
    if (secondEnzymes_)
        DisposeMenu(secondEnzymes_);
}

// Needs mode_ set beforehand, because it decides which menus and fields are looked for. The menus
// are loaded before the window is made: the window's constructor creates the pop-ups and needs the
// handles by then.
void CFindSeqDialog::BuildWindow(SInt16 dialogID, WindowPtr targetWindow)
{
    HiliteMenu(0);
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), dialogID, targetWindow, kPlaceOverTarget);
    firstEnzymes_ = GetMenu(kFirstEnzymeMenuID);
    if (mode_ == kSelectMode)
        secondEnzymes_ = GetMenu(kSecondEnzymeMenuID);
    window_ = new CDLOGFindSeq(dialogID, this, firstEnzymes_, secondEnzymes_);
    first_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(3));
    second_ = mode_ == kSelectMode ? dynamic_cast<CDialogText*>(window_->FindSubviewByID(10)) : nullptr;
    status_ = mode_ == kSelectMode ? dynamic_cast<CEditText*>(window_->FindSubviewByID(12)) : nullptr;
    for (int index = 0; index < 3; ++index)
        radios_[index] = dynamic_cast<CRadioControl*>(window_->FindSubviewByID(6 + index));
    // Only the pattern fields are required. The status line, the radio buttons and the reference
    // switch may be missing, and are tested for null wherever they are used.
    if (!first_ || (mode_ == kSelectMode && !second_)) {
        delete window_;
        // The destructor hands window_ to DeleteDialogWindowFirst, so it must not still point to
        // the window deleted here.
        window_ = nullptr;
        throw CException(-108);
    }
    first_->SetTextPtr(SavedFirstBasePattern().data(), long(SavedFirstBasePattern().size()));
    if (second_)
        second_->SetTextPtr(SavedSecondBasePattern().data(), long(SavedSecondBasePattern().size()));
    const long mode = CurrentBaseSearchMode();
    // The reverse of kSearchModes. Any value that is neither of the first two picks the third
    // button, in line with the fallback in ReadSearchMode.
    const int chosen = mode == ItemSearch::kBasesTyped ? 0 : mode == ItemSearch::kBasesByPattern ? 1 : 2;
    if (radios_[chosen])
        radios_[chosen]->SetValue(1);
    if (status_) {
        status_->SetFontNumber(3);
        status_->SetFontSize(9);
    }
    if (mode_ == kFindInContigMode) {
        alsoInReference_ = dynamic_cast<CCheckBox*>(window_->FindSubviewByID(kAlsoInReferenceItem));
        if (alsoInReference_)
            alsoInReference_->SetValue(LegacyPreferenceRecord().findAlsoInReference ? 1 : 0);
        if (auto* note = dynamic_cast<CEditText*>(window_->FindSubviewByID(kReferenceNoteItem))) {
            note->SetFontNumber(1);
            note->SetFontSize(9);
        }
    }
    // Returns at once in the find forms, which have neither a status line nor a select target.
    FillStatus();
    SetRememberedTarget(first_);
}

void CFindSeqDialog::InitFindSeqDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, std::int16_t mode,
                                       WindowPtr targetWindow)
{
    // Checked before anything is set up, so a refused mode leaves the dialog untouched. This
    // overload sets target_ and the other one findTarget_; HandleCommand and Find test these
    // pointers to know whether they have a window to work on.
    if (mode != kSelectMode)
        throw CException(-108);
    InitDialogDirector(supervisor);
    target_ = target;
    mode_ = mode;
    BuildWindow(kAddToSelectionDialogID, targetWindow);
}

void CFindSeqDialog::InitFindSeqDialog(CDirectorOwner* supervisor, BaseFindTarget* target, std::int16_t mode,
                                       WindowPtr targetWindow)
{
    if (mode != kFindMode && mode != kFindInContigMode)
        throw CException(-108);
    InitDialogDirector(supervisor);
    findTarget_ = target;
    // Has to come before BuildWindow, which would otherwise see the default mode 2 and ask for a
    // second pattern field.
    mode_ = mode;
    BuildWindow(mode == kFindMode ? kFindBasesDialogID : kFindBasesInContigDialogID, targetWindow);
}

long CFindSeqDialog::RunDialog()
{
    // Must stay a named object: its lifetime spans the whole modal run, and its destructor also
    // runs if RunModal throws.
    const WindowBoxesWhileFinding boxes(window_);
    return RunModal(mode_ == kSelectMode ? kSelectCommand : kFindNextCommand);
}

std::string CFindSeqDialog::GetStatusText() const { return status_ ? status_->GetTextAsString() : std::string(); }

// Asks the target for the number of items first and for the number selected only when there are
// any. The criteria and texts are blank because both requests just count.
void CFindSeqDialog::FillStatus()
{
    if (!status_ || !target_)
        return;
    // The counts travel as 16-bit numbers.
    const std::int16_t items = std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountItems, 0, {}, 0, {}));
    const std::int16_t selected =
        items != 0 ? std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountSelected, 0, {}, 0, {})) : 0;
    const std::string text = SelectionStatusText(selected, items);
    status_->SetTextPtr(text.data(), long(text.size()));
    status_->InvalidateFrame();
}

// The first button found on wins. With none on, the mode becomes the third one, so the search mode
// always ends up as an entry of kSearchModes.
void CFindSeqDialog::ReadSearchMode()
{
    for (int index = 0; index < 3; ++index)
        if (radios_[index] && radios_[index]->GetValue() != 0) {
            CurrentBaseSearchMode() = kSearchModes[index];
            return;
        }
    CurrentBaseSearchMode() = ItemSearch::kBasesSharingAny;
}

void CFindSeqDialog::HandleCommand(long command)
{
    // Done for every command, before any dispatch, so that a search or selection uses the buttons
    // as they stand now. Without any radio button the call is skipped, as the fallback would
    // overwrite the stored mode.
    if (radios_[0] || radios_[1] || radios_[2])
        ReadSearchMode();
    // Enzyme choices arrive as negative numbers computed from menu and item, which no case below
    // could name, so they are taken out first.
    if (TakeEnzymeChoice(command))
        return;
    long action = 0;
    switch (command) {
    case kDeselectCommand:
        action = ItemSelectTarget::kDeselect;
        break;
    case kSelectCommand:
        action = ItemSelectTarget::kSelect;
        break;
    case kSelectNoneCommand:
        action = ItemSelectTarget::kSelectNone;
        break;
    case 15610:
    case 15611:
    case 15612:
        return; // a search mode button: the mode was read above
    case kFindCommand:
    case kFindNextCommand:
        Find(command);
        return;
    case kReverseComplementCommand:
        ReverseComplementTarget();
        return;
    case kAlsoInReferenceCommand: {
        // The box turned itself over with the click; the stored switch follows it.
        bool& alsoInReference = LegacyPreferenceRecord().findAlsoInReference;
        alsoInReference = !alsoInReference;
        if (alsoInReference_)
            alsoInReference_->SetValue(alsoInReference ? 1 : 0);
        return;
    }
    default:
        CDialogDirector::HandleCommand(command);
        return;
    }
    // A select target implies mode 2, for which BuildWindow has made sure of the second field;
    // that is why second_ is used without a test. Both patterns are matched in the same mode, each
    // cut to 255 letters.
    if (target_) {
        const long mode = CurrentBaseSearchMode();
        (void)target_->SelectMatching(action, mode, first_->GetTextAsString().substr(0, 255), mode,
                                      second_->GetTextAsString().substr(0, 255));
    }
    // Counted again after each action, so the line shows what the window really has selected and
    // not what was asked for.
    FillStatus();
}

// True means the command is used up, even when the user cancelled or the enzyme was unknown;
// HandleCommand then passes it no further.
bool CFindSeqDialog::TakeEnzymeChoice(long command)
{
    if (command >= 0)
        return false;
    // The menu is in the high 16 bits of the negated command and the item in the low 16. Item 4 of
    // menu 3800 arrives as -249036804; negated, that is 3800 * 65536 + 4, which splits into 3800
    // and 4.
    const short menuID = short((-command) >> 16), item = short((-command) & 0xFFFF);
    MenuHandle menu = menuID == kFirstEnzymeMenuID ? firstEnzymes_ : menuID == kSecondEnzymeMenuID ? secondEnzymes_ : nullptr;
    CDialogText* field = menuID == kFirstEnzymeMenuID ? first_ : second_;
    // Turns away negative commands of other menus, and the second menu in a form that has no
    // second field.
    if (!menu || !field)
        return false;
    Str255 text{};
    GetMenuItemText(menu, item, text);
    std::string name(reinterpret_cast<const char*>(text + 1), text[0]);
    // Recognised by its text and not by its position, so the menu can grow without a change here.
    // The text must match the menu resource byte for byte.
    if (name == kOtherEnzymeItem) {
        CNamingDialog naming;
        const unsigned char empty[1] = {0};
        naming.InitNamingDialog(gApplication, window_, "Enzyme Name", empty, kEnzymeNameLimit, 0);
        if (naming.RunModal(kAcceptCommand) != kAcceptCommand || !CRestEnzMgr::ApplicationManager())
            return true;
        name = naming.GetEnteredString();
    }
    std::string site;
    // An unknown name leaves the pattern field as it was; the alert is the only effect.
    if (!EnzymeSiteLetters(name, &site)) {
        PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kUnknownEnzymeAlert, window_ ? window_->GetMacWindow() : nullptr,
                               kEnzymeAlertPlacement);
        (void)Alert(kUnknownEnzymeAlert, nullptr);
        return true;
    }
    // The site replaces the whole pattern and is left selected, so typing replaces it in turn.
    // Making the field the target also means that Reverse Complement, which looks at gTarget, will
    // act on this field.
    field->SetTextPtr(site.data(), long(site.size()));
    field->SelectAll(true);
    field->BecomeTarget(true);
    field->InvalidateFrame();
    return true;
}

void CFindSeqDialog::ReverseComplementTarget()
{
    // The extra test of second_ matters in the find forms: there second_ is null, and a null
    // gTarget would otherwise compare equal to it. With the typing anywhere else nothing is
    // changed.
    CDialogText* field = gTarget == first_ ? first_ : gTarget == second_ && second_ ? second_ : nullptr;
    if (!field)
        return;
    const std::string turned = ReverseComplementLetters(field->GetTextAsString());
    field->SetTextPtr(turned.data(), long(turned.size()));
    field->SelectAll(true);
    field->InvalidateFrame();
}

// Ends in one of three ways: found, with nothing to say; not found, with an alert that depends on
// the command; or failed, with the exception reported. No path dismisses the dialog, so the user
// can go on searching.
void CFindSeqDialog::Find(long command)
{
    if (!findTarget_)
        return;
    const long kind = command == kFindCommand ? ItemSearch::kFindFromStart : ItemSearch::kFindNext;
    bool found = false;
    try {
        found = findTarget_->FindBases(kind, CurrentBaseSearchMode(), first_->GetTextAsString().substr(0, 255));
    } catch (const std::exception& failure) {
        (void)ReportException(&failure, kSearchFailedList, kSearchFailedItem);
        return;
    }
    if (found)
        return;
    const SInt16 alert = command == kFindCommand ? kNothingFoundAlert : kNothingFurtherOnAlert;
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), alert, window_ ? window_->GetMacWindow() : nullptr, kBaseAlertPlacement);
    (void)Alert(alert, nullptr);
}

// Saves the patterns before the base class acts and without looking at the command, so they are
// kept even when the dialog is dismissed without a search.
bool CFindSeqDialog::SetDismissCommand(long command, bool validate)
{
    SavedFirstBasePattern() = first_ ? first_->GetTextAsString() : std::string();
    // The sequence-window form has no second field and leaves the project window's one alone.
    if (mode_ == kSelectMode)
        SavedSecondBasePattern() = second_ ? second_->GetTextAsString() : std::string();
    return CDialogDirector::SetDismissCommand(command, validate);
}
