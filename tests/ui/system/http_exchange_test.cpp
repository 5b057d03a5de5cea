// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/http_exchange.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <optional>

#include "support/loopback_http_server.h"
#include "support/private_session_bus.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;
using testing::LoopbackHttpServer;
using Kind = HttpOutcome::Kind;

class HttpExchangeTest : public ::testing::Test {
protected:
    HttpOutcome exchange(OutgoingHttpRequest outgoing) {
        std::optional<HttpOutcome> outcome;
        outgoing.timeoutMs = 2000;
        http.send(outgoing, [&](const HttpOutcome& answer) { outcome = answer; });
        EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(HttpOutcome{});
    }
    OutgoingHttpRequest get(const QUrl& url, bool withToken) {
        OutgoingHttpRequest outgoing;
        outgoing.url = url;
        if (withToken) outgoing.addHeader("Authorization", "Bearer secret");
        return outgoing;
    }

    LoopbackHttpServer server;
    LoopbackHttpServer elsewhere;  // another origin: the same host on another port
    QNetworkAccessManager network;
    HttpExchange http{network, NetworkAddressPolicy::allowingLoopbackHttpForTests()};
};

TEST_F(HttpExchangeTest, AnAnswerCutOffBeforeItsEndIsATransportError) {
    LoopbackHttpResponse cut = LoopbackHttpResponse::json("{\"shortVersion\":\"9.9\"}");
    cut.cutAfterBodyBytes = 5;
    server.setHandler([&](const LoopbackHttpRequest& request) {
        return request.path() == "/cut" ? cut : LoopbackHttpResponse::json("{}");
    });
    const HttpOutcome broken = exchange(get(server.url("/cut"), false));
    EXPECT_EQ(broken.kind, Kind::transportError);
    EXPECT_FALSE(broken.succeeded());
    EXPECT_TRUE(broken.body.isEmpty());

    const HttpOutcome whole = exchange(get(server.url("/whole"), false));
    EXPECT_EQ(whole.kind, Kind::answered);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, "{}");
}

// A token goes only where it was sent: a redirect to any other origin is refused, even one the
// address policy allows (so the same-origin rule alone decides), while a redirect without a token
// is followed.
TEST_F(HttpExchangeTest, ARedirectCarryingATokenToAnotherOriginIsRefused) {
    elsewhere.setHandler([](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json("{\"leaked\":1}"); });
    const QByteArray otherOrigin = elsewhere.url("/collect").toEncoded();
    server.setHandler([&](const LoopbackHttpRequest& request) {
        if (request.path() == "/same") return LoopbackHttpResponse::json("{\"same\":1}");
        if (request.path() == "/to-same") return LoopbackHttpResponse::redirect(server.url("/same").toEncoded(), 307);
        if (request.path() == "/to-https") return LoopbackHttpResponse::redirect("https://collector.example/c", 307);
        return LoopbackHttpResponse::redirect(otherOrigin, 307);
    });
    struct Case {
        const char* path;
        bool withToken;
        Kind kind;
    };
    const Case cases[] = {
        {"/to-other", true, Kind::refused},
        {"/to-https", true, Kind::refused},
        {"/to-other", false, Kind::answered},
        {"/to-same", true, Kind::answered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.withToken ? " with a token" : " without a token"));
        EXPECT_EQ(exchange(get(server.url(c.path), c.withToken)).kind, c.kind);
    }
    for (const LoopbackHttpRequest& request : elsewhere.requests()) {
        EXPECT_TRUE(request.header("authorization").isEmpty());
    }
    EXPECT_EQ(elsewhere.requests().size(), 1);
}

// A server that redirects in a circle never answered: the exchange ends as a transport failure, not
// as an answer with whatever status the last hop carried.
TEST_F(HttpExchangeTest, ARedirectLoopIsATransportError) {
    server.setHandler([&](const LoopbackHttpRequest& request) {
        if (request.path() == "/a") return LoopbackHttpResponse::redirect(server.url("/b").toEncoded(), 302);
        return LoopbackHttpResponse::redirect(server.url("/a").toEncoded(), 302);
    });
    for (const bool withToken : {false, true}) {
        SCOPED_TRACE(withToken ? "with a token" : "without a token");
        const HttpOutcome looped = exchange(get(server.url("/a"), withToken));
        EXPECT_EQ(looped.kind, Kind::transportError);
        EXPECT_EQ(looped.status, 0);
        EXPECT_FALSE(looped.succeeded());
    }
}

}  // namespace
}  // namespace sorvane
