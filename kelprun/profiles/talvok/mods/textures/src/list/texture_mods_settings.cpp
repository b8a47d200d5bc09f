/*
 * Holds the texture mods' settings and turns them into lines of the settings file and back. The
 * read and write functions are a pair: each key written is one the reader accepts. Most setters
 * just store a value, but set_custom_textures also switches the texture list and asks for a
 * reload.
 */
#include "talvok/texture_mods/texture_mods_settings.h"

#include <algorithm>
#include <array>
#include <iostream>

#include "kelprun/saturating_numbers.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {

namespace {

// export_region is an index into this table and the file holds the name, so the order must agree
// with the numbers callers pass.
constexpr std::array<std::string_view, 5> kRegionNames = {"all", "face", "body", "weapon", "effects"};

TextureModsSettings g_settings;

}  // namespace

TextureModsSettings& texture_mods_settings() { return g_settings; }
void reset_texture_mods_settings() { g_settings = TextureModsSettings{}; }

// False means the key is not one of these; a known key with an unusable value still returns true.
bool read_texture_settings(std::string_view key, std::string_view value) {
  if (key == "custom_textures") {
    // Everything but exactly "0" turns it on, an empty value included.
    g_settings.custom_textures = value != "0";
  } else if (key == "texture_auto_export") {
    // Out-of-range numbers go to the nearest end: "7" is stored as 3.
    g_settings.auto_export = std::clamp(kelprun::read_decimal(value), 0, 3);
  } else if (key == "texture_export_region") {
    const auto named = std::find(kRegionNames.begin(), kRegionNames.end(), value);
    // An unknown name leaves the region as it was.
    if (named != kRegionNames.end()) g_settings.export_region = static_cast<kelprun::i32>(named - kRegionNames.begin());
  } else {
    return false;
  }
  return true;
}

std::string write_texture_settings() {
  // set_texture_export_region stores its number unchecked, so it is bounded before it indexes the
  // names: 9 is written as "effects".
  const kelprun::i32 region = std::clamp(g_settings.export_region, 0, 4);
  return std::string("custom_textures=") + (g_settings.custom_textures ? "1" : "0") +
         "\ntexture_auto_export=" + std::to_string(g_settings.auto_export) +
         "\ntexture_export_region=" + std::string(kRegionNames[static_cast<std::size_t>(region)]) + "\n";
}

bool custom_textures_on() { return g_settings.custom_textures; }
kelprun::i32 texture_auto_export_mode() { return g_settings.auto_export; }

void set_custom_textures(bool on) {
  g_settings.custom_textures = on;
  // The setting is stored first because a first set-up reads it, and set-up comes before the next
  // line because it decides switched_off.
  textures_setup();
  texture_list().replace = on && !texture_list().switched_off;
  std::cout << "[texture mods] custom textures " << (on ? "on" : "off") << "\n";
  request_texture_reload();
}

void set_texture_auto_export(kelprun::i32 n) { g_settings.auto_export = std::clamp(n, 0, 3); }
void set_texture_export_region(kelprun::i32 n) { g_settings.export_region = n; }

// The counts stay when custom textures are off, since turning them off does not empty the list; "
// (off)" tells the difference.
std::string texture_mods_summary() {
  const TexturePacksState& packs = texture_packs();
  return std::to_string(packs.packs.size()) + " pack(s), " +
         std::to_string(texture_list().replacements.size() + packs.pack_texture_total) + " replacement(s)" +
         (g_settings.custom_textures ? "" : " (off)");
}

}  // namespace talvok
