// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/analytics_queue.h"

#include <gtest/gtest.h>

#include "core/engagement/analytics_wire_protocol.h"

namespace sorvane {
namespace {

// Everything but the time is fixed, yet two events made for the same time are still distinct. The
// removal and size-limit tests depend on that.
RetentionEvent eventAt(support::Date when) {
    return RetentionEvent::make(RetentionEventKind::featureUsed, DistributionChannel::direct,
                                RetentionExperimentVariant::guidedActivationA, {}, when, BundleInfo{},
                                LocalCalendar("UTC"));
}

const support::Date now = support::Date::fromUnixSeconds(1'800'000'000);  // on the hour

TEST(AnalyticsQueueTest, KeepsThirtyDaysAndTheNewestFiveHundred) {
    // 2592000 seconds are 30 days. An event exactly that old stays, one an hour older goes, and
    // one dated an hour ahead is kept. The age limit applies even when nothing is appended.
    std::vector<RetentionEvent> stored{eventAt(now.adding(-2592000)), eventAt(now.adding(-2592000 - 3600)),
                                       eventAt(now.adding(3600))};
    std::vector<RetentionEvent> kept = AnalyticsQueue::appending(stored, {}, now);
    EXPECT_EQ(kept, (std::vector<RetentionEvent>{stored[0], stored[2]}));

    // With 501 events of equal time, position decides: the front one is dropped and the new one
    // stays at the back.
    std::vector<RetentionEvent> full;
    for (int i = 0; i < 500; ++i) full.push_back(eventAt(now));
    RetentionEvent newest = eventAt(now);
    kept = AnalyticsQueue::appending(full, {newest}, now);
    ASSERT_EQ(kept.size(), 500u);
    EXPECT_EQ(kept.front(), full[1]);
    EXPECT_EQ(kept.back(), newest);
}

TEST(AnalyticsQueueTest, RemovesAcceptedEventsByIdentity) {
    // The three events share one time, so removing only the middle one shows that matching does
    // not go by date.
    std::vector<RetentionEvent> queue{eventAt(now), eventAt(now), eventAt(now)};
    EXPECT_EQ(AnalyticsQueue::removing(queue, {queue[1]}), (std::vector<RetentionEvent>{queue[0], queue[2]}));
}

// The delay is 2 to the power of the attempt. The loop caps the attempt first, so attempts 8 and 9
// both give 256. Without that cap, attempt 20 stops at 300 seconds, and a negative attempt counts
// as 0 and gives 1.
TEST(AnalyticsQueueTest, BacksOffExponentiallyUpToTheCap) {
    std::vector<double> delays;
    for (int attempt = 1; attempt <= 9; ++attempt) {
        delays.push_back(AnalyticsQueue::retryDelaySeconds(std::min(attempt, AnalyticsQueue::maximumRetryAttempt)));
    }
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 256, 256}));
    EXPECT_EQ(AnalyticsQueue::retryDelaySeconds(20), 300);
    EXPECT_EQ(AnalyticsQueue::retryDelaySeconds(-3), 1);
}

TEST(AnalyticsQueueTest, ReadsEventByEventAndReportsDamage) {
    std::vector<RetentionEvent> queue{eventAt(now), eventAt(now)};
    nlohmann::json json = nlohmann::json::parse(AnalyticsQueue::encode(queue));
    // The text is still valid JSON, but the first event cannot be read; the second must survive
    // it.
    json[0]["kind"] = "unknownKind";
    AnalyticsQueue::Decoded decoded = AnalyticsQueue::decode(json.dump());
    EXPECT_TRUE(decoded.damaged);
    EXPECT_EQ(decoded.events, std::vector<RetentionEvent>{queue[1]});
    // Text that cannot be parsed at all is reported as damage and does not throw.
    EXPECT_TRUE(AnalyticsQueue::decode("{").damaged);
    EXPECT_FALSE(AnalyticsQueue::decode(AnalyticsQueue::encode(queue)).damaged);
}

