#pragma once
#include <algorithm>
#include <utility>

namespace talvok {

// The one rule of every setting whose value has a range or a fixed set. The file reader, the
// environment layer, apply_settings and the renderer's start all go through these, so a value
// is never taken by one of them and refused by another.

// A render scale a setting may hold: 1 to 8. Above 3 only the Vulkan renderer drawing 3D draws it.
constexpr int kLowestRenderScale = 1;
constexpr int kHighestRenderScale = 8;
constexpr int kHighestSoftwareRenderScale = 3;
template <typename Number>
constexpr bool render_scale_in_range(Number scale) {
  return std::cmp_greater_equal(scale, kLowestRenderScale) && std::cmp_less_equal(scale, kHighestRenderScale);
}

// The highest render scale the renderer in use draws.
constexpr int max_render_scale(bool vulkan_draws_3d) {
  return vulkan_draws_3d ? kHighestRenderScale : kHighestSoftwareRenderScale;
}

// A wished render scale brought into what the renderer in use draws.
constexpr int drawable_render_scale(int scale, bool vulkan_draws_3d) {
  return std::clamp(scale, kLowestRenderScale, max_render_scale(vulkan_draws_3d));
}

// 0 nearest, 1 bilinear, 2 game.
constexpr int normal_texture_filter(int filter) { return std::clamp(filter, 0, 2); }

constexpr int normal_renderer(int renderer) { return renderer == 1 ? 1 : 0; }

constexpr int normal_frame_rate(int rate) { return rate == 60 ? 60 : 30; }

// Rounds to win a match; 0 leaves the game's own rule.
constexpr int normal_rounds_to_win(int rounds) { return std::clamp(rounds, 0, 5); }

// An offline set length: 2, 3, 5 or 10 games, anything else 0 (no sets).
constexpr int normal_offline_set_format(int games) {
  return (games == 2 || games == 3 || games == 5 || games == 10) ? games : 0;
}

// The smart CPU's tier; 0 leaves the game's own CPU.
constexpr int normal_cpu_difficulty(int tier) { return std::clamp(tier, 0, 6); }

// The music volume in percent.
constexpr int normal_bgm_volume(int percent) { return std::clamp(percent, 0, 150); }

// The picture grade's contrast, saturation, warmth, sharpening and bloom.
constexpr int normal_percent(int percent) { return std::clamp(percent, 0, 100); }

// A texture upscale factor: below 2 gives 0 (off), 2 or 3 give 2, 4 or more give 4.
constexpr int normal_texture_upscale(int factor) {
  if (factor < 2) return 0;
  return factor >= 4 ? 4 : 2;
}

// The button icon style: 0 auto, 1 playstation, 2 xbox, 3 pc.
constexpr int normal_button_icons(int style) { return std::clamp(style, 0, 3); }

}  // namespace talvok
