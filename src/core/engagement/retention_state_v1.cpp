// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/retention_state_v1.h"

#include <algorithm>

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

using support::Json;
using support::JsonError;
using support::OrderedJson;

// Turns the engagement record into JSON text and back, and keeps its backlog bounded. encode
// writes the members in one fixed order under the same keys that readState looks up, so a member
// added to one must be added to the other. Reading is strict for single members and forgiving
// inside collections: a bad array element or daily entry is dropped and flagged, while a missing
// or malformed required member throws JsonError. decode catches that error, gives up the record
// and tries to save the consent answer and the prompt suppression alone.
support::Date requireIsoDate(const Json& object, std::string_view key) {
    std::optional<support::Date> date = parseIsoDateTime(support::requireString(object, key));
    if (!date) throw JsonError(std::string(key) + ": not an ISO-8601 date-time");
    return *date;
}

// An absent date is normal and gives no value, but a date that is present and malformed throws,
// which costs the whole record.
std::optional<support::Date> optionalIsoDate(const Json& object, std::string_view key) {
    if (!support::presentKey(object, key)) return std::nullopt;
    return requireIsoDate(object, key);
}

// No date means no key at all, the form optionalIsoDate reads back as no value.
void putOptionalIsoDate(OrderedJson& json, const char* key, const std::optional<support::Date>& date) {
    if (date) json[key] = isoDateTime(*date);
}

template <class E>
OrderedJson rawValueArray(const std::set<E>& values) {
    OrderedJson array = OrderedJson::array();
    // A set iterates in sorted order, so equal sets give equal arrays.
    for (E value : values) array.push_back(std::string(rawValue(value)));
    return array;
}

// Reads an array element by element; an element `read` refuses is dropped and noted.
template <class Read>
void eachElement(const Json& object, std::string_view key, bool& dropped, Read read) {
    // requireArray runs outside the try block: a missing or non-array member throws to the caller
    // and fails the record, unlike a bad element.
    for (const Json& element : support::requireArray(object, key)) {
        try {
            read(element);
        } catch (const JsonError&) {
            // The flag is set here but never cleared, so one variable can gather drops across
            // several members.
            dropped = true;
        }
    }
}

template <class E>
std::set<E> rawValueSet(const Json& object, std::string_view key, bool& dropped) {
    std::set<E> values;
    // Repeated values collapse in the set without counting as dropped.
    eachElement(object, key, dropped,
                [&](const Json& element) { values.insert(support::asRawValue<E>(element, key)); });
    return values;
}

std::set<std::string> stringSet(const Json& object, std::string_view key, bool& dropped) {
    std::set<std::string> values;
    eachElement(object, key, dropped, [&](const Json& element) { values.insert(support::asString(element, key)); });
    return values;
}

RetentionStateV1 readState(const Json& json, bool& dropped) {
    support::requireObject(json, "engagement record");
    RetentionStateV1 state;
    state.version = support::requireInt64(json, "version");
    state.firstLaunchAt = requireIsoDate(json, "firstLaunchAt");
    state.legacyOnboardingMigrated = support::requireBool(json, "legacyOnboardingMigrated");
    state.guidedSetupCompleted = support::requireBool(json, "guidedSetupCompleted");
    state.activationChecklistVisible = support::requireBool(json, "activationChecklistVisible");
    state.firstSignalAt = optionalIsoDate(json, "firstSignalAt");
    state.activatedAt = optionalIsoDate(json, "activatedAt");
    state.cumulativeSignalSeconds = support::requireDouble(json, "cumulativeSignalSeconds");
    state.configurationChanged = support::requireBool(json, "configurationChanged");
    const Json& daily = support::requireObject(support::requireKey(json, "dailySignalSeconds"), "dailySignalSeconds");
    for (const auto& [day, seconds] : daily.items()) {
        try {
            // The right side is evaluated first, so a value that is not a number throws before
            // operator[] can insert a zero entry for that day.
            state.dailySignalSeconds[day] = support::asDouble(seconds, "dailySignalSeconds");
        } catch (const JsonError&) {
            dropped = true;
        }
    }
    state.valueDays = stringSet(json, "valueDays", dropped);
    state.appRouteValueDays = stringSet(json, "appRouteValueDays", dropped);
    state.playerValueDays = stringSet(json, "playerValueDays", dropped);
    state.localTunedSeconds = support::requireDouble(json, "localTunedSeconds");
    state.lastRestoredRouteCount = support::requireInt64(json, "lastRestoredRouteCount");
    state.lastValueAt = optionalIsoDate(json, "lastValueAt");
    state.analyticsConsent = support::requireRawValue<AnalyticsConsent>(json, "analyticsConsent");
    state.consentPromptSuppressed = support::requireBool(json, "consentPromptSuppressed");
    // Array order is kept, so a backlog stored oldest first stays that way. The age and count
    // limits are not applied here but at the next append.
    eachElement(json, "preConsentEvents", dropped,
                [&](const Json& element) { state.preConsentEvents.push_back(RetentionEvent::fromJson(element)); });
    state.remindersEnabled = support::requireBool(json, "remindersEnabled");
    state.dismissedNudges = rawValueSet<RetentionNudge>(json, "dismissedNudges", dropped);
    eachElement(json, "nudgeImpressions", dropped, [&](const Json& element) {
        std::optional<support::Date> date = parseIsoDateTime(support::asString(element, "nudgeImpressions"));
        // eachElement catches this, so one bad date costs that impression and not the record.
        if (!date) throw JsonError("nudgeImpressions: not an ISO-8601 date-time");
        state.nudgeImpressions.push_back(*date);
    });
    state.activationSuccessShown = support::requireBool(json, "activationSuccessShown");
    state.featuresUsed = rawValueSet<RetentionFeature>(json, "featuresUsed", dropped);
    state.experimentVariant = support::requireRawValue<RetentionExperimentVariant>(json, "experimentVariant");
    state.routeStartFailureCount = support::requireInt64(json, "routeStartFailureCount");
    state.feedbackEligibleAfterNudgeDismissal = support::requireBool(json, "feedbackEligibleAfterNudgeDismissal");
    return state;
}

}  // namespace

