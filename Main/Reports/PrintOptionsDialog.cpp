// The print-options dialog and its inches fields.
#include "Main/Reports/PrintOptionsDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CText.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/SimuPaperPane.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// These numbers are the items' IDs in the dialog: GetCurrentItem reports them while the items are
// built, and FindSubviewByID finds the views by them later.
constexpr std::int32_t kHeaderItem = 4, kFooterItem = 6, kMarginsBox = 7, kArrangementBox = 8, kArrangementGroup = 9;
constexpr std::int32_t kLeftItem = 11, kRightItem = 13, kTopItem = 15, kBottomItem = 17, kBindingItem = 19;
// The three button numbers also serve as the station IDs of the radio group, so GetLayoutKind
// compares the group's selection with them directly.
constexpr std::int32_t kOnePageButton = 20, kFacingButton = 21, kFirstDifferentButton = 22, kPreviewItem = 23, kNoteItem = 24;
constexpr short kNoteString = 4000;

// A null view or one that holds no text reads as an empty string.
std::string TextOf(CView* view)
{
    auto* text = dynamic_cast<CAbstractText*>(view);
    return text ? text->GetTextAsString() : std::string();
}

void SetTextOf(CView* view, const std::string& value)
{
    if (auto* text = dynamic_cast<CAbstractText*>(view)) {
        // A Pascal string has one length byte and room for 255 characters, hence the cut.
        Str255 pascal{};
        StringToPascal(value.substr(0, 255), pascal);
        text->SetTextString(pascal);
    }
}

// The title of a control template: its Pascal string after the 22 bytes of rectangle, values,
// kind and reference.
std::string ControlTitle(short id)
{
    Handle handle = GetResource(FOUR_CHAR_CODE("CNTL"), id);
    constexpr Size kTitleOffset = 22;
    // The length byte itself must lie inside the resource before it is read.
    if (!handle || GetHandleSize(handle) <= kTitleOffset)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
    // The stated length is limited to the bytes that are there: a resource of 30 bytes has room
    // for at most 7 characters of title.
    const Size length = std::min<Size>(bytes[kTitleOffset], GetHandleSize(handle) - kTitleOffset - 1);
    return std::string(reinterpret_cast<const char*>(bytes + kTitleOffset + 1), std::size_t(length));
}

// Refreshes the preview in idle time, so it follows typing without the fields having to report
// changes. It keeps a plain pointer to the dialog and therefore has to be taken off the
// application before the dialog goes.
class PreviewChore : public CChore {
public:
    explicit PreviewChore(CPrintOptionsDialog* dialog) : dialog_(dialog) {}
    void Perform(long* maxSleep) override
    {
        // Asks for no sleep before the next idle round, so that the preview keeps up with the
        // keys.
        if (maxSleep)
            *maxSleep = 0;
        dialog_->UpdatePreview();
    }

private:
    CPrintOptionsDialog* dialog_;
};

} // namespace

// Rounds to thousandths of an inch and drops trailing zeros: 72 gives "0.5 in", 144 gives "1 in"
// and 100 gives "0.694 in". One step of 1/144 inch is almost 7 thousandths, so ParseInchesText
// gets the same number back from the text of a length that is not negative.
std::string InchesText(SInt16 value144)
{
    const long thousandths = std::lround(value144 * 1000.0 / 144.0);
    std::string text = std::to_string(thousandths / 1000);
    long fraction = std::labs(thousandths % 1000);
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03ld", fraction);
        std::string decimals = digits;
        while (!decimals.empty() && decimals.back() == '0')
            decimals.pop_back();
        text += "." + decimals;
    }
    return text + " in";
}

