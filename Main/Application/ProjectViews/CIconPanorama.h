// CIconPanorama: the icon view of the project and refrigerator windows. The container's children
// lie freely in a scrollable area as large icons (32 x 32, the name centred below) or small ones
// (16 x 16, the name to the right). Each item keeps its position in its own stored record, so
// positions survive saving; a position negative in both coordinates means "not placed yet", and
// such items get the first free places in layout order when the view is next drawn.
//
// Drawing order: the children from the last to the first, so the first child lies on top; hit
// testing goes from the first to the last, and a clicked item is brought to the front.
//
// Layout order (AdvancePosition): small icons run down columns 16 pixels apart, 150 pixels wide;
// large icons run along rows 55 pixels apart, neighbouring columns staggered 16 pixels up and down,
// rows 71 pixels apart.
//
// Not supported yet: hit testing on the icon's mask (a click anywhere in the icon's square
// counts) and renaming.
#pragma once

#include "Main/Application/ProjectViews/CFinderView.h"

#include <cstdint>

class CScrollPane;

class CIconPanorama : public CFinderView {
public:
    static constexpr long kSmallIcons = 10111, kLargeIcons = 10112;
    struct Position {
        std::int32_t v = 0;
        std::int32_t h = 0;
        bool operator==(const Position&) const = default;
    };

    // The scroll pane is made in the owner pane, fits it and is hidden until the view is chosen.
    CIconPanorama(CBureaucrat* supervisor, CFinderPane* ownerPane);

    CScrollPane* GetScrollPane() const { return scrollPane_; }
    bool HasSmallIcons() const { return (flags_ & kSmallIconsFlag) != 0; }
    static Position StartPosition(bool smallIcons) { return smallIcons ? Position{5, 5} : Position{10, 26}; }
    // The position after the given one in layout order, for a container of `childCount` children.
    Position AdvancePosition(Position position, std::int32_t childCount);
    // The first place from the remembered candidate that no child occupies; the candidate moves on.
    Position FindFreePosition();
    void PlaceItem(CPersistentAlignment& item);
    // Places every child without a place; true when one was placed.
    bool PlaceUnplacedItems();
    // Sorts the children by the command's key (stored), then lays them all out afresh.
    void Arrange(long command);
    static Position StoredPosition(CPersistentAlignment& item);
    static void StorePosition(CPersistentAlignment& item, Position position);

    void Reload(bool tidy) override;
    void InvalidateLayout() override;
    void UpdateBounds() override;
    void EnableViewCommands() override;
    bool DoViewCommand(long command) override;
    void DeselectAll() override;
    void DrawItem(CPersistentAlignment* item) override;
    void GetItemRects(CPersistentAlignment* item, Rect* iconRect, Rect* nameRect) override;

    void Draw(const Rect* area) override;
    // Places the icons that have none first, so that a print counts them.
    void GetPixelExtent(std::int32_t* width, std::int32_t* height) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    bool AcceptsMultiClick(Point previous, Point current) override;
    void ScrollToSelection() override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

private:
    static constexpr std::uint8_t kSmallIconsFlag = 0x01, kCandidateValidFlag = 0x02;
    void MeasureFont();
    // The first child (in hit order) under the point, or null.
    CPersistentAlignment* ChildAt(Point point);
    bool Occupies(CPersistentAlignment& item, Position candidate);
    // Drags the outline of the selection from the point while the mouse is down; the offset, the
    // vertical in the high 16 bits (0 when the mouse hardly moved).
    std::int32_t DragSelection(Point start, CPersistentAlignment& clicked);

    CScrollPane* scrollPane_ = nullptr;
    SInt16 descent_ = 0;
    SInt16 ascent_ = 0;
    Position candidate_{};
    std::uint8_t flags_ = 0;
};
