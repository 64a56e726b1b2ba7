// The network proxy of RW Zerodivovav: the stored configuration (type, host, port and user name in
// the settings store; the password is kept in memory for the run only, never written in clear), the
// proxy dialog, and the probe of the search service's address at start-up.
#pragma once

#include <QDialog>
#include <QNetworkProxy>
#include <QObject>

#include <functional>
#include <memory>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class ProxyConfigInterface {
public:
    virtual ~ProxyConfigInterface() = default;
    virtual QNetworkProxy proxy() const = 0;
    virtual void setProxy(const QNetworkProxy& proxy) = 0;
    // True when the stored choice is the system's settings.
    virtual bool usesSystemProxy() const = 0;
};

class PrefsBasedProxy : public ProxyConfigInterface {
public:
    // Loads the stored proxy (the system's when none is stored) and applies it.
    PrefsBasedProxy();
    QNetworkProxy proxy() const override { return current; }
    // Stores, applies and saves it; a DefaultProxy type stands for "the system's settings".
    void setProxy(const QNetworkProxy& proxy) override;
    bool usesSystemProxy() const override { return systemProxy; }

private:
    void apply();
    QNetworkProxy current;
    bool systemProxy = true;
};

class NetworkProxyDialog : public QDialog {
    Q_OBJECT
public:
    NetworkProxyDialog(std::shared_ptr<ProxyConfigInterface> configuration, QWidget* parent = nullptr);
    // The system's proxy for that choice (type DefaultProxy), otherwise what the fields describe.
    QNetworkProxy selectedProxy() const;

    QRadioButton* noProxyButton() const { return noProxy; }
    QRadioButton* systemButton() const { return system; }
    QRadioButton* httpButton() const { return http; }
    QRadioButton* socksButton() const { return socks; }
    QLineEdit* hostField() const { return host; }
    QSpinBox* portField() const { return port; }
    QLineEdit* userField() const { return user; }
    QLineEdit* passwordField() const { return password; }

private:
    void updateFields();
    std::shared_ptr<ProxyConfigInterface> configuration;
    QRadioButton* noProxy;
    QRadioButton* system;
    QRadioButton* http;
    QRadioButton* socks;
    QLineEdit* host;
    QSpinBox* port;
    QLineEdit* user;
    QLineEdit* password;
};

// Shows the proxy dialog on the configuration; on OK the configuration takes the chosen proxy.
int offerProxyDialog(const std::shared_ptr<ProxyConfigInterface>& configuration);

// Probes the search service's web address (NcbiServiceAddresses) through a proxy, with a 5 s connect
// time-out, and calls done(reachable) on the GUI thread. Runs in the background: start-up is never held.
void probeServiceAddress(const QNetworkProxy& proxy, std::function<void(bool reachable)> done);

// Start-up's internet check: probe through the stored proxy; unreachable without a proxy shows
// "No Internet Detected"; unreachable through a configured proxy offers the proxy dialog and probes
// again through the proxy then in force. Boxes are shown without holding the event loop.
void checkInternetAtStartUp(const std::shared_ptr<ProxyConfigInterface>& configuration, const QString& consequence);
