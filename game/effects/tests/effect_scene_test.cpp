// TalvokNative run as a child, without a window and on a fixed clock, on the particle scenes
// (guest/effect_scene.cpp) from a disc whose pack holds their effect data set: every case's
// frame equals its golden picture with 1 and with 8 render threads, both runs leave the same
// memory frame by frame, and the burst drawn after its seeds were written back is the burst.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "effect_scene.h"
#include "kelprun/env.h"
#include "native_scene_run.h"
#include "scene_particles.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace {

namespace aw = talvok::asset_writer;
namespace fs = std::filesystem;
using kelprun::u8;
using effect_test::def;
using effect_test::discs;
using instance_test::file_bytes;
using instance_test::ram_hashes;
using instance_test::scene_dump;

// The index into this list is the case number: case c is shown on frame kEffectSceneFirstFrame + c
// and its golden is "effect_" plus the name. The order must therefore follow the scene header's
// case numbers, since the assertion below checks the count alone.
const char* const kNames[] = {"burst",  "fountain", "orbit",  "stretch_turn", "face_camera", "face_camera_moved",
                              "trails", "blend_orders", "hidden", "colour_fade", "rollback", "burst_again"};
static_assert(sizeof kNames / sizeof kNames[0] == kEffectSceneCases);
constexpr kelprun::u32 kAdditive = 1u << 22;  // the definition's blend bits: 1

// A ring of n fixed-radius particles spawned at once, evenly round the emitter.
aw::ParDef ring(int n, float radius, float size, kelprun::u16 group) {
  // Flags are not set here, so a caller that wants additive blending sets them itself, as facing
  // does. A rate of -n with an emitter life of 1 gives the single burst, so ring(12, ...) stores
  // -12.
  aw::ParDef d;
  d.group = group;
  d.emitter_life = 1;
  d.particle_life = 1000;
  d.direction[2] = 0.0f;
  d.radius = -radius;
  d.spread = -0.0001f;
  d.rate = -static_cast<float>(n);
  d.size = size;
  return d;
}

aw::ParDef orbit() {
  aw::ParDef d;
  // For this kind gravity holds an angle step instead of a pull, so the flags leave the gravity
  // bit 0x1 clear.
  d.kind = 2;
  d.group = 1;
  d.flags = kAdditive;
  d.particle_life = 50;
  d.gravity = 0.03f;  // the azimuth's step
  d.direction[1] = 0.02f;
  d.direction[2] = 0.0f;
  d.radius = -1.0f;
  d.size = 0.1f;
  return d;
}

// The gravity value and the bit that applies it are separate: a caller passing a non-zero gravity
// also passes 0x1 in flags. The additive bit is always added.
aw::ParDef mover(float dx, float dy, float gravity, kelprun::u32 flags) {
  aw::ParDef d;
  d.group = 1;
  d.flags = kAdditive | flags;
  d.particle_life = 40;
  d.gravity = gravity;
  d.direction[0] = dx;
  d.direction[1] = dy;
  d.direction[2] = 0.0f;
  d.size = 0.06f;
  return d;
}

// The definitions in the order of effect_scene.cpp.
std::vector<u8> scene_par() {
  // A definition's place in this list is its number, from 0 for the burst to 11 for the colour
  // fade. Inserting one in the middle renumbers all that follow.
  std::vector<std::optional<aw::ParDef>> defs;
  aw::ParDef burst;
  burst.emitter_life = 1;
  burst.particle_life = 40;
  burst.flags = kAdditive;
  burst.direction[2] = 0.06f;
  burst.spread = 3.0f;
  burst.rate = -40.0f;
  burst.size = 0.2f;
  defs.push_back(def(burst, {{"cell_rand", {0, 4}}, {"mirror_u", {3}}, {"colour1", {60, 8, 0}}}));
  aw::ParDef fountain;
  fountain.group = 1;
  fountain.flags = kAdditive | 0x3;  // gravity and drag
  fountain.particle_life = 60;
  fountain.gravity = 0.004f;
  fountain.drag = 0.97f;
  fountain.direction[1] = 0.1f;
  fountain.direction[2] = 0.0f;
  fountain.spread = 0.3f;
  fountain.rate = -2.0f;
  fountain.size = 0.1f;
  defs.push_back(def(fountain, {}));
  defs.push_back(def(orbit(), {}));
  // The same path as the plain orbit, with smaller particles and a stretch step added.
  aw::ParDef stretched = orbit();
  stretched.size = 0.06f;
  defs.push_back(def(stretched, {{"stretch", {0.2}}}));
  aw::ParDef turning = mover(0.0f, 0.07f, 0.002f, 0x1);
  turning.spread = 0.6f;
  turning.rate = -0.5f;
  turning.size = 0.12f;
  defs.push_back(def(turning, {{"turn_on"}}));
  aw::ParDef facing = ring(12, 0.8f, 0.2f, 0);
  facing.flags = kAdditive;
  defs.push_back(def(facing, {}));
  aw::ParDef streak = mover(0.05f, 0.04f, 0.0f, 0);
  streak.rate = -0.25f;
  defs.push_back(def(streak, {{"param", {0, 8}}}));
  // The streak above and this ribbon both carry a param step and differ in bit 0, so clearing that
  // bit to drop gravity would also stop this being a ribbon.
  aw::ParDef ribbon = mover(0.025f, 0.035f, 0.0015f, 0x1);  // gravity; bit 0 also makes it a ribbon
  ribbon.emitter_life = 1;
  ribbon.particle_life = 200;
  ribbon.size = 0.15f;
  defs.push_back(def(ribbon, {{"param", {0, 12}}}));
  // The blend value sits from bit 22 up, so the three rings get flags 0, 0x400000 (equal to
  // kAdditive) and 0x800000, as definitions 8 to 10.
  for (kelprun::u32 blend = 0; blend < 3; ++blend) {
    aw::ParDef d = ring(6, 0.3f, 0.25f, 1);
    d.flags = blend << 22;
    defs.push_back(def(d, {}));
  }
  defs.push_back(def(ring(8, 0.8f, 0.22f, 1), {{"colour1", {0, 15, 255, 40, 40, 255}}, {"colour1", {40, 5, 40, 255}}}));
  const aw::ParPtl ptl{0, 9, 0, defs};
  // The definitions use groups 0 and 1, and two groups are written here. The first one's 4 cells
  // go with the burst's cell_rand of {0, 4}.
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)},
                        {"txg", aw::write_txg_section({aw::ParGroup{4, 0xFFFFFF}, aw::ParGroup{1, 0xFFE0A0}})}});
}

