// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/band_fader_model.h"

#include <algorithm>
#include <cmath>

#include "ui/editor/editor_formats.h"
#include "ui/editor/value_step.h"

namespace sorvane {

// Keeps the state of one band's fader and turns drags, keys and accessibility steps into gain
// requests. A drag holds a draft gain, sends liveChange for each move and commit once at the end;
// steps and direct requests send commit alone. Sending a request does not alter the stored gain:
// the owner has to bring the new value back through setGainDb().
BandFaderModel::BandFaderModel(QObject* parent) : QObject(parent) {
    // Every input that changes what is shown also changes the state-derived texts.
    connect(this, &BandFaderModel::inputsChanged, this, &BandFaderModel::stateChanged);
}

double BandFaderModel::positionFor(double gainDb, double height) {
    // Measured from the top: on a height of 200, +12 dB lies at 0, 0 dB at 100 and -12 dB at 200.
    // A gain beyond 12 dB either way falls outside the track.
    return height * ((gainDb + 12) / -24 + 1);
}

void BandFaderModel::dragChanged(double y, double height) {
    // The height is a divisor below; the negated comparison refuses NaN as well as zero and
    // negative heights.
    if (isDisabled_ || !(height > 0) || !std::isfinite(height) || !std::isfinite(y)) return;
    const double clamped = std::clamp(y, 0.0, height);
    // The inverse of positionFor(): with y at 50 of 200, -12 + 24 * 0.75 gives 6 dB.
    const double gain = -12 + 24 * (1 - clamped / height);
    draftGain_ = gain;
    emit stateChanged();
    emit liveChange(gain);
}

void BandFaderModel::dragEnded() {
    // A press released without a drag change has no draft and commits nothing.
    if (!draftGain_) return;
    const double gain = *draftGain_;
    // Sent while the draft is still set, so a handler can store the new gain through setGainDb()
    // before the draft goes away.
    emit commit(gain);
    draftGain_.reset();
    emit stateChanged();
}

bool BandFaderModel::keyStep(int direction) {
    // The result tells the caller whether the key was taken; a direction of 0 counts as taken
    // although it commits nothing.
    if (isDisabled_) return false;
    commitStep(direction);
    return true;
}

void BandFaderModel::accessibilityStep(int direction) {
    // A disabled fader (the route's EQ is bypassed) refuses input from every source.
    if (isDisabled_) return;
    commitStep(direction);
}

void BandFaderModel::requestGain(double gainDb) {
    if (isDisabled_ || !std::isfinite(gainDb)) return;
    // A finite gain outside the range is pulled to the nearest limit, not refused.
    emit commit(std::clamp(gainDb, minGainDb, maxGainDb));
}

void BandFaderModel::commitStep(int direction) {
    if (direction == 0) return;
    // Steps start from the stored gain, not from a drag's draft.
    emit commit(value_step::stepped(gainDb_, direction, minGainDb, maxGainDb, wholeDecibelSteps_));
}

void BandFaderModel::setGainDb(double gainDb) {
    // NaN is unequal even to itself, so without the finite check it would be stored and signalled
    // on every call.
    if (!std::isfinite(gainDb) || gainDb == gainDb_) return;
    gainDb_ = gainDb;
    emit inputsChanged();
}

void BandFaderModel::setFrequencyHz(double frequencyHz) {
    if (!std::isfinite(frequencyHz) || !(frequencyHz > 0) || frequencyHz == frequencyHz_) return;
    frequencyHz_ = frequencyHz;
    emit inputsChanged();
}

void BandFaderModel::setQ(double q) {
    if (!std::isfinite(q) || q == q_) return;
    q_ = q;
    emit inputsChanged();
}

void BandFaderModel::setDisabled(bool disabled) {
    if (disabled == isDisabled_) return;
    isDisabled_ = disabled;
    emit inputsChanged();
}

void BandFaderModel::setAIRecommendationDb(std::optional<double> gainDb) {
    // Unlike the other number setters, which keep the old value, this one turns a non-finite
    // number into "no recommendation".
    if (gainDb && !std::isfinite(*gainDb)) gainDb.reset();
    if (gainDb == aiRecommendationDb_) return;
    aiRecommendationDb_ = gainDb;
    emit inputsChanged();
}

QVariant BandFaderModel::aiRecommendationForView() const {
    return aiRecommendationDb_ ? QVariant(*aiRecommendationDb_) : QVariant();
}

void BandFaderModel::setAIRecommendationFromView(const QVariant& gainDb) {
    bool ok = false;
    // `ok` stays false for an undefined or null value and for one that is not a number, and each
    // of these clears the recommendation.
    const double value = gainDb.isValid() && !gainDb.isNull() ? gainDb.toDouble(&ok) : 0.0;
    setAIRecommendationDb(ok ? std::optional<double>(value) : std::nullopt);
}

void BandFaderModel::setAILocked(bool locked) {
    if (locked == isAILocked_) return;
    isAILocked_ = locked;
    emit inputsChanged();
}

void BandFaderModel::setAIActive(bool active) {
    if (active == aiActive_) return;
    aiActive_ = active;
    emit inputsChanged();
}

void BandFaderModel::setWholeDecibelSteps(bool whole) {
    if (whole == wholeDecibelSteps_) return;
    wholeDecibelSteps_ = whole;
    emit inputsChanged();
}

void BandFaderModel::setHovered(bool hovered) {
    if (hovered == isHovered_) return;
    isHovered_ = hovered;
    // Hover is no input from the owner, so only the derived state is announced.
    emit stateChanged();
}

QString BandFaderModel::gainLabel() const {
    return editor_formats::gainLabel(displayedGain());
}
QString BandFaderModel::qLabel() const {
    return editor_formats::qLabel(q_);
}
QString BandFaderModel::frequencyLabel() const {
    return editor_formats::frequencyLabel(frequencyHz_);
}

double BandFaderModel::thumbScale() const {
    // Dragging outranks hovering, so the thumb keeps its size when the pointer leaves it mid-drag.
    if (isDragging()) return 1.18;
    return isHovered_ ? 1.05 : 1.0;
}

QString BandFaderModel::accessibleName() const {
    return frequencyLabel() + tr(" hertz band");
}
QString BandFaderModel::accessibleDescription() const {
    return QStringLiteral("Q ") + editor_formats::spokenQ(q_);
}
double BandFaderModel::stepSize() const {
    return wholeDecibelSteps_ ? 1.0 : value_step::halfStep;
}

QString BandFaderModel::lockAccessibleName() const {
    return tr("Manual control of the %1 hertz band").arg(frequencyLabel());
}

QString BandFaderModel::lockTitle() const {
    // Names who controls the band now, while the tooltip tells what a click would change.
    return isAILocked_ ? tr("YOU") : tr("AI");
}

QString BandFaderModel::lockTooltip() const {
    return isAILocked_ ? tr("You control this band — AI Tune won't change it (it still reads the value to shape the "
                            "others). Click to hand it back to AI.")
                       : tr("AI Tune can adjust this band. Click to take full manual control.");
}

double BandFaderModel::lockOpacity() const {
    // The lock is dimmed, not hidden, while AI Tune is inactive.
    return aiActive_ ? 1.0 : 0.5;
}

}  // namespace sorvane
