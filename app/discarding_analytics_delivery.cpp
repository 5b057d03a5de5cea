// SPDX-License-Identifier: GPL-3.0-or-later
#include "discarding_analytics_delivery.h"

namespace sorvane {

// Drops the events and the permission flag, and runs each non-empty completion before returning,
// so callers waiting on it still proceed.
void DiscardingAnalyticsDelivery::enqueue(std::vector<RetentionEvent>, support::Date, std::function<void()> done) {
    if (done) done();
}

void DiscardingAnalyticsDelivery::deleteHistory(std::function<void()> done) {
    if (done) done();
}

void DiscardingAnalyticsDelivery::setUploadsAllowed(bool) {}

}  // namespace sorvane
