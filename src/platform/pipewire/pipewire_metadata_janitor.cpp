#include "platform/pipewire/pipewire_metadata_janitor.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorvane {

namespace {

// Reads "set <node> <name>" and "forget <node>" lines until the socket closes, then deletes each
// remembered entry whose value is still the name it was told.
constexpr const char* kHelperScript = R"sh(
entries=""
while read -r verb node name; do
  case "$verb" in
    set) entries="$(printf '%s\n' $entries | grep -v "^$node=") $node=$name" ;;
    forget) entries="$(printf '%s\n' $entries | grep -v "^$node=")" ;;
  esac
done
for entry in $entries; do
  node=${entry%%=*}
  name=${entry#*=}
  if pw-metadata -n default "$node" target.object 2>/dev/null | grep -qF "value:'$name'"; then
    pw-metadata -n default -d "$node" target.object >/dev/null 2>&1
  fi
done
)sh";

}  // namespace

PipeWireMetadataJanitor::PipeWireMetadataJanitor() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: a signal meant for this process group leaves the helper to clean up.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char shell[] = "/bin/sh";
    char option[] = "-c";
    std::string script = kHelperScript;
    char* argv[] = {shell, option, script.data(), nullptr};
    const int spawned = posix_spawn(&helper_, shell, &actions, &attributes, argv, environ);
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
    send("set " + std::to_string(node) + " " + value + "\n");
}

void PipeWireMetadataJanitor::forget(std::uint32_t node) {
    send("forget " + std::to_string(node) + "\n");
}

void PipeWireMetadataJanitor::send(const std::string& line) {
    if (socket_ < 0) return;
    // A helper that is gone costs the cleanup after a crash, never this process (no SIGPIPE).
    if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

}  // namespace sorvane
