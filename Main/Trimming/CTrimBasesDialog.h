// The trim parameters dialog: the five trim phases, one shown at a time. A row of five buttons
// picks the phase shown (titled "Phase n On" or "Phase n Off"), a check box switches it on or off,
// and the criteria of the shown phase are check boxes with number fields. OK stores all five
// phases under "MultiPhaseTrimEndsSettings"; Cancel forgets the edits of every phase.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Trimming/TrimPhaseSettings.h"

#include <array>
#include <cstdint>
#include <string>

class CButtonGroupPane;
class CCheckBox;
class CEditText;
class CIntegerText;

inline constexpr SInt16 kTrimParametersDialogID = 2530;
inline constexpr long cmdTrimPhaseEnable = 11573;
inline constexpr long cmdShowTrimPhase1 = 20110;

// "Phase 2 On" / "Phase 2 Off" (phase 1 to 5).
std::string TrimPhaseButtonTitle(std::int32_t phaseNumber, bool enabled);
// " Enable phase 2 trim criteria."
std::string TrimPhaseEnableText(std::int32_t phaseNumber);

class CDLOGTrimParameters : public CDLOGDialog {
public:
    CDLOGTrimParameters(SInt16 id, CDirector* supervisor);
    void CreateItemsFromDITL(SInt16 ditlID, SInt16 offset) override;
    // Items 3 to 5: the group boxes; item 60: the phase buttons.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    // The phase buttons' commands go to the director; the rest down the chain.
    void HandleCommand(long command) override;
    CButtonGroupPane* GetPhaseButtons() const { return fPhaseButtons; }

private:
    CButtonGroupPane* fPhaseButtons = nullptr;
};

class CTrimBasesDialog : public CDialogDirector {
public:
    // Reads the working copy from the preferences.
    explicit CTrimBasesDialog(CDirectorOwner* supervisor);
    ~CTrimBasesDialog() override;
    // Places and builds the window over the parent (the screen when none) and shows phase 1.
    // CException -108 when an item is missing or of the wrong kind; the window is released then.
    void InitTrimBasesDialog(WindowPtr parent);
    void HandleCommand(long command) override;

    const TrimPhaseSet& GetWorkingCopy() const { return fWorking; }
    std::int32_t GetShownPhase() const { return fShown; }
    CCheckBox* CheckBoxItem(SInt16 item) const;
    CIntegerText* NumberItem(SInt16 item) const;
    CCheckBox* GetEnableBox() const { return fEnableBox; }
    CEditText* GetEnableText() const { return fEnableText; }
    CDLOGTrimParameters* GetTrimWindow() const { return fDialog; }

private:
    void ShowPhase(std::int32_t index, bool storeFirst);
    void StoreItems();
    void TitlePhaseButtons();

    TrimPhaseSet fWorking;
    std::int32_t fShown = 0;
    CDLOGTrimParameters* fDialog = nullptr;
    CCheckBox* fEnableBox = nullptr;
    CEditText* fEnableText = nullptr;
};

// Runs the dialog modally over the parent; true when it ended with OK (the phases are stored).
bool RunTrimParametersDialog(CDirectorOwner* supervisor, WindowPtr parent);
