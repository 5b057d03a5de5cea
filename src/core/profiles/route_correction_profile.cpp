// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/route_correction_profile.h"

#include "core/profiles/bundled_profile_catalog.h"

namespace sorvane {

// Picks a route's correction profile from its own snapshot before asking a catalog by identifier,
// so a route with both never reaches the catalog, and one with neither gets no value.
std::optional<HeadphoneProfile> correctionProfile(const AppRoute& route) {
    return correctionProfile(route, BundledProfileCatalog::shared());
}

std::optional<HeadphoneProfile> correctionProfile(const AppRoute& route, BundledProfileCatalog& catalog) {
    if (route.correctionProfileSnapshot) return route.correctionProfileSnapshot;
    if (route.correctionProfileID) return catalog.profile(*route.correctionProfileID);
    return std::nullopt;
}

}  // namespace sorvane
