// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headphone deviation of each route, computed from its correction profile once and again only
// when the route's profile identifier or its bypass changes.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/models/app_route.h"
#include "core/models/headphone_profile.h"
#include "core/recommendation/headphone_traits.h"
#include "core/support/uuid.h"

namespace sorvane {

class HeadphoneTraitsCache {
public:
    // Resolves a route's correction profile; by default its snapshot, else the catalog.
    using ProfileOf = std::function<std::optional<HeadphoneProfile>(const AppRoute&)>;

    static constexpr double traitsSampleRate = 48000.0;

    explicit HeadphoneTraitsCache(ProfileOf profileOf = defaultProfileOf());

    // The route's traits, computed at 48 kHz (neutral while the correction is bypassed) when the
    // cached entry was made for another key.
    const HeadphoneTraits& traits(const AppRoute& route);
    void forget(const support::Uuid& routeID);

    // "<profile identifier or none>|<true or false for the bypass>".
    static std::string key(const AppRoute& route);
    static ProfileOf defaultProfileOf();

private:
    struct Entry {
        std::string key;
        HeadphoneTraits traits;
    };

    ProfileOf profileOf_;
    std::map<support::Uuid, Entry> entries_;
};

}  // namespace sorvane
