// Whether a window holds the application while it shows. A framework dialog in its modal loop is
// application-modal whatever its window kind, and the screen keeps the person's keys and
// activations on it. A window starts without modality; an unknown window or modality answers
// paramErr.
#pragma once

#include "Platform/UI/Windows.h"

enum : UInt32 { kWindowModalityNone = 0, kWindowModalityAppModal = 2 };

OSStatus SetWindowModality(WindowPtr window, UInt32 modality, WindowPtr parent);
OSStatus GetWindowModality(WindowPtr window, UInt32* modality, WindowPtr* parent);
