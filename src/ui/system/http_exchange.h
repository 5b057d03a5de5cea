// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One HTTP request and its answer over Qt Network, with the rules every client here follows:
// addresses checked by the address policy (redirects too), certificate checks left on, a time-out,
// a cap on the answer's size (also once a compressed answer is inflated, which is done on a background
// thread), and never an answer from a local cache.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

#include "ui/system/network_address_policy.h"

namespace sorvane {

struct OutgoingHttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 10000;
    qint64 maximumReplyBytes = 1024 * 1024;

    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append({name, value}); }
};

struct HttpOutcome {
    enum class Kind {
        answered,        // an HTTP status arrived; see `status`
        transportError,  // no connection, TLS failure, time-out, an answer cut off before its end
        refused,         // the address or a redirect target is not allowed
        tooLarge         // the answer exceeded the size cap
    };
    Kind kind = Kind::transportError;
    int status = 0;
    QByteArray body;

    bool succeeded() const { return kind == Kind::answered && status >= 200 && status <= 299; }
};

class HttpExchange : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const HttpOutcome&)>;

    HttpExchange(QNetworkAccessManager& network, NetworkAddressPolicy policy, QObject* parent = nullptr);

    // Sends the request; `done` runs once on this object's thread, never from inside `send`.
    void send(const OutgoingHttpRequest& outgoing, Completion done);
    const NetworkAddressPolicy& policy() const { return policy_; }

private:
    // Inflates `answer`'s body on a background thread and hands it to `done` on this object's thread.
    void finishInflating(HttpOutcome answer, qint64 cap, Completion done);

    QNetworkAccessManager& network_;
    NetworkAddressPolicy policy_;
};

}  // namespace sorvane
