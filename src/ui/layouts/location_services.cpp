// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/location_services.h"

#include "ui/layouts/evolution_contact_card_source.h"
#include "ui/layouts/geoclue_location_permission.h"
#include "ui/layouts/qt_position_source.h"

namespace sorvane {

// Builds the position and contact sources at once but only a factory for the permission object,
// which comes into being when that factory is called; the geocoder pointer stays null.
LocationServices LocationServices::system() {
    LocationServices services;
    services.positions = std::make_shared<QtPositionSource>();
    services.makePermission = [] { return std::make_unique<GeoClueLocationPermission>(); };
    services.contacts = std::make_shared<EvolutionContactCardSource>();
    return services;
}

}  // namespace sorvane
