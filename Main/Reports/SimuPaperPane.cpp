// The paper miniature: its rectangles follow the printer and the margins; drawing scales them into
// the pane.
#include "Main/Reports/SimuPaperPane.h"

#include "Main/Framework/CPrinter.h"
#include "Main/Reports/LayoutPrinting.h"
#include "Platform/PascalStrings.h"
#include "Platform/UI/Quickdraw.h"

#include <algorithm>

namespace {

// Draws a scaled picture of the printed sheet and keeps the rectangles behind it current.
// SetMargins and SetArrangement record their input and, on a change, invalidate the frame;
// recompute then rereads the printer and derives the margin and content rectangles in paper
// coordinates. Draw works from that stored state: the arrangement flags give the sheet size, one
// scale and origin fit it into the frame, and toPane maps the rectangles. InitSimuPaperPane comes
// first, since it supplies the printer.
constexpr Pattern kMarginPattern{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern kContentPattern{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};

// A zero or negative extent counts as empty, which covers the cleared rectangle readPrinter leaves
// when there is no printer.
bool EmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Centres on h only; v is the text's baseline, not its middle.
void DrawCentredText(const char* text, SInt16 h, SInt16 v)
{
    Str255 pascal{};
    StringToPascal(text, pascal);
    MoveTo(SInt16(h - StringWidth(pascal) / 2), v);
    DrawString(pascal);
}

} // namespace

void CSimuPaperPane::InitSimuPaperPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                                       std::int32_t h, std::int32_t v, CPrinter* printer)
{
    InitPane(enclosure, supervisor, width, height, h, v, kSizeFixed, kSizeFixed);
    SetAcceptsClicks(true);
    printer_ = printer;
    // A plain assignment, so the arrangement starts as a single page and kMarginsGiven is clear.
    flags_ = kMarginsValid;
    readPrinter();
}

void CSimuPaperPane::readPrinter()
{
    // Cleared before the query so that nothing from an earlier read remains when printer_ is null.
    paper_ = page_ = Rect{0, 0, 0, 0};
    hRes_ = vRes_ = 0;
    if (printer_)
        printer_->GetPageInfo(&paper_, &page_, &hRes_, &vRes_);
}

void CSimuPaperPane::SetMargins(bool valid, SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 binding,
                                SInt16 header, SInt16 footer)
{
    // Keeps just the two arrangement bits and rebuilds the rest. For example, 0x03 with valid
    // false becomes 0x02 | 0x08 = 0x0A.
    flags_ = std::uint8_t((flags_ & (kFacingPages | kFirstPageDifferent)) | kMarginsGiven | (valid ? kMarginsValid : 0));
    const SInt16 values[7] = {top, left, bottom, right, binding, header, footer};
    const SInt16 stored[7] = {margins_[0], margins_[1], margins_[2], margins_[3], margins_[4], headerHeight_, footerHeight_};
    if (std::equal(values, values + 7, stored))
        return;
    InvalidateFrame();
    margins_[0] = top;
    margins_[1] = left;
    margins_[2] = bottom;
    margins_[3] = right;
    margins_[4] = binding;
    headerHeight_ = header;
    footerHeight_ = footer;
    recompute();
}

void CSimuPaperPane::recompute()
{
    readPrinter();
    // The binding margin counts only for facing pages.
    const std::int32_t kind = (flags_ & kFirstPageDifferent) ? 4 : (flags_ & kFacingPages) ? 1 : 0;
    // Both insets are computed before either result is tested, so both rectangles are filled in
    // from the same margins.
    const bool primaryFits = InsetPageForMargins(margins_, kind, paper_, page_, hRes_, vRes_, false, &primaryMargin_);
    const bool alternateFits = InsetPageForMargins(margins_, kind, paper_, page_, hRes_, vRes_, true, &alternateMargin_);
    // This step can only clear the flag; margins the caller declared invalid stay invalid even
    // when they fit.
    if (!primaryFits || !alternateFits)
        flags_ = std::uint8_t(flags_ & ~kMarginsValid);
    primaryContent_ = primaryMargin_;
    // Integer halves: a header height of 25 moves the top down by 12.
    primaryContent_.top = SInt16(primaryContent_.top + headerHeight_ / 2);
    primaryContent_.bottom = SInt16(primaryContent_.bottom - footerHeight_ / 2);
    alternateContent_ = alternateMargin_;
    alternateContent_.top = SInt16(alternateContent_.top + headerHeight_ / 2);
    alternateContent_.bottom = SInt16(alternateContent_.bottom - footerHeight_ / 2);
}

