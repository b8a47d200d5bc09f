// The battle's queries on hand-built guest RAM: pause, match decided, the rounds a match is
// played to and the final round, the viewer's actor poses.
#include "talvok/game_state/battle_queries.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/game_state/viewer_pose.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// The objects stand 0x10000 bytes apart, so the highest field written here, the rounds word at
// +11312, stays inside its own object.
constexpr u32 kFighters[4] = {0x09000000, 0x09010000, 0x09020000, 0x09030000};

// The switches, the rounds tracker and the four-actor mode live outside the guest memory and
// outlast a test. They are reset before each test and, as TearDown runs SetUp again, after it, so
// neither the order of tests nor an early failure changes a result.
struct Battle : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  void SetUp() override {
    live_switches().reset();
    reset_rounds_tracker();
    store_four_actor_mode(false);
  }
  void TearDown() override { SetUp(); }
  // A row of the slot table is 8 bytes: the in-use word, then the pointer to the object.
  void slot(u32 n, u32 in_use, u32 object) {
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, in_use);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, object);
  }
  void both_sides() {
    slot(0, 1, kFighters[0]);
    slot(1, 1, kFighters[1]);
  }
  void mode(u32 m) { memory.store32(TALVOK_GUEST_GAME_MODE_WORD, m); }
};

TEST_F(Battle, PauseAndMatchDecidedReadTheirWords) {
  EXPECT_FALSE(game_paused(memory));
  memory.store32(TALVOK_GUEST_PAUSE_WORD, 0x100);
  EXPECT_TRUE(game_paused(memory)) << "any non-zero pause word";
  EXPECT_FALSE(match_decided(memory));
  memory.store32(TALVOK_GUEST_MATCH_FLAGS, 0xF7);
  EXPECT_FALSE(match_decided(memory)) << "every bit but 0x8";
  memory.store32(TALVOK_GUEST_MATCH_FLAGS, 0x8);
  EXPECT_TRUE(match_decided(memory));
}

TEST_F(Battle, RoundsToWinComeFromTheOverrideOrTheModesThatUseTheSetting) {
  struct Case {
    int override_rounds;
    u32 mode;
    int expected;
  };
  // An override of -1 means none is set: modes 4 and 6 then take the setting, 3, while modes 8 and
  // 2 give 0. An override of 0 still counts as set, so mode 6 gives 0 rather than 3.
  const Case cases[] = {{-1, 4, 3}, {-1, 6, 3}, {-1, 8, 0}, {-1, 2, 0}, {0, 6, 0}, {5, 8, 5}, {2, 6, 2}};
  for (const Case& c : cases) {
    set_rounds_override(c.override_rounds);
    mode(c.mode);
    EXPECT_EQ(rounds_to_win_for_mode(memory, 3), c.expected) << c.override_rounds << " mode " << c.mode;
  }
}

TEST_F(Battle, NoFinalRoundWithoutATwoFighterBattle) {
  mode(6);
  // Both the tracker (2-2 of 3) and the fighter's own count would call this the final round, so
  // the first check can only fail for want of a second slot in use.
  rounds_tracker().match_rounds_to_win = 3;
  rounds_tracker().rounds_won = {2, 2};
  slot(0, 1, kFighters[0]);
  memory.store32(kFighters[0] + 11312, 1);
  EXPECT_FALSE(final_round_reached(memory, 3));
  slot(1, 1, kFighters[1]);
  EXPECT_TRUE(final_round_reached(memory, 3));
}

