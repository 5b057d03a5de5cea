// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/update_checker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include "core/updates/update_feed.h"
#include "support/loopback_http_server.h"
#include "support/private_session_bus.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;
using testing::LoopbackHttpServer;
using Status = UpdateChecker::Status;

// Builds a minimal valid feed around one version. `extra` is pasted in unescaped just before the
// closing brace, so it has to be empty or start with a comma and hold whole JSON members:
// `,"bundleVersion":"57"` adds a build to the two fixed fields.
QByteArray feed(const char* shortVersion, const char* extra = "") {
    return QByteArray("{\"shortVersion\":\"") + shortVersion +
           "\",\"downloadURL\":\"https://downloads.example/zephra.tar.gz\"" + extra + "}";
}

// Each test gets its own server, network manager and defaults, while all checkers made within one
// test share them. A test keeps its checker in a local, so the checker is gone before the network
// and defaults it was built with.
class UpdateCheckerTest : public ::testing::Test {
protected:
    // The feed time-out is one only a hang reaches, unless a case waits for it on purpose.
    std::unique_ptr<UpdateChecker> makeChecker(std::optional<std::string> feedURL, const char* build = "56",
                                               int feedTimeoutMs = 30000) {
        // The running app is always 2.0, build 56 unless a case says otherwise; every "newer" or
        // "older" expectation below is measured against that pair.
        BundleInfo bundle;
        bundle.shortVersion = "2.0";
        bundle.bundleVersion = build;
        bundle.updateFeedURL = std::move(feedURL);
        auto checker = std::make_unique<UpdateChecker>(network, defaults, bundle,
                                                       NetworkAddressPolicy::allowingLoopbackHttpForTests());
        checker->setFeedTimeoutForTests(feedTimeoutMs);
        return checker;
    }
    std::unique_ptr<UpdateChecker> checkerServing(QByteArray body, int status = 200) {
        // The body and status are captured by value because the handler runs long after this call
        // has returned. A later call replaces the handler for every checker of the test, as they
        // share one server.
        server.setHandler(
            [body, status](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json(body, status); });
        return makeChecker(server.url(QStringLiteral("/feed.json")).toString().toStdString());
    }
    // Waits for the check to end. Only a check that never ends reaches the bound (past the feed
    // time-out), not a loaded machine.
    static bool finishes(UpdateChecker& checker) {
        // Events must be processed here, since the reply arrives through this thread's event loop.
        // A checker that is not checking returns true at once, so call this only after a check has
        // already set its status.
        QDeadlineTimer hang(60000);
        while (checker.status() == Status::checking && !hang.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // The status is read again instead of the deadline, so a check that ends in the very last
        // round still counts as finished.
        return checker.status() != Status::checking;
    }
    // Lets events run for a fixed time, giving something that must not happen the chance to
    // happen. Passing time is the only condition, so the result is ignored.
    static void settle(int milliseconds = 300) {
        QElapsedTimer timer;
        timer.start();
        testing::PrivateSessionBus::processEventsUntil([&] { return timer.elapsed() > milliseconds; });
    }

    LoopbackHttpServer server;
    QNetworkAccessManager network;
    support::UserDefaults defaults;
};

TEST_F(UpdateCheckerTest, WithoutAFeedAddressOnlyAUserCheckFailsAndNothingIsSent) {
    // Both a missing address and a plain http one on a host that is not loopback count as no
    // usable feed, although the test policy admits loopback http.
    for (std::optional<std::string> address :
         {std::optional<std::string>(), std::optional<std::string>("http://updates.example/feed")}) {
        auto checker = makeChecker(address);
        checker->checkOnLaunch();
        settle(50);
        EXPECT_EQ(checker->status(), Status::idle);
        checker->checkNow();
        // No events are processed between the call and this line, so the failure has to be set
        // within checkNow() itself.
        EXPECT_EQ(checker->status(), Status::failed);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateCheckerTest, AUserCheckEndsInAClearStatusForEveryFeed) {
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        Status expected;
    };
    // A build in the feed outranks the version: 9.9 with build 56 is up to date, 2.0 with build 57
    // is an update. The download address only matters once the feed is newer, so the same http
    // address fails 3.0 but leaves 1.0 merely up to date.
    const Case cases[] = {
        {"newer", feed("2.1"), 200, Status::updateAvailable},
        {"newer build, same version", feed("2.0", ",\"bundleVersion\":\"57\""), 200, Status::updateAvailable},
        {"same build, higher version", feed("9.9", ",\"bundleVersion\":\"56\""), 200, Status::upToDate},
        {"older", feed("1.9"), 200, Status::upToDate},
        {"newer, http download", "{\"shortVersion\":\"3.0\",\"downloadURL\":\"http://downloads.example/z\"}", 200,
         Status::failed},
        {"newer, download not an address", "{\"shortVersion\":\"3.0\",\"downloadURL\":\"zephra.tar.gz\"}", 200,
         Status::failed},
        {"older, http download", "{\"shortVersion\":\"1.0\",\"downloadURL\":\"http://downloads.example/z\"}", 200,
         Status::upToDate},
        {"not JSON", "<html>maintenance</html>", 200, Status::failed},
        {"build as number", feed("2.1", ",\"bundleVersion\":57"), 200, Status::failed},
        {"server error", feed("2.1"), 503, Status::failed},
        {"version 2.x", feed("2.x"), 200, Status::updateAvailable},
        {"empty version", feed(""), 200, Status::upToDate},
        {"huge version", feed("999999999999999999999"), 200, Status::updateAvailable},
    };
    for (const Case& c : cases) {
        auto checker = checkerServing(c.body, c.status);
        checker->checkNow();
        EXPECT_EQ(checker->status(), Status::checking) << c.name;
        ASSERT_TRUE(finishes(*checker)) << c.name;
        EXPECT_EQ(checker->status(), c.expected) << c.name;
        EXPECT_EQ(checker->hasAvailableUpdate(), c.expected == Status::updateAvailable) << c.name;
    }
}

TEST_F(UpdateCheckerTest, AnOfferedUpdateKeepsOnlyHttpsAddressesAndRecentHighlights) {
    // The history lists 2.1 before 2.2 and pads one highlight with spaces; the offer must come out
    // newest first and trimmed. The http release notes address is dropped without costing the
    // offer itself.
    auto checker = checkerServing(feed("2.2", ",\"releaseNotesURL\":\"http://notes.example/\",\"history\":["
                                              "{\"shortVersion\":\"2.1\",\"highlights\":[\"older\"]},"
                                              "{\"shortVersion\":\"2.2\",\"highlights\":[\" newest \"]}]"));
    checker->checkNow();
    ASSERT_TRUE(finishes(*checker));
    ASSERT_TRUE(checker->availableUpdate());
    EXPECT_EQ(checker->availableUpdate()->downloadURL, "https://downloads.example/zephra.tar.gz");
    EXPECT_FALSE(checker->availableUpdate()->releaseNotesURL);
    EXPECT_EQ(checker->availableUpdate()->highlights, (std::vector<std::string>{"newest", "older"}));
    EXPECT_TRUE(server.requests().at(0).header("authorization").isEmpty());
}

// The offer shows the six newest highlights of the versions since the running one; a later check
// that finds nothing newer takes the offer back.
TEST_F(UpdateCheckerTest, AnOfferShowsSixHighlightsAndGoesWhenNothingIsNewer) {
    QByteArray history = ",\"history\":[";
    // Eight versions, 2.2 to 2.9, go in oldest first with one highlight each, so a limit of six
    // must drop 2.2 and 2.3. The single arg() call fills both %1 places.
    for (int minor = 2; minor <= 9; ++minor) {
        if (minor > 2) history += ",";
        history += QStringLiteral("{\"shortVersion\":\"2.%1\",\"highlights\":[\"in 2.%1\"]}").arg(minor).toUtf8();
    }
    history += "]";
    QByteArray served = feed("2.9", history.constData());
    // Captured by reference so that reassigning `served` below changes what the same checker is
    // told next.
    server.setHandler([&served](const LoopbackHttpRequest&) { return LoopbackHttpResponse::json(served); });
    auto checker = makeChecker(server.url(QStringLiteral("/feed.json")).toString().toStdString());
    checker->checkNow();
    ASSERT_TRUE(finishes(*checker));
    ASSERT_TRUE(checker->availableUpdate());
    EXPECT_EQ(checker->availableUpdate()->highlights,
              (std::vector<std::string>{"in 2.9", "in 2.8", "in 2.7", "in 2.6", "in 2.5", "in 2.4"}));

    served = feed("2.0");
    for (const bool userInitiated : {false, true}) {
        SCOPED_TRACE(userInitiated ? "a user's check" : "an automatic check");
        // The first round's check takes the offer back, so each round puts it up again before
        // checking.
        checker->present(AppUpdate{"2.9", "https://downloads.example/zephra.tar.gz", std::nullopt, {}});
        ASSERT_TRUE(checker->hasAvailableUpdate());
        const auto before = server.requests().size();
        userInitiated ? checker->checkNow() : checker->checkOnLaunch();
        // Waits for a new request as well as the missing offer, which ties the withdrawal to this
        // round's check.
        ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil(
            [&] { return server.requests().size() > before && !checker->hasAvailableUpdate(); }));
        EXPECT_FALSE(checker->availableUpdate());
    }
    EXPECT_EQ(checker->status(), Status::upToDate);
}

