// CFinderPane: the item pane of a project or refrigerator window. It shows the children of its root
// item in one of its two views, the item list (CNamesPanorama, at first) or the icon view
// (CIconPanorama); the view commands 10109 (list), 10111 (small icons) and 10112 (large icons)
// switch between them. It hands the current view the commands, keys and change notices it
// receives, and answers the windows' questions about the selection, which both views share. It
// holds its root item by a counted reference.
//
// Every live pane is known, so that a command that moves items into another container can find the
// pane that shows that container (PaneShowing) and refresh it; a container that no pane shows is
// simply not redrawn.
//
// The list's title strip sits at the pane's top while the list shows; over the icon view a strip
// of the same height counts the items, the selected ones (from two on) and the free memory.
// Option-click steps through the view styles (list, large icons, small icons, list), and the style
// chosen last is kept in the preferences for the next window.
//
// Keys: Return opens the selected items, the delete keys ask the project window to remove them,
// the paging keys scroll, Help goes to the window's document; in the list the up and down arrows
// move the selection (with Shift, extend it). Characters typed in quick succession select the
// first item whose name begins with them (in the icon view, one of exactly that name or the
// earliest in sort order).
//
// Printed, every page shows the header strip above the part of the current view that falls on
// it: over the icon view the counts, over the list its column titles. The pane keeps one print
// layout set for each view and makes the one of the shown view the printing document's set in
// use.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Main/Reports/PrintLayout.h"
#include "Main/Translation/ItemNameSearch.h"

#include <cstdint>
#include <memory>
#include <string>

class CAlignmentList;
class CLayoutPrinting;
class CFinderView;
class CIconPanorama;
class CNamesPanorama;
class CPersistentAlignment;

class CFinderPane : public CPane {
public:
    CFinderPane() = default;
    ~CFinderPane() override;
    // Fits the enclosure in both directions; the supervisor also owns the views' commands. The
    // window's printing, when there is one, prints the shown view through the pane's layouts; it
    // must outlive the pane or be let go first (DetachPrinting).
    void InitFinderPane(CView* enclosure, CBureaucrat* supervisor, CPersistentAlignment* root,
                        CLayoutPrinting* printing = nullptr);
    // The window's printing no longer uses the pane's layouts, nor the pane its printing.
    void DetachPrinting();

    // The live pane whose root is the item, the newest first; null when none shows it.
    static CFinderPane* PaneShowing(const CPersistentAlignment* root);

    CPersistentAlignment* GetRoot() const { return root_.Get(); }
    void SetRoot(CPersistentAlignment* root);
    CFinderView* GetCurrentView() const;
    CNamesPanorama* GetListView() const { return list_; }
    CIconPanorama* GetIconView() const { return icons_; }
    static constexpr long kListView = 10109;
    static constexpr SInt16 kHeaderHeight = 17;
    // The project window's command that removes the selected items.
    static constexpr long kRemoveItemsCommand = 11170;
    // The page layouts of the two views: one 200 x 200 layout for every page, the header strip
    // (elastic across, fixed to the top) above the view (elastic both ways, continued down).
    CPrintLayoutSet* GetIconPrintLayout() const { return iconPrintLayout_.get(); }
    CPrintLayoutSet* GetNamesPrintLayout() const { return namesPrintLayout_.get(); }
    // The view style the preferences keep (10109, 10111 or 10112; anything else reads as 10109).
    long GetViewCommand() const;
    // List -> large icons -> small icons -> list.
    void ToggleView();
    // The strip's texts over the icon view: the item count, the selected count (empty below two)
    // and the free memory.
    std::string CountText() const;
    std::string SelectedText() const;
    std::string FreeMemoryText() const;

