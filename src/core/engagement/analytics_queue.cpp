// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/analytics_queue.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/support/json_error.h"
#include "core/support/lenient_json.h"
#include "core/support/record_salvage.h"

namespace sorvane {

// Takes queues by value and returns the changed ones, so the caller owns the stored state. New
// events join at the end, and age is checked before the count so that expired events take no
// places. Overflow leaves from the front: 498 fresh events plus 5 new ones lose the first three.
// The file form is a JSON array, read back element by element, with a second search through the
// raw text when something in it is damaged.
std::vector<RetentionEvent> AnalyticsQueue::appending(std::vector<RetentionEvent> queue,
                                                      const std::vector<RetentionEvent>& events, support::Date now) {
    queue.insert(queue.end(), events.begin(), events.end());
    std::erase_if(queue, [&](const RetentionEvent& event) {
        return now.secondsSince2001() - event.occurredAt.secondsSince2001() > maximumAgeSeconds;
    });
    if (queue.size() > capacity) {
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queue.size() - capacity));
    }
    return queue;
}

std::vector<RetentionEvent> AnalyticsQueue::removing(std::vector<RetentionEvent> queue,
                                                     const std::vector<RetentionEvent>& accepted) {
    // Matching is by id alone, so every queued copy of an accepted event goes, and accepted ids
    // that aren't queued have no effect.
    std::unordered_set<support::Uuid> ids;
    for (const RetentionEvent& event : accepted) ids.insert(event.id);
    std::erase_if(queue, [&](const RetentionEvent& event) { return ids.contains(event.id); });
    return queue;
}

double AnalyticsQueue::retryDelaySeconds(int attempt) {
    // Attempt 0 or below waits 1 second, attempt 8 waits 256, and from attempt 9 on, where the
    // power is 512 or more, the cap of 300 applies.
    return std::min(std::pow(2.0, std::max(attempt, 0)), 300.0);
}

std::string AnalyticsQueue::encode(const std::vector<RetentionEvent>& queue) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const RetentionEvent& event : queue) array.push_back(event.toJson());
    return array.dump();
}

AnalyticsQueue::Decoded AnalyticsQueue::decode(const std::string& bytes) {
    // Event by event, so a bad byte or a cut-off end costs only the event that holds it.
    Decoded decoded;
    const auto elements = support::LenientJson::arrayElements(bytes);
    decoded.damaged = !elements || !elements->wellFormed;
    for (std::string_view element : elements ? elements->parts : std::vector<std::string_view>{}) {
        try {
            const std::optional<nlohmann::json> json = support::LenientJson::parse(element);
            if (!json) throw support::JsonError("event: not JSON");
            decoded.events.push_back(RetentionEvent::fromJson(*json));
        } catch (const std::exception&) {
            // The failed event is left out and the loop goes on to the next one.
            decoded.damaged = true;
        }
    }
    if (decoded.damaged) {
        // Every event still whole, found by where it starts, so damage to the file's structure costs
        // only the events it falls into.
        std::vector<support::RecordSalvage::Kept> kept;
        std::vector<RetentionEvent> found = support::RecordSalvage::salvage<RetentionEvent>(
            std::vector<support::RecordSalvage::Decoding>{{0.0, bytes}},
            [](const nlohmann::json& json) { return RetentionEvent::fromJson(json); }, kept);
        // The salvaged list wins only when it holds more events; on a tie the first reading stays.
        // The damaged flag remains set in both cases.
        if (found.size() > decoded.events.size()) decoded.events = std::move(found);
    }
    return decoded;
}

}  // namespace sorvane
