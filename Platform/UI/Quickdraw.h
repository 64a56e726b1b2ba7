// QuickDraw for the headless user interface: ports with origins, clip and visible regions, pens
// and transfer modes, shapes, colours, patterns, text drawing and metrics, regions, off-screen
// worlds and pictures.
//
// Coordinates. Every port has local coordinates: portRect is its drawing area and
// portBounds.top/left are the local coordinates of the global (screen) point (0,0), so
// global = local - portBounds.topLeft. SetOrigin moves portRect and portBounds together and
// leaves the clip region where it was, as on the toolbox. What a call draws is clipped to the
// port's clip region, its visible region and portRect, then handed in global coordinates to the
// port's Canvas (Canvas.h): a recording canvas that tests read, or an image canvas.
//
// Text. Fonts are measured with a fixed test font unless real fonts are switched on
// (Platform::UseRealFontMetrics): every character is size/2 pixels wide (one more in bold),
// the ascent is size - size/4, the descent size/4 and the leading 1, so widths in tests are exact.
// Texts are Mac OS Roman bytes.
//
// Not supported: polygons, arcs, colour tables and palettes, cursors beyond their identity
// (SetCursor records which cursor is shown), and any pixel-level transfer mode on the recording
// canvas (the mode is recorded; the image canvas honours copy, or, xor and bic).
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/QuickdrawTypes.h"

#include <vector>

namespace Platform {
class Canvas;
}

using Style = UInt8;
enum : Style { normal = 0, bold = 1, italic = 2, underline = 4, outline = 8, shadow = 16, condense = 32, extend = 64 };

// Transfer modes.
enum : SInt16 {
    srcCopy = 0, srcOr = 1, srcXor = 2, srcBic = 3,
    notSrcCopy = 4, notSrcOr = 5, notSrcXor = 6, notSrcBic = 7,
    patCopy = 8, patOr = 9, patXor = 10, patBic = 11,
    notPatCopy = 12, notPatOr = 13, notPatXor = 14, notPatBic = 15,
    grayishTextOr = 49, hilite = 50, transparent = 36,
};

// Font numbers.
enum : SInt16 { systemFont = 0, applFont = 1, kFontIDNewYork = 2, kFontIDGeneva = 3, kFontIDMonaco = 4, kFontIDTimes = 20, kFontIDHelvetica = 21, kFontIDCourier = 22 };
// A font the program ships beside itself rather than one of the system's: it has a number only
// while it is activated (Fonts.h). "DNA" is the enzyme editor's.
enum : SInt16 { kFontIDDNA = 1024 };
// The label face of the tiny pop-up menus, which ask for it by name at size 5: a size drawn
// legibly in that size's few pixels (Fonts.cpp), where the system face at 5 pixels is a smudge.
enum : SInt16 { kFontIDTinyLabel = 1025 };

// Old-style colours for ForeColor/BackColor.
enum : long { blackColor = 33, whiteColor = 30, redColor = 205, greenColor = 341, blueColor = 409, cyanColor = 273, magentaColor = 137, yellowColor = 69 };

constexpr OSErr rgnOverflowErr = -147;
constexpr OSErr noMemForPictPlaybackErr = -145;

struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

#pragma pack(push, 2)
struct Picture {
    UInt16 picSize;  // low 16 bits of the size, as on the toolbox; GetHandleSize is the truth
    Rect picFrame;
};
#pragma pack(pop)
using PicPtr = Picture*;
using PicHandle = Picture**;

struct GrafPort {
    Rect portBounds;         // local coordinates of the global origin at top-left
    Rect portRect;
    RgnHandle visRgn;        // local coordinates; the window manager keeps it
    RgnHandle clipRgn;       // local coordinates
    Pattern bkPat;
    Pattern fillPat;
    Point pnLoc;
    Point pnSize;
    SInt16 pnMode;
    Pattern pnPat;
    SInt16 pnVis;            // 0 shown, negative hidden
    SInt16 txFont;
    Style txFace;
    SInt16 txMode;
    SInt16 txSize;
    RGBColor rgbFgColor;
    RGBColor rgbBkColor;
    Platform::Canvas* canvas;  // where drawing goes; null draws nowhere
    Handle picSave;            // the picture being recorded, or null
    SInt16 portKind;           // 0 plain port, 1 window, 2 off-screen world
};
using GrafPtr = GrafPort*;
using CGrafPort = GrafPort;
using CGrafPtr = GrafPort*;
using GWorldPtr = GrafPort*;
using GDHandle = Handle;

// The last QuickDraw result on this thread (noErr, rgnOverflowErr, memFullErr).
OSErr QDError();

