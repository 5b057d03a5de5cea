// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/retention_event.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

using support::Json;
using support::JsonError;
using support::OrderedJson;

// Builds usage events and converts them to and from JSON, together with the date texts they and
// the day records use. make() fills an event from the current time and the app's bundle, toJson()
// writes it, and fromJson() reads the same keys back, so a key changed in one must change in the
// other. Instants travel as UTC date-times, while days travel as plain keys that have a meaning
// only with a LocalCalendar. Malformed dates come back from the parsers as none, and fromJson()
// turns that into an exception.
template <class E>
void putOptional(OrderedJson& json, const char* key, const std::optional<E>& value) {
    // An unset value writes no key at all, not a null. The argument's type selects the rawValue
    // overload.
    if (value) json[key] = std::string(rawValue(*value));
}

// Names the key in the error, so a bad record can be traced to its field.
support::Date requireIsoDate(const Json& object, std::string_view key) {
    std::optional<support::Date> date = parseIsoDateTime(support::requireString(object, key));
    if (!date) throw JsonError(std::string(key) + ": not an ISO-8601 date-time");
    return *date;
}

// Reads exactly count digits, with no sign or space allowed. On failure value may hold a partial
// number, so callers use it only after true.
bool parseDigits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string isoDateTime(support::Date date) {
    // Floor, not truncation, keeps times before 1970 in their own second: -0.5 becomes -1, not 0.
    std::time_t seconds = static_cast<std::time_t>(std::floor(date.unixSeconds()));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Six ints of at most 11 characters, six separators and the end mark need 73.
    char text[80];  // room for any int in each field
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<support::Date> parseIsoDateTime(const std::string& text) {
    int year, month, day, hour, minute, second;
    // The length test comes before the first direct index; positions up to 18 then exist for all
    // later checks.
    if (!parseDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !parseDigits(text, 5, 2, month) ||
        text[7] != '-' || !parseDigits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') ||
        !parseDigits(text, 11, 2, hour) || text[13] != ':' || !parseDigits(text, 14, 2, minute) || text[16] != ':' ||
        !parseDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // Second 60 is let through for leap seconds.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::size_t at = 19;
    double fraction = 0.0;
    if (at < text.size() && text[at] == '.') {
        // Each digit weighs a tenth of the one before: ".25" gives 2 * 0.1 + 5 * 0.01 = 0.25.
        double scale = 0.1;
        ++at;
        std::size_t digitsStart = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            fraction += (text[at] - '0') * scale;
            scale /= 10.0;
            ++at;
        }
        // A point must be followed by at least one digit.
        if (at == digitsStart) return std::nullopt;
    }
    int offsetSeconds = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offsetHours, offsetMinutes;
        // After the sign comes HH:MM; the size check guards the colon's index, which parseDigits
        // has not covered.
        if (!parseDigits(text, at + 1, 2, offsetHours) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !parseDigits(text, at + 4, 2, offsetMinutes)) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
        // Sign, two digits, colon and two digits.
        at += 6;
    } else {
        // A time without a zone is refused, since its instant would be ambiguous.
        return std::nullopt;
    }
    // Nothing may follow the zone.
    if (at != text.size()) return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // Reads the fields as UTC whatever the system's zone, and carries excess over: 23:59:60
    // becomes the next midnight.
    std::time_t seconds = timegm(&utc);
    // Local time is UTC plus the offset, so it is subtracted: 12:00+05:30 is 06:30Z.
    return support::Date::fromUnixSeconds(static_cast<double>(seconds) - offsetSeconds + fraction);
}

// Zero padding makes keys of four-digit years sort as text in date order. When the calendar fails,
// the key is "0000-00-00".
std::string dayKey(support::Date date, const LocalCalendar& calendar) {
    LocalCalendar::Day day = calendar.day(date);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

// Splits at the dashes and keeps the numeric pieces, so "2024-03-09" gives 2024, 3 and 9. Other
// pieces are dropped, and anything but three numbers gives none; an empty key does too.
std::optional<support::Date> dateFromDayKey(const std::string& key, const LocalCalendar& calendar) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t dash = key.find('-', start);
        std::string piece = key.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        // At most nine digits, so stoi cannot overflow an int.
        if (!piece.empty() && piece.size() < 10 && piece.find_first_not_of("0123456789") == std::string::npos) {
            numbers.push_back(std::stoi(piece));
        }
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (numbers.size() != 3) return std::nullopt;
    return calendar.startOfDay(numbers[0], numbers[1], numbers[2]);
}

