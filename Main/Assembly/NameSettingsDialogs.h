// The assemble-by-name settings dialog (which delimiter cuts fragment names into handles, the
// eight handle names, the active handle) and its advanced mode, where the rule is a regular
// expression tried on the project's fragment names in a fixed-width preview.
#pragma once

#include "Main/Assembly/CChunker.h"
#include "Main/Framework/CDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr SInt16 kNameSettingsDialogID = 1221;
constexpr SInt16 kExpressionDialogID = 1220;
constexpr short kDelimiterMenuID = 3715;
constexpr long kCommandAdvancedExpression = 15658;
constexpr long kCommandFirstHandle = 15671;
constexpr long kCommandAdvancedDelimiter = 15680;
constexpr long kCommandTestExpression = 15690;
constexpr long kCommandExpressionIsDelimiter = 15691;

extern const char* const kInvalidExpressionMessage;

// What the expression dialog edits.
struct ExpressionSettings {
    std::string rules = "_";
    std::array<std::string, 8> handleNames{"Handle1", "Handle2", "Handle3", "Handle4",
                                           "Handle5", "Handle6", "Handle7", "Handle8"};
    bool ruleComplex = false;
    bool exprIsDelimiter = false;
};

// True when the text compiles as a regular expression.
bool IsValidExpression(const std::string& text);

// The delimiter pop-up's choices: the rule text of a command (empty for the advanced choice and
// for commands not in the menu), and the command showing a rule text (15681, "_", for texts the
// menu does not offer).
std::string DelimiterRuleForCommand(long command);
bool IsDelimiterCommand(long command);
long DelimiterCommandForRule(const std::string& rules);

// The preview of the expression dialog: the header and up to eight rows of fields of the names,
// columns as wide as the number of fields allows. Names giving no field are skipped.
struct ExpressionPreview {
    std::string header;
    std::vector<std::string> rows;
};
ExpressionPreview MakeExpressionPreview(const std::vector<std::string>& names, const std::string& rules,
                                        bool expressionMode, const std::array<std::string, 8>& handleNames);
// The eight names in the eight-column format.
std::string FormatHandleHeader(const std::array<std::string, 8>& handleNames);

class CDLOGAbNSettings : public CDLOGDialog {
public:
    CDLOGAbNSettings(SInt16 dlogID, CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class CAbNSettingsDialog : public CDialogDirector {
public:
    CAbNSettingsDialog() = default;
    void Init(CDirectorOwner* supervisor, const AssemblyByNameSettings& settings);

    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    const AssemblyByNameSettings& GetSettings() const { return fSettings; }
    // Whether a setting was changed in the dialog; not the handler chain's IsChanged, which says
    // whether a document has changes to save.
    bool SettingsChanged() const { return fChanged; }

private:
    void ShowActiveHandle(std::int32_t handle, const std::string& name);
    void SetHandleRadio();
    void FillHandleNames();
    void SetDelimiterPopup();
    void NameEdited(std::int32_t handle, const std::string& name);
    void SetDelimiter(bool complex, bool isDelimiter, const std::string& rules);
    void RunExpressionDialog();

    AssemblyByNameSettings fSettings;
    bool fChanged = false;
};

class CRegExpressionDialog : public CDLOGDialog {
public:
    CRegExpressionDialog(SInt16 dlogID, CDirector* supervisor);
    void FillExpressionItems(const ExpressionSettings& settings);
    // Rows of the project's fragments cut by the current text.
    void Preview();

    std::string buffer;     // the text of item 4, at most 255 characters
    bool workingComplex = false;
    bool workingIsDelimiter = false;
    bool changed = false;
    ExpressionSettings settings;
};

class CRegExpressionDoc : public CDialogDirector {
public:
    CRegExpressionDoc() = default;
    void Init(CDirectorOwner* supervisor, const ExpressionSettings& settings);

    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    CRegExpressionDialog* GetExpressionDialog() const { return dynamic_cast<CRegExpressionDialog*>(window_); }
};
