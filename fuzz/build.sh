#!/usr/bin/env bash
# Builds the storage loader's libFuzzer target with clang and, given a number
# of seconds, runs it on a copy of the seed corpus:
#   fuzz/build.sh            build only (into build-fuzz/)
#   fuzz/build.sh 600        build, then fuzz for 600 s
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
out=${FUZZ_BUILD:-$repo/build-fuzz}
mkdir -p "$out"
clang++ -std=c++20 -g -O1 -Wall -Wextra -Werror \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$repo" \
  "$here/storage_load_fuzzer.cpp" "$here/storage_load_check.cpp" \
  "$repo/storage/storageEntry.cpp" "$repo/storage/storageFunction.cpp" \
  "$repo/storage/DoubleChain.cpp" "$repo/storage/storageFile.cpp" \
  "$repo/storage/storageMemoryMedium.cpp" \
  "$repo/platform/paths.cpp" "$repo/platform/set_root.cpp" \
  -o "$out/storage_load_fuzzer"
echo "built $out/storage_load_fuzzer"
if [[ $# -ge 1 ]]; then
  work="$out/corpus_storage_load"
  mkdir -p "$work"
  cp -n "$here/corpus/storage_load/"* "$work/" 2>/dev/null || true
  "$out/storage_load_fuzzer" -max_total_time="$1" -max_len=70000 -print_final_stats=1 \
    -artifact_prefix="$out/" "$work"
fi
