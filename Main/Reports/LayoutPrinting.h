// A document's printing through a print layout set, with what every printed page of the
// application shares: margins measured from the paper's edge in 1/144 inch (with a binding margin
// on alternating sides), a header band with the print title and the header text and a footer band
// with the footer text, both with placeholders for page number and count, date and time (string
// list 2005). The Print command prints a set tagged 'ALRT' at once; any other set first checks that
// no print job is running and beeps instead of starting a second one. Pages run along the rows.
//
// CPrintableDocument is a document that prints this way; a document of a library below this one
// (the notice window) gets the same printing through the maker that InstallNoticePrintLayout
// installs there.
// Without a layout set (or with an empty one) the document's main pane is cut into page-sized
// pieces, down the columns first, between the same bands. The project-name placeholder takes the
// name from ReportProjectName.h.
// A new document starts from the margins and the header and footer texts of the Report
// preferences (the preference record); without preferences, from margins of 72 and the list's
// header and footer.
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

#include <string>

inline constexpr SInt16 kPrintVocabularyList = 2005;
// Always enabled on printable documents; documents that support it treat it like Print.
inline constexpr long cmdPrintPreparedPages = 9971;

// The page inside margins (top, left, bottom, right, binding; 1/144 inch) measured from the
// paper's edge, the binding margin counting for layout kinds 1 to 3 only, on the right (primary)
// or the left (alternate). An axis that would keep 72 pixels or less keeps the page's edges; false
// then (the vertical failure wins), else whether the horizontal margins fit.
bool InsetPageForMargins(const SInt16 margins[5], std::int32_t layoutKind, const Rect& paper, const Rect& page,
                         SInt16 hRes, SInt16 vRes, bool alternate, Rect* result);

class CLayoutPrinting : public CDocumentPrintLayout {
public:
    explicit CLayoutPrinting(CDocument* document);

    void DoPrintCommand() override;
    long CountPages() override;
    void StartPrinting(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;

    // The layout way: pages of the set in use; without layouts in it, the single-pane way.
    CPrintLayoutSet& GetLayoutSet() { return active_ ? *active_ : set_; }
    const CPrintLayoutSet& GetLayoutSet() const { return active_ ? *active_ : set_; }
    // A set that a window keeps for each of its views prints in place of the document's own while
    // that view is shown; null goes back to the own set. The set stays its keeper's, who must put
    // null here before it deletes the set.
    void SetActiveLayoutSet(CPrintLayoutSet* set) { active_ = set; }
    CPrintLayoutSet* GetActiveLayoutSet() const { return active_; }
    bool HasLayouts() const;
    // The single-pane way's pane pixels per page, from the last page count.
    SInt16 GetPageWidthStep() const { return widthStep_; }
    SInt16 GetPageHeightStep() const { return heightStep_; }
    // -1 until chosen; copied into the set by the Print command (-1 prints as kind 0).
    void SetLayoutKind(std::int32_t kind) { layoutKind_ = kind; }
    std::int32_t GetLayoutKind() const { return layoutKind_; }
    SInt16 GetPagesAcross() const { return across_; }
    SInt16 GetPagesDown() const { return down_; }

    void SetPrintTitle(const std::string& title) { printTitle_ = title.substr(0, 255); }
    const std::string& GetPrintTitle() const { return printTitle_; }
    // Heights 90 and 45 when the texts are not empty, else 0.
    void SetHeaderText(const std::string& text);
    void SetFooterText(const std::string& text);
    SInt16 GetHeaderHeight() const { return headerHeight_; }
    SInt16 GetFooterHeight() const { return footerHeight_; }
    // top, left, bottom, right, binding; 1/144 inch.
    void SetMargins(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding);
    const SInt16* GetMargins() const { return margins_; }
    const std::string& GetHeaderText() const { return headerText_; }
    const std::string& GetFooterText() const { return footerText_; }

    // The printable rectangles from the printer's paper and page (defaults without a printer).
    void ComputePageRects();
    // page inset by the margins on the primary (binding right) or alternate (binding left) side;
    // false when an axis has less than 72 pixels left (that axis keeps the page's edges).
    bool InsetForMargins(const Rect& paper, const Rect& page, SInt16 hRes, SInt16 vRes, bool alternate,
                         Rect* result) const;
    // The primary rectangle without the bands, moved to (0, 0).
    void GetPrintableArea(Rect* area);
    const Rect& GetPrimaryRect() const { return primary_; }
    const Rect& GetAlternateRect() const { return alternate_; }
    bool MarginsFit() const { return marginsFit_; }
    // The header and footer bands of one page of `count` inside `area`, for a document whose
    // main pane prints itself between them; without header or footer text, nothing.
    void PrintBands(SInt16 page, long count, const Rect& area);
    // The first occurrence of each placeholder of list 2005, letters in any case.
    std::string ExpandPlaceholders(const std::string& text, long page, long count) const;

private:
    Rect contentRect(const Rect& printable) const;
    void drawHeader(SInt16 page, long count, const Rect& band);
    void drawFooter(SInt16 page, long count, const Rect& band);

    CDocument* document_;
    CPrintLayoutSet set_;
    CPrintLayoutSet* active_ = nullptr; // not owned
    std::int32_t layoutKind_ = -1;
    SInt16 across_ = 0;
    SInt16 down_ = 0;
    SInt16 widthStep_ = 0;
    SInt16 heightStep_ = 0;
    std::string printTitle_, headerText_, footerText_;
    SInt16 headerHeight_ = 0, footerHeight_ = 0;
    SInt16 margins_[5] = {72, 72, 72, 72, 0};
    Rect primary_{0, 0, 0, 0}, alternate_{0, 0, 0, 0};
    bool marginsFit_ = false;
};

// Print Options (1025) for a printing: margins, header and footer texts and the page arrangement
// in the print-options dialog, kept when it is confirmed; nothing without a printer. Failures are
// reported, never passed on.
void EditPrintOptions(CLayoutPrinting& printing, CPrinter* printer);

// A document that prints through its layout set (see above), or its main pane the single-pane way
// while the set holds no layout.
class CPrintableDocument : public CDocument {
public:
    CPrintableDocument() : printing_(this) {}
    // Print (9) through the layout printing; Print Options (1025) edits margins, texts and the page
    // arrangement in the print-options dialog. Failures of either are reported, never passed on.
    void HandleCommand(long command) override;
    // 1025 with a printer, 9971 always.
    void EnableCommands() override;
    void DoPrintOptions();
    long CountPages() override;
    void CheckPageRange(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;
    // The printer starts from the shared page set-up.
    void MakePrinter() override;
    CLayoutPrinting& GetLayoutPrinting() { return printing_; }

private:
    CLayoutPrinting printing_;
};

// The notice window's printing: the print title "User Notification" and one 200 x 200 layout for
// every page, holding the text pane over the whole frame (elastic both ways, continued down only),
// in a set tagged 'ALRT'.
CDocumentPrintLayout* MakeNoticePrintLayout(CDocument* document, CPane* textPane);
// Makes the notice window print through the layout above (the application's start-up calls it; a
// notice window built before keeps the printing it was built with). Calling it again changes
// nothing.
void InstallNoticePrintLayout();
