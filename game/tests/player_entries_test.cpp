// The player-entry table's defaults, its counter clear, the lead-class query and the game
// state's option words, recompiled, against images the host builds from the shared record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shared/player_entry.h"
#include "utils_guest.h"

namespace utils_test {
namespace {

// Checks recompiled routines over the player-entry table and game state by preparing guest memory,
// calling the routine and comparing what it left with what the host expects. Whole-table tests
// copy the record between host and guest as raw bytes, so the shared struct's layout must match
// the guest's. The others write single words at fixed offsets, with 440 bytes from one entry to
// the next. Memory is first filled with a pattern where a test must show that a routine wrote, or
// left alone, a given byte.
class PlayerEntriesTest : public ::testing::Test {
 protected:
  PlayerEntryTable table() {
    PlayerEntryTable out;
    guest.runtime().memory.copy_out(symbols::sym_GamePlayerEntries,
                                    {reinterpret_cast<kelprun::u8*>(&out), sizeof out});
    return out;
  }
  void set_table(const PlayerEntryTable& in) {
    guest.runtime().memory.copy_in(symbols::sym_GamePlayerEntries,
                                   {reinterpret_cast<const kelprun::u8*>(&in), sizeof in});
  }
  // Every byte of the table set to `value`.
  PlayerEntryTable filled(unsigned char value) {
    PlayerEntryTable out;
    std::memset(&out, value, sizeof out);
    return out;
  }
  UtilsGuest guest;
};

// Comparing bytes rather than fields also covers padding and words without a check of their own.
// The message turns the offset into entry and field: byte 448 is entry 1 +8, its character. ASSERT
// leaves this helper at the first difference, not the calling test.
void expect_same_bytes(const PlayerEntryTable& got, const PlayerEntryTable& expected) {
  const auto* a = reinterpret_cast<const unsigned char*>(&got);
  const auto* b = reinterpret_cast<const unsigned char*>(&expected);
  for (std::size_t i = 0; i < sizeof got; ++i) {
    ASSERT_EQ(a[i], b[i]) << "byte " << i << " (entry " << i / 440 << " +" << i % 440 << ")";
  }
}

TEST_F(PlayerEntriesTest, InitWritesTheDefaultsOverEveryByte) {
  // The fill is non-zero, so a byte that the init skips stays 0xA5 and differs from the expected
  // zero or default.
  set_table(filled(0xA5));
  guest.call(symbols::sym_PlayerEntriesInit, {});
  PlayerEntryTable expected;
  // Zeroing first makes every byte not assigned below an expected zero, padding included.
  std::memset(&expected, 0, sizeof expected);
  const int characters[4] = {1, 13, 2, 39};
  const int words_4[4] = {0, 1, 1, 0};
  const int strengths[4] = {0, 255, 255, 255};
  for (int i = 0; i < 4; ++i) {
    PlayerEntry& e = expected.entries[i];
    e.word_4 = words_4[i];
    e.character = characters[i];
    e.word_316 = 100;
    e.side = i;
    e.cpu_strength = strengths[i];
    e.word_356 = 128;
  }
  expected.stage = 54;
  expected.words_24[0] = expected.words_24[1] = -1;
  expect_same_bytes(table(), expected);
}

TEST_F(PlayerEntriesTest, ClearCountersClearsOnlyItsWords) {
  set_table(filled(0x5A));
  guest.call(symbols::sym_PlayerEntriesClearCounters, {});
  // Starting from the same fill, only the fields cleared below may differ. A clear that ran into a
  // neighbouring word would leave zeros where 0x5A is expected.
  PlayerEntryTable expected = filled(0x5A);
  for (PlayerEntry& e : expected.entries) {
    e.flags = 0;
    e.word_4 = 0;
    for (int32_t& w : e.team_presets) w = 0;
    e.partner = 0;
    for (int32_t& w : e.alt_characters) w = 0;
  }
  expect_same_bytes(table(), expected);
}

TEST_F(PlayerEntriesTest, LeadClassMarksTwoOfClassOneOrTheFirstOfClassTwo) {
  // Characters 1-4 have classes 1, 2, 3, 1; 5 has class 2; 200 lies outside the table.
  const int32_t classes[6] = {0, 1, 2, 3, 1, 2};
  // The query looks the class up by character id, so the table is replaced with known classes and
  // the cases do not depend on the game's data.
  for (int c = 0; c < 6; ++c) guest.set_word(symbols::sym_CharClassTable + 4 * c, static_cast<u32>(classes[c]));
  const struct {
    int32_t characters[4];
    // The expected marks follow from the classes: {2, 1, 4, 3} has classes 2, 1, 1, 3, so entries
    // 1 and 2 are marked. {3, 1, 5, 2} has 3, 1, 2, 2: a single class 1 is not enough, and entry
    // 2, the first of class 2, is marked alone.
    int marked[4];
  } cases[] = {
      {{1, 4, 1, 2}, {1, 1, 0, 0}},    // the first two of class 1 only
      {{2, 1, 4, 3}, {0, 1, 1, 0}},
      {{3, 1, 5, 2}, {0, 0, 1, 0}},    // one of class 1: the first of class 2 instead
      {{3, 3, 3, 3}, {0, 0, 0, 0}},
      {{200, 2, 0, 1}, {0, 1, 0, 0}},  // an id outside the table counts as class 0
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i) {
      guest.set_word(symbols::sym_GamePlayerEntries + 440 * i + 8, static_cast<u32>(c.characters[i]));
    }
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(static_cast<int>(guest.call(symbols::sym_PlayerEntryIsLeadClass, {static_cast<u32>(n)})), c.marked[n])
          << "entry " << n << " of {" << c.characters[0] << ", " << c.characters[1] << ", " << c.characters[2]
          << ", " << c.characters[3] << "}";
    }
    // Index 4 is one past the last entry and must answer 0 in each of the cases.
    EXPECT_EQ(guest.call(symbols::sym_PlayerEntryIsLeadClass, {4}), 0u);
  }
}

