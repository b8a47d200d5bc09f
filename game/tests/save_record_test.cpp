// The save record's fields recompiled: a new record against one built here from the record's
// rules, the item and flag accessors as one table, and the saved setups put into the battle
// entries of players 0-3.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "save_guest.h"
#include "shared/battle_state.h"
#include "shared/player_entry.h"
#include "shared/save_record.h"

namespace save_test {
namespace {

// The new record holds the two ranking blocks end to end from its rankings field, then a 4-byte
// value: the overall block starts 4,416 bytes in and the value 4,576.
constexpr u32 kByCharacterBytes = 4416, kOverallBytes = 160;

// Each test gets a guest of its own with a freshly reset record, so what one test writes never
// reaches another.
class SaveRecordTest : public ::testing::Test {
 protected:
  SaveRecordTest() { guest.call(symbols::sym_SaveInit, {}); }
  u32 call(u32 function, std::initializer_list<u32> args) { return guest.call(function, args); }
  SaveGuest guest;
};

// Stores the low 16 bits, low byte first as the guest reads them: 0xFF20 becomes 20 FF. The index
// isn't checked, so at + 1 must lie inside the vector.
void put16(std::vector<u8>& bytes, u32 at, u32 value) {
  bytes[at] = static_cast<u8>(value);
  bytes[at + 1] = static_cast<u8>(value >> 8);
}
// Flag sets count from the lowest bit of their first byte: id 463 is bit 7 of byte 57. The other
// bits of the byte are kept, so a set can be built id by id.
void set_bit(std::vector<u8>& bytes, u32 at, u32 n) { bytes[at + n / 8] |= static_cast<u8>(1u << (n % 8)); }

// The reset setup of the record's table.
void put_reset_setup(std::vector<u8>& record, u32 at) {
  const u32 names[12] = {61, 62, 0xFF20, 51, 48, 67, 48, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};
  for (u32 i = 0; i < 12; ++i) put16(record, at + 2 * i, names[i]);
  // Bytes 24-31, 36-39 and 52-55 of the 56 are not written here; they are expected to be the zeros
  // the caller's vector started with.
  put16(record, at + 32, 0x3F);
  put16(record, at + 34, 0x3F);
  put16(record, at + 40, 311);
  put16(record, at + 42, 311);
  put32(record, at + 44, 0x20008142);
  put32(record, at + 48, 0x20008142);
}

TEST_F(SaveRecordTest, ANewRecordIsTheResetOfEveryPart) {
  std::vector<u8> expected(kRecordBytes, 0);
  std::memcpy(&expected[offsetof(SaveRecord, version)], "TALVOK7 0.0", 11);
  put32(expected, offsetof(SaveRecord, size), kRecordBytes);
  put32(expected, offsetof(SaveRecord, options_gathered), 1);
  // The options and rankings are read from the guest's live globals, so this checks that SaveInit
  // gathers copies of them, whatever they hold.
  const auto options = guest.bytes(symbols::sym_GameOptions, kOptionsBytes);
  std::copy(options.begin(), options.end(), expected.begin() + offsetof(SaveRecord, options));
  u32 at = offsetof(SaveRecord, rankings);
  for (const auto& [address, count] : {std::pair{symbols::sym_GdRankByCharacter, kByCharacterBytes},
                                       std::pair{symbols::sym_GdRankOverall, kOverallBytes},
                                       std::pair{symbols::sym_GdBestValues, 4u}}) {
    const auto part = guest.bytes(address, count);
    std::copy(part.begin(), part.end(), expected.begin() + at);
    at += count;
  }
  // The unlock flags are the unlock rules' own reset.
  const u32 unlocks = symbols::sym_GameSave + offsetof(SaveRecord, unlock_flags);
  // A byte that UnlockReset leaves alone would enter the expected record as 0xAA and not pass
  // unnoticed as a zero.
  for (u32 i = 0; i < 108; ++i) guest.runtime().memory.store8(unlocks + i, 0xAA);
  call(symbols::sym_UnlockReset, {});
  const auto unlock_bytes = guest.bytes(unlocks, 108);
  std::copy(unlock_bytes.begin(), unlock_bytes.end(), expected.begin() + offsetof(SaveRecord, unlock_flags));
  for (u32 n = 0; n < 10; ++n) put_reset_setup(expected, offsetof(SaveRecord, setups) + 56 * n);
  const u32 slots[6] = {1, 2, 3, 4, 5, 253};
  for (u32 i = 0; i < 6; ++i) put16(expected, offsetof(SaveRecord, item_slots) + 2 * i, slots[i]);
  // The two sets share no id at the start: 0-5 are obtained, 6-463 are new, and the bits from 464
  // up stay clear in both.
  for (u32 id = 0; id <= 5; ++id) set_bit(expected, offsetof(SaveRecord, item_flags_a), id);
  for (u32 id = 6; id < 464; ++id) set_bit(expected, offsetof(SaveRecord, item_flags_b), id);
  // A plain offset, unlike the fields above: it covers bytes 12,640-12,691 and has to be moved by
  // hand if the record's layout changes.
  std::fill_n(expected.begin() + 12640, 52, 0xFF);

  // Runs a second time because the unlock flags were overwritten above; the compare then covers
  // the whole record, so a stray write in any field shows.
  call(symbols::sym_SaveInit, {});
  EXPECT_EQ(guest.record(), expected);
}

// The argument list only refers to an array that lives as long as the table it is written in, so a
// case has to be written in place there.
struct AccessorCase {
  const char* name;
  u32 function;
  std::initializer_list<u32> args;
  u32 result;
};

TEST_F(SaveRecordTest, AccessorsTakeTheirRangesAndOperations) {
  using namespace symbols;
  const u32 kMinus1 = 0xFFFFFFFF;
  // The cases run top to bottom on one record and build on each other. Word 1 goes from 0x00F0 by
  // or to 0x0FFF, by and to 0x0FF0, by and-not to 0x0F00, and by or to 0x8F00, which is returned
  // sign-extended. Word 1 takes the mask first and the operation second; word 2 has them the other
  // way round and no and, so its and-not is 2 and its test 3.
  const AccessorCase cases[] = {
      {"item 0 obtained", sym_SaveTestItemFlagA, {0}, 1},
      {"item 5 obtained", sym_SaveTestItemFlagA, {5}, 1},
      {"item 6 not obtained", sym_SaveTestItemFlagA, {6}, 0},
      {"item 6 new", sym_SaveTestItemFlagB, {6}, 1},
      {"item 463 new", sym_SaveTestItemFlagB, {463}, 1},
      {"item 464 not new", sym_SaveTestItemFlagB, {464}, 0},
      {"item 478 set", sym_SaveSetItemFlagA, {478}, 0},
      {"item 478 obtained", sym_SaveTestItemFlagA, {478}, 1},
      {"item 479 refused", sym_SaveSetItemFlagA, {479}, 0},
      {"item 479 reads 0", sym_SaveTestItemFlagA, {479}, 0},
      {"item -1 reads 0", sym_SaveTestItemFlagA, {kMinus1}, 0},
      {"slot 5 empty", sym_SaveGetItemSlot, {0, 5}, 253},
      {"slot 6 reads 0", sym_SaveGetItemSlot, {0, 6}, 0},
      {"slot 6 refused", sym_SaveSetItemSlot, {0, 6, 10}, 0},
      {"id 479 refused", sym_SaveSetItemSlot, {0, 2, 479}, 0},
      {"slot 2 stays", sym_SaveGetItemSlot, {0, 2}, 3},
      {"slot 2 takes 478", sym_SaveSetItemSlot, {7, 2, 478}, 478},
      {"slot 2 holds 478", sym_SaveGetItemSlot, {9, 2}, 478},
      {"word 1 assign", sym_SaveFlagWord1Op, {0x00F0, 0}, 0x00F0},
      {"word 1 or", sym_SaveFlagWord1Op, {0x0F0F, 1}, 0x0FFF},
      {"word 1 and keeps the mask's bits", sym_SaveFlagWord1Op, {0x0FF0, 2}, 0x0FF0},
      {"word 1 and-not", sym_SaveFlagWord1Op, {0x00F0, 3}, 0x0F00},
      {"word 1 test set", sym_SaveFlagWord1Op, {0x0100, 4}, 1},
      {"word 1 test clear", sym_SaveFlagWord1Op, {0x0001, 4}, 0},
      {"word 1 sign-extends", sym_SaveFlagWord1Op, {0x8000, 1}, 0xFFFF8F00},
      {"word 1 operation 5", sym_SaveFlagWord1Op, {0xFFFF, 5}, 0},
      {"word 1 test wrapper", sym_SaveFlagWord1Test, {0x8000}, 1},
      {"word 2 assign", sym_SaveFlagWord2Op, {0, 0x8001}, 0x8001},
      {"word 2 or", sym_SaveFlagWord2Op, {1, 0x0010}, 0x8011},
      {"word 2 and-not clears the mask's bits", sym_SaveFlagWord2Op, {2, 0x0001}, 0x8010},
      {"word 2 test zero-extends", sym_SaveFlagWord2Op, {3, 0xFFFF}, 0x8010},
      {"word 2 operation 4", sym_SaveFlagWord2Op, {4, 0xFFFF}, 0},
      {"word 2 clear wrapper", sym_SaveFlagWord2Clear, {0x8000}, 0x0010},
      {"value set", sym_SaveSetValue16, {0x18000}, 0},
      {"value sign-extends", sym_SaveGetValue16, {}, 0xFFFF8000},
      {"bit 55 of a set", sym_SaveSetFlag56a, {55}, 0},
      {"bit 55 of a", sym_SaveTestFlag56a, {55}, 1},
      {"bit 55 of b apart", sym_SaveTestFlag56b, {55}, 0},
      {"bit 56 refused", sym_SaveSetFlag56a, {56}, 0},
      {"bit 56 reads 0", sym_SaveTestFlag56a, {56}, 0},
      {"bit -1 reads 0", sym_SaveTestFlag56a, {kMinus1}, 0},
      {"bit 0 of c set", sym_SaveSetFlag56c, {0}, 0},
      {"bit 0 of c", sym_SaveTestFlag56c, {0}, 1},
      {"bit 55 of a cleared", sym_SaveClearFlag56a, {55}, 0},
      {"bit 55 of a clear", sym_SaveTestFlag56a, {55}, 0},
  };
  for (const AccessorCase& c : cases) {
    const auto before = guest.record();
    const u32 result = call(c.function, c.args);
    // These five setters have their return value ignored; the 0 in their rows is a filler, and the
    // read that follows in the table shows whether they worked.
    const bool returns = c.function != sym_SaveSetItemFlagA && c.function != sym_SaveSetValue16 &&
                         c.function != sym_SaveSetFlag56a && c.function != sym_SaveSetFlag56c &&
                         c.function != sym_SaveClearFlag56a;
    if (returns) {
      EXPECT_EQ(result, c.result) << c.name;
    }
    // The word in the name switches on this check: a refused call must leave every byte of the
    // record as it was.
    if (std::strstr(c.name, "refused") != nullptr) {
      EXPECT_EQ(guest.record(), before) << c.name;
    }
  }
  const auto record = guest.record();
  EXPECT_EQ(record[offsetof(SaveRecord, flags56_c)], 1) << "bit 0 of c";
  EXPECT_EQ(record[offsetof(SaveRecord, flags56_a) + 6], 0) << "bit 55 of a cleared";
}

TEST_F(SaveRecordTest, SetupsGoIntoTheBattleEntriesOfTheirVariant) {
  const u32 names = SaveGuest::kArea;
  const std::uint16_t codes[12] = {300, 301, 0xFF20, 302, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};
  for (u32 i = 0; i < 12; ++i) guest.runtime().memory.store16(names + 2 * i, codes[i]);
  // After index 3 the values come in pairs, the first for variant 0 and the second for variant 1:
  // 5 or 6, 1 or 2, 300 or 301, 0 or 0x44. The address of the twelve codes, shared by both, comes
  // last.
  const int32_t args[10] = {3, 5, 6, 1, 2, 300, 301, 0, 0x44, static_cast<int32_t>(names)};
  const u32 arg_block = SaveGuest::kArea + 0x100;
  for (u32 i = 0; i < 10; ++i) guest.set_word(arg_block + 4 * i, static_cast<u32>(args[i]));
  EXPECT_EQ(call(symbols::sym_save_store_setup_from, {arg_block}), 1u);
  guest.set_word(arg_block, 10);
  EXPECT_EQ(call(symbols::sym_save_store_setup_from, {arg_block}), 0u) << "index 10";
  EXPECT_EQ(call(symbols::sym_SaveSetSetupExtra, {3, 1, 2, 3, 4}), 1u);
  EXPECT_EQ(call(symbols::sym_SaveSetSetupExtra, {0xFFFFFFFF, 1, 2, 3, 4}), 0u);
  const u32 entry = symbols::sym_GameSave + offsetof(SaveRecord, setups) + 3 * 56;
  EXPECT_EQ(guest.word(entry + 44), 0x20000000u) << "d0 of 0 stores the bit alone";
  EXPECT_EQ(guest.word(entry + 48), 0x20000044u);
  EXPECT_EQ(guest.word(entry + 52), 1u);
  EXPECT_EQ(guest.runtime().memory.load16(entry + 38), 4u) << "the fourth extra value";

  auto& memory = guest.runtime().memory;
  for (u32 player = 0; player < 4; ++player) {
    const u32 slot = symbols::sym_GameBattle + offsetof(BattleState, player_slots) + player * sizeof(PlayerSlot);
    // Players 0 and 2 write to the same code list, as do 1 and 3, so each turn must end with the
    // unapply: it puts 0xFFFE back in front, and the next player's codes are seen to be its own.
    const u32 pair = symbols::sym_GameBattle + offsetof(BattleState, pair_names) + (player % 2) * sizeof(IdList);
    const u32 battle_entry = symbols::sym_GamePlayerEntries + player * sizeof(PlayerEntry);
    guest.set_word(slot + offsetof(PlayerSlot, loadout_index), 0xFFFFFFFF);
    EXPECT_EQ(call(symbols::sym_SaveApplySetup, {player}), 0u) << "none selected";
    guest.set_word(slot + offsetof(PlayerSlot, loadout_index), 3);
    // The low byte is preset to show that it survives: applying adds 0x0100 beside it and
    // unapplying takes that bit away.
    memory.store16(slot, 0x0001);
    EXPECT_EQ(call(symbols::sym_SaveApplySetup, {player}), 1u);
    const u32 variant = player >= 2 ? 1 : 0;
    EXPECT_EQ(guest.word(battle_entry + 8), variant ? 6u : 5u) << player;
    EXPECT_EQ(guest.word(battle_entry + 12), variant ? 2u : 1u) << player;
    EXPECT_EQ(guest.word(battle_entry + 16), variant ? 0x20000044u : 0x20000000u) << player;
    EXPECT_EQ(memory.load16(battle_entry + 20), variant ? 301u : 300u) << player;
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(memory.load16(pair + 2 * i), codes[i]) << player;
    EXPECT_EQ(memory.load16(slot), 0x0101u) << player;
    EXPECT_EQ(call(symbols::sym_SaveUnapplySetup, {player}), 1u);
    EXPECT_EQ(guest.word(slot + offsetof(PlayerSlot, loadout_index)), 0xFFFFFFFFu);
    EXPECT_EQ(memory.load16(slot), 0x0001u);
    EXPECT_EQ(memory.load16(pair), 0xFFFEu);
  }
  call(symbols::sym_SaveResetSetup, {3});
  EXPECT_EQ(guest.word(entry + 52), 0u);
  EXPECT_EQ(guest.word(entry + 44), 0x20008142u);
}

}  // namespace
}  // namespace save_test
