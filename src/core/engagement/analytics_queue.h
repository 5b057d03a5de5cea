// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The durable queue of usage events waiting for upload: its limits, its file form (read event by
// event, so one damaged event never loses the others) and the back-off between failed uploads.
#include <cstddef>
#include <string>
#include <vector>

#include "core/engagement/retention_event.h"

namespace sorvane {

struct AnalyticsQueue {
    static constexpr double maximumAgeSeconds = 2592000.0;  // 30 days
    static constexpr std::size_t capacity = 500;
    static constexpr std::size_t batchSize = 50;
    static constexpr int maximumRetryAttempt = 8;

    // `queue` followed by `events`, without events older than 30 days before `now` (later ones
    // stay), then the newest 500.
    static std::vector<RetentionEvent> appending(std::vector<RetentionEvent> queue,
                                                 const std::vector<RetentionEvent>& events, support::Date now);
    // `queue` without the events whose ids are in `accepted`.
    static std::vector<RetentionEvent> removing(std::vector<RetentionEvent> queue,
                                                const std::vector<RetentionEvent>& accepted);
    // min(2^max(attempt, 0), 300) seconds.
    static double retryDelaySeconds(int attempt);

    static std::string encode(const std::vector<RetentionEvent>& queue);
    struct Decoded {
        std::vector<RetentionEvent> events;
        bool damaged = false;  // the text was not a JSON array or some events were dropped
    };
    static Decoded decode(const std::string& bytes);
};

}  // namespace sorvane
