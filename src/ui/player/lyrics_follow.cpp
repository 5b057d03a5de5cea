// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_follow.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

LyricsFollow::LyricsFollow(QObject* parent) : LyricsFollow(defaultResumeDelay, parent) {}

LyricsFollow::LyricsFollow(std::chrono::milliseconds resumeDelay, QObject* parent) : QObject(parent) {
    resumeTimer_.setSingleShot(true);
    resumeTimer_.setInterval(resumeDelay);
    connect(&resumeTimer_, &QTimer::timeout, this, &LyricsFollow::follow);
}

void LyricsFollow::setAnchorY(double anchorY) {
    // NaN would pass through the clamp and compare unequal to everything, so it has to be refused
    // first.
    if (!std::isfinite(anchorY)) return;
    anchorY = std::clamp(anchorY, 0.0, 1.0);
    if (anchorY == anchorY_) return;
    anchorY_ = anchorY;
    emit anchorYChanged();
}

void LyricsFollow::lineChanged() {
    if (!followSuspended_) emit glideRequested();
}

void LyricsFollow::pointerEntered() {
    // A pointer that comes back within the delay must cancel the pending resume, or the list would
    // start gliding beneath it.
    resumeTimer_.stop();
    setFollowSuspended(true);
}

void LyricsFollow::pointerExited() {
    // Following stays suspended until the timer fires. Starting a running timer begins the delay
    // again.
    resumeTimer_.start();
}

void LyricsFollow::resumeNow() {
    resumeTimer_.stop();
    follow();
}

void LyricsFollow::follow() {
    setFollowSuspended(false);
    // Requested even when following was not suspended, so the resume action also brings back a
    // list that has drifted from the line.
    emit glideRequested();
}

void LyricsFollow::setFollowSuspended(bool suspended) {
    if (suspended == followSuspended_) return;
    followSuspended_ = suspended;
    emit followSuspendedChanged();
}

double LyricsFollow::glideTarget(int rowIndex, double rowY, double rowHeight, double viewHeight,
                                 double contentHeight) const {
    if (rowIndex < 0) return 0;
    // With anchor 0.35, a row at 1000 of height 40 in a view of 400 gives 1000 + 14 - 140 = 874.
    // If the content is 1200 high, the furthest position is 800, and that is returned.
    const double target = rowY + anchorY_ * rowHeight - anchorY_ * viewHeight;
    // Content shorter than the view gives 0 here, which keeps the clamp's upper bound from falling
    // below its lower one.
    const double furthest = std::max(0.0, contentHeight - viewHeight);
    if (!std::isfinite(target)) return 0;
    return std::clamp(target, 0.0, furthest);
}

}  // namespace sorvane
