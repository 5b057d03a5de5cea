// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the session's manager (WirePlumber) stopped while it lives, so a test sees the graph as
// the server leaves it before the manager reacts. A client that connects meanwhile gets no answer:
// connect what the test needs before.
#include <sys/types.h>

namespace sorvane::testing_tools {

class HeldSessionManager {
public:
    // The manager of the session scripts/pipewire-session.sh started (ZEPHRA_PW_SESSION_DIR).
    HeldSessionManager();
    ~HeldSessionManager();
    HeldSessionManager(const HeldSessionManager&) = delete;
    HeldSessionManager& operator=(const HeldSessionManager&) = delete;

    bool held() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace sorvane::testing_tools
