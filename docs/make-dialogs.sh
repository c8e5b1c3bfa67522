#!/usr/bin/env bash
# Remakes the pictures of the set-up dialogs in docs/ on the headless host:
# each one shot over the dialog that opened it, then cut to its own frame
# (ImageMagick's convert) from the window tree that a dump gives.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/strolla2}")
docs=$(realpath docs)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[ScreenSaver.strolla2]\nMaxStrings=3\nString0=The Pellimar Series\nString1=Gone fishing\nString2=Back at two\n' \
  >control.ini

# The top window's frame in a dump: its first line's rect=L,T,R,B.
crop() {
  local rect
  rect=$(head -n 1 "$1.txt" | sed -E 's/.* rect=([-0-9]+),([-0-9]+),([-0-9]+),([-0-9]+) .*/\1 \2 \3 \4/')
  read -r l t r b <<<"$rect"
  convert "$1.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$docs/$1.png"
}

run() {
  printf '%s\n' "$@" >script
  STROLLA2_HOST=headless STROLLA2_WINDIR="$work" XDG_RUNTIME_DIR="$work" STROLLA2_SCRIPT=script "$bin" /c || true
}

run "click-id 2010" "focus-id 2006" "key Down" "click-id 302" "click-id 108" "scroll-id 101 thumb 12" \
  "focus-id 2019" "type A new text" "shot dialog-configuration.png" "dump dialog-configuration.txt" \
  "click-id 2023" "focus-id 103" "type Lunch time" "shot dialog-timed-text.png" "dump dialog-timed-text.txt" \
  "key Escape" "click-id 109" "shot dialog-password-new.png" "dump dialog-password-new.txt" \
  "type secret" "focus-id 106" "type secret" "click-id 1" "click-id 1"
run "click-id 109" "shot dialog-password-change.png" "dump dialog-password-change.txt" \
  "key Escape" "key Escape"
# The About box, and the help window with the configuration dialog's topic.
run "click-id 2004" "shot dialog-about.png" "dump dialog-about.txt" "key Escape" \
  "click-id 110" "shot dialog-help.png" "dump dialog-help.txt" "key Escape" "key Escape"
for picture in dialog-configuration dialog-timed-text dialog-password-new dialog-password-change dialog-about \
  dialog-help; do
  crop "$picture"
done
