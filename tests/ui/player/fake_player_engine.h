// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted PlayerEngine: records every call, fails to open chosen files, reports a set position
// and lets a test fire the end-of-track notice.
#include <set>
#include <string>
#include <vector>

#include "ui/playback/player_engine.h"

namespace sorvane::testing {

// Plays no sound: it writes play, pause, resume and seek as text into one ordered log, while a
// volume change is only stored. The position moves only when play() resets it, seek() sets it or a
// test writes it. Seeks are taken as given, so any clamping a test sees was done by the caller.
class FakePlayerEngine final : public PlayerEngine {
public:
    std::vector<std::string> calls;
    std::set<std::filesystem::path> unplayable;
    double durationSeconds = 200;
    double position = 0;
    // Lies outside the volume range, so a test can tell that setVolume() was called.
    double volume = -1;
    std::function<void()> trackEnded;

    std::optional<std::string> play(const std::filesystem::path& file) override {
        calls.push_back("play " + file.filename().string());
        // A refused file is logged but leaves the track and position of the previous one
        // untouched.
        if (unplayable.count(file) != 0) return "fileOpenFailed(No such file or directory)";
        TrackInfo info;
        info.url = file;
        info.title = file.stem().string();
        info.durationSeconds = durationSeconds;
        track = info;
        position = 0;
        return std::nullopt;
    }
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void seek(double seconds) override {
        // std::to_string writes six decimals, hence "seek 50.000000" in the expectations.
        calls.push_back("seek " + std::to_string(seconds));
        position = seconds;
    }
    void setVolume(double value) override { volume = value; }
    std::optional<TrackInfo> currentTrack() const override { return track; }
    double positionSeconds() const override { return position; }
    void setTrackEndedHandler(std::function<void()> handler) override { trackEnded = std::move(handler); }

    std::optional<TrackInfo> track;
};

}  // namespace sorvane::testing
