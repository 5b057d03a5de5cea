// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/shortcut_activity_light_model.h"

#include <QTimer>
#include <cmath>

namespace sorvane {

// Moves a light from idle to open, then to afterglow and back to idle, started by a changed pulse
// count and held by the pointer. Phase and hover changes run inside changeState, which compares
// the derived values before and after and signals those that differ. Timed steps go through
// scheduleAdvance, which binds each to the token of that moment, so the token has to be raised
// before the new step is scheduled.
ShortcutActivityLightModel::ShortcutActivityLightModel(QObject* parent) : QObject(parent) {
    schedule_ = [this](double delaySeconds, std::function<void()> step) {
        QTimer::singleShot(static_cast<int>(std::lround(delaySeconds * 1000)), this, std::move(step));
    };
}

void ShortcutActivityLightModel::observePulseCount(int count) {
    // With 7 as the first count nothing lights; a second 7 is ignored, and 8 or even 6 starts a
    // cycle.
    const bool isFirst = !pulseCount_.has_value();
    if (!isFirst && *pulseCount_ == count) return;
    pulseCount_ = count;
    emit pulseCountChanged();
    if (!isFirst) pulse();
}

void ShortcutActivityLightModel::setActivityLabel(const QString& label) {
    if (label == activityLabel_) return;
    const QString valueBefore = accessibleValue();
    activityLabel_ = label;
    emit activityLabelChanged();
    if (accessibleValue() != valueBefore) emit accessibleValueChanged();
}

QString ShortcutActivityLightModel::shownText() const {
    return activityLabel_.isEmpty() ? tr("Shortcut") : activityLabel_;
}

QString ShortcutActivityLightModel::accessibleValue() const {
    return isLit() ? activityLabel_ : tr("idle");
}

void ShortcutActivityLightModel::pulse() {
    changeState([this] {
        ++stateToken_;
        setPhase(Phase::expanded);
    });
    scheduleAdvance(expandedSeconds, [this] {
        changeState([this] { setPhase(Phase::afterglow); });
        // Scheduled from inside the first step, so it carries the same token and one raise voids
        // the rest of the cycle.
        scheduleAdvance(afterglowSeconds, [this] { changeState([this] { setPhase(Phase::idle); }); });
    });
}

void ShortcutActivityLightModel::setHovering(bool hovering) {
    changeState([this, hovering] {
        if (hovering != isHovering_) {
            isHovering_ = hovering;
            emit isHoveringChanged();
        }
        if (phase_ == Phase::idle) return;
        // Raised on enter too: the pending step is voided and the phase stands still until the
        // pointer leaves.
        ++stateToken_;
        if (!hovering) setPhase(Phase::afterglow);
    });
    if (!hovering && phase_ == Phase::afterglow) {
        scheduleAdvance(afterHoverSeconds, [this] { changeState([this] { setPhase(Phase::idle); }); });
    }
}

void ShortcutActivityLightModel::scheduleAdvance(double delaySeconds, std::function<void()> action) {
    const std::uint64_t token = stateToken_;
    schedule_(delaySeconds, [this, token, action = std::move(action)] {
        if (stateToken_ == token) action();
    });
}

void ShortcutActivityLightModel::setPhase(Phase phase) {
    if (phase == phase_) return;
    phase_ = phase;
    emit phaseChanged();
}

void ShortcutActivityLightModel::changeState(const std::function<void()>& change) {
    const bool wasOpen = isOpen();
    const QString valueBefore = accessibleValue();
    change();
    if (isOpen() != wasOpen) emit isOpenChanged();
    if (accessibleValue() != valueBefore) emit accessibleValueChanged();
}

}  // namespace sorvane
