#!/usr/bin/env bash
# Remakes the frames in docs/ on the headless host: one run per movement,
# default settings otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/strolla2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A names=([300]=bouncing [301]=vertical [302]=horizontal-centred [303]=horizontal-random)
for movement in 300 301 302 303; do
  mkdir -p "$work/$movement"
  printf '[ScreenSaver.strolla2]\nMovement=%s\n' "$movement" >"$work/$movement/control.ini"
  {
    echo "wait 2000"
    echo "shot docs/frame-${names[$movement]}-1.png"
    echo "wait 4000"
    echo "shot docs/frame-${names[$movement]}-2.png"
    echo "key Escape"
  } >"$work/$movement/script"
  STROLLA2_HOST=headless STROLLA2_WINDIR="$work/$movement" STROLLA2_SCRIPT="$work/$movement/script" "$bin" /s
done
# One picture of all of them for the README (ImageMagick).
if command -v montage >/dev/null; then
  (cd docs && montage frame-bouncing-1.png frame-bouncing-2.png frame-vertical-1.png frame-vertical-2.png \
    frame-horizontal-centred-1.png frame-horizontal-centred-2.png frame-horizontal-random-1.png \
    frame-horizontal-random-2.png -tile 2x4 -geometry 320x240+4+4 -background '#404040' movements.png)
fi
