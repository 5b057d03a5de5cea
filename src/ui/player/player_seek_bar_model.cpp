// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_seek_bar_model.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

// Shows playback progress as a fraction and lets a drag override it through draftFraction_ until
// the pointer is released. dragTo sets the draft, endDrag seeks and clears it, and cancelDrag only
// clears it. All three write it through setDraft, which signals only what really changed.
PlayerSeekBarModel::PlayerSeekBarModel(QObject* parent) : QObject(parent) {}

void PlayerSeekBarModel::setPlayer(LocalPlayerModel* player) {
    if (player_ == player) return;
    for (const auto& connection : playerConnections_) disconnect(connection);
    playerConnections_.clear();
    player_ = player;
    if (player_) {
        for (const auto signal : {&LocalPlayerModel::positionSecondsChanged, &LocalPlayerModel::currentInfoChanged})
            playerConnections_.push_back(connect(player_, signal, this, [this] {
                // The draft decides the shown fraction during a drag, so player updates are not
                // announced then.
                if (!isDragging()) emit shownFractionChanged();
            }));
    }
    emit playerChanged();
    emit shownFractionChanged();
}

double PlayerSeekBarModel::duration() const {
    const double seconds = player_ ? player_->durationSeconds() : 0;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

double PlayerSeekBarModel::shownFraction() const {
    if (draftFraction_) return *draftFraction_;
    const double total = duration();
    if (!(total > 0) || !player_) return 0;
    const double fraction = player_->positionSeconds() / total;
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0;
}

void PlayerSeekBarModel::dragTo(double x, double width) {
    if (!(duration() > 0)) return;
    const double fraction = x / width;
    // On a bar of zero width, 0/0 is NaN and counts as the start, while 30/0 is infinite and
    // clamps to 1.
    setDraft(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0));
}

void PlayerSeekBarModel::endDrag() {
    // The seek must precede cancelDrag, which discards the fraction: 0.25 of a 200-second track
    // seeks to 50.
    if (draftFraction_ && duration() > 0 && player_) player_->seek(duration() * *draftFraction_);
    cancelDrag();
}

void PlayerSeekBarModel::cancelDrag() {
    setDraft(std::nullopt);
}

void PlayerSeekBarModel::setDraft(std::optional<double> draft) {
    const bool wasDragging = isDragging();
    // Taken before the assignment, because shownFraction() reads the draft.
    const double before = shownFraction();
    draftFraction_ = draft;
    if (wasDragging != isDragging()) emit isDraggingChanged();
    if (before != shownFraction()) emit shownFractionChanged();
}

}  // namespace sorvane
