// A document's printing through a print layout set: the Print command (a set tagged 'ALRT' prints
// at once; any other set first checks that no print job is running, and beeps instead of starting
// a second one), and the print loop's page count, range, pages and end, with pages numbered along
// the rows first. The content of a page is the document's whole page.
#pragma once

#include "Main/Reports/PrintLayout.h"
#include "Main/UIExtensions/ModelBound/NoticeWindows.h"

class CDocument;

class CLayoutPrinting : public CDocumentPrintLayout {
public:
    explicit CLayoutPrinting(CDocument* document) : document_(document) {}

    void DoPrintCommand() override;
    long CountPages() override;
    void StartPrinting(SInt16* first, SInt16* last) override;
    void PrintPage(SInt16 page) override;
    void FinishPrinting() override;

    CPrintLayoutSet& GetLayoutSet() { return set_; }
    // -1 until chosen; copied into the set by the Print command (-1 prints as kind 0).
    void SetLayoutKind(std::int32_t kind) { layoutKind_ = kind; }
    SInt16 GetPagesAcross() const { return across_; }
    SInt16 GetPagesDown() const { return down_; }

private:
    Rect contentRect() const;

    CDocument* document_;
    CPrintLayoutSet set_;
    std::int32_t layoutKind_ = -1;
    SInt16 across_ = 0;
    SInt16 down_ = 0;
};

// The notice window's printing: one 200 x 200 layout for every page, holding the text pane over
// the whole frame (elastic both ways, continued down only), in a set tagged 'ALRT'.
CDocumentPrintLayout* MakeNoticePrintLayout(CDocument* document, CPane* textPane);
// Named by the library's link options so that every program linking it installs the maker above.
extern "C" void RwNoticePrintLayoutLinked();
