// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/lyrics_service_client.h"

#include <QNetworkAccessManager>

#include "core/lyrics/lyrics_service_protocol.h"

namespace sorvane {

// Fetches the lyrics text of a track with up to two requests in sequence: an exact match first,
// then a search if that yields no text. Both requests are built from the same base address and
// sent through one exchange, whose address policy is fixed here at construction. Failures of any
// kind become an empty optional, so callers can't tell a network error from a track without
// lyrics. If no request can be built, the callback runs before the fetch call returns.
LyricsServiceClient::LyricsServiceClient(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      exchange_(network, options_.allowLoopbackHttpForTesting ? NetworkAddressPolicy::allowingLoopbackHttpForTests()
                                                              : NetworkAddressPolicy::httpsOnly()) {}

// Besides passing the exchange's policy, the base address must carry no user name or password; one
// like user:pw@host is refused.
bool LyricsServiceClient::hasUsableBaseUrl() const {
    return options_.baseUrl.userInfo().isEmpty() && exchange_.policy().allows(options_.baseUrl);
}

std::optional<OutgoingHttpRequest> LyricsServiceClient::exactMatchRequest(const TrackQuery& query) const {
    return request(LyricsServiceProtocol::exactMatchPath, LyricsServiceProtocol::exactMatchQuery(query));
}

std::optional<OutgoingHttpRequest> LyricsServiceClient::searchRequest(const TrackQuery& query) const {
    return request(LyricsServiceProtocol::searchPath, LyricsServiceProtocol::searchQuery(query));
}

// Returns nothing when the base address is refused or the finished URL is invalid; callers treat
// that as a step without a result.
std::optional<OutgoingHttpRequest> LyricsServiceClient::request(std::string_view path,
                                                                const std::string& encodedQuery) const {
    if (!hasUsableBaseUrl()) return std::nullopt;
    QUrl url = options_.baseUrl;
    // Drops trailing slashes before the endpoint path is appended: a base path of "/api/" becomes
    // "/api", and a lone "/" becomes empty.
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/'))) basePath.chop(1);
    url.setPath(basePath + QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())));
    // The query is already percent-encoded. Strict mode makes malformed input invalidate the URL
    // instead of being repaired, which the validity check below then catches.
    url.setQuery(QString::fromLatin1(encodedQuery.data(), static_cast<qsizetype>(encodedQuery.size())),
                 QUrl::StrictMode);
    url.setFragment(QString());
    if (!url.isValid()) return std::nullopt;
    OutgoingHttpRequest request;
    request.url = url;
    request.addHeader("User-Agent", QByteArray(LyricsServiceProtocol::userAgent.data(),
                                               static_cast<qsizetype>(LyricsServiceProtocol::userAgent.size())));
    request.timeoutMs = options_.timeoutMs;
    request.maximumReplyBytes = maximumReplyBytes;
    return request;
}

// Only an answer with status 200 passes its body on; any other status, such as 404, counts the
// same as no answer.
void LyricsServiceClient::fetchBody(const OutgoingHttpRequest& request, BodyCallback done) {
    exchange_.send(request, [done = std::move(done)](const HttpOutcome& outcome) {
        if (outcome.kind == HttpOutcome::Kind::answered && outcome.status == 200) {
            done(outcome.body);
        } else {
            done(std::nullopt);
        }
    });
}

void LyricsServiceClient::fetchLyricsText(const TrackQuery& query, TextCallback done) {
    const std::optional<OutgoingHttpRequest> exactMatch = exactMatchRequest(query);
    if (!exactMatch) {
        search(query, std::move(done));
        return;
    }
    // The query is captured by value because the caller's reference may be gone when the reply
    // comes. The lambda is mutable so that the callback can be moved out, either to deliver the
    // text or to hand it to the search.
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
    const std::optional<OutgoingHttpRequest> request = searchRequest(query);
    if (!request) {
        done(std::nullopt);
        return;
    }
    // Keeps just the duration from the query, since choosing among the results needs nothing else
    // from it.
    fetchBody(*request, [duration = query.duration, done = std::move(done)](std::optional<QByteArray> body) {
        if (!body) {
            done(std::nullopt);
            return;
        }
        done(LyricsServiceProtocol::pickSearchResult(std::string_view(body->constData(), body->size()), duration));
    });
}

}  // namespace sorvane
