#!/usr/bin/env bash
# Installs the packages, builds everything, runs the tests, then runs them again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the GPU tests under ThreadSanitizer,
# then the fuzzers briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
# No test may hang the run: one that takes longer than this fails.
test_timeout=600

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout "$test_timeout"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELPRUN_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout "$test_timeout"

# Code with threads under ThreadSanitizer: the GPU tests (render threads up to 32), the frame
# scene drawn with 1, 2 and 8 render threads, the controller library's reader thread, the
# jukebox's music player threads, and the window's present thread and picture filters.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPRUN_THREAD_SANITIZE=ON
cmake --build build-tsan -j "$jobs" --target talvok_gpu_tests frame_scene_tests talvok_pads_tests \
  talvok_bgm_tests talvok_host_tests
TSAN_OPTIONS=halt_on_error=1 TALVOK_RENDER_THREADS=8 build-tsan/kelprun/profiles/talvok/gpu/talvok_gpu_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/guest/frame/frame_scene_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/kelprun/profiles/talvok/pads/talvok_pads_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/kelprun/profiles/talvok/hle/bgm/talvok_bgm_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/kelprun/profiles/talvok/host/talvok_host_tests \
  --gtest_filter='PresentHandoff.*:PictureFilters.*:HostPresent.TheCostOfAHandedOverPicture*'

bash scripts/fuzz.sh
