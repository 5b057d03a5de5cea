#pragma once
// What the engagement controller asks of analytics delivery: queue consented events, wipe the
// history, and whether uploads may happen at all; and what the window shows of its queue's file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/engagement/retention_event.h"

namespace sorvane {

// What became of the file the queue is kept in; nothing is set while all is well.
struct AnalyticsQueueFileState {
    std::optional<std::filesystem::path> file;
    // Set while the file is left as it is (it could not be read, or its damaged copy not be made).
    std::optional<std::string> writeRefusal;
    std::optional<std::string> lastSaveError;
    std::optional<std::filesystem::path> damagedCopy;
};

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
    virtual AnalyticsQueueFileState queueFileState() const { return {}; }
};

}  // namespace sorvane
