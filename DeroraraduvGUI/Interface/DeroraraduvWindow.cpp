// The session window and its dialogs.
#include "DeroraraduvGUI/Interface/DeroraraduvWindow.h"

#include "DeroraraduvGUI/Interface/DeroraraduvView.h"
#include "DeroraraduvGUI/Interface/NetworkProxy.h"

#include "UI_Common/TitleRoom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

DeroraraduvMenuBar::DeroraraduvMenuBar(QAction* first) : QMenuBar(nullptr), SettingsMenu("&Settings")
{
    setObjectName("MainMenuBar");
    SettingsMenu.addAction(first);
    addMenu(&SettingsMenu);
}

DeroraraduvWindow::DeroraraduvWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      proxyAction("ProxyConfig", "Proxy Config...", nullptr, "Configure the network proxy system", [this] { configureProxy(); }),
      renameAction("RenameSession", "Rename Session...", nullptr, "Rename this Zerodivovav session", [this] { renameSession(); }),
      aboutQtAction("ShowAboutQt", "About Qt...", nullptr, "Show the current Qt version", [] { QApplication::aboutQt(); }),
      runFolderAction("OpenSessionRunFolder", "Open session run folder", nullptr, "Open session run folder",
          [this] { openSessionRunFolder(); }),
      emailAction("SetClientEmail", "Client Search Email...", nullptr, "Client Search Email...", [this] { setClientSearchEmail(); }),
      menus(&proxyAction), emailLine(emailStatusText(), this)
{
    aboutQtAction.setMenuRole(QAction::NoRole);
    setMinimumSize(600, 400);
    setAttribute(Qt::WA_DeleteOnClose);
    // The menu bar is a member: the window must not delete it, so it is handed back before the
    // window's destructor runs (see ~DeroraraduvWindow).
    setMenuBar(&menus);
    menus.SettingsMenu.addAction(&renameAction);
    menus.SettingsMenu.addAction(&emailAction);
    menus.SettingsMenu.addSeparator();
    menus.SettingsMenu.addAction(&runFolderAction);
    menus.SettingsMenu.addAction(&aboutQtAction);
    statusBar()->addPermanentWidget(&emailLine, 1);
}

DeroraraduvWindow::~DeroraraduvWindow()
{
    // The members are destroyed with the object: take them out of Qt's ownership first.
    statusBar()->removeWidget(&emailLine);
    emailLine.setParent(nullptr);
    menus.setParent(nullptr);
    delete centralWidget();
}

QString DeroraraduvWindow::emailStatusText()
{
    const QString address = QSettings().value("ClientEmail").toString();
    if (address.isEmpty())
        return "Search Email: NOT SET";
    return QString("Search Email: <font color='%1'>%2</font>").arg("#912e8e", address.toHtmlEscaped());
}

void DeroraraduvWindow::closeEvent(QCloseEvent* event)
{
    auto* view = qobject_cast<DeroraraduvView*>(centralWidget());
    if (!view)
        return;
    if (!view->confirmClose()) {
        event->ignore();
        return;
    }
    emit view->sessionClosing(view->session());
    view->closeChildWindows();
    event->accept();
}

void DeroraraduvWindow::renameSession()
{
    auto* view = qobject_cast<DeroraraduvView*>(centralWidget());
    if (!view)
        return;
    const auto& descriptor = view->session()->descriptor();
    QInputDialog dialog(this);
    dialog.setWindowTitle("Rename Session");
    dialog.setLabelText("New Session Name:");
    dialog.setTextValue(QString::fromUtf8(descriptor->name().c_str()));
    makeRoomForTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = dialog.textValue();
    if (text.isEmpty())
        return;
    descriptor->setName(text.toUtf8().toStdString());
    if (!SessionFile::save(*view->session()))
        QMessageBox::warning(this, "Rename Session", "The session file could not be written.");
    setWindowTitle(view->sessionWindowTitle());
}

void DeroraraduvWindow::setClientSearchEmail()
{
    QSettings settings;
    EmailInputDialog dialog("Client Search Email", "Client Search Email Address:", settings.value("ClientEmail").toString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings.setValue("ClientEmail", dialog.lineEdit()->text());
    emailLine.setText(emailStatusText());
}

void DeroraraduvWindow::configureProxy()
{
    auto proxy = std::make_shared<PrefsBasedProxy>();
    NetworkProxyDialog dialog(proxy, this);
    if (dialog.exec() == QDialog::Accepted)
        proxy->setProxy(dialog.selectedProxy());
}

void DeroraraduvWindow::openSessionRunFolder()
{
    auto* view = qobject_cast<DeroraraduvView*>(centralWidget());
    if (!view)
        return;
    const QString folder = QDir::toNativeSeparators(QString::fromStdString(view->session()->sessionLocations()->path()));
    if (!QFileInfo(folder).isDir() || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        QMessageBox::information(this, "Readweaver Zerodivovav", "The session folder could not be opened:\n" + folder);
}

DeroraraduvWindow* createSessionWindow(DeroraraduvView* view)
{
    auto* window = new DeroraraduvWindow;
    window->setCentralWidget(view);
    window->setWindowTitle(view->sessionWindowTitle());
    view->setSearchEmailLine(window->emailLabel());
    window->statusBar()->addWidget(
        new QLabel("Current Results Folder: " + QString::fromUtf8(view->resultsFolder().c_str()), window), 0);
    return window;
}

EmailInputDialog::EmailInputDialog(const QString& title, const QString& label, const QString& initialText, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    field = new QLineEdit(initialText, this);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("^[^@]+@[^@]+\\.[^@]+$"), field));
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout;
    form->addRow(label, field);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(field, &QLineEdit::textChanged, this, &EmailInputDialog::updateOk);
    updateOk();
}

void EmailInputDialog::updateOk()
{
    buttons->button(QDialogButtonBox::Ok)->setEnabled(field->text().isEmpty() || field->hasAcceptableInput());
}
