// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/headphone_traits_cache.h"

#include "core/profiles/route_correction_profile.h"

namespace sorvane {

// Traits are looked up per route and reused while the route's key stays the same. On a change, the
// injected resolver supplies the profile and the new entry replaces the old one, so a route has at
// most one entry.
HeadphoneTraitsCache::HeadphoneTraitsCache(ProfileOf profileOf) : profileOf_(std::move(profileOf)) {}

HeadphoneTraitsCache::ProfileOf HeadphoneTraitsCache::defaultProfileOf() {
    return [](const AppRoute& route) { return correctionProfile(route); };
}

std::string HeadphoneTraitsCache::key(const AppRoute& route) {
    return route.correctionProfileID.value_or("none") + (route.correctionBypassed ? "|true" : "|false");
}

const HeadphoneTraits& HeadphoneTraitsCache::traits(const AppRoute& route) {
    std::string wanted = key(route);
    const auto found = entries_.find(route.id);
    if (found != entries_.end() && found->second.key == wanted) return found->second.traits;
    std::optional<HeadphoneProfile> profile;
    // A bypassed route never calls the resolver and takes the null-profile path. Going from
    // "p1|false" to "p1|true" therefore recomputes the entry without a profile.
    if (!route.correctionBypassed) profile = profileOf_(route);
    Entry entry{std::move(wanted), HeadphoneTraits::from(profile ? &*profile : nullptr, traitsSampleRate)};
    return entries_.insert_or_assign(route.id, std::move(entry)).first->second.traits;
}

void HeadphoneTraitsCache::forget(const support::Uuid& routeID) {
    entries_.erase(routeID);
}

}  // namespace sorvane
