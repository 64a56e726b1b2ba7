/*
 * Runs the dialog for editing assembly parameters and its variant for the defaults, with a
 * CParameterMgr as the working copy between the stored settings and the controls. An opener gets
 * the manager from the preference table, calls BuildWindow, then RunModal, which fills the
 * controls before the modal loop starts. Clicks come back as commands to HandleCommand, which
 * updates the dependent controls and, on OK, copies the controls to the manager and passes it to
 * the preference table. Name settings and the active handle skip that last copy and go into the
 * manager at once. Item numbers tie the controls made in CreateUserItem to the lookups in the
 * other methods, so both must change together.
 */
#include "Main/Assembly/ParameterDialogs.h"

#include "Main/Assembly/AssemblyDialogs.h"
#include "Main/Assembly/AssemblyProject.h"
#include "Main/Assembly/CChunker.h"
#include "Main/ContigModel/CPAFragment.h"
#include "Main/Assembly/NameSettingsDialogs.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CDialogText.h"
#include "Main/Framework/CPicture.h"
#include "Main/Framework/CText.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CDBParameter.h"
#include "Main/UIExtensions/Alerts.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/EnhancedControls.h"
#include "Main/UIExtensions/TextUtilities.h"
#include "Main/UIExtensions/ValueControls.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

const char* const kDefaultsSavedWithTemplateMessage =
    "The displayed Assembly Parameters have been saved as the default options for blank projects.  You "
    "currently have a Project Template specified for new projects.  Settings in the template file have not "
    "changed.";

const char* const kInvalidRootRulesMessage =
    "ERROR: An invalid regular expression has been entered in the Assemble By Name dialog. Please go back and "
    "enter a valid regular expression.";

// A slider that remembers a change made while its thumb was dragged until the dialog takes it.
class CParamSlider : public CSlider {
public:
    using CSlider::CSlider;
    // Reading the flag also clears it, so one drag is reported once and a second call without a
    // new change gives false.
    bool TakePendingChange()
    {
        const bool pending = changedWhileTracking_;
        changedWhileTracking_ = false;
        return pending;
    }
};

namespace {
constexpr SInt16 kExceptionContexts = 4001;
constexpr SInt16 kParameterContext = 4;
// Counted in bytes and applied before the group count is appended, which leaves ample room in the
// 255 bytes of a Pascal string.
constexpr std::size_t kHandleMenuNameLength = 32;
constexpr int kHandleCount = 8;


void SetShown(CDialog* dialog, std::int32_t item, bool shown)
{
    if (auto* pane = DialogItem<CPane>(dialog, item))
        shown ? pane->Show() : pane->Hide();
}

bool Checked(CDialog* dialog, std::int32_t item)
{
    // A missing box counts as unchecked, so StoreFields then writes false for it.
    auto* box = DialogItem<CCheckBox>(dialog, item);
    return box && box->IsChecked();
}

// The illustration of the gap placement: a gap run drawn at the left (5') or right (3') end of
// a repeat. Drawn once per request; the picture pane owns what it is given.
PicHandle MakeGapPicture(bool threePrime)
{
    // A Rect lists top, left, bottom, right, so this frame is 40 high and 120 wide.
    const Rect frame{0, 0, 40, 120};
    PicHandle picture = OpenPicture(&frame);
    if (!picture)
        return nullptr;
    // Two bars from 10 to 110 across: row 0 spans 8 to 16 down, row 1 spans 24 to 32.
    for (int row = 0; row < 2; ++row) {
        const SInt16 top = SInt16(8 + row * 16);
        const Rect bases{top, 10, SInt16(top + 8), 110};
        FrameRect(&bases);
    }
    // The gap is painted over the second bar, from 30 to 50 for the left end or from 80 to 100 for
    // the right one.
    const SInt16 left = threePrime ? 80 : 30;
    const Rect gap{24, left, 32, SInt16(left + 20)};
    PaintRect(&gap);
    ClosePicture();
    return picture;
}

// The selection of the assembly's project folder.
ItemList SelectedItems()
{
    ItemList selection;
    if (!HasAssemblyProjectRoot())
        return selection;
    CPersistentAlignment& root = GetAssemblyProjectRoot();
    // Children are numbered from 1, and a selection index above 0 marks a selected child.
    for (std::int32_t i = 1; i <= root.CountChildren(); ++i)
        if (CPersistentAlignment* child = root.GetChild(i); child && root.IndexOfSelectedChild(*child) > 0)
            selection.push_back(HXCounted<CPersistentAlignment>::Share(child));
    return selection;
}
} // namespace

