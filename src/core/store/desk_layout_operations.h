// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pure side of saving the desk as a layout and of putting a saved layout in place of the desk.
#include <optional>
#include <string>
#include <vector>

#include "core/models/app_route.h"
#include "core/models/desk_layout.h"
#include "core/support/date.h"
#include "core/support/uuid.h"

namespace sorvane {

class DeskLayoutOperations {
public:
    DeskLayoutOperations() = delete;

    // The desk as a layout applying it leaves: every route idle, and a selection that names one of
    // them (the first route when the stored one is gone, none for an empty layout).
    struct AppliedDesk {
        std::vector<AppRoute> routes;
        std::optional<support::Uuid> selectedRouteID;
    };

    // A new user layout of the desk under the name trimmed of white space and line breaks, with
    // every route idle and no owner place; none for a blank name or an empty desk.
    static std::optional<DeskLayout> layoutOfDesk(const std::string& name, const std::vector<AppRoute>& routes,
                                                  const std::optional<support::Uuid>& selectedRouteID,
                                                  const support::Uuid& id, support::Date createdAt);

    static AppliedDesk applied(const DeskLayout& layout);
};

}  // namespace sorvane
