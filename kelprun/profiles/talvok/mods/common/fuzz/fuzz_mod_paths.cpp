// Fuzzed mod-file values: a value that is accepted as relative never leaves its folder, and an
// accepted absolute value is only ever given where absolute values are allowed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "talvok/mods/mod_file.h"
#include "talvok/mods/mod_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = "/mods/textures";
  for (const auto outside : {talvok::OutsideFolder::refused, talvok::OutsideFolder::absolute_allowed}) {
    const auto path = talvok::mod_file_path(folder, value, outside);
    if (!path) continue;
    const std::filesystem::path normal = path->lexically_normal();
    const std::filesystem::path inside = normal.lexically_relative(folder);
    const bool in_folder = !inside.empty() && *inside.begin() != "..";
    if (!in_folder &&
        !(outside == talvok::OutsideFolder::absolute_allowed && talvok::utf8_path(value)->is_absolute())) {
      std::abort();
    }
  }
  (void)talvok::trim(value);
  (void)talvok::parse_key16(value);
  return 0;
}
