#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// A colour as red, green and blue from 0 to 1.
using Colour3 = std::array<float, 3>;

// One named look: colours, strengths and the key light's direction.
struct AtmospherePreset {
  Colour3 key_colour = {1.0f, 0.945f, 0.839f};
  Colour3 shadow_colour = {0.29f, 0.42f, 0.612f};
  Colour3 rim_colour = {1.0f, 0.965f, 0.894f};
  Colour3 haze_colour = {0.788f, 0.863f, 0.941f};
  float rim_strength = 0.4f;
  float shadow_depth = 0.25f;
  float key_amount = 0.35f;
  float haze_amount = 0.04f;
  float contact = 0.45f;
  bool rim_given = false;
  std::array<float, 3> key_direction = {-0.35f, 0.8f, 0.45f};
  Colour3 key_light_colour = {1.0f, 0.945f, 0.839f};
  Colour3 sky_colour = {0.812f, 0.89f, 1.0f};
  Colour3 ground_colour = {0.549f, 0.478f, 0.388f};
  Colour3 haze_light_colour = {0.788f, 0.863f, 0.941f};
  float haze_start = 20.0f;
  float haze_end = 200.0f;
  float far_haze = 0.3f;
  float specular_strength = 0.12f;
  float stage_light = 0.8f;
  float sky_distance = 0.0f;
  bool key_light_colour_given = false;
  bool haze_light_colour_given = false;
};

// The look of one stage in one atmosphere mode, resolved.
struct StageLook {
  std::string preset;
  Colour3 key_colour{};
  Colour3 shadow_colour{};
  Colour3 rim_colour{};
  Colour3 haze_colour{};
  float rim_strength = 0;
  float shadow_depth = 0;
  float key_amount = 0;
  float haze_amount = 0;
  float contact = 0;
  float strong = 0;  // 1 in the strong mode
  std::array<float, 3> key_direction{};
  Colour3 key_light_colour{};
  Colour3 sky_colour{};
  Colour3 ground_colour{};
  Colour3 haze_light_colour{};
  float haze_start = 0;
  float haze_end = 0;
  float far_haze = 0;
  float specular_strength = 0;
  float stage_light = 0;
  float sky_distance = 0;  // 1e30 for no sky cut
};

// Reads the built-in looks, then the file (TALVOK_ATMOSPHERE_FILE when set instead); a missing
// file is silent. Start-up, main thread.
void load_stage_atmosphere(const std::filesystem::path& default_path);
// The look of a stage in mode 0 to 2 (2: the strong look). The GE draw handler asks it.
StageLook stage_look(kelprun::u32 stage_id, kelprun::i32 mode);

// The built-in text, once.
void parse_builtin_atmosphere();
// One line of a looks text; source names it in the log lines.
void parse_atmosphere_text(std::string_view line, const std::string& source);
// Every key=value token of the text applied to the preset; the rejected ones, each after a
// space.
std::string set_preset_key(AtmospherePreset& preset, std::string_view text);
// Six hexadecimal digits RRGGBB after an optional "#"; false (colour unchanged) otherwise.
bool parse_hex_colour(std::string_view text, Colour3& colour);

// The built-in text, one line a row.
std::string builtin_atmosphere_text();
// The tables as at program start (tests).
void reset_stage_atmosphere();

}  // namespace talvok
