// The position reset on hand-built fighters: start-pose capture, requests in and out of a
// training battle, which copies are rewritten, holds, and the model viewer's placement.
#include "talvok/training/position_reset.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "fighter_objects.h"
#include "kelprun/guest_memory.h"
#include "talvok/game_state/viewer_pose.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

// Scratch guest addresses, well apart from each other. Tests store them in a fighter's pointer
// words, and the reset reaches the matrices through those words.
constexpr u32 kModel = 0x09100000;
constexpr u32 kCopies = 0x09200000;

// The captured poses, the hold, the slot mask and the four-actor flag live outside the fixture, so
// they are cleared on both sides of a test. A mask or hold left behind would change what the next
// test sees. Guest memory is new for each test.
struct Reset : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  void SetUp() override {
    reset_position_reset();
    set_four_actor_mode(false);
    // Mode 8 is the training battle; a request made in mode 4 is refused.
    memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
    // Slot 0 starts at x 10 facing 0x4000, slot 1 at x 20 facing 0x8000. The facings must not be
    // 0, because a fighter with facing 0 gets no start pose.
    for (u32 n = 0; n < 2; ++n) fighter(n, 10.0f * (n + 1), 0x4000 * (n + 1));
  }
  void TearDown() override {
    reset_position_reset();
    set_four_actor_mode(false);
  }
  // A slot table entry is 8 bytes: the in-use word, then the fighter's address. The position is
  // three floats at +1280 and the facing a word at +1328, where 0x10000 would be a full turn.
  void fighter(u32 slot, float x, u32 facing) {
    const u32 f = kFighters[slot];
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
    memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, f);
    memory.store32(f + 544, 1);
    position(f + 1280, x, 0, 5);
    memory.store32(f + 1328, facing);
  }
  void position(u32 at, float x, float y, float z) {
    memory.store32(at, std::bit_cast<u32>(x));
    memory.store32(at + 4, std::bit_cast<u32>(y));
    memory.store32(at + 8, std::bit_cast<u32>(z));
  }
  float f(u32 at) const { return std::bit_cast<float>(memory.load32(at)); }
  std::string apply(kelprun::u64 frame) {
    ::testing::internal::CaptureStdout();
    apply_training_position_reset(memory, frame);
    return ::testing::internal::GetCapturedStdout();
  }
  // Drops the boolean answer and keeps only the log, so tests that need the request accepted call
  // the function directly.
  std::string request() {
    ::testing::internal::CaptureStdout();
    request_training_position_reset(memory);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Reset, PosesAreCapturedOnceANewFighterHasAFacing) {
  memory.store32(kFighters[1] + 1328, 0);
  capture_start_poses(memory);
  EXPECT_EQ(position_reset().poses[0].fighter, kFighters[0]);
  EXPECT_EQ(position_reset().poses[0].x, 10.0f);
  EXPECT_EQ(position_reset().poses[1].fighter, 0u) << "facing still 0";
  // Moves the fighter after its capture: a second capture must not replace the start pose with
  // where the fighter is now.
  memory.store32(kFighters[0] + 1280, std::bit_cast<u32>(99.0f));
  memory.store32(kFighters[1] + 1328, 0x8000);
  capture_start_poses(memory);
  EXPECT_EQ(position_reset().poses[0].x, 10.0f) << "the same fighter keeps its first pose";
  EXPECT_EQ(position_reset().poses[1].facing, 0x8000u);
  // Clears only slot 1's in-use word. The fighter's address stays in the table, so the pose has to
  // be dropped on the in-use word alone.
  memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8, 0);
  capture_start_poses(memory);
  EXPECT_EQ(position_reset().poses[1].fighter, 0u) << "a slot out of use clears its pose";
}

TEST_F(Reset, RequestsOutsideATrainingBattleLogAndDoNothing) {
  EXPECT_EQ(request(), "[training] position reset: not in a battle, nothing done\n") << "no poses yet";
  capture_start_poses(memory);
  // With poses captured the battle check passes, and the refusal now comes from the mode.
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 4);
  EXPECT_EQ(request(), "[training] position reset: this is not a training battle (mode 4), nothing done\n");
  EXPECT_FALSE(position_reset().requested);
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 8);
  EXPECT_TRUE(request_training_position_reset(memory));
  EXPECT_TRUE(position_reset().requested);
}

