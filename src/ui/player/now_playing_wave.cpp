// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/now_playing_wave.h"

#include <QDateTime>
#include <QPainter>

#include "ui/player/now_playing_wave_bars.h"
#include "ui/store/route_meter_model.h"

namespace sorvane {
namespace {

// Seconds since 2001-01-01 UTC: the phase of the bars' wobble.
double referenceSeconds() {
    constexpr double unixOffset = 978307200;
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

}  // namespace

NowPlayingWave::NowPlayingWave(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    frameTimer_.setTimerType(Qt::CoarseTimer);
    frameTimer_.setInterval(frameIntervalMs());
    connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
}

void NowPlayingWave::setMeter(RouteMeterModel* meter) {
    if (meter_ == meter) return;
    // On the first call the handle is still empty, and disconnecting it does nothing.
    disconnect(meterConnection_);
    meter_ = meter;
    // A level change only decides whether the timer should run. Repaints while animating come from
    // the timer, so a fast meter can't raise the frame rate.
    if (meter_)
        meterConnection_ = connect(meter_, &RouteMeterModel::outputLevelChanged, this, [this] { updateTimer(); });
    emit meterChanged();
    updateTimer();
}

void NowPlayingWave::setIsPlaying(bool playing) {
    if (isPlaying_ == playing) return;
    isPlaying_ = playing;
    emit isPlayingChanged();
    updateTimer();
    // Playing is an input of the drawing, so a repaint is requested even if the timer's state did
    // not change, as when the window is hidden.
    update();
}

void NowPlayingWave::setLowPower(bool lowPower) {
    if (lowPower_ == lowPower) return;
    lowPower_ = lowPower;
    // Also applies to a timer that is already running, so the animation changes pace without being
    // stopped.
    frameTimer_.setInterval(frameIntervalMs());
    emit lowPowerChanged();
}

void NowPlayingWave::setUiVisible(bool visible) {
    if (uiVisible_ == visible) return;
    uiVisible_ = visible;
    emit uiVisibleChanged();
    updateTimer();
}

double NowPlayingWave::outputLevel() const {
    return meter_ ? meter_->outputLevel() : 0;
}

// Every input that can start or stop the animation ends up here. The timer's own active state is
// the record of whether it is animating, so the signal goes out only on a real change.
void NowPlayingWave::updateTimer() {
    const bool animate = isPlaying_ && uiVisible_ && outputLevel() != 0;
    if (animate == frameTimer_.isActive()) return;
    if (animate) {
        frameTimer_.start();
    } else {
        frameTimer_.stop();
        // With the timer stopped no further frame would come, so one last repaint is asked for.
        // After a pause or silence it draws the bars at rest instead of leaving them frozen in
        // mid-ripple.
        update();
    }
    emit isAnimatingChanged();
}

void NowPlayingWave::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Level and time are read once per frame, so all the bars are drawn from the same moment.
    const double drive = NowPlayingWaveBars::drive(outputLevel(), isPlaying_);
    const double now = referenceSeconds();
    for (int index = 0; index < NowPlayingWaveBars::count; ++index) {
        const NowPlayingWaveBars::Bar bar = NowPlayingWaveBars::bar(index, width(), height(), drive, now);
        QColor colour = NowPlayingWaveBars::tint(index);
        // The bar's opacity replaces the tint's alpha, so louder output makes the bars more solid
        // as well as taller.
        colour.setAlphaF(static_cast<float>(bar.opacity));
        painter->setBrush(colour);
        painter->drawRoundedRect(bar.rect, bar.cornerRadius, bar.cornerRadius);
    }
}

}  // namespace sorvane
