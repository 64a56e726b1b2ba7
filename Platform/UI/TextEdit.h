// TextEdit: editable text in a rectangle of the current port, with selection, keys, clicks
// (double clicks select a word, Shift extends), cut, copy and paste through TextEdit's own scrap
// (TEToScrap/TEFromScrap exchange it with the scrap), alignment, scrolling, and line starts.
//
// The record is plain data behind a handle: lineStarts holds nLines + 1 entries (the last is
// teLength) and the handle is sized for exactly those, so read no further. Lines break after the
// last space that fits destRect's width (a word wider than the line is broken where it no
// longer fits) and after every Return; spaces at a line's end may overhang. A trailing Return
// adds no line. An empty text has no lines.
//
// Styles: TEStyleNew records carry style runs in a separate handle (hStyles); runs change
// the face, font and size used to draw and measure their characters, while lineHeight and
// fontAscent are the largest of the text's runs.
//
// Text mode: a record whose txMode is grayishTextOr draws its letters dimmed, halfway between the
// port's foreground and background (a text that stands for a choice not open now); any other mode
// draws them as the port's own mode has it.
//
// Texts are limited to 32000 characters: an insertion that would pass it is refused whole.
#pragma once

#include "Platform/UI/Quickdraw.h"

#pragma pack(push, 2)
struct TERec {
    Rect destRect;
    Rect viewRect;
    Rect selRect;
    SInt16 lineHeight;
    SInt16 fontAscent;
    Point selPoint;
    SInt16 selStart;
    SInt16 selEnd;
    SInt16 active;
    SInt16 just;
    SInt16 teLength;
    Handle hText;
    UInt32 clickTime;
    SInt16 clickLoc;
    SInt16 caretState;
    SInt16 crOnly;
    SInt16 txFont;
    Style txFace;
    UInt8 filler;
    SInt16 txMode;
    SInt16 txSize;
    GrafPtr inPort;
    Handle hStyles;   // style runs of a styled record, null otherwise
    Boolean (*clickLoop)();  // called at every step of a click's drag; false ends it
    SInt16 nLines;
    SInt16 lineStarts[16001];
};
#pragma pack(pop)
using TEPtr = TERec*;
using TEHandle = TERec**;

struct TextStyle {
    SInt16 tsFont;
    Style tsFace;
    SInt16 tsSize;
    RGBColor tsColor;
};

enum : SInt16 { teFlushDefault = 0, teCenter = 1, teFlushRight = -1, teFlushLeft = -2, teJustLeft = 0, teJustCenter = 1, teJustRight = -1 };
enum : SInt16 { doFont = 1, doFace = 2, doSize = 4, doColor = 8, doAll = 15, addSize = 16, doToggle = 32 };
constexpr SInt16 kTextLimit = 32000;

TEHandle TENew(const Rect* destRect, const Rect* viewRect);
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);
void TESetText(const void* text, long length, TEHandle te);
Handle TEGetText(TEHandle te);
void TECalText(TEHandle te);
void TESetSelect(long selStart, long selEnd, TEHandle te);
void TEActivate(TEHandle te);
void TEDeactivate(TEHandle te);
void TEIdle(TEHandle te);
void TEKey(SInt16 key, TEHandle te);
void TEClick(Point pt, Boolean fExtend, TEHandle te);
void TEInsert(const void* text, long length, TEHandle te);
void TEDelete(TEHandle te);
void TECut(TEHandle te);
void TECopy(TEHandle te);
void TEPaste(TEHandle te);
void TEUpdate(const Rect* rUpdate, TEHandle te);
void TEScroll(SInt16 dh, SInt16 dv, TEHandle te);
void TEPinScroll(SInt16 dh, SInt16 dv, TEHandle te);
void TESelView(TEHandle te);
void TEAutoView(Boolean fAuto, TEHandle te);
void TESetAlignment(SInt16 just, TEHandle te);
using TEClickLoopUPP = Boolean (*)();
// While TEClick follows a drag, the click loop runs once per mouse step (it may scroll the
// text); answering false ends the drag there. Null removes it.
void TESetClickLoop(TEClickLoopUPP clickLoop, TEHandle te);
SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te);
SInt16 TEGetOffset(Point pt, TEHandle te);
Point TEGetPoint(SInt16 offset, TEHandle te);
void TETextBox(const void* text, long length, const Rect* box, SInt16 just);
void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle te);
void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle te);
// TextEdit's own scrap and its exchange with the scrap.
Handle TEScrapHandle();
long TEGetScrapLength();
OSErr TEFromScrap();
OSErr TEToScrap();
UInt32 GetDblTime();
// Ticks between two blinks of a text caret.
UInt32 GetCaretTime();

// TEKey's special characters.
enum : SInt16 { kBackspaceCharCode = 8, kReturnCharCode = 13, kEnterCharCode = 3, kTabCharCode = 9, kEscapeCharCode = 27, kLeftArrowCharCode = 28, kRightArrowCharCode = 29, kUpArrowCharCode = 30, kDownArrowCharCode = 31, kDeleteCharCode = 127 };
