// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route store's executors and clock in a running application: queued calls and timers on the
// main thread's event loop, and the steady clock.
#include "core/support/executors.h"

namespace sorvane {

struct MainThreadExecutors {
    MainThreadExecutors() = delete;

    static support::MainExecutor onMain();
    static support::DelayedMainExecutor onMainAfter();
};

}  // namespace sorvane
