// Runs a dialog of a packet modally above every other window: the stay-on-top hint is set for the
// run and taken off afterwards. Base is the class whose exec runs the dialog (QDialog, QMessageBox).
#pragma once

#include <QWidget>

template <class Base, class Dialog>
int execStayingOnTop(Dialog& dialog)
{
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    const int result = dialog.Base::exec();
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowStaysOnTopHint);
    return result;
}
