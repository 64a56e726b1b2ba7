/*
 * Keeps a dialog's text and number fields acceptable, and tells observers when their text changes.
 * Keys and Edit commands go through the base edit text first, then the change is announced; the
 * keys that drive the dialog are passed up the handler chain instead. When a visible window's
 * field is asked to give up the target, Validate can refuse, and ReportInvalid selects the text
 * and shows the alert. Validators must fill alertTexts_ before calling ReportInvalid, which clears
 * it afterwards. Number fields add parsing and a range check on top of the required and length
 * checks.
 */
#include "Main/Framework/CDialogText.h"

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CPaneBorder.h"
#include "Main/Framework/CTextTasks.h"
#include "Main/Framework/ErrorAlerts.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Platform/Events.h"
#include "Platform/Resources.h"
#include "Platform/TextUtils.h"
#include "Platform/UI/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char kEnterChar = 3, kTabChar = 9, kReturnChar = 13, kEscapeChar = 27;
constexpr std::uint8_t kEscapeKey = 53;
constexpr SInt16 kFieldAlert = 129;
constexpr short kFieldMessages = 133;
enum : short { kMessageRequired = 1, kMessageTooLong = 2, kMessageBadNumber = 4 };
constexpr short kEditMenuID = 3;

// Records are big-endian and the result is signed: bytes FF FE give -2.
SInt16 field16(const unsigned char* record, int offset) { return SInt16((record[offset] << 8) | record[offset + 1]); }
std::int32_t field32(const unsigned char* record, int offset)
{
    // Each high byte is widened to unsigned before shifting, so a first byte of 0x80 or more does
    // not shift into the sign bit of an int.
    return std::int32_t((std::uint32_t(record[offset]) << 24) | (std::uint32_t(record[offset + 1]) << 16) | (std::uint32_t(record[offset + 2]) << 8) | record[offset + 3]);
}

void decimal(std::int32_t value, Str255 text) { CStringToPString(text, std::to_string(value).c_str()); }

}  // namespace

// ---- dialog fields

CDialogText::CDialogText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally, bool required, std::int32_t maxLength, bool validateOnLeaving)
{
    InitEditTextPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    followHorizontally_ = followHorizontally;
    required_ = required;
    maxLength_ = maxLength;
    validateOnLeaving_ = validateOnLeaving;
    stylable_ = false;
    MakeFrame();
    SetWholeLines(false);
}

CDialogText::~CDialogText() { validateOnLeaving_ = false; }

void CDialogText::InitDialogText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitEditTextPane(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    required_ = false;
    maxLength_ = INT32_MAX;
    validateOnLeaving_ = true;
    stylable_ = false;
    MakeFrame();
    SetWholeLines(false);
}

void CDialogText::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CEditText::InitFromTemplate(enclosure, supervisor, record);
    required_ = field16(record, 46) != 0;
    validateOnLeaving_ = field16(record, 48) != 0;
    maxLength_ = field32(record, 50);
    stylable_ = false;
    MakeFrame();
    SetWholeLines(false);
}

void CDialogText::SetConstraints(bool required, std::int32_t maxLength)
{
    // Text already in the field is not checked here; the new limits count from the next Validate.
    required_ = required;
    maxLength_ = maxLength;
}

void CDialogText::GetTextPString(Str255 text)
{
    // A Pascal string keeps its length in one byte, hence the cut at 255.
    std::string s = GetTextAsString().substr(0, 255);
    text[0] = static_cast<unsigned char>(s.size());
    std::memcpy(text + 1, s.data(), s.size());
}

bool CDialogText::Validate()
{
    long length = GetLength();
    if (required_ && length == 0) {
        ReportInvalid(kMessageRequired);
        return false;
    }
    if (length > maxLength_) {
        // Fills ^1 with the limit: 33 characters in a field limited to 32 report "32".
        decimal(maxLength_, alertTexts_[0]);
        ReportInvalid(kMessageTooLong);
        return false;
    }
    return true;
}

