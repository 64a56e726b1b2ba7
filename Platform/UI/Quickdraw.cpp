// QuickDraw over a Canvas: every call clips its shape to the current port and hands one DrawOp
// to the port's canvas (and to the picture being recorded, if any).
#include "Platform/UI/Quickdraw.h"

#include "Platform/Events.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Fonts.h"
#include "Platform/UI/detail/PictureCodec.h"
#include "Platform/UI/detail/QuickdrawState.h"
#include "Platform/UI/detail/RegionMath.h"

#include <algorithm>
#include <map>
#include <cstdint>
#include <cstring>

using namespace Platform::detail;

namespace {

// Kept per thread, while the state behind QuickdrawState is one object shared by all threads, so
// an error has to be read on the thread that made the failing call.
thread_local OSErr lastQDError = noErr;

void setQDError(OSErr error) { lastQDError = error; }

const Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
const Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
const Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
const Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
const Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};

// The empty portRect makes drawableArea empty, so emit returns before it reaches a canvas. Pen,
// font and colour settings made without a port are still stored here and stay for later calls
// without a port.
GrafPort& nullPort()
{
    // Drawing without a port set goes nowhere instead of crashing.
    static GrafPort port = [] {
        GrafPort p{};
        p.portRect = Rect{0, 0, 0, 0};
        return p;
    }();
    return port;
}

// Never returns null, so callers dereference the result without a check. Code that must tell
// whether a port is really set reads QuickdrawState().current instead.
GrafPtr port()
{
    GrafPtr p = QuickdrawState().current;
    return p ? p : &nullPort();
}

// portBounds holds the local coordinates of the global origin, so global is local minus its top
// left. With portBounds.left at -100, local h 10 becomes global 110. GlobalToLocal is the inverse
// and has to change together with this.
Point toGlobal(const GrafPort& p, Point pt)
{
    return Point{SInt16(pt.v - p.portBounds.top), SInt16(pt.h - p.portBounds.left)};
}

Rect toGlobal(const GrafPort& p, const Rect& r)
{
    return Rect{SInt16(r.top - p.portBounds.top), SInt16(r.left - p.portBounds.left),
                SInt16(r.bottom - p.portBounds.top), SInt16(r.right - p.portBounds.left)};
}

// The port's drawable area in global coordinates: portRect, clip and visible regions.
Rects drawableArea(const GrafPort& p)
{
    // The three limits are all in local coordinates, so they are intersected first and moved to
    // global coordinates once at the end. A port without a clip or visible region is simply not
    // limited by it.
    Rects area{p.portRect};
    if (p.clipRgn)
        area = CombineRects(area, ReadRegion(p.clipRgn), RegionOp::Intersect);
    if (p.visRgn)
        area = CombineRects(area, ReadRegion(p.visRgn), RegionOp::Intersect);
    return OffsetRects(area, SInt16(-p.portBounds.left), SInt16(-p.portBounds.top));
}

// Takes a snapshot of the current port, so an operation keeps its pen, font and colours whatever
// the port does later. Callers then override what differs for their kind, such as the pattern or
// mode; visible stays unset until emit fills it in.
Platform::DrawOp baseOp(Platform::DrawKind kind, const Rect& local)
{
    const GrafPort& p = *port();
    Platform::DrawOp op;
    op.kind = kind;
    // A borrowed pointer: the operation does not keep the port alive.
    op.port = &p;
    op.local = local;
    op.global = toGlobal(p, local);
    op.font = p.txFont;
    op.size = p.txSize;
    op.face = p.txFace;
    op.mode = p.pnMode;
    op.penSize = p.pnSize;
    op.pattern = p.pnPat;
    op.fore = p.rgbFgColor;
    op.back = p.rgbBkColor;
    return op;
}

// Where each port's local coordinates were when its picture was opened: a picture keeps the
// coordinates of its opening, so moving the origin while recording (as panes do when they
// prepare to draw) moves nothing in the picture.
std::map<const GrafPort*, Rect>& pictureOrigins()
{
    static std::map<const GrafPort*, Rect> origins;
    return origins;
}

// Clips and hands on; shapes outside the drawable area draw nothing. ink, when given, is what
// the canvas may paint of a shape whose pixels reach past its box (a text's glyphs); whether
// anything is drawn still follows the shape itself.
void emit(Platform::DrawOp op, const Rects& shape, const Rect* ink = nullptr)
{
    // Works on the current port, not on op.port, so a caller that draws elsewhere must switch the
    // current port first, as CopyBits does.
    GrafPort& p = *port();
    const Rects area = drawableArea(p);
    // Recording comes before the visibility test, so a shape that is clipped away on the canvas
    // can still reach the picture; KeepOnPrintedPage decides that from the part that shows.
    if (p.picSave) {
        const Rects shown = CombineRects(Normalize(ink ? Rects{*ink} : shape), area, RegionOp::Intersect);
        // Only this copy gets the coordinates of the picture's opening. The live port keeps its
        // present origin, which the canvas drawing below depends on.
        GrafPort opened = p;
        if (auto it = pictureOrigins().find(&p); it != pictureOrigins().end())
            opened.portBounds = it->second;
        if (Platform::detail::KeepOnPrintedPage(&p, op.kind, shown))
            AppendToPicture(p.picSave, op, opened);
    }
    // First the shape alone decides whether anything is drawn. Only then may ink widen the visible
    // area, so text whose box is wholly clipped does not leave stray edge pixels through its
    // margin.
    op.visible = CombineRects(Normalize(shape), area, RegionOp::Intersect);
    if (op.visible.empty())
        return;
    if (ink)
        op.visible = CombineRects(Normalize(Rects{*ink}), area, RegionOp::Intersect);
    // A port without a canvas of its own draws on whatever the screen is now.
    (p.canvas ? *p.canvas : Platform::ScreenCanvas()).draw(op);
}

// A comment has no shape to clip: it goes to the picture and the canvas wherever the port draws.
void emitComment(Platform::DrawOp op)
{
    // Unlike emit, this has neither the visibility test nor the KeepOnPrintedPage test, so a
    // comment is recorded even when the port's drawable area is empty.
    GrafPort& p = *port();
    if (p.picSave) {
        GrafPort opened = p;
        if (auto it = pictureOrigins().find(&p); it != pictureOrigins().end())
            opened.portBounds = it->second;
        AppendToPicture(p.picSave, op, opened);
    }
    (p.canvas ? *p.canvas : Platform::ScreenCanvas()).draw(op);
}

// Glyphs reach a little past a text's advance box: accents and tall letters above the ascent,
// a smoothed edge or a negative bearing at either end. Clipping them to the box cut the tops of
// letters and their last column of pixels; the port's clip still holds.
Rect textInk(const Platform::DrawOp& op)
{
    // A quarter of the text size, but at least 2 pixels: size 24 gives 6, size 4 gives 2. A size
    // of 0 or less counts as 12 and gives 3.
    const SInt16 margin = SInt16(std::max(2, (op.size > 0 ? op.size : 12) / 4));
    Rect ink = op.global;
    // Negative insets grow the rectangle on all four sides.
    InsetRect(&ink, SInt16(-margin), SInt16(-margin));
    return ink;
}

