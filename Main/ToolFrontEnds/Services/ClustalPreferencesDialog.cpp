// The ClustalW parameters dialog (see the header).
#include "Main/ToolFrontEnds/Services/ClustalPreferencesDialog.h"

#include "Main/Framework/CControl.h"
#include "Main/Framework/CText.h"
#include "Main/Framework/CWindow.h"
#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/ClustalWParameters.h"
#include "Main/UIExtensions/EnhancedControls.h"

#include <boost/spirit/include/qi.hpp>

#include <cstdio>
#include <cstring>

namespace {

// Lets the user edit the ClustalW argument text through controls and stores the result on OK. The
// dialog class creates the panes item by item with ranges and default values; the controller then
// overwrites those with the stored text, parsed into ClustalWParameters. Each observed change runs
// the way back: ReadArgumentText collects the controls into parameters and the preview shows their
// text. OK validates first, then stores that same text. All access to the stored text goes through
// ClustalPreferences, which supplies the default.
constexpr long kOKCommand = 100;
constexpr short kBadNumberMessage = 4;
// Commands of the pop-up items, used to select an item when the dialog is filled. Reading back
// goes by position instead, so the items for percent, CLUSTALW and end gaps off have to stay
// second in their menus.
constexpr long kAbsolute = 301002, kPercent = 301003, kIUB = 301004, kCLUSTALW = 301005, kEndGapsOn = 301000,
               kEndGapsOff = 301001;

// The buffer bounds the result to 63 characters; longer output is cut off. With "%g" a float shows
// six significant digits, so 0.1f, which widens to 0.10000000149, appears as 0.1.
std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A Pascal string holds its length in byte 0, which limits it to 255 characters; the rest is
// dropped. "10.0" becomes the byte 4 followed by its four characters, with no closing zero.
void ToPString(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, text.data(), length);
}

// A dead field still shows its value: it takes neither clicks nor typing. It is made inactive
// while it still takes clicks: a field that holds the keys then hands them on to the next live
// field, where taking its clicks first left the keys with a field that drops them.
void SetFieldActive(CDialogText& field, bool on)
{
    if (on) {
        // Coming alive runs in the reverse order of going dead: the field becomes active and
        // editable before it is marked as able to take the keys.
        field.Activate();
        field.SetEditingMode(true, true, field.IsStylable());
        field.SetInactive(false);
    } else {
        field.SetInactive(true);
        field.Deactivate();
        field.SetEditingMode(false, false, field.IsStylable());
    }
    field.InvalidateFrame();
}

void SetPopUpActive(CPopUpMenuExt& popUp, bool on)
{
    if (on)
        popUp.Activate();
    else
        popUp.Deactivate();
    popUp.InvalidateFrame();
}

} // namespace

namespace {
// The table's default addition comes from the ClustalW parameters' own defaults.
CentralizedPreferenceManager& ClustalPreferences()
{
    // The source is registered on each call, so a read or reset made through this function has a
    // default to fall back on. Going to ThePreferenceTable directly would skip that. The lambda
    // captures nothing and can therefore outlive the call.
    CentralizedPreferenceManager& preferences = ThePreferenceTable();
    preferences.SetClustalDefaultAdditionSource([] { return ClustalWArgumentText(ClustalWParameters()); });
    return preferences;
}
} // namespace

std::string StoredClustalArgumentText()
{
    return ClustalPreferences().GetClustalCommandLineAddition();
}

void StoreClustalArgumentText(const std::string& text)
{
    ClustalPreferences().SetClustalCommandLineAddition(text);
}

// The parse must use up the whole text: "  10.5" gives 10.5, but "10.5 " and "10.5x" are refused,
// as is an empty field. Only leading spaces and tabs are skipped. On failure, fValue and the
// caller's value stay as they were.
bool FloatingPointText::ParseValue(double& value)
{
    namespace qi = boost::spirit::qi;
    const std::string text = GetTextAsString();
    auto at = text.begin();
    while (at != text.end() && (*at == ' ' || *at == '\t'))
        ++at;
    double parsed = 0.0;
    if (!qi::parse(at, text.end(), qi::double_, parsed) || at != text.end())
        return false;
    fValue = parsed;
    value = parsed;
    return true;
}

