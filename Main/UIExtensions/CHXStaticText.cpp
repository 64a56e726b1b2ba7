#include "Main/UIExtensions/CHXStaticText.h"

#include "Main/Framework/CPrinter.h"

CHXStaticText::CHXStaticText()
{
    SetEditingMode(false, true, false);
}

CHXStaticText::CHXStaticText(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                             std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, SInt16 lineWidth)
    : CStaticText(enclosure, supervisor, width, height, h, v, hSizing, vSizing, lineWidth)
{
    SetEditingMode(false, true, false);
}

void CHXStaticText::GetScrollStep(SInt16* h, SInt16* v)
{
    if (h)
        *h = 1;
    if (v)
        *v = record_ ? (**record_).lineHeight : 1;
}

void CHXStaticText::DoPrint(CPrinter* printer, SInt16 pageWidth, SInt16 pageHeight)
{
    LongRect frame{};
    GetFrame(&frame);
    const auto change = SInt16(pageWidth - (frame.right - frame.left));
    if (change != 0) {
        widthChange_ = change;
        const Rect delta{0, 0, 0, change};
        ResizeFrame(&delta);
    }
    printer_ = printer;
    CStaticText::DoPrint(printer, pageWidth, pageHeight);
    // Counting the pages comes before the print dialog, which may be cancelled: then no printing
    // follows to give the frame its width back, so outside printing it goes back at once (the
    // page breaks stay); the printing paginates again.
    if (!IsPrinting() && widthChange_ != 0) {
        const Rect delta{0, 0, 0, SInt16(-widthChange_)};
        ResizeFrame(&delta);
        widthChange_ = 0;
    }
}

void CHXStaticText::FinishPrinting()
{
    if (!IsPrinting())
        return;
    CStaticText::FinishPrinting();
    if (widthChange_ != 0) {
        const Rect delta{0, 0, 0, SInt16(-widthChange_)};
        ResizeFrame(&delta);
        widthChange_ = 0;
    }
    if (printer_)
        printer_->ClearStrips();
}
