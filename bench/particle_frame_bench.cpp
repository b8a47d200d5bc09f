// A frame of the particle system, recompiled and beside it under qemu-mipsel: 500 live
// particles from 12 emitters in 4 batches (two of the emitters hold a ribbon trail of 8),
// the manager's frame (two sub-steps) and its four passes into a display list
// (game/effects/tests/guest/particle_bench_program.cpp). A figure is a run of 600 frames less
// a run of none (the program's start, set-up and 30 frames to fill up), divided by the
// frames, in CPU time (qemu-mipsel's as a child process); `share` is its part of a
// 16.683 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu_seconds.h"
#include "frames_run.h"
#include "game_particle_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"
#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/particle_program_writer.h"

namespace {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
constexpr double kFrameBudget = 16.683e-3;

// Four steady definitions, one a texture group (alpha, additive, stretched, turning), and a
// ribbon of the first group.
std::vector<u8> par() {
  std::vector<std::optional<aw::ParDef>> defs;
  const std::vector<std::vector<aw::ParOp>> programs = {
      {{"cell_rand", {0, 4}}, {"wait", {8000}}},
      {{"size_fade", {20, 0.2}}, {"colour1", {40, 8, 0}}, {"wait", {8000}}},
      {{"stretch", {0.5}}, {"gravity", {0.02}}, {"wait", {8000}}},
      {{"turn_on"}, {"drag", {0.95}}, {"rotate", {40, 3}}, {"wait", {8000}}}};
  for (u32 i = 0; i < 4; ++i) {
    aw::ParDef d;
    d.group = static_cast<kelprun::u16>(i);
    d.particle_life = 49;
    d.rate = -1.0f;
    d.spread = 0.5f;
    d.flags = i == 1 ? 1u << 22 : 0u;
    d.program = aw::write_particle_program(programs[i]);
    defs.push_back(d);
  }
  aw::ParDef ribbon;
  ribbon.flags = 1;
  ribbon.emitter_life = 1;
  ribbon.particle_life = 60000;
  ribbon.program = aw::write_particle_program({{"param", {0, 8}}, {"vel_set", {3, 0.05, 0.02}}, {"wait", {8000}}});
  defs.push_back(ribbon);
  const aw::ParPtl ptl{0, 3, 0, defs};
  const std::vector<std::optional<aw::ParGroup>> groups(4, aw::ParGroup{4});
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)}, {"txg", aw::write_txg_section(groups)}});
}

std::vector<u8> input(u32 frames) {
  const std::vector<u8> file = par();
  const u32 head[3] = {frames, 0, static_cast<u32>(file.size())};
  std::vector<u8> in(sizeof head + file.size());
  std::memcpy(in.data(), head, sizeof head);
  std::memcpy(in.data() + sizeof head, file.data(), file.size());
  return in;
}

struct Scene {
  u32 particles = 0, quads = 0;
};

// Processor seconds of one recompiled run; -1 when it did not run every frame. `scene` gets
// the particles alive and the quads of the last frame.
double recompiled_seconds(u32 frames, Scene* scene) {
  const double start = bench_support::process_cpu_seconds();
  const test_support::RecompiledRun run = test_support::run_recompiled(
      game_particle_bench_program_program(), test_support::install_game_program_services, 4000000000, input(frames));
  const double took = bench_support::process_cpu_seconds() - start;
  u32 done = ~0u;
  if (run.result.size() >= 12) {
    std::memcpy(&done, run.result.data(), 4);
    std::memcpy(&scene->particles, run.result.data() + 4, 4);
    std::memcpy(&scene->quads, run.result.data() + 8, 4);
  }
  return run.stop_reason == test_support::kThreadReturned && done == frames ? took : -1.0;
}

void BM_ParticleFrame(benchmark::State& state) {
  Scene scene;
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not run every frame",
                             [&scene](u32 frames) { return recompiled_seconds(frames, &scene); });
  state.counters["particles"] = scene.particles;
  state.counters["quads"] = scene.quads;
}
BENCHMARK(BM_ParticleFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef PARTICLE_LINUX_ELF
void BM_ParticleFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, PARTICLE_QEMU_MIPSEL, PARTICLE_LINUX_ELF, input(0), input(kFrames), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_ParticleFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