// The menu ID sits above the low 16 bits and the whole is negated, so a higher item gives a lower
// command: item 1 is -243138561 and item 8 is -243138568.
long HandleMenuCommand(short item) { return -(long(kHandleMenuID) * 65536 + item); }

std::string AlgorithmDescription(std::int16_t algorithm)
{
    if (algorithm < 0 || algorithm > 2)
        return std::string();
    return ConcatIndexedStrings(kAlgorithmDescriptions, std::int16_t(3 * algorithm + 1), std::int16_t(3 * algorithm + 3));
}

CDLOGAssemblyParams::CDLOGAssemblyParams(SInt16 dlogID, CDirector* supervisor) { InitDLOGDialog(dlogID, supervisor); }

// The current item number picks the control to make; numbers not listed give null. The sliders get
// a click command here, which is how their use reaches CParameterDialog::HandleCommand.
CPane* CDLOGAssemblyParams::CreateUserItem(const Rect* rect, CView* enclosure)
{
    std::int32_t h, v;
    placeIn(enclosure, rect, &h, &v);
    const SInt16 width = SInt16(rect->right - rect->left), height = SInt16(rect->bottom - rect->top);
    const auto groupBox = [&](const char* title) {
        auto* box = new CGroupBox(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        box->SetTitle(title);
        return box;
    };
    switch (GetCurrentItem()) {
    case 3:
        return groupBox("Assembly Algorithm");
    case 8:
        return groupBox("Minimum Match Percentage");
    case 9:
        return groupBox("Minimum Overlap");
    case 18:
        return groupBox("Optimize Gap placement");
    case 25:
        return groupBox("Assemble By Name");
    case 10: {
        // The names are Pascal strings whose first byte is the length: 10 for "Min. Match". That
        // byte must be changed along with the text.
        auto* slider = new CParamSlider(enclosure, this, width, height, h, v,
                                        reinterpret_cast<const unsigned char*>("\x0AMin. Match"), 5, 60, 100);
        slider->SetClickCommand(kCommandMinMatchSlider);
        return slider;
    }
    case 11: {
        // The Contig preference page's switch, read where the page keeps it.
        const short maximum = ThePreferenceTable().GetUseIncreasedMinimumOverlapRange() ? 500 : 100;
        auto* slider = new CParamSlider(enclosure, this, width, height, h, v,
                                        reinterpret_cast<const unsigned char*>("\x0CMin. Overlap"), 11, 1, maximum);
        slider->SetClickCommand(kCommandMinOverlapSlider);
        return slider;
    }
    case 17: {
        // The length byte stands in a literal of its own because the C that follows is a hex digit
        // and would otherwise be read as part of the escape.
        auto* arrows = new CLittleArrows(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
        arrows->InitLittleArrows(width, height, h, v, reinterpret_cast<const unsigned char*>("\x0F" "CleanDataArrows"),
                                 2, 0, 6);
        return arrows;
    }
    case 21:
        return new CPicture(enclosure, this, width, height, h, v, kSizeFixed, kSizeFixed);
    case 28:
        return new CPopUpMenuExt(enclosure, this, width, height, h, v, kHandleMenuID);
    default:
        return nullptr;
    }
}

// The manager is borrowed, not owned, and has to outlive the dialog.
CParameterDialog::CParameterDialog(CParameterMgr* manager) : CDialogDirector(gApplication), fManager(manager) {}

bool& CParameterDialog::HandleCountsAreCurrent()
{
    static bool current = true;
    return current;
}

// Has to run before RunModal, because filling the controls goes through the window made here.
void CParameterDialog::BuildWindow()
{
    auto* dialog = new CDLOGAssemblyParams(kParameterDialogID, this);
    window_ = dialog;
    for (std::int32_t item : {12, 20})
        if (auto* text = DialogItem<CAbstractText>(dialog, item)) {
            text->SetFontNumber(3);
            text->SetFontSize(9);
        }
    // LoadFields and StoreFields use only the arrows (item 17), so this link is what joins the
    // number in item 16 to the stored loop size.
    if (auto* arrows = DialogItem<CLittleArrows>(dialog, 17))
        arrows->SetLinkedIntegerText(DialogItem<CIntegerText>(dialog, 16));
    // The manager counts handles from 0, the menu its items from 1: handle 2 is item 3.
    if (auto* popup = DialogItem<CPopUpMenuExt>(dialog, 28))
        popup->SetValue(short(fManager->GetActiveAssemblyHandle() + 1));
}

void CParameterDialog::LoadFields()
{
    CDialog* dialog = GetDialog();
    fAlgorithm = fManager->GetAlgorithm();
    if (auto* arrows = DialogItem<CLittleArrows>(dialog, 17))
        arrows->SetValue(fManager->GetMaxLoopSize());
    if (auto* slider = DialogItem<CSlider>(dialog, 10))
        slider->SetValue(fManager->GetMinMatchPercentage());
    if (auto* slider = DialogItem<CSlider>(dialog, 11))
        slider->SetValue(fManager->GetMinOverlap());
    if (auto* box = DialogItem<CCheckBox>(dialog, 19))
        box->SetValue(fManager->GetUseRealigner() ? 1 : 0);
    if (auto* box = DialogItem<CCheckBox>(dialog, 22))
        box->SetValue(fManager->GetPrefer3PrimeGap() ? 1 : 0);
}

// A missing slider or arrows control leaves the manager's value as it was. The active handle and
// the name rules are not here because they are written to the manager as soon as they are chosen.
void CParameterDialog::StoreFields()
{
    CDialog* dialog = GetDialog();
    if (auto* slider = DialogItem<CSlider>(dialog, 10))
        fManager->SetMinMatchPercentage(slider->GetValue());
    if (auto* slider = DialogItem<CSlider>(dialog, 11))
        fManager->SetMinOverlap(slider->GetValue());
    if (auto* arrows = DialogItem<CLittleArrows>(dialog, 17))
        fManager->SetMaxLoopSize(arrows->GetValue());
    fManager->SetUseRealigner(Checked(dialog, 19));
    fManager->SetPrefer3PrimeGap(Checked(dialog, 22));
    fManager->SetAlgorithm(fAlgorithm);
}

long CParameterDialog::RunModal(long defaultCommand)
{
    PrepareDialog();
    return CDialogDirector::RunModal(defaultCommand);
}

// The order matters: UpdateGapPicture reads box 22, which LoadFields sets, and
// UpdateReAlignerItems gets the radio station that ShowAlgorithmItems(true) has just chosen from
// fAlgorithm.
void CParameterDialog::PrepareDialog()
{
    LoadFields();
    BuildHandleMenu(true);
    UpdateGapPicture();
    ShowAlgorithmItems(true);
    if (auto* radio = DialogItem<CRadioGroupPane>(GetDialog(), 4))
        UpdateReAlignerItems(radio->GetStationID());
}

// Algorithms 0 to 2 match radio stations 5 to 7, so algorithm 1 selects station 6 and is the one
// that shows items 15 and 17. After a click the radio group already holds the choice, and setRadio
// is false.
void CParameterDialog::ShowAlgorithmItems(bool setRadio)
{
    CDialog* dialog = GetDialog();
    // fAlgorithm starts at -1; a value outside 0 to 2 leaves the controls untouched.
    if (fAlgorithm < 0 || fAlgorithm > 2)
        return;
    const bool cleanData = fAlgorithm == 1;
    SetShown(dialog, 17, cleanData);
    SetShown(dialog, 15, cleanData);
    if (setRadio)
        if (auto* radio = DialogItem<CRadioGroupPane>(dialog, 4))
            radio->SetStationID(5 + fAlgorithm);
    SetDialogItemText(dialog, 12, AlgorithmDescription(fAlgorithm));
}

void CParameterDialog::UpdateReAlignerItems(long radioValue)
{
    CDialog* dialog = GetDialog();
    // Station 7 is algorithm 2. Both boxes are cleared as well as disabled, so StoreFields writes
    // false for both; going back to another algorithm enables box 19 again but does not bring back
    // the old check marks.
    if (radioValue == 7) {
        for (std::int32_t item : {19, 22}) {
            if (auto* box = DialogItem<CCheckBox>(dialog, item))
                box->SetValue(0);
            SetDialogItemActive(dialog, item, false);
        }
        return;
    }
    SetDialogItemActive(dialog, 19, true);
    // The gap choice depends on the realigner, so box 22 is active only while box 19 is checked.
    SetDialogItemActive(dialog, 22, Checked(dialog, 19));
}

void CParameterDialog::UpdateGapPicture()
{
    auto* picture = DialogItem<CPicture>(GetDialog(), 21);
    if (!picture)
        return;
    const SInt16 wanted = Checked(GetDialog(), 22) ? kThreePrimeGapPicture : kGapPicture;
    // fShownPicture starts at 0, which equals neither picture number, so the first call always
    // draws; later calls draw only when the choice changes.
    if (wanted == fShownPicture)
        return;
    picture->Prepare();
    picture->SetPicture(MakeGapPicture(wanted == kThreePrimeGapPicture));
    fShownPicture = wanted;
    picture->InvalidateFrame();
}

void CParameterDialog::BuildHandleMenu(bool counting)
{
    auto* popup = DialogItem<CPopUpMenuExt>(GetDialog(), 28);
    MenuHandle menu = popup ? popup->GetMenu() : nullptr;
    if (!menu)
        return;
    // The number of items is taken before they are deleted, and the same number is put back, so
    // the menu's own length decides how many handles are listed.
    const int n = CountMenuItems(menu);
    // Deleting from the last item down keeps the numbers of the remaining items valid.
    for (int item = n; item >= 1; --item)
        DeleteMenuItem(menu, SInt16(item));
    std::array<std::int32_t, kHandleCount> counts{};
    if (counting) {
        const ItemList selection = SelectedItems();
        if (!selection.empty())
            for (int i = 0; i < kHandleCount; ++i)
                counts[std::size_t(i)] = NewChunker(true, i, selection, false)->GetGroupCount();
    }
    // The remainder keeps the index inside the eight counts even if the menu is longer: a ninth
    // item (i = 8) would read counts[0].
    for (int i = 0; i < n; ++i) {
        const std::string name = fManager->GetHandleName(i);
        // A handle named "Well" with 3 groups reads "Well [3]"; without counting it reads "Well
        // [#]", and the name is not shortened.
        const std::string text = counting ? name.substr(0, kHandleMenuNameLength) + " [" +
                                                std::to_string(counts[std::size_t(i % kHandleCount)]) + "]"
                                          : name + " [#]";
        Str255 pascal;
        StringToPString(text, pascal);
        (void)AppendMenuItemText(menu, pascal);
    }
    // The items were replaced, so the choice is set again from the manager.
    popup->SetValue(short(fManager->GetActiveAssemblyHandle() + 1));
}

void CParameterDialog::HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event)
{
    // Codes 28 to 31 are the arrow keys in the Mac character set. They go to the slider used last;
    // until one has been used, they take the normal path like other keys.
    if (fActiveSlider && character >= 28 && character <= 31) {
        fActiveSlider->HandleKeyDown(character, keyCode, event);
        return;
    }
    CDialogDirector::HandleKeyDown(character, keyCode, event);
}

void CParameterDialog::HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event)
{
    if (fActiveSlider && character >= 28 && character <= 31) {
        fActiveSlider->HandleAutoKey(character, keyCode, event);
        return;
    }
    CDialogDirector::HandleAutoKey(character, keyCode, event);
}

