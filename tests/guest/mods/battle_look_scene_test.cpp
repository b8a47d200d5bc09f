// The battle look scene drawn by software with the stage looks in the GE draw path: each
// fighter on the floor casts its soft contact shadow (the one 0.9 units up a fainter, smaller
// one) between the floor and the fighters, equal to the golden picture; with the looks off
// (TALVOK_STAGE_ATMOSPHERE=0) the frame has no shadow.
#include "battle_look_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "talvok/stage_look/stage_lighting.h"

namespace {

using kelprun::u32;

struct Frame {
  std::string stop_reason;
  std::vector<u32> rgba;  // 0xAABBGGRR
  talvok::u64 sky_draws = 0;
};

Frame draw_scene(const char* mode) {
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
      [](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        talvok::install_stage_look();
      },
      50000000,
      [&](kelprun::Runtime& runtime) {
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
}

}  // namespace
