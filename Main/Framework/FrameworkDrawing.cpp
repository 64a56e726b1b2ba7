// The framework utilities that draw: 32-bit rectangles in the view being drawn, small icons,
// the highlight colour and pictures put on the clipboard as PDF.
#include "Main/Framework/CPane.h"
#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Printing.h"
#include "Platform/UI/Quickdraw.h"
#include "Platform/UI/Scrap.h"

namespace {

Rect toDrawing(const LongRect* rect)
{
    Rect r{0, 0, 0, 0};
    if (!rect)
        return r;
    if (auto* pane = dynamic_cast<CPane*>(CView::GetLastPreparedView()))
        pane->FrameToDrawingRect(rect, &r);
    else
        LongRectToQDRect(rect, &r);
    return r;
}

constexpr int kIconBytes = 32;

}  // namespace

void EraseLongRect(const LongRect* rect)
{
    Rect r = toDrawing(rect);
    EraseRect(&r);
}

void FrameLongRect(const LongRect* rect)
{
    Rect r = toDrawing(rect);
    FrameRect(&r);
}

void InvertLongRect(const LongRect* rect)
{
    Rect r = toDrawing(rect);
    InvertRect(&r);
}

void FillLongRect(const LongRect* rect, const Pattern* pattern)
{
    Rect r = toDrawing(rect);
    if (pattern)
        FillRect(&r, pattern);
}

void CopyBitsLong(const GrafPort* source, GrafPort* destination, const LongRect* sourceRect, const LongRect* destinationRect, SInt16 mode, RgnHandle mask)
{
    Rect from = toDrawing(sourceRect), to = toDrawing(destinationRect);
    CopyBits(source, destination, &from, &to, mode, mask);
}

void MoveToLongPoint(std::int32_t h, std::int32_t v)
{
    LongPoint p{v, h};
    Point q;
    if (auto* pane = dynamic_cast<CPane*>(CView::GetLastPreparedView()))
        pane->FrameToDrawingPoint(&p, &q);
    else
        LongPointToQDPoint(&p, &q);
    MoveTo(q.h, q.v);
}

void DrawSmallIcon(SInt16 iconListID, SInt16 index, Point topLeft)
{
    if (index < 1)
        throw CException(-192);
    Handle list = GetResourceOrThrow(FOUR_CHAR_CODE("SICN"), iconListID, Size(index) * kIconBytes);
    const auto* bits = reinterpret_cast<const unsigned char*>(*list) + (index - 1) * kIconBytes;
    // Source copy: clear bits are background, set bits are drawn, a run at a time.
    Rect whole{topLeft.v, topLeft.h, SInt16(topLeft.v + 16), SInt16(topLeft.h + 16)};
    EraseRect(&whole);
    for (int row = 0; row < 16; ++row) {
        unsigned rowBits = (unsigned(bits[2 * row]) << 8) | bits[2 * row + 1];
        int column = 0;
        while (column < 16) {
            if (!(rowBits & (0x8000u >> column))) {
                ++column;
                continue;
            }
            int start = column;
            while (column < 16 && (rowBits & (0x8000u >> column)))
                ++column;
            Rect run{SInt16(topLeft.v + row), SInt16(topLeft.h + start), SInt16(topLeft.v + row + 1), SInt16(topLeft.h + column)};
            PaintRect(&run);
        }
    }
}

void UseHiliteColorOnce() { LMSetHiliteMode(UInt8(LMGetHiliteMode() & 0x7F)); }

void PutPictureAsPDF(Handle pictureBlock)
{
    std::vector<unsigned char> pdf = Platform::PictureAsPDF(reinterpret_cast<PicHandle>(pictureBlock));
    if (pdf.empty())
        return;
    ScrapRef scrap = nullptr;
    ClearCurrentScrap();
    if (GetCurrentScrap(&scrap) != noErr)
        return;
    PutScrapFlavor(scrap, FOUR_CHAR_CODE("PDF "), 0, Size(pdf.size()), pdf.data());
}
