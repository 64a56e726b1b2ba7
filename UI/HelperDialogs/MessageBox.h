// The companion's modal message boxes: confirmations with a named accept button, a yes/no
// question, a plain notice, and a notice whose main text can be printed. Each function's box lives
// for the call only; every way of closing it other than the accepting button answers false.
#pragma once

#include <QMessageBox>
#include <QPushButton>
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

// A notice with OK and a "Print" button; the caller runs it. Print asks through the system's print
// dialog and prints the main text as a heading (the informative text is not printed); a cancelled
// print dialog prints nothing. Like every button of the box, Print also ends it.
class informationWithPrint : public QMessageBox {
    Q_OBJECT

public:
    informationWithPrint(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent);

    QPushButton* printButton() const { return printing; }

public slots:
    void print();

private:
    QPushButton* printing;
};

} // namespace HXMessageBox