RetentionEvent RetentionEvent::make(RetentionEventKind kind, DistributionChannel channel,
                                    RetentionExperimentVariant variant, const Details& details, support::Date now,
                                    const BundleInfo& bundle, const LocalCalendar& calendar) {
    RetentionEvent event;
    event.id = support::Uuid::random();
    // Rounded down to the hour, so the event does not keep the exact time: 14:37:20Z becomes
    // 14:00:00Z.
    event.occurredAt = support::Date::fromUnixSeconds(std::floor(now.unixSeconds() / 3600.0) * 3600.0);
    // Taken from now, not from the rounded time, which can fall on the day before: at +05:30,
    // 00:10 is 18:40Z, and the rounded 18:00Z is 23:30 of the previous day.
    event.localDay = dayKey(now, calendar);
    event.appVersion = bundle.reportedShortVersion();
    event.build = bundle.reportedBundleVersion();
    event.channel = std::string(rawValue(channel));
    event.experimentVariant = variant;
    event.kind = kind;
    event.details = details;
    return event;
}

OrderedJson RetentionEvent::toJson() const {
    OrderedJson json = OrderedJson::object();
    json["id"] = id.toString();
    json["schemaVersion"] = schemaVersion;
    // Written in whole seconds; the hour set by make() loses nothing.
    json["occurredAt"] = isoDateTime(occurredAt);
    json["localDay"] = localDay;
    json["appVersion"] = appVersion;
    json["build"] = build;
    json["channel"] = channel;
    json["experimentVariant"] = std::string(rawValue(experimentVariant));
    json["kind"] = std::string(rawValue(kind));
    putOptional(json, "routeKind", details.routeKind);
    putOptional(json, "outcome", details.outcome);
    putOptional(json, "consent", details.consent);
    putOptional(json, "feature", details.feature);
    putOptional(json, "nudge", details.nudge);
    putOptional(json, "destination", details.destination);
    putOptional(json, "feedbackCategory", details.feedbackCategory);
    // Tests whether a value is set, so an explicit false is written too.
    if (details.enabled) json["enabled"] = *details.enabled;
    return json;
}

RetentionEvent RetentionEvent::fromJson(const Json& json) {
    support::requireObject(json, "event");
    RetentionEvent event;
    event.id = support::requireUuid(json, "id");
    // Kept as read and not compared with the current version here.
    event.schemaVersion = support::requireInt64(json, "schemaVersion");
    event.occurredAt = requireIsoDate(json, "occurredAt");
    event.localDay = support::requireString(json, "localDay");
    event.appVersion = support::requireString(json, "appVersion");
    event.build = support::requireString(json, "build");
    event.channel = support::requireString(json, "channel");
    event.experimentVariant = support::requireRawValue<RetentionExperimentVariant>(json, "experimentVariant");
    event.kind = support::requireRawValue<RetentionEventKind>(json, "kind");
    // From here on the keys are optional, matching those toJson() leaves out.
    event.details.routeKind = support::optionalRawValue<RetentionRouteKind>(json, "routeKind");
    event.details.outcome = support::optionalRawValue<RetentionOutcome>(json, "outcome");
    event.details.consent = support::optionalRawValue<AnalyticsConsent>(json, "consent");
    event.details.feature = support::optionalRawValue<RetentionFeature>(json, "feature");
    event.details.nudge = support::optionalRawValue<RetentionNudge>(json, "nudge");
    event.details.destination = support::optionalRawValue<RetentionDestination>(json, "destination");
    event.details.feedbackCategory = support::optionalRawValue<RetentionFeedbackCategory>(json, "feedbackCategory");
    if (const Json* enabled = support::presentKey(json, "enabled"))
        event.details.enabled = support::asBool(*enabled, "enabled");
    return event;
}

}  // namespace sorvane