// Ports.
void OpenPort(GrafPtr port);
void InitPort(GrafPtr port);
void ClosePort(GrafPtr port);
void SetPort(GrafPtr port);
void GetPort(GrafPtr* port);
GrafPtr GetQDPort();
void SetOrigin(SInt16 h, SInt16 v);
void SetPortBounds(GrafPtr port, const Rect* rect);
Rect* GetPortBounds(GrafPtr port, Rect* rect);
void PortSize(SInt16 width, SInt16 height);
void MovePortTo(SInt16 leftGlobal, SInt16 topGlobal);
void ClipRect(const Rect* r);
void SetClip(RgnHandle rgn);
void GetClip(RgnHandle rgn);
RgnHandle GetPortVisibleRegion(GrafPtr port, RgnHandle visRgn);
// Sends what has been drawn to the screen now, with any window just shown, rather than at the
// next wait for events: for a notice drawn before long work on this thread. The whole screen is
// sent whatever port and region are given (null for both is fine). Without a screen it does
// nothing.
void QDFlushPortBuffer(CGrafPtr port, RgnHandle region);
RgnHandle GetPortClipRegion(GrafPtr port, RgnHandle clipRgn);
void LocalToGlobal(Point* pt);
void GlobalToLocal(Point* pt);
void GetMouse(Point* mouseLoc);

// Pen.
void HidePen();
void ShowPen();
void GetPen(Point* pt);
void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* pat);
void PenNormal();
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
void Line(SInt16 dh, SInt16 dv);
void BackPat(const Pattern* pat);
void ForeColor(long color);
void BackColor(long color);
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);

// Standard patterns.
const Pattern& BlackPattern();
const Pattern& WhitePattern();
const Pattern& GrayPattern();
const Pattern& LightGrayPattern();
const Pattern& DarkGrayPattern();
Pattern* GetQDGlobalsBlack(Pattern* pat);
Pattern* GetQDGlobalsWhite(Pattern* pat);
Pattern* GetQDGlobalsGray(Pattern* pat);
Pattern* GetQDGlobalsLightGray(Pattern* pat);
Pattern* GetQDGlobalsDarkGray(Pattern* pat);
// Entry index (from 1) of the 'PAT#' list patternListID: a count word, then 8 bytes a pattern.
// A missing list, or an index outside it, leaves *thePattern as it was.
void GetIndPattern(Pattern* thePattern, SInt16 patternListID, SInt16 index);
// The seed of the drawing system's random numbers (1 until set).
SInt32 GetQDGlobalsRandomSeed();
void SetQDGlobalsRandomSeed(SInt32 seed);

// Rectangles and points.
void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv);
void InsetRect(Rect* r, SInt16 dh, SInt16 dv);
Boolean SectRect(const Rect* a, const Rect* b, Rect* result);
void UnionRect(const Rect* a, const Rect* b, Rect* result);
Boolean PtInRect(Point pt, const Rect* r);
Boolean EqualRect(const Rect* a, const Rect* b);
Boolean EmptyRect(const Rect* r);
void Pt2Rect(Point a, Point b, Rect* result);
void SetPt(Point* pt, SInt16 h, SInt16 v);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);
Boolean EqualPt(Point a, Point b);

// Shapes.
void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);
void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, const Pattern* pat);
void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void FillRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight, const Pattern* pat);

// Regions.
RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean PtInRgn(Point pt, RgnHandle rgn);
Boolean RectInRgn(const Rect* r, RgnHandle rgn);
Boolean EqualRgn(RgnHandle a, RgnHandle b);
Boolean EmptyRgn(RgnHandle rgn);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);

// Text.
void TextFont(SInt16 font);
void TextFace(Style face);
void TextMode(SInt16 mode);
void TextSize(SInt16 size);
void GetFontInfo(FontInfo* info);
SInt16 CharWidth(SInt16 ch);
SInt16 StringWidth(ConstStr255Param s);
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
void DrawChar(SInt16 ch);
void DrawString(ConstStr255Param s);
void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount);
void GetFNum(ConstStr255Param name, SInt16* familyID);
void GetFontName(SInt16 familyID, Str255 name);
// The text encoding a family's characters are in: Mac Roman when the face the family is drawn
// with has a glyph for every printable character of Mac Roman (the Apple logo, which only the
// system's own faces carry, aside), else Unicode. fmInvalidFontFamilyErr, and nothing written, for
// a number that names no family.
using TextEncodingBase = UInt32;
enum : TextEncodingBase { kTextEncodingMacRoman = 0, kTextEncodingUnicodeDefault = 0x100 };
enum : OSStatus { fmInvalidFontFamilyErr = -985 };
OSStatus FMGetFontFamilyTextEncoding(SInt16 familyID, TextEncoding* encoding);
inline TextEncodingBase GetTextEncodingBase(TextEncoding encoding) { return encoding & 0xFFFFu; }

