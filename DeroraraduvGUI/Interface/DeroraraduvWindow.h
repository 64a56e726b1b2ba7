// The session window: the session view as central widget, a Settings menu (proxy, session name,
// client e-mail address), a status bar with the Results folder and the e-mail address, and the close
// handling in which the view may refuse while searches run. Also the small dialogs it opens.
#pragma once

#include "UI_Common/RwQAction.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

class DeroraraduvView;
class QLineEdit;
class QDialogButtonBox;

class DeroraraduvMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit DeroraraduvMenuBar(QAction* first);
    QMenu SettingsMenu;
};

class DeroraraduvWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DeroraraduvWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~DeroraraduvWindow() override;
    QSize sizeHint() const override { return { 900, 700 }; }

    static QString emailStatusText();
    void configureProxy();
    void renameSession();
    void setClientSearchEmail();
    void openSessionRunFolder();
    QLabel* emailLabel() { return &emailLine; }
    DeroraraduvMenuBar* deroraraduvMenuBar() { return &menus; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RwQAction proxyAction;
    RwQAction renameAction;
    RwQAction aboutQtAction;
    RwQAction runFolderAction;
    RwQAction emailAction;
    DeroraraduvMenuBar menus;
    QLabel emailLine;
};

// Makes the view's window (not shown yet): the view as central widget, the view's title, and the
// Results folder in the status bar.
DeroraraduvWindow* createSessionWindow(DeroraraduvView* view);

class EmailInputDialog : public QDialog {
    Q_OBJECT
public:
    EmailInputDialog(const QString& title, const QString& label, const QString& initialText, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return field; }

private:
    void updateOk();
    QLineEdit* field;
    QDialogButtonBox* buttons;
};