// The settings dialog works on its own settings object, filled from the manager, so leaving it by
// anything but OK changes nothing here.
void CParameterDialog::RunNameSettings()
{
    AssemblyByNameSettings settings;
    // Held as a separate string because the manager's rules are replaced before the comparison
    // below.
    const std::string previousRules = fManager->GetUserParseRules();
    settings.SetRules(previousRules);
    settings.SetActiveHandle(fManager->GetActiveAssemblyHandle());
    for (int i = 0; i < kHandleCount; ++i)
        settings.SetHandleName(i, fManager->GetHandleName(i));
    settings.SetRuleIsComplex(fManager->GetRuleComplex());
    settings.SetExprIsDelimiter(fManager->GetExprIsDelimiter());

    CAbNSettingsDialog dialog;
    dialog.Init(gApplication, settings);
    const long result = dialog.RunModal(kCommandOK);
    if (result != kCommandOK)
        return;
    const AssemblyByNameSettings& chosen = dialog.GetSettings();
    fManager->SetActiveAssemblyHandle(std::uint16_t(chosen.GetActiveHandle()));
    fManager->SetUserParseRules(chosen.GetRules());
    for (int i = 0; i < kHandleCount; ++i)
        fManager->SetHandleName(i, chosen.GetHandleName(i));
    fManager->SetRuleComplex(chosen.GetRuleIsComplex());
    fManager->SetExprIsDelimiter(chosen.GetExprIsDelimiter());
    // The root fragments are parsed again only after this dialog has ended with OK. Until then
    // their handles follow the old rules and group counts would not fit the new ones, so the menu
    // shows "[#]" instead.
    if (chosen.GetRules() != previousRules)
        HandleCountsAreCurrent() = false;
    BuildHandleMenu(HandleCountsAreCurrent());
    fChanged = true;
}