void CDialogText::ReportInvalid(short messageIndex)
{
    // With all the text selected, the user's next typing replaces the rejected entry.
    SetSelection(0, GetLength(), true);
    Str255 entry;
    GetIndString(entry, kFieldMessages, messageIndex);
    // The alert shows the message as ^0, so the numbers it names (^1, ^2, filled in for this
    // one alert) are put into its text here.
    std::string message(reinterpret_cast<const char*>(entry + 1), entry[0]);
    for (int i = 0; i < 2; ++i) {
        std::string marker = "^" + std::to_string(i + 1);
        std::string value(reinterpret_cast<const char*>(alertTexts_[i] + 1), alertTexts_[i][0]);
        // The search resumes behind the inserted value, so replaced text is not scanned again for
        // the same marker. With "1" and "100", "^1 to ^2" becomes "1 to 100".
        for (std::size_t at = message.find(marker); at != std::string::npos; at = message.find(marker, at + value.size()))
            message.replace(at, marker.size(), value);
    }
    Str255 text;
    CStringToPString(text, message.substr(0, 255).c_str());
    SetAlertParamTexts(kFieldAlert, text, alertTexts_[0], alertTexts_[1], EmptyPString());
    // Cleared so that a later message without numbers does not inherit these.
    alertTexts_[0][0] = alertTexts_[1][0] = 0;
    // Must precede Alert, which builds its window from this template.
    CenterWindowTemplate(FOUR_CHAR_CODE("ALRT"), kFieldAlert);
    InitCursor();
    Alert(kFieldAlert, nullptr);
}

void CDialogText::MakeFrame()
{
    auto* frame = new CPaneBorder(15);
    Rect margins{-2, -2, 2, 2};
    frame->SetMargins(&margins);
    SetBorder(frame);
}

// There is no separate inactive flag; whether the pane accepts clicks is the state.
bool CDialogText::IsInactive() { return !AcceptsClicks(); }

void CDialogText::SetInactive(bool inactive)
{
    if (inactive) {
        if (AcceptsClicks()) {
            // Both settings go off before the target moves, because CanBecomeTarget consults
            // targetOnClick_ and tabbing should not come back to this field.
            SetAcceptsClicks(false);
            SetTargetOnClick(false);
            if (gTarget == this) {
                if (auto* dialog = dynamic_cast<CDialog*>(GetWindow()))
                    dialog->TabToField(true);
                // Still the target when there is no dialog or tabbing found no other place; the
                // next handler then takes over the keys.
                if (gTarget == this && nextHandler_)
                    nextHandler_->BecomeTarget(true);
            }
        }
    } else if (!AcceptsClicks()) {
        SetEditingMode(editable_, true, stylable_);
    }
    InvalidateFrame();
    InvalidateBorder();
}

void CDialogText::SetFieldEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    SetInactive(!enabled);
    // Names the base version explicitly: the override below calls this method, so a virtual call
    // would recurse without end.
    CEditText::SetEnabled(enabled);
}

void CDialogText::ShowFrame(bool show)
{
    SetInactive(!show);
    if (show) {
        if (!GetBorder())
            MakeFrame();
        InvalidateBorder();
    } else {
        // Invalidate while the border still exists; once it is removed, its area can no longer be
        // found from it.
        InvalidateBorder();
        SetBorder(nullptr);
    }
}

void CDialogText::SetEnabled(bool enabled)
{
    // A missing border marks a field hidden by ShowFrame(false), so the frame is restored before
    // the enabled state is applied.
    if (!GetBorder())
        ShowFrame(true);
    SetFieldEnabled(enabled);
}

void CDialogText::EnableWithFrame(bool showFrame)
{
    if (!IsEnabled())
        SetFieldEnabled(true);
    // Runs last so that it decides the click state: with false, the field ends up enabled but
    // frameless and inactive.
    ShowFrame(showFrame);
}

void CDialogText::notifyChanged()
{
    // Observers receive the address of this local, so they must copy the id during the
    // notification.
    SInt16 id = SInt16(GetID());
    NotifyObservers(kDialogTextChanged, &id);
}

void CDialogText::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Escape is tested by key code too, because the keypad's Clear key produces the same character
    // 27.
    if (character == kEnterChar || character == kTabChar || character == kReturnChar || (character == kEscapeChar && keyCode == kEscapeKey)) {
        if (nextHandler_)
            nextHandler_->HandleKeyDown(character, keyCode, event);
        return;
    }
    CEditText::HandleKeyDown(character, keyCode, event);
    if (typingTask_ && typingTask_->IsTyping())
        notifyChanged();
}

void CDialogText::HandleCommand(long command)
{
    CEditText::HandleCommand(command);
    // Sent after the base class has acted, so observers read the new text. The command decides,
    // not a comparison, so a Cut with nothing selected is announced too.
    if ((command == cmdCut || command == cmdPaste || command == cmdClear) && editable_)
        notifyChanged();
}

bool CDialogText::BecomeTarget(bool become)
{
    CWindow* window = GetWindow();
    bool windowVisible = window && window->IsVisible();
    // Validate comes last because it may show an alert; the cheaper conditions rule that out
    // first. Returning before the base call leaves this field the target.
    if (!become && windowVisible && validateOnLeaving_ && IsActive() && !Validate())
        return false;
    bool result = CEditText::BecomeTarget(become);
    if (!result || !windowVisible)
        return result;
    // A modal dialog runs with its menus disabled, so the Edit menu is available only while a
    // field holds the target.
    if (window->IsModal() && gBartender) {
        if (become)
            gBartender->EnableMenu(kEditMenuID);
        else
            gBartender->DisableMenu(kEditMenuID);
    }
    return result;
}