bool FloatingPointText::Validate()
{
    double value = 0.0;
    // Parsed before the inherited test and without regard to the range, so fValue can hold a
    // number that is then refused.
    const bool parsed = ParseValue(value);
    if (!CDialogText::Validate())
        return false;
    // Phrased as "inside the bounds" so that a NaN, for which every comparison is false, is
    // refused as well. Both bounds themselves are allowed.
    if (parsed && value >= fMinimum && value <= fMaximum)
        return true;
    // The bounds must be in place before ReportInvalid, whose message shows them; for a maximum of
    // 100 the text is "100.0".
    ToPString(Formatted("%.1f", fMinimum), alertTexts_[0]);
    ToPString(Formatted("%.1f", fMaximum), alertTexts_[1]);
    ReportInvalid(kBadNumberMessage);
    return false;
}

ClustalPreferencesDialog::ClustalPreferencesDialog(CDirector* supervisor)
{
    // Called from this constructor's body, where the Create overrides below are already in force;
    // from a base class constructor, virtual calls would not reach them.
    InitDLOGDialog(kClustalPreferencesDialogID, supervisor);
}

CPane* ClustalPreferencesDialog::CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    CPane* pane = CDLOGDialog::CreateStaticTextItem(rect, text, enclosure);
    if (GetCurrentItem() == ClustalPreferencesController::kArgumentText)
        if (auto* preview = dynamic_cast<CEditText*>(pane))
            preview->SetFontSize(10);
    return pane;
}

CPane* ClustalPreferencesDialog::CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure)
{
    using C = ClustalPreferencesController;
    // Supplies the first values shown, so the dialog and the argument text share one set of
    // defaults. The controller replaces them with the stored values once the window stands.
    const ClustalWParameters defaults;
    std::int32_t h = 0, v = 0;
    // Gives the item's position within its enclosure; the width and height are taken from the
    // rectangle itself.
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    const auto integer = [&](std::int32_t minimum, std::int32_t maximum, std::int32_t value) {
        auto* field = new CIntegerText;
        field->InitIntegerText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1);
        applyEditFont(field);
        field->SetRange(minimum, maximum);
        field->SetDefaultValue(value);
        field->SetTextCString(std::to_string(value).c_str());
        return field;
    };
    // Decimal fields all start at 0, so only the maximum is passed. The same minimum stands in for
    // unreadable text in ReadArgumentText.
    const auto decimal = [&](double maximum, float value) {
        auto* field = new FloatingPointText(0.0, maximum);
        field->InitDialogText(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed, -1);
        applyEditFont(field);
        field->SetTextCString(Formatted("%g", value).c_str());
        return field;
    };
    // The item number decides both the class of field and its range. The controller's IntegerField
    // and DecimalField cast to these classes, so moving an item from one kind to the other means
    // changing its accessor as well.
    switch (GetCurrentItem()) {
    case C::kKtuple: return integer(1, 4, defaults.Ktuple());
    case C::kTopDiagonals: return integer(1, 10, defaults.TopDiagonals());
    case C::kWindow: return integer(1, 10, defaults.Window());
    case C::kPairGap: return integer(1, 500, defaults.PairGap());
    case C::kPairwiseGapOpening: return decimal(100.0, defaults.PairwiseGapOpening());
    case C::kPairwiseGapExtension: return decimal(100.0, defaults.PairwiseGapExtension());
    case C::kGapOpening: return decimal(100.0, defaults.GapOpening());
    case C::kGapExtension: return decimal(10.0, defaults.GapExtension());
    default: return CDLOGDialog::CreateEditTextItem(rect, text, enclosure);
    }
}

CPane* ClustalPreferencesDialog::CreateUserItem(const Rect* rect, CView* enclosure)
{
    using C = ClustalPreferencesController;
    std::int32_t h = 0, v = 0;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    // The buttons do not switch each other; each sends its command, and the controller's
    // HandleCommand sets both.
    const auto radio = [&](const char* title, long command) {
        Str255 pascal;
        ToPString(title, pascal);
        auto* button = new CRadioControl(width, height, h, v, pascal, true, 2, enclosure, this);
        button->SetClickCommand(command);
        return button;
    };
    switch (GetCurrentItem()) {
    case C::kFastRadio: return radio("Faster (Wilbur & Lipman)", C::kFastCommand);
    case C::kSlowRadio: return radio("More accurate (dynamic programming)", C::kSlowCommand);
    case C::kScorePopUp: return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4021);
    case C::kPairwiseMatrixPopUp: return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4020);
    case C::kEndGapsPopUp: return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4022);
    case C::kMatrixPopUp: return new CPopUpMenuExt(enclosure, this, width, height, h, v, 4023);
    default: return nullptr;
    }
}

