// The find item dialog: the user types a name and Find (15600, from the first item) or Find Next
// (15601, after the selection, the default button) asks the window it was opened for to select
// the item of that name. Nothing found is said by alert 2010 or 2011 over the dialog; the dialog
// stays up either way until Done or its close box.
//
// While it is open the other windows lose their close and collapse boxes and the dialog has a close
// box (WindowBoxesWhileFinding); they get both back when it ends.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"
#include "Main/Translation/Dialogs/FindAminoAcidDialog.h"

class CDialogText;

inline constexpr SInt16 kFindItemDialogID = 2511;
inline constexpr SInt16 kItemNotFoundAlert = 2010;
inline constexpr SInt16 kNothingFurtherOnAlert = 2011;

// The window the find dialogs search answers the same request the amino acid search sends: a find
// kind, a criterion and a text.
using ItemSearchTarget = AminoAcidSearchTarget;

// The name the find item dialog last searched for, for the project window's Find Again; empty
// until a search ran.
std::string& LastFindItemText();

class CDLOGFind : public CDLOGFindWindow {
public:
    explicit CDLOGFind(CDirector* supervisor) { InitFindWindow(kFindItemDialogID, supervisor); }
};

class CFindDialog : public CDialogDirector {
public:
    static constexpr long kFindCommand = 15600;
    static constexpr long kFindNextCommand = 15601;

    CFindDialog() = default;
    // Places 'DLOG' 2511 over the target's window (over the main screen without one) and builds
    // it; CException -108 when its item 3 (the name) is missing.
    void InitFindDialog(CDirectorOwner* supervisor, ItemSearchTarget* target, WindowPtr targetWindow);
    // Modal, with Find Next the default button; the dismissing command.
    long RunDialog();
    void HandleCommand(long command) override;
    // The fields never keep the dialog from closing.
    bool ValidateDialog() override { return true; }
    CDialogText* GetNameField() const { return name_; }

private:
    ItemSearchTarget* target_ = nullptr;
    CDialogText* name_ = nullptr;
};
