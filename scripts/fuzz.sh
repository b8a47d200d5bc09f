#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them side by side, each for a fixed time:
# FUZZ_SECONDS (10 by default; 300 for a deeper run), at most FUZZ_JOBS at once (all cores
# by default). Ends with a table of each target's inputs, inputs per second and peak memory,
# and fails when any target found a crash, a leak or ran out of memory (its log is printed;
# the input that did it is kept in build-fuzz/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase_times.sh
source scripts/fuzz_build.sh
seconds=${FUZZ_SECONDS:-10}
jobs=${FUZZ_JOBS:-$(nproc)}
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzzers skipped"
  exit 0
fi
# Up to date already when the CI script built the fuzzers beside the ThreadSanitizer run.
phase fuzz-build build_fuzzers

logs=build-fuzz/logs
findings=build-fuzz/findings
mkdir -p "$logs" "$findings"
# The harnesses that rewrite a scratch file per input (a disc image, configurations) keep it
# on tmpfs: on a disk file system every truncating rewrite costs a flush.
scratch=${TMPDIR:-/tmp}
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=/dev/shm
fi
# run_one <fuzzer>: one target for its fixed time, its output in $logs/<name>.log.
run_one() {
  local fuzzer=$1 name
  name=$(basename "$fuzzer")
  mkdir -p "build-fuzz/corpus/$name"
  # Seed inputs that the build writes for some targets, read besides the corpus.
  local seeds=()
  [ -d "build-fuzz/seeds/$name" ] && seeds=("build-fuzz/seeds/$name")
  TMPDIR=$scratch "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "build-fuzz/corpus/$name" ${seeds[@]+"${seeds[@]}"} \
    >"$logs/$name.log" 2>&1
}
export -f run_one
export seconds logs findings scratch

shopt -s nullglob
fuzzers=()
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
echo "== ${#fuzzers[@]} fuzzers, ${seconds} s each, ${jobs} at once"
set +e
phase fuzz-run xargs -r -P "$jobs" -n 1 bash -c 'run_one "$0"' <<<"$(printf '%s\n' "${fuzzers[@]}")"
status=$?
set -e

stat() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }
printf '%-28s %12s %10s %10s\n' target inputs inputs/s peak-MB
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  log="$logs/$name.log"
  printf '%-28s %12s %10s %10s\n' "$name" "$(stat number_of_executed_units "$log")" \
    "$(stat average_exec_per_sec "$log")" "$(stat peak_rss_mb "$log")"
done
echo "== fuzzer seconds: $((seconds * ${#fuzzers[@]})) in ${phase_seconds} s of wall time"
if [ "$status" -ne 0 ]; then
  for fuzzer in "${fuzzers[@]}"; do
    log="$logs/$(basename "$fuzzer").log"
    grep -q "^Done [0-9]* runs" "$log" && continue
    echo "== $(basename "$fuzzer") failed:"
    tail -n 60 "$log"
  done
  exit 1
fi
