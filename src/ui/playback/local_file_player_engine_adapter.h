// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Presents a started LocalFilePlayerEngine as the player model's PlayerEngine. The engine's own
// end-of-track callback is installed once, here, and forwards on the main thread to whichever
// handler the model has set, so the model can drop the handler without touching the engine.
#include <memory>

#include "ui/playback/player_engine.h"

namespace sorvane {

class LocalFilePlayerEngine;

class LocalFilePlayerEngineAdapter final : public PlayerEngine {
public:
    // Installs the engine's onTrackEnded; call before the first play. The engine must be built
    // with a main-thread executor, so its callback runs on the main thread.
    explicit LocalFilePlayerEngineAdapter(std::shared_ptr<LocalFilePlayerEngine> engine);
    ~LocalFilePlayerEngineAdapter() override;

    std::optional<std::string> play(const std::filesystem::path& file) override;
    void pause() override;
    void resume() override;
    void seek(double seconds) override;
    void setVolume(double volume) override;
    std::optional<TrackInfo> currentTrack() const override;
    double positionSeconds() const override;
    void setTrackEndedHandler(std::function<void()> handler) override;

    const std::shared_ptr<LocalFilePlayerEngine>& engine() const { return engine_; }

private:
    std::shared_ptr<LocalFilePlayerEngine> engine_;
    // Read and written on the main thread only.
    std::shared_ptr<std::function<void()>> handler_;
};

}  // namespace sorvane
