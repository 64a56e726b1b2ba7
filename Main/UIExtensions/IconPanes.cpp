/*
 * Draws single icons in panes and, for the button kind, turns a mouse press into a command. A
 * click runs a tracking loop that redraws the icon as the mouse crosses the pane's edge, and the
 * command goes to the next handler only when the release was inside. The normal draw and the
 * pressed draw share one routine, which combines the stored transform with the pressed look. Both
 * panes find their place through the same top left helper.
 */
#include "Main/UIExtensions/IconPanes.h"

#include "Main/Framework/FrameworkUtilities.h"
#include "Main/UIExtensions/ApplicationResources.h"
#include "Main/UIExtensions/ColorIndexes.h"
#include "Platform/Events.h"
#include "Platform/UI/Quickdraw.h"

CIconFamilyPane::CIconFamilyPane(CView* enclosure, CBureaucrat* supervisor, std::int32_t hPosition,
                                 std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing,
                                 SInt16 iconFamilyId, SInt16 transform)
    : CPane(enclosure, supervisor, kSize, kSize, hPosition, vPosition, hSizing, vSizing),
      iconFamilyId_(iconFamilyId), transform_(transform)
{
    SetAcceptsClicks(true);
}

void CIconFamilyPane::InitFromTemplate(CView* enclosure, CBureaucrat* supervisor, const unsigned char* record)
{
    CPane::InitFromTemplate(enclosure, supervisor, record);
    SetAcceptsClicks(true);
    // The high byte comes first: bytes 01 2C give 300.
    iconFamilyId_ = SInt16((record[22] << 8) | record[23]);
    transform_ = SInt16((record[24] << 8) | record[25]);
    // Each byte is widened to unsigned before its shift, so a first byte of 0x80 or more does not
    // run into the sign bit of an int. The cast through 32 bits then keeps the sign where long is
    // wider: FF FF FF FF gives -1.
    command_ = long(std::int32_t((std::uint32_t(record[26]) << 24) | (std::uint32_t(record[27]) << 16) |
                                 (std::uint32_t(record[28]) << 8) | std::uint32_t(record[29])));
}

namespace {

// The pane's top left in its drawing coordinates.
Point TopLeftOf(CPane& pane)
{
    LongRect frame{};
    pane.GetFrame(&frame);
    Rect drawn{};
    pane.FrameToDrawingRect(&frame, &drawn);
    return Point{drawn.top, drawn.left};
}

} // namespace

void CIconFamilyPane::DrawIcon(bool pressed)
{
    // The selected bit is added, not toggled, so a pane whose own transform already has it looks
    // the same pressed and unpressed.
    const std::uint16_t transform = std::uint16_t(transform_) | (pressed ? std::uint16_t(kSelectedTransform) : 0);
    const Point at = TopLeftOf(*this);
    const Rect rect{at.v, at.h, SInt16(at.v + height_), SInt16(at.h + width_)};
    // The low byte holds the state and the selected bit lies above it: 0x4003 is open and selected
    // at once.
    const std::uint16_t state = transform & 0xFF;
    DrawResourceIcon(FOUR_CHAR_CODE("ICN#"), iconFamilyId_, rect, state != 1, state == 3, (transform & kSelectedTransform) != 0);
}

void CIconFamilyPane::Draw(const Rect*) { DrawIcon(false); }

bool CIconFamilyPane::TrackPress()
{
    Prepare();
    DrawIcon(true);
    bool inside = true;
    // Read before the loop, so there is a point to test below even when the button is already up
    // and the loop never runs.
    Point global = Platform::MouseLocation();
    while (Platform::StillDownStep(&global)) {
        Point local = global;
        GlobalToLocal(&local);
        LongPoint frame{};
        DrawingToFramePoint(local, &frame);
        LongRect bounds{};
        GetFrame(&bounds);
        // Left and top are inside, right and bottom are not: a frame from 0 to 32 takes 0 through
        // 31.
        const bool now = frame.h >= bounds.left && frame.h < bounds.right && frame.v >= bounds.top && frame.v < bounds.bottom;
        // Only a crossing of the edge redraws; moves that stay on one side cost no drawing.
        if (now != inside) {
            inside = now;
            Prepare();
            DrawIcon(inside);
        }
    }
    // The release counts where it happened: the last tracked position.
    Point local = global;
    GlobalToLocal(&local);
    LongPoint frame{};
    DrawingToFramePoint(local, &frame);
    LongRect bounds{};
    GetFrame(&bounds);
    inside = frame.h >= bounds.left && frame.h < bounds.right && frame.v >= bounds.top && frame.v < bounds.bottom;
    // The normal look is back before the caller can send the command.
    Prepare();
    DrawIcon(false);
    return inside;
}

void CIconFamilyPane::HandleClick(Point, EventModifiers, UInt32)
{
    if (TrackPress())
        if (CBureaucrat* supervisor = GetNextHandler())
            supervisor->HandleCommand(command_);
}

void CIconLabel::InitIconLabel(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height,
                               std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing,
                               std::int32_t vSizing, ResType resourceType, std::int32_t resourceId)
{
    InitPane(enclosure, supervisor, width, height, hPosition, vPosition, hSizing, vSizing);
    resourceType_ = resourceType;
    resourceId_ = resourceId;
}

void CIconLabel::Draw(const Rect*)
{
    const Point at = TopLeftOf(*this);
    // The icon is 32 x 32 whatever the pane's own size, so a larger pane leaves its right and
    // bottom parts untouched.
    const Rect icon{at.v, at.h, SInt16(at.v + 32), SInt16(at.h + 32)};
    switch (resourceType_) {
    case FOUR_CHAR_CODE("ICN#"): DrawResourceIcon(resourceType_, SInt16(resourceId_), icon, true, false, false); break;
    case FOUR_CHAR_CODE("ICON"):
        if (GetApplicationResource(resourceType_, SInt16(resourceId_)))
            DrawResourceIconPlain(resourceType_, SInt16(resourceId_), icon);
        break;
    case FOUR_CHAR_CODE("SICN"): DrawSmallIcon(SInt16(resourceId_), 1, at); break;
    default: break;
    }
}
