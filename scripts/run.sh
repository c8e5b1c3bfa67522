#!/usr/bin/env bash
# Installs what is missing, builds what running needs (the program and its
# help files, no tests or benchmarks) and starts it on this display.
# Arguments go to strolla2 (default /s, the saver; /c for its set-up).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -eq 0 ]]; then set -- /s; fi
case "${1,,}" in
  /s | -s | s) echo "Starting the saver (a key or the mouse ends it); scripts/run.sh /c sets it up." ;;
  *) echo "Starting the set-up of the saver; scripts/run.sh alone starts the saver." ;;
esac
scripts/deps.sh
[[ -f build/CMakeCache.txt ]] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target strolla2 -j "$(nproc)"
exec build/strolla2 "$@"
