// The select items dialog: every item whose name, comment or label holds a text, that holds a
// fragment named (or with a name holding) a text, or that was last edited on a day, is added to
// the window's selection (Select, the default), taken out of it (Deselect), or the selection is
// cleared (Select None); the status line counts the selected items. Case Sensitive switches the
// criterion to its case-sensitive form; in the date form (15545) And All Days Since takes in every
// later day too, and the phrase menu beside the field fills it with a phrase the date reader
// knows. Both boxes are kept for the next dialog while the program runs. The dialog's type is the
// command that opened it (15540 to 15545).
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"
#include "Main/Translation/Dialogs/FindSeqDialog.h"

#include <cstdint>
#include <string>

class CCheckBox;
class CDialogText;
class CEditText;
class CTinyPopUpMenu;

inline constexpr SInt16 kSelectItemsDialogID = 2513;
inline constexpr SInt16 kDatePhraseMenuID = 3850;
inline constexpr SInt16 kUnreadableDateAlert = 1450;

struct SelectItemsType {
    long criterion = 0;          // case ignored
    long caseSensitiveCriterion = 0;
    const char* title = nullptr; // none for an unknown type
};
// The criteria and window title of a dialog type; criterion 0 for an unknown type.
SelectItemsType SelectItemsTypeFor(long type);
// Whether Case Sensitive, and And All Days Since, are on, for every select items dialog: the
// preference record keeps them from run to run.
bool& SelectItemsCaseSensitive();
bool& SelectItemsAllDaysSince();

// A date in the short form the date reader takes back: month/day/year.
std::string ShortDateText(UInt32 seconds);

class CDLOGFindFrags : public CDLOGFindWindow {
public:
    // The criterion tells the items of the date form: a date field and the phrase menu.
    CDLOGFindFrags(SInt16 dlogID, CDirector* supervisor, long criterion, MenuHandle phrases)
        : criterion_(criterion), phrases_(phrases)
    {
        InitFindWindow(dlogID, supervisor);
    }
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

private:
    bool DateForm() const;
    long criterion_;
    MenuHandle phrases_;
};

class CFindFragsDialog : public CDialogDirector {
public:
    static constexpr long kCaseSensitiveCommand = 15607;

    CFindFragsDialog() = default;
    ~CFindFragsDialog() override;
    // CException -108 for a type without criteria, or a missing text field.
    void InitFindFragsDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, long type, WindowPtr targetWindow);
    // Modal, with Select the default button; the dismissing command.
    long RunDialog();
    void HandleCommand(long command) override;
    bool ValidateDialog() override { return true; }

    CDialogText* GetTextField() const { return text_; }
    // Case Sensitive, or And All Days Since in the date form.
    CCheckBox* GetCaseBox() const { return caseBox_; }
    CTinyPopUpMenu* GetPhraseMenu() const { return phraseMenu_; }
    std::string GetStatusText() const;
    void FillStatus();

private:
    // In the date form: whether the field reads as a date; if not, alert 1450 has said so.
    bool DateReadable();

    ItemSelectTarget* target_ = nullptr;
    SelectItemsType type_;
    CDialogText* text_ = nullptr;
    CCheckBox* caseBox_ = nullptr;
    CEditText* status_ = nullptr;
    bool dateForm_ = false;
    MenuHandle phrases_ = nullptr;
    CTinyPopUpMenu* phraseMenu_ = nullptr;
};
