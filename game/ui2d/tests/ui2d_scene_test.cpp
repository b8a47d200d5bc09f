// The layout scene of ui2d_scene_program on the booted kernel: the picture's slot, the tweened
// part half way, the flat quads' colours as computed, and the frame against its golden
// picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "game_ui2d_scene_program_program.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/rgba_golden.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/io/disc_state.h"

namespace {

namespace symbols = recompiled_game_ui2d_scene_program::symbols;
namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kWidth = 480, kHeight = 272;
constexpr u32 kPictureWidth = 32, kPictureHeight = 16;

// A 32 x 16 picture of 8888 colours: red rising to the right, blue down, a white left column
// (which shows the flip), alpha opaque.
std::string scene_pack() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = kPictureWidth;
  plane.height = kPictureHeight;
  std::vector<u8> pixels;
  for (u32 y = 0; y < kPictureHeight; ++y) {
    for (u32 x = 0; x < kPictureWidth; ++x) {
      const bool edge = x < 3;
      pixels.insert(pixels.end(), {static_cast<u8>(edge ? 255 : x * 8), static_cast<u8>(edge ? 255 : 64),
                                   static_cast<u8>(edge ? 255 : y * 16), 255});
    }
  }
  plane.pixels = {pixels};
  const std::vector<u8> ttd = aw::write_ttd({{"pic", aw::write_gim({{plane, std::nullopt, {}}})}});
  return talvok::disc_writer::write_fpk({{"2d/s.ttd", std::string(ttd.begin(), ttd.end()), false}});
}

struct SceneRun {
  std::vector<u32> words;
  std::vector<u32> rgba;  // 0xAABBGGRR with alpha 0xFF
  std::string stop;
};

SceneRun run_scene() {
  SceneRun out;
  const auto install = [](kelprun::Runtime& runtime) {
    test_support::install_drawing(runtime);
    talvok::close_disc_image();
    const std::string pack = scene_pack();
    runtime.memory.copy_in(symbols::sym_scene_pack, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
    runtime.memory.store32(symbols::sym_scene_pack_size, static_cast<u32>(pack.size()));
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols::sym_scene_frame_buffer));
  };
  talvok::reset_display_state();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  const test_support::RecompiledRun run =
      test_support::run_booted(game_ui2d_scene_program_program(), install, 40000000, inspect);
  unsetenv("TALVOK_RENDER_FRAMES");
  test_support::reset_drawing();
  out.stop = run.stop_reason;
  out.words.resize(run.result.size() / 4);
  std::memcpy(out.words.data(), run.result.data(), out.words.size() * 4);
  return out;
}

std::filesystem::path golden_path() { return std::filesystem::path(TALVOK_UI2D_GOLDENS) / "layout_scene.png"; }

TEST(Ui2dScene, TheLayoutSceneMatchesItsGoldenPicture) {
  const SceneRun run = run_scene();
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 3u);
  EXPECT_EQ(run.words[0], 0u) << "the pack in the first slot";
  EXPECT_EQ(run.words[1], 1u) << "one picture";
  float x;
  std::memcpy(&x, &run.words[2], sizeof x);
  EXPECT_FLOAT_EQ(x, 240.0f) << "half way from 60 to 420";
  ASSERT_EQ(run.rgba.size(), kWidth * kHeight);
  // The flat quads as computed, at the frame's 5 bits a channel: opaque ones replace, the
  // additive green adds to what lies below.
  struct Pixel {
    const char* name;
    u32 x, y;
    u32 r, g, b;
  };
  const Pixel flat[] = {
      {"outside the panel", 5, 5, 0, 0, 0},           {"the back panel", 240, 30, 0x20, 0x40, 0x60},
      {"red", 50, 60, 0xC0, 0x20, 0x20},              {"green over the panel", 160, 130, 0x20, 0xE0, 0x60},
      {"green over red", 120, 100, 0xC0, 0xC0, 0x20}, {"the tweened part", 240, 220, 0xE0, 0xE0, 0},
  };
  for (const Pixel& p : flat) {
    const u32 got = run.rgba[p.y * kWidth + p.x];
    EXPECT_EQ(got & 0xF8, p.r & 0xF8) << p.name;
    EXPECT_EQ(got >> 8 & 0xF8, p.g & 0xF8) << p.name;
    EXPECT_EQ(got >> 16 & 0xF8, p.b & 0xF8) << p.name;
  }
  EXPECT_EQ(test_support::rgba_golden_difference(run.rgba, kWidth, kHeight, golden_path(),
                                                 kelprun::env_value("TALVOK_WRITE_UI2D_GOLDENS"), talvok::write_png_rgba),
            "");
}

}  // namespace
