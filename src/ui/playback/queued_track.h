// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the player deck's play queue: a fresh identifier and the file it plays.
#include <QUuid>

#include <filesystem>
#include <string>

namespace sorvane {

struct QueuedTrack {
    QUuid id;
    std::filesystem::path url;

    // The file name without its last extension ("Song One.flac" → "Song One").
    std::string title() const { return url.stem().string(); }

    bool operator==(const QueuedTrack&) const = default;
};

}  // namespace sorvane
