#include "UI/HelperDialogs/AlwaysOnTopMessageBox.h"

AlwaysOnTopMessageBox::AlwaysOnTopMessageBox(Icon icon, const QString& title, const QString& text,
                                             StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    // Modality first: QMessageBox::setWindowModality re-parents the box with plain dialog flags,
    // which would drop a stays-on-top hint given before it.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
}

int AlwaysOnTopMessageBox::showModal(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
{
    AlwaysOnTopMessageBox box(icon, title, text, buttons);
    box.show();
    box.raise();
    return box.exec();
}
