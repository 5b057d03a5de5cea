// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/lyrics_service_client.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include "event_loop_wait.h"
#include "support/loopback_http_server.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;
using testing::LoopbackHttpServer;

// Sends HTTP requests from the lyrics client to a loopback server and checks the address, the
// fallback order and what counts as a failed reply. A text look-up asks /api/get first and turns
// to /api/search when that gives no usable text; fetchBody sends one given request and hands back
// its raw body. Both helpers wait on a flag that the callback sets, so a failure too has to reach
// the callback.
class LyricsServiceClientTest : public ::testing::Test {
protected:
    // The last option lets plain HTTP through for a loopback address; with false, the test
    // server's address would be refused.
    LyricsServiceClient::Options loopbackOptions(int timeoutMs = 5000) { return {server.baseUrl(), timeoutMs, true}; }

    std::optional<std::string> fetchText(LyricsServiceClient& client, const TrackQuery& query) {
        bool finished = false;
        std::optional<std::string> text;
        client.fetchLyricsText(query, [&](std::optional<std::string> answer) {
            text = std::move(answer);
            finished = true;
        });
        EXPECT_TRUE(testing::waitUntil([&] { return finished; }));
        return text;
    }

    // Tries the exact match alone, with no search after it, so a refused reply shows as nullopt.
    // The client must have a usable base address, or there is no request to send.
    std::optional<QByteArray> fetchBody(LyricsServiceClient& client, const TrackQuery& query) {
        bool finished = false;
        std::optional<QByteArray> body;
        client.fetchBody(*client.exactMatchRequest(query), [&](std::optional<QByteArray> answer) {
            body = std::move(answer);
            finished = true;
        });
        EXPECT_TRUE(testing::waitUntil([&] { return finished; }));
        return body;
    }

    LoopbackHttpServer server;
    QNetworkAccessManager network;
};

TEST_F(LyricsServiceClientTest, exactMatchRequestCarriesEncodedValuesAndTheUserAgent) {
    server.setHandler([](const LoopbackHttpRequest&) {
        return LoopbackHttpResponse::json(R"({"syncedLyrics":"[00:01.00]hi","plainLyrics":"hi"})");
    });
    LyricsServiceClient client(network, loopbackOptions());
    // A raw & would start a new parameter and a raw + may be read as a space, so they travel as
    // %26 and %2B. The accented letter goes as its UTF-8 bytes, %C3%A9, and 215.5 seconds is
    // rounded to 216. Of the two texts in the reply the synced one wins.
    EXPECT_EQ(fetchText(client, {"Me + You & I", "Ren\u00e9e", "A=B", 215.5}), "[00:01.00]hi");
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target,
              "/api/get?track_name=Me%20%2B%20You%20%26%20I&artist_name=Ren%C3%A9e&album_name=A%3DB&duration=216");
    EXPECT_EQ(request.header("user-agent"), "Zephra/1.0 (per-app sound desk)");
}

TEST_F(LyricsServiceClientTest, failedExactMatchFallsBackToTheSearch) {
    // The first two replies carry lyrics, so the status alone must rule them out; the others fail
    // by their body or by being a redirect.
    const std::vector<LoopbackHttpResponse> exactMatchReplies = {
        LoopbackHttpResponse::json(R"({"syncedLyrics":"x"})", 404),
        LoopbackHttpResponse::json(R"({"syncedLyrics":"x"})", 500),
        LoopbackHttpResponse::json("<html>busy</html>"),
        LoopbackHttpResponse::json(R"({"syncedLyrics":"","plainLyrics":null})"),
        LoopbackHttpResponse::redirect("http://127.0.0.1:1/elsewhere"),
    };
    for (const LoopbackHttpResponse& exactMatch : exactMatchReplies) {
        SCOPED_TRACE(std::to_string(exactMatch.status) + " " + exactMatch.body.toStdString());
        server.setHandler([&exactMatch](const LoopbackHttpRequest& request) {
            if (request.path() == "/api/get") return exactMatch;
            // The hit runs 205 s against the 200 s asked for and is still accepted.
            return LoopbackHttpResponse::json(R"([{"duration":205,"plainLyrics":"found by search"}])");
        });
        LyricsServiceClient client(network, loopbackOptions());
        EXPECT_EQ(fetchText(client, {"Song", "Band", "Album", 200}), "found by search");
        EXPECT_EQ(server.requests().back().target, "/api/search?q=Song%20Band");
    }
}

