#pragma once
// What the engagement controller asks of analytics delivery: queue consented events, wipe the
// history, and whether uploads may happen at all.
#include <functional>
#include <vector>

#include "core/engagement/retention_event.h"

namespace sorvane {

class AnalyticsDelivery {
public:
    virtual ~AnalyticsDelivery() = default;
    // `done` runs once the events are stored and their upload attempt is over.
    virtual void enqueue(std::vector<RetentionEvent> events, support::Date now, std::function<void()> done) = 0;
    // Removes the local queue and credentials and asks the service to delete the history.
    virtual void deleteHistory(std::function<void()> done) = 0;
    // Uploads happen only while allowed (the user agreed to share usage events).
    virtual void setUploadsAllowed(bool allowed) = 0;
};

}  // namespace sorvane