TEST_F(PlayerEntriesTest, GameStateOptionsInitWritesItsWordsOnly) {
  // The span reaches beyond the words that the init writes, 75 to 88, so a stray write on either
  // side replaces the 0xEEEEEEEE pattern and is caught.
  constexpr u32 kWords = 189;
  for (u32 i = 0; i < kWords; ++i) guest.set_word(symbols::sym_GameState + 4 * i, 0xEEEEEEEEu);
  guest.call(symbols::sym_GameStateOptionsInit, {});
  const u32 options[6] = {1, 1, 0, 0, 0, 1};
  for (u32 i = 0; i < kWords; ++i) {
    u32 expected = 0xEEEEEEEEu;
    if (i >= 75 && i < 81) expected = options[i - 75];
    if (i >= 81 && i < 89) expected = 0;  // the sixteen halfwords from 0x08BB74D4
    EXPECT_EQ(guest.word(symbols::sym_GameState + 4 * i), expected) << "word " << i;
  }
}

// In scene 12 of game mode 3 the power tick runs while entry 0's control word (+340) is set.
TEST_F(PlayerEntriesTest, ModeThreePowerTickReadsEntryZerosControl) {
  guest.set_word(symbols::sym_GameBattle + 20, 12);  // scene
  guest.set_word(symbols::sym_GameBattle + 12, 3);   // game mode
  const struct {
    u32 entry, control;
    int ticks;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {0, 0xFFFFFFFFu, 1}};
  for (const auto& c : cases) {
    // Resetting the table in each round drops the control word the previous case stored; otherwise
    // entry 1's value would still be there when entry 0 is tried.
    guest.call(symbols::sym_PlayerEntriesInit, {});
    guest.set_word(symbols::sym_GamePlayerEntries + 440 * c.entry + 340, c.control);
    // The tick counter runs on across the cases, so the difference is compared, not the total.
    const int before = guest.power_ticks();
    guest.call(symbols::sym_GamePowerTick, {});
    EXPECT_EQ(guest.power_ticks() - before, c.ticks) << "entry " << c.entry << " control " << c.control;
  }
}

}  // namespace
}  // namespace utils_test