bool CDialogText::CanBecomeTarget()
{
    if (CEditText::CanBecomeTarget())
        return true;
    // Scrolled out of sight in a panorama: tabbing may still reach it and scroll it in.
    return targetOnClick_ && visible_ && EmptyLongRect(&aperture_) && dynamic_cast<CPanorama*>(enclosure_) != nullptr;
}

// ---- number fields

CIntegerText::CIntegerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth, bool followHorizontally, bool required, std::int32_t maxLength, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, bool rangeSet)
    : CDialogText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth, followHorizontally, required, maxLength, true),
      minimum_(minimum),
      maximum_(maximum),
      defaultValue_(defaultValue),
      rangeSet_(rangeSet)
{
}

void CIntegerText::InitIntegerText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
{
    InitDialogText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth);
    minimum_ = INT32_MIN;
    maximum_ = INT32_MAX;
    defaultValue_ = 0;
    rangeSet_ = false;
}

void CIntegerText::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CDialogText::InitFromTemplate(enclosure, supervisor, record);
    std::int32_t minimum = field32(record, 54), maximum = field32(record, 58);
    if (minimum == maximum)
        SetRange(INT32_MIN, INT32_MAX);
    else
        SetRange(minimum, maximum);
    defaultValue_ = field32(record, 62);
    // Must follow SetRange, which derives this flag from the bounds; the record's own flag wins.
    rangeSet_ = field16(record, 66) != 0;
}

void CIntegerText::SetRange(std::int32_t minimum, std::int32_t maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    rangeSet_ = !(minimum == INT32_MIN && maximum == INT32_MAX);
}

void CIntegerText::SetDefaultValue(std::int32_t value)
{
    defaultValue_ = value;
    // An empty field now parses as the default, which ParseValue allows only when the field is not
    // required.
    required_ = false;
}

void CIntegerText::SetValue(std::int32_t value)
{
    Str255 before;
    GetTextPString(before);
    Str255 text;
    decimal(value, text);
    // Validate reads the pane's text, so the new value has to be in place before it can be judged.
    // In a field from 1 to 100, 500 brings up the alert and then the old text returns.
    SetTextString(text);
    if (!Validate())
        SetTextString(before);
}

// The range is not applied here: "500" in a field from 1 to 100 still answers 500. Callers who
// need the limits call Validate first.
std::int32_t CIntegerText::GetValue()
{
    std::int32_t value = defaultValue_;
    bool valid = false;
    ParseValue(&value, &valid);
    return valid ? value : defaultValue_;
}

// On invalid text *value is left untouched, so callers preset it. Only an optional sign followed
// by digits is accepted, without spaces.
void CIntegerText::ParseValue(std::int32_t* value, bool* valid)
{
    *valid = false;
    std::string text = GetTextAsString();
    if (text.empty()) {
        *valid = !required_;
        *value = defaultValue_;
        return;
    }
    std::size_t at = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        at = 1;
    }
    // A sign alone is not a number.
    if (at >= text.size())
        return;
    std::uint32_t magnitude = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        // Checking before multiplying prevents overflow: the largest result let through is
        // 214748364 * 10 + 9 = 2147483649, which fits in 32 unsigned bits.
        if (c < '0' || c > '9' || magnitude > 214748364u)
            return;
        magnitude = magnitude * 10 + std::uint32_t(c - '0');
    }
    if (magnitude > 2147483647u) {
        // Only -2147483648 lies beyond the positive range.
        if (!(negative && magnitude == 2147483648u))
            return;
        *value = INT32_MIN;
        *valid = true;
        return;
    }
    *value = negative ? -std::int32_t(magnitude) : std::int32_t(magnitude);
    *valid = true;
}

bool CIntegerText::Validate()
{
    // The base checks go first and end the method on failure, so the user sees one alert at a
    // time.
    if (!CDialogText::Validate())
        return false;
    // An empty optional field is judged by its default, which must therefore lie in the range:
    // default 0 with 1 to 100 is refused.
    std::int32_t value = defaultValue_;
    bool valid = false;
    ParseValue(&value, &valid);
    if (valid && value >= minimum_ && value <= maximum_)
        return true;
    decimal(minimum_, alertTexts_[0]);
    decimal(maximum_, alertTexts_[1]);
    ReportInvalid(kMessageBadNumber);
    return false;
}
