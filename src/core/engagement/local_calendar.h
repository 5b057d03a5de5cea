#pragma once
// The user's calendar for day keys: the Gregorian calendar in one time zone (the system's by
// default), so tests can pin a zone.
#include <optional>
#include <string>

#include "core/support/date.h"

namespace sorvane {

class LocalCalendar {
public:
    struct Day {
        int year = 0;
        int month = 0;
        int day = 0;
    };

    // The system's current time zone.
    LocalCalendar();
    // An IANA zone such as "Asia/Kolkata"; an unknown id falls back to UTC.
    explicit LocalCalendar(std::string timeZoneId);

    // The calendar day on which `date` falls in this zone.
    Day day(support::Date date) const;
    // Midnight at the start of that day in this zone; none when the calendar cannot form it.
    std::optional<support::Date> startOfDay(int year, int month, int day) const;

private:
    std::string timeZoneId_;
};

}  // namespace sorvane
