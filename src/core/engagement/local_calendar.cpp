#include "core/engagement/local_calendar.h"

#include <limits>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace sorvane {
namespace {

std::unique_ptr<icu::Calendar> makeCalendar(const std::string& zoneId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone* zone = zoneId.empty() ? icu::TimeZone::createDefault()
                                         : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId));
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    // Proleptic Gregorian, like the ISO-8601 dates of the records.
    calendar->setGregorianChange(std::numeric_limits<double>::lowest(), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

LocalCalendar::LocalCalendar() = default;

LocalCalendar::LocalCalendar(std::string timeZoneId) : timeZoneId_(std::move(timeZoneId)) {}

LocalCalendar::Day LocalCalendar::day(support::Date date) const {
    std::unique_ptr<icu::Calendar> calendar = makeCalendar(timeZoneId_);
    if (!calendar) return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date.unixSeconds() * 1000.0, status);
    Day result;
    result.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    result.month = calendar->get(UCAL_MONTH, status) + 1;
    result.day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status)) return {};
    return result;
}

std::optional<support::Date> LocalCalendar::startOfDay(int year, int month, int day) const {
    std::unique_ptr<icu::Calendar> calendar = makeCalendar(timeZoneId_);
    if (!calendar) return std::nullopt;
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
