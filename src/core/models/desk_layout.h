// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named snapshot of the whole desk: every route with its full tuning and the selected route. A
// layout that names an owner place is that place's automatic default.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/app_route.h"
#include "core/support/date.h"
#include "core/support/uuid.h"

namespace sorvane {

struct DeskLayout {
    support::Uuid id;
    std::string name;
    support::Date createdAt;
    std::vector<AppRoute> routes;
    std::optional<support::Uuid> selectedRouteID;
    std::optional<support::Uuid> ownerPlaceID;

    // Every key is optional: absent or null gives a random id, an empty name, `now`, no routes, no
    // selection and no owner. A value of the wrong type, a bad UUID or a route that fails to decode
    // throws support::JsonError: no partial layout is made.
    static DeskLayout fromJson(const nlohmann::json& json, support::Date now);
    // "selectedRouteID" and "ownerPlaceID" only when set. Throws support::JsonError when a number is
    // not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const DeskLayout&, const DeskLayout&) = default;
};

}  // namespace sorvane
