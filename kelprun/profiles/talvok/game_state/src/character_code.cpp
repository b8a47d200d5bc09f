/*
 * Looks up a character's short text code through a guest pointer table, by character number or by
 * the number stored in a player's entry. A number or address out of range yields an empty string.
 */
#include "talvok/game_state/character_code.h"

#include <cstddef>

#include "kelprun/guest_memory.h"
#include "shared/player_entry.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kFirst = 1;
constexpr kelprun::u32 kLast = 96;
constexpr kelprun::u32 kCodeBytes = 8;

}  // namespace

std::string character_code(const kelprun::GuestMemory& memory, kelprun::u32 n) {
  if (n < kFirst || n > kLast) return {};
  const kelprun::u32 word = TALVOK_GUEST_CHAR_CODE_TABLE + 4 * n;
  if (!memory.in_range(word, 4)) return {};
  const kelprun::u32 text = memory.load32(word);
  if (!memory.in_range(text, kCodeBytes)) return {};
  std::string out;
  // Stops at a zero byte or after 8 characters, so a code that fills all 8 needs no terminator.
  for (kelprun::u32 i = 0; i < kCodeBytes; ++i) {
    const char c = static_cast<char>(memory.load8(text + i));
    if (c == '\0') break;
    out.push_back(c);
  }
  return out;
}

std::string player_character_code(const kelprun::GuestMemory& memory, kelprun::u32 player) {
  // Worked out before the player check, but used only once that check has passed.
  const kelprun::u32 word = TALVOK_GUEST_PLAYER_ENTRIES + player * sizeof(PlayerEntry) + offsetof(PlayerEntry, character);
  if (player >= kPlayerEntries || !memory.in_range(word, 4)) return {};
  return character_code(memory, memory.load32(word));
}

}  // namespace talvok
