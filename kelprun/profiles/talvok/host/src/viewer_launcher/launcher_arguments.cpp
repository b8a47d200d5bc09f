/*
 * Reads the viewer launcher's arguments: a character code, cut to 7-bit units, and an optional
 * pair of paths for the host.
 */
#include "talvok/host/viewer_launcher.h"

#include "talvok/viewer/viewer_setup.h"

namespace talvok {

namespace {

// The UTF-8 text as UTF-16 units, each cut to its low 7 bits; a byte that starts no sequence
// counts as one unit.
std::string seven_bit_units(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length, 0 for a byte that cannot start a sequence. For C3
    // A9 the length is 2, the point becomes 0xE9, and the cut leaves 0x69, the letter i.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (int k = 1; whole && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3F);
    }
    // A broken or cut-off sequence uses up just its lead byte, so the bytes after it are read
    // afresh.
    if (!whole) {
      out += static_cast<char>(lead & 0x7F);
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(length);
    // Points above 0xFFFF become two surrogates: U+1F600 gives D83D and DE00, cut to 0x3D and 0,
    // so the result can hold a zero byte.
    if (point >= 0x10000) {
      out += static_cast<char>((0xD800 + ((point - 0x10000) >> 10)) & 0x7F);
      out += static_cast<char>((0xDC00 + ((point - 0x10000) & 0x3FF)) & 0x7F);
    } else {
      out += static_cast<char>(point & 0x7F);
    }
  }
  return out;
}

}  // namespace

ViewerLaunch read_launcher_arguments(const std::vector<std::string>& arguments) {
  ViewerLaunch launch{{"../decrypted/EBOOT.BIN", "../iso/[PSP] Talvok - Quorrin 7 [JPN].iso"}, default_character_code()};
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A final --character without a value counts as positional.
    if (arguments[i] == "--character" && i + 1 < arguments.size()) {
      launch.character = seven_bit_units(arguments[++i]);
    } else {
      positional.push_back(arguments[i]);
    }
  }
  // The two paths are replaced together; any other count keeps both defaults.
  if (positional.size() == 2) launch.host_arguments = positional;
  return launch;
}

}  // namespace talvok
