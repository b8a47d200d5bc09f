// The rounds tracker after guest calls with scripted counter words: the game's count held at 1
// until the host count reaches the target, new fighters, targets latched at 0, the override,
// and rollback re-runs that log nothing.
#include "talvok/training/rounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_objects.h"
#include "kelprun/guest_memory.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// The battle state keeps its per-side words from +184 on, 64 bytes a side. The count stands at the
// start of a side's block and again 8 bytes further.
constexpr u32 kSide1Words = TALVOK_GUEST_BATTLE_STATE + 184 + 64;

struct Rounds : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  bool rerun = false;
  void SetUp() override {
    reset_rounds_tracker();
    live_switches().reset();
    reset_host_feature_hooks();
    reset_gpu_state();
    // The hook reads the fixture's flag through this, so a test can switch re-running on midway.
    // TearDown has to remove the hook before the fixture is gone.
    host_feature_hooks().rollback_resimulating = [this] { return rerun; };
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
    // Slots 0 and 2 belong to side 0, and slots 1 and 3 to side 1.
    for (u32 n = 0; n < 4; ++n) seat(n, kFighters[n]);
  }
  void TearDown() override {
    reset_rounds_tracker();
    live_switches().reset();
    reset_host_feature_hooks();
    reset_gpu_state();
  }
  void seat(u32 slot, u32 fighter) {
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, fighter);
  }
  u32 won(u32 slot) const { return memory.load32(kFighters[slot] + 11312); }
  // The game counts a round for side 1: its fighter's word and the battle state's two words.
  std::string game_counts(u32 side, u32 count) {
    memory.store32(kFighters[side] + 11312, count);
    memory.store32(TALVOK_GUEST_BATTLE_STATE + 184 + 64 * side, count);
    memory.store32(TALVOK_GUEST_BATTLE_STATE + 192 + 64 * side, count);
    return call();
  }
  std::string call() {
    ::testing::internal::CaptureStdout();
    rounds_after_call(memory);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Rounds, ATargetOfThreeHoldsTheGameAtOneUntilTheLastRound) {
  rounds_tracker().rounds_to_win = 3;
  gpu_state().frame_number = 10;
  // This call sets the starting point: later counts are measured against the 0 seen here.
  call();  // the fighters are seen: nothing won yet
  EXPECT_EQ(game_counts(1, 1), "[rounds] side 1 won a round: 1 of 3 (the game's count 1, frame 10)\n");
  EXPECT_EQ(won(1), 1u);
  EXPECT_EQ(call(), "") << "nothing changed since";
  // The game says 2, which would end its match, but only 2 of 3 rounds are won, so its words are
  // put back to 1. The next round then shows as another step from 1 to 2.
  EXPECT_EQ(game_counts(1, 2), "[rounds] side 1 won a round: 2 of 3 (the game's count 1, frame 10)\n");
  EXPECT_EQ(won(1), 1u) << "rewritten from 2 back to 1";
  EXPECT_EQ(memory.load32(kSide1Words), 1u);
  EXPECT_EQ(memory.load32(kSide1Words + 8), 1u);
  // The partner's 2 survives the call below because nothing is lowered once the target is reached.
  memory.store32(kFighters[3] + 11312, 2);
  EXPECT_EQ(game_counts(1, 2), "[rounds] side 1 won a round: 3 of 3 (the game's count 2, frame 10)\n");
  EXPECT_EQ(won(1), 2u) << "the game's own win ends the match";
  EXPECT_EQ(memory.load32(kFighters[3] + 11312), 2u);
  EXPECT_EQ(rounds_tracker().rounds_won, (std::array<int, 2>{0, 3}));
}

TEST_F(Rounds, TheTagPartnerAndTheBattleStateAreLoweredOnlyWhereAbove) {
  rounds_tracker().rounds_to_win = 3;
  call();
  game_counts(0, 1);
  memory.store32(kFighters[2] + 11312, 0);
  memory.store32(TALVOK_GUEST_BATTLE_STATE + 192, 0);
  game_counts(0, 2);
  memory.store32(TALVOK_GUEST_BATTLE_STATE + 192, 0);
  EXPECT_EQ(won(0), 1u);
  // Lowering takes a word down to 1 and never raises one: the partner's 0 is not lifted to match.
  EXPECT_EQ(won(2), 0u) << "a partner's lower count stays";
  EXPECT_EQ(memory.load32(TALVOK_GUEST_BATTLE_STATE + 184), 1u);
}