// Common path of the rectangle, oval and round rectangle calls. It starts from the port's pen
// pattern, then lets pat or, for erasing, the background pattern replace it; a Fill call with a
// null pattern therefore paints with the pen pattern. ow and oh are the corner sizes and matter
// only to round rectangles.
void shape(Platform::DrawKind kind, const Rect* r, const Pattern* pat = nullptr, SInt16 ow = 0, SInt16 oh = 0)
{
    if (!r || IsEmptyRect(*r))
        return;
    GrafPort& p = *port();
    bool frame = kind == Platform::DrawKind::FrameRect || kind == Platform::DrawKind::FrameOval
        || kind == Platform::DrawKind::FrameRoundRect;
    // pnVis is a counter that HidePen lowers and ShowPen raises; below zero the pen is hidden. Of
    // the kinds that come through here, only frames obey it.
    if (frame && p.pnVis < 0)
        return;
    Platform::DrawOp op = baseOp(kind, *r);
    if (pat)
        op.pattern = *pat;
    if (kind == Platform::DrawKind::EraseRect || kind == Platform::DrawKind::EraseOval || kind == Platform::DrawKind::EraseRoundRect)
        op.pattern = p.bkPat;
    op.ovalWidth = ow;
    op.ovalHeight = oh;
    bool invert = kind == Platform::DrawKind::InvertRect || kind == Platform::DrawKind::InvertOval || kind == Platform::DrawKind::InvertRoundRect;
    // A clear top bit in hiliteMode asks for the next inversion to be drawn as a highlight. The
    // bit is set again at once, so the request serves one call only and the following inversion is
    // a plain one.
    if (invert && !(QuickdrawState().hiliteMode & 0x80)) {
        op.mode = hilite;
        QuickdrawState().hiliteMode |= 0x80;
    }
    emit(op, Rects{op.global});
}

// The box in op.local is only the region's bounds; the true shape travels in op.area, in global
// coordinates, and is also what emit clips. A canvas that used the box alone would paint the holes
// and notches of the region too.
void regionShape(Platform::DrawKind kind, RgnHandle rgn, const Pattern* pat = nullptr)
{
    Rects rects = ReadRegion(rgn);
    if (rects.empty())
        return;
    Platform::DrawOp op = baseOp(kind, BoundsOf(rects));
    const GrafPort& p = *port();
    op.area = OffsetRects(rects, SInt16(-p.portBounds.left), SInt16(-p.portBounds.top));
    if (pat)
        op.pattern = *pat;
    if (kind == Platform::DrawKind::EraseRgn)
        op.pattern = p.bkPat;
    emit(op, op.area);
}

// Maps the classic colour constants to full-strength RGB. The default case serves blackColor and
// also turns every unknown value into black.
RGBColor oldColor(long color)
{
    switch (color) {
    case whiteColor: return {0xFFFF, 0xFFFF, 0xFFFF};
    case redColor: return {0xFFFF, 0, 0};
    case greenColor: return {0, 0xFFFF, 0};
    case blueColor: return {0, 0, 0xFFFF};
    case cyanColor: return {0, 0xFFFF, 0xFFFF};
    case magentaColor: return {0xFFFF, 0, 0xFFFF};
    case yellowColor: return {0xFFFF, 0xFFFF, 0};
    default: return {0, 0, 0};
    }
}

// Makes an empty region: a bare header with an empty bounding box and no further data. On failure
// it returns null and leaves memFullErr for QDError.
RgnHandle allocRegion()
{
    auto rgn = reinterpret_cast<RgnHandle>(NewHandleClear(kRegionHeaderSize));
    if (!rgn) {
        setQDError(memFullErr);
        return nullptr;
    }
    MacRegion header{kRegionHeaderSize, Rect{0, 0, 0, 0}};
    std::memcpy(*rgn, &header, sizeof header);
    return rgn;
}

// Each write replaces the stored error, success included, so QDError speaks of the latest region
// write on this thread and an earlier failure is lost unless it is read in between.
void storeRegion(RgnHandle rgn, const Rects& rects) { setQDError(WriteRegion(rgn, rects)); }

}  // namespace

namespace Platform::detail {

// Made on first use and never deleted, so it remains usable while other static objects are being
// destroyed at exit.
QuickdrawGlobals& QuickdrawState()
{
    static QuickdrawGlobals* globals = [] {
        auto* g = new QuickdrawGlobals;
        // The hook fetches the state again when it runs. It must not run during this registration,
        // because that would enter the static initialiser a second time before it has finished.
        AddResetHook([] {
            QuickdrawGlobals& s = QuickdrawState();
            // Only the pointer is dropped; the port itself belongs to whoever opened it.
            s.current = nullptr;
            s.cursorId = 0;
            s.beeps = 0;
            s.realFonts = false;
            s.screenOverride = nullptr;
            s.screenRecording.clear();
            s.screenBounds = Rect{0, 0, 768, 1024};
            s.randomSeed = 1;
        });
        return g;
    }();
    return *globals;
}

}  // namespace Platform::detail

OSErr QDError() { return lastQDError; }

// ---- ports

void InitPort(GrafPtr p)
{
    if (!p)
        return;
    // Existing regions are reused, so setting up an open port again does not leak them. Their
    // handles, the canvas and the port kind must be read before the whole record is overwritten
    // below, and put back after it.
    RgnHandle vis = p->visRgn ? p->visRgn : allocRegion();
    RgnHandle clip = p->clipRgn ? p->clipRgn : allocRegion();
    Platform::Canvas* canvas = p->canvas;
    SInt16 kind = p->portKind;
    *p = GrafPort{};
    p->portKind = kind;
    p->canvas = canvas;
    p->visRgn = vis;
    p->clipRgn = clip;
    Rect screen = Platform::ScreenBounds();
    p->portRect = screen;
    // With portRect and portBounds both equal to the screen, the port's top left corner maps to
    // global 0, 0; MovePortTo or the owner of the port places it elsewhere.
    p->portBounds = screen;
    RectRgn(vis, &screen);
    // A wide-open clip, so at first only portRect and the visible region limit drawing.
    SetRectRgn(clip, -32767, -32767, 32767, 32767);
    p->pnSize = Point{1, 1};
    p->pnMode = patCopy;
    p->pnPat = kBlack;
    p->bkPat = kWhite;
    p->fillPat = kBlack;
    p->txFont = systemFont;
    p->txSize = 12;
    p->txMode = srcOr;
    p->rgbFgColor = RGBColor{0, 0, 0};
    p->rgbBkColor = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    // Setting up a port also makes it the current one. A caller that must not disturb the current
    // port has to save and restore it, as NewGWorld does.
    QuickdrawState().current = p;
}

// For a record that holds no regions yet. The pointers are cleared first because InitPort would
// otherwise adopt whatever they contain; on a port that is already open this would lose its two
// regions, so ClosePort has to come first.
void OpenPort(GrafPtr p)
{
    if (!p)
        return;
    p->visRgn = nullptr;
    p->clipRgn = nullptr;
    p->canvas = nullptr;
    InitPort(p);
}

// Frees what InitPort allocated, but neither the record nor its canvas. The canvas of an
// off-screen world is deleted by DisposeGWorld.
void ClosePort(GrafPtr p)
{
    if (!p)
        return;
    DisposeRgn(p->visRgn);
    DisposeRgn(p->clipRgn);
    p->visRgn = p->clipRgn = nullptr;
    // The origins are keyed by address, so a stale entry could be picked up by a later port that
    // is allocated at the same place.
    pictureOrigins().erase(p);
    if (QuickdrawState().current == p)
        QuickdrawState().current = nullptr;
}

