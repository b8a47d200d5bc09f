#!/usr/bin/env bash
# Installs the packages, builds everything, runs the tests, then runs them again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the GPU tests under ThreadSanitizer,
# then the fuzzers briefly. Prints the wall time of each phase.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phase_times.sh
source scripts/compile_share.sh
source scripts/fuzz_build.sh
start=$SECONDS
jobs=$(nproc)
# No test may hang the run: one that takes longer than this fails.
test_timeout=600

# build_folder <folder> <cmake arguments...> [-- <targets...>]
build_folder() {
  local folder=$1
  shift
  local configure=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S . -B "$folder" -G Ninja "${configure[@]}" ${compiler_cache_arguments[@]+"${compiler_cache_arguments[@]}"}
  cmake --build "$folder" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
}
# A failing test runs a second time and fails the run only when that fails too: a test that
# depends on the load of a busy machine must not throw a whole run away. Every test that failed
# a first time is listed at the end of the log (print_first_failures), to be mended.
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout "$test_timeout" \
    --repeat until-pass:2 2>&1 | tee "$1/ctest_output.txt"
}
print_first_failures() {
  local folder
  for folder in build build-asan; do
    [ -f "$folder/ctest_output.txt" ] || continue
    sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*\(Failed\|Timeout\|Exception: [A-Za-z]*\) *[0-9.]* sec$/\1 (\2)/p' \
      "$folder/ctest_output.txt" | sed "s|^|== $folder: failed a first time: |"
  done
}
phase_failure_report() { print_first_failures; }
# ctest starts the tests it knows to be long first; a fresh folder knows none, so the sanitizer
# run takes the normal run's times, which order the tests alike, and its slowest tests do not
# start last and hold the phase open.
take_test_times() {
  mkdir -p "$2/Testing/Temporary"
  cp "$1/Testing/Temporary/CTestCostData.txt" "$2/Testing/Temporary/"
}
asan_tests() {
  take_test_times build build-asan
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 run_tests build-asan
}
# Code with threads under ThreadSanitizer: the GPU tests (render threads up to 32), the frame
# scene drawn with 1, 2 and 8 render threads, the controller library's reader thread, the
# jukebox's music player threads, the window's present thread and picture filters, and the
# Vulkan renderer's presents from a second thread against the main thread's native jobs, and
# 600 frames of pictures handed to the present thread while the main thread draws, and
# kept surfaces shown from a second thread (its driver's own threads are left to the
# suppressions in tests/support/vulkan_driver_leaks.cpp), and the upscale service asked for one
# picture by two threads at once and enlarging in bands, and the mesh rows of 600 frames on
# eight render threads, and the stage looks' fighter light on the render threads after a draw's
# first vertex, and the spectate threads' steps and readers beside the main thread's relay and
# watcher calls and the stall's wait, and the export's pipe thread under 2,000 frames into a
# stalling reader and live recording's encoder thread leaving frames out and stopped mid-stream,
# and lobby stations on loopback sockets (each transport's keep-alive thread beside the main
# thread's pump and tick, the lobby server's and the NAT router's threads), and a room's
# handshake and battle-start exchange between two copies in two processes (the transports'
# threads beside each copy's polls), and the program's lobby in a process of its own (its
# shared socket's thread beside its online screens) joining and hosting rooms, and one
# transport's keep-alive thread reading the slots' addresses while the main thread changes them.
tsan_targets=(talvok_gpu_tests frame_scene_tests talvok_pads_tests talvok_bgm_tests
              talvok_host_tests talvok_vulkan_tests talvok_edge_scaler_tests talvok_mesh_pack_tests
              talvok_stage_look_tests talvok_live_view_tests talvok_capture_tests talvok_netplay_tests
              talvok_transport_tests)
# tsan_run <program> [<gtest filter>]: the program's tests under ThreadSanitizer. The folder
# builds some programs from the files of the tests picked here alone: a pattern of the filter
# that picks no test (one whose file the folder leaves out) fails the run.
tsan_run() {
  local program=$1 filter=${2:-*} pattern patterns listed
  IFS=: read -r -a patterns <<<"$filter"
  for pattern in "${patterns[@]}"; do
    listed=$("$program" --gtest_filter="$pattern" --gtest_list_tests)
    if ! grep -q '^  ' <<<"$listed"; then
      echo "== $program: no test matches $pattern"
      return 1
    fi
  done
  "$program" --gtest_filter="$filter"
}
tsan_tests() (
  export TSAN_OPTIONS=halt_on_error=1
  TALVOK_RENDER_THREADS=8 tsan_run build-tsan/kelprun/profiles/talvok/gpu/talvok_gpu_tests
  tsan_run build-tsan/tests/guest/frame/frame_scene_tests
  tsan_run build-tsan/kelprun/profiles/talvok/pads/talvok_pads_tests
  tsan_run build-tsan/kelprun/profiles/talvok/hle/bgm/talvok_bgm_tests
  tsan_run build-tsan/kelprun/profiles/talvok/host/talvok_host_tests \
    'PresentHandoff.*:PictureFilters.*:HostPresent.TheCostOfAHandedOverPicture*'
  tsan_run build-tsan/kelprun/profiles/talvok/gpu/vulkan/talvok_vulkan_tests \
    'Presenter.PresentsOnASecondThread*'
  tsan_run build-tsan/kelprun/profiles/talvok/gpu/edge_scaler/talvok_edge_scaler_tests 'UpscaleService.*'
  tsan_run build-tsan/kelprun/profiles/talvok/mods/meshes/talvok_mesh_pack_tests \
    'MeshSceneTest.SixHundredFramesOnEightThreadsMatchTheRowsOnOneThread'
  tsan_run build-tsan/kelprun/profiles/talvok/mods/atmosphere/talvok_stage_look_tests \
    'StageLighting.TheRenderThreadsLight*'
  tsan_run build-tsan/kelprun/profiles/talvok/net/live_view/talvok_live_view_tests \
    'LoopbackMatch.*:WatcherTest.AStall*'
  tsan_run build-tsan/kelprun/profiles/talvok/capture/talvok_capture_tests 'FramePipe.*:LiveRecording.*'
  tsan_run build-tsan/kelprun/profiles/talvok/net/netplay/talvok_netplay_tests \
    'LobbyRoomsLoopback.*:LobbyLoopback.*:ProgramLobby.*'
  tsan_run build-tsan/kelprun/profiles/talvok/net/transport/talvok_transport_tests 'TransportPair.TheKeepAlive*'
)

