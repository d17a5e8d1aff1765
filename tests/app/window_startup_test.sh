#!/usr/bin/env bash
# Starts the real game in a window on a virtual display and plays through the start with real X
# pointer events: pick a language, agree on the consent panel, press start, arrive at the garage and keep running
# there; then open the settings on the garage, close them with Escape, open them again and quit. Skips (77) where no virtual display can start.
set -uo pipefail
game="$1"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "skip: no xvfb-run/xdotool"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/play.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
game="$1"; work="$2"
log="$work/game.log"
unset SDL_VIDEODRIVER
launched=$(date +%s%3N)
SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" >"$log" 2>&1 &
pid=$!
waitfor() {  # waitfor PATTERN SECONDS
  for _ in $(seq 1 $(($2 * 10))); do
    grep -q "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; cat "$log"; return 1; }
    sleep 0.1
  done
  echo "timed out waiting for: $1"; cat "$log"; return 1
}
# Points in the window (1280 x 720 on this screen), whatever the window's place on the screen.
click() { xdotool mousemove --window "$wid" --sync "$1" "$2" click 1; sleep 0.3; }
waitfor "shown: 1_SplashScene" 30 || exit 1
wid="$(xdotool search --sync --name 'zoomkin 2' | head -1)"
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window ${WIDTH}x${HEIGHT}"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || { echo "the window should open at 1280 x 720"; exit 1; }
click 268 160                  # English, on the language panel over everything
click 640 626                  # continue
sleep 1.5                      # the consent characters settle
click 450 400                  # the agreement box
click 640 526                  # continue
# The window is made 4:3: the title lays itself out again and the start button moves.
xdotool windowsize --sync "$wid" 1024 768; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "resized to ${WIDTH}x${HEIGHT}"
click 512 597                  # start, at 4:3
echo "start pressed $(( $(date +%s%3N) - launched )) ms after launch"
waitfor "shown: 2_GarageScene" 30 || exit 1
sleep 3
kill -0 "$pid" 2>/dev/null || { echo "the game closed itself at the garage"; cat "$log"; exit 1; }
echo "still running at the garage"
grep "shown:\|start-up:" "$log"
# The garage's cog opens the settings, Escape closes them again; the cog and the settings' quit
# end the game, which saves as it goes.
click 89 89
xdotool key Escape; sleep 0.5
click 89 89
click 734 486
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the settings' quit did not end the game"; kill -TERM "$pid"; wait "$pid"; exit 1
fi
wait "$pid"; rc=$?
echo "exit code $rc"
grep -q '"hasAgreedToTerms": true' "$work/data/gameSave.json" || { echo "no save"; exit 1; }
exit "$rc"
INNER
chmod +x "$work/play.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$work/play.sh" "$game" "$work"
rc=$?
# xvfb-run itself failing to start a server is a skip, not a failure.
[ $rc -eq 1 ] && ! xvfb-run -a true 2>/dev/null && { echo "skip: Xvfb cannot start"; exit 77; }
exit $rc
