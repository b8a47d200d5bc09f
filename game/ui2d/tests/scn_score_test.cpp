// The game record: chain bonuses and their slots, the score's clamp, the round reset, the
// counter of the scripts and the background tweens; the sound ids they queue.
#include <gtest/gtest.h>

#include <climits>

#include "scn_guest.h"

namespace scn_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// The four recent bonuses fill bytes 32 to 48, right before the levels. The active marks are
// tested as single bytes, hence the 0xFF masks below.
constexpr u32 kGameFlags = 0, kRound = 4, kScore = 16, kKills = 20, kChain = 24, kSlot = 28, kRecent = 32,
              kGameLevels = 48, kScriptWord = 56, kGameOffset = 60, kOffsetActive = 72, kTiltAt = 112,
              kTiltActive = 116, kGameSpin = 140, kSpeedActive = 148, kGameSpeed = 152;

TEST(ScnChainBonus, PointsDoubleToSixThousandFourHundredAndSlotsTurnRound) {
  ScnGuest g;
  const u32 game = g.game();
  struct Step {
    int32_t points, slot_written;
  };
  // The points are 100 doubled once for each link of the chain, which stops at 6: 100 * 64 = 6400.
  // There are four slots, so the fifth bonus goes back to slot 0 and replaces the 100 with 1600.
  const Step steps[] = {{100, 0}, {200, 1}, {400, 2}, {800, 3}, {1600, 0}, {3200, 1}, {6400, 2}, {6400, 3}, {6400, 0}};
  int32_t score = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.points);
    // Cleared on each round so that only the bit of this bonus is left, from 0x8 for slot 0 up to
    // 0x40 for slot 3.
    g.set(game + kGameFlags, 0);
    g.call(symbols::sym_ScnChainBonus, {0});
    score += s.points;
    EXPECT_EQ(g.sword(game + kScore), score);
    EXPECT_EQ(g.sword(game + kRecent + 4 * s.slot_written), s.points);
    EXPECT_EQ(g.word(game + kGameFlags), 0x8u << s.slot_written);
    EXPECT_EQ(g.sword(game + kSlot), (s.slot_written + 1) % 4);
  }
  EXPECT_EQ(g.sword(game + kChain), 6);
  EXPECT_EQ(g.pending_sounds(), (std::vector<int32_t>{5390, 1}));

  // A round reset starts the chain again and keeps the score.
  g.call(symbols::sym_ScnRoundReset);
  // The 100 must land in slot 0, although slot 1 was next, so the reset takes back the slot as
  // well as the chain.
  g.call(symbols::sym_ScnChainBonus, {0});
  EXPECT_EQ(g.sword(game + kScore), score + 100);
  EXPECT_EQ(g.sword(game + kRecent), 100);
}

TEST(ScnAddScore, ScoreStaysWithinZeroAndNineMillions) {
  struct Case {
    int32_t start, add, want;
  };
  // 9999999 + INT_MAX does not fit in 32 signed bits. A sum that wrapped would turn negative and
  // clamp to 0, while the row wants the upper limit.
  const Case cases[] = {
      {9999990, 100, 9999999}, {50, -100, 0},        {0, 9999999, 9999999},
      {9999999, INT_MAX, 9999999}, {5, INT_MIN, 0},  {1234, 4321, 5555},
  };
  ScnGuest g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    g.set(g.game() + kScore, static_cast<u32>(c.start));
    g.call(symbols::sym_ScnAddScore, {static_cast<u32>(c.add)});
    EXPECT_EQ(g.sword(g.game() + kScore), c.want);
  }
}

TEST(ScnRoundReset, ClearsRoundStateKeepsScoreAndTakesThePlayersLevels) {
  ScnGuest g;
  const u32 game = g.game();
  // With every bit set, the result shows which ones the reset takes: 0xFFFFFE01 lacks 0x1FE, bits
  // 1 to 8. Among them are the four bonus bits and 0x100, which setting the script word raises.
  g.set(game + kGameFlags, 0xFFFFFFFFu);
  for (const u32 at : {kRound, kKills, kChain, kSlot, kScriptWord}) g.set(game + at, 3);
  g.set(game + kScore, 777);
  g.set(game + kOffsetActive, 1);
  g.set(game + kTiltActive, 1);
  g.set(game + kSpeedActive, 1);
  g.call(symbols::sym_ScnRoundReset);  // no player yet: the levels stay
  EXPECT_EQ(g.word(game + kGameFlags), 0xFFFFFE01u);
  for (const u32 at : {kRound, kKills, kChain, kSlot, kScriptWord}) EXPECT_EQ(g.word(game + at), 0u) << at;
  EXPECT_EQ(g.word(game + kScore), 777u);
  EXPECT_EQ(g.word(game + kOffsetActive) & 0xFF, 0u);
  EXPECT_EQ(g.word(game + kTiltActive) & 0xFF, 0u);
  EXPECT_EQ(g.word(game + kSpeedActive) & 0xFF, 0u);

  const u32 player = g.create_player(g.parts(1));
  g.set(player + 412, 1);
  g.set(player + 416, 0);
  g.call(symbols::sym_ScnRoundReset);
  EXPECT_EQ(g.word(game + kGameLevels), 1u);
  EXPECT_EQ(g.word(game + kGameLevels + 4), 0u);
}

