// The battle look scene drawn by software with the stage looks in the GE draw path: each
// fighter on the floor casts its soft contact shadow (the one 0.9 units up a fainter, smaller
// one) between the floor and the fighters, equal to the golden picture; with the looks off
// (TALVOK_STAGE_ATMOSPHERE=0) the frame has no shadow. Through the Vulkan renderer's native path
// on mesa's software device the fighter draws carry the look's colours and each vertex its rim
// and shade, equal to a double-precision model; the frame's first far draws are the sky while
// they stay near the first; the frame equals its native golden.
#include "battle_look_scene.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <bit>
#include <string>
#include <vector>

#include "fighter_look_model.h"

#include "battle_look_scene_program.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_run.h"
#include "support/rgba_golden.h"
#include "support/scoped_environment.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "talvok/stage_look/stage_atmosphere.h"
#include "talvok/stage_look/stage_lighting.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace {

using kelprun::u32;

// A fighter draw as the stage looks left it: its look values, view and key direction.
struct FighterDraw {
  talvok::DrawStageLook look;
  std::array<float, 12> view{};
  std::array<float, 3> key{};
};
// A fighter-lit vertex: what the light was given and what it gave, with its draw's boost.
struct LitVertex {
  std::size_t draw = 0;
  std::array<float, 3> world{}, normal{};
  std::array<float, 4> stage{};
  float boost = 0;
};
// A stage draw's sky test: the draw's nearest distance from the camera and the answer.
struct SkyTest {
  float distance = 0;
  bool sky = false;
};

struct Frame {
  std::string stop_reason;
  std::vector<u32> rgba;  // 0xAABBGGRR
  u32 render_paths = 0;
  std::vector<FighterDraw> fighter_draws;
  std::vector<LitVertex> vertices;
  std::vector<SkyTest> sky_tests;
};

// The stage looks' hooks, each wrapped to keep what it answered in `out`.
void observe_stage_look(Frame& out) {
  talvok::DrawHooks& hooks = talvok::draw_hooks();
  hooks.stage_key_light = [key_light = hooks.stage_key_light, &out](const talvok::VertexFormat& f,
                                                                     const talvok::DrawConstants& c,
                                                                     talvok::DrawState& state) {
    const talvok::StageLookPlan plan = key_light(f, c, state);
    if (plan.fighter_light) out.fighter_draws.push_back({state.look, c.view, talvok::atmosphere_state().key_direction});
    return plan;
  };
  hooks.fighter_light = [light = hooks.fighter_light, &out](const std::array<float, 3>& world,
                                                             const std::array<float, 3>& normal,
                                                             talvok::ClipVertex& v) {
    light(world, normal, v);
    out.vertices.push_back({out.fighter_draws.size() - 1, world, normal, v.stage, talvok::atmosphere_state().boost});
  };
  hooks.stage_sky = [sky = hooks.stage_sky, &out](std::span<const talvok::ClipVertex> v, u32 primitive,
                                                  std::optional<std::span<const u32>> triangles) {
    const bool answer = sky(v, primitive, triangles);
    out.sky_tests.push_back({talvok::gpu_state().stage_distances.nearest, answer});
    return answer;
  };
}

// With `vulkan`, the Vulkan renderer off screen on mesa's software device, its native path on.
Frame draw_scene(const char* mode, bool vulkan = false) {
  test_support::ScopedEnvironment environment;
  environment.set("TALVOK_RENDER_SCALE", "1")
      .set("TALVOK_RENDER_FRAMES", "0:1000")
      .set("TALVOK_RENDER_THREADS", "1")
      .set("TALVOK_STAGE_ATMOSPHERE", mode);
  Frame out;
  static talvok::SettingsState settings;
  testing::internal::CaptureStdout();
  const auto run = test_support::run_booted(
      battle_look_scene_program(),
      [&out, vulkan](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        talvok::install_stage_look();
        observe_stage_look(out);
        if (vulkan) {
          setenv("VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD, 1);
          talvok::reset_vulkan_for_tests();
          if (talvok::vulkan_start(nullptr)) {
            talvok::VulkanPathState& v = talvok::gpu_state().vulkan;
            v.running = v.draw_2d = v.native_on = true;
          }
        }
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
        out.render_paths = talvok::gpu_state().vulkan.render_path_flags;
        const talvok::FramePicture picture = talvok::read_framebuffer(runtime, LOOK_FRAMEBUFFER, LOOK_STRIDE, 1);
        if (picture.pixels == nullptr) return;
        for (u32 y = 0; y < LOOK_HEIGHT; ++y) {
          for (u32 x = 0; x < LOOK_WIDTH; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * picture.stride + x) * 2;
            out.rgba.push_back(
                talvok::expand_color16(1, static_cast<u32>(picture.pixels[at] | picture.pixels[at + 1] << 8)));
          }
        }
      });
  testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  if (vulkan) {
    testing::internal::CaptureStdout();
    talvok::vulkan_stop();
    testing::internal::GetCapturedStdout();
  }
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  talvok::reset_draw_hooks();
  talvok::reset_atmosphere_state();
  return out;
}

u32 at(const Frame& f, u32 x, u32 y) { return f.rgba[y * LOOK_WIDTH + x]; }