    // The root's selected children in child order, or in the order they were selected; the list is
    // emptied first.
    void GetSelectedItems(CAlignmentList& list);
    void GetSelectedItemsInOrder(CAlignmentList& list);
    void GetUnselectedItems(CAlignmentList& list);
    // Selects the listed children of the root (others are ignored) and tells the supervisor once.
    void SelectItems(const CAlignmentList& items, bool scrollToSelection);
    // Makes the selection exactly the root's children that can be reverted to their experimental
    // data (or hold members that can).
    void SelectRevertibleItems();
    // Rebuilds and redraws the current view from the root's children.
    void RefreshItemView();
    // Redraws one item of the current view; the whole view for an item it does not show, or none.
    void RedrawItem(CPersistentAlignment* item);
    void InvalidateLayout();
    void RefreshMovedItem(CPersistentAlignment* item);
    void ScrollToSelection();
    // The find dialog's request: with the name criterion ('NAME') the item whose name the text
    // finds, searched from the first position ('Find') or after the last selected one ('Next'),
    // becomes the only selected item and is shown; true when one was found. Other criteria find
    // nothing. Searched are the list's rows as shown (members of opened items too), or the icon
    // view's items in child order.
    bool FindItem(long kind, long criterion, const std::string& text);
    // The select request over the root's children: 'CntI' their number, 'CntS' the selected ones,
    // 'None' deselects all (0); 'Slct' and 'DSlt' select or deselect every child that passes both
    // criteria (an empty text passes) and answer how many did. Criteria answered: names ('NAME',
    // 'Name'), a child's name equal to or holding the text ('CHLD', 'Chld', 'CNAM', 'cNam') and the
    // bases ('Text', 'Base', 'Ambi', letters read through the ambiguity codes); any other matches
    // nothing. Not answered yet: comments, labels and edit dates.
    std::int32_t SelectMatching(long action, long criterion, const std::string& text, long secondCriterion,
                                const std::string& secondText);
    // While suspended the views draw nothing (a long operation redraws once at its end).
    void SuspendDrawing(bool suspend) { drawingSuspended_ = suspend; }
    bool IsDrawingSuspended() const { return drawingSuspended_; }
    // The icon views' header strip drawn again at once, with the counts as they are now (the
    // selection changed); nothing (false) while the list shows or drawing is suspended.
    bool RedrawHeaderStrip();

    void HandleCommand(long command) override;
    void EnableCommands() override;
    void HandleKeyDown(char character, std::uint8_t keyCode, EventRecord* event) override;
    // The wheel scrolls the view shown (its panorama), leaving the selection as it is.
    void DoMouseWheel(long delta) override;
    void HandleClick(Point drawingPoint, EventModifiers modifiers, UInt32 when) override;
    void Draw(const Rect* area) override;
    // Printed, the pane is the page's header strip only: the views below it print as their own
    // elements, and scrolled for a later page they would reach up into the strip.
    void DrawWithin(const Rect* windowArea) override;

private:
    void BuildPrintLayouts();
    // The shown view's set becomes the print owner's set in use.
    void UsePrintLayoutOfCurrentView();
    // Type-to-select; false for the keys it leaves to others.
    bool SelectByTypedName(char character, std::uint8_t keyCode);
    // The list's up (126) and down (125) arrows.
    void MoveListSelection(std::uint8_t keyCode, bool extend);
    void StoreViewCommand(long command);
    // The strip over the icon view in the pane's drawing coordinates.
    void DrawCounts(const Rect& strip);

    HXCounted<CPersistentAlignment> root_;
    ItemSearch::TypedPrefix typed_;
    // Shows the view's scroll pane, hides the other's and reloads the view.
    void ShowView(CFinderView* view);

    CNamesPanorama* list_ = nullptr;
    CIconPanorama* icons_ = nullptr;
    CFinderView* current_ = nullptr;
    bool drawingSuspended_ = false;
    long viewCommand_ = kListView;
    std::uint64_t shownFreeMemory_ = 0;
    CLayoutPrinting* printing_ = nullptr;
    std::unique_ptr<CPrintLayoutSet> iconPrintLayout_;
    std::unique_ptr<CPrintLayoutSet> namesPrintLayout_;
};
