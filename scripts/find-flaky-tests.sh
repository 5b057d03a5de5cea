#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the tests that fail now and then on a busy machine: builds the three trees `make test` builds
# (configured as it configures them), then runs each of their test stages several rounds while busy
# loops keep every core occupied, and lists every test that failed at least once with its failures
# per stage. Each failing run's output is kept in the results folder, and so is the log of the audio
# daemons of each run in a PipeWire session (the session manager at level 3, where it says what it
# links and which output it makes the default; WIREPLUMBER_DEBUG sets another).
#
#   find-flaky-tests.sh [--rounds N] [--busy K] [--stages LIST] [--label REGEX] [--tests REGEX]
#                       [--jobs J] [--results DIR] [--no-build] [--fuzz-seconds S]
#                       [--build DIR] [--sanitize-build DIR] [--tsan-build DIR]
#
#   --rounds N        rounds of every chosen stage (default 3)
#   --busy K          busy loops beside the tests (default 6; 0 for none)
#   --stages LIST     comma-separated stages to run (default all), as `make test` runs them:
#                       asan-core     build-sanitize, labels core|fuzz
#                       asan-window   build-sanitize, label window (leak detection off)
#                       tsan          build-tsan, label tsan
#                       tsan-pipewire build-tsan, label pipewire, one at a time in a PipeWire session
#                       main          build, every test but the pipewire ones, in a PipeWire session
#                       main-pipewire build, label pipewire, one at a time in a PipeWire session
#   --label REGEX     only the tests of a stage that also carry a label matching REGEX
#   --tests REGEX     only the tests whose name matches REGEX
#   --jobs J          tests run at once in the stages that run several (default: the cores)
#   --results DIR     where the outputs go (default: a new folder under ${TMPDIR:-/tmp})
#   --no-build        run the trees as they are
#   --fuzz-seconds S  how long each fuzz target runs in the sanitizer tree (default 30, as make test)
#
# Exit code 0 when every run passed, 1 when a test failed, 2 on a usage or build error.
set -uo pipefail

usage() {
  sed -n '2,30p' "$0" >&2
  exit 2
}

repo=$(cd "$(dirname "$0")/.." && pwd)
session="$repo/scripts/pipewire-session.sh"
all_stages=(asan-core asan-window tsan tsan-pipewire main main-pipewire)
rounds=3
busy=6
stages_text=$(
  IFS=,
  echo "${all_stages[*]}"
)
label=
tests=
jobs=$(nproc)
results=
build_trees=1
main_build=build
sanitize_build=build-sanitize
tsan_build=build-tsan
fuzz_seconds=30

while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=${2:?}; shift 2 ;;
    --busy) busy=${2:?}; shift 2 ;;
    --stages) stages_text=${2:?}; shift 2 ;;
    --label) label=${2:?}; shift 2 ;;
    --tests) tests=${2:?}; shift 2 ;;
    --jobs) jobs=${2:?}; shift 2 ;;
    --results) results=${2:?}; shift 2 ;;
    --no-build) build_trees=0; shift ;;
    --fuzz-seconds) fuzz_seconds=${2:?}; shift 2 ;;
    --build) main_build=${2:?}; shift 2 ;;
    --sanitize-build) sanitize_build=${2:?}; shift 2 ;;
    --tsan-build) tsan_build=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$busy" =~ ^[0-9]+$ ]] || usage
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || usage
IFS=, read -r -a stages <<<"$stages_text"
for stage in "${stages[@]}"; do
  [[ " ${all_stages[*]} " == *" $stage "* ]] || {
    echo "find-flaky-tests: unknown stage '$stage' (one of: ${all_stages[*]})" >&2
    exit 2
  }
done
command -v python3 >/dev/null || {
  echo "find-flaky-tests: python3 is needed to read the test reports" >&2
  exit 2
}

if [ -z "$results" ]; then
  results=$(mktemp -d "${TMPDIR:-/tmp}/zephra-flaky.$(date -u +%Y%m%dT%H%M%SZ).XXXXXX") || exit 2
else
  mkdir -p "$results" || exit 2