ClustalPreferencesController::ClustalPreferencesController(CDirectorOwner* application) : CDialogDirector(application)
{
    window_ = new ClustalPreferencesDialog(this);
    // Every control that the accessors dereference is checked here, before anything is filled. The
    // preview, item 3, is not in the list: it may be missing, and since it is not observed,
    // writing its text does not lead back into OnSourceChanged.
    for (SInt16 id : {kKtuple, kTopDiagonals, kWindow, kPairGap, kPairwiseGapOpening, kPairwiseGapExtension, kGapOpening,
                      kGapExtension, kScorePopUp, kPairwiseMatrixPopUp, kEndGapsPopUp, kMatrixPopUp, kFastRadio, kSlowRadio}) {
        CView* item = window_->FindSubviewByID(id);
        if (!item || !ItemAt<CPane>(id)) {
            // The throw still runs the base class's destructor, so the pointer is cleared after
            // the delete and no stale one remains.
            delete window_;
            window_ = nullptr;
            throw CException(-108);
        }
        item->AddObserver(this);
    }
    // Comes after the loop because filling dereferences the controls without testing them.
    FillFromArgumentText(StoredClustalArgumentText());
    std::int32_t ktuple = 0;
    bool valid = false;
    IntegerField(kKtuple).ParseValue(&ktuple, &valid);
    if (valid)
        IntegerField(kPairGap).SetRange(1, 500);
    ShowArgumentText();
}

// These accessors dereference the result of a cast that is null for a missing item or one of
// another class. An id used here has to be in the constructor's list and be created as that class.
CIntegerText& ClustalPreferencesController::IntegerField(SInt16 id) const { return *ItemAt<CIntegerText>(id); }
FloatingPointText& ClustalPreferencesController::DecimalField(SInt16 id) const { return *ItemAt<FloatingPointText>(id); }
CPopUpMenuExt& ClustalPreferencesController::PopUp(SInt16 id) const { return *ItemAt<CPopUpMenuExt>(id); }
CRadioControl& ClustalPreferencesController::Radio(SInt16 id) const { return *ItemAt<CRadioControl>(id); }

void ClustalPreferencesController::EnableGroup(bool fast)
{
    // Only the pairwise items appear in the two groups; the multiple alignment's items are left
    // out and so stay live.
    const auto fastGroup = [this](bool on) {
        for (SInt16 id : {kKtuple, kTopDiagonals, kWindow, kPairGap})
            SetFieldActive(IntegerField(id), on);
        SetPopUpActive(PopUp(kScorePopUp), on);
    };
    const auto slowGroup = [this](bool on) {
        SetPopUpActive(PopUp(kPairwiseMatrixPopUp), on);
        for (SInt16 id : {kPairwiseGapOpening, kPairwiseGapExtension})
            SetFieldActive(DecimalField(id), on);
    };
    // A field that goes dead hands the keys forward, to the next live field. Chosen, the accurate
    // group comes alive first, so that its first field takes them from the fast group's; the
    // fast group lies before it, so going back, the accurate group's fields hand them on to the
    // multiple alignment's.
    if (fast) {
        slowGroup(false);
        fastGroup(true);
    } else {
        slowGroup(true);
        fastGroup(false);
    }
}

// Fills both pairwise groups, whichever is chosen, so that switching the radio buttons brings up
// the values of the text and not blanks.
void ClustalPreferencesController::FillFromArgumentText(const std::string& text)
{
    const ClustalWParameters parameters(text);
    Radio(kFastRadio).SetValue(parameters.QuickTree() ? 1 : 0);
    Radio(kSlowRadio).SetValue(parameters.QuickTree() ? 0 : 1);
    EnableGroup(parameters.QuickTree());
    IntegerField(kKtuple).SetValue(parameters.Ktuple());
    IntegerField(kTopDiagonals).SetValue(parameters.TopDiagonals());
    IntegerField(kWindow).SetValue(parameters.Window());
    IntegerField(kPairGap).SetValue(parameters.PairGap());
    // Any matrix other than CLUSTALW is shown as IUB, here and in the last pop-up below.
    PopUp(kPairwiseMatrixPopUp).SelectItemWithCommand(parameters.PairwiseDnaMatrix() == kMatrixCLUSTALW ? kCLUSTALW : kIUB);
    const struct {
        SInt16 id;
        float value;
    } decimals[] = {{kPairwiseGapOpening, parameters.PairwiseGapOpening()},
                    {kPairwiseGapExtension, parameters.PairwiseGapExtension()},
                    {kGapOpening, parameters.GapOpening()},
                    {kGapExtension, parameters.GapExtension()}};
    for (const auto& row : decimals)
        DecimalField(row.id).SetTextCString(Formatted("%g", row.value).c_str());
    PopUp(kEndGapsPopUp).SelectItemWithCommand(parameters.EndGaps() ? kEndGapsOn : kEndGapsOff);
    PopUp(kScorePopUp).SelectItemWithCommand(parameters.Score() == kScorePercent ? kPercent : kAbsolute);
    PopUp(kMatrixPopUp).SelectItemWithCommand(parameters.DnaMatrix() == kMatrixCLUSTALW ? kCLUSTALW : kIUB);
}

