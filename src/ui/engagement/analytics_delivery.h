// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the engagement controller asks of analytics delivery: queue consented events, wipe the
// history, and whether uploads may happen at all; and what the window shows of its queue's file.
#include <functional>
#include <vector>

#include "core/engagement/retention_event.h"
#include "core/support/stored_file_state.h"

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
    // A delivery that keeps no file has nothing to report.
    virtual support::StoredFileState queueFileState() const { return {}; }
};

}  // namespace sorvane
