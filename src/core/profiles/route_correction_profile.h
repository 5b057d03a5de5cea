// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Resolves a route's headphone-correction profile: its own snapshot first, then the catalog.
#include <optional>

#include "core/models/app_route.h"
#include "core/models/headphone_profile.h"

namespace sorvane {

class BundledProfileCatalog;

// The snapshot when present, else the application catalog's profile for the identifier, else none.
std::optional<HeadphoneProfile> correctionProfile(const AppRoute& route);
// The same, with `catalog` in place of the application catalog.
std::optional<HeadphoneProfile> correctionProfile(const AppRoute& route, BundledProfileCatalog& catalog);

}  // namespace sorvane
