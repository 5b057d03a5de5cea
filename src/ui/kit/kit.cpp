// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/kit.h"

#include <QCoreApplication>

#include "core/support/raw_value.h"
#include "ui/kit/hud_surface_depth.h"
#include "ui/kit/interface_accent.h"

namespace sorvane {

namespace {

// Gives views accent colours, genre themes, surface opacities and the bypass tooltip through
// static calls that keep no state. Accents and depths arrive as plain ints, so those calls first
// pass one shared range check that swaps an unknown index for a fallback, then ask the free
// functions for the value.
template <typename Enum>
Enum enumFromIndex(int index, Enum last, Enum fallback) {
    // Relies on an enumeration that runs from 0 to `last` without gaps: accent 7 lies past silver
    // (6) and gives neutral.
    if (index < 0 || index > static_cast<int>(last)) return fallback;
    return static_cast<Enum>(index);
}

}  // namespace

Kit::Kit(QObject* parent) : QObject(parent) {}

QColor Kit::accentColor(int accent) {
    return interfaceAccentColor(enumFromIndex(accent, InterfaceAccent::silver, InterfaceAccent::neutral));
}

GenreTheme Kit::theme(const QString& id) {
    return GenreTheme::withId(id);
}

GenreTheme Kit::matchingTheme(const QString& presetRawValue) {
    return GenreTheme::matching(support::fromRawValue<GenrePreset>(presetRawValue.toStdString()));
}

double Kit::surfaceFillOpacity(int depth) {
    return fillOpacity(enumFromIndex(depth, HUDSurfaceDepth::row, HUDSurfaceDepth::panel));
}

double Kit::surfaceStrokeOpacity(int depth) {
    return strokeOpacity(enumFromIndex(depth, HUDSurfaceDepth::row, HUDSurfaceDepth::panel));
}

QString Kit::bypassToolTip(const QString& label, bool isOn) {
    const QString state = isOn ? QStringLiteral("on") : QStringLiteral("off");
    // One arg call fills both places in a single pass, so a label that itself contains %2 stays as
    // it is.
    return QCoreApplication::translate("HUDBypassToggle", "%1 — %2").arg(label, state);
}

}  // namespace sorvane
