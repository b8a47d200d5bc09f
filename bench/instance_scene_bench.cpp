// One frame of a battle's models, recompiled: four fighter instances (60 bones, 20 parts,
// posed node by node) and a stage posed and drawn in their draw order, and four fighter
// shadows, into one list; beside it, when the build found qemu-mipsel, the same frame under
// qemu (game/render3d/tests/guest/instance_bench_program.cpp). A frame's budget at 30 frames
// a second is 33.367 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "instance_guest.h"
#include "instance_models.h"
#include "support/qemu_rounds.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace {

using instance_test::InstanceGuest;
using kelprun::u32;
namespace symbols = instance_test::symbols;

constexpr u32 kBones = 60, kParts = 20, kFighters = 4;
constexpr u32 kNodeStates = 92, kNodeBytes = 320;

// The fighter ("f") and the stage.
std::vector<std::pair<std::string, std::vector<kelprun::u8>>> scene_files() {
  std::vector<std::string> bones, parts;
  for (u32 i = 0; i < kBones; ++i) bones.push_back(i == 0 ? "Y" : "b_" + std::to_string(i));
  for (u32 i = 0; i < kParts; ++i) parts.push_back(i % 5 == 0 ? "GMOP_o0" + std::to_string(i % 3) : "p" + std::to_string(i));
  return {{"f.gmo", instance_test::named_model(bones, parts)},
          {"stage.gmo", instance_test::named_model({"Y", "X"}, {"floor", "GMOP_rz0b1"}, false)}};
}

struct Scene {
  InstanceGuest guest;
  std::vector<u32> fighters;
  u32 stage = 0;
  Scene() {
    guest.reset(scene_files(), 8u << 20);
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
      for (u32 b = 1; b < kBones; ++b) guest.set_word(states + b * kNodeBytes, 0xE04);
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

std::vector<kelprun::u8> frames_input(u32 frames) {
  std::vector<talvok::disc_writer::FpkMember> members;
  for (const auto& [path, bytes] : scene_files()) members.push_back({path, std::string(bytes.begin(), bytes.end()), false});
  const std::string pack = talvok::disc_writer::write_fpk(members);
  const u32 head[2] = {frames, static_cast<u32>(pack.size())};
  std::vector<kelprun::u8> in(reinterpret_cast<const kelprun::u8*>(head), reinterpret_cast<const kelprun::u8*>(head) + sizeof head);
  in.insert(in.end(), pack.begin(), pack.end());
  in.resize((in.size() + 3) & ~std::size_t{3});
  return in;
}

void BM_InstanceSceneFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, INSTANCE_QEMU_MIPSEL, INSTANCE_LINUX_ELF, frames_input(0),
                                  frames_input(kQemuFrames), kQemuFrames, "qemu-mipsel did not draw every frame");
}
BENCHMARK(BM_InstanceSceneFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