// Takes in the dead group's values too and does not check ranges, because it also serves the
// preview while a field is half typed. For storing, HandleCommand validates first.
std::string ClustalPreferencesController::ReadArgumentText()
{
    ClustalWParameters parameters;
    // The fast button alone decides; the slow one is kept as its opposite.
    parameters.SetQuickTree(Radio(kFastRadio).GetValue() == 1);
    parameters.SetKtuple(IntegerField(kKtuple).GetValue());
    parameters.SetTopDiagonals(IntegerField(kTopDiagonals).GetValue());
    parameters.SetWindow(IntegerField(kWindow).GetValue());
    parameters.SetPairGap(IntegerField(kPairGap).GetValue());
    // A field that does not hold a number counts as its minimum.
    const auto decimal = [this](SInt16 id) {
        FloatingPointText& field = DecimalField(id);
        double value = 0.0;
        return float(field.ParseValue(value) ? value : field.Minimum());
    };
    parameters.SetPairwiseGapOpening(decimal(kPairwiseGapOpening));
    parameters.SetPairwiseGapExtension(decimal(kPairwiseGapExtension));
    parameters.SetGapOpening(decimal(kGapOpening));
    parameters.SetGapExtension(decimal(kGapExtension));
    // Pop-up values count from 1. Anything but the second item means end gaps on; in the three
    // lines below, anything but the second item means absolute or IUB.
    parameters.SetEndGaps(PopUp(kEndGapsPopUp).GetValue() != 2);
    parameters.SetScore(PopUp(kScorePopUp).GetValue() == 2 ? kScorePercent : kScoreAbsolute);
    parameters.SetPairwiseDnaMatrix(PopUp(kPairwiseMatrixPopUp).GetValue() == 2 ? kMatrixCLUSTALW : kMatrixIUB);
    parameters.SetDnaMatrix(PopUp(kMatrixPopUp).GetValue() == 2 ? kMatrixCLUSTALW : kMatrixIUB);
    return ClustalWArgumentText(parameters);
}

void ClustalPreferencesController::ShowArgumentText()
{
    if (auto* preview = ItemAt<CEditText>(kArgumentText)) {
        preview->SetTextCString(ReadArgumentText().c_str());
        preview->InvalidateFrame();
    }
}

void ClustalPreferencesController::HandleCommand(long command)
{
    switch (command) {
    case kOKCommand:
        // A failed check returns without passing the command on, so nothing is stored and the base
        // class does not see the OK.
        if (!ValidateDialog())
            return; // the dialog stays open
        // Stored before the base class handles the command, while the controls can still be read.
        StoreClustalArgumentText(ReadArgumentText());
        CDialogDirector::HandleCommand(command);
        return;
    case kFastCommand:
    case kSlowCommand:
        // The two buttons switch each other off.
        Radio(kFastRadio).SetValue(command == kFastCommand ? 1 : 0);
        Radio(kSlowRadio).SetValue(command == kSlowCommand ? 1 : 0);
        EnableGroup(command == kFastCommand);
        ShowArgumentText();
        return;
    case kDefaultsCommand:
        ClustalPreferences().ResetClustalCommandLineAddition();
        // Read back after the reset, so the controls show the text a later run would get rather
        // than a separate copy of the defaults.
        FillFromArgumentText(StoredClustalArgumentText());
        ShowArgumentText();
        return;
    default:
        CDialogDirector::HandleCommand(command);
    }
}

void ClustalPreferencesController::OnSourceChanged(CCollaborator* source, long reason, void* info)
{
    // The reason is tested before info is read, because only for a text change is info taken as a
    // pointer to an item number.
    if (reason == kDialogTextChanged && info && *static_cast<SInt16*>(info) == kKtuple)
        IntegerField(kPairGap).SetRange(1, 500);
    if (window_)
        ShowArgumentText();
    // The base class gets every notice, including those already acted on here.
    CDialogDirector::OnSourceChanged(source, reason, info);
}

bool AskForClustalPreferences(CDirectorOwner* application)
{
    ClustalPreferencesController controller(application);
    // RunModal returns the command that ended the dialog. By the time it gives OK, HandleCommand
    // has stored the text; another result means that OK stored nothing, though Defaults may have
    // reset it.
    return controller.RunModal(kOKCommand) == kOKCommand;
}
