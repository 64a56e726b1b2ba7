// CHXStaticText: a text the user can click and select in but never edit, which prints laid out to
// the page: for printing its frame takes the page's width (the lines wrap again there and the page
// breaks fall between lines), and it goes back to its own width when the printing finishes. The
// user notice window and the printable text documents show their texts in it. A page shows whole
// lines only: with lines of one height, a line the page's bottom would cut is left to the next.
#pragma once

#include "Main/Framework/CText.h"

class CPrinter;

class CHXStaticText : public CStaticText {
public:
    CHXStaticText();
    CHXStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h, std::int32_t v,
                  std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth);

    // One pixel across, one line down.
    void GetScrollStep(SInt16* h, SInt16* v) override;
    // Widens or narrows the frame to the page's width, then sets the page breaks between lines.
    // Outside printing (the page count before the print dialog) the frame is given its width
    // back at once.
    void DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight) override;
    // Only while printing: the frame gets its own width back and the printer forgets the breaks.
    void FinishPrinting() override;

    // Each page of the document's own printing is drawn as a page area from the page's top-left.
    void PrintPage(SInt16 page, SInt16 pageWidth, SInt16 pageHeight, CPrinter* printer) override;
    // Draws the text's area (frame coordinates) into the current port with its top-left at (h, v),
    // clipped to the area; the text is laid out to the area meanwhile, and with lines of one
    // height the area's bottom is raised to the last whole line.
    void DrawPageArea(SInt16 h, SInt16 v, const LongRect& area);

    SInt16 GetWidthChange() const { return widthChange_; }

private:
    SInt16 widthChange_ = 0;
    CPrinter* printer_ = nullptr; // not owned: the last printer given to DoPrint
};
