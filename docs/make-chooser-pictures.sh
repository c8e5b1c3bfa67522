#!/usr/bin/env bash
# Remakes the font chooser's pictures in docs/ on the headless host: the
# chooser from "Format Text..." with a choice made and the Color list open,
# and the saver drawing in that choice.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/strolla2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export STROLLA2_HOST=headless STROLLA2_WINDIR="$work" STROLLA2_SCREEN=640x560
cat >"$work/setup" <<SCRIPT
click-id 180
type DejaVu Serif
key Tab
type Bold Italic
key Tab
type 24
click-id 405
focus-id 406
key F4
type r
shot docs/font-chooser.png
key Return
key Return
click-id 1
SCRIPT
STROLLA2_SCRIPT="$work/setup" "$bin" /c || [[ $? -eq 1 ]]
printf 'wait 2500\nshot docs/font-chosen-saver.png\nkey Escape\n' >"$work/saver"
STROLLA2_SCRIPT="$work/saver" "$bin" /s
