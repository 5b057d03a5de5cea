// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which real-time thread runs every route's render chain in this system.
#include "core/audio/route_dsp_stage.h"

namespace sorvane {

class RouteRealtimeWorkStrategy final {
public:
    static constexpr RouteDSPStage defaultDSPStage = RouteDSPStage::capture;

    RouteRealtimeWorkStrategy() = delete;
};

}  // namespace sorvane