// Stores the pointer without owning it. Null is allowed: drawing then goes to the null port.
void SetPort(GrafPtr p) { QuickdrawState().current = p; }
void GetPort(GrafPtr* p)
{
    if (p)
        *p = QuickdrawState().current;
}
GrafPtr GetQDPort() { return QuickdrawState().current; }

// Ignores both arguments: it presents all shown windows rather than one port or the part inside a
// region.
void QDFlushPortBuffer(CGrafPtr, RgnHandle) { Platform::PresentShownWindows(); }

// Renumbers the local coordinates without moving the port on the screen. With portRect.left 0 and
// portBounds.left -100, an origin h of 50 gives 50 and -50: the left edge was at global 0 + 100
// and is now at 50 + 50, the same place.
void SetOrigin(SInt16 h, SInt16 v)
{
    GrafPort& p = *port();
    SInt16 dh = SInt16(h - p.portRect.left), dv = SInt16(v - p.portRect.top);
    OffsetRect(&p.portRect, dh, dv);
    OffsetRect(&p.portBounds, dh, dv);
    // The visible region describes a fixed place on the screen, so it must follow the new
    // numbering. The clip region is left alone and keeps its local numbers, which means it now
    // covers a different part of the screen.
    if (p.visRgn)
        OffsetRgn(p.visRgn, dh, dv);
}

// Changes only portRect. portBounds keeps its value, so the mapping to global coordinates is the
// same as before.
void SetPortBounds(GrafPtr p, const Rect* r)
{
    if (p && r)
        p->portRect = *r;
}

Rect* GetPortBounds(GrafPtr p, Rect* r)
{
    if (p && r)
        *r = p->portRect;
    return r;
}

void PortSize(SInt16 width, SInt16 height)
{
    GrafPort& p = *port();
    p.portRect.right = SInt16(p.portRect.left + width);
    p.portRect.bottom = SInt16(p.portRect.top + height);
}

// Chooses portBounds so that the top left of portRect lands on the given global point. With
// portRect.left 20 and leftGlobal 100 it becomes -80, and 20 + 80 is 100. Right and bottom of
// portBounds are not updated; the conversions here use only its top left.
void MovePortTo(SInt16 leftGlobal, SInt16 topGlobal)
{
    GrafPort& p = *port();
    p.portBounds.left = SInt16(p.portRect.left - leftGlobal);
    p.portBounds.top = SInt16(p.portRect.top - topGlobal);
}

void ClipRect(const Rect* r)
{
    if (r)
        RectRgn(port()->clipRgn, r);
}

// Copies contents, never handles: the port keeps its own region and the caller still owns, and
// must dispose of, the one passed in.
void SetClip(RgnHandle rgn) { CopyRgn(rgn, port()->clipRgn); }
void GetClip(RgnHandle rgn) { CopyRgn(port()->clipRgn, rgn); }

RgnHandle GetPortVisibleRegion(GrafPtr p, RgnHandle visRgn)
{
    if (p)
        CopyRgn(p->visRgn, visRgn);
    return visRgn;
}

RgnHandle GetPortClipRegion(GrafPtr p, RgnHandle clipRgn)
{
    if (p)
        CopyRgn(p->clipRgn, clipRgn);
    return clipRgn;
}

void LocalToGlobal(Point* pt)
{
    if (pt)
        *pt = toGlobal(*port(), *pt);
}

void GlobalToLocal(Point* pt)
{
    if (!pt)
        return;
    const GrafPort& p = *port();
    pt->v = SInt16(pt->v + p.portBounds.top);
    pt->h = SInt16(pt->h + p.portBounds.left);
}

void GetMouse(Point* mouseLoc)
{
    if (!mouseLoc)
        return;
    *mouseLoc = Platform::MouseLocation();
    // The platform reports the mouse in global coordinates, so the answer depends on which port is
    // current.
    GlobalToLocal(mouseLoc);
}

// ---- pen and colours

void HidePen() { --port()->pnVis; }
// Hiding nests: after two calls of HidePen it takes two of ShowPen before lines and frames appear
// again.
void ShowPen() { ++port()->pnVis; }
void GetPen(Point* pt)
{
    if (pt)
        *pt = port()->pnLoc;
}
// Point is ordered vertical first, so height precedes width here, and v precedes h in MoveTo.
void PenSize(SInt16 width, SInt16 height) { port()->pnSize = Point{height, width}; }
void PenMode(SInt16 mode) { port()->pnMode = mode; }
void PenPat(const Pattern* pat)
{
    if (pat)
        port()->pnPat = *pat;
}
// Resets size, mode and pattern only; the pen's position, its visibility count and the colours
// stay as they are.
void PenNormal()
{
    GrafPort& p = *port();
    p.pnSize = Point{1, 1};
    p.pnMode = patCopy;
    p.pnPat = kBlack;
}
void MoveTo(SInt16 h, SInt16 v) { port()->pnLoc = Point{v, h}; }
void Move(SInt16 dh, SInt16 dv)
{
    GrafPort& p = *port();
    p.pnLoc = Point{SInt16(p.pnLoc.v + dv), SInt16(p.pnLoc.h + dh)};
}

void LineTo(SInt16 h, SInt16 v)
{
    GrafPort& p = *port();
    Point from = p.pnLoc;
    Point to{v, h};
    // The pen moves even when it is hidden, so a chain of relative moves ends at the same place
    // whether or not it was drawn.
    p.pnLoc = to;
    if (p.pnVis < 0)
        return;
    // The pen hangs below and to the right of the line, so the line covers this rectangle.
    Rect local{std::min(from.v, to.v), std::min(from.h, to.h),
               SInt16(std::max(from.v, to.v) + p.pnSize.v), SInt16(std::max(from.h, to.h) + p.pnSize.h)};
    Platform::DrawOp op = baseOp(Platform::DrawKind::Line, local);
    // The box has lost the line's direction, so both end points travel with it. Rectangle {0, 0,
    // 11, 11} with a 1 by 1 pen could be either diagonal between 0 and 10.
    op.from = toGlobal(p, from);
    op.to = toGlobal(p, to);
    emit(op, Rects{op.global});
}

void Line(SInt16 dh, SInt16 dv)
{
    Point at = port()->pnLoc;
    LineTo(SInt16(at.h + dh), SInt16(at.v + dv));
}

// Indexes start at 1. In every failing case, a missing list, an index beyond the count or a
// truncated entry, the caller's pattern is left as it was.
void GetIndPattern(Pattern* thePattern, SInt16 patternListID, SInt16 index)
{
    if (!thePattern || index < 1)
        return;
    Handle list = GetResource(FOUR_CHAR_CODE("PAT#"), patternListID);
    if (!list || GetHandleSize(list) < 2)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*list);
    // Resource data is big-endian, so the two count bytes are put together by hand rather than
    // read as a native integer.
    const int count = (bytes[0] << 8) | bytes[1];
    // The count is the file's word: a list shorter than it claims keeps its whole entries only.
    if (index > count || GetHandleSize(list) < Size(2 + std::size_t(index) * sizeof(Pattern)))
        return;
    // Entries of 8 bytes follow the 2-byte count: index 3 starts at byte 2 + 2 * 8 = 18 and needs
    // a list of at least 26 bytes, which the test above has ensured.
    std::memcpy(thePattern->pat, bytes + 2 + std::size_t(index - 1) * sizeof(Pattern), sizeof(Pattern));
}

