#!/usr/bin/env bash
# A libFuzzer run of the scene and track data readers.
#
#   bash fuzz/run_scene_fuzz.sh [SECONDS] [more libFuzzer flags…]     (default 600 s)
#
# Builds fuzz/zk_scene_fuzz with clang in build/fuzz (ZK_BUILD_FUZZ=ON: the engine and the game
# are instrumented too), then fuzzes with the seed corpus fuzz/corpus/scene. New inputs collect in
# build/fuzz/scene-corpus; crashes in build/fuzz/scene-artifacts. CI replays every file of
# fuzz/corpus/scene (tests/engine/serial/SceneFuzzCorpusTest.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-600}"
[ $# -gt 0 ] && shift
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZK_BUILD_FUZZ=ON -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zk_scene_fuzz
mkdir -p "$build/scene-corpus" "$build/scene-artifacts"
root="$(pwd)"
cd "$build"
exec ./fuzz/zk_scene_fuzz scene-corpus "$root/fuzz/corpus/scene" -max_len=65536 \
  -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 -artifact_prefix=scene-artifacts/ "$@"
