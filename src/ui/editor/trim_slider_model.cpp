// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/trim_slider_model.h"

#include <algorithm>
#include <cmath>

#include "core/support/number_format.h"
#include "ui/editor/editor_formats.h"
#include "ui/editor/value_step.h"
#include "ui/kit/shown_number.h"

namespace sorvane {

// Turns pointer drags, key steps and written values into two signals: liveChange while a drag
// moves and commit for a value to keep. A drag lives in draftValue_, which overrides value_ on
// display until dragEnded clears it. value_ changes only through setValue, so the owner has to
// write a committed value back. Input changes are forwarded to stateChanged because displayedValue
// depends on value_ yet notifies through that signal.
TrimSliderModel::TrimSliderModel(QObject* parent) : QObject(parent) {
    connect(this, &TrimSliderModel::inputsChanged, this, &TrimSliderModel::stateChanged);
}

// With a range of -12 to 12 and a width of 240, the value 0 gives 240 * 12 / 24 = 120.
double TrimSliderModel::positionFor(double value, double width) const {
    return width * (value - from_) / (to_ - from_);
}

void TrimSliderModel::dragChanged(double x, double width) {
    double value = 0;
    if (!value_step::valueAt(x, width, from_, to_, value)) return;
    draftValue_ = value;
    emit stateChanged();
    emit liveChange(value);
}

void TrimSliderModel::dragEnded() {
    if (!draftValue_) return;
    const double value = *draftValue_;
    // Committed while the draft is still set, so the owner can write the new value back before the
    // display returns to value_; clearing first would briefly show the old one.
    emit commit(value);
    draftValue_.reset();
    emit stateChanged();
}

double TrimSliderModel::stepSize() {
    return value_step::halfStep;
}

bool TrimSliderModel::keyStep(int direction) {
    accessibilityStep(direction);
    return true;
}

void TrimSliderModel::accessibilityStep(int direction) {
    if (direction == 0) return;
    // Steps start from the committed value even during a drag; false selects half steps.
    emit commit(value_step::stepped(value_, direction, from_, to_, false));
}

void TrimSliderModel::requestValue(double value) {
    // std::clamp is undefined when its lower bound exceeds the upper, so a reversed range is
    // refused.
    if (!std::isfinite(value) || !(from_ <= to_)) return;
    emit commit(std::clamp(value, from_, to_));
}

void TrimSliderModel::setValue(double value) {
    if (!std::isfinite(value) || value == value_) return;
    value_ = value;
    emit inputsChanged();
}

void TrimSliderModel::setFrom(double from) {
    if (!std::isfinite(from) || from == from_) return;
    from_ = from;
    emit inputsChanged();
}

void TrimSliderModel::setTo(double to) {
    if (!std::isfinite(to) || to == to_) return;
    to_ = to;
    emit inputsChanged();
}

void TrimSliderModel::setHovered(bool hovered) {
    if (hovered == isHovered_) return;
    isHovered_ = hovered;
    emit stateChanged();
}

double TrimSliderModel::thumbScale() const {
    if (isDragging()) return 1.18;
    return isHovered_ ? 1.05 : 1.0;
}

double TrimSliderModel::fillOpacity() const {
    return isDragging() || isHovered_ ? 0.55 : 0.40;
}

QString TrimSliderModel::accessibleName() const {
    return tr("Output trim");
}

QString TrimSliderModel::accessibleValue() const {
    return shown_number::shown(QString::fromStdString(support::formatFixed(value_, 1))) + tr(" decibels");
}

QString TrimSliderModel::readout() const {
    return editor_formats::trimReadout(value_);
}

}  // namespace sorvane
