// Model-instance scenes drawn by the software rasterizer from the game's own frame: a chain
// with an ordered and a "_rz0b1" part placed and turned a quarter about y beside a block with
// a culled back face and a "_rc1" part, both drawn with MdlDraw, MdlDrawNoCull or MdlDrawFlat
// (each shows another of the block's parts); disc and shrinking shadows under them and, under
// two clones of the block, a polygon shadow and a disc drawn by the second pass; the scene
// through a view rolled by 30 degrees and opened to 160; and the placed scene with the fog on,
// whose models send the GE fog and whose picture is the placed one, since the rasterizer draws
// no fog. Each frame equals its golden PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game_instance_scene_program_program.h"
#include "instance_scene_pack.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/display/display.h"
#include "talvok/display/display_state.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/ge_state.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_state.h"
#include "talvok/system/system.h"

namespace {

namespace symbols = recompiled_game_instance_scene_program::symbols;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kVideo = 0x04000000;
constexpr u32 kStride = 512, kWidth = 480, kHeight = 272;
constexpr u32 kFogEnd = 0xCD, kFogRange = 0xCE, kFogColour = 0xCF;  // GE registers

// What the GE was given in a scene's frame: its 3D draws with fog on and the last fog words.
struct FogSeen {
  kelprun::u64 fogged_draws = 0;
  u32 fog_end = 0, fog_range = 0, fog_colour = 0;
};

std::vector<u32> draw(u32 scene, FogSeen& fog) {
  const std::string pack = instance_test::instance_scene_pack();
  std::vector<u32> out;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_ge(runtime);
    static talvok::SettingsState settings;
    settings.reset();
    talvok::gpu_init(runtime, settings);
    talvok::install_display(runtime);
    runtime.memory.copy_in(symbols::sym_scene_pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(symbols::sym_scene_pack_size, static_cast<u32>(pack.size()));
    runtime.memory.store32(symbols::sym_scene_case, scene);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    talvok::flush_draws(runtime);
    const auto& features = talvok::gpu_state().census.features;
    const auto on = features.find("fog: on");
    fog.fogged_draws = on == features.end() ? 0 : on->second;
    const auto& registers = talvok::gpu_state().registers.ge_registers;
    fog.fog_end = registers[kFogEnd] & 0xFFFFFF;
    fog.fog_range = registers[kFogRange] & 0xFFFFFF;
    fog.fog_colour = registers[kFogColour] & 0xFFFFFF;
    const u32 buffer = runtime.memory.load32(symbols::sym_guest_result);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kVideo + buffer, kStride, 1);
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < kHeight; ++y) {
      for (u32 x = 0; x < kWidth; ++x) {
        u16 pixel;
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.push_back(talvok::expand_color16(1, pixel) | 0xFF000000u);
      }
    }
  };
  talvok::reset_display_state();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  setenv("TALVOK_GE_STATS", "1", 1);
  const test_support::RecompiledRun run =
      test_support::run_booted(game_instance_scene_program_program(), install, 40000000, inspect);
  unsetenv("TALVOK_RENDER_FRAMES");
  unsetenv("TALVOK_GE_STATS");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

const char* const kNames[] = {"placed", "no_cull", "flat", "shadows", "rolled_view", "fogged"};
constexpr u32 kScenes = 6, kFogged = 5;

// A GE float word (the upper 24 bits of a single).
float ge_float(u32 word) {
  const u32 bits = word << 8;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(InstanceScene, FramesEqualTheirGoldens) {
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS");
  std::vector<std::vector<u32>> frames;
  std::vector<FogSeen> fog(kScenes);
  for (u32 scene = 0; scene < kScenes; ++scene) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(draw(scene, fog[scene]));
    const std::vector<u32>& f = frames.back();
    ASSERT_EQ(f.size(), kWidth * kHeight);
    const std::filesystem::path golden =
        std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("instance_") + kNames[scene] + ".png");
    if (write_to) {
      ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(),
                                         {reinterpret_cast<const u8*>(f.data()), f.size() * 4}, kWidth, kHeight));
      continue;
    }
    const auto picture = test_support::read_png_rgba(golden);
    ASSERT_TRUE(picture.has_value()) << golden;
    ASSERT_EQ(picture->pixels.size(), f.size() * 4);
    EXPECT_EQ(std::memcmp(picture->pixels.data(), f.data(), picture->pixels.size()), 0);
  }
  if (write_to) return;
  EXPECT_NE(frames[0], frames[1]) << "the draw without culling";
  EXPECT_NE(frames[0], frames[2]) << "the flat draw";
  EXPECT_NE(frames[1], frames[2]) << "the flat draw and the one without culling";
  EXPECT_NE(frames[0], frames[4]) << "the rolled view";
  EXPECT_NE(frames[0], frames[3]) << "the shadows";
  // The fog reaches the GE (the models' draws with fog on; end = far, range = 1 / (far - near)
  // of the scene's 1 to 6, its colour) but not the picture.
  // (MdlDraw turns the models' fog off without the game state's flag; the draws without culling
  // and flat leave the model's own as loaded then.)
  for (u32 scene : {0u, 3u, 4u}) EXPECT_EQ(fog[scene].fogged_draws, 0u) << kNames[scene];
  EXPECT_GT(fog[kFogged].fogged_draws, 0u);
  EXPECT_FLOAT_EQ(ge_float(fog[kFogged].fog_end), 6.0f);
  EXPECT_NEAR(ge_float(fog[kFogged].fog_range), 0.2f, 1e-4f);
  EXPECT_EQ(fog[kFogged].fog_colour, 0x2020C0u);
  EXPECT_EQ(frames[kFogged], frames[0]) << "the rasterizer draws no fog";
}

}  // namespace
