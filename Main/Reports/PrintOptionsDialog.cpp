// The print-options dialog and its inches fields.
#include "Main/Reports/PrintOptionsDialog.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CText.h"
#include "Main/Reports/HelpTopics.h"
#include "Main/Reports/SimuPaperPane.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Platform/MacMemory.h"
#include "Platform/PascalStrings.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int32_t kHeaderItem = 4, kFooterItem = 6, kMarginsBox = 7, kArrangementBox = 8, kArrangementGroup = 9;
constexpr std::int32_t kLeftItem = 11, kRightItem = 13, kTopItem = 15, kBottomItem = 17, kBindingItem = 19;
constexpr std::int32_t kOnePageButton = 20, kFacingButton = 21, kFirstDifferentButton = 22, kPreviewItem = 23, kNoteItem = 24;
constexpr short kNoteString = 4000;

std::string TextOf(CView* view)
{
    auto* text = dynamic_cast<CAbstractText*>(view);
    return text ? text->GetTextAsString() : std::string();
}

void SetTextOf(CView* view, const std::string& value)
{
    if (auto* text = dynamic_cast<CAbstractText*>(view)) {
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
    if (!handle || GetHandleSize(handle) <= kTitleOffset)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(*handle);
    const Size length = std::min<Size>(bytes[kTitleOffset], GetHandleSize(handle) - kTitleOffset - 1);
    return std::string(reinterpret_cast<const char*>(bytes + kTitleOffset + 1), std::size_t(length));
}

class PreviewChore : public CChore {
public:
    explicit PreviewChore(CPrintOptionsDialog* dialog) : dialog_(dialog) {}
    void Perform(long* maxSleep) override
    {
        if (maxSleep)
            *maxSleep = 0;
        dialog_->UpdatePreview();
    }

private:
    CPrintOptionsDialog* dialog_;
};

} // namespace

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

bool ParseInchesText(const std::string& text, SInt16* value144)
{
    std::string number = text;
    while (!number.empty() && number.back() == ' ')
        number.pop_back();
    if (number.size() >= 2 && (number.compare(number.size() - 2, 2, "in") == 0 || number.compare(number.size() - 2, 2, "IN") == 0))
        number.erase(number.size() - 2);
    while (!number.empty() && number.back() == ' ')
        number.pop_back();
    std::size_t start = 0;
    while (start < number.size() && number[start] == ' ')
        ++start;
    number = number.substr(start);
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos ||
        number.find('.') != number.rfind('.') || number == ".")
        return false;
    const double inches = std::strtod(number.c_str(), nullptr);
    const double value = std::round(inches * 144.0);
    if (value > 32767)
        return false;
    *value144 = SInt16(value);
    return true;
}

void CInchesText::SetValue(SInt16 value144)
{
    Str255 pascal{};
    StringToPascal(InchesText(value144), pascal);
    SetTextString(pascal);
}

bool CInchesText::GetValue(SInt16* value144) const
{
    return ParseInchesText(const_cast<CInchesText*>(this)->GetTextAsString(), value144);
}

CDLOGPrintOptions::CDLOGPrintOptions(CDirector* supervisor, CPrinter* printer) : printer_(printer)
{
    InitDLOGDialog(kPrintOptionsDialog, supervisor);
}

CPane* CDLOGPrintOptions::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    switch (GetCurrentItem()) {
    case kLeftItem:
    case kRightItem:
    case kTopItem:
    case kBottomItem:
    case kBindingItem: {
        std::int32_t h, v;
        placeIn(enclosure, rect, &h, &v);
        auto* field = new CInchesText;
        field->InitDialogText(enclosure, this, SInt16(rect->right - rect->left), SInt16(rect->bottom - rect->top), h, v,
                              kSizeFixed, kSizeFixed, -1);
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
    if (idle_ && gApplication)
        gApplication->RemoveIdleChore(idle_.get());
}

void CPrintOptionsDialog::InitPrintOptionsDialog(CDirectorOwner* supervisor, CPrinter* printer)
{
    InitDialogDirector(supervisor);
    printer_ = printer;
    auto* dialog = new CDLOGPrintOptions(this, printer);
    window_ = dialog;
    arrangement_ = dynamic_cast<CRadioGroupPane*>(dialog->FindSubviewByID(kArrangementGroup));
    preview_ = dynamic_cast<CSimuPaperPane*>(dialog->FindSubviewByID(kPreviewItem));
    if (auto* note = dynamic_cast<CAbstractText*>(dialog->FindSubviewByID(kNoteItem))) {
        note->SetFontNumber(3);
        note->SetFontSize(9);
        if (StringHandle text = GetString(kNoteString)) {
            note->SetTextString(reinterpret_cast<ConstStr255Param>(*text));
        }
    }
    if (CInchesText* binding = field(kBindingItem)) {
        binding->SetValue(0);
        binding->Deactivate();
    }
    if (CInchesText* left = field(kLeftItem))
        SetRememberedTarget(left);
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
            text->SetValue(value);
}

void CPrintOptionsDialog::SetTexts(const std::string& header, const std::string& footer)
{
    SetTextOf(window_->FindSubviewByID(kHeaderItem), header);
    SetTextOf(window_->FindSubviewByID(kFooterItem), footer);
}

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
    const std::int32_t items[5] = {kTopItem, kLeftItem, kBottomItem, kRightItem, kBindingItem};
    for (int i = 0; i < 5; ++i) {
        CInchesText* text = field(items[i]);
        if (!text || !text->GetValue(&values[i]))
            return false;
    }
    *top = values[0];
    *left = values[1];
    *bottom = values[2];
    *right = values[3];
    *binding = values[4];
    return true;
}

void CPrintOptionsDialog::GetLayoutKind(std::int32_t* kind) const
{
    const long selected = arrangement_ ? arrangement_->GetStationID() : 0;
    *kind = selected == kFirstDifferentButton ? 4 : selected == kFacingButton ? 3 : 0;
}

void CPrintOptionsDialog::selectArrangement(long command)
{
    const long button = command == cmdFacingPages ? kFacingButton : command == cmdFirstPageDifferent ? kFirstDifferentButton : kOnePageButton;
    if (arrangement_)
        arrangement_->SetStationID(button);
    if (preview_)
        preview_->SetArrangement(command == cmdFacingPages, command == cmdFirstPageDifferent);
    if (CInchesText* binding = field(kBindingItem)) {
        if (command == cmdFacingPages) {
            binding->Activate();
        } else {
            binding->SetValue(0);
            binding->Deactivate();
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
    UpdatePreview();
    if (gApplication && !idle_) {
        idle_ = std::make_unique<PreviewChore>(this);
        gApplication->AddIdleChore(idle_.get());
    }
    const long result = CDialogDirector::RunModal(defaultCommand);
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
    const bool valid = GetMargins(&top, &left, &bottom, &right, &binding);
    const bool header = !TextOf(window_->FindSubviewByID(kHeaderItem)).empty();
    const bool footer = !TextOf(window_->FindSubviewByID(kFooterItem)).empty();
    preview_->SetMargins(valid, top, left, bottom, right, binding, SInt16(header ? 180 : 0), SInt16(footer ? 90 : 0));
}
