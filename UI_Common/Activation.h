// Moving the user's focus between the companion and the program that started it. On X11 there is
// no service that brings another process to the front, so activateParentApplication does nothing
// and activateAndShow raises and activates only this program's window, best effort: a window
// manager may refuse focus stealing.
#pragma once

class QWidget;

void activateParentApplication();
// Shows the widget in every case, then asks for it to come to the front.
void activateAndShow(QWidget* widget);
