// The ambiguity code editor: a modal dialog over a working copy of the project's ambiguity set, in
// which each listed code gets its colour, its letter and up to two keys, and whole sets are opened
// from and saved to ambiguity files. The project's set changes only with OK, which refuses an
// incomplete set (alert 2021) and, before a standard set replaces an extended one in a project
// with items, asks whether the project's Probably and Maybe bases become N (alert 2020).
//
// A key that another code already types is not taken: the message pane names that code. The
// letters of A, C, G and T cannot be changed.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"

#include <cstdint>
#include <memory>
#include <string>

class CAgentPane;
class CAmbiguityMgr;
class CButtonGroupPane;
class CEditChar;
class CEditText;
class CEnhancedPopupMenu;
class CPersistentAlignmentData;
class CProject;

inline constexpr SInt16 kAmbiguityEditorDialogID = 788;
inline constexpr SInt16 kAmbiguityColourMenuID = 3600;
inline constexpr long cmdEditAmbiguityCodes = 10013;
inline constexpr long cmdOpenAmbiguityFile = 11106, cmdSaveAmbiguityFile = 11107;
inline constexpr long cmdFirstCodeColour = 1030, cmdLastCodeColour = 1037;
inline constexpr long cmdAmbiguityHelp = 10099;
inline constexpr const char* kAmbiguityHelpTopic = "x_cscc_ambiguity";
// Items of 788.
inline constexpr SInt16 kAmbiguityToolsItem = 3, kAmbiguitySetNameItem = 4, kAmbiguityDescriptionItem = 5,
                        kAmbiguityListItem = 10, kAmbiguityColourItem = 12, kAmbiguityLetterItem = 13,
                        kAmbiguityFirstKeyItem = 14, kAmbiguitySecondKeyItem = 15, kAmbiguityMessageItem = 16;
// 'STR#' 4100: 1 the instructions, 2 the four base letters are fixed, 3 the set is incomplete.
inline constexpr SInt16 kAmbiguityMessages = 4100;
// 'STR#' 2000 item 2: "^0" the key, "^1" the code that already has it.
inline constexpr SInt16 kAmbiguityConflictStrings = 2000, kKeyConflictString = 2;
inline constexpr SInt16 kUncertainCodesAlert = 2020, kIncompleteSetAlert = 2021, kConvertingNotice = 3050;

// Turns every Probably and Maybe base of the fragments under the folder (freezers, folders and
// contigs walked) into N, keeping each base's flag bits, and marks the changed fragments modified.
// Answers how many bases changed.
std::int32_t ConvertUncertainBasesToN(CPersistentAlignmentData& folder);

// The list of the set's codes: one column as wide as the table, one row per listed code in the
// editor's fixed order (16 for a standard set, 24 for an extended one), each showing the code's
// description.
class CAmbiguityTable : public CTable {
public:
    CAmbiguityTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                    std::int32_t v);
    void MakeEnvirons() override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // Clears the selection, then appends or removes rows at the end until there are `rows`.
    void SetCodeRowCount(long rows);
    // The selected row from 1, 0 without one.
    std::int32_t SelectedRow();
};

class CDLOGAmbiguityEditor : public CDLOGDialog {
public:
    CDLOGAmbiguityEditor(CDirector* supervisor, CAmbiguityMgr* working);
    // Items 3 (file buttons), 10 (the list), 12 (colour pop-up), 13 to 15 (letter and keys), 16
    // (messages).
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    void EnableCommands() override;

    CAmbiguityTable* table = nullptr;
    CButtonGroupPane* tools = nullptr;
    CEnhancedPopupMenu* colour = nullptr;
    CEditChar* letter = nullptr;
    CEditChar* firstKey = nullptr;
    CEditChar* secondKey = nullptr;
    CAgentPane* messages = nullptr;

private:
    CAmbiguityMgr* working_;
};

class CAmbiguityDoc : public CDialogDirector {
public:
    // Works on a copy of the project's manager. CException 65428 when an item the editor needs is
    // missing from the template.
    CAmbiguityDoc(CDirectorOwner* supervisor, CProject& project);
    ~CAmbiguityDoc() override;

    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleCommand(long command) override;
    void Activate() override;
    void Deactivate() override;

    // OK's work: false (and the dialog stays) for an incomplete set or when the user stays.
    bool ApplyToProject();
    // The fields' letter and keys into the current code's entry.
    void CommitEntry();
    // Name, fields and rows from the working set, no row selected.
    void LoadDialog();
    // Loads the working set from, or saves it into, an ambiguity file; failures are reported and
    // leave the set as it was.
    void OpenSetFile(const std::string& path);
    void SaveSetFile(std::string path);

    CDLOGAmbiguityEditor* GetDialogView() const { return dialog_; }
    CAmbiguityMgr& GetWorkingSet() const { return *working_; }
    std::uint8_t GetCurrentCode() const { return currentCode_; }
    std::string SetNameText() const;
    std::string DescriptionText() const;
    std::string MessageText() const;

private:
    void SelectionChanged();
    void ShowEntry(std::uint8_t code);
    void ChooseColour(std::int16_t index);
    void ShowKeyConflict(std::uint8_t character, std::uint8_t keyCode, std::uint8_t code);
    void ValidateAfterCommand();
    void ShowMessage(SInt16 index);

    CProject& project_;
    std::unique_ptr<CAmbiguityMgr> working_;
    CDLOGAmbiguityEditor* dialog_ = nullptr;
    CEditText* name_ = nullptr;
    CEditText* description_ = nullptr;
    std::uint8_t currentCode_ = 0;
};

// Command 10013: runs the editor modally over the project's set. True when OK installed the
// edited set in the project (the caller marks the project modified); every director of the
// application has then been sent command 11601.
bool RunAmbiguityEditor(CDirectorOwner* supervisor, CProject& project);
