// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/route_refinement_requests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Refinement = OnDeviceModelRefiner::Refinement;
using Context = OnDeviceModelRefiner::Context;

// Checks that a late answer to a route's refinement request is dropped once the request was
// replaced, cancelled or outlived its owner. The test plays the refiner: each restart appends its
// completion to a list, and the test calls them later in an order of its own. The names gathered
// in applied show which answers got through.
const std::vector<double> kHalfUpHalfDown{0.5, -0.5, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(RouteRefinementRequestsTest, OnlyTheLatestRequestOfARouteIsApplied) {
    std::vector<OnDeviceModelRefiner::Completion> pending;
    auto requests = std::make_unique<RouteRefinementRequests>(
        [&](const Context&, OnDeviceModelRefiner::Completion done) { pending.push_back(std::move(done)); });
    const support::Uuid routeA = support::Uuid::random();
    const support::Uuid routeB = support::Uuid::random();
    std::vector<std::string> applied;
    const Refinement polish{kHalfUpHalfDown, "note"};
    const auto applyTo = [&](const std::string& name) {
        return [&applied, name](const std::optional<Refinement>& answer) {
            applied.push_back(answer ? name : name + " without answer");
        };
    };

    requests->restart(routeA, {}, applyTo("A1"));
    requests->restart(routeA, {}, applyTo("A2"));
    requests->restart(routeB, {}, applyTo("B1"));
    // Completions sit in request order: 0 is A1, 1 is A2, 2 is B1. A2 is answered before the older
    // A1, so arriving last does not help A1.
    pending[1](polish);
    pending[0](polish);
    pending[2](std::nullopt);
    EXPECT_EQ(applied, (std::vector<std::string>{"A2", "B1 without answer"}));

    requests->restart(routeB, {}, applyTo("B2"));
    requests->cancel(routeB);
    pending[3](polish);
    requests->restart(routeA, {}, applyTo("A3"));
    // Completion 4 outlives the object that issued it, so calling it may neither touch that object
    // nor run the callback.
    requests.reset();
    pending[4](polish);
    EXPECT_EQ(applied, (std::vector<std::string>{"A2", "B1 without answer"}));
}

}  // namespace
}  // namespace sorvane
