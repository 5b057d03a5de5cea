#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a private, headless PipeWire session: a session D-Bus, pipewire,
# wireplumber and the PulseAudio compatibility server (pipewire-pulse) in a fresh
# XDG_RUNTIME_DIR, with two null sinks as speakers ("Speakers A" is the default, "Speakers B" the
# other). Tears the session down afterwards and returns the command's exit code. Works as root,
# without systemd, a login session or a terminal.
#
#   pipewire-session.sh run -- CMD ARGS...
#   pipewire-session.sh restart      (inside a session: kills its audio daemons and starts them
#                                     again; returns once the graph is back)
#
# The command finds this script's restart in ZEPHRA_PIPEWIRE_RESTART (a command line to run).
# Environment: ZEPHRA_PW_READY_TIMEOUT (seconds to wait for the graph, default 20),
# ZEPHRA_PW_LOG (file for the daemons' output, default inside the session folder).
set -uo pipefail

usage() {
  echo "usage: $0 run -- CMD [ARGS...] | $0 restart" >&2
  exit 2
}

mode=${1:-}
case "$mode" in
  run)
    shift
    [ "${1:-}" = -- ] || usage
    shift
    [ $# -ge 1 ] || usage
    ;;
  restart)
    [ -n "${ZEPHRA_PW_SESSION_DIR:-}" ] && [ -d "$ZEPHRA_PW_SESSION_DIR/pids" ] || {
      echo "pipewire-session: restart works only inside a session" >&2
      exit 2
    }
    ;;
  *) usage ;;
esac

for tool in dbus-daemon pipewire wireplumber pipewire-pulse pw-cli pw-metadata pactl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "pipewire-session: '$tool' not found (run scripts/install-deps.sh)" >&2
    exit 127
  fi
done

ready_timeout=${ZEPHRA_PW_READY_TIMEOUT:-60}
if [ "$mode" = restart ]; then
  session_dir=$ZEPHRA_PW_SESSION_DIR
else
  session_dir=$(mktemp -d "${TMPDIR:-/tmp}/zephra-pw.XXXXXX") || exit 1
  chmod 0700 "$session_dir"
  mkdir "$session_dir/pids"
fi
log=${ZEPHRA_PW_LOG:-$session_dir/daemons.log}
child=
# The daemons, last started first stopped; each one's pid is in pids/<name>.
daemons=(pipewire-pulse wireplumber pipewire dbus-daemon)
audio_daemons=(pipewire-pulse wireplumber pipewire)

# Stops one daemon by its pid file (TERM, then KILL after 3 s).
stop_daemon() {
  local file=$session_dir/pids/$1
  [ -f "$file" ] || return 0
  local pid
  pid=$(cat "$file")
  rm -f "$file"
  kill -TERM "$pid" 2>/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 30 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

teardown() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ "$mode" = run ]; then
    if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
      kill -TERM "$child" 2>/dev/null
      wait "$child" 2>/dev/null
    fi
    local name
    for name in "${daemons[@]}"; do stop_daemon "$name"; done
    rm -rf "$session_dir"
  fi
  exit "$status"
}
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "pipewire-session: $*" >&2
  if [ -f "$log" ]; then
    echo "---- daemon log (last 40 lines) ----" >&2
    tail -n 40 "$log" >&2
  fi
  exit 1
}

# Everything the daemons keep lives in the session folder, never in the caller's home.
export XDG_RUNTIME_DIR=$session_dir/runtime
daemon_config=$session_dir/config
daemon_state=$session_dir/state
if [ "$mode" = run ]; then
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  mkdir -p "$daemon_config/pipewire/pipewire.conf.d" "$daemon_state"
fi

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

write_config() {
  {
    echo 'context.objects = ['
    speaker_sink zephra.speakers.a "Speakers A" 2000
    speaker_sink zephra.speakers.b "Speakers B" 1000
    echo ']'
  } >"$daemon_config/pipewire/pipewire.conf.d/90-zephra-speakers.conf"

  # WirePlumber 0.4's node suspension keeps a timer per idle node that fires after the node is
  # gone and crashes the session manager when tests create and remove nodes quickly; the private
  # session does without it.
  local wireplumber_main=/usr/share/wireplumber/main.lua.d/90-enable-all.lua
  if [ -f "$wireplumber_main" ]; then
    mkdir -p "$daemon_config/wireplumber/main.lua.d"
    sed '/suspend-node\.lua/d' "$wireplumber_main" >"$daemon_config/wireplumber/main.lua.d/90-enable-all.lua"
  fi
}

# Starts a daemon in its own session (so a restart started from the command outlives it) and
# records its pid under the daemon's name.
start_daemon() {
  local name=$1
  shift
  env XDG_CONFIG_HOME="$daemon_config" XDG_STATE_HOME="$daemon_state" \
    XDG_DATA_HOME="$session_dir/data" setsid "$@" </dev/null >>"$log" 2>&1 &
  echo $! >"$session_dir/pids/$name"
}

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
    local file
    for file in "$session_dir"/pids/*; do
      [ -f "$file" ] || continue
      kill -0 "$(cat "$file")" 2>/dev/null || fail "$(basename "$file") exited while waiting for $what"
    done
    sleep 0.1
  done
}

default_is_speakers_a() {
  timeout 2 pw-metadata -n default 0 default.audio.sink | grep -q '"zephra.speakers.a"'
}

# pipewire, the session manager and the PulseAudio compatibility server, up to a ready graph.
start_audio_daemons() {
  start_daemon pipewire pipewire
  wait_until "pipewire" timeout 2 pw-cli info 0
  start_daemon wireplumber wireplumber
  wait_until "the default metadata" sh -c 'timeout 2 pw-metadata -n default 0 | grep -q "update:"'
  timeout 2 pw-metadata -n default 0 default.configured.audio.sink \
    '{ "name": "zephra.speakers.a" }' Spa:String:JSON >/dev/null 2>&1
  wait_until "Speakers A to become the default sink" default_is_speakers_a
  start_daemon pipewire-pulse pipewire-pulse
  # pactl creates the pulse runtime folder when it finds none, and pipewire-pulse fails when that
  # folder appears while it starts: ask pactl only once the server's socket exists.
  wait_until "the PulseAudio compatibility socket" test -S "$XDG_RUNTIME_DIR/pulse/native"
  wait_until "the PulseAudio compatibility server" timeout 2 pactl info
}

if [ "$mode" = restart ]; then
  for name in "${audio_daemons[@]}"; do stop_daemon "$name"; done
  start_audio_daemons
  exit 0
fi

write_config
start_daemon dbus-daemon dbus-daemon --session --nofork --nopidfile \
  --address="unix:path=$XDG_RUNTIME_DIR/bus"
wait_until "the session bus" test -S "$XDG_RUNTIME_DIR/bus"
start_audio_daemons

export PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR
export ZEPHRA_PIPEWIRE_SESSION=1
export ZEPHRA_PW_SESSION_DIR=$session_dir
export ZEPHRA_PIPEWIRE_RESTART="bash $(cd "$(dirname "$0")" && pwd)/$(basename "$0") restart"

"$@" </dev/null &
child=$!
wait "$child"
status=$?
child=
exit "$status"
