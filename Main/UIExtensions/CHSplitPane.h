// CHSplitPane: a rectangle split into a left and a right pane by a divider the user drags
// sideways; the split (the left pane's width) stays within the minimum and maximum given at
// creation. The split pane owns both panes and the divider; users put their views into the panes.
// When the split pane is resized only the right pane changes width.
//
// Not supported: the variant where the left pane stretches and the divider follows the right edge
// (flag bit 0); the flags are kept but every split behaves as with both clear, the only form the
// program creates.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>

class CHSplitPane;

// The divider: framed, its lowest 16 pixels (beside the horizontal scroll bar) black, cursor 257.
class CHSplitControl : public CPane {
public:
    static constexpr SInt16 kCursor = 257;
    CHSplitControl(CHSplitPane* splitPane, SInt16 width, SInt16 height, std::int32_t hPosition);
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;

private:
    CHSplitPane* splitPane_;
};

class CHSplitPane : public CPane {
public:
    CHSplitPane() = default;
    void InitHSplitPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t hPosition,
                        std::int32_t vPosition, SInt16 minimumSplit, SInt16 maximumSplit, SInt16 initialSplit,
                        SInt16 dividerWidth, bool flag0, bool flag1);
    // Held within the limits (raised to the minimum, then lowered to the maximum); the same
    // split again changes and redraws nothing.
    void SetSplit(SInt16 split);
    SInt16 GetSplit() const { return split_; }
    void GetPanes(CPane** first, CPane** second) const;
    CHSplitControl* GetDivider() const { return divider_; }
    // Drags a grey outline of the divider sideways while the button is down; the split follows
    // the distance dragged. `mouse` is in window coordinates.
    void TrackSplit(Point mouse);

private:
    CPane* first_ = nullptr;
    CPane* second_ = nullptr;
    CHSplitControl* divider_ = nullptr;
    SInt16 minimumSplit_ = 0;
    SInt16 maximumSplit_ = 0;
    SInt16 split_ = -1;
    SInt16 dividerWidth_ = 0;
    std::uint8_t flags_ = 0;
};
