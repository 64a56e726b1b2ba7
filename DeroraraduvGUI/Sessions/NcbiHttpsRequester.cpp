// The NCBI requester: one exchange, waited for in a local event loop.
#include "DeroraraduvGUI/Sessions/NcbiHttpsRequester.h"

#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <mutex>

namespace {

// Adds the configured extra certificate authorities to the default TLS configuration, each file once.
void trustConfiguredAuthorities()
{
    // Requesters may be constructed on several threads. The lock keeps the reading, extending and
    // storing of the process-wide TLS default in one piece, so no addition overwrites another.
    static std::mutex mutex;
    static std::string applied;
    std::lock_guard lock(mutex);
    const std::string file = NcbiServiceAddresses::current().caCertificatesFile;
    // With no file configured the platform's own authorities stay as they are. A path equal to the
    // last one applied returns here, so further requesters do not append the same certificates
    // again.
    if (file.empty() || file == applied)
        return;
    applied = file;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    auto authorities = configuration.caCertificates();
    authorities += QSslCertificate::fromPath(QString::fromStdString(file));
    // This call replaces the whole list, which is why the existing authorities were read first and
    // only extended.
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

// Shared by post() and get(), so a GET carries the form content type too.
QNetworkRequest formRequest(const std::string& address)
{
    QNetworkRequest request(QUrl(QString::fromStdString(address)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return request;
}

} // namespace

// Meant for one value at a time, since "&" and "=" are encoded as well: "a&b c" becomes
// "a%26b%20c". A space gives "%20", not "+".
std::string formEncoded(const std::string& value)
{
    return QUrl::toPercentEncoding(QByteArray::fromStdString(value)).toStdString();
}

// With a grace of 0 any wait is long enough, so a host that is not found gives state 2 at the
// first failure.
NcbiHttpsRequester::NcbiHttpsRequester(unsigned timeoutSeconds)
    : NcbiHttpsRequester(std::chrono::seconds(0), std::chrono::seconds(timeoutSeconds))
{
}

// Both arguments are plain unsigned numbers, so the compiler will not notice a swap: the grace
// comes first. A time-out of 20 is stored as 20000 ms.
NcbiHttpsRequester::NcbiHttpsRequester(unsigned hostNotFoundGraceSeconds, unsigned timeoutSeconds)
    : NcbiHttpsRequester(std::chrono::seconds(hostNotFoundGraceSeconds), std::chrono::seconds(timeoutSeconds))
{
}

// The manager is a child of this object and belongs to the constructing thread, so requests must
// be made on that same thread.
NcbiHttpsRequester::NcbiHttpsRequester(std::chrono::seconds hostNotFoundGrace, std::chrono::milliseconds timeout)
    : grace(hostNotFoundGrace)
    , timeout(timeout)
    , manager(new QNetworkAccessManager(this))
{
    trustConfiguredAuthorities();
}

NcbiHttpsRequester::~NcbiHttpsRequester() = default;

// The state and error text are cleared before sending because exchange() leaves the error text
// alone on success. They describe the latest exchange only.
std::string NcbiHttpsRequester::post(const std::string& address, const std::string& body, int waitedSeconds)
{
    currentState = 0;
    lastError.clear();
    return exchange(manager->post(formRequest(address), QByteArray::fromStdString(body)), "Post request timed out.", waitedSeconds);
}

// The "?" is added here, so the address must not already hold a query.
std::string NcbiHttpsRequester::get(const std::string& address, const std::string& query, int waitedSeconds)
{
    currentState = 0;
    lastError.clear();
    return exchange(manager->get(formRequest(address + "?" + query)), "Get request timed out.", waitedSeconds);
}

// Takes over the reply and deletes it before returning. The wait ends on whichever comes first,
// the reply's finished signal or the single-shot timer.
std::string NcbiHttpsRequester::exchange(QNetworkReply* reply, const char* timeoutText, int waitedSeconds)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(int(timeout.count()));
    // A quit() sent before exec() has no effect, so waiting on a reply that had already finished
    // would last until the deadline. User input is held back meanwhile, but other events of this
    // thread still run.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    std::string answer;
    // The reply is asked, not the timer: one that finished just as the deadline passed still
    // counts as finished.
    if (!reply->isFinished()) {
        // abort() emits finished itself, so the loop is disconnected first.
        reply->disconnect(&loop);
        reply->abort();
        currentState = 3;
        lastError = QString::fromLatin1(timeoutText);
    } else if (reply->error() != QNetworkReply::NoError) {
        currentState = 1;
        // Without an HTTP answer, as when the host is not found, the status part is empty. Both
        // texts go in with one arg() call, so a "%1" inside the error text is not replaced.
        lastError = QStringLiteral("HTTP Status: %1, %2")
                        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString(), reply->errorString());
        // With a grace of 60, a caller that has waited 45 seconds gets state 1 and may try again;
        // at 60 it gets state 2.
        if (reply->error() == QNetworkReply::HostNotFoundError && std::chrono::seconds(waitedSeconds) >= grace)
            currentState = 2;
    } else {
        currentState = 1;
        // Another success status, such as 204, ends in state 1 with an empty answer and no error
        // text.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
            answer = reply->readAll().toStdString();
    }
    delete reply; // not deleteLater: pool threads run no event loop that would ever delete it
    return answer;
}
