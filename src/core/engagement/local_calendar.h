// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's calendar for day keys: the Gregorian calendar in one time zone (the system's by
// default), so tests can pin a zone. It keeps its calendar between calls, as the listening tick asks
// for the day many times a second; one instance serves one thread.
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>

#include "core/support/date.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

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
    LocalCalendar(const LocalCalendar& other);
    LocalCalendar& operator=(const LocalCalendar& other);
    LocalCalendar(LocalCalendar&&) noexcept;
    LocalCalendar& operator=(LocalCalendar&&) noexcept;
    ~LocalCalendar();

    // The calendar day on which `date` falls in this zone.
    Day day(support::Date date) const;
    // Midnight at the start of that day in this zone; none when the calendar cannot form it.
    std::optional<support::Date> startOfDay(int year, int month, int day) const;

private:
    // The calendar of the zone, made on first use; none when it cannot be made.
    icu::Calendar* calendar() const;

    std::string timeZoneId_;
    mutable std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace sorvane
