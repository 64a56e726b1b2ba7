// The select items dialog (see the header).
#include "Main/Translation/Dialogs/FindFragsDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CWindow.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/LegacyPreferences.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DateUtilities.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/DateTimeUtils.h"
#include "Platform/UI/Dialogs.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/TextEdit.h"

#include <cstring>

namespace {

// Builds a dialog from a resource and turns its buttons into SelectMatching calls on a target. The
// type given to InitFindFragsDialog picks an entry in SelectItemsTypeFor, which sets the title,
// the criterion codes and whether the window takes its date form. The window makes its own text
// field and phrase menu as its items are created; the director then finds the items by ID. On each
// command HandleCommand stores the check box in the preferences, and for a selection command it
// then calls the target and refreshes the counts. InitFindFragsDialog must succeed before
// RunDialog is called.
constexpr long kDateType = 15545;
constexpr SInt16 kTextItem = 3;
constexpr SInt16 kPhraseMenuItem = 6;
constexpr std::int16_t kOverDialogPlacement = 5;

void SetPascal(const std::string& text, Str255 out)
{
    // The length byte of a Pascal string holds at most 255, so a text of 300 characters keeps its
    // first 255.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

} // namespace

std::string ShortDateText(UInt32 seconds)
{
    DateTimeRec date{};
    SecondsToDate(seconds, &date);
    // Numbers carry no leading zeros and the order is fixed, so the seventh of March begins 3/7/.
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

// The date field: centred, without a length limit, showing a date.
class CDateText : public CDialogText {
public:
    CDateText(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, std::int32_t h, std::int32_t v,
              UInt32 seconds);
};

CDateText::CDateText(CView* enclosure, CBureaucrat* supervisor, const Rect& rect, std::int32_t h, std::int32_t v,
                     UInt32 seconds)
{
    InitDialogText(enclosure, supervisor, SInt16(rect.right - rect.left), SInt16(rect.bottom - rect.top), h, v,
                   kSizeFixed, kSizeFixed, -1);
    SetJustification(teCenter);
    Str255 text{};
    SetPascal(ShortDateText(seconds), text);
    SetTextString(text);
}

// The window judges by its own criterion because its items are created before the director has its
// window pointer.
bool CDLOGFindFrags::DateForm() const { return criterion_ == FOUR_CHAR_CODE("When"); }

CPane* CDLOGFindFrags::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    if (GetCurrentItem() != kTextItem)
        return nullptr;
    // The other forms keep the base class's field with the resource's text. The date form ignores
    // that text and starts with today's date.
    if (!DateForm())
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    UInt32 now = 0;
    GetDateTime(&now);
    auto* field = new CDateText(enclosure, this, *rect, h, v, now);
    applyEditFont(field);
    return field;
}

CPane* CDLOGFindFrags::CreateUserItem(const Rect* rect, CView* enclosure)
{
    // Without a loaded phrase menu no pop-up is made, and dates can still be typed.
    if (GetCurrentItem() != kPhraseMenuItem || !DateForm() || !phrases_)
        return nullptr;
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    auto* menu = new CTinyPopUpMenu;
    menu->InitTinyPopUpMenu(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v,
                            kSizeFixed, kSizeFixed, CEnhancedPopupMenu::kPullDown, kDatePhraseMenuID, phrases_);
    return menu;
}

SelectItemsType SelectItemsTypeFor(long type)
{
    switch (type) {
    case 15540:
        return {FOUR_CHAR_CODE("NAME"), FOUR_CHAR_CODE("Name"), "All Items Whose Names Contain"};
    case 15541:
        return {FOUR_CHAR_CODE("CMMT"), FOUR_CHAR_CODE("Cmmt"), "All Items Whose Comments Contain"};
    case 15542:
        return {FOUR_CHAR_CODE("LABL"), FOUR_CHAR_CODE("Labl"), "All Items Whose Labels Contain"};
    case 15543:
        return {FOUR_CHAR_CODE("CHLD"), FOUR_CHAR_CODE("Chld"), "All Items That Contain A Fragment Named"};
    case 15544:
        return {FOUR_CHAR_CODE("CNAM"), FOUR_CHAR_CODE("cNam"), "All Items That Contain A Fragment Name Containing"};
    case kDateType:
        // Both codes are the same, so the case preference cannot change a date search, and
        // DateForm can recognise the form by this code.
        return {FOUR_CHAR_CODE("When"), FOUR_CHAR_CODE("When"), "All Items Edited On"};
    default:
        // An unknown type gives an entry of zeros, which InitFindFragsDialog refuses.
        return {};
    }
}

// Returns a reference into the preferences record, so assigning to the result changes the stored
// setting directly.
bool& SelectItemsCaseSensitive() { return LegacyPreferenceRecord().selectItemsCaseSensitive; }

bool& SelectItemsAllDaysSince() { return LegacyPreferenceRecord().selectItemsAllDaysSince; }

CFindFragsDialog::~CFindFragsDialog()
{
    // The phrase pop-up uses the menu without owning it.
    DeleteDialogWindowFirst(window_, this);
    // Set only in the date form, and disposed of only after the window is gone.
    if (phrases_)
        DisposeMenu(phrases_);
}

void CFindFragsDialog::InitFindFragsDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, long type,
                                           WindowPtr targetWindow)
{
    type_ = SelectItemsTypeFor(type);
    // Checked before anything is built, so a bad type leaves no window or menu behind.
    if (type_.criterion == 0)
        throw CException(-108);
    dateForm_ = type == kDateType;
    InitDialogDirector(supervisor);
    target_ = target;
    HiliteMenu(0);
    // The position must be settled before the window is created from this resource.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kSelectItemsDialogID, targetWindow, kPlaceOverTarget);
    // Loaded before the window, whose CreateUserItem needs the menu while the items are being
    // made.
    if (dateForm_)
        phrases_ = GetMenu(kDatePhraseMenuID);
    window_ = new CDLOGFindFrags(kSelectItemsDialogID, this, type_.criterion, phrases_);
    // Each cast gives null when the item is absent or of another class. Only the text field is
    // required; the status text and the check box are tested before use.
    text_ = dynamic_cast<CDialogText*>(window_->FindSubviewByID(kTextItem));
    status_ = dynamic_cast<CEditText*>(window_->FindSubviewByID(4));
    caseBox_ = dynamic_cast<CCheckBox*>(window_->FindSubviewByID(5));
    phraseMenu_ = dynamic_cast<CTinyPopUpMenu*>(window_->FindSubviewByID(kPhraseMenuItem));
    if (!text_) {
        // The pointer is cleared as well, so the destructor does not delete the window again; it
        // still disposes of the phrase menu.
        delete window_;
        window_ = nullptr;
        throw CException(-108);
    }
    Str255 title{};
    const std::size_t length = std::strlen(type_.title);
    title[0] = static_cast<unsigned char>(length);
    std::memcpy(title + 1, type_.title, length);
    window_->SetTitle(title);
    if (status_) {
        status_->SetFontNumber(3);
        status_->SetFontSize(9);
    }
    if (caseBox_) {
        // One check box serves two settings: the date form renames it and ties it to the
        // all-days-since preference, the other forms to case sensitivity.
        if (dateForm_) {
            Str255 title{};
            SetPascal("And All Days Since", title);
            caseBox_->SetTitle(title);
        }
        caseBox_->SetValue((dateForm_ ? SelectItemsAllDaysSince() : SelectItemsCaseSensitive()) ? 1 : 0);
    }
    FillStatus();
    SetRememberedTarget(text_);
}

