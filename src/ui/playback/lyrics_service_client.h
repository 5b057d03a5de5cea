// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client of the online lyrics service: an exact-match request by title, artist, album and
// length, then a free-text search, over Qt Network. https only with certificate checks, a time
// limit and a reply-size cap per request; every failure gives no text.
#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

#include "core/lyrics/track_query.h"
#include "ui/system/http_exchange.h"

namespace sorvane {

class LyricsServiceClient final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* defaultBaseUrl = "https://lrclib.net";
    static constexpr int defaultTimeoutMs = 10'000;
    static constexpr qint64 maximumReplyBytes = 2 * 1024 * 1024;

    struct Options {
        QUrl baseUrl = QUrl(QString::fromLatin1(defaultBaseUrl));
        int timeoutMs = defaultTimeoutMs;
        // Tests only: also accept plain http to a loopback address. The application never sets it.
        bool allowLoopbackHttpForTesting = false;
    };

    using BodyCallback = std::function<void(std::optional<QByteArray>)>;
    using TextCallback = std::function<void(std::optional<std::string>)>;

    LyricsServiceClient(QNetworkAccessManager& network, Options options, QObject* parent = nullptr);

    // The base address is https (or loopback http when allowed for tests) with a host.
    bool hasUsableBaseUrl() const;
    // None when the base address is not usable.
    std::optional<OutgoingHttpRequest> exactMatchRequest(const TrackQuery& query) const;
    std::optional<OutgoingHttpRequest> searchRequest(const TrackQuery& query) const;

    // Calls `done` once on this thread: the body of a 200 reply, or none on a transport error,
    // time-out, other status or a body larger than maximumReplyBytes.
    void fetchBody(const OutgoingHttpRequest& request, BodyCallback done);
    // The exact-match text, else the text chosen from the search reply; none when neither has one.
    void fetchLyricsText(const TrackQuery& query, TextCallback done);

private:
    std::optional<OutgoingHttpRequest> request(std::string_view path, const std::string& encodedQuery) const;
    void search(const TrackQuery& query, TextCallback done);

    Options options_;
    HttpExchange exchange_;
};

}  // namespace sorvane
