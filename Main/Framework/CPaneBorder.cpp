/*
 * Works out the rectangle a pane's border occupies around the pane's frame and draws the border
 * there with the QuickDraw pen. The setters and LoadBorderResource fill one shared state, from
 * which OutsetRect derives the outer rectangle; DrawBorder starts from that same rectangle and
 * steps back in to place its strokes. The kind steers both, and setting a shadow or a roundness
 * replaces it, so the order of the setters matters. CTableBorder adds a second border, which it
 * owns and draws after its own.
 */
#include "Main/Framework/CPaneBorder.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"
#include "Platform/UI/Quickdraw.h"

#include <cstring>

CPaneBorder::CPaneBorder() { GetQDGlobalsBlack(&pattern_); }

CPaneBorder::CPaneBorder(std::int32_t kind) : CPaneBorder() { SetKind(kind); }

void CPaneBorder::SetPattern(const Pattern* pattern)
{
    if (pattern)
        pattern_ = *pattern;
}
void CPaneBorder::GetPattern(Pattern* pattern)
{
    if (pattern)
        *pattern = pattern_;
}
// A shadow survives only while the kind is exactly kBorderFrame; going back to that kind later
// does not bring it back.
void CPaneBorder::SetKind(std::int32_t kind)
{
    kind_ = kind;
    if (kind != kBorderFrame)
        hasShadow_ = false;
}
std::int32_t CPaneBorder::GetKind() { return kind_; }
void CPaneBorder::SetPenSize(SInt16 width, SInt16 height)
{
    penH_ = width;
    penV_ = height;
}
void CPaneBorder::GetPenSize(SInt16* width, SInt16* height)
{
    if (width)
        *width = penH_;
    if (height)
        *height = penV_;
}
void CPaneBorder::SetShadow(SInt16 offsetH, SInt16 offsetV, SInt16 sizeH, SInt16 sizeV)
{
    SetKind(kBorderFrame);
    shadowOffsetH_ = offsetH;
    shadowOffsetV_ = offsetV;
    shadowSizeH_ = sizeH;
    shadowSizeV_ = sizeV;
    // Set last, after SetKind; a zero size in either direction means no shadow.
    hasShadow_ = sizeH != 0 && sizeV != 0;
}
void CPaneBorder::GetShadow(SInt16* offsetH, SInt16* offsetV, SInt16* sizeH, SInt16* sizeV)
{
    if (offsetH)
        *offsetH = shadowOffsetH_;
    if (offsetV)
        *offsetV = shadowOffsetV_;
    if (sizeH)
        *sizeH = shadowSizeH_;
    if (sizeV)
        *sizeV = shadowSizeV_;
}
void CPaneBorder::SetRoundness(SInt16 h, SInt16 v)
{
    SetKind(kBorderRoundRect);
    roundH_ = h;
    roundV_ = v;
}
void CPaneBorder::GetRoundness(SInt16* h, SInt16* v)
{
    if (h)
        *h = roundH_;
    if (v)
        *v = roundV_;
}
void CPaneBorder::SetMargins(const Rect* margins)
{
    if (margins)
        margins_ = *margins;
}
void CPaneBorder::GetMargins(Rect* margins)
{
    if (margins)
        *margins = margins_;
}

// Margins are signed and added to each edge, so a negative top or left moves outwards. With
// margins -2, -2, 2, 2, a 1 by 1 pen and kBorderFrame, the edges 10, 10, 50, 60 (top, left,
// bottom, right) become 7, 7, 53, 63; a 3 by 3 shadow makes the last two 56 and 66.
void CPaneBorder::OutsetRect(Rect* r)
{
    r->top = SInt16(r->top + margins_.top);
    r->left = SInt16(r->left + margins_.left);
    r->bottom = SInt16(r->bottom + margins_.bottom);
    r->right = SInt16(r->right + margins_.right);
    if (kind_ == kBorderFrame || kind_ == kBorderOval || kind_ == kBorderRoundRect) {
        InsetRect(r, SInt16(-penH_), SInt16(-penV_));
        if (hasShadow_) {
            r->right = SInt16(r->right + shadowSizeH_);
            r->bottom = SInt16(r->bottom + shadowSizeV_);
        }
        return;
    }
    if (kind_ & kBorderLeft)
        r->left = SInt16(r->left - penH_);
    if (kind_ & kBorderTop)
        r->top = SInt16(r->top - penV_);
    if (kind_ & kBorderRight)
        r->right = SInt16(r->right + penH_);
    if (kind_ & kBorderBottom)
        r->bottom = SInt16(r->bottom + penV_);
}