void BackPat(const Pattern* pat)
{
    if (pat)
        port()->bkPat = *pat;
}
void ForeColor(long color) { port()->rgbFgColor = oldColor(color); }
void BackColor(long color) { port()->rgbBkColor = oldColor(color == blackColor ? blackColor : color); }
void RGBForeColor(const RGBColor* c)
{
    if (c)
        port()->rgbFgColor = *c;
}
void RGBBackColor(const RGBColor* c)
{
    if (c)
        port()->rgbBkColor = *c;
}
void GetForeColor(RGBColor* c)
{
    if (c)
        *c = port()->rgbFgColor;
}
void GetBackColor(RGBColor* c)
{
    if (c)
        *c = port()->rgbBkColor;
}

const Pattern& BlackPattern() { return kBlack; }
const Pattern& WhitePattern() { return kWhite; }
const Pattern& GrayPattern() { return kGray; }
const Pattern& LightGrayPattern() { return kLightGray; }
const Pattern& DarkGrayPattern() { return kDarkGray; }
Pattern* GetQDGlobalsBlack(Pattern* pat) { return pat ? (*pat = kBlack, pat) : pat; }
Pattern* GetQDGlobalsWhite(Pattern* pat) { return pat ? (*pat = kWhite, pat) : pat; }
Pattern* GetQDGlobalsGray(Pattern* pat) { return pat ? (*pat = kGray, pat) : pat; }
Pattern* GetQDGlobalsLightGray(Pattern* pat) { return pat ? (*pat = kLightGray, pat) : pat; }
Pattern* GetQDGlobalsDarkGray(Pattern* pat) { return pat ? (*pat = kDarkGray, pat) : pat; }
SInt32 GetQDGlobalsRandomSeed() { return QuickdrawState().randomSeed; }
void SetQDGlobalsRandomSeed(SInt32 seed) { QuickdrawState().randomSeed = seed; }

SInt16 Random()
{
    // The minimal standard generator (seed * 16807 mod 2^31 - 1); a zero seed would stay zero,
    // so it restarts at 1.
    SInt32& seed = QuickdrawState().randomSeed;
    // The product is formed in 64 bits because it can exceed 32 bits long before the remainder is
    // taken. From seed 1 the seeds run 16807, then 282475249.
    std::int64_t next = (std::int64_t(seed > 0 ? seed : 1) * 16807) % 2147483647;
    seed = SInt32(next);
    // The result is the low 16 bits of the new seed, read as signed: seed 282475249 gives 15089.
    // The one value without a positive counterpart, -32768, is returned as 0.
    SInt16 value = SInt16(next & 0xFFFF);
    return value == -32768 ? 0 : value;
}

// Our own arrow: a 16 x 16 image pointing up and left, with its hot spot at the tip. Row 15 stays
// empty, since SetCursor reads the cursor's id from its last word (0, the arrow).
Cursor* GetQDGlobalsArrow(Cursor* arrow)
{
    static const Cursor kArrow = [] {
        Cursor c{};
        const UInt16 rows[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};
        for (int row = 0; row < 16; ++row) {
            c.data[row] = rows[row];
            // The mask is the image grown by one pixel to the right and below, so it shows on any
            // background.
            c.mask[row] = UInt16(rows[row] | (rows[row] >> 1) | (row > 0 ? rows[row - 1] | (rows[row - 1] >> 1) : 0));
        }
        // Row 0 of the image is empty and has no row above it, so the formula leaves its mask
        // empty. These two pixels give the tip an outline at the top.
        c.mask[0] |= 0xC000;
        c.hotSpot = Point{1, 1};
        return c;
    }();
    if (arrow)
        *arrow = kArrow;
    return arrow;
}

// ---- rectangles

void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    if (r)
        *r = Rect{top, left, bottom, right};
}
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r)
        return;
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
}
// Positive amounts shrink and negative ones grow. A rectangle that becomes empty loses its place:
// one 10 wide inset by 5 turns into all zeros rather than an empty strip in its middle.
void InsetRect(Rect* r, SInt16 dh, SInt16 dv)
{
    if (!r)
        return;
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right - dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom - dv);
    if (IsEmptyRect(*r))
        *r = Rect{0, 0, 0, 0};
}
// Rectangles that merely share an edge do not intersect, and the result is then all zeros. All
// four edges are computed before the result is written, so it may be one of the inputs.
Boolean SectRect(const Rect* a, const Rect* b, Rect* result)
{
    Rect r{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom), std::min(a->right, b->right)};
    bool nonEmpty = !IsEmptyRect(r);
    if (result)
        *result = nonEmpty ? r : Rect{0, 0, 0, 0};
    return nonEmpty;
}
// An empty input gets no special treatment: its corners still stretch the result.
void UnionRect(const Rect* a, const Rect* b, Rect* result)
{
    if (result)
        *result = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom), std::max(a->right, b->right)};
}
// Top and left belong to the rectangle, bottom and right do not, so adjacent rectangles never
// share a point.
Boolean PtInRect(Point pt, const Rect* r)
{
    return r && pt.v >= r->top && pt.v < r->bottom && pt.h >= r->left && pt.h < r->right;
}
Boolean EqualRect(const Rect* a, const Rect* b)
{
    return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}
Boolean EmptyRect(const Rect* r) { return !r || IsEmptyRect(*r); }
void Pt2Rect(Point a, Point b, Rect* result)
{
    if (result)
        *result = Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}
void SetPt(Point* pt, SInt16 h, SInt16 v)
{
    if (pt)
        *pt = Point{v, h};
}
void AddPt(Point src, Point* dst)
{
    dst->v = SInt16(dst->v + src.v);
    dst->h = SInt16(dst->h + src.h);
}
void SubPt(Point src, Point* dst)
{
    dst->v = SInt16(dst->v - src.v);
    dst->h = SInt16(dst->h - src.h);
}
Boolean EqualPt(Point a, Point b) { return a.v == b.v && a.h == b.h; }

// ---- shapes

using K = Platform::DrawKind;
void FrameRect(const Rect* r) { shape(K::FrameRect, r); }
void PaintRect(const Rect* r) { shape(K::PaintRect, r); }
void EraseRect(const Rect* r) { shape(K::EraseRect, r); }
void InvertRect(const Rect* r) { shape(K::InvertRect, r); }
void FillRect(const Rect* r, const Pattern* pat) { shape(K::FillRect, r, pat); }
void FrameOval(const Rect* r) { shape(K::FrameOval, r); }
void PaintOval(const Rect* r) { shape(K::PaintOval, r); }
void EraseOval(const Rect* r) { shape(K::EraseOval, r); }
void InvertOval(const Rect* r) { shape(K::InvertOval, r); }
void FillOval(const Rect* r, const Pattern* pat) { shape(K::FillOval, r, pat); }
void FrameRoundRect(const Rect* r, SInt16 w, SInt16 h) { shape(K::FrameRoundRect, r, nullptr, w, h); }
void PaintRoundRect(const Rect* r, SInt16 w, SInt16 h) { shape(K::PaintRoundRect, r, nullptr, w, h); }
void EraseRoundRect(const Rect* r, SInt16 w, SInt16 h) { shape(K::EraseRoundRect, r, nullptr, w, h); }
void InvertRoundRect(const Rect* r, SInt16 w, SInt16 h) { shape(K::InvertRoundRect, r, nullptr, w, h); }
void FillRoundRect(const Rect* r, SInt16 w, SInt16 h, const Pattern* pat) { shape(K::FillRoundRect, r, pat, w, h); }

