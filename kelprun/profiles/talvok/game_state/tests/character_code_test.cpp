/*
 * Checks the lookup of a character's short text code, directly by character number and through a
 * player's entry. The number picks a pointer from a table in guest memory, and the text is read
 * from where it points. A number or pointer that can't be used gives an empty text, not an error.
 */
#include "talvok/game_state/character_code.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kTexts = 0x09000000;

struct Memory {
  kelprun::GuestMemory memory{0x2000000};
  void code(u32 n, u32 pointer) { memory.store32(TALVOK_GUEST_CHAR_CODE_TABLE + 4 * n, pointer); }
  // The length is passed in because a text may hold a NUL in its middle, with bytes after it that
  // must be stored too.
  void text(u32 address, const char* bytes, u32 length) {
    for (u32 i = 0; i < length; ++i) memory.store8(address + i, static_cast<kelprun::u8>(bytes[i]));
  }
};

TEST(CharacterCode, ReadsUpToEightCharactersOrTheFirstNul) {
  Memory m;
  m.text(kTexts, "abc\0zzzz", 8);
  m.text(kTexts + 16, "longcodes", 9);
  m.code(1, kTexts);
  m.code(96, kTexts + 16);
  EXPECT_EQ(character_code(m.memory, 1), "abc");
  EXPECT_EQ(character_code(m.memory, 96), "longcode");
}

TEST(CharacterCode, OtherNumbersAndPointersOutsideMemoryGiveNoText) {
  Memory m;
  m.text(kTexts, "abc", 4);
  // Numbers 0 and 97 get a good pointer on purpose: the empty result must come from the number's
  // range, 1 to 96, not from a bad pointer.
  m.code(0, kTexts);
  m.code(97, kTexts);
  m.code(2, 0);                // a null word
  m.code(3, 0x0A000000 - 4);   // only 4 of the 8 bytes lie in memory
  const struct {
    u32 n;
  } cases[] = {{0}, {97}, {2}, {3}, {0xFFFFFFFFu}};
  for (const auto& c : cases) EXPECT_EQ(character_code(m.memory, c.n), "") << "character " << c.n;
}

// A player's code goes through its entry's character number (+8).
TEST(CharacterCode, APlayersCodeIsItsEntrysCharacters) {
  Memory m;
  m.text(kTexts, "ryo", 4);
  m.code(5, kTexts);
  // Entries are 440 bytes apart. Entry 0 is never written, so its character number reads 0 and
  // gives no text.
  m.memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + 2 * 440 + 8, 5);
  EXPECT_EQ(player_character_code(m.memory, 2), "ryo");
  EXPECT_EQ(player_character_code(m.memory, 0), "") << "character 0";
  m.memory.store32(TALVOK_GUEST_PLAYER_ENTRIES + 3 * 440 + 8, 97);
  EXPECT_EQ(player_character_code(m.memory, 3), "");
  EXPECT_EQ(player_character_code(m.memory, 4), "") << "no fifth entry";
}

}  // namespace
}  // namespace talvok