TEST(ScnGame, ScriptWordCounterAndCreation) {
  ScnGuest g;
  EXPECT_EQ(g.call(symbols::sym_ScnGameCreate), g.game()) << "a second creation gives the same record";
  g.call(symbols::sym_ScnSetScriptWord, {42});
  EXPECT_EQ(g.word(g.game() + kScriptWord), 42u);
  EXPECT_EQ(g.word(g.game() + kGameFlags), 0x100u);
  // The counter cycles through 101 values, 0 to 100; the first call gives 1, so 0 comes only with
  // the wrap.
  for (u32 n = 1; n <= 100; ++n) ASSERT_EQ(g.call(symbols::sym_ScnCounterNext), n);
  EXPECT_EQ(g.call(symbols::sym_ScnCounterNext), 0u) << "101 wraps to 0";
  EXPECT_EQ(g.call(symbols::sym_ScnCounterNext), 1u);

  // Taken before the player exists, so a drop of exactly 3 also proves that whatever the player
  // took is given back.
  const u32 used = g.call(symbols::sym_ui2d_heap_used);
  g.create_player(0);
  g.call(symbols::sym_ScnGameDestroy);
  EXPECT_EQ(g.call(symbols::sym_ui2d_heap_used), used - 3) << "game, actors and items freed with the player";
  EXPECT_EQ(g.game(), 0u);
  EXPECT_EQ(g.player(), 0u);
}

TEST(ScnBackgroundStep, TweensRunTheirFramesAndTheSpinAddsItsSpeed) {
  ScnGuest g;
  const u32 game = g.game();
  // Offset from (0, 0, 0) to (4, -2, 1) over 4 frames, linear (ease 0).
  g.op(kOffsetTween, {1, 0, 0, 0, bits(4.0f), bits(-2.0f), bits(1.0f), 4, 0});
  // Tilt from 0 to 90 degrees over 2 frames; spin speed from 1 to 3 over 2 frames.
  g.op(kTilt, {bits(0.0f), bits(90.0f), 2, 0});
  g.op(kSpinSpeed, {bits(1.0f), bits(3.0f), 2, 0});
  EXPECT_EQ(g.real(game + kGameSpeed), 1.0f) << "the speed takes the start at once";
  struct Frame {
    float offset_x, tilt, speed, spin;
    bool offset_on, tilt_on;
  };
  // The speed moves before it is added to the spin: 2, then 2 + 3 = 5, then 3 more on each frame
  // after its tween has ended. The tilt rows fit a full turn of 65535 units: 45 degrees is
  // 8191.875, cut to 8191, and 90 degrees is 16383.75, cut to 16383.
  const Frame frames[] = {
      {1.0f, 8191.0f, 2.0f, 2.0f, true, true},
      {2.0f, 16383.0f, 3.0f, 5.0f, true, false},
      {3.0f, 16383.0f, 3.0f, 8.0f, true, false},
      {4.0f, 16383.0f, 3.0f, 11.0f, false, false},
  };
  for (const Frame& f : frames) {
    g.call(symbols::sym_ScnBackgroundStep);
    EXPECT_FLOAT_EQ(g.real(game + kGameOffset), f.offset_x);
    // y runs to -2 while x runs to 4, so it is -x/2 on each linear frame.
    EXPECT_FLOAT_EQ(g.real(game + kGameOffset + 4), -f.offset_x / 2);
    EXPECT_EQ(g.real(game + kTiltAt), f.tilt) << "16-bit units, truncated";
    EXPECT_FLOAT_EQ(g.real(game + kGameSpeed), f.speed);
    EXPECT_FLOAT_EQ(g.real(game + kGameSpin), f.spin);
    EXPECT_EQ((g.word(game + kOffsetActive) & 0xFF) != 0, f.offset_on);
    EXPECT_EQ((g.word(game + kTiltActive) & 0xFF) != 0, f.tilt_on);
  }
}

TEST(SndQueueId, KeepsEachIdOnceInEightEntries) {
  ScnGuest g;
  g.call(symbols::sym_SndQueueId, {1, 0x1509});
  g.call(symbols::sym_SndQueueId, {1, 0x1509});
  // A first argument of 0, the id 143 * 256 and a negative id each leave the list as it was.
  g.call(symbols::sym_SndQueueId, {0, 0x1600});
  g.call(symbols::sym_SndQueueId, {1, 143 * 256});
  g.call(symbols::sym_SndQueueId, {1, static_cast<u32>(-5)});
  EXPECT_EQ(g.pending_sounds(), (std::vector<int32_t>{0x1509}));
  // One entry is there already, so seven of these nine fit; 0x108 and 0x109 are dropped and push
  // no earlier id out.
  for (u32 id = 1; id <= 9; ++id) g.call(symbols::sym_SndQueueId, {1, 0x100 + id});
  const std::vector<int32_t> want = {0x1509, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107};
  EXPECT_EQ(g.pending_sounds(), want) << "a full list drops the id";
}

}  // namespace
}  // namespace scn_test
