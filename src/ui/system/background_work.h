// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The threads that run the window's own slow work (loading the headphone catalog, walking a folder
// of songs, looking up lyrics). They are not Qt's global pool: the raster engine splits large fills
// across that pool and waits for them, so a long task there would hold up a frame.
#include <functional>

class QThreadPool;

namespace sorvane::background_work {

// Runs `work` on one of the background threads.
void start(std::function<void()> work);
// The pool behind start: made on first use, owned by the application object, which waits for its
// running work when it goes.
QThreadPool& pool();

}  // namespace sorvane::background_work