RetentionStateV1 RetentionStateV1::fresh(support::Date now, const support::Uuid& variantSeed) {
    RetentionStateV1 state;
    state.firstLaunchAt = now;
    // Only the lowest bit matters: a first byte of 0x3A gives A, 0x3B gives B.
    state.experimentVariant = (variantSeed.bytes()[0] & 1) ? RetentionExperimentVariant::guidedActivationB
                                                           : RetentionExperimentVariant::guidedActivationA;
    return state;
}

void RetentionStateV1::appendPreConsentEvent(const RetentionEvent& event, support::Date clockNow) {
    // Added before the trimming, so the new event is held to the same limits as the old ones.
    preConsentEvents.push_back(event);
    support::Date cutoff = clockNow.adding(-backlogMaximumAgeSeconds);
    // An event exactly at the cutoff stays. Since occurredAt is the start of an hour, an event of
    // 10:50 counts as 10:00 and goes at the first append after 10:00 seven days later.
    std::erase_if(preConsentEvents, [&](const RetentionEvent& kept) { return kept.occurredAt < cutoff; });
    // The guard keeps the unsigned subtraction below from wrapping. With 103 events the first 3
    // go, the ones appended longest ago.
    if (preConsentEvents.size() > backlogLimit) {
        preConsentEvents.erase(preConsentEvents.begin(),
                               preConsentEvents.begin() +
                                   static_cast<std::ptrdiff_t>(preConsentEvents.size() - backlogLimit));
    }
}

std::string RetentionStateV1::encode() const {
    OrderedJson json = OrderedJson::object();
    json["version"] = version;
    json["firstLaunchAt"] = isoDateTime(firstLaunchAt);
    json["legacyOnboardingMigrated"] = legacyOnboardingMigrated;
    json["guidedSetupCompleted"] = guidedSetupCompleted;
    json["activationChecklistVisible"] = activationChecklistVisible;
    putOptionalIsoDate(json, "firstSignalAt", firstSignalAt);
    putOptionalIsoDate(json, "activatedAt", activatedAt);
    support::putDouble(json, "cumulativeSignalSeconds", cumulativeSignalSeconds);
    json["configurationChanged"] = configurationChanged;
    OrderedJson daily = OrderedJson::object();
    for (const auto& [day, seconds] : dailySignalSeconds) support::putDouble(daily, day, seconds);
    json["dailySignalSeconds"] = daily;
    json["valueDays"] = valueDays;
    json["appRouteValueDays"] = appRouteValueDays;
    json["playerValueDays"] = playerValueDays;
    support::putDouble(json, "localTunedSeconds", localTunedSeconds);
    json["lastRestoredRouteCount"] = lastRestoredRouteCount;
    putOptionalIsoDate(json, "lastValueAt", lastValueAt);
    json["analyticsConsent"] = std::string(rawValue(analyticsConsent));
    json["consentPromptSuppressed"] = consentPromptSuppressed;
    OrderedJson backlog = OrderedJson::array();
    for (const RetentionEvent& event : preConsentEvents) backlog.push_back(event.toJson());
    json["preConsentEvents"] = backlog;
    json["remindersEnabled"] = remindersEnabled;
    json["dismissedNudges"] = rawValueArray(dismissedNudges);
    OrderedJson impressions = OrderedJson::array();
    for (support::Date date : nudgeImpressions) impressions.push_back(isoDateTime(date));
    json["nudgeImpressions"] = impressions;
    json["activationSuccessShown"] = activationSuccessShown;
    json["featuresUsed"] = rawValueArray(featuresUsed);
    json["experimentVariant"] = std::string(rawValue(experimentVariant));
    json["routeStartFailureCount"] = routeStartFailureCount;
    json["feedbackEligibleAfterNudgeDismissal"] = feedbackEligibleAfterNudgeDismissal;
    // dump throws if a string is not valid UTF-8.
    return json.dump();
}

RetentionStateV1Decoded RetentionStateV1::decode(const std::string& bytes) {
    RetentionStateV1Decoded decoded;
    // The false argument makes malformed text yield a discarded value instead of an exception. The
    // result then stays at its defaults: no record, no drops and no readable consent.
    Json json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) return decoded;
    try {
        decoded.state = readState(json, decoded.droppedElements);
    } catch (const JsonError&) {
        // readState may have flagged drops before it threw; the flag describes a returned record,
        // and here there is none.
        decoded.droppedElements = false;
        // Each of the two members is tried on its own: a record that lacks its version but holds a
        // valid consent gives no state, yet still returns that answer.
        decoded.readableConsent = support::lenient(json, "analyticsConsent", [](const Json& value) {
            return support::asRawValue<AnalyticsConsent>(value, "analyticsConsent");
        });
        decoded.readableConsentPromptSuppressed =
            support::lenient(json, "consentPromptSuppressed", [](const Json& value) {
                return support::asBool(value, "consentPromptSuppressed");
            }).value_or(false);
    }
    return decoded;
}

}  // namespace sorvane
