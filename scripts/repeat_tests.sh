#!/bin/bash
# Runs a label of a build's tests again and again, several tests at a time
# on a few pinned cores, and sums up which failed and how often: flaky
# tests (a wait on real time, a race, an order dependence) show up here
# long before they fail a CI run.
#
#   scripts/repeat_tests.sh [-b BUILD] [-l LABEL] [-n RUNS] [-j PARALLEL] [-c CORES] [-o LOGS]
#
# Defaults: build/, label apps, 20 runs, 3 tests at a time, cores 4,5, logs
# in BUILD/repeat-logs. Each run's CTest output is kept; the summary lists
# every failed test with the runs it failed in. Ends with 0 when every run
# passed.
set -u

build=build
label=apps
runs=20
parallel=3
cores=4,5
logs=
while getopts "b:l:n:j:c:o:" option; do
  case $option in
    b) build=$OPTARG ;;
    l) label=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) parallel=$OPTARG ;;
    c) cores=$OPTARG ;;
    o) logs=$OPTARG ;;
    *) sed -n '7,8p' "$0" >&2; exit 2 ;;
  esac
done
[ -d "$build" ] || { echo "no build folder $build" >&2; exit 2; }
build=$(cd "$build" && pwd)
logs=${logs:-$build/repeat-logs}
mkdir -p "$logs"

# The sanitizer build reports the same way as `make test` runs it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

declare -A failed_in
passed=0
started=$(date +%s)
for ((run = 1; run <= runs; run++)); do
  log=$logs/run-$run.log
  run_start=$(date +%s)
  (cd "$build" && taskset -c "$cores" ctest --output-on-failure -L "$label" -j "$parallel" -E '_NOT_BUILT') > "$log" 2>&1
  status=$?
  seconds=$(($(date +%s) - run_start))
  # CTest's closing list: "\t  12 - name (Failed)" and the like.
  failures=$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed -E 's/^\s+[0-9]+ - //')
  if [ $status -eq 0 ]; then
    passed=$((passed + 1))
    echo "run $run/$runs: passed in ${seconds} s"
  else
    echo "run $run/$runs: FAILED in ${seconds} s (log $log)"
    [ -n "$failures" ] || failures="(ctest status $status, no test named)"
    while IFS= read -r failure; do
      echo "    $failure"
      failed_in[$failure]+=" $run"
    done <<< "$failures"
  fi
done

echo
echo "$build, label $label, $parallel at a time on cores $cores: $passed of $runs runs passed in $(($(date +%s) - started)) s"
for failure in "${!failed_in[@]}"; do
  echo "  $failure: failed in runs${failed_in[$failure]}"
done
[ "$passed" -eq "$runs" ]
