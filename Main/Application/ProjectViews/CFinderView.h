// CFinderView: what the project item views (the item list, CNamesPanorama) share: the selection
// model, opening the selected items, the information commands, the context menu and the cursor.
// A view shows the children of its owner pane's root item (CFinderPane).
//
// The selection lives in the items, never in the view: an item's selection number is 0 when it is
// not selected and otherwise a value of one process-wide counter (later selections have larger
// numbers), and the container keeps its selected children in selection order. Switching views or
// windows therefore keeps the selection.
//
// Not supported yet: disabled items
// (every item counts as enabled: the model keeps no enabled flag a view can read) and the
// question before opening more than three windows (its dialog and preference do not exist yet).
#pragma once

#include "Main/Framework/CCollaborator.h"
#include "Main/Framework/CPanorama.h"
#include "Platform/MacTypes.h"

#include <cstdint>
#include <vector>

class CFinderPane;
class CPersistentAlignment;

// 'ITS0': the selection of an item view changed (no information).
constexpr long kItemViewSelectionChanged = FourCharReason("ITS0");

class CFinderView : public CPanorama {
public:
    CFinderView() = default;
    void InitFinderView(CView* enclosure, CBureaucrat* supervisor, CFinderPane* ownerPane, SInt16 width, SInt16 height,
                        std::int32_t hPosition, std::int32_t vPosition, std::int32_t hSizing, std::int32_t vSizing);

    CFinderPane* GetOwnerPane() const { return ownerPane_; }
    // The item whose children the view shows (the owner pane's root); null before it has one.
    CPersistentAlignment* GetContainer() const;
    static bool IsSelected(const CPersistentAlignment& item);

    // ---- what each view gives its own form ----
    virtual void Reload(bool tidy);
    virtual void RefreshItem(CPersistentAlignment* item) { (void)item; }
    virtual void RememberItemRects(CPersistentAlignment* item);
    virtual void RefreshMovedItem(CPersistentAlignment* item);
    virtual void InvalidateLayout() {}
    virtual void UpdateBounds() = 0;
    virtual void ExpansionChanged(CPersistentAlignment* item) { (void)item; }
    virtual void EnableViewCommands() = 0;
    virtual bool DoViewCommand(long command) = 0;
    virtual void SelectionChanged();
    virtual void SelectItem(CPersistentAlignment* item, bool select);
    virtual void SetItemSelected(CPersistentAlignment* item, bool select);
    // Selects the items as SetItemSelected does each of them, but draws none of them: the caller
    // has the view redrawn once. Answers whether any was newly selected.
    bool SelectItemsUndrawn(const std::vector<CPersistentAlignment*>& items);
    virtual void SelectAll();
    virtual void DeselectAll() = 0;
    virtual void InvertSelection();
    // The number of selected children; with exactly one, `single` (when given) receives it.
    virtual std::int32_t CountSelected(CPersistentAlignment** single = nullptr);
    virtual void DrawItem(CPersistentAlignment* item) = 0;
    // Both empty for an item the view does not show. In drawing coordinates, which reach only
    // 32,767 pixels: an item far from what the view shows gets rectangles cut at that edge.
    virtual void GetItemRects(CPersistentAlignment* item, Rect* iconRect, Rect* nameRect) = 0;
    // The same rectangles in the view's frame coordinates, exact for every item however far down
    // the view it lies; both empty for an item the view does not show. A view that lays its items
    // out in 32 bits (the item list) gives them itself; by default they are GetItemRects'
    // rectangles taken into the frame.
    virtual void GetItemFrameRects(CPersistentAlignment* item, LongRect* iconRect, LongRect* nameRect);
    virtual bool HandleCommandKey(char character);
    // Renames the item in a field laid over its name (CEditDataName) until the user ends the edit;
    // the name becomes the field's text, at most 255 characters, with a change broadcast.
    virtual void EditItemName(CPersistentAlignment* item, bool centred);

    // ---- shared by the views, the owner pane and the documents ----
    // Drops from the selection list every item that is no longer a child of the container.
    void PruneSelection();
    void EnableItemCommands();
    // 10005 (open), 11201/11202 (information, with comments) and the items of the label menu 120,
    // which label every selected item; false for any other command.
    bool DoItemCommand(long command);
    // Opens the editor of every selected item, the given one last so that it ends in front. An
    // item whose editor cannot be opened (an empty contig) stops the walk. True when an editor
    // came up (or forward).
    bool OpenItems(CPersistentAlignment* last);
    // The same for a double-click on an item: a window that came up says so to the click
    // counter, so that a quick further click of the same run does not act on it.
    void OpenItemsOnDoubleClick(CPersistentAlignment* item);
    void ClearSelection();
    // Tracks a marquee from the start point (drawing coordinates) while the mouse is down, the
    // view scrolling when the mouse leaves it. Without Command or Shift the marquee selects exactly
    // the items it touches; with either it flips them against the selection at its start.
    void DoMarqueeSelect(Point start, EventModifiers modifiers);
    // False when nothing was shown: the supervisor suppresses context menus, or the menu could not
    // be read.
    bool DoContextMenu(Point where);
    void SetViewCursor(Point windowPoint, RgnHandle mouseRegion) override;
    // A single click on the name of the only selected item: the rename starts once the
    // double-click time has passed without a second click, which opens the item instead.
    void RenameUnlessDoubleClicked(CPersistentAlignment* item);

protected:
    CFinderPane* ownerPane_ = nullptr;
    SInt16 letterWidth_ = 0;
    // In frame coordinates: the item may move far down a long list before it is refreshed.
    LongRect rememberedIcon_{};
    LongRect rememberedName_{};
};
