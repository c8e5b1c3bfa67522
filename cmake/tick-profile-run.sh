#!/usr/bin/env bash
# Runs an instrumented build of the program as the saver, with the default
# settings, on an Xvfb of 1920x1080 of its own for some seconds of ticks,
# then ends it with SIGTERM; its counts go to COUNTS
# (cmake/tick_profile.cmake).
#
#   cmake/tick-profile-run.sh PROGRAM COUNTS [SECONDS]
set -euo pipefail
program=$1
counts=$2
seconds=${3:-10}

work=$(mktemp -d)
xvfb=""
saver=""
cleanup() {
  [[ -n "$saver" ]] && kill -KILL "$saver" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number that no other server holds, as Xvfb picks it.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 20 number <"$work/display"; then
  echo "tick-profile-run: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

# Settings and caches of its own, none of the user's; X11, whatever else the
# session offers.
mkdir -p "$work/windir" "$work/cache"
env -u WAYLAND_DISPLAY -u STROLLA2_HOST -u STROLLA2_SCRIPT DISPLAY=":$number" STROLLA2_WINDIR="$work/windir" \
  XDG_CACHE_HOME="$work/cache" HOME="$work" "$program" /s >"$work/saver.log" 2>&1 &
saver=$!
sleep "$seconds"
if ! kill -0 "$saver" 2>/dev/null; then
  echo "tick-profile-run: the saver ended before its time:" >&2
  cat "$work/saver.log" >&2
  exit 1
fi
kill -TERM "$saver"
status=0
wait "$saver" || status=$?
saver=""
if [[ $status -ne 143 ]]; then
  echo "tick-profile-run: the saver ended with status $status, not by the signal:" >&2
  cat "$work/saver.log" >&2
  exit 1
fi
if ! compgen -G "$counts/*.gcda" >/dev/null; then
  echo "tick-profile-run: the saver left no counts in $counts" >&2
  exit 1
fi
