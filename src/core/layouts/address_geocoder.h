// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a postal address into coordinates.
#include <functional>
#include <optional>
#include <vector>

#include "core/layouts/postal_address.h"

namespace sorvane {

struct GeoCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;
};

class AddressGeocoder {
public:
    // One result of a look-up, best first; a result may have no location.
    struct Placemark {
        std::optional<GeoCoordinate> location;
    };
    // The placemarks, possibly none; no value: the look-up failed.
    using Handler = std::function<void(std::optional<std::vector<Placemark>>)>;

    virtual ~AddressGeocoder() = default;

    // The answer arrives later on the main thread, exactly once.
    virtual void geocode(const PostalAddress& address, Handler done) = 0;
};

}  // namespace sorvane