// ---- regions

RgnHandle NewRgn()
{
    // Clears any earlier error, so QDError right after this call tells whether this allocation
    // worked.
    setQDError(noErr);
    return allocRegion();
}

void DisposeRgn(RgnHandle rgn) { DisposeHandle(reinterpret_cast<Handle>(rgn)); }
// Copying a region onto itself does nothing at all and so leaves the stored error unchanged as
// well.
void CopyRgn(RgnHandle src, RgnHandle dst)
{
    if (src != dst)
        storeRegion(dst, ReadRegion(src));
}
void SetEmptyRgn(RgnHandle rgn) { storeRegion(rgn, {}); }
// Reversed or zero-sized coordinates store an empty region rather than an inverted rectangle.
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    Rect r{top, left, bottom, right};
    storeRegion(rgn, IsEmptyRect(r) ? Rects{} : Rects{r});
}
void RectRgn(RgnHandle rgn, const Rect* r)
{
    if (r)
        SetRectRgn(rgn, r->left, r->top, r->right, r->bottom);
}
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) { storeRegion(rgn, OffsetRects(ReadRegion(rgn), dh, dv)); }
namespace {

// Shrinks (amount > 0) or grows (amount < 0) every row of a region by amount at both ends of each
// of its runs. Runs are merged first, so two rectangles that touch inside a row shrink as one.
Rects insetRows(const Rects& rects, int amount)
{
    // Groups runs by their top and bottom. This relies on Normalize giving rectangles of one row
    // the same band, since runs in different bands are never merged here.
    std::map<std::pair<SInt16, SInt16>, std::vector<std::pair<int, int>>> rows;
    // The edges are widened to int, so adding the amount cannot overflow 16 bits before the clamp
    // below.
    for (const Rect& r : Normalize(rects))
        rows[{r.top, r.bottom}].push_back({r.left, r.right});
    Rects out;
    for (auto& [band, runs] : rows) {
        std::sort(runs.begin(), runs.end());
        std::vector<std::pair<int, int>> merged;
        // After sorting, a run that overlaps or touches the previous one extends it. Runs 0 to 10
        // and 10 to 20 become 0 to 20; an inset by 3 then gives 3 to 17, without a gap opening at
        // 10.
        for (const auto& run : runs)
            if (!merged.empty() && run.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, run.second);
            else
                merged.push_back(run);
        for (const auto& [left, right] : merged) {
            int l = std::clamp(left + amount, -32767, 32767), r = std::clamp(right - amount, -32767, 32767);
            // Runs narrower than twice the inset vanish: 14 to 20 inset by 3 has no width left.
            if (l < r)
                out.push_back(Rect{band.first, SInt16(l), band.second, SInt16(r)});
        }
    }
    // Growing can make neighbouring runs overlap: 0 to 10 and 14 to 20 grown by 3 become -3 to 13
    // and 11 to 23. The final pass joins them again.
    return Normalize(out);
}

// Swaps the two axes, so insetRows can treat columns as rows. Applying it twice gives the original
// rectangles back.
Rects transposed(Rects rects)
{
    for (Rect& r : rects)
        r = Rect{r.left, r.top, r.right, r.bottom};
    return rects;
}

}  // namespace

void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv)
{
    // An inset by a box is an inset by its width followed by one by its height, so each pass
    // works on runs of one row: whole runs shrink or grow, never single rectangles (shifted
    // copies of the region combined would grow a rectangle into a plus, take one sign for both
    // directions, and leave slivers across gaps narrower than the inset).
    Rects rects = ReadRegion(rgn);
    // Nothing stays nothing, even with negative amounts.
    if (rects.empty())
        return;
    Rects result = insetRows(rects, dh);
    // The second pass starts from the finished result of the first, turned on its side, and is
    // turned back afterwards.
    result = transposed(insetRows(transposed(result), dv));
    storeRegion(rgn, result);
}
// In this and the three functions below, both sources are read into rectangle lists before
// anything is written, so dst may be the same region as a or b.
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { storeRegion(dst, CombineRects(ReadRegion(a), ReadRegion(b), RegionOp::Intersect)); }
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { storeRegion(dst, CombineRects(ReadRegion(a), ReadRegion(b), RegionOp::Union)); }
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { storeRegion(dst, CombineRects(ReadRegion(a), ReadRegion(b), RegionOp::Difference)); }
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { storeRegion(dst, CombineRects(ReadRegion(a), ReadRegion(b), RegionOp::Xor)); }
Boolean PtInRgn(Point pt, RgnHandle rgn) { return Platform::RegionContainsPoint(rgn, pt); }
// Tests against the region's actual area, so a rectangle that lies in a hole or notch is not in it
// even though it is within the bounds.
Boolean RectInRgn(const Rect* r, RgnHandle rgn)
{
    return r && !CombineRects(Rects{*r}, ReadRegion(rgn), RegionOp::Intersect).empty();
}
Boolean EqualRgn(RgnHandle a, RgnHandle b)
{
    // Compares the rectangle lists one by one, which relies on ReadRegion giving the same list for
    // the same area.
    Rects ra = ReadRegion(a), rb = ReadRegion(b);
    return ra.size() == rb.size()
        && std::equal(ra.begin(), ra.end(), rb.begin(), [](const Rect& x, const Rect& y) { return EqualRect(&x, &y); });
}
Boolean EmptyRgn(RgnHandle rgn) { return ReadRegion(rgn).empty(); }
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds)
{
    if (bounds)
        *bounds = BoundsOf(ReadRegion(rgn));
    return bounds;
}
void FrameRgn(RgnHandle rgn)
{
    // The pen's visibility is checked here because regionShape does not look at it.
    if (port()->pnVis >= 0)
        regionShape(K::FrameRgn, rgn);
}
void PaintRgn(RgnHandle rgn) { regionShape(K::PaintRgn, rgn); }
void EraseRgn(RgnHandle rgn) { regionShape(K::EraseRgn, rgn); }
void InvertRgn(RgnHandle rgn) { regionShape(K::InvertRgn, rgn); }
void FillRgn(RgnHandle rgn, const Pattern* pat) { regionShape(K::FillRgn, rgn, pat); }

// ---- text

void TextFont(SInt16 font) { port()->txFont = font; }
void TextFace(Style face) { port()->txFace = face; }
void TextMode(SInt16 mode) { port()->txMode = mode; }
void TextSize(SInt16 size) { port()->txSize = size; }

void GetFontInfo(FontInfo* info)
{
    if (info)
        *info = Platform::detail::MeasureFont(port()->txFont, port()->txSize, port()->txFace);
}

