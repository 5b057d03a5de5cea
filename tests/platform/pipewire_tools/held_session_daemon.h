// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps one daemon of the test session stopped while it lives: the session manager (WirePlumber), so
// a test sees the graph as the server leaves it before the manager reacts, or the server itself, so
// a test sees what a stalled server does to its clients. A client that connects meanwhile gets no
// answer: connect what the test needs before.
#include <sys/types.h>

#include <string>

namespace sorvane::testing_tools {

class HeldSessionDaemon {
public:
    // The daemon named `name` ("wireplumber", "pipewire") of the session scripts/pipewire-session.sh
    // started (ZEPHRA_PW_SESSION_DIR); held only when that process still runs under that name.
    explicit HeldSessionDaemon(const std::string& name);
    ~HeldSessionDaemon();
    HeldSessionDaemon(const HeldSessionDaemon&) = delete;
    HeldSessionDaemon& operator=(const HeldSessionDaemon&) = delete;

    bool held() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace sorvane::testing_tools