// The screen point of a world point on the floor through the scene's camera.
std::array<u32, 2> screen(float x, float z) {
  const float ex = x / 3.5f, ey = 0.3f * 0.015f + 0.15f * z - 0.3f;
  return {static_cast<u32>(240 + 240 * ex), static_cast<u32>(136 - 136 * ey)};
}

// TALVOK_WRITE_MODS_GOLDENS names a folder to write the picture to instead (to look at it).
TEST(BattleLookScene, TheFightersCastContactShadowsEqualToTheGolden) {
  const Frame look = draw_scene("1");
  ASSERT_EQ(look.stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(look.rgba.size(), static_cast<std::size_t>(LOOK_WIDTH * LOOK_HEIGHT));
  const std::string difference = test_support::rgba_golden_difference(
      look.rgba, LOOK_WIDTH, LOOK_HEIGHT, std::filesystem::path(TALVOK_MODS_GOLDENS) / "battle_look_shadows.png",
      kelprun::env_value("TALVOK_WRITE_MODS_GOLDENS"), talvok::write_png_rgba);
  EXPECT_EQ(difference, "");

  const Frame off = draw_scene("0");
  ASSERT_EQ(off.stop_reason, test_support::kAllThreadsEnded);
  // Just in front of each fighter's feet: darker with the looks, the floor without.
  for (const float x : {LOOK_FIGHTER0_X, LOOK_FIGHTER1_X}) {
    const auto [sx, sy] = screen(x, LOOK_FIGHTER_Z - 0.05f);
    const u32 shaded = at(look, sx, sy), floor = at(off, sx, sy);
    EXPECT_LT(shaded & 0xFF00, floor & 0xFF00) << "green under the fighter at x " << x;
  }
  const auto [fx, fy] = screen(0, -1.5f);
  EXPECT_EQ(at(look, fx, fy), at(off, fx, fy)) << "the floor away from the fighters is the same";

  ASSERT_EQ(look.fighter_draws.size(), 2u) << "both fighters are key-lit";
  for (const FighterDraw& d : look.fighter_draws) EXPECT_EQ(d.look, talvok::DrawStageLook{}) << "software: no values";
  EXPECT_TRUE(look.sky_tests.empty()) << "software classes no stage draw";
  EXPECT_TRUE(off.fighter_draws.empty()) << "mode 0 classes nothing";
}

TEST(BattleLookScene, TheNativePathCarriesTheLookValuesOfTheModel) {
  const Frame f = draw_scene("1", true);
  ASSERT_EQ(f.stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(f.render_paths & 4u, 4u) << "Vulkan's own rasterizer drew the frame";
  EXPECT_EQ(talvok::vulkan_validation_errors(), 0u);
  const talvok::StageLook look = talvok::stage_look(LOOK_STAGE, 1);
  // The GE keeps a float's top 24 bits.
  const auto ge_float = [](float v) { return static_cast<double>(std::bit_cast<float>(std::bit_cast<u32>(v) & ~0xFFu)); };
  const talvok::test::D3 key =
      talvok::test::unit({ge_float(LOOK_LIGHT_X), ge_float(LOOK_LIGHT_Y), ge_float(LOOK_LIGHT_Z)});

  ASSERT_EQ(f.fighter_draws.size(), 2u);
  for (const FighterDraw& d : f.fighter_draws) {
    EXPECT_EQ(d.look.key_light, 1);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(d.look.key_light_values[c], talvok::test::fighter_lit(look, c), 1e-5) << "lit " << c;
      EXPECT_NEAR(d.look.key_light_values[4 + c], talvok::test::fighter_shadow(look, c), 1e-5) << "shadow " << c;
      EXPECT_NEAR(d.key[c], key[c], 1e-6) << "the game's light 0 is the key";
    }
  }
  ASSERT_EQ(f.vertices.size(), 8u) << "four a fighter";
  for (const LitVertex& v : f.vertices) {
    // Neither fighter glows: the nearest gives boost 1.
    EXPECT_FLOAT_EQ(v.boost, 1.0f);
    const auto expected = talvok::test::fighter_vertex_model(look, key, f.fighter_draws[v.draw].view,
                                                             {v.world[0], v.world[1], v.world[2]},
                                                             {v.normal[0], v.normal[1], v.normal[2]}, v.boost);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(v.stage[c], expected[c], 1e-5 * 255) << "rim and haze " << c;
    EXPECT_NEAR(v.stage[3], expected[3], 1e-5) << "shade";
  }
  EXPECT_FLOAT_EQ(f.vertices[0].world[1], 1.4f) << "the first fighter's top left corner";

  // The far draws 50 and 35 units off are the sky, 25 breaks the chain; the sky quad and the
  // floor are near.
  const std::array<float, 3> far = LOOK_FAR_DISTANCES;
  ASSERT_EQ(f.sky_tests.size(), 5u);
  for (std::size_t i = 0; i < far.size(); ++i) EXPECT_NEAR(f.sky_tests[i].distance, far[i], 1e-4) << i;
  const bool sky[5] = {true, true, false, false, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f.sky_tests[i].sky, sky[i]) << "stage draw " << i;

  EXPECT_EQ(test_support::rgba_near_golden_difference(
                f.rgba, LOOK_WIDTH, LOOK_HEIGHT, std::filesystem::path(TALVOK_MODS_GOLDENS) / "battle_look_native.png",
                kelprun::env_value("TALVOK_WRITE_MODS_GOLDENS"), talvok::write_png_rgba),
            "");
}

}  // namespace