// Measures with the current port's font, size and style. DrawText uses this same width to advance
// the pen, so measured and drawn text agree.
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    if (!textBuf || byteCount <= 0)
        return 0;
    const GrafPort& p = *port();
    return Platform::detail::MeasureText(static_cast<const char*>(textBuf) + firstByte, byteCount, p.txFont, p.txSize, p.txFace);
}

SInt16 CharWidth(SInt16 ch)
{
    // Only the low byte of the argument is used.
    char c = static_cast<char>(ch);
    return TextWidth(&c, 0, 1);
}

// The strings are Pascal strings: the first byte is the length, so text starts at s + 1 and has at
// most 255 bytes.
SInt16 StringWidth(ConstStr255Param s) { return s ? TextWidth(s + 1, 0, s[0]) : 0; }

void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount)
{
    if (!textBuf || byteCount <= 0)
        return;
    GrafPort& p = *port();
    SInt16 width = TextWidth(textBuf, firstByte, byteCount);
    FontInfo info = Platform::detail::MeasureFont(p.txFont, p.txSize, p.txFace);
    // The pen sits on the baseline, so the box reaches up by the ascent and down by the descent.
    // With the pen at v 100, ascent 9 and descent 3, it spans 91 to 103.
    Rect local{SInt16(p.pnLoc.v - info.ascent), p.pnLoc.h, SInt16(p.pnLoc.v + info.descent), SInt16(p.pnLoc.h + width)};
    Platform::DrawOp op = baseOp(K::Text, local);
    op.text.assign(static_cast<const char*>(textBuf) + firstByte, std::size_t(byteCount));
    // Text has a transfer mode of its own, which replaces the pen mode set by baseOp.
    op.mode = p.txMode;
    // Must be taken before the pen advances: it is the baseline point at which the text starts.
    op.from = toGlobal(p, p.pnLoc);
    p.pnLoc.h = SInt16(p.pnLoc.h + width);
    const Rect ink = textInk(op);
    if (width > 0)
        emit(op, Rects{op.global}, &ink);
}

void DrawChar(SInt16 ch)
{
    char c = static_cast<char>(ch);
    DrawText(&c, 0, 1);
}

void DrawString(ConstStr255Param s)
{
    if (s)
        DrawText(s + 1, 0, s[0]);
}

namespace {
struct FontName {
    SInt16 id;
    const char* name;
};
// Searched from the top, and the first match wins. One name appears under two numbers, so GetFNum
// answers \"Geneva\" with applFont, while GetFontName finds the name for either number.
constexpr FontName kFontNames[] = {
    {systemFont, "Chicago"}, {applFont, "Geneva"}, {kFontIDNewYork, "New York"}, {kFontIDGeneva, "Geneva"},
    {kFontIDMonaco, "Monaco"}, {kFontIDTimes, "Times"}, {kFontIDHelvetica, "Helvetica"}, {kFontIDCourier, "Courier"},
};
constexpr const char* kShippedDNAFont = "DNA";
constexpr const char* kTinyLabelFont = "TinyLabel";
}  // namespace

void GetFNum(ConstStr255Param name, SInt16* familyID)
{
    if (!familyID)
        return;
    *familyID = 0;
    if (!name)
        return;
    // The comparison is exact, including case. When no font matches, the answer stays 0.
    std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
    for (const FontName& f : kFontNames)
        if (wanted == f.name) {
            *familyID = f.id;
            return;
        }
    // This name counts only once its font family has been activated; before that the answer is 0,
    // as for an unknown font.
    if (wanted == kShippedDNAFont && Platform::FontFamilyActivated(kShippedDNAFont))
        *familyID = kFontIDDNA;
    if (wanted == kTinyLabelFont)
        *familyID = kFontIDTinyLabel;
}

void GetFontName(SInt16 familyID, Str255 name)
{
    if (!name)
        return;
    // An unknown family leaves this empty string as the answer.
    name[0] = 0;
    const char* named = familyID == kFontIDDNA ? kShippedDNAFont : familyID == kFontIDTinyLabel ? kTinyLabelFont : nullptr;
    if (named) {
        name[0] = static_cast<unsigned char>(std::strlen(named));
        std::memcpy(name + 1, named, name[0]);
        return;
    }
    for (const FontName& f : kFontNames)
        if (f.id == familyID) {
            std::size_t n = std::strlen(f.name);
            name[0] = static_cast<unsigned char>(n);
            std::memcpy(name + 1, f.name, n);
            return;
        }
}

// ---- copying

void CopyBits(const GrafPort* srcPort, GrafPort* dstPort, const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn)
{
    if (!srcPort || !dstPort || !srcRect || !dstRect)
        return;
    // baseOp and emit work on the current port, so the destination is made current for the
    // duration of the copy and the old port is put back at the end. A new early return between the
    // two would leave the wrong port set.
    GrafPtr saved = QuickdrawState().current;
    QuickdrawState().current = dstPort;
    Platform::DrawOp op = baseOp(K::CopyBits, *dstRect);
    op.mode = mode;
    // The source rectangle is converted with the source port's origin and the destination with its
    // own. Their sizes may differ, and both go to the canvas unchanged.
    op.source = toGlobal(*srcPort, *srcRect);
    // Null when the source port has no canvas of its own; the pointer is borrowed for this call.
    op.sourceCanvas = srcPort->canvas;
    Rects area{op.global};
    // The mask region is in the destination's local coordinates, hence the move by its portBounds
    // before it can limit the global area.
    if (maskRgn)
        area = CombineRects(area, OffsetRects(ReadRegion(maskRgn), SInt16(-dstPort->portBounds.left), SInt16(-dstPort->portBounds.top)), RegionOp::Intersect);
    emit(op, area);
    QuickdrawState().current = saved;
}

void ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn)
{
    if (!r)
        return;
    Platform::DrawOp op = baseOp(K::ScrollRect, *r);
    op.scroll = Point{dv, dh};
    emit(op, Rects{op.global});
    if (updateRgn) {
        // What the scroll uncovers must be redrawn: the rectangle less its moved copy.
        Rect moved = *r;
        OffsetRect(&moved, dh, dv);
        // Stays in local coordinates. Scrolling a rectangle from 0 to 100 right by 10 moves the
        // copy to 10 to 110, which leaves the strip from 0 to 10 to redraw.
        storeRegion(updateRgn, CombineRects(Rects{*r}, Rects{moved}, RegionOp::Difference));
    }
}

// ---- one-bit images

namespace {

// The leftmost pixel is the highest bit of its byte: h 9 is in byte 1 under mask 0x40. The caller
// must keep v and h inside the image.
bool bitAt(const unsigned char* rows, int rowBytes, int v, int h) { return rows[v * rowBytes + h / 8] & (0x80 >> (h % 8)); }

}  // namespace

