// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/held_session_daemon.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>

namespace sorvane::testing_tools {

// Reads a pid from the session's pids directory and stops that process with SIGSTOP; pid_ is set
// only if that worked, so the destructor resumes only what was stopped here.
HeldSessionDaemon::HeldSessionDaemon(const std::string& name) {
    const char* session = std::getenv("ZEPHRA_PW_SESSION_DIR");
    if (session == nullptr) return;
    pid_t pid = -1;
    std::ifstream(std::string(session) + "/pids/" + name) >> pid;
    std::string running;
    std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> running;
    // A pid of 0 or -1 would make kill signal a whole group of processes.
    if (pid > 0 && running == name && kill(pid, SIGSTOP) == 0) pid_ = pid;
}

HeldSessionDaemon::~HeldSessionDaemon() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

}  // namespace sorvane::testing_tools
