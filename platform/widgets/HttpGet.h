#pragma once
// One GET over HTTP that runs while the window goes on working: the answer
// comes back through a callback from the event loop, at the latest when
// the time limit is up. It sends no cookie, referer or credentials.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

struct HttpProxySetting {
    QString host;
    quint16 port = 0;
};

struct HttpRequest {
    QUrl url;
    // The "From" header field; empty sends none.
    QByteArray from;
    // Through this HTTP proxy; without one, a direct connection.
    std::optional<HttpProxySetting> proxy;
    // For the whole request, from the start to the last byte.
    int timeLimitMs = 5000;
    // A longer body is refused, so that a wrong server cannot fill the
    // memory.
    qint64 maxBodyBytes = 1 << 20;
};

enum class HttpOutcome {
    Ok,               // status 200, body complete
    HostNotFound,     // the host name does not resolve
    ConnectionFailed, // refused, unreachable, broken off
    NoReply,          // the server closed without answering
    ProxyFailed,      // the proxy could not be reached or refused
    TimedOut,         // no complete reply within the time limit
    HttpStatus,       // a status other than 200
    TooLarge,         // the body passed maxBodyBytes
    Failed,           // anything else; detail says what
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    // The reply's status and reason phrase; 0 and "" when none came.
    int status = 0;
    QString reason;
    // The body, with Ok only.
    QByteArray body;
    // Qt's own description of a failure.
    QString detail;
};

class HttpGet : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const HttpResult&)>;

    explicit HttpGet(QObject* parent = nullptr);
    // Stops a request under way without calling its done.
    ~HttpGet() override;

    // Starts request; done is called once, later, from the event loop.
    // False, and nothing started, while another request is running.
    bool Start(const HttpRequest& request, Done done);
    bool IsRunning() const { return reply_ != nullptr; }
    // Stops the request under way; its done is never called.
    void Abort();

private:
    void Finished();
    void Progress(qint64 received, qint64 total);
    void Finish(const HttpResult& result);
    void Drop();

    QNetworkAccessManager* manager_;
    QTimer* timer_;
    QNetworkReply* reply_ = nullptr;
    Done done_;
    qint64 maxBodyBytes_ = 0;
    bool viaProxy_ = false;
};
