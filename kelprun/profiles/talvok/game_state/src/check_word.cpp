#include "talvok/game_state/check_word.h"

#include <array>

#include "kelprun/checksums.h"
#include "kelprun/guest_memory.h"

namespace talvok {
namespace {

// The words in the order they are hashed: position x, y, z, facing, action, the hit volume's
// word +3340 and its flag word +3268, the action flags.
constexpr std::array<kelprun::u32, 8> kCheckedWords = {1280, 1284, 1288, 1328, 1512, 3340, 3268, 532};

}  // namespace

kelprun::u32 fighter_check_word(const kelprun::GuestMemory& memory, kelprun::u32 fighter) {
  std::array<kelprun::u8, 4 * kCheckedWords.size()> bytes{};
  for (std::size_t i = 0; i < kCheckedWords.size(); ++i) {
    const kelprun::u32 address = fighter + kCheckedWords[i];
    const kelprun::u32 word = memory.in_range(address, 4) ? memory.load32(address) : 0;
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<kelprun::u8>(word >> (8 * b));
  }
  return kelprun::crc32(bytes);
}

}  // namespace talvok
