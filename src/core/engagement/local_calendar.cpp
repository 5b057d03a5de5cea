// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/local_calendar.h"

#include <limits>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace sorvane {
namespace {

// Turns instants into calendar days of one time zone and back, through a single ICU calendar that
// calendar() builds on first need and keeps. day() and startOfDay() both set that calendar's time
// before reading it, so neither relies on what an earlier call left there. An empty zone id picks
// the system's zone at the moment the calendar is built, and a failed build yields null, which
// both methods check.
std::unique_ptr<icu::Calendar> makeCalendar(const std::string& zoneId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone* zone = zoneId.empty() ? icu::TimeZone::createDefault()
                                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId));
    // The calendar adopts the zone, so it must not be deleted here.
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    // Proleptic Gregorian, like the ISO-8601 dates of the records.
    calendar->setGregorianChange(std::numeric_limits<double>::lowest(), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

LocalCalendar::LocalCalendar() = default;

LocalCalendar::LocalCalendar(std::string timeZoneId) : timeZoneId_(std::move(timeZoneId)) {}

// Copies only the zone id; the copy builds its own calendar on first use.
LocalCalendar::LocalCalendar(const LocalCalendar& other) : timeZoneId_(other.timeZoneId_) {}

LocalCalendar& LocalCalendar::operator=(const LocalCalendar& other) {
    if (this != &other) {
        timeZoneId_ = other.timeZoneId_;
        // The kept calendar belongs to the old zone, so day() would answer for that zone without
        // this.
        calendar_.reset();
    }
    return *this;
}

LocalCalendar::LocalCalendar(LocalCalendar&&) noexcept = default;
LocalCalendar& LocalCalendar::operator=(LocalCalendar&&) noexcept = default;
LocalCalendar::~LocalCalendar() = default;

icu::Calendar* LocalCalendar::calendar() const {
    if (!calendar_) calendar_ = makeCalendar(timeZoneId_);
    return calendar_.get();
}

LocalCalendar::Day LocalCalendar::day(support::Date date) const {
    icu::Calendar* calendar = this->calendar();
    if (calendar == nullptr) return {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts milliseconds, the date seconds.
    calendar->setTime(date.unixSeconds() * 1000.0, status);
    Day result;
    result.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    // ICU months start at 0, so March is 2 and becomes 3.
    result.month = calendar->get(UCAL_MONTH, status) + 1;
    result.day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status)) return {};
    return result;
}

std::optional<support::Date> LocalCalendar::startOfDay(int year, int month, int day) const {
    icu::Calendar* calendar = this->calendar();
    if (calendar == nullptr) return std::nullopt;
    // Unsets the time fields left by earlier calls; unset, they resolve to 00:00:00.000.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    UErrorCode status = U_ZERO_ERROR;
    UDate milliseconds = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return support::Date::fromUnixSeconds(milliseconds / 1000.0);
}

}  // namespace sorvane
