// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/http_exchange.h"

#include <QFutureWatcher>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>

#include <memory>

#include "ui/system/background_work.h"
#include "ui/system/capped_inflater.h"

namespace sorvane {
namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

bool carriesCredentials(const OutgoingHttpRequest& outgoing) {
    for (const auto& header : outgoing.headers) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QNetworkRequest makeRequest(const OutgoingHttpRequest& outgoing) {
    QNetworkRequest request(outgoing.url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(outgoing.timeoutMs);
    // Asked for by name, so Qt hands over the body as it came and leaves inflating it to finish,
    // off the window's thread.
    request.setRawHeader("Accept-Encoding", "gzip");
    for (const auto& [name, value] : outgoing.headers) request.setRawHeader(name, value);
    return request;
}

// Whether the transfer broke off (connection, proxy or protocol failure) rather than the server
// answering with an error status; a body shorter than its declared length broke off too.
bool brokeOff(QNetworkReply& reply, qsizetype received) {
    const QNetworkReply::NetworkError error = reply.error();
    const bool transportFailure = (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
                                  error == QNetworkReply::ProtocolFailure;
    // The body is still as it came on the wire (see makeRequest), so its declared length holds for it.
    bool known = false;
    const qint64 declared = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    const bool shortBody = known && received < declared;
    return transportFailure || shortBody;
}

// Whether the reply never reached a final answer: a loop of redirects (or one Qt refused) ends with
// the status of no real answer, an interim 1xx one among them.
bool endedWithoutAnswer(const QNetworkReply& reply, int status) {
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError ||
           status < 200;
}

enum class BodyEncoding {
    plain,
    compressed,
    unknown
};

BodyEncoding bodyEncoding(const QNetworkReply& reply) {
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity") return BodyEncoding::plain;
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") return BodyEncoding::compressed;
    return BodyEncoding::unknown;
}

// `answer` with its compressed body inflated up to `cap` bytes; too large or damaged, it carries no
// body and is no answer.
HttpOutcome inflated(HttpOutcome answer, qint64 cap) {
    QByteArray body;
    switch (CappedInflater::inflate(answer.body, cap, body)) {
        case CappedInflater::Result::inflated:
            answer.body = std::move(body);
            return answer;
        case CappedInflater::Result::tooLarge:
            return HttpOutcome{HttpOutcome::Kind::tooLarge, 0, {}};
        case CappedInflater::Result::damaged:
            break;
    }
    return HttpOutcome{HttpOutcome::Kind::transportError, 0, {}};
}

// What one reply has been stopped for, if anything, before it finished.
struct ReplyVerdict {
    std::optional<HttpOutcome::Kind> stoppedAs;
};

}  // namespace

HttpExchange::HttpExchange(QNetworkAccessManager& network, NetworkAddressPolicy policy, QObject* parent)
    : QObject(parent), network_(network), policy_(policy) {}

void HttpExchange::send(const OutgoingHttpRequest& outgoing, Completion done) {
    if (!policy_.allows(outgoing.url)) {
        QTimer::singleShot(0, this, [done] { done(HttpOutcome{HttpOutcome::Kind::refused, 0, {}}); });
        return;
    }
    QNetworkReply* reply = network_.sendCustomRequest(makeRequest(outgoing), outgoing.method, outgoing.body);
    auto verdict = std::make_shared<ReplyVerdict>();
    auto stop = [reply, verdict](HttpOutcome::Kind kind) {
        if (!verdict->stoppedAs) verdict->stoppedAs = kind;
        reply->abort();
    };
    const bool credentials = carriesCredentials(outgoing);
    const QUrl origin = outgoing.url;
    connect(reply, &QNetworkReply::redirected, reply, [this, reply, stop, credentials, origin](const QUrl& target) {
        if (!policy_.allows(target) || (credentials && !sameOrigin(origin, target))) {
            stop(HttpOutcome::Kind::refused);
            return;
        }
        emit reply->redirectAllowed();
    });
    const qint64 cap = outgoing.maximumReplyBytes;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, cap] {
        bool known = false;
        qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > cap) stop(HttpOutcome::Kind::tooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [stop, cap](qint64 received, qint64) {
        if (received > cap) stop(HttpOutcome::Kind::tooLarge);
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [stop] { stop(HttpOutcome::Kind::transportError); });
    deadline->start(outgoing.timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, verdict, cap, done] {
        reply->deleteLater();
        HttpOutcome outcome;
        QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (verdict->stoppedAs) {
            outcome.kind = *verdict->stoppedAs;
        } else if (!status.isValid() || endedWithoutAnswer(*reply, status.toInt())) {
            outcome.kind = HttpOutcome::Kind::transportError;
        } else {
            outcome.body = reply->read(cap + 1);
            if (outcome.body.size() > cap) {
                outcome.kind = HttpOutcome::Kind::tooLarge;
            } else if (brokeOff(*reply, outcome.body.size()) || bodyEncoding(*reply) == BodyEncoding::unknown) {
                outcome.kind = HttpOutcome::Kind::transportError;
            } else {
                outcome.kind = HttpOutcome::Kind::answered;
                outcome.status = status.toInt();
            }
            if (outcome.kind != HttpOutcome::Kind::answered) outcome.body.clear();
        }
        if (outcome.kind == HttpOutcome::Kind::answered && bodyEncoding(*reply) == BodyEncoding::compressed) {
            finishInflating(std::move(outcome), cap, done);
            return;
        }
        done(outcome);
    });
}

void HttpExchange::finishInflating(HttpOutcome answer, qint64 cap, Completion done) {
    // The result comes back through a watcher this exchange owns: once the exchange is gone, an
    // inflation still running is left to end on its own and its result is dropped.
    auto promise = std::make_shared<QPromise<HttpOutcome>>();
    auto* watcher = new QFutureWatcher<HttpOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future().resultCount() > 0 ? watcher->result() : HttpOutcome{});
    });
    watcher->setFuture(promise->future());
    promise->start();
    background_work::start([promise, answer = std::move(answer), cap]() mutable {
        promise->addResult(inflated(std::move(answer), cap));
        promise->finish();
    });
}

}  // namespace sorvane
