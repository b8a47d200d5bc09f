// Fuzzed textures.ini text and settings values: every replacement the list takes lies inside the
// folder or is absolute, and the settings stay within their ranges.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "list/texture_list_file.h"
#include "talvok/mods/texture_mods_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    std::cout.setstate(std::ios::failbit);  // the "left out" lines
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = "/mods/textures";
  std::unordered_map<kelprun::u64, std::filesystem::path> replacements;
  talvok::read_texture_list_text(folder, text, replacements);
  for (const auto& [key, path] : replacements) {
    const std::filesystem::path inside = path.lexically_normal().lexically_relative(folder);
    const bool in_folder = !inside.empty() && *inside.begin() != "..";
    if (!in_folder && !path.is_absolute()) std::abort();
  }
  const std::size_t equals = text.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view key = text.substr(0, equals), value = text.substr(equals + 1);
    for (const std::string_view k : {key, std::string_view("texture_auto_export"), std::string_view("texture_export_region")}) {
      (void)talvok::read_texture_settings(k, value);
    }
    const talvok::TextureModsSettings& s = talvok::texture_mods_settings();
    if (s.auto_export < 0 || s.auto_export > 3 || s.export_region < 0 || s.export_region > 4) std::abort();
    (void)talvok::write_texture_settings();
  }
  return 0;
}
