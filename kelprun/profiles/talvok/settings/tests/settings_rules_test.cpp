/*
 * Checks the rules that keep each setting in range, first one by one and then through the three
 * ways a render scale can arrive: the settings file, the environment and a menu's record. The
 * first two refuse a bad scale and keep the old one, while applying a record clamps it to what the
 * renderer can draw.
 */
#include "talvok/settings/settings_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/settings/settings_file.h"
#include "talvok/settings/settings_start.h"

namespace talvok {
namespace {

TEST(SettingsRules, EachRuleKeepsItsRange) {
  struct Case {
    const char* rule;
    std::function<int(int)> normal;
    int value;
    int expected;
  };
  // The limit depends on the renderer, so these wrap the two-argument rule to fit the one-argument
  // form of the table.
  const auto software_scale = [](int v) { return drawable_render_scale(v, false); };
  const auto vulkan_scale = [](int v) { return drawable_render_scale(v, true); };
  // Most rules clamp, but some fall back or step down. Renderer 2 gives 0, frame rate 59 gives 30
  // and set format 4 gives 0, while texture upscale goes down to the nearest of 0, 2 and 4, so 3
  // gives 2.
  const Case cases[] = {
      {"render scale, software", software_scale, 0, 1},       {"render scale, software", software_scale, 3, 3},
      {"render scale, software", software_scale, 4, 3},       {"render scale, Vulkan", vulkan_scale, 8, 8},
      {"render scale, Vulkan", vulkan_scale, 9, 8},           {"render scale, Vulkan", vulkan_scale, -2, 1},
      {"texture filter", normal_texture_filter, -1, 0},       {"texture filter", normal_texture_filter, 3, 2},
      {"renderer", normal_renderer, 2, 0},                    {"renderer", normal_renderer, 1, 1},
      {"frame rate", normal_frame_rate, 59, 30},              {"frame rate", normal_frame_rate, 60, 60},
      {"rounds to win", normal_rounds_to_win, 6, 5},          {"rounds to win", normal_rounds_to_win, -1, 0},
      {"offline set", normal_offline_set_format, 4, 0},       {"offline set", normal_offline_set_format, 10, 10},
      {"CPU tier", normal_cpu_difficulty, 7, 6},              {"CPU tier", normal_cpu_difficulty, -3, 0},
      {"music volume", normal_bgm_volume, 151, 150},          {"music volume", normal_bgm_volume, 150, 150},
      {"percent", normal_percent, 250, 100},                  {"percent", normal_percent, -5, 0},
      {"texture upscale", normal_texture_upscale, 1, 0},      {"texture upscale", normal_texture_upscale, 3, 2},
      {"texture upscale", normal_texture_upscale, 5, 4},      {"button icons", normal_button_icons, 9, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.normal(c.value), c.expected) << c.rule << " " << c.value;
}

// The file, the environment and a menu's record take the render scale through the one rule:
// every value the file or the environment accepts is one a menu keeps on the renderer that
// draws it, and every value they refuse leaves the scale as it was.
TEST(SettingsRules, TheFileTheEnvironmentAndApplyAgreeOnTheRenderScale) {
  test_support::TempDir dir;
  kelprun::Runtime runtime(0x2000000);
  // 4294967297 is 2 to the power 32 plus 1. Narrowed to 32 bits before the range check it would
  // pass as 1, so the file and the environment have to check the wide value.
  for (const char* text : {"-1", "0", "1", "2", "3", "4", "8", "9", "4294967297"}) {
    SCOPED_TRACE(text);
    const long long value = std::strtoll(text, nullptr, 10);
    const bool in_range = render_scale_in_range(value);

    SettingsState from_file;
    from_file.live.render_scale = 2;
    from_file.path = dir.write_file("talvok-settings.cfg", std::string("render_scale=") + text + "\n");
    ASSERT_TRUE(read_settings(from_file));

    SettingsState from_environment;
    // No path is set, so load_start_settings skips the file and the result comes from the
    // environment alone.
    from_environment.live.render_scale = 2;
    setenv("TALVOK_RENDER_SCALE", text, 1);
    testing::internal::CaptureStdout();
    load_start_settings(from_environment);
    testing::internal::GetCapturedStdout();
    // The variable belongs to the whole process, so it is removed before anything else can load
    // settings with it.
    unsetenv("TALVOK_RENDER_SCALE");

    if (text[0] == '-') {
      // The environment's numbers have no sign: refused there; the file's decimal reader
      // takes the sign and the rule refuses the value.
      EXPECT_EQ(from_environment.live.render_scale, 2);
    } else {
      EXPECT_EQ(from_environment.live.render_scale, in_range ? value : 2);
    }
    EXPECT_EQ(from_file.live.render_scale, in_range ? value : 2);

    for (const bool vulkan : {false, true}) {
      SettingsState applied;
      applied.vulkan_draws_3d = vulkan;
      Settings record = current_settings(applied);
      // The record holds an int, so 4294967297 arrives here as 1. The limits below still hold for
      // it, and the exact check is skipped because the wide value is out of range.
      record.render_scale = static_cast<int>(value);
      testing::internal::CaptureStdout();
      apply_settings(runtime, applied, record);
      testing::internal::GetCapturedStdout();
      EXPECT_GE(applied.live.render_scale, kLowestRenderScale);
      EXPECT_LE(applied.live.render_scale, max_render_scale(vulkan));
      // A scale can be in range and still be too high for the renderer: 8 stays 8 with Vulkan but
      // becomes 3 in software, where only the limits are checked.
      if (in_range && value <= max_render_scale(vulkan)) {
        EXPECT_EQ(applied.live.render_scale, value);
      }
    }
  }
}

}  // namespace
}  // namespace talvok
