// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules and texts of the EQ editor panel that its views show: the route's status accent, its
// glyph, the output and multichannel labels, the AI Tune chip and summary, and the shortened names
// of the desk's chips.
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

#include "core/audio/output_device_info.h"
#include "core/models/app_route.h"
#include "core/models/genre_preset.h"
#include "core/models/recommendation_scope.h"
#include "core/recommendation/band_recommendation.h"
#include "ui/kit/interface_accent.h"

namespace sorvane::editor_labels {

// The route's status accent; never silver.
InterfaceAccent routeAccent(const AppRoute& route, bool safetyCeilingActive);
// The header card's rim: the theme's accent for a neutral route, else the route accent's colour.
QColor headerAccent(InterfaceAccent accent, const QColor& themeAccent);
// The first user-perceived character of a name, case kept; empty for an empty name.
QString routeGlyph(const QString& displayName);
// "web app" for a web app a browser saved as an application, else the bundle identifier.
QString routeSubtitle(const AppRoute& route);

// The name of the first default output in list order, else "System Default".
QString defaultOutputName(const std::vector<OutputDeviceInfo>& devices);
// "STEREO DEVICE" without a wide stream, else "WIDE STREAM" or "STEREO PATH" by the setting.
QString multichannelLabel(bool supported, bool enabled);
QString multichannelTooltip(bool supported);

// "AI OFF", "AI·SONG" or "AI·TASTE".
QString aiTuneChipLabel(const std::optional<RecommendationScope>& scope);
// "Automatic", "General" or the genre's display name.
QString aiGenrePreferenceLabel(const std::optional<GenrePreset>& genre);
// One line per recommendation, "<band name>: +2.0 dB — <rationale>"; empty for none.
QString aiRationaleSummary(const std::vector<BandRecommendation>& recommendations);

// The text cut to `limit` user-perceived characters, the last of them an ellipsis when it was cut.
QString abbreviate(const QString& text, int limit);

}  // namespace sorvane::editor_labels