std::string scene_pack() {
  // Two by two coloured discs make the four cells of the first group; the single white disc below
  // goes with the one-cell group.
  const std::vector<u8> atlas = discs(64, 2, {{{{255, 80, 60}}, {{80, 255, 90}}}, {{{90, 120, 255}}, {{255, 230, 60}}}});
  const std::vector<u8> disc = discs(32, 1, {{{{255, 255, 255}}}});
  const std::vector<u8> ttd = aw::write_ttd({{"1000", atlas}, {"1001", disc}});
  const std::vector<u8> par = scene_par();
  // The two members share the stem "eft/scene", with "_psp" added for the textures. Building the
  // strings from iterator ranges keeps zero bytes in the data.
  return talvok::disc_writer::write_fpk({{"eft/scene_psp.ttd", std::string(ttd.begin(), ttd.end()), false},
                                         {"eft/scene.par", std::string(par.begin(), par.end()), false}});
}

test_support::ChildResult run(const fs::path& dir, const std::string& threads) {
  // Each run has its own folder, so the dumps and hash logs of the two thread counts do not
  // overwrite each other.
  fs::create_directories(dir);
  return instance_test::run_native_scene(EFFECT_SCENE_NATIVE_PATH, EFFECT_SCENE_EBOOT_PATH, scene_pack(), dir,
                                         {{"TALVOK_RENDER_THREADS", threads},
                                          {"TALVOK_DEV", "1"},
                                          {"TALVOK_DEV_HASH_LOG", (dir / "hashes.csv").string()}});
}

// TALVOK_WRITE_EFFECT_GOLDENS names a folder that gets the frames under the goldens' names
// instead, to be looked at before they replace the goldens.
TEST(EffectSceneNative, EveryCaseEqualsItsGoldenWithOneAndEightRenderThreadsAndTheSameMemory) {
  test_support::TempDir dir;
  const fs::path one = dir.path() / "1", eight = dir.path() / "8";
  for (const fs::path& d : {one, eight}) {
    const test_support::ChildResult result = run(d, d == one ? "1" : "8");
    // A failed child ends the test here, before any of its dumps are read.
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
    // The count must match exactly, as the text is bounded on both sides. With a first frame of 2,
    // for example, the 12 cases would end at 13 frames.
    EXPECT_NE(result.out.find("GPU: " + std::to_string(kEffectSceneFirstFrame + kEffectSceneCases - 1) + " frames, "),
              std::string::npos)
        << result.out;
  }
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_EFFECT_GOLDENS");
  for (int c = 0; c < static_cast<int>(kEffectSceneCases); ++c) {
    SCOPED_TRACE(kNames[c]);
    const int frame = static_cast<int>(kEffectSceneFirstFrame) + c;
    const fs::path golden = fs::path(EFFECT_SCENE_GOLDENS) / (std::string("effect_") + kNames[c] + ".png");
    if (write_to) {
      // The pictures come from the one-thread run and include the two cases that have no golden
      // comparison. The named folder must already exist, because copy_file does not create it.
      fs::copy_file(scene_dump(one, frame), fs::path(*write_to) / golden.filename(), fs::copy_options::overwrite_existing);
      continue;
    }
    // This stands before the skip below so that the rollback and the repeated burst are also
    // compared between thread counts.
    EXPECT_EQ(file_bytes(scene_dump(one, frame)), file_bytes(scene_dump(eight, frame))) << "1 and 8 render threads";
    // These two are judged against the burst's own picture after the loop, not against a golden.
    if (c == kEffectRollback || c == kEffectBurstAgain) continue;
    instance_test::expect_dump_equals_golden(one, frame, golden);
  }
  if (write_to) return;
  const auto burst = test_support::read_png_rgba(scene_dump(one, kEffectSceneFirstFrame + kEffectBurst));
  const auto rolled = test_support::read_png_rgba(scene_dump(one, kEffectSceneFirstFrame + kEffectRollback));
  const auto again = test_support::read_png_rgba(scene_dump(one, kEffectSceneFirstFrame + kEffectBurstAgain));
  // Stops the test if a picture could not be read, since the lines below dereference all three.
  ASSERT_TRUE(burst && rolled && again);
  EXPECT_TRUE(rolled->pixels == burst->pixels) << "the seeds written back draw the burst again";
  // Without this check the one above would prove little: a burst that ignored its seeds would also
  // draw the same picture each time.
  EXPECT_FALSE(again->pixels == burst->pixels) << "seeds that ran on draw another burst";
  const std::vector<std::string> ram_one = ram_hashes(one / "hashes.csv"), ram_eight = ram_hashes(eight / "hashes.csv");
  // Two empty logs would compare equal, so at least one hash per case is required first.
  EXPECT_GE(ram_one.size(), static_cast<std::size_t>(kEffectSceneCases));
  EXPECT_EQ(ram_one, ram_eight) << "two runs, the same memory at every frame";
}

}  // namespace