// Reads a number with an optional decimal point, then an optional unit, with spaces allowed around
// both. There is no sign, so "-1" fails. value144 is written on success only; on false the
// caller's value stands.
bool ParseInchesText(const std::string& text, SInt16* value144)
{
    std::size_t at = 0;
    const auto skipSpaces = [&] {
        while (at < text.size() && text[at] == ' ')
            ++at;
    };
    skipSpaces();
    // The number in hundred-thousandths. Ten million of even the smallest unit (points) is far past
    // the longest length, so the whole part is capped there instead of growing without bound.
    constexpr std::int64_t kScale = 100000, kCap = 10000000;
    std::int64_t whole = 0;
    std::size_t digits = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits)
        whole = std::min(kCap, whole * 10 + (text[at] - '0'));
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        // The place value falls from 10000 to 1 and then to 0, so five decimals count and further
        // ones are read but add nothing.
        std::int64_t place = kScale / 10;
        for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, ++digits) {
            fraction += (text[at] - '0') * place;
            place /= 10;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, while "." and an empty
    // text fail.
    if (digits == 0)
        return false;
    const std::int64_t number = std::min(kCap, whole) * kScale + fraction;
    skipSpaces();
    std::string unit = text.substr(at);
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    for (char& c : unit)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Each unit as a fraction of an inch.
    struct Unit {
        const char* name;
        std::int64_t numerator, denominator;
    };
    // A number without a unit is in inches. The fractions are whole numbers, so millimetres
    // (10/254) and centimetres (100/254) bring in no floating-point error.
    static constexpr Unit kUnits[] = {{"", 1, 1},     {"in", 1, 1}, {"mm", 10, 254}, {"cm", 100, 254},
                                      {"pt", 1, 72}, {"ft", 12, 1}, {"mi", 63360, 1}};
    const Unit* found = nullptr;
    // The whole rest of the text has to match a name, so "inch" or "in x" is refused.
    for (const Unit& candidate : kUnits)
        if (unit == candidate.name)
            found = &candidate;
    if (!found)
        return false;
    // In 1/144 inch, rounded to the nearest; 128-bit so that no typed length wraps around.
    const __int128 scaled = __int128(number) * found->numerator * 144;
    const __int128 divisor = __int128(kScale) * found->denominator;
    // Adding half the divisor makes the division round to the nearest: "10 mm" is 56.69 and
    // becomes 57, and "2.54 cm" is exactly 144. The limit below applies before the value is
    // narrowed to 16 bits.
    const __int128 value = (scaled + divisor / 2) / divisor;
    *value144 = value >= kLongestLength144 ? kLongestLength144 : SInt16(value);
    return true;
}

// Passes what a length can be typed with: digits, point, space, the letters of the units
// ParseInchesText knows, and the control codes for Enter, Backspace, Tab, Escape, the arrows and
// Delete. Return (13) is not among them and so goes on to the next handler. It looks at one
// character at a time, so a misspelt unit can still be typed and is only refused by the parser.
bool IsLengthCharacter(char character)
{
    const unsigned char c = static_cast<unsigned char>(character);
    if (c == 3 || c == 8 || c == 9 || (c >= 27 && c <= 31) || c == 127 || c == ' ' || c == '.' || std::isdigit(c))
        return true;
    // strchr also finds the terminating zero of its string, so character 0 has to be ruled out
    // separately.
    return std::strchr("cfimnptCFIMNPT", character) != nullptr && character != 0;
}

void CInchesText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Command keys are the menus' whatever the character.
    if (IsLengthCharacter(character) && !(event && (event->modifiers & cmdKey))) {
        CDialogText::HandleKeyDown(character, keyCode, event);
        return;
    }
    // A key the field does not take is handed on rather than swallowed, which keeps Return and
    // menu keys working while the field has the focus.
    if (event && GetNextHandler())
        GetNextHandler()->HandleKeyDown(character, keyCode, event);
}

void CInchesText::InitInchesText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                                 std::int32_t v, SInt16 lineWidth)
{
    InitDialogText(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed, lineWidth);
}

void CInchesText::SetInches(SInt16 value144)
{
    Str255 pascal{};
    StringToPascal(InchesText(value144), pascal);
    SetTextString(pascal);
}

// False means the text is no valid length, and value144 is then unchanged. The cast is there
// because GetTextAsString is called on a non-const object.
bool CInchesText::GetInches(SInt16* value144) const
{
    return ParseInchesText(const_cast<CInchesText*>(this)->GetTextAsString(), value144);
}

// The printer is stored before InitDLOGDialog runs, because the items are built during that call
// and CreateUserItem passes printer_ to the preview.
CDLOGPrintOptions::CDLOGPrintOptions(CDirector* supervisor, CPrinter* printer) : printer_(printer)
{
    InitDLOGDialog(kPrintOptionsDialog, supervisor);
}

