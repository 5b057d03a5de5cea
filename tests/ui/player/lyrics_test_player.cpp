// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/lyrics_test_player.h"

#include <utility>

#include "core/lyrics/lyrics_text_reader.h"

namespace sorvane::testing {

// Holds back the callback of a lyrics look-up so that a test can answer it when it chooses;
// reset() builds a fresh engine and model, and adding the file starts the look-up that fills
// pending_.
LyricsTestPlayer::LyricsTestPlayer() {
    reset();
}

LyricsTestPlayer::~LyricsTestPlayer() = default;

void LyricsTestPlayer::reset() {
    pending_ = nullptr;
    engine_ = std::make_shared<FakePlayerEngine>();
    player_ = std::make_unique<LocalPlayerModel>(
        [this](const std::filesystem::path&, std::optional<double>, std::function<void(std::vector<LyricLine>)> done) {
            pending_ = std::move(done);
        });
    player_->attach(engine_);
    player_->addFiles({"/music/Night Drive.flac"});
    player_->togglePlayPause();  // paused: the test moves the position itself
    emit playerChanged();
}

void LyricsTestPlayer::answerLrc(const QString& text) {
    answer(LyricsTextReader::parseLRC(text.toStdString()));
}

void LyricsTestPlayer::answerPlain(const QString& text) {
    answer(LyricsTextReader::parsePlain(text.toStdString()));
}

void LyricsTestPlayer::lookUpAgain() {
    player_->reloadLyricsAfterConsentChange();
}

void LyricsTestPlayer::answer(std::vector<LyricLine> lines) {
    // Clearing pending_ before the call makes a second answer do nothing and keeps a new look-up
    // that starts inside done from being wiped.
    if (auto done = std::exchange(pending_, nullptr)) done(std::move(lines));
}

}  // namespace sorvane::testing
