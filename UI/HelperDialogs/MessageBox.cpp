/*
 * Builds QMessageBox dialogs on the stack and runs them modally with exec(), so a call returns
 * once the user has answered. The three questions share ask() and differ in the refusing button,
 * the accept text and the button that Enter presses. notify() has a lone OK and no answer to
 * return. informationWithPrint is instead an object its caller runs, with a click on Print wired
 * to its print() slot.
 */
#include "UI/HelperDialogs/MessageBox.h"

#include "UI_Common/QtConnector.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

namespace {

enum class DefaultButton { Accept, Cancel };

bool ask(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
         QMessageBox::StandardButton cancelButton, const QString& acceptText, DefaultButton defaultButton,
         QWidget* parent)
{
    // NoButton leaves the box empty, so the two buttons added below are its only ones and the
    // clicked one can be told by its pointer.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QAbstractButton* cancel = box.addButton(cancelButton);
    QPushButton* accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    // The cast holds because QMessageBox creates its standard buttons as QPushButton.
    box.setDefaultButton(defaultButton == DefaultButton::Accept ? accept : static_cast<QPushButton*>(cancel));
    // Escape and the window's close button count as a press of this one, so the answer is then
    // false.
    box.setEscapeButton(cancel);
    box.setInformativeText(informativeText);
    box.exec();
    return box.clickedButton() == accept;
}

} // namespace

namespace HXMessageBox {

bool confirm(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
             const QString& acceptText, QWidget* parent)
{
    return ask(icon, title, text, informativeText, QMessageBox::Cancel, acceptText, DefaultButton::Accept, parent);
}

bool confirmDefaultCancel(QMessageBox::Icon icon, const QString& title, const QString& text,
                          const QString& informativeText, const QString& acceptText, QWidget* parent)
{
    return ask(icon, title, text, informativeText, QMessageBox::Cancel, acceptText, DefaultButton::Cancel, parent);
}

bool askYesNo(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
              QWidget* parent)
{
    return ask(icon, title, text, informativeText, QMessageBox::No, QStringLiteral("Yes"), DefaultButton::Cancel,
               parent);
}

void notify(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
            QWidget* parent)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setInformativeText(informativeText);
    box.exec();
}

informationWithPrint::informationWithPrint(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QWidget* parent)
    : QMessageBox(icon, title, text, QMessageBox::Ok, parent)
    , printing(addButton(QStringLiteral("Print"), QMessageBox::HelpRole))
{
    setDefaultButton(QMessageBox::Ok);
    // The slot is found by its text at run time, so print() must stay a declared slot of that
    // exact name.
    QtConnector(printing, this).connectSignalToSlot("clicked()", "print()");
}

void informationWithPrint::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached after an accepted print dialog, which has stored the chosen settings in printer.
    QTextDocument document;
    document.setHtml(QStringLiteral("<h2>") + text() + QStringLiteral("</h2>"));
    document.print(&printer);
}

} // namespace HXMessageBox
