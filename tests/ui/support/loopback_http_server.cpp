// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/loopback_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace sorvane::testing {
namespace {

// Codes not listed get the placeholder "Status"; the number still goes out unchanged.
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Parses one request from the front of `buffer` once its head and body have arrived.
std::optional<LoopbackHttpRequest> takeRequest(QByteArray& buffer) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // An incomplete request leaves the buffer as it is, so the next call parses it again from the
    // start with more bytes.
    if (headEnd < 0) return std::nullopt;
    // Splitting at the line feed leaves a carriage return at the end of the lines, which trimmed()
    // removes below.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    LoopbackHttpRequest request;
    // value() gives an empty array for a missing part, so a malformed request line yields an empty
    // method or target rather than an index out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        // A repeated header keeps its last value, since insert() replaces the earlier one.
        request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A request without Content-Length counts as having an empty body, because the missing header
    // converts to 0.
    const qsizetype bodyLength = request.header("content-length").toLongLong();
    // Skips the four bytes of the blank line. For "GET / HTTP/1.1", "Host: a" and a blank line,
    // headEnd is 23 and the body starts at 27.
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < bodyLength) return std::nullopt;
    request.body = buffer.mid(bodyStart, bodyLength);
    buffer.remove(0, bodyStart + bodyLength);
    return request;
}

QByteArray serialise(const LoopbackHttpResponse& response) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    // The declared length is that of the whole body even when the response is cut. With a body of
    // 10 bytes and a cut after 4, the client is promised 10, receives 4 and then sees the
    // connection close.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + (response.cutAfterBodyBytes < 0 ? response.body : response.body.left(response.cutAfterBodyBytes));
}

}  // namespace

QByteArray LoopbackHttpRequest::path() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

LoopbackHttpResponse LoopbackHttpResponse::json(const QByteArray& body, int status) {
    // The values follow the field order of LoopbackHttpResponse: no delay, an answer is sent, and
    // -1 leaves the body uncut.
    return {status, {{"Content-Type", "application/json"}}, body, 0, false, -1};
}

LoopbackHttpResponse LoopbackHttpResponse::redirect(const QByteArray& location, int status) {
    return {status, {{"Location", location}}, {}, 0, false, -1};
}

LoopbackHttpServer::LoopbackHttpServer() {
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptConnection);
    // Port 0 lets the system choose a free port, which baseUrl() then reads back.
    server_.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    server_.close();
}

QUrl LoopbackHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const {
    return baseUrl().resolved(QUrl(pathAndQuery));
}

void LoopbackHttpServer::acceptConnection() {
    // One newConnection signal can stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // As a child of this object, a socket that never disconnects is still freed with the
        // server.
        socket->setParent(this);
        // Each connection has its own buffer, kept alive by the lambda, because a request may
        // arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (auto request = takeRequest(*buffer)) {
                // Recorded before the handler runs, so a handler that looks at requests() already
                // finds the current request there.
                requests_.append(*request);
                answer(socket, *request);
            }
        });
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const LoopbackHttpRequest& request) {
    const LoopbackHttpResponse response =
        handler_ ? handler_(request) : LoopbackHttpResponse{404, {}, "not found", 0, false, -1};
    if (response.neverAnswer) return;
    const QByteArray bytes = serialise(response);
    // With the socket as context, the timer does nothing if the client has gone and the socket was
    // deleted during the delay. disconnectFromHost() closes only after the pending bytes are
    // written.
    QTimer::singleShot(response.delayMs, socket, [socket, bytes] {
        socket->write(bytes);
        socket->disconnectFromHost();
    });
}

}  // namespace sorvane::testing
