#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a long file in the player deck of the real window and reports zephra's resident memory over
# time, to show whether memory holds still while the deck plays. Runs inside a private PipeWire
# session on an Xvfb of its own; the deck is armed and the file opened over D-Bus, as the desktop's
# shortcuts and media keys do.
#   bench/deck_soak.sh [--flac] [--routes] ZEPHRA [MINUTES [SECONDS_BETWEEN_SAMPLES]]
#                                                      (default 12 minutes, every 30 s)
#   --flac    the deck plays a 44.1 kHz FLAC instead of a 22 kHz WAV
#   --routes  two applications play a tone on the session's output beside the deck, each with a
#             route of the desk stored as on; the routes' taps and the players' links are checked
#             at every sample (the live_routes column: players linked into a tap of zephra)
# --flac and --routes need sorvane_deck_soak_setup of a ZEPHRA_BUILD_BENCH build (bench/ of the build that
# holds ZEPHRA in bin/), or the one ZEPHRA_SOAK_SETUP names.
# Prints "seconds rss_kb" lines (with live_routes under --routes), then the figures after the first
# minute.
set -uo pipefail

usage() {
  echo "usage: $0 [--flac] [--routes] ZEPHRA [MINUTES [SECONDS_BETWEEN_SAMPLES]]" >&2
  exit 2
}
flac=0
routes=0
while [ $# -ge 1 ]; do
  case "$1" in
    --flac) flac=1 ;;
    --routes) routes=1 ;;
    -*) usage ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 1 ] || usage
zephra=$(realpath "$1")
minutes=${2:-12}
step=${3:-30}
[[ "$minutes" =~ ^[0-9]+$ && "$step" =~ ^[1-9][0-9]*$ ]] || usage
here=$(cd "$(dirname "$0")" && pwd)
setup=${ZEPHRA_SOAK_SETUP:-$(dirname "$zephra")/../bench/sorvane_deck_soak_setup}
if [ $((flac + routes)) -gt 0 ] && [ ! -x "$setup" ]; then
  echo "deck soak: $setup not found (build with -DZEPHRA_BUILD_BENCH=ON, or set ZEPHRA_SOAK_SETUP)" >&2
  exit 2
fi

if [ "${ZEPHRA_SOAK_INSIDE:-}" != 1 ]; then
  options=()
  [ $flac = 1 ] && options+=(--flac)
  [ $routes = 1 ] && options+=(--routes)
  ZEPHRA_SOAK_INSIDE=1 ZEPHRA_SOAK_SETUP=$setup exec bash "$here/../scripts/pipewire-session.sh" run -- \
    bash "$0" "${options[@]}" "$zephra" "$minutes" "$step"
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

track_seconds=$(((minutes + 2) * 60))
if [ $flac = 1 ]; then
  track=$work/track.flac
  "$setup" flac "$track" "$track_seconds" || { echo "deck soak: the FLAC was not written" >&2; exit 1; }
else
  track=$work/track.wav
  # A tone that swells four times a second, long enough to play through the whole soak.
  python3 - "$track" "$track_seconds" <<'PY'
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
fi

# The applications the routes are for, each told apart by its application.id.
players=(org.example.SoakToneA org.example.SoakToneB)
if [ $routes = 1 ]; then
  "$setup" routes "$XDG_CONFIG_HOME" "${players[@]}" || { echo "deck soak: the routes were not stored" >&2; exit 1; }
  hz=330
  for player in "${players[@]}"; do
    # An endless 48 kHz float tone on standard output, at the pace pw-cat reads it.
    python3 -c '
import math, struct, sys
rate, hz = 48000, float(sys.argv[1])
second = b"".join(struct.pack("<ff", s, s) for s in
                  (0.15 * math.sin(2 * math.pi * hz * i / rate) for i in range(rate)))
try:
    while True:
        sys.stdout.buffer.write(second)
except BrokenPipeError:
    pass
' "$hz" | pw-cat --playback -P "{ application.id = $player }" --format f32 --rate 48000 --channels 2 - \
      >"$work/$player.log" 2>&1 &
    pids+=($!)
    hz=$((hz + 110))
  done
fi

if [ $routes = 1 ]; then
  # The routes are switched on through the window's own controls, reached over the accessibility bus.
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids+=($!)
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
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
  "string:file://$track" || { echo "deck soak: the deck did not open the file" >&2; exit 1; }
call org.mpris.MediaPlayer2.Zephra /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.Play

