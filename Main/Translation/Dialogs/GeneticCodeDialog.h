// The genetic code dialog (command 2010) with its codon table, amino acid palette and genetic code
// pop-up, and the amino acid abbreviation dialog it runs (command 1005). Every change of the code,
// its naming or the abbreviations is announced to the open windows (command 11601), so that
// translations redraw.
//
// Codon edits made by clicking the palette change only the code in memory; they last until a code
// is chosen again. Not supported: saving an edited code under a name of its own.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CTable.h"
#include "Main/Translation/AbbreviationList.h"
#include "Main/Translation/AminoAcids.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CButton;
class CDialogText;
class CEditText;
class CEnhancedPopupMenu;
class CRadioControl;

inline constexpr SInt16 kGeneticCodeDialogID = 510;
inline constexpr SInt16 kAbbreviationDialogID = 782;
inline constexpr SInt16 kGeneticCodeMenuID = 4000;
inline constexpr SInt16 kGeneticCodeStrings = 300; // 1: no codon selected
inline constexpr long kGeneticCodeCommand = 2010;
inline constexpr long kOneLetterCommand = 1002;
inline constexpr long kThreeLetterCommand = 1003;
inline constexpr long kAbbreviationsCommand = 1005;
inline constexpr long kAbbreviationDefaultsCommand = 6667;
inline constexpr long kGeneticCodeChangedCommand = 11601;
inline constexpr long kStandardCodeCommand = 1604;
inline constexpr long kFirstOtherCodeCommand = 1610, kLastOtherCodeCommand = 1625;

// True for the commands that choose a genetic code (1604 and 1610 to 1625).
bool IsGeneticCodeCommand(long command);
// The stored "CodonMatrix" as a menu command: 1604 when it lies outside the codes.
long StoredGeneticCodeCommand();
// Command 11601 to every director of the application but the one given.
void AnnounceGeneticCodeChange(CDirector* except);
// At start-up, once the preferences are read: the stored abbreviations and the stored code.
void InitTranslationTables();

// The user's amino acid abbreviations and letters, as the legacy preference record keeps them (its
// 88 bytes at 2066, written to the preference file at quit): ReadStoredAminoAcidCodes gives all
// zeros until a set was stored.
AminoAcidCodes ReadStoredAminoAcidCodes();
void StoreAminoAcidCodes(const AminoAcidCodes& codes);
// Earlier versions kept the set under this key instead, as the 88 bytes written as 176
// hexadecimal digits; InitTranslationTables moves such a set into the record once, when the record
// holds none, and empties the key. Text of another length or with another character reads as
// nothing.
inline constexpr std::string_view kAminoAcidCodesKey = "AminoAcidCodes";
std::string AminoAcidCodesText(const AminoAcidCodes& codes);
std::optional<AminoAcidCodes> AminoAcidCodesFromText(std::string_view text);

// ---- the amino acid abbreviation dialog

// The list, one row per amino acid: the name, and 190 and 270 pixels to its right the
// abbreviation and the letter.
class CAbrevAATable : public CTable {
public:
    CAbrevAATable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                  std::int32_t v, const AbbreviationList& list);
    void MakeEnvirons() override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // -1 when no row is selected.
    std::int32_t SelectedRow();

private:
    const AbbreviationList& list_;
};

class CAbrevAADlog : public CDLOGDialog {
public:
    explicit CAbrevAADlog(CDirector* supervisor);
    // Items 10 (abbreviation, at most 3 characters) and 11 (letter, at most 1).
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // Item 12: the list in a scroll pane.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

    AbbreviationList list;
    CAbrevAATable* table = nullptr;
};

class CAbrevAADlogDoc : public CDialogDirector {
public:
    // CException 65428 when an item the dialog needs is missing from the template.
    explicit CAbrevAADlogDoc(CDirectorOwner* supervisor);
    ~CAbrevAADlogDoc() override;
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    CAbrevAADlog* GetDialogView() const { return dialog_; }
    CDialogText* GetAbbreviationField() const { return abbreviation_; }
    CDialogText* GetLetterField() const { return letter_; }
    std::string NameText();
    // Fields from the selected row, or "n/a" and both fields off without one.
    void UpdateFields();

private:
    void FieldChanged(CDialogText* field);

