// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/http_exchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <zlib.h>

#include "support/loopback_http_server.h"
#include "support/private_session_bus.h"
#include "ui/system/background_work.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;
using testing::LoopbackHttpServer;
using Kind = HttpOutcome::Kind;

// `data` compressed as one gzip member (or, with `zlibHeader`, as a zlib stream).
QByteArray compressed(const QByteArray& data, bool zlibHeader = false) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, zlibHeader ? 15 : 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

LoopbackHttpResponse encodedAnswer(const QByteArray& encoding, const QByteArray& body) {
    LoopbackHttpResponse answer = LoopbackHttpResponse::json(body);
    answer.headers.append({"Content-Encoding", encoding});
    return answer;
}

// Keeps every background thread busy until released, so work handed to them waits in the queue.
class HeldBackgroundWork {
public:
    HeldBackgroundWork() : threads_(background_work::pool().maxThreadCount()) {
        background_work::pool().setMaxThreadCount(1);
        background_work::start([this] {
            started_.release();
            released_.acquire();
        });
        started_.acquire();
    }
    ~HeldBackgroundWork() {
        release();
        background_work::pool().waitForDone();
        background_work::pool().setMaxThreadCount(threads_);
    }
    HeldBackgroundWork(const HeldBackgroundWork&) = delete;
    HeldBackgroundWork& operator=(const HeldBackgroundWork&) = delete;

    void release() {
        if (!releasedOnce_) released_.release();
        releasedOnce_ = true;
    }

private:
    int threads_;
    QSemaphore started_;
    QSemaphore released_;
    bool releasedOnce_ = false;
};

// Spins the event loop until an event posted now has been handled.
bool windowThreadRunsOn() {
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    return testing::PrivateSessionBus::processEventsUntil([&] { return handled; });
}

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

// A compressed answer is inflated to the same size cap as any answer; what cannot be inflated, or
// comes in an encoding that was not asked for, is no answer.
TEST_F(HttpExchangeTest, ACompressedAnswerIsInflatedWithinTheSizeCap) {
    constexpr qint64 cap = 64 * 1024;
    const QByteArray json = "{\"shortVersion\":\"9.9\"}";
    const QByteArray atCap = "\"" + QByteArray(cap - 2, 'a') + "\"";
    const QByteArray zipped = compressed(json);
    struct Case {
        const char* name;
        LoopbackHttpResponse response;
        Kind kind;
        QByteArray body;
    };
    const Case cases[] = {
        {"plain", LoopbackHttpResponse::json(json), Kind::answered, json},
        {"gzip", encodedAnswer("gzip", zipped), Kind::answered, json},
        {"x-gzip, two members", encodedAnswer("x-gzip", zipped + compressed("[]")), Kind::answered, json + "[]"},
        {"deflate (zlib)", encodedAnswer("deflate", compressed(json, true)), Kind::answered, json},
        {"gzip to exactly the cap", encodedAnswer("gzip", compressed(atCap)), Kind::answered, atCap},
        {"gzip to a byte over the cap", encodedAnswer("gzip", compressed(atCap + " ")), Kind::tooLarge, {}},
        {"gzip bomb", encodedAnswer("gzip", compressed(QByteArray(16 * cap, ' '))), Kind::tooLarge, {}},
        {"gzip cut short", encodedAnswer("gzip", zipped.left(zipped.size() - 4)), Kind::transportError, {}},
        {"gzip with trailing bytes", encodedAnswer("gzip", zipped + "xx"), Kind::transportError, {}},
        {"not gzip", encodedAnswer("gzip", json), Kind::transportError, {}},
        {"an encoding not asked for", encodedAnswer("br", zipped), Kind::transportError, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const LoopbackHttpRequest&) { return c.response; });
        OutgoingHttpRequest outgoing = get(server.url("/feed"), false);
        outgoing.maximumReplyBytes = cap;
        const HttpOutcome outcome = exchange(outgoing);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.body, c.body);
        EXPECT_EQ(server.requests().constLast().header("accept-encoding"), "gzip");
    }
}

// A large answer is inflated off the window's thread: the reply has arrived and the window's events
// go on being handled while the inflation waits for a background thread; the answer comes once it
// has run, still held to the cap.
TEST_F(HttpExchangeTest, InflatingAnAnswerNeverHoldsUpTheWindowsThread) {
    server.setHandler([](const LoopbackHttpRequest&) {
        return encodedAnswer("gzip", compressed(QByteArray(32 * 1024 * 1024, '\0')));
    });
    bool arrived = false;
    QObject::connect(&network, &QNetworkAccessManager::finished, [&] { arrived = true; });
    HeldBackgroundWork busy;
    std::optional<HttpOutcome> outcome;
    OutgoingHttpRequest outgoing = get(server.url("/bomb"), false);
    outgoing.timeoutMs = 10000;
    http.send(outgoing, [&](const HttpOutcome& answer) { outcome = answer; });

    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return arrived; }));
    EXPECT_FALSE(outcome.has_value()) << "inflated on the window's thread";
    ASSERT_TRUE(windowThreadRunsOn());
    EXPECT_FALSE(outcome.has_value());

    busy.release();
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind, Kind::tooLarge);
    EXPECT_TRUE(outcome->body.isEmpty());
}

// An inflation that ends after its exchange is gone is dropped: its completion never runs.
TEST_F(HttpExchangeTest, AnInflationThatEndsAfterItsExchangeIsGoneIsDropped) {
    server.setHandler([](const LoopbackHttpRequest&) { return encodedAnswer("gzip", compressed("{}")); });
    bool arrived = false;
    QObject::connect(&network, &QNetworkAccessManager::finished, [&] { arrived = true; });
    auto exchange = std::make_unique<HttpExchange>(network, NetworkAddressPolicy::allowingLoopbackHttpForTests());
    bool completed = false;
    {
        HeldBackgroundWork busy;
        exchange->send(get(server.url("/late"), false), [&](const HttpOutcome&) { completed = true; });
        ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return arrived; }));
        ASSERT_FALSE(completed);
        exchange.reset();
    }
    ASSERT_TRUE(windowThreadRunsOn());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace sorvane
