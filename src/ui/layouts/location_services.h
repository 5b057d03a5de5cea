// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine services the location layout controller uses: position fixes, the location permission,
// the user's own contact card and a geocoder. system() gives this machine's; tests give fakes.
#include <functional>
#include <memory>

#include "core/layouts/address_geocoder.h"
#include "core/layouts/contact_card_source.h"
#include "core/layouts/location_permission.h"
#include "core/layouts/position_source.h"

namespace sorvane {

struct LocationServices {
    std::shared_ptr<PositionSource> positions;
    // Called on first need only, so no permission request is made before anything asks.
    std::function<std::unique_ptr<LocationPermission>()> makePermission;
    std::shared_ptr<ContactCardSource> contacts;
    // None when no geocoding service exists: every address then finds no place.
    std::shared_ptr<AddressGeocoder> geocoder;

    // GeoClue through Qt Positioning, the self contact of Evolution Data Server, and no geocoder (the
    // Qt 6 of this platform has no geocoding module).
    static LocationServices system();
};

}  // namespace sorvane
