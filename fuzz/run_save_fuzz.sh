#!/usr/bin/env bash
# A longer libFuzzer run of the save reader.
#
#   bash fuzz/run_save_fuzz.sh [SECONDS] [more libFuzzer flags…]     (default 600 s)
#
# Builds fuzz/zk_save_fuzz with clang in build/fuzz (ZK_BUILD_FUZZ=ON), then fuzzes with the seed
# corpus fuzz/corpus/save and the dictionary fuzz/save.dict. New inputs collect in
# build/fuzz/save-corpus; crashes and failed properties in build/fuzz/save-artifacts. To keep
# interesting new inputs as seeds (CI replays every file of fuzz/corpus/save):
#   build/fuzz/fuzz/zk_save_fuzz -merge=1 fuzz/corpus/save build/fuzz/save-corpus
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-600}"
[ $# -gt 0 ] && shift
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZK_BUILD_FUZZ=ON -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zk_save_fuzz
mkdir -p "$build/save-corpus" "$build/save-artifacts"
root="$(pwd)"
jobs="${ZK_FUZZ_JOBS:-1}"   # parallel fuzzing processes; their logs go to build/fuzz/fuzz-N.log
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
cd "$build"
exec ./fuzz/zk_save_fuzz save-corpus "$root/fuzz/corpus/save" \
  -dict="$root/fuzz/save.dict" -max_len=65536 -max_total_time="$secs" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix=save-artifacts/ "${parallel[@]}" "$@"
