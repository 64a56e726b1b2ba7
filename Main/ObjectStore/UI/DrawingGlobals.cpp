// The program's copy of the drawing system's standard values.
#include "Main/ObjectStore/UI/DrawingGlobals.h"

namespace {

// One shared record, filled field by field by CaptureDrawingGlobals and lent out by const
// reference, so a later capture changes what holders of an earlier reference see.
DrawingGlobals gDrawingGlobals;

}  // namespace

void CaptureDrawingGlobals()
{
    gDrawingGlobals.randomSeed = GetQDGlobalsRandomSeed();
    GetQDGlobalsArrow(&gDrawingGlobals.arrow);
    GetQDGlobalsDarkGray(&gDrawingGlobals.darkGray);
    GetQDGlobalsLightGray(&gDrawingGlobals.lightGray);
    GetQDGlobalsGray(&gDrawingGlobals.gray);
    GetQDGlobalsBlack(&gDrawingGlobals.black);
    GetQDGlobalsWhite(&gDrawingGlobals.white);
}

const DrawingGlobals& GetDrawingGlobals() { return gDrawingGlobals; }