fi
results=$(cd "$results" && pwd)
cd "$repo" || exit 2

stage_tree() {
  case "$1" in
    asan-*) echo "$sanitize_build" ;;
    tsan*) echo "$tsan_build" ;;
    main*) echo "$main_build" ;;
  esac
}

# --- Building, through the Makefile's targets, as make test configures the trees ------------------

# wants PATTERN: whether a chosen stage matches the glob PATTERN.
wants() {
  local stage
  for stage in "${stages[@]}"; do
    # shellcheck disable=SC2053  # the argument is a glob
    [[ "$stage" == $1 ]] && return 0
  done
  return 1
}

build_all() {
  local targets=()
  wants asan-core && targets+=(sanitize-build)
  wants asan-window && targets+=(sanitize-ui-build)
  wants 'tsan*' && targets+=(tsan-build)
  wants 'main*' && targets+=(build)
  make -C "$repo" WERROR=ON DEBUG_INFO=OFF JOBS="$jobs" FUZZ_SECONDS="$fuzz_seconds" BUILD="$main_build" \
    SANITIZE_BUILD="$sanitize_build" TSAN_BUILD="$tsan_build" "${targets[@]}"
}

if [ "$build_trees" = 1 ]; then
  build_all 2>&1 | tee "$results/build.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || {
    echo "find-flaky-tests: the build failed (see $results/build.log)" >&2
    exit 2
  }
fi

# --- Busy loops ----------------------------------------------------------------------------------

busy_pids=()
stop_busy_loops() {
  local pid
  for pid in "${busy_pids[@]}"; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  busy_pids=()
}
trap stop_busy_loops EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < busy; ++i)); do
  bash -c 'while :; do :; done' &
  busy_pids+=($!)
done

# --- One run of a stage ----------------------------------------------------------------------------

# ctest_args STAGE: the arguments `make test` gives CTest for the stage, with the filters asked for.
ctest_args() {
  local args=(--test-dir "$(stage_tree "$1")" --output-on-failure)
  case "$1" in
    asan-core) args+=(-j "$jobs" -L 'core|fuzz') ;;
    asan-window) args+=(-j "$jobs" -L window) ;;
    tsan) args+=(-j "$jobs" -L tsan) ;;
    tsan-pipewire | main-pipewire) args+=(-j 1 -L pipewire) ;;
    main) args+=(-j "$jobs" -LE pipewire) ;;
  esac
  [ -z "$label" ] || args+=(-L "$label")
  [ -z "$tests" ] || args+=(-R "$tests")
  printf '%s\n' "${args[@]}"
}

# run_stage STAGE FOLDER: one run, its JUnit report as FOLDER/junit.xml, CTest's output as
# FOLDER/ctest.log and, in a PipeWire session, the daemons' output as FOLDER/daemons.log.
run_stage() {
  local folder=$2
  mkdir -p "$folder"
  local args
  mapfile -t args < <(ctest_args "$1")
  args+=(--output-junit "$folder/junit.xml")
  case "$1" in
    asan-window) ASAN_OPTIONS=detect_leaks=0 ctest "${args[@]}" ;;
    tsan-pipewire | main | main-pipewire)
      ZEPHRA_PW_LOG="$folder/daemons.log" WIREPLUMBER_DEBUG=${WIREPLUMBER_DEBUG:-3} \
        bash "$session" run -- ctest "${args[@]}"
      ;;
    *) ctest "${args[@]}" ;;
  esac >"$folder/ctest.log" 2>&1
}

