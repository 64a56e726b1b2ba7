// The frame of a sequence window's inset restriction map: it holds the map's scroll pane over the
// bases and keeps a grab bar, 4 pixels high, along its own bottom edge. Dragging the bar changes
// the inset's height; the height asked for is kept between the smallest and the largest the
// holder was given and handed to whoever owns the inset, which resizes it and moves the panes
// below it.
//
// Whatever the holder encloses is sized to its frame less the grab bar, so the map never covers
// the bar. A holder without a map draws no handle, ignores presses on the bar and shows the
// ordinary cursor there.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>
#include <functional>

class CLinearRPane;

class CInsetResMapHolder : public CPane {
public:
    static constexpr SInt16 kGrabBarHeight = 4, kHandleWidth = 16;
    static constexpr SInt16 kResizeCursor = 258;

    CInsetResMapHolder() = default;
    // At size 0 and position 0, elastic both ways (the enclosure gives the holder its size); takes
    // clicks. The map (not owned) may be null and given later.
    void InitInsetHolder(CView* enclosure, CBureaucrat* supervisor, CLinearRPane* map, std::int16_t smallest,
                         std::int16_t largest);
    void SetMap(CLinearRPane* map) { map_ = map; }
    CLinearRPane* GetMap() const { return map_; }
    // Told the inset's new height when a drag of the grab bar ends (already within the limits).
    void SetHeightListener(std::function<void(SInt16)> listener) { heightListener_ = std::move(listener); }
    std::int16_t Smallest() const { return smallest_; }
    std::int16_t Largest() const { return largest_; }

    // The height a drag of `distance` pixels (down positive) from the holder's current height
    // asks for, within the limits.
    SInt16 DraggedHeight(std::int32_t distance) const;
    // Whether the point (drawing coordinates) lies on the grab bar of a holder with a map.
    bool OnGrabBar(Point drawingPoint);

    // The frame less the grab bar: what the panes inside are fitted to.
    void GetInterior(LongRect* interior) override;
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;

private:
    CLinearRPane* map_ = nullptr;
    std::int16_t smallest_ = 0, largest_ = 0;
    std::function<void(SInt16)> heightListener_;
};
