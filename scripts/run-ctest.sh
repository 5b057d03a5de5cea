#!/usr/bin/env bash
# Runs CTest over a build folder. Tests labelled "pipewire" run inside a private, headless
# PipeWire session when scripts/pipewire-session.sh exists; the others run as they are.
set -euo pipefail
build=$1; shift
session=$(dirname "$0")/pipewire-session.sh
if [ -x "$session" ]; then
  exec "$session" run -- ctest --test-dir "$build" --output-on-failure "$@"
fi
exec ctest --test-dir "$build" --output-on-failure "$@"
