// The motif manager (command 10020): the one window in which the user keeps the twelve motif
// entries, each a pattern field, a both-strands box, an exact/ambiguous pair and an example in the
// entry's colour and style. It owns the process's MotifDefinitionRecord, keeps it in the
// preference store ("DefaultMotifDefs"), reads and writes motif files, takes patterns other
// windows send it and opens the highlighter settings (10021). There is one per process; closing
// its window only hides it.
#pragma once

#include "Main/Features/MotifDefinitions.h"
#include "Main/Framework/CControl.h"
#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/UIExtensions/LimitedFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CButtonGroupPane;
class CCheckBox;
class CEnhancedPopupMenu;
class CMotifMgrDoc;
class CRadioControl;

inline constexpr SInt16 kMotifManagerDialogID = 801;
inline constexpr SInt16 kMotifStyleMenuID = 3520;
inline constexpr SInt16 kMotifsFullAlert = 2240, kResetMotifsAlert = 1150;
inline constexpr SInt16 kStrandBoxControl = 200, kOpenMotifsControl = 2060, kSaveMotifsControl = 2061;
inline constexpr long kMotifManagerCommand = 10020;
inline constexpr long kMotifsChangedCommand = 11601;
inline constexpr long kMotifRedrawCommand = 11602;
inline constexpr long kExactAmbiguousCommand = 11510;
inline constexpr long kMotifReverseComplementCommand = 15000;
inline constexpr long kResetMotifsCommand = 9110;
inline constexpr long kOpenMotifFileCommand = 11106, kSaveMotifFileCommand = 11107;
inline constexpr long kMotifLowerCaseCommand = 3751, kMotifUnderlineCommand = 3755;
inline constexpr const char* kUnsupportedMotifFileMessage =
    "The selected Motif file was created with a format that is no longer supported. Please select a different Motif "
    "file.";

// The one manager, or none.
extern CMotifMgrDoc* TheMotifManager;
// True when some entry has a pattern; the base displays ask before marking.
bool AnyMotifDefined();
// The display switch that shows motifs in the base displays (command 10154); the manager shows
// its reminder (item 4) only while it is off.
bool ShowMotifsSwitch();
// The default motif colour command and lower-case and underline flags of the legacy preference
// record; black and plain without one.
MotifDefaultStyle StoredMotifDefaultStyle();

void OpenMotifManager(CDirectorOwner* supervisor);
void CloseMotifManager();
// Command 10020: creates the manager when there is none, then shows it with its first field as
// the target. A failure to create it takes the manager away and is reported.
void ShowMotifManager(CDirectorOwner* application);

// A pattern field: at most 50 letters, upper case, only the letters of the base codes.
class MotifPatternText : public DialogTextLimited {
public:
    MotifPatternText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v);
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    void HandleAutoKey(char character, std::uint8_t keyCode, EventRecord* event) override;
    std::string Letters();
    void SetLetters(const std::string& letters);
    void SetBases(const std::uint8_t* codes, std::int32_t count);
};

class CMotifEntryTable : public CTable {
public:
    // The pair of untitled radio buttons that chooses exact (first) or ambiguous matching.
    class ExactAmbiguousButtons : public CPane, public CGroupButtonEnclosure {
    public:
        ExactAmbiguousButtons(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v);
        void SetExact(bool exact);
        bool IsExact();
        CRadioControl* GetExactButton() const { return exact_; }
        CRadioControl* GetAmbiguousButton() const { return ambiguous_; }

    private:
        CRadioControl* exact_ = nullptr;
        CRadioControl* ambiguous_ = nullptr;
    };

    static constexpr SInt16 kRowHeight = 20;
    static constexpr SInt16 kExampleLeft = 300, kExampleRight = 480;

    CMotifEntryTable(CView* enclosure, CMotifMgrDoc* manager, SInt16 width, SInt16 height, std::int32_t h,
                     std::int32_t v);
    // The manager forgets the table before its rows' fields go, which still tell it of their end.
    ~CMotifEntryTable() override;
    // A manager that goes first (its window goes with it) is not told.
    void ForgetManager() { manager_ = nullptr; }
    void DrawCell(Cell cell, const Rect* rect) override;
    // The selected row shows by its example's frame instead.
    void HiliteCell(const Rect* range, bool on) override;
    void InvalidateExample(std::int32_t row);
    std::int32_t SelectedRow();

    std::array<MotifPatternText*, kMotifEntryCount> fields{};
    std::array<CCheckBox*, kMotifEntryCount> strands{};
    std::array<ExactAmbiguousButtons*, kMotifEntryCount> exacts{};

private:
    CMotifMgrDoc* manager_;
};

class CDLOGMotifMgr : public CDLOGDialog {
public:
    explicit CDLOGMotifMgr(CMotifMgrDoc* manager);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

private:
    CMotifMgrDoc* manager_;
};

class CMotifMgrDoc : public CDialogDirector {
public:
    explicit CMotifMgrDoc(CDirectorOwner* supervisor);
    ~CMotifMgrDoc() override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;
    bool RequestClose(bool quitting) override;
    void Deactivate() override;

    CPane* MakeDialogItem(SInt16 item, const Rect* rect, CView* enclosure);
    void CollectEntries();
    void SaveDefinitionsToPreferences();
    void AddMotifText(const std::uint8_t* codes, std::int32_t count);
    void ReadMotifFile(const std::string& path);
    void WriteMotifFile(const std::string& path);
    void ApplyDefaultStyleToEmptyEntries();
    void ResetToDefaults();
    // The window shown and brought forward, the first field the target.
    void ShowManager();

    const MotifDefinitionRecord& GetRecord() const { return *record_; }
    // The base displays mark the occurrences of the manager's motifs through it, each in its own
    // layout of per-base attributes (run and arrays of `length` bases).
    // The contig editor's: colour index, text face (|= 4 underlined), letter case (0 lower).
    void MarkMotifs(const std::uint8_t* run, std::uint8_t* colorIndices, std::uint8_t* textFaces,
                    std::uint8_t* letterCases, std::int32_t length) const;
    // One byte a base (the sequence window, the contig summary): low three bits the colour
    // index, | 0x80 underlined, | 0x08 lower case.
    void MarkMotifAttributes(const std::uint8_t* run, std::uint8_t* attributes, std::int32_t length) const;
    // The overview's: every colour 1, then the colour index over occurrences; true when any.
    bool MarkMotifColours(const std::uint8_t* run, std::int32_t length, std::uint8_t* colours) const;
    CDLOGMotifMgr* GetDialogView() const { return dialog_; }
    CMotifEntryTable* GetEntryTable() const { return table_; }
    void ForgetEntryTable(const CMotifEntryTable* table)
    {
        if (table_ == table)
            table_ = nullptr;
    }
    CEnhancedPopupMenu* GetStylePopup() const { return popup_; }
    CButtonGroupPane* GetButtonGroup() const { return buttons_; }
    std::int32_t GetSelectedEntry() const { return selected_; }

private:
    void ShowRecord();
    void RedrawAll();
    void ShowReminder();
    void ReverseComplementSelected();
    void ConfirmReset();
    void OpenFileCommand();
    void SaveFileCommand();

    std::unique_ptr<MotifDefinitionRecord> record_;
    CDLOGMotifMgr* dialog_ = nullptr;
    CMotifEntryTable* table_ = nullptr;
    CButtonGroupPane* buttons_ = nullptr;
    CEnhancedPopupMenu* popup_ = nullptr;
    std::int32_t selected_ = -1;
};
