#!/usr/bin/env bash
# Installs what is missing, builds, and starts the saver on this display.
# Arguments go to strolla2 (default /s, the saver; /c for its set-up).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [[ $# -eq 0 ]]; then set -- /s; fi
exec build/strolla2 "$@"