TEST_F(Reset, OnlyCopiesHoldingExactlyTheOldPositionAreRewritten) {
  const u32 a = kFighters[0];
  // The reset follows two pointers here: +88 to the body model, whose position is at +272, and
  // +5288 to the block of matrix copies.
  memory.store32(a + 88, kModel);
  memory.store32(a + 5288, kCopies);
  capture_start_poses(memory);
  position(a + 1280, 3, 1, 2);  // the fighter moved
  position(a + 1452, 3, 1, 2);
  // One differing coordinate is enough to leave a copy alone. The model's 2.0001 below shows that
  // the comparison is exact, with no tolerance.
  position(a + 1464, 3, 1, 2.5f);      // not the old position: left alone
  position(kModel + 272, 3, 1, 2.0001f);  // the model's matrix likewise
  // The copies are matrices 64 bytes apart with the position 48 bytes in, so kCopies - 16 is the
  // position of the matrix just before kCopies.
  position(kCopies + 48, 3, 1, 2);
  position(kCopies - 16, 3, 1, 2);
  memory.store32(a + 5696, std::bit_cast<u32>(1.0f));
  memory.store32(a + 3268, 1);
  memory.store32(a + 3340, 7);
  memory.store32(a + 1328, 0x1234);
  ASSERT_TRUE(request_training_position_reset(memory));
  // Slot 1 never moved, yet the message names both targets because the default mask covers both
  // slots.
  EXPECT_EQ(apply(77),
            "[training] frame 77: both fighters put back where the battle started them, to (10.000, 0.000, 5.000) "
            "and (20.000, 0.000, 5.000)\n");
  EXPECT_EQ(f(a + 1280), 10.0f);
  EXPECT_EQ(f(a + 1452), 10.0f);
  EXPECT_EQ(f(a + 1464), 3.0f);
  EXPECT_EQ(f(kModel + 272), 3.0f);
  EXPECT_EQ(f(kCopies + 48), 10.0f);
  EXPECT_EQ(f(kCopies - 16), 10.0f);
  EXPECT_EQ(f(a + 1292), 10.0f) << "the second position is always written";
  // The accumulator is shifted by the move, not set to the target: 1 + (10 - 3) = 8 for x, and 0 +
  // (5 - 2) = 3 for z two words on.
  EXPECT_EQ(f(a + 5696), 8.0f) << "the accumulator takes the change";
  EXPECT_EQ(f(a + 5704), 3.0f);
  EXPECT_EQ(memory.load32(a + 1328), 0x4000u);
  EXPECT_EQ(memory.load32(a + 3268), 0u);
  EXPECT_EQ(memory.load32(a + 3340), 100u);
  // The copies outside the object get the rotation of the start facing (a quarter turn).
  EXPECT_NEAR(f(kCopies + 48 - 48), 0.0f, 1e-6);
  // For 0x4000 the cosine cells become 0 and the sine cells -1 and 1. They are compared with a
  // tolerance because a float quarter turn does not give an exact 0; the vertical axis cell is
  // exactly 1.
  EXPECT_NEAR(f(kCopies + 48 - 40), -1.0f, 1e-6);
  EXPECT_EQ(f(kCopies + 48 - 28), 1.0f);
  EXPECT_NEAR(f(kCopies + 48 - 16), 1.0f, 1e-6);
  EXPECT_EQ(memory.load32(kModel + 272 - 48), 0u) << "no rotation where the position was not rewritten";
  EXPECT_EQ(apply(78), "") << "a request is applied once";
}

// The game takes the fighter's position from its body model's root every frame: the body
// model's matrix (the instance at +88) moves with the fighter and turns to the start facing;
// the first entry of the model table at +40 is not the body and is left alone.
TEST_F(Reset, TheBodyModelsMatrixIsPutBackWithTheFighter) {
  constexpr u32 kTableModel = 0x09180000;
  const u32 a = kFighters[0];
  memory.store32(a + 88, kModel);
  memory.store32(a + 40, kTableModel);
  capture_start_poses(memory);
  position(a + 1280, 3, 1, 2);
  position(kModel + 272, 3, 1, 2);
  // This model holds the exact old position too, so a match alone would have it rewritten. It
  // stays because the reset does not take its address from +40.
  position(kTableModel + 272, 3, 1, 2);
  ASSERT_TRUE(request_training_position_reset(memory));
  apply(5);
  EXPECT_EQ(f(kModel + 272), 10.0f);
  EXPECT_EQ(f(kModel + 276), 0.0f);
  EXPECT_EQ(f(kModel + 280), 5.0f);
  EXPECT_NEAR(f(kModel + 272 - 40), -1.0f, 1e-6) << "the start facing's rotation (a quarter turn)";
  EXPECT_NEAR(f(kModel + 272 - 16), 1.0f, 1e-6);
  EXPECT_EQ(f(kTableModel + 272), 3.0f);
  EXPECT_EQ(memory.load32(kTableModel + 272 - 40), 0u);
}

