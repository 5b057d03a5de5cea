#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real zephra on a virtual X display with an accessibility bus, as a screen reader's
# desktop has it, beside a player in the PipeWire session around it, and checks the window as the
# desktop meets it: its accessibility tree (accessibility_tree_check.py), the class and icon a dock
# ties to the desktop entry, and the entry's Quit action ending the desk.
# Runs in a session bus of its own, so the instance it starts meets no other zephra.
#   real_window_check.sh ZEPHRA DESKTOP_FILE [LANGUAGE]   (en, the default, or de)
set -uo pipefail

[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 ZEPHRA DESKTOP_FILE [LANGUAGE]" >&2; exit 2; }
export ZEPHRA_A11Y_LANGUAGE=${3:-en}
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
if [ "$ZEPHRA_A11Y_LANGUAGE" != en ]; then
  mkdir -p "$XDG_CONFIG_HOME/Zephra"
  printf '{"Zephra.languageOverride.v1": {"type": "string", "value": "%s"}}\n' "$ZEPHRA_A11Y_LANGUAGE" \
    >"$XDG_CONFIG_HOME/Zephra/defaults.json"
fi

# A free display: Xvfb writes the number it took once it accepts connections. One that cannot be
# reached after all (it lost the display to a server starting at the same moment) is started again.
display=
for _ in 1 2 3 4 5; do
  : >"$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/display" ] && xdpyinfo -display ":$(head -n1 "$work/display")" >/dev/null 2>&1; then
    pids+=("$xvfb")
    display=$(head -n1 "$work/display")
    break
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
done
[ -n "$display" ] || { echo "accessibility check: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display

# The accessibility bus, switched on as a running screen reader switches it on.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
enabled=0
for _ in $(seq 300); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1; then
    enabled=1
    break
  fi
  sleep 0.1
done
[ $enabled = 1 ] || { echo "accessibility check: no accessibility bus" >&2; cat "$work/bus.log" >&2; exit 1; }

# A music player at work, for the process picker to offer: a stream that names itself Rhythmbox and
# asks for 100 ms, as desktop players do, playing five minutes of silence.
python3 -c 'import sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(8000); out.writeframes(bytes(2 * 8000 * 300))' \
  "$work/silence.wav"
pw-play --latency=100ms -P '{ application.id = "org.gnome.Rhythmbox3" application.name = "Rhythmbox" }' \
  "$work/silence.wav" >"$work/player.log" 2>&1 &
pids+=($!)
# The walk opens the same file in the deck, to play, pause and seek it.
export ZEPHRA_A11Y_TRACK=$work/silence.wav

"$1" >"$work/zephra.log" 2>&1 &
zephra=$!
pids+=($zephra)
/usr/bin/python3 "$here/accessibility_tree_check.py"
status=$?
[ $status = 0 ] || { echo "--- zephra's output" >&2; tail -n 40 "$work/zephra.log" >&2; exit $status; }

# The window's X11 class is the entry's StartupWMClass, and the window carries an icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$2")
# grep reads the whole icon property (with -q it would stop early and, under pipefail, xprop's broken
# pipe would fail the look); looked at again for a while, as a loaded X server may answer late.
matched=0
for _ in $(seq 150); do
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
    class=$(xprop -id "$id" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
    [ -n "$wm_class" ] && [ "$class" = "$wm_class" ] || continue
    if xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep '^_NET_WM_ICON(CARDINAL)' >/dev/null; then matched=1; fi
  done
  [ $matched = 1 ] && break
  sleep 0.2
done
if [ $matched = 0 ]; then
  echo "window check: no window of class '$wm_class' (the entry's StartupWMClass) with an icon" >&2
  xwininfo -root -tree >&2
  exit 1
fi
echo "window check: the window's class is the entry's StartupWMClass and it shows the application's icon"

# The desk keeps running with its window closed; the entry's Quit action ends it.
"$1" --quit || { echo "quit check: zephra --quit failed" >&2; exit 1; }
for _ in $(seq 300); do kill -0 "$zephra" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$zephra" 2>/dev/null; then
  echo "quit check: the desk still runs after zephra --quit" >&2
  exit 1
fi
wait "$zephra"
quit_status=$?
[ $quit_status = 0 ] || { echo "quit check: the desk ended with status $quit_status" >&2; exit 1; }
echo "quit check: zephra --quit ends the running desk"
