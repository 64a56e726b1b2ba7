// CConcensusScrollControl: the horizontal scroll bar of the contig editor's bases view. It moves
// the fragment rows and the consensus row together, exactly one column per arrow action (never
// re-entered while a scroll is under way), and keeps the fragment rows meaningful as it goes:
// rows whose fragments have all scrolled out of sight give way to rows that come into view
// (the horizontal control's contig-row rule, CScrollControl32::DoScrollPart).
#pragma once

#include "Main/UIExtensions/CScrollControl32.h"

class CConcensusScrollControl : public CScrollControl32 {
public:
    CConcensusScrollControl(CView* enclosure, CBureaucrat* supervisor, SInt16 length, std::int32_t h, std::int32_t v);
    void DoScrollPart(ControlPartCode part) override;
    // Once the button is up, the editor's base-number ruler is drawn again for where the columns
    // came to rest (while it was held the ruler followed the columns as they went).
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
};