TEST_F(UpdateCheckerTest, OversizedSilentAndRedirectedFeedsFail) {
    // A valid feed padded past the cap: read whole, it would offer 2.1.
    QByteArray huge(4 * UpdateFeed::maximumBytes, ' ');
    huge.prepend(feed("2.1"));
    const std::pair<const char*, LoopbackHttpResponse> answers[] = {
        {"oversized", LoopbackHttpResponse::json(huge)},
        {"silent",
         [] {
             LoopbackHttpResponse silent;
             silent.neverAnswer = true;
             return silent;
         }()},
        {"redirected", LoopbackHttpResponse::redirect("http://updates.example/feed.json")},
    };
    for (const auto& [label, answer] : answers) {
        SCOPED_TRACE(label);
        server.setHandler([response = answer](const LoopbackHttpRequest&) { return response; });
        // Nothing but the feed time-out can end the silent case, hence 400 ms here instead of the
        // default 30 seconds.
        auto checker = makeChecker(server.url(QStringLiteral("/feed.json")).toString().toStdString(), "56", 400);
        checker->checkNow();
        EXPECT_TRUE(finishes(*checker));
        EXPECT_EQ(checker->status(), Status::failed);
        EXPECT_FALSE(checker->hasAvailableUpdate());
    }
}

TEST_F(UpdateCheckerTest, TheLastStartedCheckWinsOverASlowerEarlierOne) {
    int served = 0;
    server.setHandler([&served](const LoopbackHttpRequest&) {
        LoopbackHttpResponse response = LoopbackHttpResponse::json(++served == 1 ? feed("2.1") : feed("1.0"));
        // Only the first answer, the one offering 2.1, is held back, so it would arrive after the
        // second check's 1.0.
        if (served == 1) response.delayMs = 250;
        return response;
    });
    auto checker = makeChecker(server.url(QStringLiteral("/feed.json")).toString().toStdString());
    checker->checkOnLaunch();
    // The launch check's request is the first served (the slow one) however the machine orders connections.
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return served == 1; }));
    checker->checkNow();
    ASSERT_TRUE(finishes(*checker));
    // Outlasts the 250 ms delay, so a late 2.1 that still counted would show up in the checks
    // below.
    settle(500);
    EXPECT_EQ(served, 2);
    EXPECT_EQ(checker->status(), Status::upToDate);
    EXPECT_FALSE(checker->hasAvailableUpdate());
}

