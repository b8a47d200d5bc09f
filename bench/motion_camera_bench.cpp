// One frame of a battle's animation, recompiled: four fighters' motion players (60 nodes, a
// track on every channel of every node) stepped and their instances posed, a 60-record .bam
// model stepped, and the battle camera tracking the first two fighters (mode 4) updated and
// applied; beside it, when the build found qemu-mipsel, the same frame under qemu. A frame's
// budget at 60 frames a second is 16.683 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "instance_guest.h"
#include "motion_bench_scene.h"
#include "support/qemu_rounds.h"

namespace {

using instance_test::InstanceGuest;
using kelprun::u32;
namespace symbols = instance_test::symbols;
using instance_test::kMotionBenchFighters;
using instance_test::kMotionBenchNodes;
constexpr u32 kLoop = 0x8, kKeyframes = 812, kMatrixMode = 0x2, kNodeStates = 92, kNodeBytes = 320;
// The camera record and the two tracked fighters' objects (slot, player, model, side record,
// position, target).
constexpr u32 kCam = InstanceGuest::kData + 0x1000, kObjects = InstanceGuest::kData + 0x20000, kObjectBytes = 11712;
constexpr u32 kModel = 88, kSideRecord = 92, kPosition = 1280, kTarget = 11372, kTrackMode = 4;

struct Frame {
  InstanceGuest guest;
  std::vector<std::pair<u32, u32>> fighters;  // instance, player
  u32 prop = 0;
  u32 timer = InstanceGuest::kData;
  bool made = false;
  Frame() {
    guest.reset(instance_test::motion_bench_files(), 8u << 20);
    guest.call(symbols::sym_MdlSystemInit, {});
    const u32 data = guest.call(symbols::sym_MotFindData, {guest.string("a", 1), 0});
    for (u32 f = 0; f < kMotionBenchFighters; ++f) {
      const u32 instance = guest.call(symbols::sym_MdlCreate, {guest.string("f"), 0, 1});
      const u32 player = guest.call(symbols::sym_MotCreate, {instance, 1, 1});
      if (instance == 0 || player == 0 || data == 0) return;
      guest.call(symbols::sym_MotSetBank, {player, 1, 0, data});
      guest.set_word(player, guest.word(player) | kLoop);
      guest.call(symbols::sym_instance_mot_play, {player, 0, 0});
      fighters.push_back({instance, player});
    }
    prop = guest.call(symbols::sym_MdlCreate, {guest.string("f"), 0, 1});
    const u32 entry = guest.call(symbols::sym_find_resource, {guest.string("k", 2), 0x8});
    if (prop == 0 || entry == 0) return;
    guest.set_word(prop + kKeyframes, entry);
    const u32 states = guest.word(prop + kNodeStates);
    for (u32 n = 0; n < kMotionBenchNodes; ++n) guest.set_word(states + n * kNodeBytes, guest.word(states + n * kNodeBytes) | kMatrixMode);
    guest.put_words(timer, {1, 0, instance_test::bits(30.0f), 0, instance_test::bits(1.0f), instance_test::bits(1.0f)});
    place_fighters();
    made = true;
  }
  // The first two fighters in slots 0 and 1, 3 apart and facing each other, and the camera
  // tracking them.
  void place_fighters() {
    guest.call(symbols::sym_GdTablesInit, {});
    const u32 table = guest.call(symbols::sym_ChrSlotTable, {});
    for (u32 s = 0; s < 12; ++s) guest.put_words(table + 8 * s, {0, 0});
    for (u32 s = 0; s < 2; ++s) {
      const u32 object = kObjects + s * kObjectBytes;
      for (u32 at = 0; at < kObjectBytes; at += 4) guest.set_word(object + at, 0);
      guest.put_words(object, {s, s});
      guest.set_word(object + kModel, fighters[s].first);
      guest.set_word(object + kSideRecord, object + kObjectBytes - 4);
      guest.put_floats(object + kPosition, {s == 0 ? -1.5f : 1.5f, 0.0f, 0.0f});
      guest.put_words(table + 8 * s, {1, object});
    }
    guest.set_word(kObjects + kTarget, kObjects + kObjectBytes);
    for (u32 at = 0; at < 1384; at += 4) guest.set_word(kCam + at, 0);
    guest.call(symbols::sym_CamCreate, {kCam});
    guest.call(symbols::sym_CamSetMode, {kCam, kTrackMode, 0});
  }
  void step() {
    for (const auto& [instance, player] : fighters) {
      guest.call(symbols::sym_MotStep, {player});
      guest.call(symbols::sym_MdlUpdatePose, {instance});
    }
    guest.call(symbols::sym_BamStep, {prop, timer, 0});
    guest.call(symbols::sym_CamUpdate, {kCam});
    guest.call(symbols::sym_CamApply, {kCam});
  }
};

void BM_MotionFrame(benchmark::State& state) {
  Frame frame;
  if (!frame.made) {
    state.SkipWithError("the fighters were not made");
    return;
  }
  for (auto _ : state) frame.step();
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

#ifdef MOTION_LINUX_ELF
// The same frame under qemu (game/render3d/tests/guest/motion_bench_program.cpp): a run of
// kQemuFrames frames less a run of none, divided by the frames.
constexpr u32 kQemuFrames = 200;

void BM_MotionFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, MOTION_QEMU_MIPSEL, MOTION_LINUX_ELF, instance_test::motion_frames_input(0),
                                  instance_test::motion_frames_input(kQemuFrames), kQemuFrames,
                                  "qemu-mipsel did not step every frame");
}
BENCHMARK(BM_MotionFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
