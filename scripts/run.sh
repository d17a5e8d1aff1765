#!/usr/bin/env bash
# Builds and starts the game: a window when there is a display, otherwise the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
preset="${ZK_PRESET:-release}"
game="build/$preset/apps/zoomkin2/zoomkin2"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  exec "$game" "$@"
else
  # Without a display the race demo shows the game at work; arguments pick another demo.
  if [ $# -eq 0 ]; then set -- race; fi
  exec "$game" --headless --demo "$@"
fi