TEST_F(UpdateCheckerTest, AnAutomaticCheckHonoursTheSkippedVersionAndRunsOncePerLaunch) {
    auto checker = checkerServing(feed("2.1"));
    checker->present(AppUpdate{"2.0.5", "https://downloads.example/a", std::nullopt, {}});
    // Skipping 2.1 also clears the offer on show, even though that one is for 2.0.5.
    checker->skip(AppUpdate{"2.1", "https://downloads.example/b", std::nullopt, {}});
    EXPECT_FALSE(checker->hasAvailableUpdate());
    // Serves as a marker: an automatic check that ignored the skip would replace 2.0.5 with 2.1.
    checker->present(AppUpdate{"2.0.5", "https://downloads.example/a", std::nullopt, {}});
    checker->checkOnLaunch();
    checker->checkOnLaunch();
    ASSERT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return !server.requests().isEmpty(); }));
    // The wait above ends at the first request; this leaves time for its answer, and for a second
    // request if the repeated launch check sent one.
    settle();
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(checker->availableUpdate()->shortVersion, "2.0.5");

    // A user's check disregards the skip and offers 2.1 after all.
    checker->checkNow();
    ASSERT_TRUE(finishes(*checker));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(checker->availableUpdate()->shortVersion, "2.1");

    checker->acknowledgeOpened();
    checker->present(AppUpdate{"2.1", "https://downloads.example/b", std::nullopt, {}});
    EXPECT_FALSE(checker->hasAvailableUpdate());
    // The offer and the status are separate: the offer is gone once opened, and presenting 2.1
    // again does not revive it, yet the status keeps the last check's result.
    EXPECT_EQ(checker->status(), Status::updateAvailable);
}

}  // namespace
}  // namespace sorvane
