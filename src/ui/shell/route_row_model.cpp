// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/route_row_model.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/audio/process_category.h"
#include "ui/store/route_store.h"

namespace sorvane {

namespace {

// Turns the plain facts of one route into what its row displays: accent, chip texts, rail size,
// activation segment, tooltips and accessible text. QML writes the inputs, with enums passed as
// raw strings, and the derived values are computed from the fields at each read. Static functions
// hold the rules on explicit arguments, and the member functions of the same name call them with
// the current fields. The activation picks only report a mode as text and leave activationMode_
// alone; it changes when the input is written again.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Enum>
void assignRaw(Enum& target, const QString& raw) {
    // Raw text that matches no enumerator leaves the target at its previous value.
    if (const auto parsed = support::fromRawValue<Enum>(raw.toStdString())) target = *parsed;
}

}  // namespace

RouteRowModel::RouteRowModel(QObject* parent) : QObject(parent) {}

InterfaceAccent RouteRowModel::stateAccent(const Facts& facts) {
    // The order of these tests is the priority: an error hides an active ceiling, and both hide
    // the fallback and running states.
    if (facts.hasError) return InterfaceAccent::error;
    if (facts.isCeilingActive) return InterfaceAccent::ceiling;
    // Fallback matters for the accent only from three channels up: a running route with six
    // channels gets the fallback accent, one with two goes on to the test below and gets live.
    if (facts.captureMode == RouteCaptureMode::stereoFallback && facts.channelCount >= 3)
        return InterfaceAccent::fallback;
    if (facts.isRunning) return InterfaceAccent::live;
    // Reached only by a route that isn't running and has no error or active ceiling, so health
    // alone decides.
    switch (facts.health) {
        case RouteHealth::idle:
            return InterfaceAccent::neutral;
        case RouteHealth::active:
        case RouteHealth::verified:
            return InterfaceAccent::live;
        case RouteHealth::lost:
        case RouteHealth::blocked:
            return InterfaceAccent::error;
        case RouteHealth::verifying:
        case RouteHealth::attention:
        case RouteHealth::paused:
            return InterfaceAccent::warning;
    }
    // Only a value outside the listed enumerators gets here; the switch has no default, so a
    // compiler can warn when a new one isn't handled.
    return InterfaceAccent::neutral;
}

QString RouteRowModel::healthLabel(RouteHealth health) {
    switch (health) {
        case RouteHealth::idle:
            return tr("idle");
        case RouteHealth::active:
            return tr("active");
        case RouteHealth::lost:
            return tr("lost");
        case RouteHealth::verifying:
            return tr("check");
        case RouteHealth::verified:
            return tr("ready");
        case RouteHealth::attention:
            return tr("note");
        case RouteHealth::paused:
            return tr("pause");
        case RouteHealth::blocked:
            return tr("block");
    }
    return {};
}

int RouteRowModel::activationIndex(RouteActivationMode mode) {
    const auto& order = allRouteActivationModes;
    const auto found = std::find(order.begin(), order.end(), mode);
    // A mode missing from the order falls back to the first segment, so the index can always be
    // used.
    return found == order.end() ? 0 : static_cast<int>(found - order.begin());
}

std::optional<RouteActivationMode> RouteRowModel::activationPick(RouteActivationMode shown, double releaseX) {
    // NaN has to go before the cast, since clamp would let it through and converting it to an
    // integer is undefined. A release at 1.5 segment widths gives 1; one left of the control gives
    // 0 and one beyond its end gives 2.
    const double segment = std::isnan(releaseX) ? 0 : std::trunc(releaseX / activationSegmentWidth);
    // The limit 2.0 relies on allRouteActivationModes having at least three entries, here and in
    // activationPickByIndex().
    const auto index = static_cast<std::size_t>(std::clamp(segment, 0.0, 2.0));
    const RouteActivationMode picked = allRouteActivationModes[index];
    // Releasing on the segment already shown is no pick, so the caller has nothing to change.
    if (picked == shown) return std::nullopt;
    return picked;
}

std::optional<RouteActivationMode> RouteRowModel::activationPickByIndex(RouteActivationMode shown, double index) {
    // Unlike a release position, where infinity is held at an end segment, an index that isn't
    // finite is refused.
    if (!std::isfinite(index)) return std::nullopt;
    // Rounds to the nearest segment where activationPick() truncates: 0.4 gives 0 and 1.5 gives 2.
    const auto nearest = static_cast<std::size_t>(std::clamp(std::round(index), 0.0, 2.0));
    const RouteActivationMode picked = allRouteActivationModes[nearest];
    if (picked == shown) return std::nullopt;
    return picked;
}

double RouteRowModel::railHeight(bool isRunning, bool isSelected) {
    // Running wins over selected, so a running row keeps the tall rail whether or not it is
    // selected.
    if (isRunning) return 42;
    return isSelected ? 30 : 14;
}

double RouteRowModel::railOpacity(bool isRunning, bool isSelected) {
    return isRunning || isSelected ? 0.95 : 0.42;
}

QString RouteRowModel::subtitle(const std::string& bundleID) {
    if (ProcessCategory::isWebApp(bundleID)) return tr("web app");
    return QString::fromStdString(bundleID);
}

QString RouteRowModel::pickedActivationMode(double releaseX) const {
    const auto picked = activationPick(activationMode_, releaseX);
    // An empty string tells QML that no other mode was picked.
    return picked ? qText(rawValue(*picked)) : QString();
}

QString RouteRowModel::activationModeForValue(double index) const {
    const auto picked = activationPickByIndex(activationMode_, index);
    return picked ? qText(rawValue(*picked)) : QString();
}

QString RouteRowModel::healthRaw() const {
    return qText(rawValue(health_));
}

void RouteRowModel::setHealthRaw(const QString& raw) {
    assignRaw(health_, raw);
    // Emitted without comparing, so bindings also read again after an equal or unknown value; the
    // other two raw setters do the same.
    emit inputsChanged();
}

QString RouteRowModel::captureModeRaw() const {
    return qText(rawValue(captureMode_));
}

void RouteRowModel::setCaptureModeRaw(const QString& raw) {
    assignRaw(captureMode_, raw);
    emit inputsChanged();
}

QString RouteRowModel::activationModeRaw() const {
    return qText(rawValue(activationMode_));
}

void RouteRowModel::setActivationModeRaw(const QString& raw) {
    assignRaw(activationMode_, raw);
    emit inputsChanged();
}

RouteRowModel::Facts RouteRowModel::facts() const {
    // The values are positional and must follow the order of the members in Facts. An error exists
    // exactly when its message isn't empty.
    return {health_, captureMode_, channelCount_, isRunning_, isCeilingActive_, !errorMessage_.isEmpty()};
}

InterfaceAccent RouteRowModel::stateAccent() const {
    return stateAccent(facts());
}

int RouteRowModel::stateAccentValue() const {
    return static_cast<int>(stateAccent());
}

QString RouteRowModel::stateChipText() const {
    return stateLabel().toUpper();
}

QString RouteRowModel::stateLabel() const {
    // A running route reads as live whatever its health says; the health word appears only once it
    // has stopped.
    return isRunning_ ? tr("live") : healthLabel(health_);
}

bool RouteRowModel::stateChipEmphasized() const {
    return isRunning_ || health_ != RouteHealth::idle;
}

bool RouteRowModel::showsFallbackChip() const {
    // Doesn't look at the channel count, so a stereo route in fallback shows the chip although
    // stateAccent() doesn't use the fallback accent for it.
    return captureMode_ == RouteCaptureMode::stereoFallback;
}

QString RouteRowModel::subtitle() const {
    return subtitle(bundleID_.toStdString());
}

QString RouteRowModel::badgeText() const {
    if (displayName_.isEmpty()) return {};
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; cutting after
    // one would leave half a surrogate pair.
    const qsizetype length = displayName_.at(0).isHighSurrogate() && displayName_.size() > 1 ? 2 : 1;
    return displayName_.left(length);
}

QString RouteRowModel::errorLine() const {
    return errorMessage_.toUpper();
}

// The chips' words keep the context the row's view first gave them, so their translations stay.
QString RouteRowModel::fallbackChipText() {
    return QCoreApplication::translate("RouteRow", "fallback");
}

QString RouteRowModel::ceilingChipText() {
    return QCoreApplication::translate("RouteRow", "ceil");
}

QString RouteRowModel::accessibleDescription() const {
    QStringList parts{subtitle(), stateLabel()};
    if (showsFallbackChip()) parts << fallbackChipText();
    if (isCeilingActive_) parts << ceilingChipText();
    parts << errorMessage_;
    // An empty QString equals a null one, so this drops a missing subtitle or error message and no
    // stray comma is left in the joined text.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

double RouteRowModel::railHeight() const {
    return railHeight(isRunning_, isSelected_);
}

double RouteRowModel::railOpacity() const {
    return railOpacity(isRunning_, isSelected_);
}

int RouteRowModel::activationIndex() const {
    return activationIndex(activationMode_);
}

QString RouteRowModel::activationAccessibleValue() const {
    switch (activationMode_) {
        case RouteActivationMode::off:
            return tr("Off — not routed");
        case RouteActivationMode::automatic:
            return tr("Auto — follows the playing app");
        case RouteActivationMode::on:
            return tr("On — always routed");
    }
    return {};
}

QString RouteRowModel::playStopIcon() const {
    return isRunning_ ? QStringLiteral("stop.fill") : QStringLiteral("play.fill");
}

QString RouteRowModel::playStopTooltip() const {
    // The player deck is Zephra's own: there is no other application whose audio it taps.
    if (bundleID_ == QLatin1String(RouteStore::playerBundleID))
        return isRunning_ ? tr("Stop the player deck") : tr("Start the player deck through this route");
    // Routes other than the player deck capture another application's audio, which the start text
    // states before the user presses the button.
    return isRunning_ ? tr("Stop routing this app") : tr("Start routing this app — will tap the app's audio");
}

}  // namespace sorvane
