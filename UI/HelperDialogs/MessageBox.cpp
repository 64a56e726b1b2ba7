#include "UI/HelperDialogs/MessageBox.h"

#include <QPushButton>

namespace {

enum class DefaultButton { Accept, Cancel };

bool ask(QMessageBox::Icon icon, const QString& title, const QString& text, const QString& informativeText,
         QMessageBox::StandardButton cancelButton, const QString& acceptText, DefaultButton defaultButton,
         QWidget* parent)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QAbstractButton* cancel = box.addButton(cancelButton);
    QPushButton* accept = box.addButton(acceptText, QMessageBox::AcceptRole);
    box.setDefaultButton(defaultButton == DefaultButton::Accept ? accept : static_cast<QPushButton*>(cancel));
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

} // namespace HXMessageBox
