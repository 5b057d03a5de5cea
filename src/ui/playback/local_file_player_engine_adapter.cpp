// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/local_file_player_engine_adapter.h"

#include "core/audio/local_file_player_engine.h"

namespace sorvane {

// Forwards player calls to a shared engine and turns its play errors into returned text. The
// engine's end-of-track callback holds the handler slot weakly: while the adapter lives it runs
// whichever handler was set last, and afterwards it does nothing, even if the engine lives on.
LocalFilePlayerEngineAdapter::LocalFilePlayerEngineAdapter(std::shared_ptr<LocalFilePlayerEngine> engine)
    : engine_(std::move(engine)), handler_(std::make_shared<std::function<void()>>()) {
    std::weak_ptr<std::function<void()>> handler = handler_;
    engine_->onTrackEnded = [handler] {
        // Locking keeps the slot alive during the call, even if the handler destroys the adapter.
        const std::shared_ptr<std::function<void()>> current = handler.lock();
        if (current && *current) (*current)();
    };
}

LocalFilePlayerEngineAdapter::~LocalFilePlayerEngineAdapter() = default;

std::optional<std::string> LocalFilePlayerEngineAdapter::play(const std::filesystem::path& file) {
    // Success gives nullopt and a PlayError its description; an exception of another type passes
    // on to the caller.
    try {
        engine_->play(file);
        return std::nullopt;
    } catch (const LocalFilePlayerEngine::PlayError& error) {
        return error.description();
    }
}

void LocalFilePlayerEngineAdapter::pause() {
    engine_->pause();
}

void LocalFilePlayerEngineAdapter::resume() {
    engine_->resume();
}

void LocalFilePlayerEngineAdapter::seek(double seconds) {
    engine_->seek(seconds);
}

void LocalFilePlayerEngineAdapter::setVolume(double volume) {
    engine_->setVolume(volume);
}

std::optional<TrackInfo> LocalFilePlayerEngineAdapter::currentTrack() const {
    return engine_->currentTrack();
}

double LocalFilePlayerEngineAdapter::positionSeconds() const {
    return engine_->positionSeconds();
}

void LocalFilePlayerEngineAdapter::setTrackEndedHandler(std::function<void()> handler) {
    *handler_ = std::move(handler);
}

}  // namespace sorvane
