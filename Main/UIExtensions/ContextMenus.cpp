/*
 * Converts a point in a pane or window to global coordinates and pops up a menu there, and reads a
 * document window's content rectangle in the same coordinates.
 */
#include "Main/UIExtensions/ContextMenus.h"

#include "Main/Framework/CPane.h"
#include "Main/Framework/CPopupMenu.h"
#include "Main/Framework/CWindow.h"
#include "Platform/UI/Windows.h"

#include <memory>

long ShowContextMenu(short menuID, Point point, CBureaucrat* commander, CView* view)
{
    // Null unless the view is itself a window. For a view that is neither window nor pane, point
    // is used as passed.
    auto* window = dynamic_cast<CWindow*>(view);
    if (auto* pane = dynamic_cast<CPane*>(view)) {
        // Frame coordinates already hold any panorama's scrolling.
        window = pane->GetWindow();
        LongPoint framePoint{point.v, point.h};
        pane->FrameToWindowPoint(&framePoint, &point);
    }
    if (window) {
        window->Update();
        Rect content;
        if (GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, &content) == noErr) {
            // With the content at top 100, left 50, window point v 20, h 30 becomes 120, 80.
            point.v = SInt16(point.v + content.top);
            point.h = SInt16(point.h + content.left);
        }
    }
    auto menu = std::make_unique<CPopupMenu>(menuID, commander, false, false, false);
    return menu->PopUp(point.v, point.h, 0);
}

void GetDocumentContentRect(CDocument* document, Rect* rect)
{
    *rect = Rect{0, 0, 0, 0};
    CWindow* window = document ? document->GetWindow() : nullptr;
    // Cleared again on failure, whatever the failed call left in the rectangle.
    if (!window || !window->GetMacWindow() || GetWindowBounds(window->GetMacWindow(), kWindowContentRgn, rect) != noErr)
        *rect = Rect{0, 0, 0, 0};
}
