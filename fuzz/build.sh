#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and, given a number of seconds,
# runs one on a copy of its seed corpus:
#   fuzz/build.sh               build every target (into build-fuzz/)
#   fuzz/build.sh 600           build, then fuzz the storage loader for 600 s
#   fuzz/build.sh NAME 600      build, then fuzz target NAME (storage_load,
#                               event_record, event_objects, service_commands,
#                               console_lines, host_link_keys, factory_command,
#                               file_reader)
# `make test-fuzz` runs every target for a few seconds the same way.
# Findings go to build-fuzz/ as crash-* files; a copy of the input into
# fuzz/corpus/NAME/ makes the ordinary tests replay it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out=${FUZZ_BUILD:-$repo/build-fuzz}
mkdir -p "$out"
# Every file is compiled with the fuzzer's coverage and the sanitizers.
if [[ ! -f "$out/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$repo" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_FUZZ=ON -DTV_BENCH=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} >/dev/null
fi
cmake --build "$out" -j "${FUZZ_JOBS:-3}" --target fuzzers

if [[ $# -ge 1 ]]; then
  if [[ $# -ge 2 ]]; then name=$1; seconds=$2; else name=storage_load; seconds=$1; fi
  max_len=8192
  [[ $name == storage_load ]] && max_len=70000
  work="$out/corpus_$name"
  mkdir -p "$work"
  # Their own messages (unknown keys, traces) would drown the fuzzer's; a
  # broken rule and the sanitizers still report.
  "$out/fuzz/${name}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$out/${name}-" "$work" "$here/corpus/$name"
fi
