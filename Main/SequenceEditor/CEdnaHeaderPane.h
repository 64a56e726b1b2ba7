// The header line of item windows (CWindowHeaderPane) and the sequence editor's header
// (CEdnaHeaderPane): three texts about the item and its selection, the selection's position on the
// left, its low-confidence and ambiguous bases in the middle and the length on the right, over a
// double rule whose right end is a handle that resizes the ruler below. The texts are not kept:
// every drawing reads them from the item again.
#pragma once

#include "Main/Framework/CPane.h"

#include <cstdint>
#include <functional>
#include <string>

class CPersistentAlignment;
class CToolPane;

class CWindowHeaderPane : public CPane {
public:
    static constexpr SInt16 kHeight = 15, kTextFont = 3, kTextSize = 9, kTextInset = 15, kTextGap = 5;

    CWindowHeaderPane() = default;
    // Fills its enclosure's width, kHeight high, with a double rule.
    void InitHeaderPane(CView* enclosure, CBureaucrat* supervisor);
    // Each text may be empty; left from x 15, the centre text centred, the right one ending 15
    // before the right edge, each pushed right of the one before when they would overlap.
    void DrawTexts(const std::string& left, const std::string& centre, const std::string& right);
    void RedrawTexts();
    void DrawEmpty();
    SInt16 GetHeaderHeight() const { return headerHeight_; }

protected:
    SInt16 headerHeight_ = kHeight;
    bool doubleRule_ = true;
};

class CEdnaHeaderPane : public CWindowHeaderPane {
public:
    static constexpr SInt16 kLockIcons = 299, kResizeCursor = 258, kStrings = 900;
    // The lock's corner: left of the texts' inset, clear of the first letter.
    static constexpr Point kLockPlace{0, -2};
    static constexpr std::size_t kSideTextLimit = 40, kCentreTextLimit = 255;

    CEdnaHeaderPane() = default;
    // The item whose selection the texts describe; the ruler whose height the handle changes (null:
    // no handle), kept between the two heights.
    void InitEdnaHeaderPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment* item, CToolPane* toolPane,
                            SInt16 minimumHeight, SInt16 maximumHeight);

    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    void Draw(const Rect* area) override;

    std::string FormatResidueText() const;
    std::string FormatCentreText() const;
    std::string FormatLengthText() const;
    void InvalidateText();
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // A key typed into a read-only pane: the lock blinks.
    void FlashLockIcon();
    // Ends a drag of the handle that moved it by dv pixels: the tool pane's height changes by as
    // much as its limits allow, and the window hears by how much, to move what lies below it.
    void ResizeToolPane(std::int32_t dv);
    void SetToolPaneResized(std::function<void(SInt16 change)> resized) { toolPaneResized_ = std::move(resized); }
    // Only a shown tool pane has the handle.
    bool InResizeBand(Point drawingPoint) const;

private:
    bool HasVisibleToolPane() const;

    CPersistentAlignment* item_ = nullptr;
    CToolPane* toolPane_ = nullptr;
    std::function<void(SInt16)> toolPaneResized_;
    SInt16 minimumHeight_ = 0, maximumHeight_ = 0;
    bool readOnly_ = false;
    // The selection's texts last told to the screen trace.
    std::string tracedTexts_;
};