// Copying pixels between ports (recorded; the image canvas copies the pixels it has).
void CopyBits(const GrafPort* srcPort, GrafPort* dstPort, const Rect* srcRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);
void ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn);

// One-bit images: bounds.bottom - bounds.top rows of rowBytes bytes each, the most significant
// bit of a byte leftmost, a set bit a dark pixel.
struct BitMap {
    Ptr baseAddr;
    SInt16 rowBytes;
    Rect bounds;
};
// The set pixels of a one-bit image as a region in the image's bounds coordinates.
OSErr BitMapToRegion(RgnHandle region, const BitMap* bitmap);
// The mask of a one-bit image (height rows of words 16-bit words): its set pixels and every clear
// pixel that cannot be reached from the image's edge through clear pixels, so a drawn outline
// masks its whole inside.
void CalcMask(const void* srcPtr, void* dstPtr, SInt16 srcRow, SInt16 dstRow, SInt16 height, SInt16 words);

// Off-screen worlds: a port of its own with an image canvas of the given size.
using GWorldFlags = UInt32;
OSErr NewGWorld(GWorldPtr* offscreen, SInt16 pixelDepth, const Rect* bounds, Handle cTable, GDHandle device, GWorldFlags flags);
void DisposeGWorld(GWorldPtr offscreen);
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
Boolean LockPixels(Handle pixels);
void UnlockPixels(Handle pixels);
Handle GetGWorldPixMap(GWorldPtr offscreen);
// Whether the pixel at (h, v), local coordinates of the current port, is dark. Only off-screen
// worlds keep pixels to ask about; every other port answers false.
Boolean GetPixel(SInt16 h, SInt16 v);

// Pictures: between OpenPicture and ClosePicture the current port's drawing is recorded
// (and still drawn); DrawPicture plays it back scaled to a rectangle.
PicHandle OpenPicture(const Rect* picFrame);
void ClosePicture();
void DrawPicture(PicHandle picture, const Rect* dstRect);
void KillPicture(PicHandle picture);
// A picture comment: a kind and up to dataSize bytes of dataHandle (none when null) handed to
// the port's canvas and to the picture being recorded, in drawing order. It draws nothing; a
// reader of the picture (a printer's page) sees where the comments frame the drawing between
// them. Played back by DrawPicture like any drawing.
void PicComment(SInt16 kind, SInt16 dataSize, Handle dataHandle);
// The kinds the program frames its drawing groups with.
constexpr SInt16 picDwgBeg = 130, picDwgEnd = 131, picGrpBeg = 140, picGrpEnd = 141;
constexpr SInt16 LineLayoutOff = 155, LineLayoutOn = 156;

// Cursors: only which one is shown is kept (0 is the arrow).
struct Cursor {
    UInt16 data[16];
    UInt16 mask[16];
    Point hotSpot;
};
using CursHandle = Cursor**;
void InitCursor();
void SetCursor(const Cursor* cursor);
CursHandle GetCursor(SInt16 cursorID);
// The standard arrow cursor, copied into arrow.
Cursor* GetQDGlobalsArrow(Cursor* arrow);
void HideCursor();
void ShowCursor();
void ObscureCursor();
enum : SInt16 { iBeamCursor = 1, crossCursor = 2, plusCursor = 3, watchCursor = 4 };

void SysBeep(SInt16 duration);
// A pseudo-random number from -32767 to 32767, stepping the globals' random seed.
SInt16 Random();
// The highlight mode: clearing bit 7 makes the next invert draw in the highlight colour (its
// operation carries the mode hilite); the invert sets the bit again.
UInt8 LMGetHiliteMode();
void LMSetHiliteMode(UInt8 value);

namespace Platform {

// The font families installed, in number order (every family GetFontName knows).
std::vector<SInt16> InstalledFontFamilies();
// Real font metrics (DejaVu through Qt) instead of the test font.
void UseRealFontMetrics(bool on);
// The canvas that windows draw to: the screen. A recording canvas until a test or the on-screen
// level sets another (which the caller keeps alive).
Canvas& ScreenCanvas();
void SetScreenCanvas(Canvas* canvas);
// The screen's size in global coordinates (1024 x 768 unless set) and the menu bar's height.
Rect ScreenBounds();
void SetScreenBounds(const Rect& bounds);
constexpr SInt16 kMenuBarHeight = 20;
// The id of the cursor shown last (0 the arrow) and how many system beeps were made.
SInt16 CurrentCursorId();
int BeepCount();
// The canvas of an off-screen world.
Canvas* GWorldCanvas(GWorldPtr offscreen);

}  // namespace Platform
