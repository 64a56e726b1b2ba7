// The select items dialog: every item whose name holds a text, or that holds a fragment named (or
// with a name holding) a text, is added to the window's selection (Select, the default), taken out
// of it (Deselect), or the selection is cleared (Select None); the status line counts the selected
// items. Case Sensitive switches the criterion to its case-sensitive form and is kept for the next
// dialog. The dialog's type is the command that opened it (15540 to 15545).
//
// Not here yet: the date form (15545, which needs a date-text reader and its phrase menu), and
// keeping the Case Sensitive box in the preference file (it lasts while the program runs).
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include <cstdint>
#include <string>

class CCheckBox;
class CDialogText;
class CEditText;

inline constexpr SInt16 kSelectItemsDialogID = 2513;

struct SelectItemsType {
    long criterion = 0;          // case ignored
    long caseSensitiveCriterion = 0;
    const char* title = nullptr; // none for an unknown type
};
// The criteria and window title of a dialog type; criterion 0 for an unknown type.
SelectItemsType SelectItemsTypeFor(long type);
// Whether Case Sensitive is on, for every select items dialog.
bool& SelectItemsCaseSensitive();

class CDLOGFindFrags : public CDLOGDialog {
public:
    CDLOGFindFrags(SInt16 dlogID, CDirector* supervisor) { InitDLOGDialog(dlogID, supervisor); }
    // Escape and Command-period press Done: the dialog has nothing to cancel.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
};

class CFindFragsDialog : public CDialogDirector {
public:
    static constexpr long kCaseSensitiveCommand = 15607;

    CFindFragsDialog() = default;
    // CException -108 for the date type or a type without criteria, or a missing text field.
    void InitFindFragsDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, long type, WindowPtr targetWindow);
    // Modal, with Select the default button; the dismissing command.
    long RunDialog();
    void HandleCommand(long command) override;
    bool ValidateDialog() override { return true; }

    CDialogText* GetTextField() const { return text_; }
    CCheckBox* GetCaseBox() const { return caseBox_; }
    std::string GetStatusText() const;
    void FillStatus();

private:
    ItemSelectTarget* target_ = nullptr;
    SelectItemsType type_;
    CDialogText* text_ = nullptr;
    CCheckBox* caseBox_ = nullptr;
    CEditText* status_ = nullptr;
};
