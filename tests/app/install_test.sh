#!/usr/bin/env bash
# Installs the game into a temporary root and starts the installed copy: it must find its own
# data (not the build tree's) and bring its desktop entry and icon.
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"
test -x "$root/usr/bin/zoomkin2"
test -f "$share/applications/zoomkin2.desktop"
test -s "$share/icons/hicolor/256x256/apps/zoomkin2.png"
grep -q '^Exec=zoomkin2$' "$share/applications/zoomkin2.desktop"
out="$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/zoomkin2" --headless --demo boot \
  --data-dir "$root/data")"
echo "$out"
grep -qx "assets: $share/zoomkin2/assets" <<<"$out"
grep -qx "scene loaded: 1_SplashScene" <<<"$out"
