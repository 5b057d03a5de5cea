// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player model needs of a file-player engine: transport, volume, the loaded track and
// the end-of-track signal. The route store hands the model its LocalFilePlayerEngine through
// LocalFilePlayerEngineAdapter; tests hand it a scripted engine.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/audio/track_info.h"

namespace sorvane {

class PlayerEngine {
public:
    virtual ~PlayerEngine() = default;

    // Loads and plays a file; on failure returns the engine error's text and keeps the previous track.
    virtual std::optional<std::string> play(const std::filesystem::path& file) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(double seconds) = 0;
    virtual void setVolume(double volume) = 0;

    virtual std::optional<TrackInfo> currentTrack() const = 0;
    virtual double positionSeconds() const = 0;

    // Main thread: `handler` runs on the main thread each time the loaded track has played out;
    // an empty handler stops the notices.
    virtual void setTrackEndedHandler(std::function<void()> handler) = 0;
};

}  // namespace sorvane
