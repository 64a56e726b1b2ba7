// The find amino acids dialog.
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include "Main/Translation/Dialogs/TextAlert.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/WindowModality.h"
#include "Platform/UI/Windows.h"

namespace {

// Runs a modal search window that holds no search logic of its own. Button commands arrive at
// HandleCommand, which has Search read the query and the radio buttons and pass them to the
// document's FindItem; a false answer becomes an alert. The window is a member of its controller,
// so its controls can still be read after the run ends. RunFindAminoAcidDialog relies on this: it
// seeds the controls, runs the dialog and reads the settings back.
const Rect kBounds{200, 200, 370, 700};

// The result points into the caller's buffer, so it holds only until that buffer is refilled or
// goes out of scope.
const unsigned char* Title(const char* text, Str255 buffer)
{
    StringToPascal(text, buffer);
    return buffer;
}

void InitButton(CButton& button, CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v,
                const char* title, long command)
{
    Str255 pascal;
    button.InitButton(enclosure, supervisor, 100, 20, h, v, Title(title, pascal), true, pushButProc);
    button.SetClickCommand(command);
}

} // namespace

FindFramesSelectionBox::FindFramesSelectionBox(CView* enclosure, CBureaucrat* supervisor, SInt16 width,
                                               SInt16 height, std::int32_t h, std::int32_t v, std::int32_t framesChoice)
    : box(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed)
{
    box.SetTitle("Reading Frames");
    Str255 title;
    // Beside the box in its enclosure, at (9, 19) and (150, 19) of the box: the box does not draw
    // the panes inside it, and buttons of one enclosure switch each other off.
    three = new CRadioControl(110, 14, h + 9, v + 19, Title("Three Frame", title), true, radioButProc, enclosure,
                              supervisor);
    six = new CRadioControl(110, 14, h + 150, v + 19, Title("Six Frame", title), true, radioButProc, enclosure,
                            supervisor);
    // Any value other than 0 or 1 switches neither button on, and IsSixFrame then answers true.
    if (framesChoice == 0)
        three->SetValue(1);
    else if (framesChoice == 1)
        six->SetValue(1);
}

bool FindFramesSelectionBox::IsSixFrame()
{
    return three->GetValue() == 0;
}

FindDialog::FindDialog(CDirector* supervisor, const Rect& bounds, const std::string& title)
    : Dialog(supervisor, bounds, title, noGrowDocProc)
{
}

void FindAminoAcidDialog::Dlg::ActivationRefused() { done.SimulateClick(); }

// Takes the same way out as a refused activation, so both end the run through Done. The event
// itself is not looked at.
bool FindAminoAcidDialog::Dlg::ClickOutsideModal(EventRecord*)
{
    ActivationRefused();
    return true;
}

// The window is built before document_ is bound, because dlg is declared first, and it receives a
// controller still under construction. The window's constructor must therefore not search or send
// commands.
FindAminoAcidDialog::FindAminoAcidDialog(CDirectorOwner* supervisor, AminoAcidSearchTarget& document,
                                         const FindAminoAcidSettings& settings)
    : FindDialogController(supervisor), dlg(this, settings), document_(document)
{
    SetWindow(&dlg);
}

FindAminoAcidDialog::~FindAminoAcidDialog() = default;

// The bounds make a window 500 wide and 170 high. The three buttons share the row at 130, each 100
// by 20, starting at 20, 140 and 380, so Done ends 20 short of the right and bottom edges.
FindAminoAcidDialog::Dlg::Dlg(CDirector* supervisor, const FindAminoAcidSettings& settings)
    : FindDialog(supervisor, kBounds, "Find Amino Acids"),
      frames(GetContents(), this, 360, 40, 120, 10, settings.frames),
      label(GetContents(), this, 100, 40, 20, 60, kSizeFixed, kSizeFixed, -1),
      query(GetContents(), this, 360, 48, 120, 60, settings.query),
      done(GetContents(), this, Rect{130, 380, 150, 480}, "Done")
{
    InitButton(find, GetContents(), this, 20, 130, "Find", kFindCommand);
    InitButton(findNext, GetContents(), this, 140, 130, "Find Next", kFindNextCommand);
    // Return is passed on by the query field, so pressing it repeats the search onward from the
    // selection rather than from the start.
    SetDefaultButton(&findNext);
    SetAcceptsClicks(true);
    if (WindowPtr window = GetMacWindow())
        (void)SetWindowHearsClicksOutside(window, true);
    const std::string text = "Find What:";
    label.SetTextPtr(text.data(), long(text.size()));
}

FindAminoAcidSettings FindAminoAcidDialog::Dlg::GetSettings()
{
    // Tests the same button as IsSixFrame, so the stored choice agrees with the one searched even
    // when neither button is on.
    return FindAminoAcidSettings{query.GetTextAsString(), frames.three->GetValue() != 0 ? 0 : 1};
}

// The controls are read at each press, so a changed query or frame choice takes effect at once.
// Find Next with "Six Frame" on sends kAfterSelection and kSixFrames. An empty query is passed on
// too; the document decides what it matches.
void FindAminoAcidDialog::Search(long mode, const char* notFound)
{
    const long kind = dlg.frames.IsSixFrame() ? AminoAcidSearchTarget::kSixFrames : AminoAcidSearchTarget::kThreeFrames;
    if (!document_.FindItem(mode, kind, dlg.query.GetTextAsString()))
        ShowTextAlert(notFound);
}

void FindAminoAcidDialog::OnFind()
{
    Search(AminoAcidSearchTarget::kFromStart, kNotFound);
}

void FindAminoAcidDialog::OnFindNext()
{
    Search(AminoAcidSearchTarget::kAfterSelection, kNotFoundAfterSelection);
}

void FindAminoAcidDialog::HandleCommand(long command)
{
    if (command == kFindCommand)
        OnFind();
    else if (command == kFindNextCommand)
        OnFindNext();
    else
        FindDialogController::HandleCommand(command);
}

long FindAminoAcidDialog::Run()
{
    return RunModal(0);
}

long FindAminoAcidDialog::RunModal(long defaultCommand)
{
    // Must live across the whole modal run: its destructor gives the boxes back after the base
    // class returns, or if it throws.
    const WindowBoxesWhileFinding boxes(&dlg);
    return FindDialogController::RunModal(defaultCommand);
}

FindAminoAcidSettings RunFindAminoAcidDialog(CDirectorOwner* supervisor, AminoAcidSearchTarget& document,
                                             const FindAminoAcidSettings& last)
{
    FindAminoAcidDialog dialog(supervisor, document, last);
    dialog.Run();
    return dialog.dlg.GetSettings();
}
