// Fuzzed bytes (a picture set of the user's disc) through the name lookup: the first byte
// picks a wanted name; a found picture is whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "talvok/menu_pictures/ttd_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"menu_bg_04", "menu_window", "a", "", "0123456789abcdefXYZ"};
  const std::string name = kNames[data[0] % 5];
  const std::vector<talvok::u8> set(data + 1, data + size);
  talvok::MenuPicture picture;
  if (talvok::find_ttd_picture(set, name, picture) &&
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    std::abort();
  }
  return 0;
}
