#include "Main/UIExtensions/CHXStaticText.h"

#include "Main/Framework/CPrinter.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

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

void CHXStaticText::PrintPage(SInt16 page, SInt16, SInt16, CPrinter* printer)
{
    if (!printer)
        return;
    LongRect pageRect{};
    printer->GetPageRect(page, &pageRect);
    DrawPageArea(0, 0, pageRect);
}

void CHXStaticText::DrawPageArea(SInt16 h, SInt16 v, const LongRect& area)
{
    if (!record_)
        return;
    LongRect drawn = area;
    SInt16 across = 1, lineHeight = 1;
    GetScrollStep(&across, &lineHeight);
    // Drawn to the area's bottom, a line it cuts would print its top half here and whole again
    // at the head of the next page.
    if (equalLineHeights_ && lineHeight > 1) {
        const std::int32_t height = area.bottom - area.top;
        if (height >= lineHeight)
            drawn.bottom -= height % lineHeight;
    }
    GrafPtr printPort = nullptr;
    ::GetPort(&printPort);
    {
        // Scrolling to the area prepares the text in the current port: done in a port of its own,
        // it leaves the page's clip and origin alone.
        Platform::RecordingCanvas discarded;
        GrafPort scratch;
        OpenPort(&scratch);
        scratch.canvas = &discarded;
        SInt16 hScale = 1, vScale = 1;
        GetScales(&hScale, &vScale);
        LongPoint position{drawn.top / std::max<SInt16>(vScale, 1), drawn.left / std::max<SInt16>(hScale, 1)};
        ScrollTo(&position, false);
        ClosePort(&scratch);
        SetPort(printPort);
    }
    if (!printPort)
        return;
    // The page's (h, v) is the top-left the area prints from.
    const SInt16 left = printPort->portRect.left, top = printPort->portRect.top;
    SetOrigin(SInt16(left - h), SInt16(top - v));
    try {
        PrintAreaOnPage(&drawn);
    } catch (...) {
        SetOrigin(left, top);
        throw;
    }
    SetOrigin(left, top);
}
