/*
 * Checks how calls of the fighter input routine become ticks, what a tick records, and when a
 * match is finished and kept. A tick closes when the first fighter of the next pass arrives, so
 * its check words and a decision appear one pass late, and many counts here depend on that. Tests
 * that loop over cases call SetUp() themselves to start the module afresh.
 */
#include "replay_fixture.h"

namespace talvok::replay_test {
namespace {

TEST_F(ReplayModuleTest, TicksAreCutByTheCallsOfTheFightersInSlotsZeroToThree) {
  struct Case {
    const char* name;
    std::vector<u32> slots;  // the fighters in play
    u64 runs;                // passes of the input routine over them
    u64 ticks;               // ticks the recording holds after them
  };
  const Case cases[] = {
      {"one fighter", {0}, 5, 5},
      {"two fighters", {0, 1}, 7, 7},
      {"four fighters", {0, 1, 2, 3}, 3, 3},
  };
  // The cases only add slots, so fighters put in for an earlier case belong to the next one too.
  for (const Case& c : cases) {
    SetUp();
    for (u32 slot : c.slots) put_fighter(slot);
    battle_begins();
    EXPECT_EQ(replay_tick_started(), -2) << c.name;  // recording, not playing
    for (u64 r = 0; r < c.runs; ++r) {
      for (u32 slot : c.slots) fighter_input(kFighters[slot]);
    }
    EXPECT_EQ(state().recording_data.inputs.size(), c.ticks) << c.name;
    // Ticks count from 0 and the last one is still running: 7 passes leave tick 6.
    EXPECT_EQ(state().tick, c.ticks - 1) << c.name;
  }
  SetUp();
  put_fighter(0);
  rt.memory.store32(w::kObjectSlots + 8 * 5, 1);  // a fighter in slot 5 is nobody's tick
  rt.memory.store32(w::kObjectSlots + 8 * 5 + 4, 0x09050000);
  battle_begins();
  fighter_input(0x09050000);
  fighter_input(0x09050000);
  EXPECT_TRUE(state().recording_data.inputs.empty());
  EXPECT_FALSE(state().ticks_begun);
}

TEST_F(ReplayModuleTest, RecordsButtonsExtraBytesAndBlocksAndTakesCheckWordsEveryThirtiethTick) {
  put_fighter(0);
  put_fighter(1);
  battle_begins();
  for (u64 t = 0; t < 61; ++t) {
    // The low byte of the pass number lands in extra byte 20, so tick 7 must hold 7 there.
    rt.memory.store32(kFighters[1] + w::kExtra + 20, static_cast<u32>(t));
    fighter_input(kFighters[0], 0x100 + static_cast<u32>(t));
    fighter_input(kFighters[1]);
    pad_update();
  }
  const ReplayData& d = state().recording_data;
  ASSERT_EQ(d.inputs.size(), 61u);
  EXPECT_EQ(d.inputs.inputs[5][0].buttons, 0x105u);
  EXPECT_EQ(d.inputs.inputs[7][1].extra[20], 7);
  EXPECT_EQ(d.inputs.presence[60], (TickPresence{1, 1, 0, 0}));
  EXPECT_EQ(d.controller_blocks.size(), 61u);
  EXPECT_TRUE(d.has_first_random);
  EXPECT_EQ(d.first_random, 0x1234u);
  // Tick 60's words come when tick 61's first fighter arrives.
  ASSERT_EQ(d.check_words.size(), 2u);
  EXPECT_TRUE(d.check_words.count(0) && d.check_words.count(30));
  const CheckWords& words = d.check_words.at(30);
  EXPECT_EQ(words[0], fighter_check_word(rt.memory, kFighters[0]));
  // Words 0 to 3 belong to the slots, and an empty slot gives 0. Word 4 is the random seed that
  // SetUp() stored.
  EXPECT_EQ(words[2], 0u);
  EXPECT_EQ(words[4], 0x1234u);
  // Ten ticks in play make a slot present; nine do not.
  EXPECT_TRUE(d.present[0]);
  EXPECT_FALSE(d.present[2]);
}

TEST_F(ReplayModuleTest, ASlotInPlayOnTenTicksIsPresentAndOnNineIsNot) {
  put_fighter(0);
  // The input routine runs for slot 1 as well, but its in-play word is 0, so its ticks do not
  // count towards presence.
  put_fighter(1, false);
  battle_begins();
  run_ticks(9, {0, 1});
  EXPECT_FALSE(state().recording_data.present[0]);
  run_ticks(1, {0, 1});
  EXPECT_TRUE(state().recording_data.present[0]);
  EXPECT_FALSE(state().recording_data.present[1]);
}

TEST_F(ReplayModuleTest, ADecidedMatchFinishesFourSecondsOfTicksLaterAndIsOfferedForSaving) {
  put_fighter(0);
  put_fighter(1);
  battle_begins();
  run_ticks(10, {0, 1});
  decide_match();
  run_ticks(1, {0, 1});  // tick 9 ends at the first fighter of tick 10: decided at 9
  EXPECT_TRUE(state().decided);
  EXPECT_EQ(state().recording_data.decided, 9u);
  EXPECT_EQ(state().finish_countdown, 120u);  // 4 x 30 ticks
  EXPECT_TRUE(state().save_offered);
  // This leaves one tick of the countdown of 120, so the recording still runs until the next pass.
  run_ticks(119, {0, 1});
  EXPECT_TRUE(state().recording);
  run_ticks(1, {0, 1});
  EXPECT_FALSE(state().recording);
  ASSERT_TRUE(state().last_match_held);
  EXPECT_EQ(state().last_match.ticks, state().last_match.inputs.size());
  EXPECT_EQ(state().last_match.origin, "");
  EXPECT_TRUE(save_match_replay());
  EXPECT_TRUE(state().last_match_saved);
  EXPECT_TRUE(save_match_replay());  // saving twice writes once
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "replays"),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(replay_player_status().saved);
}

TEST_F(ReplayModuleTest, ANewBattleFinishesAnUndecidedMatchOnlyAfterFiveSecondsOfPlay) {
  struct Case {
    u64 ticks;
    bool kept;
  };
  // Five seconds are 5 x 30 = 150 ticks, and the cases lie one tick to either side.
  for (const Case& c : {Case{149, false}, Case{151, true}}) {
    SetUp();
    put_fighter(0);
    put_fighter(1);
    battle_begins();
    run_ticks(c.ticks, {0, 1});
    battle_begins();  // the next battle: the running recording is finished forced
    EXPECT_EQ(state().last_match_held, c.kept) << c.ticks;
    if (c.kept) {
      EXPECT_EQ(state().last_match.ticks, c.ticks);
      // With no decision in the game, the last tick is entered as the decided one, here 150 of
      // 151, and the winner stays -1.
      EXPECT_EQ(state().last_match.decided, c.ticks - 1);
      EXPECT_EQ(state().last_match.winner, -1);
    }
    EXPECT_TRUE(state().recording);
  }
}

TEST_F(ReplayModuleTest, ATrainingMatchIsNeverOfferedButStillAutosaved) {
  for (bool autosave : {false, true}) {
    SetUp();
    state().autosave = autosave;
    // Mode 8 is training. It must be set before the battle begins.
    rt.memory.store32(w::kModeWord, 8);
    put_fighter(0);
    put_fighter(1);
    battle_begins();
    run_ticks(5, {0, 1});
    decide_match();
    run_ticks(2, {0, 1});
    // The request is accepted while the match runs, but afterwards a training match is saved only
    // if autosave is on.
    EXPECT_TRUE(save_match_replay());  // asked during the match
    // More than the 120 ticks of the countdown, so the match is certainly finished.
    run_ticks(130, {0, 1});
    ASSERT_TRUE(state().last_match_held);
    EXPECT_FALSE(state().save_offered);
    EXPECT_EQ(state().last_match_saved, autosave);
    // Otherwise the second round would start with its match already decided.
    rt.memory.store32(w::kRuleFlags, 0);
  }
}

}  // namespace
}  // namespace talvok::replay_test
