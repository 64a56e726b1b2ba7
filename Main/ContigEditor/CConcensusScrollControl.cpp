#include "Main/ContigEditor/CConcensusScrollControl.h"

#include "Main/ContigEditor/CBaseNumPane.h"
#include "Main/ContigEditor/CConcensusDoc.h"

namespace {

// An arrow action that scrolls may make the platform call the action again before it returns;
// the editor's bar moves one column per action, never more.
bool gScrolling = false;

} // namespace

CConcensusScrollControl::CConcensusScrollControl(CView* enclosure, CBureaucrat* supervisor, SInt16 length, std::int32_t h,
                                                 std::int32_t v)
    : CScrollControl32(enclosure, supervisor, 0, length, h, v)
{
}

void CConcensusScrollControl::DoScrollPart(ControlPartCode part)
{
    if (!dynamic_cast<CConcensusDoc*>(GetNextHandler()) || gScrolling || (part != kControlUpButtonPart && part != kControlDownButtonPart)) {
        CScrollControl32::DoScrollPart(part);
        return;
    }
    gScrolling = true;
    struct Clear {
        ~Clear() { gScrolling = false; }
    } clear;
    ScrollBy(part == kControlDownButtonPart ? 1 : -1, true);
}

void CConcensusScrollControl::HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when)
{
    CScrollControl32::HandleClick(drawingPoint, modifiers, when);
    if (auto* editor = dynamic_cast<CConcensusDoc*>(GetNextHandler()))
        if (CBaseNumPane* ruler = editor->GetBaseNumberPane())
            ruler->InvalidateFrame();
}
