#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs CTest over a build folder inside a private, headless PipeWire session
# (scripts/pipewire-session.sh): first every test but those labelled "pipewire", with the arguments
# given (e.g. -j 4), then the "pipewire" tests one at a time, so their real-time threads never share
# the machine with our other tests. Fails when either run fails.
#
#   run-ctest.sh BUILD_DIR [CTEST_ARGS...]
set -uo pipefail
build=$1
shift
session=$(dirname "$0")/pipewire-session.sh
if [ -z "${ZEPHRA_PW_SESSION_DIR:-}" ] && [ -x "$session" ]; then
  exec "$session" run -- bash "$0" "$build" "$@"
fi
ctest --test-dir "$build" --output-on-failure "$@" -LE pipewire
others=$?
ctest --test-dir "$build" --output-on-failure "$@" -L pipewire -j 1
pipewire=$?
[ "$others" -eq 0 ] && [ "$pipewire" -eq 0 ]
