// Model scenes drawn by the software rasterizer from the game's own frame: two bones with a
// lit quad each under the ambient colour and two directional lights; a rotation channel, two
// half channels, an update without channels (the rest frame byte for byte), the point light
// half faded in and a modulation colour. Each frame equals its golden PNG; flat faces match
// the lit colour computed here; compiled and video-memory geometry draw the rest frame; one
// and eight render threads draw the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game_model_scene_program_program.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/asset_writer/gmo_model_builder.h"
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

namespace aw = talvok::asset_writer;
namespace symbols = recompiled_game_model_scene_program::symbols;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kVideo = 0x04000000;
constexpr u32 kStride = 512, kWidth = 480, kHeight = 272;

std::vector<u8> quad(float half) {
  std::vector<float> v;
  const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
  for (const auto& c : corners) v.insert(v.end(), {0, 0, -1, c[0], c[1], 0});  // facing the camera
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  return bytes;
}

std::vector<u8> scene_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec body, arm;
  body.translation = aw::Vec3{-0.5f, 0, 3};  // the default view looks along +z from z = -2
  body.draw_parts = {0};
  arm.parent = 0;
  arm.translation = aw::Vec3{1.5f, 0, 0};
  arm.draw_parts = {1};
  m.bones = {body, arm};
  for (u32 p = 0; p < 2; ++p) {
    aw::GmoPartSpec part;
    aw::GmoMeshSpec mesh;
    mesh.material = p;
    aw::GmoDrawSpec strip;
    strip.kind = aw::kGmoDrawArrays;
    strip.primitive = 0x104;
    strip.count_a = 4;
    strip.count_b = 1;
    strip.indices = {0};
    mesh.draws = {strip};
    mesh.overrides = {{3, 0}};  // no face culling
    part.meshes = {mesh};
    part.arrays = {{24u << 24 | 0x1E0, quad(p == 0 ? 0.8f : 0.5f)}};
    m.parts.push_back(part);
  }
  aw::GmoMaterialSpec grey, blue;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  blue.diffuse = aw::GmoColour{std::nullopt, 0xFFFF8040};
  m.materials = {grey, blue};
  return aw::write_gmo_model(m);
}

struct Frame {
  std::vector<u32> rgba;  // 0xAABBGGRR, alpha 0xFF
};

Frame draw(u32 scene, int threads) {
  const std::vector<u8> file = scene_model();
  Frame out;
  u32 buffer = 0;
  const auto install = [&](kelprun::Runtime& runtime) {
    talvok::install_system(runtime);
    talvok::install_ge(runtime);
    static talvok::SettingsState settings;
    settings.reset();
    talvok::gpu_init(runtime, settings);
    talvok::install_display(runtime);
    runtime.memory.copy_in(symbols::sym_scene_file, file);
    runtime.memory.store32(symbols::sym_scene_file_size, static_cast<u32>(file.size()));
    runtime.memory.store32(symbols::sym_scene_case, scene);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    talvok::flush_draws(runtime);
    buffer = runtime.memory.load32(symbols::sym_guest_result);
    const talvok::FramePicture picture = talvok::read_framebuffer(runtime, kVideo + buffer, kStride, 1);
    if (picture.pixels == nullptr) return;
    for (u32 y = 0; y < kHeight; ++y) {
      for (u32 x = 0; x < kWidth; ++x) {
        u16 pixel;
        std::memcpy(&pixel, picture.pixels + (y * picture.stride + x) * 2, 2);
        out.rgba.push_back(talvok::expand_color16(1, pixel) | 0xFF000000u);
      }
    }
  };
  talvok::reset_display_state();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  setenv("TALVOK_RENDER_THREADS", std::to_string(threads).c_str(), 1);
  const test_support::RecompiledRun run =
      test_support::run_booted(game_model_scene_program_program(), install, 40000000, inspect);
  unsetenv("TALVOK_RENDER_FRAMES");
  unsetenv("TALVOK_RENDER_THREADS");
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  return out;
}

const char* const kNames[] = {"rest", "rotation", "half_channels", "no_channel", "point_fade", "tint"};

std::filesystem::path golden_path(u32 scene) {
  return std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("model_") + kNames[scene] + ".png");
}

u32 at(const Frame& f, u32 x, u32 y) { return f.rgba[y * kWidth + x]; }

// A flat face's lit colour: ambient (40, 40, 40), light 1 (160, 160, 160) head on and light
// 2 (0, 60, 120) at n.L = 0.8, times the material colour, within one step of the 5-bit
// frame buffer.
void expect_lit(u32 pixel, u32 material) {
  const double light[3] = {40 + 160, 40 + 160 + 60 * 0.8, 40 + 160 + 120 * 0.8};
  for (int c = 0; c < 3; ++c) {
    const double want = std::min(255.0, ((material >> (8 * c)) & 0xFF) * light[c] / 255.0);
    const int got5 = static_cast<int>((pixel >> (8 * c)) & 0xFF) >> 3;
    EXPECT_LE(std::abs(got5 - static_cast<int>(want / 8.0)), 1) << "channel " << c << " of " << std::hex << pixel;
  }
}

TEST(ModelScene, FramesEqualTheirGoldens) {
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS");
  std::vector<Frame> frames;
  for (u32 scene = 0; scene < 6; ++scene) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(draw(scene, 1));
    const Frame& f = frames.back();
    ASSERT_EQ(f.rgba.size(), kWidth * kHeight);
    if (write_to) {
      ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden_path(scene).filename(),
                                         {reinterpret_cast<const u8*>(f.rgba.data()), f.rgba.size() * 4},
                                         kWidth, kHeight));
      continue;
    }
    const auto golden = test_support::read_png_rgba(golden_path(scene));
    ASSERT_TRUE(golden.has_value()) << golden_path(scene);
    ASSERT_EQ(golden->pixels.size(), f.rgba.size() * 4);
    EXPECT_EQ(std::memcmp(golden->pixels.data(), f.rgba.data(), golden->pixels.size()), 0);
  }
  EXPECT_EQ(frames[3].rgba, frames[0].rgba) << "an update without channels is the rest pose";
  expect_lit(at(frames[0], 284, 166), 0xC0C0C0);  // the body's centre
  expect_lit(at(frames[0], 152, 166), 0xFF8040);  // the arm's centre
}

TEST(ModelScene, CompiledAndVideoMemoryGeometryDrawTheRestFrame) {
  const Frame rest = draw(0, 1);
  EXPECT_EQ(draw(6, 1).rgba, rest.rgba) << "compiled mesh lists";
  EXPECT_EQ(draw(7, 1).rgba, rest.rgba) << "video-memory vertices";
}

TEST(ModelScene, EightRenderThreadsDrawTheSameBits) {
  for (u32 scene : {0u, 1u, 4u}) EXPECT_EQ(draw(scene, 8).rgba, draw(scene, 1).rgba) << kNames[scene];
}

}  // namespace