CPane* CDLOGPrintOptions::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    // The five margin items become inches fields. The dialog finds them again by that type, so an
    // item left out here would read as missing and make GetMargins fail. Header and footer stay
    // ordinary text items.
    switch (GetCurrentItem()) {
    case kLeftItem:
    case kRightItem:
    case kTopItem:
    case kBottomItem:
    case kBindingItem: {
        std::int32_t h, v;
        placeIn(enclosure, rect, &h, &v);
        auto* field = new CInchesText;
        field->InitInchesText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v, -1);
        applyEditFont(field);
        field->SetTextString(text);
        return field;
    }
    default:
        return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    }
}

CPane* CDLOGPrintOptions::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    switch (GetCurrentItem()) {
    case kPreviewItem: {
        auto* preview = new CSimuPaperPane;
        preview->InitSimuPaperPane(enclosure, this, width, height, h, v, printer_);
        return preview;
    }
    case kMarginsBox:
    case kArrangementBox: {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        // The boxes take their titles from control templates; if the template is missing, the
        // title is empty.
        box->SetTitle(ControlTitle(GetCurrentItem() == kMarginsBox ? 784 : 785).c_str());
        return box;
    }
    default:
        return nullptr;
    }
}

CPrintOptionsDialog::CPrintOptionsDialog() = default;

CPrintOptionsDialog::~CPrintOptionsDialog()
{
    // RunModal normally takes the chore off itself. It is still set here only if RunModal was left
    // by an exception, and the application would then keep a pointer to a deleted chore.
    if (idle_ && gApplication)
        gApplication->RemoveIdleChore(idle_.get());
}

void CPrintOptionsDialog::InitPrintOptionsDialog(CDirectorOwner* supervisor, CPrinter* printer)
{
    InitDialogDirector(supervisor);
    printer_ = printer;
    auto* dialog = new CDLOGPrintOptions(this, printer);
    // Must be set before the first call of field, which looks its items up through window_ and
    // returns null without it.
    window_ = dialog;
    // Either pointer is null when the item is missing or of another type, so later uses test them
    // first.
    arrangement_ = dynamic_cast<CRadioGroupPane*>(dialog->FindSubviewByID(kArrangementGroup));
    preview_ = dynamic_cast<CSimuPaperPane*>(dialog->FindSubviewByID(kPreviewItem));
    if (auto* note = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(kNoteItem))) {
        note->SetFontNumber(3);
        note->SetFontSize(9);
        if (StringHandle text = GetString(kNoteString)) {
            note->SetTextString(reinterpret_cast<ConstStr255Param>(*text));
        }
    }
    // Disabled, not deactivated: deactivating only hides the caret until the window is activated
    // again, and the field then took a click and typing that no arrangement but facing pages uses.
    if (CInchesText* binding = field(kBindingItem)) {
        // Zero as well as disabled, because GetMargins reads the field in either state.
        binding->SetInches(0);
        binding->SetFieldEnabled(false);
    }
    // The margins are what a person comes here for most: the left one takes the keys first,
    // though the header and footer come before it in the tab order.
    if (CInchesText* left = field(kLeftItem))
        SetFirstField(left);
}

CInchesText* CPrintOptionsDialog::field(std::int32_t item) const
{
    return window_ ? dynamic_cast<CInchesText*>(window_->FindSubviewByID(item)) : nullptr;
}

void CPrintOptionsDialog::SetMargins(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding)
{
    const std::pair<std::int32_t, SInt16> values[] = {{kLeftItem, left}, {kRightItem, right}, {kTopItem, top}, {kBottomItem, bottom}, {kBindingItem, binding}};
    for (const auto& [item, value] : values)
        if (CInchesText* text = field(item))
            text->SetInches(value);
}

// Needs the window, so InitPrintOptionsDialog has to come first; the same holds for GetTexts.
void CPrintOptionsDialog::SetTexts(const std::string& header, const std::string& footer)
{
    SetTextOf(window_->FindSubviewByID(kHeaderItem), header);
    SetTextOf(window_->FindSubviewByID(kFooterItem), footer);
}