// A bad byte, an out-of-range number or a cut-off end in the file costs only the event holding it.
TEST(AnalyticsQueueTest, ABadByteOrACutOffEndCostsOnlyTheEventHoldingIt) {
    const std::vector<RetentionEvent> queue{eventAt(now), eventAt(now), eventAt(now)};
    const std::string whole = AnalyticsQueue::encode(queue);
    // Adding 2 skips the closing brace and the comma, so second and third index the opening brace
    // of their events. This relies on the encoder writing no spaces between events.
    const std::size_t second = whole.find("},{") + 2;
    const std::size_t third = whole.find("},{", second) + 2;
    // Points at the letter i inside the key "kind" of the second event, past the quote and the k.
    const std::size_t inSecond = whole.find("\"kind\"", second) + 2;
    struct Case {
        const char* label;
        std::string text;
        std::vector<RetentionEvent> events;
    };
    // The offsets choose what is hit: third - 1 is the comma before the third event, and second -
    // 2 is the brace closing the first. 1e400 is beyond the range of a double. The extra quote
    // swaps what is inside and outside strings, so reading must find its place again at the third
    // event. Cutting at third - 1 leaves two whole events but no closing bracket, which still
    // counts as damage.
    const Case cases[] = {
        {"an invalid UTF-8 byte",
         whole.substr(0, inSecond) + "\xFF" + whole.substr(inSecond + 1),
         {queue[0], queue[2]}},
        {"a number out of range",
         whole.substr(0, second) + "{\"occurredAt\":1e400}" + whole.substr(third - 1),
         {queue[0], queue[2]}},
        {"cut off in the last event", whole.substr(0, third + 20), {queue[0], queue[1]}},
        {"cut off where an event ends", whole.substr(0, third - 1), {queue[0], queue[1]}},
        {"a bad byte on a key's quote", "[{\xFF" + whole.substr(3), {queue[1], queue[2]}},
        {"a quote inside an event", whole.substr(0, inSecond) + "\"" + whole.substr(inSecond), {queue[0], queue[2]}},
        {"a bad byte on the bracket between events",
         whole.substr(0, second - 2) + "\xFF" + whole.substr(second - 1),
         {queue[1], queue[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const AnalyticsQueue::Decoded decoded = AnalyticsQueue::decode(c.text);
        EXPECT_TRUE(decoded.damaged);
        EXPECT_EQ(decoded.events, c.events);
    }
}

TEST(AnalyticsWireProtocolTest, CredentialsRoundTripWithUpperCaseIdentifiers) {
    // The quote in the token checks that encoding escapes it, and the lower-case identifier must
    // come out in upper case.
    AnalyticsCredentials credentials{*support::Uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e"), "tok\"en"};
    std::string encoded = credentials.encode();
    EXPECT_NE(encoded.find("0F8FAD5B-D9CB-469F-A165-70867728950E"), std::string::npos);
    EXPECT_EQ(AnalyticsCredentials::decode(encoded), credentials);
    // Lower-case identifiers are accepted on reading, and the unknown key x is ignored.
    EXPECT_EQ(
        AnalyticsCredentials::decode(R"({"installationID":"0f8fad5b-d9cb-469f-a165-70867728950e","token":"t","x":1})")
            ->token,
        "t");
    // A missing token, a missing or malformed identifier and text that is not JSON each give an
    // empty result.
    for (const char* bad : {R"({"installationID":"0f8fad5b-d9cb-469f-a165-70867728950e"})", R"({"token":"t"})",
                            R"({"installationID":"nope","token":"t"})", "not json"}) {
        EXPECT_FALSE(AnalyticsCredentials::decode(bad)) << bad;
    }
    // The batch body writes the identifier in the same upper-case form as the stored credentials.
    nlohmann::json batch =
        nlohmann::json::parse(AnalyticsWireProtocol::batchBody(credentials.installationID, {eventAt(now)}));
    EXPECT_EQ(batch["installationID"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(batch["events"].size(), 1u);
}

}  // namespace
}  // namespace sorvane
