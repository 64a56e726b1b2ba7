// The stored proxy, the proxy dialog and the service probe.
#include "DeroraraduvGUI/Interface/NetworkProxy.h"

#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The password of the run's manual proxy: memory only, so it never reaches the settings file.
QString& sessionProxyPassword()
{
    static QString password;
    return password;
}

QNetworkProxy systemProxyFor(const QString& address)
{
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(address)));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
}

} // namespace

PrefsBasedProxy::PrefsBasedProxy()
{
    QSettings settings;
    settings.beginGroup("NetworkProxy");
    const int type = settings.value("Type", -1).toInt();
    if (type == QNetworkProxy::NoProxy || type == QNetworkProxy::HttpProxy || type == QNetworkProxy::Socks5Proxy) {
        systemProxy = false;
        current = QNetworkProxy(QNetworkProxy::ProxyType(type), settings.value("Host").toString(),
            quint16(settings.value("Port", 0).toUInt()), settings.value("User").toString(), sessionProxyPassword());
    }
    settings.endGroup();
    apply();
}

void PrefsBasedProxy::apply()
{
    if (systemProxy) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        current = QNetworkProxy(QNetworkProxy::DefaultProxy);
    } else {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(current);
    }
}

void PrefsBasedProxy::setProxy(const QNetworkProxy& proxy)
{
    systemProxy = proxy.type() == QNetworkProxy::DefaultProxy;
    current = proxy;
    sessionProxyPassword() = proxy.password();
    QSettings settings;
    settings.beginGroup("NetworkProxy");
    settings.remove("");
    if (!systemProxy) {
        settings.setValue("Type", int(proxy.type()));
        settings.setValue("Host", proxy.hostName());
        settings.setValue("Port", proxy.port());
        settings.setValue("User", proxy.user());
    }
    settings.endGroup();
    apply();
}

NetworkProxyDialog::NetworkProxyDialog(std::shared_ptr<ProxyConfigInterface> proxyConfiguration, QWidget* parent)
    : QDialog(parent), configuration(std::move(proxyConfiguration))
{
    setWindowTitle("Network Proxy");
    noProxy = new QRadioButton("No proxy", this);
    system = new QRadioButton("Use the system's proxy settings", this);
    http = new QRadioButton("HTTP proxy", this);
    socks = new QRadioButton("SOCKS 5 proxy", this);
    host = new QLineEdit(this);
    port = new QSpinBox(this);
    port->setRange(0, 65535);
    user = new QLineEdit(this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow("Host:", host);
    form->addRow("Port:", port);
    form->addRow("User name:", user);
    form->addRow("Password:", password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    for (auto* radio : { noProxy, system, http, socks }) {
        layout->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, &NetworkProxyDialog::updateFields);
    }
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QNetworkProxy shown = configuration->proxy();
    if (configuration->usesSystemProxy())
        system->setChecked(true);
    else if (shown.type() == QNetworkProxy::HttpProxy)
        http->setChecked(true);
    else if (shown.type() == QNetworkProxy::Socks5Proxy)
        socks->setChecked(true);
    else
        noProxy->setChecked(true);
    host->setText(shown.hostName());
    port->setValue(shown.port());
    user->setText(shown.user());
    password->setText(shown.password());
    updateFields();
}

void NetworkProxyDialog::updateFields()
{
    const bool manual = http->isChecked() || socks->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*> { host, port, user, password })
        field->setEnabled(manual);
}

QNetworkProxy NetworkProxyDialog::selectedProxy() const
{
    if (system->isChecked())
        return QNetworkProxy(QNetworkProxy::DefaultProxy);
    if (noProxy->isChecked())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(http->isChecked() ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy, host->text(),
        quint16(port->value()), user->text(), password->text());
}

int offerProxyDialog(const std::shared_ptr<ProxyConfigInterface>& configuration)
{
    NetworkProxyDialog dialog(configuration);
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        configuration->setProxy(dialog.selectedProxy());
    return result;
}

void probeServiceAddress(const QNetworkProxy& proxy, std::function<void(bool)> done)
{
    const QString address = QString::fromStdString(NcbiServiceAddresses::current().webRoot);
    auto* manager = new QNetworkAccessManager;
    manager->setProxy(proxy.type() == QNetworkProxy::DefaultProxy ? systemProxyFor(address) : proxy);
    QNetworkRequest request { QUrl(address) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager->head(request);
    auto* timer = new QTimer(manager);
    timer->setSingleShot(true);
    // A reply that has not even connected within 5 s counts as unreachable.
    QObject::connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
        // Any answer from the server, even an HTTP error, shows the address is reachable.
        const bool reachable = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        reply->deleteLater();
        manager->deleteLater();
        done(reachable);
    });
    timer->start(5000);
}

namespace {

void showNoInternet(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Information, "No Internet Detected", text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void checkInternetAtStartUp(const std::shared_ptr<ProxyConfigInterface>& configuration, const QString& consequence)
{
    probeServiceAddress(configuration->proxy(), [configuration, consequence](bool reachable) {
        if (reachable)
            return;
        const auto type = configuration->proxy().type();
        if (type == QNetworkProxy::NoProxy || type == QNetworkProxy::DefaultProxy) {
            showNoInternet("An internet connection could not be established. " + consequence);
            return;
        }
        QTimer::singleShot(0, [configuration, consequence] {
            offerProxyDialog(configuration);
            probeServiceAddress(configuration->proxy(), [consequence](bool reachableNow) {
                if (!reachableNow)
                    showNoInternet("An internet connection could not be established with the current proxy settings. " + consequence);
            });
        });
    });
}
