// The find bases dialog in its project-window form (mode 2, "Add To Selection All Items
// Containing"): two base patterns, typed, and how their letters match the bases (as typed, as
// ambiguity patterns, or sharing any base); Select (the default) adds every item holding both to
// the window's selection, Deselect takes them out of it, Select None clears it, and the status line
// counts the selected items. The search mode and the patterns outlive the dialog for the next one.
//
// Not here yet: the other two modes (the sequence and contig windows' Find Bases), the enzyme menus
// beside the pattern fields, and reverse-complementing a field (15000).
#pragma once

#include "Main/Framework/CDialog.h"

#include <cstdint>
#include <string>

class CDialogText;
class CEditText;
class CRadioControl;

inline constexpr SInt16 kAddToSelectionDialogID = 2512;

// What the window the dialog selects in answers: a select action, two criteria and their texts;
// the count described by the action.
class ItemSelectTarget {
public:
    static constexpr long kCountItems = FOUR_CHAR_CODE("CntI");
    static constexpr long kCountSelected = FOUR_CHAR_CODE("CntS");
    static constexpr long kSelect = FOUR_CHAR_CODE("Slct");
    static constexpr long kDeselect = FOUR_CHAR_CODE("DSlt");
    static constexpr long kSelectNone = FOUR_CHAR_CODE("None");
    virtual ~ItemSelectTarget() = default;
    virtual std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                        const std::string& secondText) = 0;
};

// The search mode of every find bases dialog: 'Text', 'Base' (at first) or 'Ambi'.
long& CurrentBaseSearchMode();
// The patterns of the last dialog, as letters; empty when none was saved.
std::string& SavedFirstBasePattern();
std::string& SavedSecondBasePattern();

// "( 3 items selected out of 12 )", or "(There is nothing in the current window to select!)".
std::string SelectionStatusText(std::int32_t selected, std::int32_t items);

class CDLOGFindSeq : public CDLOGDialog {
public:
    CDLOGFindSeq(SInt16 dlogID, CDirector* supervisor) { InitDLOGDialog(dlogID, supervisor); }
    // Escape and Command-period press Done: the dialog has nothing to cancel.
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
};

class CFindSeqDialog : public CDialogDirector {
public:
    static constexpr long kDeselectCommand = 15604;
    static constexpr long kSelectCommand = 15605;
    static constexpr long kSelectNoneCommand = 15606;

    CFindSeqDialog() = default;
    // Only mode 2 is built; CException -108 for another mode or a missing pattern field.
    void InitFindSeqDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, std::int16_t mode,
                           WindowPtr targetWindow);
    // Modal, with Select the default button; the dismissing command.
    long RunDialog();
    void HandleCommand(long command) override;
    bool SetDismissCommand(long command, bool validate) override;
    bool ValidateDialog() override { return true; }

    CDialogText* GetFirstField() const { return first_; }
    CDialogText* GetSecondField() const { return second_; }
    std::string GetStatusText() const;
    // Refills the status line from the window's counts.
    void FillStatus();

private:
    void ReadSearchMode();

    ItemSelectTarget* target_ = nullptr;
    CDialogText* first_ = nullptr;
    CDialogText* second_ = nullptr;
    CEditText* status_ = nullptr;
    CRadioControl* radios_[3] = {nullptr, nullptr, nullptr};
};
