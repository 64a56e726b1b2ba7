// The Assembly Parameters dialog (algorithm, minimum match and overlap, Clean Data loop size,
// ReAligner and 3' gap placement, active assemble-by-name handle, and the way to the
// assemble-by-name settings) and its variant that edits the defaults new projects start from.
// Values are edited on a parameter manager, which the preference table makes and applies or
// stores (CentralizedPreferenceManager::NewParameterMgrFrom..., ApplyParameterMgr,
// StoreParameterMgrAsPreferences); the openers decide which.
#pragma once

#include "Main/ContigModel/CParameterMgr.h"
#include "Main/Framework/CDialog.h"

#include <cstdint>
#include <memory>
#include <string>

class CSlider;
class CParamSlider;

constexpr SInt16 kParameterDialogID = 786;
constexpr short kHandleMenuID = 3710;
constexpr SInt16 kAlgorithmDescriptions = 280;
constexpr SInt16 kGapPicture = 786;
constexpr SInt16 kThreePrimeGapPicture = 787;
constexpr long kCommandShowAlgorithm = 1999;
constexpr long kCommandMinMatchSlider = 11104;
constexpr long kCommandMinOverlapSlider = 11105;
constexpr long kCommandAlgorithm = 11611;
constexpr long kCommandUseRealigner = 11612;
constexpr long kCommandPrefer3PrimeGap = 11613;
constexpr long kCommandSaveAsDefaults = 11617;
constexpr long kCommandNameSettings = 11630;

extern const char* const kDefaultsSavedWithTemplateMessage;

// The menu command of item `item` of the handle pop-up (which has no command numbers).
long HandleMenuCommand(short item);

// The algorithm's description: strings 3a+1 to 3a+3 of 'STR#' 280 joined.
std::string AlgorithmDescription(std::int16_t algorithm);

class CDLOGAssemblyParams : public CDLOGDialog {
public:
    CDLOGAssemblyParams(SInt16 dlogID, CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class CParameterDialog : public CDialogDirector {
public:
    explicit CParameterDialog(CParameterMgr* manager);

    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleCommand(long command) override;
    long RunModal(long defaultCommand) override;

    virtual void StoreFields();
    virtual void BuildWindow();
    virtual void LoadFields();

    std::int16_t GetAlgorithm() const { return fAlgorithm; }
    // Whether a setting was changed in the dialog; not the handler chain's IsChanged, which says
    // whether a document has changes to save.
    bool SettingsChanged() const { return fChanged; }
    SInt16 GetShownPicture() const { return fShownPicture; }

    // Whether the handle pop-up may count the groups of the selection; cleared for the rest of the
    // process once a settings dialog returns a new rule text.
    static bool& HandleCountsAreCurrent();

protected:
    void PrepareDialog();
    void ShowAlgorithmItems(bool setRadio);
    void UpdateReAlignerItems(long radioValue);
    void UpdateGapPicture();
    void BuildHandleMenu(bool counting);
    void RunNameSettings();

    CParameterMgr* fManager = nullptr;
    std::int16_t fAlgorithm = -1;
    bool fChanged = false;
    CParamSlider* fActiveSlider = nullptr;
    SInt16 fShownPicture = 0;
};

class CParameterDefaultDialog : public CParameterDialog {
public:
    using CParameterDialog::CParameterDialog;
    void HandleCommand(long command) override;
    void BuildWindow() override;
};

// The project's parameters: true when the user confirmed a change, which is then stored in the
// project's own set (or the preferences) and the root folder's fragments take the new handles.
bool OpenAssemblyParameters();
// The defaults for new projects, kept in the preferences: true when the dialog ended with OK.
bool OpenAssemblyParameterDefaults();
// Every fragment directly in the project's root folder takes the effective rule text and parses
// its handles again (fragments in contigs and sub-folders keep theirs until they are rebuilt).
// Rules that do not compile are told in an alert for each fragment, and the walk goes on.
void ReparseRootFragmentHandles();
extern const char* const kInvalidRootRulesMessage;