TEST_F(LyricsServiceClientTest, refusesAddressesThatAreNotHttps) {
    server.setHandler([](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json(R"({"plainLyrics":"x"})"); });
    LyricsServiceClient plainHttp(network, {server.baseUrl(), 5000, false});
    EXPECT_FALSE(plainHttp.hasUsableBaseUrl());
    EXPECT_EQ(plainHttp.exactMatchRequest({"Song"}), std::nullopt);
    EXPECT_EQ(fetchText(plainHttp, {"Song"}), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());

    // The loopback exception does not extend to other hosts or schemes: these stay refused
    // although the flag is true.
    EXPECT_FALSE(LyricsServiceClient(network, {QUrl("http://example.org/"), 5000, true}).hasUsableBaseUrl());
    EXPECT_FALSE(LyricsServiceClient(network, {QUrl("ftp://example.org/"), 5000, true}).hasUsableBaseUrl());
    const LyricsServiceClient https(network, {QUrl("https://lyrics.example.org/base/"), 5000, false});
    ASSERT_TRUE(https.exactMatchRequest({"Song"}));
    // The base path is kept in front of api/get, and fields left out of the query give no
    // parameters.
    EXPECT_EQ(https.exactMatchRequest({"Song"})->url.toString(QUrl::FullyEncoded),
              "https://lyrics.example.org/base/api/get?track_name=Song");
}

TEST_F(LyricsServiceClientTest, oversizedSlowOrMissingRepliesGiveNothing) {
    // Well-formed JSON whose text alone is 10 bytes over the limit, so size is the reason to
    // refuse it.
    const QByteArray huge =
        "{\"plainLyrics\":\"" + QByteArray(LyricsServiceClient::maximumReplyBytes + 10, 'a') + "\"}";
    server.setHandler([&huge](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json(huge); });
    // The short limit matters for the silent server below, where the client gives up when the 300
    // ms run out.
    LyricsServiceClient client(network, loopbackOptions(300));
    EXPECT_EQ(fetchBody(client, {"Song"}), std::nullopt);

    server.setHandler([](const LoopbackHttpRequest&) {
        LoopbackHttpResponse silent;
        silent.neverAnswer = true;
        return silent;
    });
    EXPECT_EQ(fetchBody(client, {"Song"}), std::nullopt);

    LyricsServiceClient closedPort(network, {QUrl("http://127.0.0.1:1/"), 300, true});
    EXPECT_EQ(fetchText(closedPort, {"Song"}), std::nullopt);
}

TEST_F(LyricsServiceClientTest, eachReplyReachesOnlyItsOwnRequest) {
    server.setHandler([](const LoopbackHttpRequest& request) {
        const bool slow = request.target.contains("slow");
        LoopbackHttpResponse response = LoopbackHttpResponse::json(slow ? "slow body" : "fast body");
        response.delayMs = slow ? 300 : 0;
        return response;
    });
    LyricsServiceClient client(network, loopbackOptions());
    std::vector<std::string> order;
    // The slow request is sent first but its reply is held for 300 ms, so both are open together
    // and the answers come in the other order. The title captured with each callback shows whose
    // body it got.
    for (const char* title : {"slow", "fast"}) {
        client.fetchBody(*client.exactMatchRequest({title}), [&order, title](std::optional<QByteArray> body) {
            order.push_back(std::string(title) + "=" + (body ? body->toStdString() : "none"));
        });
    }
    ASSERT_TRUE(testing::waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast=fast body", "slow=slow body"}));
}

}  // namespace
}  // namespace sorvane
