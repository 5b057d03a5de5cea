// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single re-armable timer for the analytics client's back-off; starting it again replaces the
// pending expiry, so at most one retry is ever waiting.
#include <functional>

namespace sorvane {

class RetryTimer {
public:
    virtual ~RetryTimer() = default;
    virtual void start(double seconds, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

}  // namespace sorvane
