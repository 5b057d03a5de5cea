// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The song another music player reports: which player, what it plays, and where it stands.
#include <optional>
#include <string>

namespace sorvane {

struct NowPlayingTrack {
    std::string sourceBundleID;
    std::string title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    std::optional<std::string> genre;
    bool isPlaying = false;
    std::optional<double> positionSeconds;
    std::optional<double> durationSeconds;

    bool operator==(const NowPlayingTrack&) const = default;
};

}  // namespace sorvane
