// The highlighter settings dialog: its fields, the colour swatch, the number fields that take only
// digits, the bound that can never stay out of range, and saving the settings on OK.
#include "Main/Features/Dialogs/HighlighterSettingsDialog.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Main/UIExtensions/WindowPlacement.h"
#include "Platform/Events.h"
#include "Platform/UI/ColorPicker.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <vector>

namespace {

// Edits the stored HighlighterSettings in a modal dialog and announces the change. The director's
// constructor has the dialog create its controls, checks that they exist and fills them from the
// preferences. While the user types, the key filter drops unwanted characters and OnSourceChanged
// puts back the last good bound when a text is out of range. Command 100 validates, gathers the
// controls into a settings value, stores it and then sends kHighlighterChangedCommand to the
// application's directors. SendCommandToAllDirectors can be used without the dialog.
constexpr SInt16 kApplyItem = 3, kMatchItem = 5, kColorItem = 7, kAmbiguousItem = 9, kUnambiguousItem = 10,
                 kConfidenceItem = 11, kLowerItem = 12, kLowerArrows = 13, kUpperItem = 15, kUpperArrows = 16,
                 kRadioFrame = 17, kOverridesItem = 19, kSubordinateItem = 20;
constexpr std::int32_t kLowestBound = 1, kHighestBound = 100;

} // namespace

// Works in two passes: the pointers are copied first, so that a handler which opens or closes
// windows does not disturb the walk, and the commands go out from the copy. Without an application
// or a director list it does nothing.
void SendCommandToAllDirectors(long command)
{
    if (!gApplication || !gApplication->GetDirectors())
        return;
    // A window may close while it redraws: each is looked up again before it is told.
    std::vector<CDirector*> each;
    CPtrArrayIterator<CDirector> walk(gApplication->GetDirectors());
    CDirector* director = nullptr;
    while (walk.Next(director))
        if (director)
            each.push_back(director);
    for (CDirector* one : each)
        if (gApplication->GetDirectors()->Contains(one))
            one->HandleCommand(command);
}

// ---- the swatch

ColorPickerLauncher::ColorPickerLauncher(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                         std::int32_t h, std::int32_t v, const RGBColor& color)
    : CPane(enclosure, supervisor, width, height, h, v, 4, 4), color_(color)
{
    SetAcceptsClicks(true);
}

void ColorPickerLauncher::Draw(const Rect*)
{
    LongRect frame{};
    GetFrame(&frame);
    Rect bounds{};
    FrameToDrawingRect(&frame, &bounds);
    PenNormal();
    FrameRect(&bounds);
    Rect swatch = bounds;
    // The right-hand 11 pixels are kept for the icon. In a pane 40 wide the colour runs from 3 to
    // 26: 40 less 11 is 29, and the inset takes 3 from either side.
    swatch.right = SInt16(swatch.right - 11);
    InsetRect(&swatch, 3, 3);
    RGBForeColor(&color_);
    PaintRect(&swatch);
    // Back to black, or the icon and the second frame would be drawn in the swatch's colour.
    ForeColor(blackColor);
    DrawSmallIcon(kColorPickerIconList, 2, Point{SInt16(bounds.top + 3), SInt16(bounds.right - 11)});
    FrameRect(&bounds);
}

void ColorPickerLauncher::HandleClick(Point, EventModifiers, UInt32)
{
    // The picker writes to a copy, so color_ is still the old colour if the user cancels. The new
    // one stays in this pane until CollectSettings asks for it.
    RGBColor chosen = color_;
    if (!::GetColor(Point{80, 80}, reinterpret_cast<const unsigned char*>("\x11Highlighter Color"), &color_, &chosen))
        return;
    color_ = chosen;
    InvalidateFrame();
}

// ---- the number fields

bool FilteredInputIntegerText::Passes(char character, const EventRecord* event)
{
    // Command-key combinations pass before the character is looked at, since their letters are
    // shortcuts and not text. A null event simply skips this test.
    if (event && (event->modifiers & cmdKey))
        return true;
    if (character >= '0' && character <= '9')
        return true;
    // Escape edits nothing: the field hands it to the dialog, which cancels.
    switch (static_cast<unsigned char>(character)) {
    // Enter, Backspace, Tab, Return, Escape, the left and right arrows and forward Delete. The up
    // and down arrows, 30 and 31, are not in the list and are dropped.
    case 3: case 8: case 9: case 13: case 27: case 28: case 29: case 127: return true;
    default: return false;
    }
}

// A refused key never reaches CIntegerText, so the text does not change and the key causes no
// change notice.
void FilteredInputIntegerText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (Passes(character, event))
        CIntegerText::HandleKeyDown(character, keyCode, event);
}

void FilteredInputIntegerText::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    // A repeated key is typed again, so it passes the same test.
    if (Passes(character, event))
        CIntegerText::HandleKeyDown(character, keyCode, event);
}

// ---- the window

