#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a long file in the player deck of the real window and reports zephra's resident memory over
# time, to show whether memory holds still while the deck plays. Runs inside a private PipeWire
# session on an Xvfb of its own; the deck is armed and the file opened over D-Bus, as the desktop's
# shortcuts and media keys do.
#   bench/deck_soak.sh ZEPHRA [MINUTES [SECONDS_BETWEEN_SAMPLES]]     (default 12 minutes, every 30 s)
# Prints "seconds rss_kb" lines, then the growth after the first minute.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: $0 ZEPHRA [MINUTES [SECONDS_BETWEEN_SAMPLES]]" >&2; exit 2; }
zephra=$(realpath "$1")
minutes=${2:-12}
step=${3:-30}
here=$(cd "$(dirname "$0")" && pwd)

if [ "${ZEPHRA_SOAK_INSIDE:-}" != 1 ]; then
  ZEPHRA_SOAK_INSIDE=1 exec bash "$here/../scripts/pipewire-session.sh" run -- bash "$0" "$zephra" "$minutes" "$step"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zephra-soak.XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "deck soak: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$work/display")
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache

# A tone that swells four times a second, long enough to play through the whole soak.
python3 - "$work/track.wav" $(((minutes + 2) * 60)) <<'PY'
import math, struct, sys, wave
rate = 22050
second = bytearray()
for i in range(rate):
    t = i / rate
    swell = 0.55 + 0.45 * math.sin(2 * math.pi * 4 * t)
    sample = int(9000 * swell * math.sin(2 * math.pi * 220 * t))
    second += struct.pack("<hh", sample, sample)
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(2); out.setsampwidth(2); out.setframerate(rate)
    for _ in range(int(sys.argv[2])):
        out.writeframes(second)
PY

"$zephra" >"$work/zephra.log" 2>&1 &
zephra_pid=$!
pids+=($zephra_pid)

call() {
  dbus-send --session --print-reply --dest="$1" "$2" "$3" "${@:4}" >/dev/null 2>&1
}
armed=0
for _ in $(seq 300); do
  if call com.sorvane.Zephra /com/sorvane/Zephra com.sorvane.Zephra.Shortcuts.ArmDeck; then
    armed=1
    break
  fi
  sleep 0.1
done
[ $armed = 1 ] || { echo "deck soak: zephra answered no shortcut" >&2; tail -n 20 "$work/zephra.log" >&2; exit 1; }
call org.mpris.MediaPlayer2.Zephra /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.OpenUri \
  "string:file://$work/track.wav" || { echo "deck soak: the deck did not open the file" >&2; exit 1; }
call org.mpris.MediaPlayer2.Zephra /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.Play

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$zephra_pid/status" 2>/dev/null; }
echo "seconds rss_kb"
start=$SECONDS
settled=
last=
while [ $((SECONDS - start)) -le $((minutes * 60)) ]; do
  kill -0 "$zephra_pid" 2>/dev/null || { echo "deck soak: zephra ended" >&2; tail -n 20 "$work/zephra.log" >&2; exit 1; }
  elapsed=$((SECONDS - start))
  last=$(rss)
  [ -z "$settled" ] && [ "$elapsed" -ge 60 ] && settled=$last
  echo "$elapsed $last"
  sleep "$step"
done
status=$(dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.Zephra /org/mpris/MediaPlayer2 \
  org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:PlaybackStatus 2>/dev/null |
  sed -n 's/.*string "\(.*\)"/\1/p')
echo "playback status at the end: ${status:-unknown}"
[ -n "$settled" ] && echo "growth after the first minute: $(((last - settled) / 1024)) MB ($settled kB -> $last kB)"
