// The battle's sound banks (set-up step 6) on a test-set player table over the sound-effect
// bank table: which banks each step loads, that the battle's end can give them back, and
// banks that are missing or outside the table refused.
#include <gtest/gtest.h>

#include <set>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kSoundStep = 6, kBanks = 143;
constexpr u32 kExtraWords = 104, kEntryPartner = 360, kAlt = 364;
constexpr u32 kSysVoiceSet = 0x1A40, kSlotData = 248;
constexpr u32 kBankLoaded = 0x1;

struct Player {
  u32 character, costume, partner, alt;
};

// Players 0-3; player 2 has both a partner (class 2, so costume 2 becomes 1) and an
// alternative character, player 3 only an alternative (class 4, costume 3 kept).
constexpr Player kPlayers[] = {{3, 0, 0, 0}, {4, 1, 0, 0}, {5, 2, 7, 9}, {6, 3, 0, 8}};
struct Bank {
  u32 character, costume, first;
};
// First banks of (character, costume); a bank is first + 22 x (player, or 2 for a second one).
constexpr Bank kFirstBanks[] = {{3, 0, 1}, {4, 1, 2}, {5, 2, 3}, {6, 3, 4}, {7, 1, 5}, {7, 2, 8}, {8, 3, 6}, {9, 2, 7}};
constexpr u32 kClasses[][2] = {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 2}, {8, 4}, {9, 4}};

u32 first_bank(u32 table, u32 character, u32 costume) { return table + 16 * character + 4 * costume; }

// Sound on with `bank_files` sets of bank files in the resource cache and none on the disc.
BattleGuest& with_banks(BattleGuest& g, u32 bank_files) {
  constexpr u32 kIoOpen = 0x109F50BC, kNoSuchFile = 0x80010002;
  kelprun::register_hle(g.guest().runtime(), "IoFileMgrForUser", kIoOpen,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ctx.gpr(kelprun::AllegrexContext::kV0) = kNoSuchFile;
                        });
  g.call(symbols::sym_sound_banks_start, {bank_files});
  return g;
}

BattleGuest& seated(BattleGuest& g, u32 bank_files) {
  with_banks(g, bank_files);
  for (u32 p = 0; p < 4; ++p) {
    const Player& x = kPlayers[p];
    g.store(entry(p, kEntryCharacter), x.character);
    g.store(entry(p, kEntryCostume), x.costume);
    g.store(entry(p, kEntryPartner), x.partner);
    g.store(entry(p, kAlt), x.alt);
  }
  for (const Bank& b : kFirstBanks) g.store(first_bank(symbols::sym_ChrVoiceBanks, b.character, b.costume), b.first);
  for (const auto& [character, classes] : kClasses) g.store(symbols::sym_CharClassTable + 4 * character, classes);
  return g;
}

std::set<u32> loaded_banks(BattleGuest& g) {
  std::set<u32> banks;
  for (u32 n = 0; n < kBanks; ++n) {
    if ((g.call(symbols::sym_sound_bank_flags, {n}) & kBankLoaded) != 0) banks.insert(n);
  }
  return banks;
}

TEST(BattleSoundBanks, EachStepLoadsTheBanksOfItsPlayers) {
  struct Case {
    const char* name;
    u32 a;
    std::set<u32> banks;
  } const cases[] = {
      // Players 0-3: 1, 2 + 22, 3 + 44, 4 + 66; player 2's partner 5 + 44, player 3's alternative 6 + 44.
      {"every player's effects", 0, {1, 24, 47, 49, 70, 50}},
      {"player 1's effects", 2, {24}},
      {"voices are no sound-effect banks", 1, {}},
      // The system-voice bank table names no bank for any set.
      {"the common bank", 3, {}},
      {"no such bank step", 4, {}},
      {"a negative one", 0xFFFFFFFFu, {}},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    seated(g, 8);
    g.store(symbols::sym_GameOptions + kSysVoiceSet, 582);
    g.call(symbols::sym_BtlSetupStep, {kSoundStep, c.a, 0});
    EXPECT_EQ(loaded_banks(g), c.banks) << c.name;
  }
}

TEST(BattleSoundBanks, AnEntryWithExtraWordsTakesTheSecondTable) {
  BattleGuest g;
  seated(g, 8);
  g.store(entry(3, kExtraWords + 8), 1);
  g.store(first_bank(symbols::sym_ChrVoiceBanksExtra, 4, 1), 9);
  g.call(symbols::sym_BtlSetupStep, {kSoundStep, 2, 0});
  EXPECT_EQ(loaded_banks(g), (std::set<u32>{9 + 22}));
}

TEST(BattleSoundBanks, TheBattlesEndGivesTheBanksBackAndTheyLoadAgain) {
  BattleGuest g;
  seated(g, 12);
  g.call(symbols::sym_BtlSetupStep, {kSoundStep, 0, 0});
  const std::set<u32> first = loaded_banks(g);
  ASSERT_EQ(first.size(), 6u);
  // The battle scripts release each bank they had loaded (sound command 2).
  for (const u32 n : first) g.call(symbols::sym_SndUnloadSeBank, {n});
  EXPECT_TRUE(loaded_banks(g).empty()) << "banks loaded for one battle are not kept";
  g.call(symbols::sym_BtlSetupStep, {kSoundStep, 0, 0});
  EXPECT_EQ(loaded_banks(g), first);
}

TEST(BattleSoundBanks, MissingBanksAreRefusedAndTheOthersLoad) {
  {
    BattleGuest g;
    seated(g, 2);
    g.call(symbols::sym_BtlSetupStep, {kSoundStep, 0, 0});
    EXPECT_EQ(loaded_banks(g), (std::set<u32>{1, 24})) << "the pack held two banks' files";
  }
  {
    BattleGuest g;
    seated(g, 8);
    g.store(first_bank(symbols::sym_ChrVoiceBanks, 3, 0), 130);  // 130 + 0 is in the table,
    g.store(first_bank(symbols::sym_ChrVoiceBanks, 4, 1), 130);  // 130 + 22 is not
    g.store(entry(2, kEntryCharacter), 95);                      // no such character
    g.store(entry(3, kEntryCostume), 4);                         // no such costume
    g.call(symbols::sym_BtlSetupStep, {kSoundStep, 0, 0});
    // Player 2's partner keeps its bank; player 3's alternative takes costume 3, which it has.
    EXPECT_EQ(loaded_banks(g), (std::set<u32>{130, 49, 50}));
  }
  {
    BattleGuest g;
    with_banks(g, 8);
    g.call(symbols::sym_BtlSetupStep, {kSoundStep, 0, 0});
    EXPECT_TRUE(loaded_banks(g).empty()) << "no player has a character";
  }
}

TEST(BattleSoundBanks, VoiceBanksWithoutASlotPathLeaveTheCommonSlot) {
  BattleGuest g;
  seated(g, 8);
  const u32 slot0 = symbols::sym_GameSound + kSlotData;
  g.store(slot0, 0x1234);
  g.call(symbols::sym_BtlSetupStep, {kSoundStep, 1, 0});
  EXPECT_EQ(g.load(slot0), 0x1234u) << "banks 1, 24, 47, 49, 70 and 50 name no file of slot 0";
}

}  // namespace
}  // namespace battle_test
