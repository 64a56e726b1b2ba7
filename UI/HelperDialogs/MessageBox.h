// The companion's modal message boxes: confirmations with a named accept button, a yes/no
// question and a plain notice. Each box lives for the call only; every way of closing it other
// than the accepting button answers false.
#pragma once

#include <QMessageBox>
#include <QString>

namespace HXMessageBox {

// The accept button is the default.
bool confirm(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
             const QString& acceptText, QWidget* parent);
// Cancel is the default.
bool confirmDefaultCancel(QMessageBox::Icon icon, const QString& title, const QString& text,
                          const QString& informativeText, const QString& acceptText, QWidget* parent);
// No is the default.
bool askYesNo(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
              QWidget* parent);
void notify(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
            QWidget* parent);

} // namespace HXMessageBox
