// CHXStaticText: a text the user can click and select in but never edit, which prints laid out to
// the page: for printing its frame takes the page's width (the lines wrap again there and the page
// breaks fall between lines), and it goes back to its own width when the printing finishes. The
// user notice window and the printable text documents show their texts in it.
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

    SInt16 GetWidthChange() const { return widthChange_; }

private:
    SInt16 widthChange_ = 0;
    CPrinter* printer_ = nullptr; // not owned: the last printer given to DoPrint
};
