// Any bytes as the title set: the background and label makers, the entry check on what they
// make, and the key check on a texture made of the same bytes. The art maker reads the disc
// and is left to its tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

#include "talvok/replay_menu/picture_entry.h"
#include "talvok/replay_menu/replay_card_label.h"
#include "talvok/replay_menu/replay_card_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::ostringstream quiet;
  static std::streambuf* const kept = std::cout.rdbuf(quiet.rdbuf());
  (void)kept;
  quiet.str({});
  const std::vector<std::uint8_t> set(data, data + size);
  std::vector<std::uint8_t> out;
  std::string message;
  talvok::PictureEntryInfo info;
  if (talvok::replay_card_background(set, out, message)) {
    if (!talvok::check_picture_entry(out, info)) std::abort();
    talvok::replay_card_logged(0, out);
  }
  if (size < 65536 && talvok::replay_card_mode_label(set, out, message) && !talvok::check_picture_entry(out, info)) {
    std::abort();
  }
  talvok::check_picture_entry(set, info);
  std::vector<std::uint32_t> texels(size / 4);
  if (!texels.empty()) std::memcpy(texels.data(), data, texels.size() * 4);
  const std::int32_t width = size > 0 ? 1 + data[0] % 16 : 0;
  const std::int32_t height = width > 0 ? static_cast<std::int32_t>(texels.size()) / width : 0;
  talvok::is_replay_card_picture(texels, width, height);
  return 0;
}
