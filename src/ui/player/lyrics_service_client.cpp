/*
 * Fetches the lyrics text for a track over HTTP and hands it, or nothing, to a callback. The
 * exact-match lookup goes first, and the search follows when that request can't be built, fails or
 * yields no text. Both share one step that builds the request from the base URL and one that
 * downloads the body under a size and time limit. Results normally arrive later from the event
 * loop, but when no request can be built the callback runs before fetchLyricsText returns.
 */
#include "ui/player/lyrics_service_client.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

#include "core/lyrics/lyrics_service_protocol.h"

namespace sorvane {
namespace {

// Recognises the name localhost or a literal loopback IP address. Other host names are not
// resolved: they parse to a null address and count as not loopback.
bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

LyricsServiceClient::LyricsServiceClient(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent), network_(network), options_(std::move(options)) {}

bool LyricsServiceClient::hasUsableBaseUrl() const {
    const QUrl& base = options_.baseUrl;
    // A base URL that carries a user name or password is refused, as is one without a host.
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty()) return false;
    if (base.scheme() == QLatin1String("https")) return true;
    // Plain http needs both the option and a loopback host; neither is enough alone.
    return options_.allowLoopbackHttpForTesting && base.scheme() == QLatin1String("http") &&
           isLoopbackHost(base.host());
}

std::optional<QNetworkRequest> LyricsServiceClient::exactMatchRequest(const TrackQuery& query) const {
    return request(LyricsServiceProtocol::exactMatchPath, LyricsServiceProtocol::exactMatchQuery(query));
}

std::optional<QNetworkRequest> LyricsServiceClient::searchRequest(const TrackQuery& query) const {
    return request(LyricsServiceProtocol::searchPath, LyricsServiceProtocol::searchQuery(query));
}

std::optional<QNetworkRequest> LyricsServiceClient::request(std::string_view path,
                                                            const std::string& encodedQuery) const {
    if (!hasUsableBaseUrl()) return std::nullopt;
    QUrl url = options_.baseUrl;
    // Trailing slashes are dropped before the path is appended, so bases ending in /api and /api/
    // give the same request.
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/'))) basePath.chop(1);
    url.setPath(basePath + QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())));
    // The query is already percent-encoded. Strict mode makes a malformed one invalidate the URL,
    // which the check below catches, where the tolerant mode would try to repair it.
    url.setQuery(QString::fromLatin1(encodedQuery.data(), static_cast<qsizetype>(encodedQuery.size())),
                 QUrl::StrictMode);
    url.setFragment(QString());
    if (!url.isValid()) return std::nullopt;
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", QByteArray(LyricsServiceProtocol::userAgent.data(),
                                                  static_cast<qsizetype>(LyricsServiceProtocol::userAgent.size())));
    // This timeout starts again whenever data moves, so a slow trickle could outlast it; fetchBody
    // adds a limit on the total time.
    request.setTransferTimeout(options_.timeoutMs);
    return request;
}

void LyricsServiceClient::fetchBody(const QNetworkRequest& request, BodyCallback done) {
    QNetworkReply* reply = network_.get(request);
    // Set when the reply is cut short (too large or too slow), so its partial body is never used.
    auto cutShort = std::make_shared<bool>(false);
    // The flag is set before the abort because aborting emits finished, whose handler reads it.
    auto abort = [reply, cutShort] {
        *cutShort = true;
        reply->abort();
    };
    // The reply is the timer's context, so a reply deleted earlier cancels the timer.
    QTimer::singleShot(options_.timeoutMs, reply, abort);
    // The total is the announced size, or -1 when unknown. Checking it stops a large reply early,
    // and the received count covers the unannounced ones.
    connect(reply, &QNetworkReply::downloadProgress, reply, [abort](qint64 received, qint64 total) {
        if (received > maximumReplyBytes || total > maximumReplyBytes) abort();
    });
    // Deletion waits for the event loop, so the next handler can still read the reply. That
    // handler is tied to the client instead: once the client is gone the callback is dropped, but
    // the reply is still freed.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, this, [reply, cutShort, done = std::move(done)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*cutShort || reply->error() != QNetworkReply::NoError || status != 200) {
            done(std::nullopt);
            return;
        }
        done(reply->readAll());
    });
}

void LyricsServiceClient::fetchLyricsText(const TrackQuery& query, TextCallback done) {
    const std::optional<QNetworkRequest> exactMatch = exactMatchRequest(query);
    if (!exactMatch) {
        search(query, std::move(done));
        return;
    }
    // The query is copied because the reply arrives after this call returns. The lambda is mutable
    // so that the callback can be moved on to the search.
    fetchBody(*exactMatch, [this, query, done = std::move(done)](std::optional<QByteArray> body) mutable {
        if (body) {
            if (std::optional<std::string> text =
                    LyricsServiceProtocol::parseExactMatchReply(std::string_view(body->constData(), body->size()))) {
                done(std::move(text));
                return;
            }
        }
        search(query, std::move(done));
    });
}

void LyricsServiceClient::search(const TrackQuery& query, TextCallback done) {
    const std::optional<QNetworkRequest> request = searchRequest(query);
    if (!request) {
        done(std::nullopt);
        return;
    }
    // Only the duration is kept from the query, since picking among the search results needs
    // nothing else from it.
    fetchBody(*request, [duration = query.duration, done = std::move(done)](std::optional<QByteArray> body) {
        if (!body) {
            done(std::nullopt);
            return;
        }
        done(LyricsServiceProtocol::pickSearchResult(std::string_view(body->constData(), body->size()), duration));
    });
}

}  // namespace sorvane
