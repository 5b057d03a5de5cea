// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a short 16-bit stereo PCM file of silence, a track the deck's engine can play.
#include <QtGlobal>

#include <filesystem>

namespace sorvane::testing {

// `file` holding `milliseconds` of silence at `rate`; returns `file`.
std::filesystem::path writeSilentWav(const std::filesystem::path& file, quint32 rate, quint32 milliseconds);

}  // namespace sorvane::testing