TEST_F(Rounds, TargetsAndTheirSources) {
  struct Case {
    const char* name;
    // An override of -1 leaves the choice to the setting. Any other value replaces it, and 0 then
    // means no target even with a setting of 3.
    int setting, override_rounds;
    u32 mode;
    std::vector<u32> counts;  // side 0's successive game counts
    std::vector<u32> after;   // the fighter's word after each call
  };
  const Case cases[] = {
      {"target 1 is reached at the first round; the game's word is only lowered", 1, -1, 6, {1, 2}, {1, 2}},
      {"training latches 0: counters alone", 3, -1, 8, {1, 2}, {1, 2}},
      {"override 5 in any mode", 0, 5, 8, {1, 2, 2, 2, 2}, {1, 1, 1, 1, 2}},
      {"override 0 is no target", 3, 0, 6, {1, 2}, {1, 2}},
      {"arcade uses the setting", 2, -1, 4, {1, 2}, {1, 2}},
  };
  for (const Case& c : cases) {
    // Run again for each case so that no latched target or count carries over.
    SetUp();
    // SetUp does not touch the fighters' counters, and they must be 0 before the first call takes
    // its starting point.
    for (const u32 fighter : kFighters) memory.store32(fighter + 11312, 0);
    rounds_tracker().rounds_to_win = c.setting;
    set_rounds_override(c.override_rounds);
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, c.mode);
    call();
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      game_counts(0, c.counts[i]);
      EXPECT_EQ(won(0), c.after[i]) << c.name << " round " << i;
    }
    if (c.setting == 1) {
      EXPECT_EQ(rounds_tracker().game_round_counts[0], 2) << "taken as the game's win";
    }
  }
}

TEST_F(Rounds, ANewFighterStartsTheSideOverAndClearsTheTarget) {
  rounds_tracker().rounds_to_win = 3;
  call();
  game_counts(0, 1);
  game_counts(0, 2);
  ASSERT_EQ(rounds_tracker().rounds_won[0], 2);
  ASSERT_EQ(rounds_tracker().match_rounds_to_win, 3);
  constexpr u32 kNewFighter = 0x09400000;
  memory.store32(kNewFighter + 11312, 0);
  // Only the address in the slot changes. That is enough for the tracker to drop side 0's count
  // and the latched target, silently.
  seat(0, kNewFighter);
  EXPECT_EQ(call(), "");
  EXPECT_EQ(rounds_tracker().rounds_won[0], 0);
  EXPECT_EQ(rounds_tracker().match_rounds_to_win, 0);
  EXPECT_EQ(rounds_tracker().fighter_records[0], kNewFighter);
}

TEST_F(Rounds, AMatchUnderWayIsNotTakenOver) {
  call();  // no target: nothing is seen
  // Puts the tracker in the middle of a match that began without a target. The setting that
  // arrives afterwards must not latch, so the game's counts pass unchanged and unlogged.
  rounds_tracker().rounds_won = {1, 0};
  rounds_tracker().fighter_records = {kFighters[0], kFighters[1]};
  rounds_tracker().game_round_counts = {1, 0};
  rounds_tracker().rounds_to_win = 3;
  memory.store32(kFighters[0] + 11312, 1);
  EXPECT_EQ(game_counts(1, 1), "");
  EXPECT_EQ(won(1), 1u);
  EXPECT_EQ(rounds_tracker().match_rounds_to_win, 0);
}

TEST_F(Rounds, ACounterThatGoesBackOrPastEightStartsOver) {
  rounds_tracker().rounds_to_win = 3;
  call();
  game_counts(1, 1);
  // A falling count cannot be a round won, so the side goes back to 0 and the target is released.
  game_counts(1, 0);
  EXPECT_EQ(rounds_tracker().rounds_won[1], 0);
  EXPECT_EQ(rounds_tracker().match_rounds_to_win, 0);
  game_counts(1, 9);
  // The tracker's own count stops at 8 while the game's word keeps its 9.
  EXPECT_EQ(rounds_tracker().rounds_won[1], 8);
  EXPECT_EQ(won(1), 9u) << "not rewritten";
}

TEST_F(Rounds, ARollbackReRunCountsButLogsNothing) {
  rounds_tracker().rounds_to_win = 3;
  call();
  // The flag silences the log alone. Counting and the rewrite to 1 must still happen, or a re-run
  // would leave different state from the first run.
  rerun = true;
  EXPECT_EQ(game_counts(1, 1), "");
  EXPECT_EQ(game_counts(1, 2), "");
  EXPECT_EQ(won(1), 1u);
  EXPECT_EQ(rounds_tracker().rounds_won[1], 2);
}

TEST_F(Rounds, NothingIsReadWithoutATarget) {
  memory.store32(kFighters[0] + 11312, 2);
  call();
  EXPECT_EQ(rounds_tracker().fighter_records[0], 0u);
  // An explicit 0 is no target either, so the fighters are still not looked at.
  set_rounds_override(0);
  call();
  EXPECT_EQ(rounds_tracker().fighter_records[0], 0u);
}

}  // namespace
}  // namespace talvok
