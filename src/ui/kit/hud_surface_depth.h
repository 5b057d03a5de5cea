// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The depth levels of layered surfaces (bars, panels, rows) with their fill and rim strengths, for
// C++ and, through the QML enumeration HUDSurfaceDepth (HUDSurfaceDepth.Row, ...), for the views.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

enum class HUDSurfaceDepth {
    frame,
    panel,
    row
};

double fillOpacity(HUDSurfaceDepth depth);
double strokeOpacity(HUDSurfaceDepth depth);

namespace hud_surface_depth_qml {
Q_NAMESPACE
QML_NAMED_ELEMENT(HUDSurfaceDepth)

// The depths in the order of the C++ enumeration.
enum Value {
    Frame,
    Panel,
    Row
};
Q_ENUM_NS(Value)
}  // namespace hud_surface_depth_qml

}  // namespace sorvane
