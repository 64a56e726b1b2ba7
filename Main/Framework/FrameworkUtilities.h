// Free functions the whole framework uses: 32-bit geometry and its clamped conversion to
// QuickDraw's 16-bit coordinates, keeping windows on the screen and centring templates, Pascal
// string helpers, font lookup by name, keyboard tests, a sort driven by callbacks, memory and
// resource release helpers, and the registry that maps platform windows to framework windows.
//
// Framework windows have the platform window kind 1001 and keep, as the platform reference
// constant, a serial number registered here (never the object's address, which does not fit
// and could not be checked): FindWindowObject answers null for a window whose object has been
// unregistered (destroyed).
#pragma once

#include "Platform/Events.h"
#include "Platform/UI/Windows.h"

#include <cstdint>

class CWindow;

struct LongPoint {
    std::int32_t v;
    std::int32_t h;
};

struct LongRect {
    std::int32_t top;
    std::int32_t left;
    std::int32_t bottom;
    std::int32_t right;
};

struct WindowFrameWidths {
    SInt16 top, left, bottom, right;
};

constexpr SInt16 kFrameworkWindowKind = 1001;

// Geometry.
void QDPointToLongPoint(Point qdPoint, LongPoint* longPoint);
void LongPointToQDPoint(const LongPoint* longPoint, Point* qdPoint);
void SetLongPoint(LongPoint* point, std::int32_t h, std::int32_t v);
bool EqualLongPoint(const LongPoint* a, const LongPoint* b);
void QDRectToLongRect(const Rect* qdRect, LongRect* longRect);
void LongRectToQDRect(const LongRect* longRect, Rect* qdRect);
void SetLongRect(LongRect* rect, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
void OffsetLongRect(LongRect* rect, std::int32_t dh, std::int32_t dv);
void InsetLongRect(LongRect* rect, std::int32_t dh, std::int32_t dv);
bool SectLongRect(const LongRect* a, const LongRect* b, LongRect* out);
void UnionLongRect(const LongRect* a, const LongRect* b, LongRect* out);
bool EmptyLongRect(const LongRect* rect);
bool EqualLongRect(const LongRect* a, const LongRect* b);
bool PtInLongRect(const LongPoint* point, const LongRect* rect);
void PinInLongRect(const LongRect* rect, LongPoint* point);

// Screens and windows.
CWindow* FindWindowObject(WindowPtr platformWindow);
// Gives a framework window its kind and its serial number in the reference constant.
void RegisterWindowObject(WindowPtr platformWindow, CWindow* window);
void UnregisterWindowObject(CWindow* window);
void GetScreenPositioningBounds(Rect* rect);
void GetWindowFrameWidths(WindowFrameWidths* widths, GrafPtr port);
bool ConstrainRectToBounds(Rect* rect, const Rect* bounds);
bool FitRectToScreen(Rect* rect, GrafPtr port);
bool FitWindowRectToScreen(WindowPtr window, Rect* rect);
// Centres a 'WIND', 'DLOG' or 'ALRT' template on the main screen (a third of the way down,
// never above the menu bar) in memory; answers the new top. Throws CException with the
// resource error, or -192, when the template is missing.
SInt16 CenterWindowTemplate(ResType resourceType, SInt16 id);

// Pascal strings (a length byte and at most 255 characters).
void CStringToPString(Str255 pascalOut, const char* cString);
void CopyPString(ConstStr255Param source, Str255 destination);
void CopyPStringTo(Str255 destination, ConstStr255Param source);
void AppendPString(Str255 destination, ConstStr255Param source);
ConstStringPtr EmptyPString();

// Fonts: -1 when no installed font matches.
SInt16 GetFontNumberByName(ConstStr255Param name);
SInt16 GetFontNumberFromCString(const char* name);
SInt16 GetFontNumberSimple(const char* name);
void GetSystemFont(SInt16* family, SInt16* size);
void SetSystemFont(SInt16 family, SInt16 size);
void PrepareSystemFontChange();

// Keyboard.
bool IsKeyPressed(UInt16 keyCode);
bool IsCommandPeriod(const EventRecord* event);
// True (and every pending key-down removed) when the next pending key is Command-period.
bool CommandPeriodPending();

// Drawing with 32-bit rectangles in the view being drawn (the last prepared pane converts
// frame coordinates into its port's); without one the rectangles are only narrowed.
void EraseLongRect(const LongRect* rect);
void FrameLongRect(const LongRect* rect);
void InvertLongRect(const LongRect* rect);
void FillLongRect(const LongRect* rect, const Pattern* pattern);
void CopyBitsLong(const GrafPort* source, GrafPort* destination, const LongRect* sourceRect, const LongRect* destinationRect, SInt16 mode, RgnHandle mask);
void MoveToLongPoint(std::int32_t h, std::int32_t v);

// Small icons: icon index (from 1) of 'SICN' iconListID, 16 x 16 one-bit rows of 2 bytes, drawn
// at topLeft with source copy. Throws CException with the resource error, or -192, when the list
// is missing or has no such icon.
void DrawSmallIcon(SInt16 iconListID, SInt16 index, Point topLeft);
// The next invert draws in the highlight colour.
void UseHiliteColorOnce();
// The click loop edit texts give TextEdit: while a click is followed in the active edit text,
// the mouse scrolls it automatically. Always true (the drag goes on).
Boolean EditTextClickLoop();
// Puts a picture held in a memory block on the clipboard as a one-page PDF; nothing when the
// picture cannot be read.
void PutPictureAsPDF(Handle pictureBlock);

// Memory and resources.
Handle NewBlock(Size size);
void SetBlockSize(Handle block, Size size);
void DisposeBlockAndClear(Handle* blockVariable);
void ReleaseResourceAndClear(Handle* resourceVariable);
// A resource at least minimumSize bytes long. Throws CException with the resource manager's
// error, or -192 when it reports none or the resource is shorter.
Handle GetResourceOrThrow(ResType type, SInt16 id, Size minimumSize);

// Sorts indexes 0..count-1 of a caller-held sequence: compare(i, j) > 0 when i belongs after j.
void SortByCallbacks(long count, long (*compare)(long i, long j, void* data), void (*swap)(long i, long j, void* data), void* data);

// Called by window and dialog constructors of the application when they finish.
void ConstructionDoneHook();