void CSimuPaperPane::SetArrangement(bool facing, bool firstPageDifferent)
{
    const std::uint8_t before = flags_;
    flags_ = std::uint8_t(flags_ & ~(kFacingPages | kFirstPageDifferent));
    if (facing)
        flags_ |= kFacingPages;
    // Facing pages win when both are asked for, so these two bits are never set together and the
    // sheet has one layout.
    if (firstPageDifferent && !facing)
        flags_ |= kFirstPageDifferent;
    if (flags_ != before) {
        InvalidateFrame();
        // Until margins are given there are no areas to derive, and the new sheet shape needs only
        // the redraw.
        if (flags_ & kMarginsGiven)
            recompute();
    }
}

void CSimuPaperPane::Draw(const Rect* area)
{
    LongRect longFrame{};
    GetFrame(&longFrame);
    const Rect frame{SInt16(longFrame.top), SInt16(longFrame.left), SInt16(longFrame.bottom), SInt16(longFrame.right)};
    if (area)
        EraseRect(area);
    // Returning here also keeps a zero paper size out of the divisions that compute the scale.
    if (EmptyRect(paper_)) {
        FrameRect(&frame);
        DrawCentredText("Choose a printer.", SInt16((frame.left + frame.right) / 2), SInt16((frame.top + frame.bottom) / 2));
        return;
    }
    // The sheet: one paper, two side by side (facing) or two by two (first page different).
    const int paperWidth = paper_.right - paper_.left, paperHeight = paper_.bottom - paper_.top;
    const bool facing = flags_ & kFacingPages, firstDifferent = flags_ & kFirstPageDifferent;
    const int sheetWidth = paperWidth * (facing || firstDifferent ? 2 : 1);
    const int sheetHeight = paperHeight * (firstDifferent ? 2 : 1);
    // Fitted into the frame keeping proportions, centred on the other axis.
    const int frameWidth = frame.right - frame.left - 2, frameHeight = frame.bottom - frame.top - 2;
    // The smaller ratio makes both sides fit. A 102 by 102 frame leaves 100 by 100 inside its
    // one-pixel border; a single 600 by 800 paper gets min(0.167, 0.125) = 0.125, so it is drawn
    // 75 by 100 and starts 13 pixels from the left edge.
    const double scale = std::min(double(frameWidth) / sheetWidth, double(frameHeight) / sheetHeight);
    const int fittedWidth = int(sheetWidth * scale), fittedHeight = int(sheetHeight * scale);
    const int originH = frame.left + 1 + (frameWidth - fittedWidth) / 2;
    const int originV = frame.top + 1 + (frameHeight - fittedHeight) / 2;
    // dh and dv are in paper units and are added before scaling, so a neighbouring page is reached
    // by passing a whole paper width or height.
    auto toPane = [&](const Rect& r, int dh, int dv) {
        return Rect{SInt16(originV + (r.top - paper_.top + dv) * scale), SInt16(originH + (r.left - paper_.left + dh) * scale),
                    SInt16(originV + (r.bottom - paper_.top + dv) * scale), SInt16(originH + (r.right - paper_.left + dh) * scale)};
    };
    const Rect sheet{SInt16(originV), SInt16(originH), SInt16(originV + fittedHeight), SInt16(originH + fittedWidth)};
    EraseRect(&sheet);
    FrameRect(&sheet);
    if (facing || firstDifferent) {
        const SInt16 divider = SInt16(originH + paperWidth * scale);
        MoveTo(divider, sheet.top);
        // The QuickDraw pen hangs below and to the right of its position, so stopping one short
        // keeps the line inside the sheet.
        LineTo(divider, SInt16(sheet.bottom - 1));
    }
    if (firstDifferent) {
        const SInt16 divider = SInt16(originV + paperHeight * scale);
        MoveTo(sheet.left, divider);
        LineTo(SInt16(sheet.right - 1), divider);
    }
    // Before the first SetMargins the sheet stays blank: kMarginsValid is set by then, but
    // kMarginsGiven is not.
    if ((flags_ & kMarginsValid) && (flags_ & kMarginsGiven)) {
        auto paintPage = [&](const Rect& margin, const Rect& content, int dh, int dv) {
            const Rect m = toPane(margin, dh, dv), c = toPane(content, dh, dv);
            // The content is painted second, over the margin pattern; the other order would hide
            // it.
            FillRect(&m, &kMarginPattern);
            FillRect(&c, &kContentPattern);
        };
        paintPage(primaryMargin_, primaryContent_, 0, 0);
        if (facing)
            paintPage(alternateMargin_, alternateContent_, paperWidth, 0);
        // All four pages use the primary rectangles; the alternate ones are painted only for
        // facing pages.
        if (firstDifferent) {
            paintPage(primaryMargin_, primaryContent_, paperWidth, 0);
            paintPage(primaryMargin_, primaryContent_, 0, paperHeight);
            paintPage(primaryMargin_, primaryContent_, paperWidth, paperHeight);
        }
    }
    if (!(flags_ & kMarginsValid))
        DrawCentredText("Invalid Margins", SInt16((sheet.left + sheet.right) / 2), SInt16((sheet.top + sheet.bottom) / 2));
}
