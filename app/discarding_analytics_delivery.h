// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Analytics delivery of the demo desk: keeps and sends nothing.
#include "ui/engagement/analytics_delivery.h"

namespace sorvane {

class DiscardingAnalyticsDelivery final : public AnalyticsDelivery {
public:
    void enqueue(std::vector<RetentionEvent> events, support::Date now, std::function<void()> done) override;
    void deleteHistory(std::function<void()> done) override;
    void setUploadsAllowed(bool allowed) override;
};

}  // namespace sorvane