# `beside <log> <first> <second>`: both functions at once, the second's output kept in the log
# and printed when both have ended; fails when either failed. Both run as background jobs, so
# that each keeps `set -e` (a call tested with || would not).
beside() {
  local log=$1 first=$2 second=$3 status=0 second_status=0
  "$second" >"$log" 2>&1 &
  local second_pid=$!
  "$first" &
  local first_pid=$!
  wait "$first_pid" || status=$?
  wait "$second_pid" || second_status=$?
  cat "$log"
  [ "$second_status" -eq 0 ] || { echo "== $second failed"; status=$second_status; }
  return "$status"
}
# A build beside a test run takes only the cores the tests leave idle (the long tests' tail):
# at the lowest priority it never slows a test.
niced() (
  renice -n 19 -p "$BASHPID" >/dev/null
  "$@"
)
tests_and_benchmarks() {
  run_tests build
  # The benchmarks are built (never run) so that none of them falls behind the code it times.
  cmake --build build -j "$jobs" --target benchmarks
}
# On CI a build folder's objects, archives and programs go once its last phase has used them: the
# four folders side by side outgrow the disk. Its Ninja files and test times stay, for the phase
# report and the next folder's test order.
release_folder() {
  [ "${CI:-}" = true ] || return 0
  find "$1" -type f \( -name '*.o' -o -name '*.a' -o -perm -u+x \) -delete
}
# The sanitizer folder links the normal folder's recompiled units (built by then, and kept until
# this build has linked): compiled there without the sanitizers' instrumentation, they are the
# same guest code, and a build step stops the build when they were made from another guest
# executable than this folder's. It still builds its own guest executables, the host code and
# the translator's own instrumented test programs. The fuzz folder compiles its own units (its
# coverage counters steer the fuzzers into guest paths), the ThreadSanitizer folder too (its
# units stay instrumented).
asan_build() {
  niced build_folder build-asan -DCMAKE_BUILD_TYPE=Debug -DKELPRUN_SANITIZE=ON \
    -DKELPRUN_RECOMPILED_UNITS_FROM="$PWD/build"
}
tsan_build() {
  niced build_folder build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELPRUN_THREAD_SANITIZE=ON \
    -- "${tsan_targets[@]}"
}

# CI's normal folder is thrown away, never debugged, and its benchmarks are built and never
# run: there the host code keeps only the line tables of the debug information, and the test
# images' units the benchmarks link need not be compiled at -O2, as shipped, for the timing.
line_tables_only=OFF benchmark_units_as_shipped=ON
if [ "${CI:-}" = true ]; then line_tables_only=ON benchmark_units_as_shipped=OFF; fi
phase deps bash scripts/deps.sh
phase build build_folder build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELPRUN_LINE_TABLES_ONLY=$line_tables_only -DKELPRUN_BENCHMARK_UNITS_AS_SHIPPED=$benchmark_units_as_shipped
beside_log=$(mktemp)
phase ctest+asan-build beside "$beside_log" tests_and_benchmarks asan_build
# Only now: the sanitizer build has linked the normal folder's units.
release_folder build
phase asan-ctest+tsan-build beside "$beside_log" asan_tests tsan_build
release_folder build-asan
# The ThreadSanitizer run keeps two cores busy at most: the fuzzers build beside it, and
# fuzz.sh then finds them built.
phase tsan+fuzzbuild beside "$beside_log" tsan_tests build_fuzzers
rm -f "$beside_log"
release_folder build-tsan
phase fuzzers bash scripts/fuzz.sh
print_phase_times
print_first_failures
print_compile_share build build-asan
whole=$((SECONDS - start))
echo "== whole run: ${whole} s"
# The budget: a cold run must stay well inside the 90 minutes CI gives it.
if [ "$whole" -gt 2700 ]; then
  echo "== warning: the whole run took more than 45 minutes"
fi
