// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The refinements the route store asks for, one request counter per route: starting a request
// supersedes the route's earlier one, and an answer (a refinement or none) reaches the route only
// while it answers the route's latest request.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/recommendation/on_device_model_refiner.h"
#include "core/support/uuid.h"

namespace sorvane {

class RouteRefinementRequests {
public:
    using Context = OnDeviceModelRefiner::Context;
    using Refinement = OnDeviceModelRefiner::Refinement;
    using Fetch = std::function<void(const Context&, OnDeviceModelRefiner::Completion)>;
    using Apply = std::function<void(const std::optional<Refinement>&)>;

    // `fetch` asks the model; on the desktop it is PlatformModelRefiner::refine.
    explicit RouteRefinementRequests(Fetch fetch);

    // Advances the route's counter and fetches; `apply` runs with the answer, present or not, that
    // comes back while this is still the route's latest request and this object still exists.
    std::uint64_t restart(const support::Uuid& route, const Context& context, Apply apply);
    // Advances the route's counter so that a pending result is dropped.
    void cancel(const support::Uuid& route);
    std::uint64_t currentRequest(const support::Uuid& route) const;

private:
    using Counters = std::map<support::Uuid, std::uint64_t>;

    Fetch fetch_;
    std::shared_ptr<Counters> counters_ = std::make_shared<Counters>();
};

}  // namespace sorvane
