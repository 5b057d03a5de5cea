// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position fixes from Qt Positioning's GeoClue 2 backend (any other backend when GeoClue is absent).
#include "core/layouts/position_source.h"

class QGeoPositionInfoSource;

namespace sorvane {

class QtPositionSource final : public PositionSource {
public:
    // The desktop id GeoClue shows to the user when it asks for permission.
    static constexpr const char* desktopId = "com.sorvane.Zephra";

    std::unique_ptr<PositionFeed> start(Handlers handlers) override;

    // A new Qt position source, GeoClue 2 first; nullptr when no backend exists.
    static QGeoPositionInfoSource* createBackend();
};

}  // namespace sorvane