OSErr BitMapToRegion(RgnHandle region, const BitMap* bitmap)
{
    if (!region || !bitmap || !bitmap->baseAddr || bitmap->rowBytes <= 0)
        return paramErr;
    const auto* rows = reinterpret_cast<const unsigned char*>(bitmap->baseAddr);
    int height = bitmap->bounds.bottom - bitmap->bounds.top;
    // Limited to the pixels a row really holds, so bounds wider than rowBytes do not read into the
    // next row.
    int width = std::min(bitmap->bounds.right - bitmap->bounds.left, bitmap->rowBytes * 8);
    Rects runs;
    for (int v = 0; v < height; ++v) {
        int h = 0;
        while (h < width) {
            if (!bitAt(rows, bitmap->rowBytes, v, h)) {
                ++h;
                continue;
            }
            int start = h;
            // Stops at the first clear pixel, so each run excludes its right end: pixels 2, 3 and
            // 4 set give the run 2 to 5.
            while (h < width && bitAt(rows, bitmap->rowBytes, v, h))
                ++h;
            runs.push_back(Rect{SInt16(bitmap->bounds.top + v), SInt16(bitmap->bounds.left + start), SInt16(bitmap->bounds.top + v + 1), SInt16(bitmap->bounds.left + h)});
        }
    }
    // Runs of one row never overlap those of another: the union only merges them into bands.
    storeRegion(region, CombineRects(runs, {}, RegionOp::Union));
    // storeRegion has just set this error, so it is the result of this very write.
    return QDError();
}

// Fills inwards from the image's border through clear pixels. What the fill cannot reach, the set
// pixels and any holes they enclose, becomes the mask. Source and destination rows may have
// different lengths.
void CalcMask(const void* srcPtr, void* dstPtr, SInt16 srcRow, SInt16 dstRow, SInt16 height, SInt16 words)
{
    if (!srcPtr || !dstPtr || height <= 0 || words <= 0)
        return;
    const auto* src = static_cast<const unsigned char*>(srcPtr);
    auto* dst = static_cast<unsigned char*>(dstPtr);
    const int width = words * 16;
    // Clear pixels reachable from the edge stay out of the mask; everything else is in it.
    std::vector<char> outside(std::size_t(width) * std::size_t(height), 0);
    std::vector<std::pair<int, int>> pending;
    // Marks a pixel before queuing it, so each one is queued at most once and the fill ends. The
    // bounds test comes first because neighbours of border pixels lie outside the image.
    auto reach = [&](int v, int h) {
        if (v < 0 || h < 0 || v >= height || h >= width)
            return;
        char& seen = outside[std::size_t(v) * std::size_t(width) + std::size_t(h)];
        if (seen || bitAt(src, srcRow, v, h))
            return;
        seen = 1;
        pending.emplace_back(v, h);
    };
    // All four borders are seeds, because an image that touches an edge can split the outside into
    // separate parts.
    for (int h = 0; h < width; ++h) {
        reach(0, h);
        reach(height - 1, h);
    }
    for (int v = 0; v < height; ++v) {
        reach(v, 0);
        reach(v, width - 1);
    }
    // An explicit stack keeps large images from exhausting the call stack. Only the four direct
    // neighbours are tried, so the fill does not slip through an outline whose pixels touch at
    // their corners.
    while (!pending.empty()) {
        auto [v, h] = pending.back();
        pending.pop_back();
        reach(v - 1, h);
        reach(v + 1, h);
        reach(v, h - 1);
        reach(v, h + 1);
    }
    // The source is no longer read from here on. Bits are set or cleared one at a time, which
    // leaves any destination bytes beyond the given width untouched.
    for (int v = 0; v < height; ++v)
        for (int h = 0; h < width; ++h) {
            unsigned char& byte = dst[v * dstRow + h / 8];
            unsigned char bit = static_cast<unsigned char>(0x80 >> (h % 8));
            if (outside[std::size_t(v) * std::size_t(width) + std::size_t(h)])
                byte = static_cast<unsigned char>(byte & ~bit);
            else
                byte = static_cast<unsigned char>(byte | bit);
        }
}

// ---- off-screen worlds

OSErr NewGWorld(GWorldPtr* offscreen, SInt16, const Rect* bounds, Handle, GDHandle, GWorldFlags)
{
    if (!offscreen || !bounds || IsEmptyRect(*bounds))
        return paramErr;
    // The port kind and canvas are set before InitPort because it carries both over. Kind 2 is
    // what GetPixel later recognises as an off-screen world.
    auto* world = new GrafPort{};
    world->portKind = 2;
    auto canvas = Platform::NewImageCanvas(Rect{0, 0, SInt16(bounds->bottom - bounds->top), SInt16(bounds->right - bounds->left)});
    // The world now owns the canvas through a plain pointer, and DisposeGWorld deletes it.
    world->canvas = canvas.release();
    GrafPtr saved = QuickdrawState().current;
    InitPort(world);
    QuickdrawState().current = saved;
    // InitPort gave the port the size of the screen, so its rectangles and visible region are
    // replaced here.
    world->portRect = *bounds;
    // With bounds starting at h 20, local 20 maps to 20 - 20 = 0, the first column of the canvas,
    // whose own rectangle starts at 0, 0.
    world->portBounds = *bounds;  // the world's own pixels start at its top-left
    RectRgn(world->visRgn, bounds);
    *offscreen = world;
    return noErr;
}

void DisposeGWorld(GWorldPtr offscreen)
{
    if (!offscreen)
        return;
    if (QuickdrawState().current == offscreen)
        QuickdrawState().current = nullptr;
    // ClosePort clears only the regions and the recorded origin, so the canvas is deleted here,
    // and the record last, since ClosePort still reads it.
    delete offscreen->canvas;
    ClosePort(offscreen);
    delete offscreen;
}

void GetGWorld(CGrafPtr* p, GDHandle* device)
{
    if (p)
        *p = QuickdrawState().current;
    if (device)
        *device = nullptr;
}

void SetGWorld(CGrafPtr p, GDHandle) { QuickdrawState().current = p; }
// Always succeeds: the pixels belong to the canvas, and no handle to them is given out, as
// GetGWorldPixMap shows.
Boolean LockPixels(Handle) { return true; }
void UnlockPixels(Handle) {}
Handle GetGWorldPixMap(GWorldPtr) { return nullptr; }

// Answers true for a dark pixel. It reads only off-screen worlds; with any other current port, or
// a point outside the port rectangle, the answer is false.
Boolean GetPixel(SInt16 h, SInt16 v)
{
    const GrafPort* p = QuickdrawState().current;
    if (!p || p->portKind != 2 || !p->canvas)
        return false;
    Point local{v, h};
    if (!PtInRect(local, &p->portRect))
        return false;
    // The world's image covers its port rectangle in the world's global coordinates.
    Point at = toGlobal(*p, local);
    RGBColor c = Platform::CanvasPixel(*p->canvas, at);
    // Dark means that the mean of the three parts is below half. Pure red averages 0x5555 and
    // counts as dark, pure yellow averages 0xAAAA and does not.
    return (long(c.red) + c.green + c.blue) / 3 < 0x8000;
}

// ---- pictures

PicHandle OpenPicture(const Rect* picFrame)
{
    GrafPort& p = *port();
    // A port records one picture at a time; a second call before ClosePicture returns null and
    // leaves the running recording alone.
    if (!picFrame || p.picSave)
        return nullptr;
    PicHandle pic = NewPictureRecord(*picFrame);
    if (!pic) {
        setQDError(memFullErr);
        return nullptr;
    }
    // The port and the caller now hold the same handle, so it must not be disposed of before
    // ClosePicture ends the recording.
    p.picSave = reinterpret_cast<Handle>(pic);
    pictureOrigins()[&p] = p.portBounds;
    return pic;
}

