// One HTTP(S) exchange with NCBI, made on the calling thread: a form POST or a GET, then a wait that
// runs the thread's event loop (no sleeping) until the reply has finished or the time-out, measured on
// a monotonic clock, has passed.
//
// state(): 0 running, 1 finished (with or without a body), 2 the host was not found and the caller had
// already waited at least the grace, 3 timed out. The answer is the reply body when the reply had no
// network error and HTTP status 200, the empty text otherwise; a network error leaves
// "HTTP Status: <code>, <error text>" in errorText().
//
// The body and query are sent as given: the callers percent-encode every value, so names holding
// "&", "=", "%", "+" or "#" arrive intact.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

class NcbiHttpsRequester : public QObject {
    Q_OBJECT
public:
    // The accession reports' form: no grace, a time-out in seconds.
    explicit NcbiHttpsRequester(unsigned timeoutSeconds);
    NcbiHttpsRequester(unsigned hostNotFoundGraceSeconds, unsigned timeoutSeconds);
    NcbiHttpsRequester(std::chrono::seconds hostNotFoundGrace, std::chrono::milliseconds timeout);
    ~NcbiHttpsRequester() override;

    std::string post(const std::string& address, const std::string& body, int waitedSeconds = 0);
    std::string get(const std::string& address, const std::string& query, int waitedSeconds = 0);

    int state() const { return currentState; }
    int status() const { return currentState; }
    QString errorText() const { return lastError; }

private:
    std::string exchange(QNetworkReply* reply, const char* timeoutText, int waitedSeconds);

    std::chrono::seconds grace;
    std::chrono::milliseconds timeout;
    QNetworkAccessManager* manager;
    int currentState = 0;
    QString lastError;
};

// Percent-encodes every byte except the unreserved ones (letters, digits, "-", ".", "_", "~").
std::string formEncoded(const std::string& value);
