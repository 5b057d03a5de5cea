#!/usr/bin/env bash
# Runs a command inside a private, headless PipeWire session: a session D-Bus, pipewire and
# wireplumber in a fresh XDG_RUNTIME_DIR, with two null sinks as speakers ("Speakers A" is the
# default, "Speakers B" the other). Tears the session down afterwards and returns the command's
# exit code. Works as root, without systemd, a login session or a terminal.
#
#   pipewire-session.sh run -- CMD ARGS...
#
# Environment: ZEPHRA_PW_READY_TIMEOUT (seconds to wait for the graph, default 20),
# ZEPHRA_PW_LOG (file for the daemons' output, default inside the session folder).
set -uo pipefail

usage() {
  echo "usage: $0 run -- CMD [ARGS...]" >&2
  exit 2
}

[ "${1:-}" = run ] || usage
shift
[ "${1:-}" = -- ] || usage
shift
[ $# -ge 1 ] || usage

for tool in dbus-daemon pipewire wireplumber pw-cli pw-metadata; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "pipewire-session: '$tool' not found (run scripts/install-deps.sh)" >&2
    exit 127
  fi
done

ready_timeout=${ZEPHRA_PW_READY_TIMEOUT:-20}
session_dir=$(mktemp -d "${TMPDIR:-/tmp}/zephra-pw.XXXXXX") || exit 1
chmod 0700 "$session_dir"
log=${ZEPHRA_PW_LOG:-$session_dir/daemons.log}
pids=()
child=

teardown() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null
    local waited=0
    while kill -0 "${pids[i]}" 2>/dev/null && [ $waited -lt 30 ]; do
      sleep 0.1
      waited=$((waited + 1))
    done
    kill -KILL "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$session_dir"
  exit "$status"
}
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "pipewire-session: $*" >&2
  if [ -f "$session_dir/daemons.log" ]; then
    echo "---- daemon log (last 40 lines) ----" >&2
    tail -n 40 "$session_dir/daemons.log" >&2
  fi
  exit 1
}

# Everything the daemons keep lives in the session folder, never in the caller's home.
export XDG_RUNTIME_DIR=$session_dir/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
daemon_config=$session_dir/config
daemon_state=$session_dir/state
mkdir -p "$daemon_config/pipewire/pipewire.conf.d" "$daemon_state"

# One null sink as a speaker: node name, description, session and driver priority.
speaker_sink() {
  cat <<EOF
  { factory = adapter
    args = {
      factory.name     = support.null-audio-sink
      node.name        = "$1"
      node.description = "$2"
      media.class      = Audio/Sink
      audio.position   = [ FL FR ]
      priority.session = $3
      priority.driver  = $3
      monitor.channel-volumes = true
    }
  }
EOF
}

{
  echo 'context.objects = ['
  speaker_sink zephra.speakers.a "Speakers A" 2000
  speaker_sink zephra.speakers.b "Speakers B" 1000
  echo ']'
} >"$daemon_config/pipewire/pipewire.conf.d/90-zephra-speakers.conf"

# WirePlumber 0.4's node suspension keeps a timer per idle node that fires after the node is gone
# and crashes the session manager when tests create and remove nodes quickly; the private
# session does without it.
wireplumber_main=/usr/share/wireplumber/main.lua.d/90-enable-all.lua
if [ -f "$wireplumber_main" ]; then
  mkdir -p "$daemon_config/wireplumber/main.lua.d"
  sed '/suspend-node\.lua/d' "$wireplumber_main" >"$daemon_config/wireplumber/main.lua.d/90-enable-all.lua"
fi

start_daemon() {
  env XDG_CONFIG_HOME="$daemon_config" XDG_STATE_HOME="$daemon_state" \
    XDG_DATA_HOME="$session_dir/data" "$@" </dev/null >>"$log" 2>&1 &
  pids+=($!)
}

start_daemon dbus-daemon --session --nofork --nopidfile \
  --address="unix:path=$XDG_RUNTIME_DIR/bus"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus

# Bounded wait helper: repeats a check every 0.1 s until it succeeds or the time is up.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + ready_timeout))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      fail "timed out after ${ready_timeout}s waiting for $what"
    fi
    for pid in "${pids[@]}"; do
      kill -0 "$pid" 2>/dev/null || fail "a session daemon (pid $pid) exited while waiting for $what"
    done
    sleep 0.1
  done
}

wait_until "the session bus" test -S "$XDG_RUNTIME_DIR/bus"
start_daemon pipewire
wait_until "pipewire" timeout 2 pw-cli info 0
start_daemon wireplumber

default_is_speakers_a() {
  timeout 2 pw-metadata -n default 0 default.audio.sink | grep -q '"zephra.speakers.a"'
}
wait_until "the default metadata" sh -c 'timeout 2 pw-metadata -n default 0 | grep -q "update:"'
timeout 2 pw-metadata -n default 0 default.configured.audio.sink \
  '{ "name": "zephra.speakers.a" }' Spa:String:JSON >/dev/null 2>&1
wait_until "Speakers A to become the default sink" default_is_speakers_a

export PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR
export ZEPHRA_PIPEWIRE_SESSION=1

"$@" </dev/null &
child=$!
wait "$child"
status=$?
child=
exit "$status"