void ClosePicture()
{
    GrafPort& p = *port();
    // Only stops the recording. The picture stays with the caller, who frees it with KillPicture.
    p.picSave = nullptr;
    pictureOrigins().erase(&p);
}

// Replays the recorded operations through emit, scaled from the picture's frame to dstRect. They
// are clipped to the current port like any other drawing and are recorded again if that port has a
// picture open.
void DrawPicture(PicHandle picture, const Rect* dstRect)
{
    if (!picture || !dstRect)
        return;
    Rect frame;
    std::vector<Platform::DrawOp> ops;
    if (!ReadPictureOps(picture, &ops, &frame)) {
        setQDError(noMemForPictPlaybackErr);
        return;
    }
    // At least 1, because both are divisors below and a frame may be empty.
    int frameW = std::max(1, frame.right - frame.left), frameH = std::max(1, frame.bottom - frame.top);
    int dstW = dstRect->right - dstRect->left, dstH = dstRect->bottom - dstRect->top;
    // Moves to the frame's origin, scales, then moves to the destination. With a frame 0 to 100
    // and a destination 50 to 250, x 25 becomes 50 + 25 * 200 / 100 = 100.
    auto mapH = [&](int x) { return SInt16(dstRect->left + (x - frame.left) * dstW / frameW); };
    auto mapV = [&](int y) { return SInt16(dstRect->top + (y - frame.top) * dstH / frameH); };
    auto mapRect = [&](const Rect& r) { return Rect{mapV(r.top), mapH(r.left), mapV(r.bottom), mapH(r.right)}; };
    auto mapPoint = [&](Point pt) { return Point{mapV(pt.v), mapH(pt.h)}; };
    const GrafPort& p = *port();
    for (Platform::DrawOp op : ops) {
        op.port = &p;
        // Comments have no place on the page, so they skip the mapping and the clipping.
        if (op.kind == Platform::DrawKind::Comment) {
            op.local = op.global = Rect{};
            emitComment(std::move(op));
            continue;
        }
        op.local = mapRect(op.local);
        // Recorded coordinates are local; they become global only after scaling, using the origin
        // of the port being drawn to now.
        op.global = toGlobal(p, op.local);
        op.from = toGlobal(p, mapPoint(op.from));
        op.to = toGlobal(p, mapPoint(op.to));
        // Text scales with the height alone, and never below size 1. At double height size 12
        // becomes 24, even if the width is unchanged.
        op.size = SInt16(std::max(1, op.size * dstH / frameH));
        Rects area;
        for (const Rect& r : op.area)
            area.push_back(toGlobal(p, mapRect(r)));
        op.area = area;
        // Computed after the size and box have been mapped, since the margin depends on both.
        const Rect ink = textInk(op);
        emit(op, area.empty() ? Rects{op.global} : area, op.kind == Platform::DrawKind::Text ? &ink : nullptr);
    }
}

void KillPicture(PicHandle picture) { DisposeHandle(reinterpret_cast<Handle>(picture)); }

void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle)
{
    Platform::DrawOp op = baseOp(Platform::DrawKind::Comment, Rect{});
    // baseOp has moved the empty rectangle by the port's origin; a comment carries no position, so
    // it is cleared again.
    op.global = Rect{};
    // A comment has no transfer mode, so its kind travels in that field and its data in the text
    // field. The data is cut to the handle's real size when dataSize claims more.
    op.mode = kind;
    if (dataHandle && *dataHandle && dataSize > 0)
        op.text.assign(*dataHandle, std::size_t(std::min<Size>(dataSize, GetHandleSize(dataHandle))));
    emitComment(std::move(op));
}

// ---- cursor and beep

void InitCursor() { QuickdrawState().cursorId = 0; }
void SetCursor(const Cursor* cursor)
{
    // Our cursors carry their resource id in the hot spot's spare word of data[0].
    QuickdrawState().cursorId = cursor ? SInt16(cursor->data[15]) : 0;
}
// Returns a handle whose last image row holds the cursor's number, which is what SetCursor reads.
// Numbers 1 to 4 are made here on first use and kept, so callers must not dispose of them; other
// numbers come from resources.
CursHandle GetCursor(SInt16 cursorID)
{
    static Cursor* cursors[8] = {};
    if (cursorID >= 1 && cursorID <= 4) {
        if (!cursors[cursorID]) {
            cursors[cursorID] = new Cursor{};
            cursors[cursorID]->data[15] = UInt16(cursorID);
        }
        // A handle is a pointer to the master pointer; keep one per built-in cursor.
        static Cursor* masters[8] = {};
        masters[cursorID] = cursors[cursorID];
        return &masters[cursorID];
    }
    Handle h = GetResource(FOUR_CHAR_CODE("CURS"), cursorID);
    if (!h)
        return nullptr;
    // A resource too short to hold a whole cursor is returned without the number, since writing it
    // would run past the end of the block.
    if (GetHandleSize(h) >= Size(sizeof(Cursor)))
        reinterpret_cast<Cursor*>(*h)->data[15] = UInt16(cursorID);
    return reinterpret_cast<CursHandle>(h);
}
void HideCursor() {}
void ShowCursor() {}
void ObscureCursor() {}

void SysBeep(SInt16) { ++QuickdrawState().beeps; }
UInt8 LMGetHiliteMode() { return QuickdrawState().hiliteMode; }
// Clearing bit 0x80 makes the next inverted rectangle, oval or round rectangle a highlight; shape
// sets the bit again after that one use.
void LMSetHiliteMode(UInt8 value) { QuickdrawState().hiliteMode = value; }

namespace Platform {

std::vector<SInt16> InstalledFontFamilies()
{
    // applFont is another number for a family that has its own; list each family once.
    std::vector<SInt16> families;
    std::vector<std::string> names;
    // Looks only at the fixed table, so the two fonts that GetFNum handles separately are not
    // listed.
    for (const FontName& f : kFontNames)
        if (std::find(names.begin(), names.end(), f.name) == names.end()) {
            names.push_back(f.name);
            families.push_back(f.id);
        }
    std::sort(families.begin(), families.end());
    return families;
}

void UseRealFontMetrics(bool on) { QuickdrawState().realFonts = on; }

// Looked up afresh for each drawing call of a port without its own canvas, so a new screen canvas
// takes effect at once. Without an override, drawing goes to the built-in recording.
Canvas& ScreenCanvas()
{
    auto& s = QuickdrawState();
    return s.screenOverride ? *s.screenOverride : s.screenRecording;
}

// The canvas is not owned and must outlive its use here; null goes back to the recording.
void SetScreenCanvas(Canvas* canvas) { QuickdrawState().screenOverride = canvas; }
Rect ScreenBounds() { return QuickdrawState().screenBounds; }
// Ports copy the bounds in InitPort, so those already set up keep the old ones.
void SetScreenBounds(const Rect& bounds) { QuickdrawState().screenBounds = bounds; }
SInt16 CurrentCursorId() { return QuickdrawState().cursorId; }
int BeepCount() { return QuickdrawState().beeps; }
// The canvas still belongs to the world, so the pointer is valid only until DisposeGWorld.
Canvas* GWorldCanvas(GWorldPtr offscreen) { return offscreen ? offscreen->canvas : nullptr; }

}  // namespace Platform
