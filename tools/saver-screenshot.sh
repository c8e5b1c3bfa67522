#!/usr/bin/env bash
# Takes a screenshot of the saver running on a private Xvfb.
#   tools/saver-screenshot.sh [OUTPUT.png] [WxH] [SECONDS]
# Uses build/strolla2 with a fresh Windows directory (the default settings).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
size=${2:-800x600}
seconds=${3:-3}
for tool in Xvfb xdpyinfo import; do
  command -v "$tool" >/dev/null || { echo "saver-screenshot: $tool is missing (scripts/deps.sh --tests)" >&2; exit 1; }
done
windir=$(mktemp -d)
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
cleanup() { if [[ -n "$saver" ]]; then kill "$saver" 2>/dev/null || true; wait "$saver" 2>/dev/null || true; fi; kill "$xvfb" 2>/dev/null || true; rm -rf "$windir" "$displayfile"; }
saver=
trap cleanup EXIT
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$displayfile")"
until xdpyinfo >/dev/null 2>&1; do sleep 0.05; done
STROLLA2_WINDIR="$windir" build/strolla2 /s &
saver=$!
sleep "$seconds"
mkdir -p "$(dirname "$out")"
import -window root "$out"
echo "saver-screenshot: wrote $out"
