#!/usr/bin/env bash
# Starts the real zephra on a virtual X display with an accessibility bus, as a screen reader's
# desktop has it, and runs accessibility_tree_check.py against it. Runs in a session bus of its
# own, so the instance it starts meets no other zephra; audio comes from the PipeWire session
# around it, when there is one.
#   accessibility_tree_check.sh ZEPHRA
set -uo pipefail

[ $# -eq 1 ] || { echo "usage: $0 ZEPHRA" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

if [ "${ZEPHRA_A11Y_INSIDE:-}" != 1 ]; then
  ZEPHRA_A11Y_INSIDE=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# A free display: Xvfb writes the number it took once it accepts connections.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "accessibility check: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# The accessibility bus, switched on as a running screen reader switches it on.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
enabled=0
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1; then
    enabled=1
    break
  fi
  sleep 0.1
done
[ $enabled = 1 ] || { echo "accessibility check: no accessibility bus" >&2; cat "$work/bus.log" >&2; exit 1; }

"$1" >"$work/zephra.log" 2>&1 &
pids+=($!)
/usr/bin/python3 "$here/accessibility_tree_check.py"
status=$?
[ $status = 0 ] || { echo "--- zephra's output" >&2; tail -n 40 "$work/zephra.log" >&2; }
exit $status
