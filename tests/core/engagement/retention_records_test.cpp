// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/engagement/retention_event.h"
#include "core/engagement/retention_state_v1.h"

namespace sorvane {
namespace {

// Checks that retention states and events survive the trip through JSON, what decoding saves from
// a damaged record, how the backlog of events is trimmed and how dates and day keys turn into each
// other. sampleState() fills a record and sampleJson() parses its encoding into a tree, which the
// tests damage in one place or another before they hand it back to decode(). Events are made
// through RetentionEvent::make, which cuts their time down to the hour. Dates are read from text
// that must be valid, because the parse result is dereferenced without a check.
support::Date utc(const char* text) {
    return *parseIsoDateTime(text);
}

// The stored time is the start of the hour, so an event made for 10:30 carries 10:00. Tests about
// age limits therefore use whole hours.
RetentionEvent event(RetentionEventKind kind, const char* when) {
    return RetentionEvent::make(kind, DistributionChannel::direct, RetentionExperimentVariant::guidedActivationA, {},
                                utc(when), BundleInfo{}, LocalCalendar("UTC"));
}

// The values set here differ from those of a fresh state where they can, so a member lost on the
// way through JSON shows up in a plain comparison. The activation date stays unset on purpose: one
// test checks that its key is then left out.
RetentionStateV1 sampleState() {
    RetentionStateV1 state = RetentionStateV1::fresh(utc("2026-03-01T10:00:00Z"), support::Uuid());
    state.firstSignalAt = utc("2026-03-01T10:05:00Z");
    state.dailySignalSeconds["2026-03-01"] = 420.5;
    state.valueDays = {"2026-03-01"};
    state.analyticsConsent = AnalyticsConsent::disabled;
    state.consentPromptSuppressed = true;
    state.dismissedNudges = {RetentionNudge::tryTuning};
    state.featuresUsed = {RetentionFeature::genre};
    state.nudgeImpressions = {utc("2026-03-01T11:00:00Z")};
    state.preConsentEvents = {event(RetentionEventKind::firstLaunch, "2026-03-01T10:00:00Z"),
                              event(RetentionEventKind::routeStart, "2026-03-01T10:30:00Z")};
    return state;
}

// Each call gives a new tree, so a test can erase or overwrite members without affecting the next
// case.
nlohmann::json sampleJson() {
    return nlohmann::json::parse(sampleState().encode());
}

TEST(RetentionStateTest, FreshStateDrawsItsArmFromTheSeedsFirstByte) {
    support::Uuid::Bytes even{}, odd{};
    // Both bytes have the top bit set and differ only in the lowest one, so it is odd against even
    // that picks the arm: 0x80 gives A and 0x81 gives B. A split by size at 0x80 would put both in
    // the same arm.
    odd[0] = 0x81;
    even[0] = 0x80;
    EXPECT_EQ(RetentionStateV1::fresh({}, support::Uuid(even)).experimentVariant,
              RetentionExperimentVariant::guidedActivationA);
    EXPECT_EQ(RetentionStateV1::fresh({}, support::Uuid(odd)).experimentVariant,
              RetentionExperimentVariant::guidedActivationB);
}

TEST(RetentionStateTest, EncodesAndDecodesEveryField) {
    RetentionStateV1 state = sampleState();
    RetentionStateV1Decoded decoded = RetentionStateV1::decode(state.encode());
    ASSERT_TRUE(decoded.state);
    // This flag is the sign that elements were lost while the record as a whole was still
    // readable, so a clean round trip must leave it off.
    EXPECT_FALSE(decoded.droppedElements);
    EXPECT_EQ(*decoded.state, state);
    nlohmann::json json = nlohmann::json::parse(state.encode());
    // An unset optional date is left out of the JSON, not written as null.
    EXPECT_FALSE(json.contains("activatedAt"));
    EXPECT_EQ(json["firstLaunchAt"], "2026-03-01T10:00:00Z");
}

TEST(RetentionStateTest, AMissingOrMistypedRequiredMemberMakesTheRecordUnreadableButKeepsTheAnswer) {
    // One number, one date and one collection, so that none of these kinds quietly falls back to a
    // default when it is absent.
    for (const char* member : {"routeStartFailureCount", "firstLaunchAt", "valueDays"}) {
        nlohmann::json json = sampleJson();
        json.erase(member);
        RetentionStateV1Decoded decoded = RetentionStateV1::decode(json.dump());
        EXPECT_FALSE(decoded.state) << member;
        // The consent answer is read separately from the full record, so it survives even when no
        // state can be built. Otherwise a damaged record would lose the user's refusal.
        EXPECT_EQ(decoded.readableConsent, AnalyticsConsent::disabled) << member;
        EXPECT_TRUE(decoded.readableConsentPromptSuppressed) << member;
    }
    nlohmann::json wrongType = sampleJson();
    wrongType["guidedSetupCompleted"] = "yes";
    EXPECT_FALSE(RetentionStateV1::decode(wrongType.dump()).state);
    // Text that is cut off and is not valid JSON gives an empty state as well; no exception
    // reaches the caller.
    EXPECT_FALSE(RetentionStateV1::decode("{\"version\":1").state);
}

TEST(RetentionStateTest, AnUnreadableElementIsDroppedAndTheRestOfTheRecordKept) {
    nlohmann::json json = sampleJson();
    // The four changes each spoil one element in a different way: an unknown name, a wrong type,
    // an unknown kind inside an object and a date that cannot be read. Elements, unlike required
    // members, are given up one at a time.
    json["dismissedNudges"].push_back("notANudge");
    json["featuresUsed"].push_back(7);
    // The first event is the one spoiled, so the route start behind it must move up to index 0.
    json["preConsentEvents"][0]["kind"] = "futureKind";
    json["nudgeImpressions"].push_back("yesterday");
    RetentionStateV1Decoded decoded = RetentionStateV1::decode(json.dump());
    ASSERT_TRUE(decoded.state);
    EXPECT_TRUE(decoded.droppedElements);
    EXPECT_EQ(decoded.state->analyticsConsent, AnalyticsConsent::disabled);
    EXPECT_EQ(decoded.state->dismissedNudges, std::set<RetentionNudge>{RetentionNudge::tryTuning});
    EXPECT_EQ(decoded.state->featuresUsed, std::set<RetentionFeature>{RetentionFeature::genre});
    ASSERT_EQ(decoded.state->preConsentEvents.size(), 1u);
    EXPECT_EQ(decoded.state->preConsentEvents[0].kind, RetentionEventKind::routeStart);
    EXPECT_EQ(decoded.state->nudgeImpressions.size(), 1u);
}

TEST(RetentionStateTest, OptionalMembersMayBeNullAndUnknownMembersAreIgnored) {
    nlohmann::json json = sampleJson();
    json["firstSignalAt"] = nullptr;
    json["somethingNew"] = {1, 2};
    // Another version number does not stop the record from being read.
    json["version"] = 7;
    // The repeated day collapses in the set. That is not a loss, so the dropped flag has to stay
    // off.
    json["valueDays"] = {"2026-03-01", "2026-03-01"};
    RetentionStateV1Decoded decoded = RetentionStateV1::decode(json.dump());
    ASSERT_TRUE(decoded.state);
    EXPECT_FALSE(decoded.droppedElements);
    EXPECT_FALSE(decoded.state->firstSignalAt);
    EXPECT_EQ(decoded.state->valueDays.size(), 1u);
}

TEST(RetentionStateTest, BacklogKeepsTheLastHundredEventsOfTheLastSevenDays) {
    RetentionStateV1 state = RetentionStateV1::fresh({}, support::Uuid());
    support::Date now = utc("2026-03-10T12:00:00Z");
    // The two old events are put in directly, so nothing is trimmed until the append below. The
    // limit is 3 March at 12:00: this event is an hour too old, the next lies exactly on it.
    state.preConsentEvents.push_back(event(RetentionEventKind::firstLaunch, "2026-03-03T11:00:00Z"));
    state.preConsentEvents.push_back(event(RetentionEventKind::routeCreated, "2026-03-03T12:00:00Z"));
    state.appendPreConsentEvent(event(RetentionEventKind::routeStart, "2026-03-10T12:00:00Z"), now);
    ASSERT_EQ(state.preConsentEvents.size(), 2u) << "an event exactly seven days old is kept";
    EXPECT_EQ(state.preConsentEvents[0].kind, RetentionEventKind::routeCreated);
    EXPECT_EQ(state.preConsentEvents[1].kind, RetentionEventKind::routeStart);

    // Two events are already there, so 100 more make 102 and the two oldest have to leave from the
    // front. What remains is of the kind added here, which the check on the first element
    // confirms.
    for (int i = 0; i < 100; ++i)
        state.appendPreConsentEvent(event(RetentionEventKind::featureUsed, "2026-03-10T12:00:00Z"), now);
    EXPECT_EQ(state.preConsentEvents.size(), 100u);
    EXPECT_EQ(state.preConsentEvents.front().kind, RetentionEventKind::featureUsed);
}

TEST(RetentionEventTest, IsStampedToTheUtcHourAndKeyedByTheLocalDay) {
    // The time is cut down, not rounded: a tenth of a second before 14:00 still gives 13:00, and a
    // time already on the hour stays as it is.
    RetentionEvent late = event(RetentionEventKind::firstLaunch, "2026-03-01T13:59:59.9Z");
    EXPECT_EQ(isoDateTime(late.occurredAt), "2026-03-01T13:00:00Z");
    EXPECT_EQ(isoDateTime(event(RetentionEventKind::firstLaunch, "2026-03-01T13:00:00Z").occurredAt),
              "2026-03-01T13:00:00Z");

    // 00:10 on 2 March in India (UTC+5:30) is 18:40 UTC on 1 March.
    RetentionEvent india = RetentionEvent::make(
        RetentionEventKind::firstLaunch, DistributionChannel::appStore, RetentionExperimentVariant::guidedActivationB,
        {}, utc("2026-03-01T18:40:00Z"), BundleInfo{}, LocalCalendar("Asia/Kolkata"));
    EXPECT_EQ(india.localDay, "2026-03-02");
    EXPECT_EQ(isoDateTime(india.occurredAt), "2026-03-01T18:00:00Z");
    // The written channel name is all lower case and so differs from the spelling of the
    // enumerator.
    EXPECT_EQ(india.channel, "appstore");
    // A default BundleInfo carries no version of its own here, and both fields then read "dev".
    EXPECT_EQ(india.appVersion, "dev");
    EXPECT_EQ(india.build, "dev");
}

TEST(RetentionEventTest, WritesOnlyTheNineRequiredMembersWithoutDetailsAndReadsItBack) {
    RetentionEvent plain = event(RetentionEventKind::firstLaunch, "2026-03-01T13:00:00Z");
    // The ordered tree is written out and parsed again because reading takes the plain JSON type;
    // that also takes the event through real text.
    nlohmann::ordered_json json = plain.toJson();
    EXPECT_EQ(json.size(), 9u);
    EXPECT_EQ(RetentionEvent::fromJson(nlohmann::json::parse(json.dump())), plain);

    RetentionEvent detailed = plain;
    // A detail set to false still counts as set. If the writer left out false values, the event
    // read back would hold an empty optional and the comparison would fail.
    detailed.details.enabled = false;
    detailed.details.destination = RetentionDestination::playerDeck;
    EXPECT_EQ(RetentionEvent::fromJson(nlohmann::json::parse(detailed.toJson().dump())), detailed);
}

TEST(DayKeyTest, FormatsAndParsesDayKeys) {
    LocalCalendar utcCalendar("UTC");
    EXPECT_EQ(dayKey(utc("2026-03-05T10:00:00Z"), utcCalendar), "2026-03-05");
    // The year keeps four digits, with a leading zero where needed.
    EXPECT_EQ(dayKey(utc("0987-11-05T10:00:00Z"), utcCalendar), "0987-11-05");
    // Reading is looser than writing: single digits are accepted, and so is the empty piece
    // between two hyphens. The number of parts is strict, so two or four of them give no date.
    EXPECT_EQ(dateFromDayKey("2024-5-1", utcCalendar), utc("2024-05-01T00:00:00Z"));
    EXPECT_EQ(dateFromDayKey("2024--05-01", utcCalendar), utc("2024-05-01T00:00:00Z"));
    EXPECT_FALSE(dateFromDayKey("2024-05", utcCalendar));
    EXPECT_FALSE(dateFromDayKey("2024-05-01-02", utcCalendar));
}

// The calendar is kept between calls: answers mixed in any order, and through copies, are those of a
// fresh calendar, across a change to summer time.
TEST(DayKeyTest, AKeptCalendarAnswersAsAFreshOneInAnyOrder) {
    LocalCalendar kept("Europe/Berlin");
    // The instants sit on either side of local midnight in Berlin. In winter, at UTC+1, the new
    // day starts at 23:00 UTC; after the change on 29 March it starts at 22:00 UTC. The list then
    // jumps to October and back to 1999, so an answer remembered from the previous instant would
    // be wrong for the next.
    const char* instants[] = {"2026-03-28T22:59:59Z", "2026-03-28T23:00:00Z", "2026-03-29T21:59:59Z",
                              "2026-03-29T22:00:00Z", "2026-10-24T22:00:00Z", "1999-12-31T23:00:00Z"};
    for (const char* instant : instants) {
        SCOPED_TRACE(instant);
        const std::string key = dayKey(utc(instant), LocalCalendar("Europe/Berlin"));
        EXPECT_EQ(dayKey(utc(instant), kept), key);
        EXPECT_EQ(dateFromDayKey(key, kept), dateFromDayKey(key, LocalCalendar("Europe/Berlin")));
        // Copied after the original has been used, so whatever the calendar remembers by then goes
        // into the copy as well.
        LocalCalendar copy = kept;
        EXPECT_EQ(dayKey(utc(instant), copy), key);
    }
    // Both midnights together show the short day: 29 March runs from 23:00 UTC to 22:00 UTC, only
    // 23 hours.
    EXPECT_EQ(dateFromDayKey("2026-03-29", kept), utc("2026-03-28T23:00:00Z"));
    EXPECT_EQ(dateFromDayKey("2026-03-30", kept), utc("2026-03-29T22:00:00Z"));
}

}  // namespace
}  // namespace sorvane