void CPaneBorder::DrawBorder(const Rect* frame)
{
    if (!frame)
        return;
    Rect r = *frame;
    OutsetRect(&r);
    PenPat(&pattern_);
    PenSize(penH_, penV_);
    PenMode(patCopy);
    ForeColor(blackColor);
    if (kind_ == kBorderFrame) {
        if (hasShadow_) {
            // Takes off the strip OutsetRect added for the shadow, so the frame is stroked inside
            // it and the shadow lines fill it.
            r.right = SInt16(r.right - shadowSizeH_);
            r.bottom = SInt16(r.bottom - shadowSizeV_);
            FrameRect(&r);
            PenSize(shadowSizeH_, shadowSizeV_);
            MoveTo(SInt16(r.left + shadowOffsetH_), r.bottom);
            LineTo(r.right, r.bottom);
            MoveTo(r.right, SInt16(r.top + shadowOffsetV_));
            LineTo(r.right, r.bottom);
        } else {
            FrameRect(&r);
        }
    } else if (kind_ & kBorderRoundRect) {
        FrameRoundRect(&r, roundH_, roundV_);
    } else if (kind_ & kBorderOval) {
        FrameOval(&r);
    } else {
        // The pen hangs below and to the right of its position, so the far lines start one pen
        // size in. With a 1-pixel pen and a right edge of 51, the line runs at 50 and covers up to
        // 51.
        r.bottom = SInt16(r.bottom - penV_);
        r.right = SInt16(r.right - penH_);
        if (kind_ & kBorderTop) {
            MoveTo(r.left, r.top);
            LineTo(r.right, r.top);
        }
        if (kind_ & kBorderLeft) {
            MoveTo(r.left, r.top);
            LineTo(r.left, r.bottom);
        }
        if (kind_ & kBorderRight) {
            MoveTo(r.right, r.top);
            LineTo(r.right, r.bottom);
        }
        if (kind_ & kBorderBottom) {
            MoveTo(r.left, r.bottom);
            LineTo(r.right, r.bottom);
        }
    }
    // Resets the pen's size, mode and pattern; the foreground colour stays black.
    PenNormal();
}

namespace {

constexpr std::size_t kBorderRecordSize = 30;

}  // namespace

void CPaneBorder::LoadBorderResource(SInt16 id)
{
    // SetKind keeps an existing shadow for kBorderFrame, so reloading a border must clear it here.
    hasShadow_ = false;
    Handle record = GetResourceOrThrow(FOUR_CHAR_CODE("PBrd"), id, Size(kBorderRecordSize));
    unsigned char b[kBorderRecordSize];
    std::memcpy(b, *record, sizeof b);
    // Big-endian and signed: bytes FF FE give -2.
    auto s16 = [&b](std::size_t at) { return SInt16((b[at] << 8) | b[at + 1]); };
    std::int32_t kind = std::int32_t((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3]);
    SInt16 patternID = s16(20);
    Pattern pattern;
    GetQDGlobalsBlack(&pattern);
    // Id 0 means black. A pattern that is absent or too short also leaves black when its id is
    // negative, while a positive id goes to the throwing loader.
    if (patternID != 0) {
        Handle loaded = GetResource(FOUR_CHAR_CODE("PAT "), patternID);
        if (loaded && GetHandleSize(loaded) >= Size(sizeof(Pattern))) {
            std::memcpy(&pattern, *loaded, sizeof pattern);
            HPurge(loaded);
        } else if (patternID > 0) {
            GetResourceOrThrow(FOUR_CHAR_CODE("PAT "), patternID, Size(sizeof(Pattern)));
        }
    }
    SetPattern(&pattern);
    SetKind(kind);
    SetPenSize(s16(6), s16(4));
    // Must follow SetKind, since a shadow forces kBorderFrame whatever kind was read.
    if (s16(12) > 0 && s16(14) > 0)
        SetShadow(s16(10), s16(8), s16(14), s16(12));
    // Tests the kind from the record, not kind_, so roundness still applies after a shadow and
    // then drops it.
    if (kind & kBorderRoundRect)
        SetRoundness(s16(18), s16(16));
    Rect margins{s16(22), s16(24), s16(26), s16(28)};
    SetMargins(&margins);
}

CTableBorder::CTableBorder(std::int32_t kind, CPaneBorder* next) : CPaneBorder(kind), next_(next) {}

CTableBorder::~CTableBorder() { delete next_; }

// Both borders get the same pane frame, so the next one is not nested around this one but drawn
// over it where they overlap.
void CTableBorder::DrawBorder(const Rect* frame)
{
    CPaneBorder::DrawBorder(frame);
    if (next_)
        next_->DrawBorder(frame);
}

// Passes ownership to the caller; clearing next_ keeps the destructor from deleting it. Null when
// there is none.
CPaneBorder* CTableBorder::TakeNextBorder()
{
    CPaneBorder* next = next_;
    next_ = nullptr;
    return next;
}
