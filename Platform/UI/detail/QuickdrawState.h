// Internal to Platform/UI: QuickDraw's process-wide state and font measuring.
#pragma once

#include "Platform/UI/Canvas.h"
#include "Platform/UI/Quickdraw.h"

namespace Platform::detail {

struct QuickdrawGlobals {
    GrafPtr current = nullptr;
    SInt16 cursorId = 0;
    int beeps = 0;
    UInt8 hiliteMode = 0x80;  // bit 7 clear: the next invert uses the highlight colour
    bool realFonts = false;
    Canvas* screenOverride = nullptr;
    RecordingCanvas screenRecording;
    Rect screenBounds{0, 0, 768, 1024};
    SInt32 randomSeed = 1;  // as a port set up afresh has it
};

// Created on first use; registers its reset with Platform::AddResetHook.
QuickdrawGlobals& QuickdrawState();

FontInfo MeasureFont(SInt16 font, SInt16 size, Style face);
SInt16 MeasureText(const char* text, int byteCount, SInt16 font, SInt16 size, Style face);

}  // namespace Platform::detail
