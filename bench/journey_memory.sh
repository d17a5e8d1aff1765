#!/usr/bin/env bash
# Resident memory of the real game 5 s into its first race: the journey demo (menus, garage,
# workshop, then a race) in a window under Xvfb. Prints one line per window size.
# Usage: bench/journey_memory.sh [ZOOMKIN2_BINARY] [WxH ...]   (default 1280x720 1920x1080)
set -euo pipefail
bin=${1:-build/release/apps/zoomkin2/zoomkin2}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
for size in "${sizes[@]}"; do
  dir=$(mktemp -d)
  xvfb-run -a -s "-screen 0 2560x1440x24" "$bin" --demo journey --seed 3 --window "$size" \
    --data-dir "$dir" >"$dir/out.txt" 2>&1 &
  runner=$!
  pid=""
  for _ in $(seq 1 200); do
    for p in $(pgrep -f -- "--data-dir $dir" || true); do
      [ "$(readlink /proc/"$p"/exe 2>/dev/null)" = "$(readlink -f "$bin")" ] && pid=$p
    done
    [ -n "$pid" ] && break
    sleep 0.2
  done
  [ -n "$pid" ] || { echo "$size: the game did not start"; kill "$runner" 2>/dev/null; continue; }
  # The race starts once the player has picked how hard it is.
  until grep -q "tap medium" "$dir/out.txt"; do
    kill -0 "$pid" 2>/dev/null || { echo "$size: the game ended before its first race"; break; }
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    sleep 5
    awk -v s="$size" '/^VmRSS/{r=$2} /^RssAnon/{a=$2} /^RssFile/{f=$2}
      END{printf "%s rss_MB=%.1f anon_MB=%.1f file_MB=%.1f\n", s, r/1024, a/1024, f/1024}' \
      /proc/"$pid"/status
    kill "$pid"
  fi
  wait "$runner" 2>/dev/null || true
  rm -rf "$dir"
done
