// One frame of a battle's models, recompiled: four fighter instances (60 bones, 20 parts,
// posed node by node) and a stage posed and drawn in their draw order, and four fighter
// shadows, into one list; beside it, when the build found qemu-mipsel, the same frame under
// qemu (game/render3d/tests/guest/instance_bench_program.cpp). A frame's budget at 30 frames
// a second is 33.367 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "instance_bench_scene.h"
#include "instance_guest.h"
#include "support/qemu_rounds.h"

namespace {

using instance_test::InstanceGuest;
using kelprun::u32;
namespace symbols = instance_test::symbols;

using instance_test::kBenchBones;
constexpr u32 kFighters = 4;
constexpr u32 kNodeStates = 92, kNodeBytes = 320;

struct Scene {
  InstanceGuest guest;
  std::vector<u32> fighters;
  u32 stage = 0;
  Scene() {
    guest.reset(instance_test::bench_scene_files(), 8u << 20);
    guest.call(symbols::sym_TaskInit, {});
    guest.call(symbols::sym_MdlSystemInit, {});
    guest.call(symbols::sym_ShadowInit, {50});
    const u32 first = guest.call(symbols::sym_MdlCreate, {guest.string("f"), 0, 1});
    if (first == 0) return;
    guest.call(symbols::sym_MdlClone, {first, kFighters - 1, 0});
    fighters.push_back(first);
    for (u32 n = 1; n < kFighters; ++n) fighters.push_back(guest.call(symbols::sym_MdlGetAttached, {first, n}));
    stage = guest.call(symbols::sym_MdlCreate, {guest.string("stage"), 0, 1});
    for (u32 f : fighters) {
      // Every node posed by angles, so that each frame rebuilds each node matrix.
      const u32 states = guest.word(f + kNodeStates);
      for (u32 b = 1; b < kBenchBones; ++b) guest.set_word(states + b * kNodeBytes, 0xE04);
      guest.call(symbols::sym_instance_shadow_create, {0, f, 0x20000, 0, instance_test::bits(0.6f)});
    }
  }
  void frame(u32 n) {
    guest.list_begin();
    for (u32 f : fighters) {
      const u32 states = guest.word(f + kNodeStates);
      guest.set_real(states + kNodeBytes + 64 + 4, static_cast<float>(n % 360));
      guest.call(symbols::sym_MdlUpdatePose, {f});
      guest.call(symbols::sym_MdlDraw, {f});
    }
    guest.call(symbols::sym_MdlUpdatePose, {stage});
    guest.call(symbols::sym_MdlDraw, {stage});
    guest.call(symbols::sym_ShadowDrawAll, {0});
  }
};

void BM_InstanceSceneFrame(benchmark::State& state) {
  Scene scene;
  if (scene.fighters.size() != kFighters || scene.stage == 0) {
    state.SkipWithError("the scene's instances were not made");
    return;
  }
  u32 n = 0;
  for (auto _ : state) scene.frame(n++);
  state.counters["list_words"] = static_cast<double>(scene.guest.call(symbols::sym_instance_list_size, {}));
}
BENCHMARK(BM_InstanceSceneFrame)->Unit(benchmark::kMicrosecond);

#ifdef INSTANCE_LINUX_ELF
// A frame's time under qemu is a run of kQemuFrames frames less a run of none (qemu's start,
// the input's read and the scene's set-up), divided by the frames.
constexpr u32 kQemuFrames = 200;

void BM_InstanceSceneFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, INSTANCE_QEMU_MIPSEL, INSTANCE_LINUX_ELF,
                                  instance_test::bench_frames_input(0), instance_test::bench_frames_input(kQemuFrames),
                                  kQemuFrames, "qemu-mipsel did not draw every frame");
}
BENCHMARK(BM_InstanceSceneFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
