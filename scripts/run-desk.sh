#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts zephra on this desktop. Without a reachable PipeWire server it starts a private PipeWire
# session (pipewire-session.sh) with a demo player playing a tone, so the desk has something to route.
#   run-desk.sh ZEPHRA DEMO_TONE
set -uo pipefail

[ $# -eq 2 ] || { echo "usage: $0 ZEPHRA DEMO_TONE" >&2; exit 2; }
zephra=$1
tone=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ "${ZEPHRA_RUN_INSIDE:-}" != 1 ]; then
  if pw-cli info 0 >/dev/null 2>&1; then
    exec "$zephra"
  fi
  echo "run-desk: no PipeWire server reachable; starting a private session with a demo player" >&2
  # The private session has its own runtime folder: keep the display's socket reachable.
  if [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ] && [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
  fi
  ZEPHRA_RUN_INSIDE=1 exec bash "$here/pipewire-session.sh" run -- bash "$0" "$zephra" "$tone"
fi

"$tone" | pw-cat --playback -P '{ application.id = "org.sorvane.DemoPlayer" application.name = "Demo Player" }' \
  --format f32 --rate 48000 --channels 2 - &
player=$!
"$zephra"
status=$?
kill "$player" 2>/dev/null
wait "$player" 2>/dev/null
exit $status
