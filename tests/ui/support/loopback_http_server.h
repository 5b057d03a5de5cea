// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients: it records every request and
// answers each with what a test's handler returns (status, headers, body, a delay, or no answer).
// It runs on the thread that creates it, so tests spin that thread's event loop while a client waits.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace sorvane::testing {

struct LoopbackHttpRequest {
    QByteArray method;
    QByteArray target;                     // path and query as sent, e.g. "/api/get?track=a%2Bb"
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    QByteArray path() const;
    QByteArray header(const QByteArray& lowerCaseName) const { return headers.value(lowerCaseName); }
};

struct LoopbackHttpResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;                   // answer only after this long
    bool neverAnswer = false;          // keep the connection open and silent
    qsizetype cutAfterBodyBytes = -1;  // when set, close after this much of the declared body

    static LoopbackHttpResponse json(const QByteArray& body, int status = 200);
    static LoopbackHttpResponse redirect(const QByteArray& location, int status = 301);
};

class LoopbackHttpServer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<LoopbackHttpResponse(const LoopbackHttpRequest&)>;

    // Listens on an ephemeral port of 127.0.0.1; every request gets 404 until a handler is set.
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    bool isListening() const { return server_.isListening(); }
    // "http://127.0.0.1:<port>/".
    QUrl baseUrl() const;
    QUrl url(const QString& pathAndQuery) const;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    const QList<LoopbackHttpRequest>& requests() const { return requests_; }

private:
    void acceptConnection();
    void answer(class QTcpSocket* socket, const LoopbackHttpRequest& request);

    QTcpServer server_;
    Handler handler_;
    QList<LoopbackHttpRequest> requests_;
};

}  // namespace sorvane::testing
