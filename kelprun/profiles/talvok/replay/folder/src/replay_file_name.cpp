#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_format/replay_file.h"

namespace talvok {
namespace {

// Short names come from guest memory: a separator or a control byte must not reach the name.
std::string safe_for_a_file_name(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) c = '_';
  }
  return text;
}

}  // namespace

std::string replay_file_name(const ReplayData& data) {
  std::string stamp = data.recorded;
  for (char& c : stamp) {
    if (c == 'T') c = '_';
    if (c == ':') c = '-';
  }
  std::array<std::string, 2> sides;
  for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
    if (!data.present[slot]) continue;
    std::string& side = sides[slot & 1];
    if (!side.empty()) side += '+';
    side += data.fighter_names[slot];
  }
  for (std::string& side : sides) {
    if (side.empty()) side.push_back('-');
  }
  return safe_for_a_file_name(stamp + "_" + replay_mode_word(data.mode) + "_" + sides[0] + "-vs-" + sides[1]) +
         ".qrnr";
}

}  // namespace talvok
