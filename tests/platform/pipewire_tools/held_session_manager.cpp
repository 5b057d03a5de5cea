// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/held_session_manager.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace sorvane::testing_tools {

// Reads the manager's pid from the session's pids/wireplumber file and sends it SIGSTOP. pid_ is
// set only when that succeeds, so the destructor sends SIGCONT to nothing else.
HeldSessionManager::HeldSessionManager() {
    const char* session = std::getenv("ZEPHRA_PW_SESSION_DIR");
    if (session == nullptr) return;
    std::ifstream file(std::string(session) + "/pids/wireplumber");
    pid_t pid = -1;
    if (file >> pid && pid > 0 && kill(pid, SIGSTOP) == 0) pid_ = pid;
}

HeldSessionManager::~HeldSessionManager() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

}  // namespace sorvane::testing_tools
