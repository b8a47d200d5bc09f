#pragma once
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// The users' settings of the texture mods, kept in talvok-settings.cfg.
struct TextureModsSettings {
  bool custom_textures = true;     // replacement pictures are used at all
  kelprun::i32 auto_export = 0;    // 0 to 3
  kelprun::i32 export_region = 0;  // 0 all, 1 face, 2 body, 3 weapon, 4 effects
};

TextureModsSettings& texture_mods_settings();
void reset_texture_mods_settings();

// A key and value of the settings file; true when the key is one of the three (taken).
bool read_texture_settings(std::string_view key, std::string_view value);
// The three lines the settings file gets, each ending with a line feed.
std::string write_texture_settings();

bool custom_textures_on();
kelprun::i32 texture_auto_export_mode();
// Switches the list's replacement with it (unless TALVOK_TEXTURES turned it off) and asks for a
// reload, so that every texture is looked up again.
void set_custom_textures(bool on);
void set_texture_auto_export(kelprun::i32 n);
void set_texture_export_region(kelprun::i32 n);
// "<P> pack(s), <N> replacement(s)", with " (off)" while custom textures are off.
std::string texture_mods_summary();

}  // namespace talvok
