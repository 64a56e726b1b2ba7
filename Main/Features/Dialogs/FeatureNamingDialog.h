// The small modal dialog that asks for the key, name and look of a feature before the contig
// editor makes it from the selected bases. It edits the caller's naming record in place and
// touches no feature; only command 100 means the record holds the user's choice.
#pragma once

#include "Main/Features/FeatureNaming.h"
#include "Main/Framework/CDialog.h"

#include <optional>

class CCheckBox;
class CColorClicker;
class CDialogText;
class CFeatureKeyChooser;
class CRadioControl;

inline constexpr SInt16 kFeatureNamingDialogID = 781;

class CFeatureNamingDialog : public CDLOGDialog {
public:
    explicit CFeatureNamingDialog(CDirector* supervisor);
    // Items 6 (colour pop-up) and 17 (key chooser).
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    // Item 4: the name, at most 128 characters.
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    void HandleCommand(long command) override;

    CColorClicker* GetColorClicker() const { return colors_; }
    CFeatureKeyChooser* GetKeyChooser() const { return chooser_; }

private:
    CColorClicker* colors_ = nullptr;
    CFeatureKeyChooser* chooser_ = nullptr;
};

class CFeatureNamingDirector : public CDialogDirector {
public:
    // Builds the dialog over the record and fills its fields. CException 65428 when a required
    // item of the dialog is missing.
    CFeatureNamingDirector(CDirectorOwner* supervisor, FeatureNamingRecord& record);
    ~CFeatureNamingDirector() override;

    bool SetDismissCommand(long command, bool validate) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    // The record from the fields, and the fields from the record.
    void ReadFields();
    void FillFields();

    CFeatureNamingDialog* GetDialogView() const { return dialog_; }
    CDialogText* GetNameField() const { return name_; }
    CCheckBox* GetInvertCaseBox() const { return invertCase_; }
    CCheckBox* GetUnderlineBox() const { return underline_; }
    // The radio button of items 12 to 15.
    CRadioControl* GetRadio(SInt16 item) const;

    // The top left corner (global) of the last closed dialog, for as long as the program runs;
    // empty until a dialog has closed.
    static std::optional<Point>& RememberedCorner();

private:
    FeatureNamingRecord& record_;
    CFeatureNamingDialog* dialog_ = nullptr;
    CDialogText* name_ = nullptr;
    CCheckBox* invertCase_ = nullptr;
    CCheckBox* underline_ = nullptr;
    CRadioControl* radios_[4] = {}; // items 12 to 15
    bool filling_ = false;
};

// Runs the dialog over the record and returns the dismissing command (100 when the record holds
// the user's choice; 101 also when the dialog could not be built, which is reported).
long RunFeatureNamingDialog(FeatureNamingRecord& record);
