// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-time thread on which a route's render chain runs: the capture IO thread before the
// ring, or the output renderer's callback after it.
namespace sorvane {

enum class RouteDSPStage {
    capture,
    render
};

}  // namespace sorvane
