// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_address_geocoder.h"

#include <QTimer>

namespace sorvane::testing {

// Notes the street, looks it up at once and posts the answer through a zero-delay timer, so the
// handler never runs inside this call.
void FakeAddressGeocoder::geocode(const PostalAddress& address, Handler done) {
    queriedStreets.push_back(address.street);
    auto found = answers.find(address.street);
    // An unknown street yields an engaged optional with an empty list, distinct from a stored
    // nullopt.
    std::optional<std::vector<Placemark>> answer =
        found == answers.end() ? std::optional<std::vector<Placemark>>(std::vector<Placemark>{}) : found->second;
    QTimer::singleShot(0, [done = std::move(done), answer = std::move(answer)] { done(answer); });
}

}  // namespace sorvane::testing