void CParameterDialog::HandleCommand(long command)
{
    CDialog* dialog = GetDialog();
    switch (command) {
    case kCommandOK:
        StoreFields();
        (void)ThePreferenceTable().ApplyParameterMgr(*fManager);
        // OK without a recorded change is dismissed as Cancel, so OpenAssemblyParameters neither
        // marks the project modified nor parses the fragments again.
        SetDismissCommand(fChanged ? kCommandOK : kCommandCancel, true);
        return;
    case kCommandCancel:
        CDialogDirector::HandleCommand(command);
        return;
    case kCommandShowAlgorithm:
        ShowAlgorithmItems(false);
        return;
    case kCommandAssemblyHelp:
        return; // no help topics are installed
    case kCommandMinMatchSlider:
        // A click that left no pending change is ignored, so it neither sets fChanged nor moves
        // the arrow keys to this slider.
        if (auto* slider = DialogItem<CParamSlider>(dialog, 10); slider && slider->TakePendingChange()) {
            slider->BecomeTarget(true);
            fActiveSlider = slider;
            fChanged = true;
        }
        return;
    case kCommandMinOverlapSlider:
        if (auto* slider = DialogItem<CParamSlider>(dialog, 11)) {
            slider->BecomeTarget(true);
            fActiveSlider = slider;
        }
        fChanged = true;
        return;
    case kCommandAlgorithm: {
        auto* radio = DialogItem<CRadioGroupPane>(dialog, 4);
        const long value = radio ? radio->GetStationID() : 0;
        // Stations 5 to 7 become algorithms 0 to 2. A missing radio group gives 0, which fails the
        // test and keeps the present algorithm.
        if (value >= 5 && value <= 7)
            fAlgorithm = std::int16_t(value - 5);
        UpdateReAlignerItems(value);
        ShowAlgorithmItems(false);
        fChanged = true;
        return;
    }
    case kCommandUseRealigner:
        SetDialogItemActive(dialog, 22, Checked(dialog, 19));
        fChanged = true;
        return;
    case kCommandPrefer3PrimeGap:
        UpdateGapPicture();
        fChanged = true;
        return;
    case kCommandSaveAsDefaults: {
        // The controls have to reach the manager first, since both calls below read from it. The
        // dialog stays open afterwards.
        StoreFields();
        CentralizedPreferenceManager& preferences = ThePreferenceTable();
        (void)preferences.ApplyParameterMgr(*fManager);
        preferences.StoreParameterMgrAsPreferences(*fManager);
        const Path blank = preferences.GetTemplateDefaultProjectBlob();
        std::error_code error;
        // The overload with an error code reports a failed lookup as false instead of throwing,
        // and then no message is shown.
        if (!blank.empty() && std::filesystem::exists(blank.utf8(), error))
            ShowMessageAlert(kDefaultsSavedWithTemplateMessage);
        return;
    }
    case kCommandNameSettings:
        RunNameSettings();
        return;
    default:
        // The commands fall as the items rise, so item 1 is the upper bound and item 8 the lower.
        // For item 3 the difference from HandleMenuCommand(0) is 3, and taking off 1 gives handle
        // 2.
        if (command <= HandleMenuCommand(1) && command >= HandleMenuCommand(kHandleCount)) {
            fManager->SetActiveAssemblyHandle(std::uint16_t(HandleMenuCommand(0) - command - 1));
            return;
        }
        CDialogDirector::HandleCommand(command);
    }
}

