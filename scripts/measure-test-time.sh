#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures where `make test` spends its time: runs it on a clean clone of a commit with every recipe
# command timed (wall, user and system CPU), then prints one line per command and the estimated
# wall time on a machine with two cores. CPU time is the figure to trust on a shared machine.
#
#   measure-test-time.sh [--commit REV] [--jobs N] [--keep DIR] [--ccache] [--keep-going] [--two-cores]
#   measure-test-time.sh --report DIR      (the table of a run kept with --keep)
#
#   --commit REV   the commit to measure (default HEAD of this repository)
#   --jobs N       JOBS for make (default 6); the tests' parallelism follows it unless the Makefile
#                  knows TEST_JOBS, which is then 2, as on the small machine
#   --keep DIR     clone into DIR and leave it there (default: a temporary folder, removed after)
#   --ccache       keep the compiler cache (default: off, CCACHE_DISABLE=1 and no launcher)
#   --keep-going   run every stage even when one fails (make -i), so a real-time test that a loaded
#                  machine upsets does not cut the measurement short; failed commands are marked
#   --two-cores    run `taskset -c 0,1 make test JOBS=2` instead: the real figure on two cores
#
# The log (one tab-separated line per command: wall, user, sys, exit code, command) is kept as
# measure.tsv in the clone beside make's output (make.log), and printed as a table at the end with
# the number of tests of each CTest run.
#
# Estimate for two cores: a build step takes its CPU time / 2 (ninja keeps both cores busy); a test
# run takes the larger of its CPU time / 2 and its measured wall time (real-time tests wait).
set -uo pipefail

# Wrapper mode: make runs every recipe line as `$(SHELL) -c LINE`; time it and log it.
if [ "${1:-}" = -c ] && [ -n "${ZEPHRA_MEASURE_LOG:-}" ]; then
  TIMEFORMAT='%R %U %S'
  exec 3>&1 4>&2
  times_text=$({ time /bin/bash -c "$2" 1>&3 2>&4 3>&- 4>&-; } 2>&1)
  status=$?
  exec 3>&- 4>&-
  command_text=$(printf '%s' "$2" | tr '\t\n' '  ' | tr -s ' ')
  read -r wall user sys <<<"$times_text"
  printf '%s\t%s\t%s\t%d\t%s\n' "$wall" "$user" "$sys" "$status" "$command_text" >>"$ZEPHRA_MEASURE_LOG"
  exit "$status"
fi

usage() {
  sed -n '2,20p' "$0" >&2
  exit 2
}

# report CLONE TOTAL_SECONDS MAKE_STATUS: the table of a finished run.
report() {
  awk -F'\t' -v total="$2" -v status="$3" '
    function kind(cmd) {
      if (cmd ~ /ctest|run-ctest\.sh|pipewire-session\.sh/) return "test"
      if (cmd ~ /cmake --build/) return "build"
      if (cmd ~ /cmake -S/) return "configure"
      return "other"
    }
    $2 + $3 >= 0.5 || $1 >= 5 {
      k = kind($5)
      cpu = $2 + $3
      est = cpu / 2
      if (k == "test" && $1 > est) est = $1
      cmd = $5
      if (length(cmd) > 110) cmd = substr(cmd, 1, 107) "..."
      printf "%-9s %8.0f %8.0f %8.0f %4s   %s\n", k, $1, cpu, est, ($4 == 0 ? "" : "rc=" $4), cmd
      sum_cpu[k] += cpu; sum_wall[k] += $1; sum_est[k] += est
      all_cpu += cpu; all_est += est
    }
    BEGIN { printf "%-9s %8s %8s %8s %4s   %s\n", "stage", "wall s", "cpu s", "2-core s", "", "command" }
    END {
      print ""
      for (k in sum_cpu) printf "%-9s %8.0f %8.0f %8.0f\n", k, sum_wall[k], sum_cpu[k], sum_est[k]
      printf "total     %8.0f %8.0f %8.0f   (CPU %.1f min; estimate on 2 cores %.1f min; make exit %d)\n", total, all_cpu, all_est, all_cpu / 60, all_est / 60, status
    }
  ' "$1/measure.tsv"
  echo
  echo "Tests per CTest run, in order:"
  grep -E 'tests passed|tests failed out of' "$1/make.log"
}

commit=HEAD
jobs=6
keep=
use_ccache=0
keep_going=0
two_cores=0
while [ $# -gt 0 ]; do
  case "$1" in
    --commit) commit=${2:?}; shift 2 ;;
    --jobs) jobs=${2:?}; shift 2 ;;
    --keep) keep=${2:?}; shift 2 ;;
    --ccache) use_ccache=1; shift ;;
    --keep-going) keep_going=1; shift ;;
    --two-cores) two_cores=1; shift ;;
    --report) report "${2:?}" 0 0; exit 0 ;;
    *) usage ;;
  esac
done

self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 1
rev=$(git -C "$repo" rev-parse --verify "$commit^{commit}") || exit 1
if [ -n "$keep" ]; then
  [ ! -e "$keep" ] || { echo "measure-test-time: $keep exists" >&2; exit 2; }
  clone=$keep
else
  clone=$(mktemp -d "${TMPDIR:-/tmp}/zephra-measure.XXXXXX") || exit 1
  rmdir "$clone"
  trap 'rm -rf "$clone"' EXIT
fi
git clone -q --no-hardlinks "$repo" "$clone" || exit 1
git -C "$clone" checkout -q "$rev" || exit 1

if [ "$use_ccache" = 0 ]; then
  unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
  export CCACHE_DISABLE=1
fi
log=$clone/measure.tsv
: >"$log"
make_args=(test "JOBS=$jobs")
grep -q '^TEST_JOBS' "$clone/Makefile" && make_args+=(TEST_JOBS=2)
runner=()
if [ "$two_cores" = 1 ]; then
  make_args=(test JOBS=2)
  runner=(taskset -c 0,1)
fi
[ "$keep_going" = 0 ] || make_args=(-i "${make_args[@]}")

echo "measure-test-time: make ${make_args[*]} on $rev in $clone ($(nproc) cores, ccache $([ "$use_ccache" = 1 ] && echo on || echo off))"
started=$EPOCHREALTIME
ZEPHRA_MEASURE_LOG=$log "${runner[@]}" make -C "$clone" SHELL="$self" "${make_args[@]}" 2>&1 | tee "$clone/make.log"
status=${PIPESTATUS[0]}
finished=$EPOCHREALTIME

report "$clone" "$(awk -v s="$started" -v e="$finished" 'BEGIN { print e - s }')" "$status"
exit "$status"