HighlighterSettingsDialog::HighlighterSettingsDialog(CDirector* supervisor)
{
    InitDLOGDialog(kHighlighterSettingsDialogID, supervisor);
}

CPane* HighlighterSettingsDialog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    const SInt16 item = GetCurrentItem();
    // The swatch takes the place of an edit text item in the template, which is why it is made
    // here and not in CreateUserItem.
    if (item != kColorItem && item != kLowerItem && item != kUpperItem)
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    if (item == kColorItem)
        return new ColorPickerLauncher(enclosure, this, width, height, h, v,
                                       ThePreferenceTable().GetHighlighterSettings().GetColor());
    // Required, so that the framework's check before OK refuses an empty or out-of-range field.
    auto* field = new FilteredInputIntegerText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1, false,
                                               true, 3, kLowestBound, kHighestBound, kLowestBound, true);
    applyEditFont(field);
    return field;
}

CPane* HighlighterSettingsDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kMatchItem: return new CPopUpMenuExt(enclosure, this, width, height, h, v, kHighlighterMatchMenuID);
    case kLowerArrows:
    case kUpperArrows: {
        auto* arrows = new CLittleArrows(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        arrows->InitLittleArrows(width, height, h, v,
                                 reinterpret_cast<const unsigned char*>(GetCurrentItem() == kLowerArrows
                                                                            ? "\x13MinConfidenceSpinner"
                                                                            : "\x13MaxConfidenceSpinner"),
                                 0, 1, 100);
        return arrows;
    }
    case kRadioFrame: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle("");
        return box;
    }
    case kOverridesItem:
    case kSubordinateItem: {
        // The titles are Pascal strings whose first byte is the length: hexadecimal 22 is 34
        // characters and 20 is 32. Changing a title means changing its length byte as well.
        auto* radio = new CRadioControl(width, height, h, v,
                                        reinterpret_cast<const unsigned char*>(
                                            GetCurrentItem() == kOverridesItem ? "\x22This highlighting overrides others"
                                                                               : "\x20This highlighting is subordinate"),
                                        true, 2, enclosure, this);
        // Both buttons get the same group number, so that they form one choice.
        radio->SetGroupNumber(1);
        return radio;
    }
    default: return CDLOGDialog::CreateUserItem(rect, enclosure);
    }
}

// ---- the director

template <class T> T* HighlighterSettingsDirector::Item(SInt16 id)
{
    // Null when the item is missing or is of another class than T. The constructor relies on this
    // to check the template, and later callers use the result untested because of that check.
    return dialog_ ? dynamic_cast<T*>(dialog_->FindSubviewByID(id)) : nullptr;
}

HighlighterSettingsDirector::HighlighterSettingsDirector(CDirectorOwner* supervisor) : CDialogDirector(supervisor)
{
    // The template is positioned before the dialog is built from it.
    PositionDialogResource(FOUR_CHAR_CODE("DLOG"), kHighlighterSettingsDialogID, nullptr, 2);
    dialog_ = new HighlighterSettingsDialog(this);
    window_ = dialog_;
    auto* lower = Item<CIntegerText>(kLowerItem);
    auto* upper = Item<CIntegerText>(kUpperItem);
    auto* lowerArrows = Item<CLittleArrows>(kLowerArrows);
    auto* upperArrows = Item<CLittleArrows>(kUpperArrows);
    auto* popup = Item<CPopUpMenuExt>(kMatchItem);
    // Clearing popup marks a missing control, so that the single test below catches these six as
    // well.
    for (SInt16 id : {kApplyItem, kAmbiguousItem, kUnambiguousItem, kConfidenceItem, kOverridesItem, kSubordinateItem})
        if (!Item<CControl>(id))
            popup = nullptr;
    // The window is deleted by hand because the destructor of this class does not run when its
    // constructor throws. The cleared pointers keep the base class away from it.
    if (!lower || !upper || !lowerArrows || !upperArrows || !popup || !Item<ColorPickerLauncher>(kColorItem)) {
        delete window_;
        window_ = nullptr;
        dialog_ = nullptr;
        throw CException(kMissingDialogItem);
    }
    lowerArrows->SetLinkedIntegerText(lower);
    upperArrows->SetLinkedIntegerText(upper);

    const HighlighterSettings stored = ThePreferenceTable().GetHighlighterSettings();
    Item<CControl>(kApplyItem)->SetValue(stored.GetApplyHighlighter() ? 1 : 0);
    // Any nonzero modifier means All. CollectSettings writes just 0 or 1 back.
    popup->SelectItemWithCommand(stored.GetMatchModifier() != 0 ? kMatchAllCommand : kMatchAnyCommand);
    Item<CControl>(kAmbiguousItem)->SetValue(stored.GetIncludeAmbiguousBases() ? 1 : 0);
    Item<CControl>(kUnambiguousItem)->SetValue(stored.GetIncludeUnAmbiguousBases() ? 1 : 0);
    Item<CControl>(kConfidenceItem)->SetValue(stored.GetIncludeConfidenceThreshold() ? 1 : 0);
    // A hand-edited store may hold bounds outside the range; the fields never show one.
    lastLower_ = std::clamp(stored.GetConfidenceLowerBound(), kLowestBound, kHighestBound);
    // A stored 0 would show as 1 and a stored 250 as 100. The clamped values also become the first
    // ones OnSourceChanged can fall back to.
    lastUpper_ = std::clamp(stored.GetConfidenceUpperBound(), kLowestBound, kHighestBound);
    lower->SetValue(lastLower_);
    upper->SetValue(lastUpper_);
    Item<CControl>(kOverridesItem)->SetValue(stored.GetOverridesOtherDisplays() ? 1 : 0);
    Item<CControl>(kSubordinateItem)->SetValue(stored.GetOverridesOtherDisplays() ? 0 : 1);
    // Observing starts after the fields are filled, so the initial values do not run through the
    // range check.
    lower->AddObserver(this);
    upper->AddObserver(this);
}

