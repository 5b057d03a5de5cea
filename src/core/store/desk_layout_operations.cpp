// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/desk_layout_operations.h"

#include <algorithm>

#include "core/models/app_route_operations.h"
#include "core/support/unicode_text.h"

namespace sorvane {

namespace {

// Converts between the live desk and a saved layout, passing routes through the same idle copy in
// both directions, so running state neither enters a layout nor comes back out of one. Saving
// keeps the selection as given; applying is where it is checked against the routes.
std::vector<AppRoute> idleCopies(const std::vector<AppRoute>& routes) {
    std::vector<AppRoute> copies;
    copies.reserve(routes.size());
    for (const AppRoute& route : routes) copies.push_back(restoredForCurrentSession(route));
    return copies;
}

}  // namespace

std::optional<DeskLayout> DeskLayoutOperations::layoutOfDesk(const std::string& name,
                                                             const std::vector<AppRoute>& routes,
                                                             const std::optional<support::Uuid>& selectedRouteID,
                                                             const support::Uuid& id, support::Date createdAt) {
    std::string trimmed = support::trimmedWhitespaceAndNewlines(name);
    // Tested after trimming, so a name of spaces alone is refused just like an empty one.
    if (trimmed.empty() || routes.empty()) return std::nullopt;
    return DeskLayout{id, std::move(trimmed), createdAt, idleCopies(routes), selectedRouteID, std::nullopt};
}

DeskLayoutOperations::AppliedDesk DeskLayoutOperations::applied(const DeskLayout& layout) {
    AppliedDesk desk{idleCopies(layout.routes), layout.selectedRouteID};
    const bool selectionPresent =
        desk.selectedRouteID && std::any_of(desk.routes.begin(), desk.routes.end(),
                                            [&](const AppRoute& route) { return route.id == *desk.selectedRouteID; });
    // A missing selection and one that names no route are handled alike. The empty check must come
    // first, since front() on an empty vector is undefined.
    if (!selectionPresent) {
        desk.selectedRouteID = desk.routes.empty() ? std::nullopt : std::optional(desk.routes.front().id);
    }
    return desk;
}

}  // namespace sorvane
