// The message box for unusable or missing tool argument files. It stays above every window and
// blocks the whole application, because it may come up while no companion window is in front
// (a bridge request from the main application). Callers show it with show(), raise(), exec().
#pragma once

#include <QMessageBox>

class AlwaysOnTopMessageBox : public QMessageBox {
    Q_OBJECT

public:
    AlwaysOnTopMessageBox(Icon icon, const QString& title, const QString& text,
                          StandardButtons buttons = NoButton, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // Builds, shows, raises and runs one box; returns the button that ended it.
    static int showModal(Icon icon, const QString& title, const QString& text, StandardButtons buttons = Ok);
};
