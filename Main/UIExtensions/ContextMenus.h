// Context menus popped up at a point of a view, and the content of a document's window on the
// screen.
#pragma once

#include "Main/Framework/CDocument.h"
#include "Main/Framework/CView.h"

// Pops up 'MENU' menuID at point (in the view's frame coordinates, or the window's when view is a
// window) with the commander as the supervisor that hears the chosen command; answers the
// command, 0 when nothing was chosen. The window's pending updates are drawn first.
// Throws CException when the menu cannot be read.
long ShowContextMenu(short menuID, Point point, CBureaucrat* commander, CView* view);

// Global coordinates; empty without a document or window.
void GetDocumentContentRect(CDocument* document, Rect* rect);