TEST_F(Reset, AHeldResetRepeatsButLogsAndClearsTheAttackOnlyFirst) {
  // The hold counts the first application as well: frames 1, 2 and 3 are rewritten and frame 4 is
  // not.
  position_reset().hold = 3;
  capture_start_poses(memory);
  ASSERT_TRUE(request_training_position_reset(memory));
  EXPECT_NE(apply(1), "");
  for (kelprun::u64 frame = 2; frame <= 3; ++frame) {
    // Displaces the fighter again, as the game's own movement would, so that the held frame has
    // something to undo.
    memory.store32(kFighters[1] + 1280, std::bit_cast<u32>(50.0f));
    memory.store32(kFighters[1] + 3268, 2);
    EXPECT_EQ(apply(frame), "");
    EXPECT_EQ(f(kFighters[1] + 1280), 20.0f) << frame;
    EXPECT_EQ(memory.load32(kFighters[1] + 3268), 2u) << frame;
  }
  memory.store32(kFighters[1] + 1280, std::bit_cast<u32>(50.0f));
  apply(4);
  EXPECT_EQ(f(kFighters[1] + 1280), 50.0f) << "three frames in all";
}

TEST_F(Reset, TheViewerPlacesOneActorWithAFacingReducedModuloATurn) {
  capture_start_poses(memory);
  struct Case {
    float degrees;
    bool accepted;
    u32 facing;
  };
  // Degrees are reduced to one turn of 0x10000: 450 becomes 90, or 0x4000, and -90 becomes 270, or
  // 0xC000. At 1e30 neighbouring floats lie far more than a turn apart, so only its acceptance is
  // checked. NaN and infinity are refused.
  const Case cases[] = {{90, true, 0x4000},  {450, true, 0x4000},  {-90, true, 0xC000},
                        {1e30f, true, 0},    {std::numeric_limits<float>::quiet_NaN(), false, 0},
                        {std::numeric_limits<float>::infinity(), false, 0}};
  for (const Case& c : cases) {
    // Ends the previous case's request. Placing an actor while a reset is pending adds its bit to
    // the mask instead of replacing the mask.
    position_reset().requested = false;
    EXPECT_EQ(place_actor(memory, 1, {1, 2, 3}, c.degrees, false), c.accepted) << c.degrees;
    if (!c.accepted) continue;
    if (c.degrees != 1e30f) {
      EXPECT_EQ(position_reset().poses[1].facing, c.facing) << c.degrees;
    }
    EXPECT_EQ(position_reset().slot_mask, 2u) << "that one slot";
  }
  position_reset().requested = false;
  EXPECT_FALSE(place_actor(memory, 1, {1, 2, 3}, std::numeric_limits<float>::quiet_NaN(), false));
  EXPECT_FALSE(position_reset().requested) << "a refused facing requests nothing";
  ASSERT_TRUE(place_actor(memory, 1, {1, 2, 3}, 90, false));
  apply(5);
  EXPECT_EQ(f(kFighters[1] + 1280), 1.0f);
  EXPECT_EQ(f(kFighters[0] + 1280), 10.0f);
  EXPECT_EQ(position_reset().slot_mask, 3u) << "back to the default";
  EXPECT_FALSE(place_actor(memory, 2, {0, 0, 0}, 0, false)) << "two rows outside the four-actor mode";
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 6);
  EXPECT_FALSE(place_actor(memory, 0, {0, 0, 0}, 0, false)) << "not a training battle";
}

TEST_F(Reset, TheFourActorModeResetsSlotsAndWidensTheMask) {
  fighter(2, 30, 0x4000);
  fighter(3, 40, 0x4000);
  set_four_actor_mode(true);
  EXPECT_TRUE(four_actor_mode());
  // One mask bit per slot: 15 covers slots 0 to 3, and 3 covers the first two.
  EXPECT_EQ(position_reset().slot_mask, 15u);
  memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 2);  // the viewer's actor battle is no training
  capture_start_poses(memory);
  // The last argument lifts the training-mode requirement: the same placement is refused with
  // false and accepted with true.
  EXPECT_FALSE(place_actor(memory, 3, {7, 0, 0}, 0, false));
  ASSERT_TRUE(place_actor(memory, 3, {7, 0, 0}, 0, true));
  EXPECT_TRUE(place_actor(memory, 2, {6, 0, 0}, 0, true));
  // Slot 3 gives bit 8 and slot 2 adds bit 4, so both placements are carried out by the single
  // apply below.
  EXPECT_EQ(position_reset().slot_mask, 12u) << "a running reset keeps its bits";
  apply(1);
  EXPECT_EQ(f(kFighters[3] + 1280), 7.0f);
  EXPECT_EQ(f(kFighters[2] + 1280), 6.0f);
  EXPECT_EQ(position_reset().slot_mask, 15u);
  set_four_actor_mode(false);
  EXPECT_EQ(position_reset().slot_mask, 3u);
}

}  // namespace
}  // namespace talvok