    CAbrevAADlog* dialog_ = nullptr;
    CDialogText* abbreviation_ = nullptr;
    CDialogText* letter_ = nullptr;
    CEditText* name_ = nullptr;
    bool updating_ = false;
};

// Runs the abbreviation dialog modally; true when it ended with OK, after the list went into the
// amino acid table and its stored form.
bool RunAbbreviationDialog(CDirectorOwner* supervisor);

// ---- the genetic code dialog

// 19 rows by 5 columns: four blocks of four codon rows (the first base) parted by thin rows,
// columns 0-3 the second base and column 4 the third base's label.
class CGeneticCodeTable : public CTable {
public:
    CGeneticCodeTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                      std::int32_t v);
    void MakeEnvirons() override;
    void DrawCell(Cell cell, const Rect* rect) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
    // Labels and separators never join the selection.
    void SelectCell(Cell cell, bool extend, bool redraw) override;
    void SelectRect(const Rect* range, bool extend, bool redraw) override;
    std::vector<std::int32_t> SelectedCodons();
    void SetLetters(bool letters) { letters_ = letters; }
    bool ShowsLetters() const { return letters_; }

private:
    void DropUnselectable(bool redraw);
    bool letters_ = false;
};

// The frame and the lines that part the codon table from its labels.
class CGeneticCodeFrame : public CPane {
public:
    using CPane::CPane;
    void Draw(const Rect* area) override;
};

// The palette: the 21 amino acids (the unknown entry is not offered) by their abbreviations; a
// click gives the selected codons that amino acid.
class CAAMenuTable : public CTable {
public:
    CAAMenuTable(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                 std::int32_t v);
    void MakeEnvirons() override;
    void HandleClick(Point where, EventModifiers modifiers, UInt32 when) override;
    void GetCellText(Cell cell, SInt16 width, Str255 text) override;
};

// The palette's enclosure with the "Abbrvs…" button (command 1005) below it.
class CAAMenuPane : public CPane {
public:
    CAAMenuPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v);
    CAAMenuTable* GetTable() const { return table_; }
    CButton* GetButton() const { return button_; }

private:
    CAAMenuTable* table_ = nullptr;
    CButton* button_ = nullptr;
};

class CGeneticCodeDlog : public CDLOGDialog {
public:
    explicit CGeneticCodeDlog(CDirector* supervisor);
    // Items 12 (frame), 13 (codon table), 17 (genetic code pop-up), 18 (palette).
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    void HandleCommand(long command) override;
    void EnableCommands() override;

    CGeneticCodeTable* GetCodonTable() const { return table_; }
    CAAMenuPane* GetPalette() const { return palette_; }
    CEnhancedPopupMenu* GetCodePopup() const { return popup_; }
    // The palette's click: row is the amino acid number.
    void AssignAminoAcid(std::int32_t row);

private:
    void ChooseCode(long command);
    void SetNameStyle(std::int16_t style);
    void RunAbbreviations();

    CGeneticCodeTable* table_ = nullptr;
    CGeneticCodeFrame* frame_ = nullptr;
    CAAMenuPane* palette_ = nullptr;
    CEnhancedPopupMenu* popup_ = nullptr;
};

class CGeneticCodeDlogDoc : public CDialogDirector {
public:
    explicit CGeneticCodeDlogDoc(CDirectorOwner* supervisor);
    ~CGeneticCodeDlogDoc() override;
    // Done closes the window after the click that sent it has finished.
    void HandleCommand(long command) override;
    CGeneticCodeDlog* GetDialogView() const { return dialog_; }

    // The open dialog, or none.
    static CGeneticCodeDlogDoc* Current();

private:
    CGeneticCodeDlog* dialog_ = nullptr;
};

// Command 2010: opens the dialog when none is open, and brings it forward.
CGeneticCodeDlogDoc* ShowGeneticCodeDialog(CDirectorOwner* application);