void CParameterDefaultDialog::BuildWindow()
{
    // The base version has to come first, as the lines below work on the window it makes.
    CParameterDialog::BuildWindow();
    GetDialog()->SetTitle(reinterpret_cast<const unsigned char*>("\x1B" "Assembly Parameter Defaults"));
    SetDialogItemActive(GetDialog(), 27, false);
    SetShown(GetDialog(), 27, false);
}

void CParameterDefaultDialog::HandleCommand(long command)
{
    if (command != kCommandOK) {
        CParameterDialog::HandleCommand(command);
        return;
    }
    // OK goes straight to CDialogDirector, past the parent's own OK case. That case would apply
    // the manager through ApplyParameterMgr and turn an unchanged OK into Cancel; here the values
    // are stored as preferences either way.
    StoreFields();
    ThePreferenceTable().StoreParameterMgrAsPreferences(*fManager);
    CDialogDirector::HandleCommand(command);
}

bool OpenAssemblyParameters()
{
    if (!HasAssemblyProjectRoot())
        return false;
    bool confirmed = false;
    try {
        // Declared before the dialog and so destroyed after it, which keeps the dialog's borrowed
        // pointer valid.
        std::unique_ptr<CParameterMgr> manager = ThePreferenceTable().NewParameterMgrFromEffectiveParameters();
        CParameterDialog dialog(manager.get());
        dialog.BuildWindow();
        confirmed = dialog.RunModal(kCommandOK) == kCommandOK;
    } catch (const std::exception& error) {
        ReportException(&error, kExceptionContexts, kParameterContext);
        return false;
    }
    // By now the OK command has applied the manager, so the fragments read the new effective
    // rules. This part is outside the try block: an exception here goes to the caller and is not
    // reported above.
    if (confirmed) {
        GetAssemblyProjectRoot().MarkTreeModified();
        ReparseRootFragmentHandles();
    }
    return confirmed;
}

