// Tool panes: a strip at the top of a document window that can be collapsed. Expanded it shows
// its content area; collapsed, a thin strip with an optional grow icon whose command expands it
// again. The area not shown is parked 5000 pixels above its place and taken out of the pane's
// subviews (the pane still owns and deletes it). The whole pane can be detached from its window
// and attached again; while detached it belongs to whoever detached it.
//
// Invariants: exactly one of the two areas is a subview (the content area while expanded); the
// corner pane, when there is one, fills the interior below the shown area.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>

class CToolPane;

// Either area of a tool pane: 2 pixels wider than the pane, at (-1, -1), drawing the window
// header background when asked.
class CToolArea : public CPane {
public:
    CToolArea() = default;
    virtual void InitToolArea(CToolPane* toolPane, CBureaucrat* supervisor, SInt16 height, bool drawsHeader);
    // Invalidates the frame when the area is shown.
    virtual void InvalidateIfShown();

    void GetInterior(LongRect* interior) override;
    void Activate() override;
    void Deactivate() override;
    void HandleClick(Point, EventModifiers, UInt32) override {}
    void Draw(const Rect* area) override;

    bool IsAreaActive() const { return areaActive_ != 0; }
    bool DrawsHeader() const { return drawsHeader_ != 0; }

private:
    std::uint8_t areaActive_ = 0;
    std::int16_t drawsHeader_ = 0;
};

// 48 x 16 in the collapsed strip: three small icons ('SICN' 199, 1 to 3) that send the command.
class CToolAreaGrowIcon : public CPane {
public:
    static constexpr SInt16 kIconList = 199;
    static constexpr std::int16_t kCursor = 256;

    CToolAreaGrowIcon() = default;
    virtual void InitGrowIcon(CView* enclosure, CBureaucrat* supervisor, long command);
    void Draw(const Rect* area) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    long GetCommand() const { return command_; }

private:
    long command_ = 0;
};

class CToolPane : public CPane {
public:
    static constexpr std::int32_t kParkingOffset = 5000;
    static constexpr SInt16 kCollapsedHeight = 6;
    enum : std::uint8_t { kCollapsed = 0x01, kDetached = 0x02, kHasGrowIcon = 0x04 };

    CToolPane() = default;
    ~CToolPane() override;
    void InitToolPane(CView* enclosure, CBureaucrat* supervisor, void* clientData, long growIconCommand,
                      SInt16 contentHeight, bool hasGrowIcon, bool hasCornerPane, bool contentDrawsHeader);

    virtual CToolArea* MakeContentArea(SInt16 height, bool drawsHeader);
    virtual CToolArea* MakeCollapsedStrip(SInt16 height, long growIconCommand);

    // The frame below the shown area.
    void GetInterior(LongRect* interior) override;

    // Does nothing unless collapsedNow is the current state; otherwise expands (true) or
    // collapses (false) and draws the pane at once.
    void ToggleCollapsed(bool collapsedNow);
    // While expanded the content area's bottom (and the corner pane's top) move by the change.
    void SetContentHeight(SInt16 height);
    // Back into the window, stretched to its interior; answers the client data.
    void* AttachToWindow(CView* window);
    // Out of the window's subviews, hidden and inactive.
    void DetachFromWindow();

    bool IsCollapsed() const { return (flags_ & kCollapsed) != 0; }
    bool IsDetached() const { return (flags_ & kDetached) != 0; }
    CToolArea* GetContentArea() const { return content_; }
    CToolArea* GetCollapsedStrip() const { return strip_; }
    CPane* GetCornerPane() const { return corner_; }
    SInt16 GetContentHeight() const { return contentHeight_; }
    SInt16 GetHeightDifference() const { return heightDifference_; }
    void* GetClientData() const { return clientData_; }

private:
    void park(CToolArea* area);
    void unpark(CToolArea* area);
    // Moves the corner pane's top edge by dv, its bottom staying.
    void moveCornerTop(std::int32_t dv);
    void drawAtOnce();
    CToolArea* shownArea() const { return IsCollapsed() ? strip_ : content_; }

    CToolArea* content_ = nullptr;
    CToolArea* strip_ = nullptr;
    CPane* corner_ = nullptr;
    void* clientData_ = nullptr;
    SInt16 contentHeight_ = 0;
    SInt16 heightDifference_ = 0;
    std::uint8_t flags_ = 0;
};
