// The find bases dialog in its project-window form (mode 2, "Add To Selection All Items
// Containing"): two base patterns, typed, and how their letters match the bases (as typed, as
// ambiguity patterns, or sharing any base); Select (the default) adds every item holding both to
// the window's selection, Deselect takes them out of it, Select None clears it, and the status line
// counts the selected items. The search mode and the patterns outlive the dialog for the next one.
// In its sequence-window form (mode 0, "Find Bases") one pattern is found from the first base
// (Find) or after the selection (Find Next, the default); Find Again repeats the last pattern.
// The contig editor's form (mode 1), offered over a contig that has a reference sequence while
// the consensus or nothing is selected, adds a switch that searches the reference sequence beside
// the consensus; the switch is kept in the preference record for every later search.
//
// Beside each pattern field a menu of enzymes puts an enzyme's recognition site into the field;
// its "Other…" asks for any enzyme of the table by name. Reverse Complement (15000) turns the
// pattern field that takes the typing into its reverse complement.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Translation/Dialogs/FindDialogWindow.h"

#include <cstdint>
#include <string>

class CCheckBox;
class CDialogText;
class CEditText;
class CRadioControl;

inline constexpr SInt16 kAddToSelectionDialogID = 2512;
inline constexpr SInt16 kFindBasesDialogID = 2514;
inline constexpr SInt16 kFindBasesInContigDialogID = 2515;
// The enzyme menus of the first and the second pattern field.
inline constexpr short kFirstEnzymeMenuID = 3800, kSecondEnzymeMenuID = 3810;
inline constexpr SInt16 kUnknownEnzymeAlert = 1460;

// The recognition site of the enzyme of that name (case ignored, the first 11 letters count) in
// the application's enzyme table, in upper-case letters; false when there is no table or no such
// enzyme.
bool EnzymeSiteLetters(const std::string& name, std::string* letters);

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

// What a window that the dialog finds bases in answers: the kind is ItemSearch::kFindFromStart
// (from the first base) or ItemSearch::kFindNext (after the selection's first base, at the caret
// when nothing is selected), the search mode one of the three below, the letters as typed; true
// when a match was found and selected.
class BaseFindTarget {
public:
    virtual ~BaseFindTarget() = default;
    virtual bool FindBases(long kind, long searchMode, const std::string& letters) = 0;
};

// The search mode of every find bases dialog: 'Text', 'Base' (at first) or 'Ambi'.
long& CurrentBaseSearchMode();
// The patterns of the last dialog, as letters; empty when none was saved.
std::string& SavedFirstBasePattern();
std::string& SavedSecondBasePattern();

// What the last find dialog opened by a sequence or contig window looked for, for Find Again: 0
// none yet, 1 bases (the find bases dialog), 2 amino acids.
std::int32_t& LastFindDialogKind();

// Find Again on a window: the saved first pattern, in upper case, found after the selection in the
// current search mode; alert 2011 over the window when nothing more is found. True when found.
bool FindBasesAgain(BaseFindTarget& target, WindowPtr targetWindow);

// "( 3 items selected out of 12 )", or "(There is nothing in the current window to select!)".
std::string SelectionStatusText(std::int32_t selected, std::int32_t items);

class CDLOGFindSeq : public CDLOGFindWindow {
public:
    // The menus stay the director's; the window's pop-ups only show them.
    CDLOGFindSeq(SInt16 dlogID, CDirector* supervisor, MenuHandle firstEnzymes, MenuHandle secondEnzymes)
        : firstEnzymes_(firstEnzymes), secondEnzymes_(secondEnzymes)
    {
        InitFindWindow(dlogID, supervisor);
    }
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

private:
    MenuHandle firstEnzymes_, secondEnzymes_;
};

class CFindSeqDialog : public CDialogDirector {
public:
    static constexpr long kDeselectCommand = 15604;
    static constexpr long kSelectCommand = 15605;
    static constexpr long kSelectNoneCommand = 15606;
    static constexpr long kFindCommand = 15600;
    static constexpr long kFindNextCommand = 15601;
    static constexpr long kReverseComplementCommand = 15000;
    static constexpr long kAlsoInReferenceCommand = 15602;
    static constexpr SInt16 kNothingFoundAlert = 2010, kNothingFurtherOnAlert = 2011;

    CFindSeqDialog() = default;
    ~CFindSeqDialog() override;
    // Only mode 2 is built; CException -108 for another mode or a missing pattern field.
    void InitFindSeqDialog(CDirectorOwner* supervisor, ItemSelectTarget* target, std::int16_t mode,
                           WindowPtr targetWindow);
    // The sequence window's form (mode 0) and the contig editor's (mode 1); CException -108 for
    // another mode or a missing pattern field.
    void InitFindSeqDialog(CDirectorOwner* supervisor, BaseFindTarget* target, std::int16_t mode, WindowPtr targetWindow);
    // Modal, with Select (mode 2) or Find Next (modes 0 and 1) the default button; the dismissing
    // command.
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
    // The window of the dialog resource over the target's window, its fields and radio buttons.
    void BuildWindow(SInt16 dialogID, WindowPtr targetWindow);
    void Find(long command);
    // A choice from an enzyme menu (an own menu's command: minus menu and item); false for any
    // other command.
    bool TakeEnzymeChoice(long command);
    void ReverseComplementTarget();

    ItemSelectTarget* target_ = nullptr;
    BaseFindTarget* findTarget_ = nullptr;
    std::int16_t mode_ = 2;
    CDialogText* first_ = nullptr;
    CDialogText* second_ = nullptr;
    CEditText* status_ = nullptr;
    CCheckBox* alsoInReference_ = nullptr;
    CRadioControl* radios_[3] = {nullptr, nullptr, nullptr};
    MenuHandle firstEnzymes_ = nullptr;
    MenuHandle secondEnzymes_ = nullptr;
};
