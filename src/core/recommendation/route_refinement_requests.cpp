// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/route_refinement_requests.h"

namespace sorvane {

// Tells late answers from current ones by number: restart gives the route its next number and
// hands the fetch a callback that calls apply only while that number is still the route's newest,
// and cancel merely takes a number no callback holds.
RouteRefinementRequests::RouteRefinementRequests(Fetch fetch) : fetch_(std::move(fetch)) {}

std::uint64_t RouteRefinementRequests::restart(const support::Uuid& route, const Context& context, Apply apply) {
    const std::uint64_t request = ++(*counters_)[route];
    // Held weakly, so that an answer arriving after this object is gone finds no counters and is
    // dropped.
    std::weak_ptr<Counters> counters = counters_;
    fetch_(context, [counters, route, request, apply = std::move(apply)](std::optional<Refinement> result) {
        const auto live = counters.lock();
        if (!live) return;
        const auto it = live->find(route);
        if (it == live->end() || it->second != request) return;
        apply(result);
    });
    return request;
}

void RouteRefinementRequests::cancel(const support::Uuid& route) {
    ++(*counters_)[route];
}

std::uint64_t RouteRefinementRequests::currentRequest(const support::Uuid& route) const {
    const auto it = counters_->find(route);
    return it == counters_->end() ? 0 : it->second;
}

}  // namespace sorvane