# Each player's route is stored as on but starts idle: its routing mode goes to Auto and back to On, as
# a user does in the route list, which starts it.
switch_routes_on() {
  local address
  address=$(gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress 2>/dev/null |
    sed -n "s/^('\(.*\)',)$/\1/p")
  [ -n "$address" ] || return 1
  python3 - "$address" "${players[@]}" <<'PY'
import re, subprocess, sys
address, players = sys.argv[1], set(sys.argv[2:])
def call(dest, path, method, *args):
    result = subprocess.run(["gdbus", "call", "--address", address, "-d", dest, "-o", path, "-m", method, *args],
                            capture_output=True, text=True, timeout=20)
    return result.stdout.strip()
def prop(dest, path, name):
    text = call(dest, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", name)
    found = re.search(r"<'(.*)'>", text)
    return found.group(1) if found else ""
def children(dest, path):
    text = call(dest, path, "org.a11y.atspi.Accessible.GetChildren")
    return [p for _, p in re.findall(r"\('(:[0-9.]+)', (?:objectpath )?'([^']+)'\)", text)]
def act(dest, path, wanted):
    names = re.findall(r"\('([^']*)', '[^']*', '[^']*'\)", call(dest, path, "org.a11y.atspi.Action.GetActions"))
    index = next(i for i, name in enumerate(names) if wanted in name.lower())
    call(dest, path, "org.a11y.atspi.Action.DoAction", str(index))
bus_names = re.findall(r"'(:[0-9.]+)'", call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"))
root = "/org/a11y/atspi/accessible/root"
switched = set()
for name in bus_names:
    if prop(name, root, "Name") != "Zephra":
        continue
    pending = [root]
    while pending:
        path = pending.pop()
        kids = children(name, path)
        # A route's row is named after its application and described by its bundle identifier first.
        bundle = prop(name, path, "Description").split(",")[0]
        if bundle in players:
            for kid in kids:
                if prop(name, kid, "Name") == "Routing mode":
                    act(name, kid, "decrease")
                    act(name, kid, "increase")
                    switched.add(bundle)
            continue
        pending.extend(kids)
sys.exit(0 if switched == players else 1)
PY
}
if [ $routes = 1 ]; then
  # The window's controls reach the accessibility bus a little after the window answers.
  switched=0
  for _ in $(seq 30); do
    if switch_routes_on; then
      switched=1
      break
    fi
    sleep 2
  done
  [ $switched = 1 ] || { echo "deck soak: the routes could not be switched on" >&2; exit 1; }
fi

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$zephra_pid/status" 2>/dev/null; }
# How many of the players have their output linked into one of zephra's taps. pw-dump prints a further
# list after the first for objects that changed while it read; each object counts as its last list has it.
live_routes() {
  pw-dump 2>/dev/null | python3 -c '
import json, re, sys
players = set(sys.argv[1:])
text, decoder, whitespace, latest = sys.stdin.read(), json.JSONDecoder(), re.compile(r"\s*"), {}
position = whitespace.match(text).end()
while position < len(text):
    listing, end = decoder.raw_decode(text, position)
    latest.update((o["id"], o) for o in listing)
    position = whitespace.match(text, end).end()
objects = list(latest.values())
props = {o["id"]: o.get("info", {}).get("props", {}) for o in objects if o.get("type", "").endswith(":Node")}
taps = {i for i, p in props.items() if str(p.get("node.name", "")).startswith("com.sorvane.tap.")}
linked = set()
for o in objects:
    if not o.get("type", "").endswith(":Link"):
        continue
    info = o.get("info", {})
    source = props.get(info.get("output-node-id"), {})
    if info.get("input-node-id") in taps and source.get("application.id") in players:
        linked.add(source["application.id"])
print(len(linked))
' "${players[@]}"
}
sample() {
  if [ $routes = 1 ]; then echo "$1 $2 $(live_routes)"; else echo "$1 $2"; fi
}

if [ $routes = 1 ]; then echo "seconds rss_kb live_routes"; else echo "seconds rss_kb"; fi
start=$SECONDS
settled=
last=
low=
high=
while [ $((SECONDS - start)) -le $((minutes * 60)) ]; do
  kill -0 "$zephra_pid" 2>/dev/null || { echo "deck soak: zephra ended" >&2; tail -n 20 "$work/zephra.log" >&2; exit 1; }
  elapsed=$((SECONDS - start))
  last=$(rss)
  if [ -z "$settled" ] && [ "$elapsed" -ge 60 ]; then settled=$last settled_at=$elapsed; fi
  if [ -n "$settled" ]; then
    [ -z "$low" ] || [ "$last" -lt "$low" ] && low=$last
    [ -z "$high" ] || [ "$last" -gt "$high" ] && high=$last
  fi
  sample "$elapsed" "$last"
  sleep "$step"
done
status=$(dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.Zephra /org/mpris/MediaPlayer2 \
  org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:PlaybackStatus 2>/dev/null |
  sed -n 's/.*string "\(.*\)"/\1/p')
echo "playback status at the end: ${status:-unknown}"
if [ -n "$settled" ] && [ "$elapsed" -gt "$settled_at" ]; then
  echo "growth after the first minute: $(((last - settled) / 1024)) MB ($settled kB -> $last kB)," \
    "$(awk -v kb=$((last - settled)) -v s=$((elapsed - settled_at)) 'BEGIN { printf "%.2f", kb / s }') kB/s;" \
    "between $low and $high kB since"
fi
