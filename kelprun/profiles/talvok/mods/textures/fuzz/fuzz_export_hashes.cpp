// An export folder's textures.ini as a user may have edited it: read back into keys and files
// without fault; every key comes out lower case and trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "talvok/mods/mod_text.h"
#include "talvok/texture_mods/texture_exports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [key, file] : talvok::parse_export_hashes(text)) {
    if (key != talvok::ascii_lower(talvok::trim(key)) || file != talvok::trim(file)) std::abort();
  }
  return 0;
}
