// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A geocoder that answers from a table keyed by street; an unknown street finds nothing. Answers come
// later from the event loop.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/layouts/address_geocoder.h"

namespace sorvane::testing {

class FakeAddressGeocoder final : public AddressGeocoder {
public:
    // No value: the look-up of that street fails.
    std::map<std::string, std::optional<std::vector<Placemark>>> answers;
    std::vector<std::string> queriedStreets;

    void geocode(const PostalAddress& address, Handler done) override;
};

}  // namespace sorvane::testing
