#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and, given a number of seconds,
# runs one on a copy of its seed corpus:
#   fuzz/build.sh               build every target (into build-fuzz/)
#   fuzz/build.sh 600           build, then fuzz the storage loader for 600 s
#   fuzz/build.sh NAME 600      build, then fuzz target NAME (event_record,
#                               event_objects, service_commands, console_lines,
#                               host_link_keys, factory_command, file_reader,
#                               xmltv_listing)
# Findings go to build-fuzz/ as crash-* files; a copy of the input into
# fuzz/corpus/NAME/ makes the ordinary tests replay it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out=${FUZZ_BUILD:-$repo/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -fsanitize-coverage-ignorelist="$here/coverage_ignore.txt" \
  -I"$repo" \
  "$here/storage_load_fuzzer.cpp" "$here/storage_load_check.cpp" \
  "$repo/storage/storageEntry.cpp" "$repo/storage/storageFunction.cpp" \
  "$repo/storage/DoubleChain.cpp" "$repo/storage/storageFile.cpp" \
  "$repo/storage/storageMemoryMedium.cpp" \
  "$repo/platform/paths.cpp" "$repo/platform/set_root.cpp" \
  -o "$out/storage_load_fuzzer"
echo "built $out/storage_load_fuzzer"

# The other targets link the shell, the runtime and the platform: CMake builds
# them, every file with the fuzzer's coverage and the sanitizers.
if [[ ! -f "$out/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$repo" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_FUZZ=ON -DTV_BENCH=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    ${CMAKE_C_COMPILER_LAUNCHER:+-DCMAKE_C_COMPILER_LAUNCHER=$CMAKE_C_COMPILER_LAUNCHER} >/dev/null
fi
targets=(event_record event_objects service_commands console_lines host_link_keys factory_command file_reader)
cmake --build "$out" -j "${FUZZ_JOBS:-3}" --target "${targets[@]/%/_fuzzer}"

if [[ $# -ge 2 ]]; then
  name=$1
  work="$out/corpus_$name"
  mkdir -p "$work"
  cp -n "$here/corpus/$name/"* "$work/" 2>/dev/null || true
  # Their own messages (unknown keys, traces) would drown the fuzzer's; a
  # broken rule and the sanitizers still report.
  "$out/fuzz/${name}_fuzzer" -max_total_time="$2" -max_len=8192 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$out/${name}-" "$work"
elif [[ $# -ge 1 ]]; then
  work="$out/corpus_storage_load"
  mkdir -p "$work"
  cp -n "$here/corpus/storage_load/"* "$work/" 2>/dev/null || true
  "$out/storage_load_fuzzer" -max_total_time="$1" -max_len=70000 -print_final_stats=1 \
    -artifact_prefix="$out/" "$work"
fi
