// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_view_model.h"

namespace sorvane {

LyricsViewModel::LyricsViewModel(QObject* parent) : QObject(parent) {}

void LyricsViewModel::setPlayer(LocalPlayerModel* player) {
    if (player == player_) return;
    // Drops every connection from the old player to this object at once, so its later changes no
    // longer refresh the panels.
    if (player_) disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_) {
        connect(player_, &LocalPlayerModel::lyricsStatusChanged, this, &LyricsViewModel::changed);
        connect(player_, &LocalPlayerModel::hasSyncedLyricsChanged, this, &LyricsViewModel::changed);
        connect(player_, &LocalPlayerModel::currentTrackIdChanged, this, &LyricsViewModel::changed);
        // A QPointer is already null when destroyed is emitted, so the properties read again on
        // this signal see no player and fall back to idle and an empty title.
        connect(player_, &QObject::destroyed, this, &LyricsViewModel::changed);
    }
    emit playerChanged();
    // The other properties share this one signal, and a new player can alter them all.
    emit changed();
}

LyricsStatus LyricsViewModel::status() const {
    return player_ ? player_->lyricsStatus() : LyricsStatus::idle;
}

bool LyricsViewModel::showsLines() const {
    return status() == LyricsStatus::found;
}

bool LyricsViewModel::isSearching() const {
    return status() == LyricsStatus::searching;
}

bool LyricsViewModel::showsUnsyncedNote() const {
    // Without a player the status is idle, so showsLines is false and the pointer is not
    // dereferenced.
    return showsLines() && !player_->hasSyncedLyrics();
}

QString LyricsViewModel::title() const {
    const std::optional<QueuedTrack> track = player_ ? player_->currentTrack() : std::nullopt;
    return track ? QString::fromStdString(track->title()) : QString();
}

}  // namespace sorvane