long CFindFragsDialog::RunDialog()
{
    const WindowBoxesWhileFinding boxes(window_);
    return RunModal(CFindSeqDialog::kSelectCommand);
}

std::string CFindFragsDialog::GetStatusText() const { return status_ ? status_->GetTextAsString() : std::string(); }

void CFindFragsDialog::FillStatus()
{
    if (!status_ || !target_)
        return;
    const std::int16_t items = std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountItems, 0, {}, 0, {}));
    // The selected count is asked for only when there are items; otherwise it is 0.
    const std::int16_t selected =
        items != 0 ? std::int16_t(target_->SelectMatching(ItemSelectTarget::kCountSelected, 0, {}, 0, {})) : 0;
    const std::string text = SelectionStatusText(selected, items);
    status_->SetTextPtr(text.data(), long(text.size()));
    status_->InvalidateFrame();
}

void CFindFragsDialog::HandleCommand(long command)
{
    // Stored before the command is examined, so the criterion chosen below reflects the box as it
    // now stands.
    if (caseBox_)
        (dateForm_ ? SelectItemsAllDaysSince() : SelectItemsCaseSensitive()) = caseBox_->GetValue() != 0;
    // A phrase chosen from the date menu (an own menu's command: minus menu and item) goes into the
    // field, to be read when the user selects.
    if (dateForm_ && phrases_ && command < 0 && (-command) >> 16 == kDatePhraseMenuID) {
        Str255 phrase{};
        // The menu sits in the high 16 bits and the item in the low 16: for menu M and item 3,
        // -command is M * 65536 + 3.
        GetMenuItemText(phrases_, short((-command) & 0xFFFF), phrase);
        text_->SetTextString(phrase);
        // Leaves the phrase selected, so typing replaces it.
        text_->SelectAll(true);
        return;
    }
    long action = 0;
    switch (command) {
    case CFindSeqDialog::kSelectCommand:
    case CFindSeqDialog::kDeselectCommand:
        // An unreadable date stops here, with selection and counts unchanged. Select None does not
        // use the text, so it skips this test.
        if (dateForm_ && !DateReadable())
            return;
        action = command == CFindSeqDialog::kSelectCommand ? ItemSelectTarget::kSelect : ItemSelectTarget::kDeselect;
        break;
    case CFindSeqDialog::kSelectNoneCommand:
        action = ItemSelectTarget::kSelectNone;
        break;
    case kCaseSensitiveCommand:
        return; // the box's state was stored above
    default:
        CDialogDirector::HandleCommand(command);
        return;
    }
    long criterion = SelectItemsCaseSensitive() ? type_.caseSensitiveCriterion : type_.criterion;
    // The all-days-since setting outlasts the dialog, so the form is tested too; otherwise a name
    // search could be sent as a date search. With type 15545 the code is 'Aftr' when the box is on
    // and 'When' when it is off.
    if (dateForm_ && SelectItemsAllDaysSince())
        criterion = FOUR_CHAR_CODE("Aftr");
    // The cut at 255 matches SetPascal, so the target receives the same text that DateReadable
    // tested.
    if (target_)
        (void)target_->SelectMatching(action, criterion, text_->GetTextAsString().substr(0, 255), 0, {});
    FillStatus();
}

bool CFindFragsDialog::DateReadable()
{
    Str255 text{};
    SetPascal(text_->GetTextAsString(), text);
    // Only whether the text can be read matters here, so no results are taken; the target is given
    // the text itself.
    if (ParseRelativeDate(text, nullptr, nullptr))
        return true;
    UInt32 now = 0;
    GetDateTime(&now);
    Str255 today{};
    SetPascal(ShortDateText(now), today);
    const unsigned char empty[1] = {0};
    // Today's date fills the alert's first placeholder, in the form the field starts with. The
    // other three are emptied so that no earlier text shows.
    ParamText(today, empty, empty, empty);
    // Comes before Alert, which takes its position from the resource.
    PositionDialogResource(FOUR_CHAR_CODE("ALRT"), kUnreadableDateAlert, window_ ? window_->GetMacWindow() : nullptr,
                           kOverDialogPlacement);
    (void)Alert(kUnreadableDateAlert, nullptr);
    return false;
}