# record_run STAGE ROUND FOLDER: appends the run's tests to results/runs.tsv (stage, round, test,
# passed or failed) and keeps each failed test's output under results/failures/STAGE/, ending with
# where the daemons' log of its run is.
record_run() {
  python3 - "$@" "$results" <<'EOF'
import os, re, sys
import xml.etree.ElementTree as ElementTree

stage, round_number, folder, results = sys.argv[1:5]
report = os.path.join(folder, "junit.xml")
rows = []
failed_outputs = {}
try:
    cases = ElementTree.parse(report).getroot().iter("testcase")
    for case in cases:
        # A value-parameterised test's name ends in a dump of its parameter's bytes; the name before it
        # is the one to filter by and the same in every run.
        name = re.sub(r"\s+# GetParam\(\) = .*$", "", case.get("name", "?"))
        status = case.get("status", "")
        if status in ("notrun", "disabled") or case.find("skipped") is not None:
            continue
        failed = case.find("failure") is not None or case.find("error") is not None or status == "fail"
        rows.append((name, "failed" if failed else "passed"))
        if failed:
            failed_outputs[name] = case.findtext("system-out") or ""
except (OSError, ElementTree.ParseError) as error:
    # No report: the stage itself broke (a build, session or CTest error); its log says why.
    name = "(the %s run itself)" % stage
    rows.append((name, "failed"))
    with open(os.path.join(folder, "ctest.log"), errors="replace") as log:
        failed_outputs[name] = "no test report (%s)\n%s" % (error, log.read())
with open(os.path.join(results, "runs.tsv"), "a") as table:
    for name, outcome in rows:
        table.write("%s\t%s\t%s\t%s\n" % (stage, round_number, name, outcome))
daemons_log = os.path.join(folder, "daemons.log")
if os.path.exists(daemons_log):
    failed_outputs = {name: output + "\n(the audio daemons' log of this run: %s)\n" % daemons_log
                      for name, output in failed_outputs.items()}
for name, output in failed_outputs.items():
    target = os.path.join(results, "failures", stage)
    os.makedirs(target, exist_ok=True)
    file_name = re.sub(r"[^A-Za-z0-9_.-]+", "_", name)[:200] + ".round%s.log" % round_number
    with open(os.path.join(target, file_name), "w") as out:
        out.write(output)
EOF
}

# --- Rounds --------------------------------------------------------------------------------------

: >"$results/runs.tsv"
: >"$results/times.tsv"
echo "find-flaky-tests: ${rounds} rounds of ${stages[*]} beside ${busy} busy loops; results in $results"
started=$SECONDS
for ((round = 1; round <= rounds; ++round)); do
  for stage in "${stages[@]}"; do
    folder="$results/runs/$stage/round-$round"
    stage_started=$SECONDS
    run_stage "$stage" "$folder"
    status=$?
    elapsed=$((SECONDS - stage_started))
    printf '%s\t%s\t%s\n' "$stage" "$round" "$elapsed" >>"$results/times.tsv"
    record_run "$stage" "$round" "$folder"
    failures=$(awk -F'\t' -v s="$stage" -v r="$round" '$1 == s && $2 == r && $4 == "failed"' "$results/runs.tsv" | wc -l)
    echo "round $round/$rounds  $stage: exit $status in ${elapsed}s, $failures failed"
  done
done
stop_busy_loops

# --- Summary -------------------------------------------------------------------------------------

{
  echo "Runs beside ${busy} busy loops, $(date -u +'%Y-%m-%d %H:%M UTC'), $((SECONDS - started)) s in all:"
  awk -F'\t' '
    FNR == NR { wall[$1] += $3; runs[$1]++; next }
    { cases[$1]++; if ($4 == "failed") fails[$1]++ }
    END {
      printf "  %-14s %6s %8s %9s %7s\n", "stage", "rounds", "tests", "failures", "wall s"
      for (s in runs) printf "  %-14s %6d %8d %9d %7d\n", s, runs[s], cases[s], fails[s] + 0, wall[s]
    }' "$results/times.tsv" "$results/runs.tsv"
  echo
  if grep -q $'\tfailed$' "$results/runs.tsv"; then
    echo "Tests that failed at least once (failed runs / runs, per stage):"
    awk -F'\t' '
      { key = $3 "\t" $1; runs[key]++; if ($4 == "failed") fails[key]++ }
      END { for (k in fails) { split(k, p, "\t"); printf "  %-90s %-14s %d/%d\n", p[1], p[2], fails[k], runs[k] } }
    ' "$results/runs.tsv" | sort
    echo
    echo "Their output: $results/failures/<stage>/"
  else
    echo "No test failed."
  fi
} | tee "$results/summary.txt"
! grep -q $'\tfailed$' "$results/runs.tsv"
