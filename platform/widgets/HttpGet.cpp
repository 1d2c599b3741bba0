#include "HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <utility>

namespace {

HttpOutcome OutcomeOf(QNetworkReply::NetworkError error, int status) {
    switch (error) {
    case QNetworkReply::NoError:
        return status == 200 ? HttpOutcome::Ok : HttpOutcome::HttpStatus;
    case QNetworkReply::HostNotFoundError:
        return HttpOutcome::HostNotFound;
    case QNetworkReply::RemoteHostClosedError:
        return status == 0 ? HttpOutcome::NoReply : HttpOutcome::ConnectionFailed;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return HttpOutcome::ConnectionFailed;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return HttpOutcome::ProxyFailed;
    default:
        // An error page: its status says more than Qt's name for it.
        return status != 0 && status != 200 ? HttpOutcome::HttpStatus : HttpOutcome::Failed;
    }
}

} // namespace

HttpGet::HttpGet(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        HttpResult result;
        result.outcome = HttpOutcome::TimedOut;
        Finish(result);
    });
}

HttpGet::~HttpGet() {
    Drop();
}

bool HttpGet::Start(const HttpRequest& request, Done done) {
    if (IsRunning())
        return false;
    // Every request says how it goes out: a proxy set for an earlier one
    // must not stay in force.
    if (request.proxy)
        manager_->setProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, request.proxy->host, request.proxy->port));
    else
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    QUrl url = request.url;
    url.setUserInfo(QString());
    QNetworkRequest get(url);
    if (!request.from.isEmpty())
        get.setRawHeader("From", request.from);
    get.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    get.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    get.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    get.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    get.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect is an answer other than the one asked for; the caller
    // sees its status instead of a page it did not ask for.
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    get.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    done_ = std::move(done);
    viaProxy_ = request.proxy.has_value();
    maxBodyBytes_ = request.maxBodyBytes;
    reply_ = manager_->get(get);
    connect(reply_, &QNetworkReply::finished, this, &HttpGet::Finished);
    connect(reply_, &QNetworkReply::downloadProgress, this, &HttpGet::Progress);
    timer_->start(request.timeLimitMs);
    return true;
}

void HttpGet::Abort() {
    Drop();
}

void HttpGet::Progress(qint64 received, qint64 total) {
    if (received <= maxBodyBytes_ && total <= maxBodyBytes_)
        return;
    HttpResult result;
    result.outcome = HttpOutcome::TooLarge;
    Finish(result);
}

void HttpGet::Finished() {
    QNetworkReply* reply = reply_;
    HttpResult result;
    QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    result.outcome = OutcomeOf(reply->error(), result.status);
    // Through a proxy the only connection made is the one to the proxy;
    // Qt names its failures as if it were the server.
    if (viaProxy_ &&
        (result.outcome == HttpOutcome::HostNotFound ||
         result.outcome == HttpOutcome::ConnectionFailed || result.outcome == HttpOutcome::NoReply))
        result.outcome = HttpOutcome::ProxyFailed;
    if (result.outcome == HttpOutcome::Ok)
        result.body = reply->readAll();
    else
        result.detail = reply->errorString();
    Finish(result);
}

void HttpGet::Finish(const HttpResult& result) {
    Done done = std::move(done_);
    Drop();
    // The last thing: done may start the next request or delete this.
    if (done)
        done(result);
}

void HttpGet::Drop() {
    timer_->stop();
    done_ = nullptr;
    if (QNetworkReply* reply = std::exchange(reply_, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
