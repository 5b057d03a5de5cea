// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short generated track for the screenshots: a few seconds of a beating tone as a WAV file with
// title and artist tags, and its synced lyrics as a .lrc file of the same name beside it.
#include <QString>

#include <optional>

namespace sorvane {

struct DemoTrack {
    static constexpr int sampleRate = 44100;
    static constexpr int seconds = 8;

    // Writes "Beating Tone.wav" and "Beating Tone.lrc" into `folder`; returns the audio file's
    // path, or none when a file could not be written.
    static std::optional<QString> write(const QString& folder);

private:
    static bool writeAudio(const QString& path);
    static bool writeLyrics(const QString& path);
};

}  // namespace sorvane