HighlighterSettingsDirector::~HighlighterSettingsDirector() = default;

// Keeps the two bounds in range while they are edited. With 20 in a field, typing a 5 gives 205,
// which is over 100, so the field returns to 20. The base class gets the notice in either case.
void HighlighterSettingsDirector::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    if (reason == kDialogTextChanged && !checking_ && dialog_) {
        auto* lower = Item<CIntegerText>(kLowerItem);
        auto* upper = Item<CIntegerText>(kUpperItem);
        if (source == lower || source == upper) {
            auto* field = static_cast<CIntegerText*>(source);
            // A reference, so the assignment below updates the member belonging to the field that
            // changed.
            std::int32_t& last = source == lower ? lastLower_ : lastUpper_;
            std::int32_t value = 0;
            bool valid = false;
            field->ParseValue(&value, &valid);
            if (valid && value >= kLowestBound && value <= kHighestBound) {
                last = value;
            } else {
                // Writing the value back tells the observers again.
                checking_ = true;
                // While checking_ is set, the nested notice skips this block and goes straight to
                // the base class; otherwise the correction would be checked in its turn.
                field->SetValue(last);
                checking_ = false;
            }
        }
    }
    CDialogDirector::OnSourceChanged(source, reason, info);
}

// Starts from the stored settings and overwrites what the dialog shows, so any other part of the
// settings keeps its stored value. Nothing is saved here.
HighlighterSettings HighlighterSettingsDirector::CollectSettings()
{
    HighlighterSettings settings = ThePreferenceTable().GetHighlighterSettings();
    settings.SetApplyHighlighter(Item<CControl>(kApplyItem)->GetValue() == 1);
    settings.SetColor(Item<ColorPickerLauncher>(kColorItem)->GetColor());
    // The first menu item is Any, stored as 0; the other choice is stored as 1. Reordering the
    // menu would reverse the meaning.
    settings.SetMatchModifier(Item<CPopUpMenuExt>(kMatchItem)->GetValue() == 1 ? 0 : 1);
    settings.SetIncludeAmbiguousBases(Item<CControl>(kAmbiguousItem)->GetValue() == 1);
    settings.SetIncludeUnAmbiguousBases(Item<CControl>(kUnambiguousItem)->GetValue() == 1);
    settings.SetIncludeConfidenceThreshold(Item<CControl>(kConfidenceItem)->GetValue() == 1);
    const std::int32_t a = Item<CIntegerText>(kLowerItem)->GetValue();
    const std::int32_t b = Item<CIntegerText>(kUpperItem)->GetValue();
    // The fields may be filled in either order: 80 in the lower and 30 in the upper are saved as
    // 30 to 80.
    settings.SetConfidenceLowerBound(std::min(a, b));
    settings.SetConfidenceUpperBound(std::max(a, b));
    settings.SetOverridesOtherDisplays(Item<CControl>(kOverridesItem)->GetValue() == 1);
    return settings;
}

void HighlighterSettingsDirector::Save()
{
    // Stored before the command goes out, so that a director which reads the preferences while
    // handling it gets the new values.
    ThePreferenceTable().SetHighlighterSettings(CollectSettings());
    SendCommandToAllDirectors(kHighlighterChangedCommand);
}

void HighlighterSettingsDirector::HandleCommand(long command)
{
    if (command == 100) {
        // A failed check returns without calling the base class, which leaves the dialog open and
        // the settings unsaved.
        if (!ValidateDialog())
            return;
        // Saving comes before the base class handles the command, while the controls it reads are
        // certain to exist.
        Save();
    }
    CDialogDirector::HandleCommand(command);
}

bool RunHighlighterSettingsDialog(CDirectorOwner* application)
{
    auto* director = new HighlighterSettingsDirector(application);
    // The answer is copied out before the director is deleted.
    const long answer = director->RunModal(100);
    delete director;
    return answer == 100;
}
