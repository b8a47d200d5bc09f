/*
 * Checks how one match is closed and the next opened, which side counts as the winner, and what a
 * set-up takes from the player entries. The tests write words straight into guest memory, run the
 * module through the fixture and read its state back. In the rematch test the order of jumps and
 * frame numbers matters, because the first visit, a repeat in the same frame and a later visit are
 * treated differently.
 */
#include "game_values.h"
#include "replay_fixture.h"

namespace talvok::replay_test {
namespace {

TEST_F(ReplayModuleTest, ALocalRematchFinishesTheMatchAndRecordsTheNextFromTheFightersMemory) {
  put_fighter(0);
  put_fighter(1);
  // A marker in the first fighter's memory, looked for below in the new recording.
  rt.memory.store32(kFighters[0] + 416, 0xABCD);
  battle_begins();
  run_ticks(160, {0, 1});
  // Taking 0x29BC0 off kSite gives the base the second offset counts from, so the address lies
  // 0x6F8 past kSite.
  const u32 rematch = kSite - 0x29BC0 + 0x2A2B8;
  ++gpu_state().frame_number;
  script_jump(rematch);  // the first time after a battle begin only marks it seen
  EXPECT_FALSE(state().last_match_held);
  script_jump(rematch);  // the same frame: handled once
  EXPECT_FALSE(state().last_match_held);
  ++gpu_state().frame_number;
  // Changed just before the jump, so finding it in the new recording shows that the seed was read
  // at the rematch and not at the battle's beginning.
  rt.memory.store32(w::kRandomSeed, 0x5151);
  script_jump(rematch);
  ASSERT_TRUE(state().last_match_held);
  EXPECT_EQ(state().last_match.ticks, 160u);
  const ReplayData& d = state().recording_data;
  EXPECT_TRUE(state().recording);
  EXPECT_EQ(d.start, 1);
  EXPECT_EQ(d.seed, 0x5151u);
  EXPECT_TRUE(d.inputs.empty());
  ASSERT_EQ(d.fighter_memory.size(), 2u);
  EXPECT_EQ(d.fighter_memory[0].offset, 416u);
  // The word 0xABCD lies in memory low byte first, as CD AB, and the saved block begins at its
  // offset, 416.
  EXPECT_EQ(d.fighter_memory[0].bytes.substr(0, 2), "\xcd\xab");
  EXPECT_EQ(d.memory.size(), 7u);  // the set-up template's lines
}

// Slots 0 and 2 form side 0, slots 1 and 3 side 1. The result is -1 when both sides stand and also
// when one side has no fighter at all.
TEST_F(ReplayModuleTest, TheWinnerIsTheSideWithAFighterStandingAlone) {
  struct Fighter {
    u32 slot;
    u32 damage;  // taken, against a health of 100
    bool in_play;
  };
  struct Case {
    const char* name;
    std::vector<Fighter> fighters;
    kelprun::i32 winner;
  };
  const Case cases[] = {
      {"side 0 stands", {{0, 10, true}, {1, 100, true}}, 0},
      {"side 1 stands", {{0, 100, true}, {1, 99, true}}, 1},
      {"both stand", {{0, 10, true}, {1, 10, true}}, -1},
      {"one side only", {{0, 10, true}}, -1},
      {"a tag partner stands", {{0, 100, true}, {2, 5, true}, {1, 100, true}, {3, 100, true}}, 0},
      {"out of play does not count", {{0, 10, true}, {1, 100, true}, {3, 0, false}}, 0},
  };
  for (const Case& c : cases) {
    // Frees all the slots, since a case with fewer fighters would otherwise keep some from the
    // case before.
    for (u32 slot = 0; slot < 4; ++slot) remove_fighter(slot);
    for (const Fighter& f : c.fighters) {
      put_fighter(f.slot, f.in_play);
      // A fighter stands while the damage is below the health: 99 of 100 still stands, 100 does
      // not.
      rt.memory.store32(kFighters[f.slot] + 628, 100);
      rt.memory.store32(kFighters[f.slot] + 636, f.damage);
    }
    EXPECT_EQ(current_winner(rt.memory), c.winner) << c.name;
  }
}

TEST_F(ReplayModuleTest, TheBattleGoneEndsARecordingAndAPlaybackWithIt) {
  put_fighter(0);
  put_fighter(1);
  battle_begins();
  run_ticks(200, {0, 1});
  remove_fighter(0);
  remove_fighter(1);
  next_frame();
  EXPECT_FALSE(state().recording);
  ASSERT_TRUE(state().last_match_held);
  EXPECT_EQ(state().last_match.ticks, 200u);
  // The match is held, but its decided bit did not come on, and that is what makes the offer to
  // save.
  EXPECT_FALSE(state().save_offered);
}

TEST_F(ReplayModuleTest, TheSetupTakesTheFightersFromThePlayerEntries) {
  const u32 names = 0x08B10000;
  // The name table holds one 4-byte address for each character, so character 7 has its own at
  // offset 28.
  rt.memory.store32(w::kCharacterNames + 4 * 7, names);
  // Four bytes take in the zero that ends the text.
  rt.memory.copy_in(names, std::span<const kelprun::u8>(reinterpret_cast<const kelprun::u8*>("ren"), 4));
  rt.memory.store32(w::kPlayerEntries + 8, 7);
  rt.memory.store32(w::kPlayerEntries + 440 + 8, 200);  // past 96: none
  rt.memory.store32(w::kPlayerEntries + 440 + 340, 1);  // a CPU
  ReplayData d;
  record_fighter_setup(rt.memory, d);
  EXPECT_EQ(d.characters, (std::array<u32, 4>{7, 0, 0, 0}));
  EXPECT_EQ(d.fighter_names[0], "ren");
  EXPECT_EQ(d.fighter_names[1], "-");
  // Entry 1 alone has the CPU word set; entries left at zero count as human, even without a
  // character.
  EXPECT_EQ(d.human, (std::array<bool, 4>{true, false, true, true}));
  EXPECT_TRUE(d.needs.empty());
  // Presence comes from ticks in play, not from the set-up, so it is still false for all four.
  EXPECT_EQ(d.present, (std::array<bool, 4>{}));
}

}  // namespace
}  // namespace talvok::replay_test
