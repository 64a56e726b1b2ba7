// The result web view.
#include "DeroraraduvGUI/ResultViews/ResultWebView.h"

#include "DeroraraduvGUI/Sessions/ServiceResult.h"
#include "UI_Common/QtConnector.h"
#include "UI_Common/RwQAction.h"

#include <QAuthenticator>
#include <QLabel>
#include <QDesktopServices>
#include <QMenu>
#include <QNetworkProxy>
#include <QWebEngineSettings>

#include <memory>

// The resources of a static library are linked only when something names them.
QWidget* makeWebViewPlaceholder(const QString& why, QWidget* parent)
{
    auto* label = new QLabel(why + QStringLiteral("\n\n") + QObject::tr("The other tabs show the result."), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    return label;
}

// Q_INIT_RESOURCE has to be expanded in a function outside any namespace, so this one stays at
// global scope.
void registerResultViewResources()
{
    // The initialiser of a function-local static runs on the first call only; later calls find it
    // done, so each new view can call this without registering again.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resultviews);
        return true;
    }();
    (void)registered;
}

ResultWebView::ResultWebView(bool customContextMenu, QWidget* parent) : QWebEngineView(parent), customMenu(customContextMenu)
{
    registerResultViewResources();
    settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    if (customContextMenu) {
        // Only under this policy does Qt emit customContextMenuRequested; with the default policy
        // the slot connected below would never run.
        setContextMenuPolicy(Qt::CustomContextMenu);
        checked_connect(this, SIGNAL(customContextMenuRequested(const QPoint&)), this, SLOT(showCustomContextMenu(const QPoint&)));
    }
    // The connection belongs to the page the view has now. A page set later would need one of its
    // own.
    checked_connect(page(), SIGNAL(proxyAuthenticationRequired(const QUrl&, QAuthenticator*, const QString&)), this,
        SLOT(proxyAuthenticationRequired(const QUrl&, QAuthenticator*, const QString&)));
}

// The base class's load is not virtual, so a call through a QWebEngineView pointer bypasses this
// method and leaves placeholderShown as it was.
void ResultWebView::load(const QUrl& address)
{
    const QString text = address.toString();
    const bool placeholder = text == QString::fromStdWString(ServiceResult::noPageAddress());
    // The flag starts false, so the first placeholder is loaded. The sequence placeholder,
    // placeholder, result, placeholder makes three loads: the second is skipped, and the result
    // resets the flag.
    if (placeholder && placeholderShown)
        return;
    QWebEngineView::load(address);
    placeholderShown = placeholder;
}

void ResultWebView::openPageInBrowser() { QDesktopServices::openUrl(url()); }

QMenu* ResultWebView::makeContextMenu()
{
    // The page has no menu of its own before it has seen a context menu event on its content.
    QMenu* menu = page()->createStandardContextMenu();
    if (!menu)
        menu = new QMenu;
    if (customMenu) {
        auto* action = new RwQAction("Open Page in Browser", "Open Page in Browser...", nullptr,
            "Open the current page in your default web browser.", [this] { openPageInBrowser(); });
        // addAction does not take ownership of an action; as the menu's child it is deleted with
        // the menu.
        action->setParent(menu);
        menu->addAction(action);
    }
    return menu;
}

void ResultWebView::showCustomContextMenu(const QPoint& position)
{
    // exec returns once the menu has closed, and only then is the menu deleted, together with the
    // added action.
    std::unique_ptr<QMenu> menu(makeContextMenu());
    menu->exec(mapToGlobal(position));
}

void ResultWebView::proxyAuthenticationRequired(const QUrl&, QAuthenticator* authenticator, const QString&)
{
    // The credentials must be filled in before this slot returns, because the page reads them from
    // the authenticator right after the signal.
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    authenticator->setUser(proxy.user());
    authenticator->setPassword(proxy.password());
}

QWebEngineView* ResultWebView::createWindow(QWebEnginePage::WebWindowType)
{
    // The view has no parent, which makes it a window of its own, and WA_DeleteOnClose frees it
    // when the user closes it. Its page is its child and goes with it.
    auto* view = new QWebEngineView;
    auto* page = new QWebEnginePage(view);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->settings()->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    view->setPage(page);
    view->show();
    return view;
}
