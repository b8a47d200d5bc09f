// Fuzzed textures.ini text of both grammars and settings values: every replacement the list takes
// lies inside the folder or is absolute, every file a pack takes lies inside the pack, pack keys
// read back as they are written, and the settings stay within their ranges.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "list/texture_list_file.h"
#include "talvok/texture_mods/texture_mods_settings.h"
#include "talvok/texture_mods/texture_packs.h"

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
  talvok::TexturePack pack;
  pack.folder = folder;
  pack.name = "fuzz";
  talvok::read_pack_list_text(pack, text);
  if (pack.hash_kind < 0 || pack.hash_kind > 2 || pack.costume < -1 || pack.costume > 3) std::abort();
  for (const auto& [key, file] : pack.textures) {
    if (file.find("..") != std::string::npos || (!file.empty() && file.front() == '/')) std::abort();
    talvok::PackKey again;
    kelprun::i32 mip = -1;
    if (!talvok::parse_pack_key(talvok::format_pack_key(key.address_part, key.hash), again, mip) || !(again == key) ||
        mip != 0) {
      std::abort();
    }
  }
  const std::size_t equals = text.find('=');
  if (equals != std::string_view::npos) {
    const std::string_view key = text.substr(0, equals), value = text.substr(equals + 1);
    for (const std::string_view k :
         {key, std::string_view("texture_auto_export"), std::string_view("texture_export_region")}) {
      (void)talvok::read_texture_settings(k, value);
    }
    const talvok::TextureModsSettings& s = talvok::texture_mods_settings();
    if (s.auto_export < 0 || s.auto_export > 3 || s.export_region < 0 || s.export_region > 4) std::abort();
    (void)talvok::write_texture_settings();
  }
  return 0;
}
