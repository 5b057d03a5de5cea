// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How usable one remembered song is: sound and learned, still being learned, or damaged.
namespace sorvane {

enum class SongMemoryHealth {
    healthy,
    incomplete,
    broken
};

}  // namespace sorvane
