// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_metadata_janitor.h"

#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace sorvane {

namespace {

constexpr const char* kHelperName = "zephra-metadata-janitor";

bool isExecutable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

std::string ownDirectory() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string exe(path, static_cast<std::size_t>(length));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// Next to our executable, then where the package installs it (relative to our executable's
// prefix, then the configured prefix), then, for a program of this build tree only, where the
// build tree made it: an installed program never runs a file from a path it was built at.
std::string helperPath() {
    const std::string own = ownDirectory();
    const std::string buildTree = ZEPHRA_BUILD_TREE "/";
    const bool inBuildTree = own.compare(0, buildTree.size(), buildTree) == 0;
    const std::string candidates[] = {
        own.empty() ? std::string() : own + "/" + kHelperName,
        own.empty() ? std::string() : own + "/../" ZEPHRA_LIBEXEC_RELATIVE_DIR "/" + kHelperName,
        std::string(ZEPHRA_LIBEXEC_DIR "/") + kHelperName,
        inBuildTree ? std::string(ZEPHRA_METADATA_JANITOR_BUILD_PATH) : std::string(),
    };
    for (const std::string& candidate : candidates) {
        if (isExecutable(candidate)) return candidate;
    }
    return {};
}

}  // namespace

PipeWireMetadataJanitor::PipeWireMetadataJanitor() {
    const std::string path = helperPath();
    if (path.empty()) return;
    int ends[2];
    // One message per record: a record is sent whole or not at all.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: a signal meant for this process group leaves the helper to clean up.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    const int spawned = posix_spawn(&helper_, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (spawned != 0) {
        helper_ = -1;
        ::close(ends[0]);
        return;
    }
    socket_ = ends[0];
}

PipeWireMetadataJanitor::~PipeWireMetadataJanitor() {
    if (socket_ >= 0) ::close(socket_);
    // The helper ends once it has looked at what is left; reap it when it already has.
    if (helper_ > 0) ::waitpid(helper_, nullptr, WNOHANG);
}

void PipeWireMetadataJanitor::remember(std::uint32_t node, const std::string& value) {
    send(MetadataJanitorLedger::setRecord(node, value));
}

void PipeWireMetadataJanitor::forget(std::uint32_t node) {
    send(MetadataJanitorLedger::forgetRecord(node));
}

void PipeWireMetadataJanitor::rememberTap(std::uint32_t node, const std::string& nodeName) {
    send(MetadataJanitorLedger::tapRecord(node, nodeName));
}

void PipeWireMetadataJanitor::forgetTap(std::uint32_t node) {
    send(MetadataJanitorLedger::untapRecord(node));
}

void PipeWireMetadataJanitor::awaitSettled(std::chrono::milliseconds timeout) {
    if (socket_ < 0 || settled_) return;
    settled_ = true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd socket{socket_, POLLIN, 0};
        const int ready =
            ::poll(&socket, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        // The byte, or a helper that ended (hang-up): either way there is nothing more to wait for.
        if (ready > 0 && (socket.revents & POLLIN) != 0) {
            char settled = 0;
            static_cast<void>(::recv(socket_, &settled, 1, MSG_DONTWAIT));
        }
        return;
    }
}

void PipeWireMetadataJanitor::send(const std::string& record) {
    if (socket_ < 0) return;
    // A helper that is gone costs the cleanup after a crash, never this process (no SIGPIPE); a
    // full socket (the helper reads at once, so hardly ever) costs only this record.
    if (::send(socket_, record.data(), record.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN &&
        errno != EINTR) {
        ::close(socket_);
        socket_ = -1;
    }
}

}  // namespace sorvane
