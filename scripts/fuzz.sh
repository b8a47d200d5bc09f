#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzzers skipped"
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKELPRUN_FUZZ=ON
cmake --build build-fuzz -j "$(nproc)" --target fuzzers
shopt -s nullglob
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="build-fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "== $name (${seconds}s)"
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" $seeds 2>&1 | tail -n 3
done
