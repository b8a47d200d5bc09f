#pragma once
#include <array>
#include <string>

#include "kelprun/types.h"

namespace talvok {

// Every value that the host's menus edit as a whole. A new record holds the values the program
// starts with before any settings file is read.
struct Settings {
  int render_scale = 1;
  int texture_filter = 0;  // 0 nearest, 1 bilinear, 2 game
  bool fullscreen = false;
  int renderer = 0;  // 0 software, 1 Vulkan
  int frame_rate = 30;
  bool skip_intro = false;
  bool frame_meter = false;
  bool graphics = true;
  int graphics_contrast = 50;
  int graphics_saturation = 40;
  int graphics_warmth = 50;
  int graphics_sharpen = 30;
  int graphics_bloom = 50;
  bool graphics_occlusion = false;
  bool graphics_anisotropic = true;
  int graphics_msaa = 0;
  bool alt_art = false;
  int rounds_to_win = 0;
  int offline_set_format = 0;
  int cpu_difficulty = 0;
  bool ghost_sparring = false;
  std::string bgm_pack = "ORIGINAL";
  int bgm_battle = 0;  // 0 mapped, 1 shuffle, 2 original
  int bgm_volume = 100;
  bool bgm_final_round = true;
  bool online_nameplates = true;
  int stage_atmosphere = 1;
  int button_icons = 0;  // 0 auto, 1 playstation, 2 xbox, 3 pc
  std::array<kelprun::u32, 8> bind_keys{};
  std::array<kelprun::u32, 8> bind_pad{};
  // Signed: -1 stands for "no pad button".
  std::array<kelprun::i32, 4> macro_keys{};
  std::array<kelprun::i32, 4> macro_pad{};
  bool input_display = false;
  int texture_upscale = 2;  // 0, 2 or 4

  bool operator==(const Settings&) const = default;
};

}  // namespace talvok
