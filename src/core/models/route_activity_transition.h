// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the activity policy tells the route store to do with a route whose application fell silent
// or plays again.
namespace sorvane {

enum class RouteActivityTransition {
    none,
    autoPause,
    autoResume
};

}  // namespace sorvane
