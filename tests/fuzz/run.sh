#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each for SECONDS
# (default 30) on a copy of its seed corpus, one after the other; a finding
# is saved in out/fuzz/<target>/ and fails the run.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
shift || true
scripts/deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSTROLLA2_FUZZ=ON -DSTROLLA2_TESTS=OFF \
  -DSTROLLA2_BENCH=OFF >/dev/null
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=($(ls tests/fuzz/corpus))
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
status=0
passed=0
failed=0
for target in "${targets[@]}"; do
  work=$PWD/out/fuzz/$target
  rm -rf "$work" && mkdir -p "$work/corpus"
  # The targets' files, in memory where there is /dev/shm.
  shm=/tmp
  [[ -d /dev/shm && -w /dev/shm ]] && shm=/dev/shm
  export STROLLA2_FUZZ_TMPDIR=$(mktemp -d "$shm/strolla2-fuzz-XXXXXX")
  # The headless host's and the saver's own messages would drown the report:
  # -close_fd_mask=2 silences the target's stderr, not libFuzzer's. A unit is a hang only
  # after two minutes: a loaded machine can stall a process for many seconds.
  if build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=4096 \
      -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$work/" \
      "$work/corpus" "$PWD/tests/fuzz/corpus/$target" >"$work/log" 2>&1; then
    echo "$target: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -Eo '[0-9]+$') runs," \
         "$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$work/log" | tail -1)"
    passed=$((passed + 1))
  else
    echo "$target: FOUND SOMETHING, see $work/log and $work/" >&2
    tail -40 "$work/log" >&2
    status=1
    failed=$((failed + 1))
  fi
  rm -rf "$STROLLA2_FUZZ_TMPDIR"
done
echo "fuzz: $passed passed, $failed failed"
exit "$status"
