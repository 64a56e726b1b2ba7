// The print-options dialog (dialog 784) of a printable document: the five margins in inches, the
// header and footer texts, the page arrangement (one page alike, facing pages, first page
// different) and a live miniature of the page. The document fills it, runs it modally and, on OK,
// takes back the texts, the arrangement and (only when all five parse) the margins.
//
// Arrangements and layout kinds: one page alike is kind 0 (button 20, command 11700), facing pages
// kind 3 (button 21, command 11701; the only one where the binding margin counts and its field is
// enabled), first page different kind 4 (button 22, command 11702). A document whose set has kind
// 1 to 3 shows facing pages, kind 4 first page different, any other kind one page alike.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Framework/CDialogText.h"

#include <memory>
#include <string>

class CChore;
class CPrinter;
class CRadioGroupPane;
class CSimuPaperPane;

inline constexpr SInt16 kPrintOptionsDialog = 784;
inline constexpr long cmdPrintOptions = 1025;
inline constexpr long cmdPrintOptionsHelp = 10099;
inline constexpr long cmdOnePageAlike = 11700;
inline constexpr long cmdFacingPages = 11701;
inline constexpr long cmdFirstPageDifferent = 11702;

// A dialog field holding a length in 1/144 inch, shown in inches: whole inches, then "." and up to
// three decimals without trailing zeros, and " in" (72 shows "0.5 in"). Reading takes a
// non-negative decimal number (up to five decimals count) and an optional unit: in, mm, cm, pt, ft
// or mi in either case, inches without one. Only the keys such a text needs reach the field; any
// other key goes on up the chain of command.
class CInchesText : public CDialogText {
public:
    // A dialog text that keeps its size whatever its enclosure does.
    void InitInchesText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                        std::int32_t v, SInt16 lineWidth);
    void SetInches(SInt16 value144);
    // False (value untouched) when the text is not such a length.
    bool GetInches(SInt16* value144) const;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
};

// The longest length a field holds, in 1/144 inch: anything longer is taken as this.
inline constexpr SInt16 kLongestLength144 = 32000;
// Text of a length in 1/144 inch; the parse of such a text, false when it is none. The shown
// thousandths are rounded and the parse rounds to the nearest 1/144 inch, so a shown length reads
// back as the same value.
std::string InchesText(SInt16 value144);
bool ParseInchesText(const std::string& text, SInt16* value144);
// Whether a typed character belongs in a length field.
bool IsLengthCharacter(char character);

class CDLOGPrintOptions : public CDLOGDialog {
public:
    CDLOGPrintOptions(CDirector* supervisor, CPrinter* printer);
    CPane* CreateEditTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

private:
    CPrinter* printer_;
};

class CPrintOptionsDialog : public CDialogDirector {
public:
    CPrintOptionsDialog();
    ~CPrintOptionsDialog() override;
    void InitPrintOptionsDialog(CDirectorOwner* supervisor, CPrinter* printer);

    void SetMargins(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding);
    void SetTexts(const std::string& header, const std::string& footer);
    void GetTexts(std::string* header, SInt16* headerHeight, std::string* footer, SInt16* footerHeight) const;
    // All five or none: false at the first field that does not parse.
    bool GetMargins(SInt16* top, SInt16* left, SInt16* bottom, SInt16* right, SInt16* binding) const;
    void GetLayoutKind(std::int32_t* kind) const;
    void HandleCommand(long command) override;
    long RunModal(long defaultCommand) override;
    // The live preview: the fields as they stand now.
    void UpdatePreview();

    CSimuPaperPane* GetPreview() const { return preview_; }

private:
    CInchesText* field(std::int32_t item) const;
    void selectArrangement(long command);

    CPrinter* printer_ = nullptr;
    CRadioGroupPane* arrangement_ = nullptr;
    CSimuPaperPane* preview_ = nullptr;
    std::unique_ptr<CChore> idle_;
};
