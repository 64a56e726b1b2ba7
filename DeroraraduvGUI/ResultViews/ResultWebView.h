// The embedded web view of a result's page. The placeholder page of "no result" is not loaded twice
// in a row (selecting one empty cell after another does not flash the view); any other address is
// always loaded. Pages that open windows get top-level views of their own, and a proxy that asks for
// credentials gets the application proxy's, without asking the user.
#pragma once

#include <QWebEngineView>

class QAuthenticator;

// What a result pane shows in place of a web view that this process cannot make (see
// UI_Common/WebViewAvailability.h): the reason, and that the pane's other tabs still show the result.
QWidget* makeWebViewPlaceholder(const QString& why, QWidget* parent);

// Registers this library's resources (the placeholder and expired pages, the tree page's scripts)
// once; safe to call again.
void registerResultViewResources();

class ResultWebView : public QWebEngineView {
    Q_OBJECT
public:
    ResultWebView(bool customContextMenu, QWidget* parent);

    void load(const QUrl& address);
    void openPageInBrowser();
    bool showsPlaceholder() const { return placeholderShown; }
    // The menu the view shows at a position: the page's own, plus "Open Page in Browser..." when the
    // view was made with its custom menu. The caller owns it.
    QMenu* makeContextMenu();

public slots:
    void showCustomContextMenu(const QPoint& position);
    void proxyAuthenticationRequired(const QUrl& address, QAuthenticator* authenticator, const QString& proxyHost);

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

private:
    bool placeholderShown = false;
    bool customMenu;
};
