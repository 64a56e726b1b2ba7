// The drawing system's standard values, copied once at start-up into the program's own globals:
// the random seed, the arrow cursor and the five standard patterns.
#pragma once

#include "Platform/UI/Quickdraw.h"

struct DrawingGlobals {
    SInt32 randomSeed = 0;
    Cursor arrow{};
    Pattern darkGray{};
    Pattern lightGray{};
    Pattern gray{};
    Pattern black{};
    Pattern white{};
};

// Copies the platform's values; run by the application framework as it starts.
void CaptureDrawingGlobals();
// The values copied last (all 0 before the first capture).
const DrawingGlobals& GetDrawingGlobals();