// The heights depend only on whether a text is there: 90 for the header and 45 for the footer, 0
// for an empty one, the same values CLayoutPrinting uses.
void CPrintOptionsDialog::GetTexts(std::string* header, SInt16* headerHeight, std::string* footer, SInt16* footerHeight) const
{
    *header = TextOf(window_->FindSubviewByID(kHeaderItem)).substr(0, 255);
    *footer = TextOf(window_->FindSubviewByID(kFooterItem)).substr(0, 255);
    *headerHeight = header->empty() ? 0 : 90;
    *footerHeight = footer->empty() ? 0 : 45;
}

bool CPrintOptionsDialog::GetMargins(SInt16* top, SInt16* left, SInt16* bottom, SInt16* right, SInt16* binding) const
{
    SInt16 values[5] = {0, 0, 0, 0, 0};
    // Same order as values: top, left, bottom, right, binding.
    const std::int32_t items[5] = {kTopItem, kLeftItem, kBottomItem, kRightItem, kBindingItem};
    for (int i = 0; i < 5; ++i) {
        CInchesText* text = field(items[i]);
        // One unreadable field fails the whole call before any result is written, so a caller
        // never gets a mix of old and new margins.
        if (!text || !text->GetInches(&values[i]))
            return false;
    }
    *top = values[0];
    *left = values[1];
    *bottom = values[2];
    *right = values[3];
    *binding = values[4];
    return true;
}

// Gives the kinds the print layout set works with: 4 for a different first page, 3 for facing
// pages, and 0 for anything else, including a missing radio group.
void CPrintOptionsDialog::GetLayoutKind(std::int32_t* kind) const
{
    const long selected = arrangement_ ? arrangement_->GetStationID() : 0;
    *kind = selected == kFirstDifferentButton ? 4 : selected == kFacingButton ? 3 : 0;
}

// Brings the buttons, the preview and the binding field to one arrangement. A command other than
// the two named here counts as one page alike.
void CPrintOptionsDialog::selectArrangement(long command)
{
    const long button = command == cmdFacingPages ? kFacingButton : command == cmdFirstPageDifferent ? kFirstDifferentButton : kOnePageButton;
    if (arrangement_)
        arrangement_->SetStationID(button);
    if (preview_)
        preview_->SetArrangement(command == cmdFacingPages, command == cmdFirstPageDifferent);
    if (CInchesText* binding = field(kBindingItem)) {
        if (command == cmdFacingPages) {
            binding->SetFieldEnabled(true);
        } else {
            // Only facing pages have a binding margin. A value left in the disabled field would
            // still be returned by GetMargins, so it is cleared.
            binding->SetInches(0);
            binding->SetFieldEnabled(false);
        }
    }
}

void CPrintOptionsDialog::HandleCommand(long command)
{
    switch (command) {
    case cmdOnePageAlike:
    case cmdFacingPages:
    case cmdFirstPageDifferent:
        selectArrangement(command);
        // Comes after the selection, which may just have cleared the binding margin that the
        // preview shows.
        UpdatePreview();
        return;
    case cmdPrintOptionsHelp:
        OpenHelpTopic("x_ot_setting_options");
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}

long CPrintOptionsDialog::RunModal(long defaultCommand)
{
    // Shows the current values at once instead of waiting for the first idle round.
    UpdatePreview();
    if (gApplication && !idle_) {
        idle_ = std::make_unique<PreviewChore>(this);
        gApplication->AddIdleChore(idle_.get());
    }
    const long result = CDialogDirector::RunModal(defaultCommand);
    // The application holds a plain pointer to the chore, so it is removed there before reset
    // deletes it.
    if (idle_ && gApplication)
        gApplication->RemoveIdleChore(idle_.get());
    idle_.reset();
    return result;
}

void CPrintOptionsDialog::UpdatePreview()
{
    if (!preview_)
        return;
    SInt16 top = 0, left = 0, bottom = 0, right = 0, binding = 0;
    // While a field is half typed this is false and the margins stay 0; the preview is told so
    // through valid and need not take them for real margins.
    const bool valid = GetMargins(&top, &left, &bottom, &right, &binding);
    const bool header = !TextOf(window_->FindSubviewByID(kHeaderItem)).empty();
    const bool footer = !TextOf(window_->FindSubviewByID(kFooterItem)).empty();
    // The band heights passed here are twice the 90 and 45 that GetTexts returns, so the two pairs
    // have to be changed together.
    preview_->SetMargins(valid, top, left, bottom, right, binding, SInt16(header ? 180 : 0), SInt16(footer ? 90 : 0));
}