void ReparseRootFragmentHandles()
{
    if (!HasAssemblyProjectRoot())
        return;
    // Read once before the loop, so the fragments all get the same text.
    const std::string rules = GetEffectiveParseRules();
    for (auto& child : GetAssemblyProjectRoot().CopyChildList())
        if (auto* fragment = dynamic_cast<CPAFragment*>(child.Get())) {
            // The fragment keeps the rules it was parsed under until it is told the new ones.
            fragment->SetRuleText(rules);
            // The handler sits inside the loop and takes only CParserException; any other
            // exception ends the walk and reaches the caller.
            try {
                fragment->ParseNameHandles();
            } catch (const CParserException&) {
                // The settings dialog checks what the user types; a set stored elsewhere may
                // still hold rules that do not compile. The fragment keeps default handles.
                ShowMessageAlert(kInvalidRootRulesMessage);
            }
        }
}

bool OpenAssemblyParameterDefaults()
{
    try {
        // Starts from the preferences and not from the effective parameters, so no open project is
        // needed. Fragments are not parsed again afterwards.
        std::unique_ptr<CParameterMgr> manager = ThePreferenceTable().NewParameterMgrFromPreferences();
        CParameterDefaultDialog dialog(manager.get());
        dialog.BuildWindow();
        return dialog.RunModal(kCommandOK) == kCommandOK;
    } catch (const std::exception& error) {
        ReportException(&error, kExceptionContexts, kParameterContext);
        return false;
    }
}
