// The clock of bank retirement: seconds of monotonic system uptime, injectable for tests.
#pragma once

#include <chrono>
#include <functional>

namespace sorvane {

using UptimeClock = std::function<double()>;

inline UptimeClock systemUptimeClock() {
    return [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

}  // namespace sorvane