TEST_F(Battle, TheFinalRoundIsOneRoundShortOfTheTarget) {
  struct Case {
    int latched, override_rounds, setting;
    u32 mode;
    int host0, host1;
    bool expected;
  };
  // The target is the latched number if there is one, else the override or the mode's setting. The
  // round is final once either side's wins reach the target less one: with 3 latched, 1-1 is not
  // final but 0-2 is.
  const Case cases[] = {
      {3, -1, 0, 8, 1, 1, false},  // the latched target holds whatever the mode
      {3, -1, 0, 8, 0, 2, true},
      {0, -1, 3, 6, 2, 0, true},   // not latched yet: the setting in versus
      {0, -1, 3, 6, 1, 1, false},
      {0, 4, 3, 8, 3, 0, true},    // the override in any mode
      {0, 4, 3, 8, 2, 2, false},
      {0, -1, 1, 4, 0, 0, true},   // first to one: every round is the last
  };
  both_sides();
  for (const Case& c : cases) {
    rounds_tracker().match_rounds_to_win = c.latched;
    rounds_tracker().rounds_won = {c.host0, c.host1};
    set_rounds_override(c.override_rounds);
    mode(c.mode);
    EXPECT_EQ(final_round_reached(memory, c.setting), c.expected) << c.latched << " " << c.host0 << "-" << c.host1;
  }
}

TEST_F(Battle, WithoutATargetTheFightersOwnRoundCountsTell) {
  both_sides();
  mode(8);
  struct Case {
    u32 won0, won1;
    bool expected;
  };
  // Nothing is latched or overridden and mode 8 gives no target, so the words at +11312 decide.
  // Either fighter's count is enough: 1 and 8 make the round final, while 0, 9 and 0xFFFFFFFF do
  // not.
  const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 8, true}, {9, 0, false}, {0xFFFFFFFF, 0, false}};
  for (const Case& c : cases) {
    memory.store32(kFighters[0] + 11312, c.won0);
    memory.store32(kFighters[1] + 11312, c.won1);
    EXPECT_EQ(final_round_reached(memory, 0), c.expected) << c.won0 << " " << c.won1;
  }
  slot(1, 1, 0x09FFD3C0);  // its rounds word would cross the end of RAM
  memory.store32(kFighters[0] + 11312, 0);
  EXPECT_FALSE(final_round_reached(memory, 0));
}

TEST_F(Battle, ViewerPosesAreSidesOrInTheFourActorModeSlots) {
  for (u32 n = 0; n < 4; ++n) {
    slot(n, 1, kFighters[n]);
    // Each object gets its own x, 0, 10, 20 or 30, so the x of a pose tells which slot it was read
    // from.
    memory.store32(kFighters[n] + 1280, std::bit_cast<u32>(10.0f * n));
    memory.store32(kFighters[n] + 544, n == 0 ? 0 : 1);  // slot 0 has left the field for slot 2
  }
  // Facing is a 16-bit turn: 0x4000 / 0x10000 * 360 is 90 degrees and 0xC000 is 270. Slots 1 and 3
  // are both in play, and side 1 takes slot 1, its own.
  memory.store32(kFighters[1] + 1328, 0xC000);
  memory.store32(kFighters[2] + 1328, 0x4000);
  ViewerPose pose;
  ASSERT_TRUE(viewer_actor_pose(memory, 0, pose));
  EXPECT_EQ(pose.x, 20.0f) << "side 0 plays through its tag partner";
  EXPECT_NEAR(pose.degrees, 90.0f, 1e-4);
  ASSERT_TRUE(viewer_actor_pose(memory, 1, pose));
  EXPECT_NEAR(pose.degrees, 270.0f, 1e-4);
  EXPECT_FALSE(viewer_actor_pose(memory, 2, pose));
  EXPECT_FALSE(viewer_actor_pose(memory, -1, pose));

  // In this mode the number picks the slot directly, so 0 gives slot 0 although its +544 word is
  // 0, and 3 becomes valid.
  store_four_actor_mode(true);
  ASSERT_TRUE(viewer_actor_pose(memory, 0, pose));
  EXPECT_EQ(pose.x, 0.0f) << "a row is a slot";
  ASSERT_TRUE(viewer_actor_pose(memory, 3, pose));
  EXPECT_EQ(pose.x, 30.0f);
  EXPECT_FALSE(viewer_actor_pose(memory, 4, pose));
  memory.store32(kFighters[3] + 1284, std::bit_cast<u32>(NAN));
  EXPECT_FALSE(viewer_actor_pose(memory, 3, pose));
}

}  // namespace
}  // namespace talvok
