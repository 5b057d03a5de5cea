// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An instant as seconds since 2001-01-01 00:00:00 UTC (the form every record stores), with
// conversions to and from Unix seconds and the system clock.
#include <chrono>
#include <compare>

namespace sorvane::support {

class Date {
public:
    // Seconds from 1970-01-01 to 2001-01-01 UTC.
    static constexpr double unixOffsetSeconds = 978307200.0;

    // The reference instant, 2001-01-01 00:00:00 UTC.
    constexpr Date() = default;
    // Throws std::invalid_argument when `seconds` is not finite.
    explicit Date(double secondsSince2001);

    static Date fromUnixSeconds(double unixSeconds);
    static Date fromSystemClock(std::chrono::system_clock::time_point point);
    static Date now();

    double secondsSince2001() const { return seconds_; }
    double unixSeconds() const { return seconds_ + unixOffsetSeconds; }
    std::chrono::system_clock::time_point toSystemClock() const;
    // The instant `seconds` later (earlier when negative).
    Date adding(double seconds) const;

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

private:
    double seconds_ = 0.0;
};

}  // namespace sorvane::support
