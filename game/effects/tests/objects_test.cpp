// The effect objects' shared rules, the screen tint and the ring band, called one at a time on
// the recompiled code: states, fades and eased values frame by frame, messages and kills, the
// pools, and the vertices each draw leaves in the display list, against the rules' values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "objects_fixture.h"
#include "objects_fuzz_run.h"

namespace {

using namespace effect_test;

// Pool numbers for sym_eft_objects_pool_free. An idle system reports 8 free tints and 16 free ring
// bands.
constexpr u32 kPoolTint = 1, kPoolRingBand = 2;
// EftTint and EftRingBand words.
constexpr u32 kTintState = 4, kTintAlpha = 88, kTintRecorded = 16, kTintEndAtOnce = 20;
// Byte offsets within a band. The draw repeat has no name of its own: it is the word just before
// the segments, at 172, and the draw test reaches it as kBandSegments - 4.
constexpr u32 kBandState = 8, kBandShape = 16, kBandStrength = 160, kBandFrames = 156, kBandSegments = 176;

// ---- the shared rules ----

struct EndRow {
  const char* what;
  u32 flags;
  i32 state;
  bool owner;
  u32 action_flags;
  // The answer is 0 to carry on, 1 to start the fade, 2 to end at once and 3 when the object is
  // already ending. flags_after is the flag word with the request that was taken removed.
  u32 answer, flags_after;
};

TEST_F(EffectObjectsTest, EndChecksTakeTheirRequestsInOrder) {
  // The second row carries both requests: 0x40000 is looked at first and cleared, and 0x20000
  // stays behind untaken. A fade asked for in state 0 turns into an immediate end, since nothing
  // is showing yet that could fade.
  const EndRow rows[] = {
      {"end now", 0x40000, 1, false, 0, 2, 0},
      {"end now before the ending states", 0x60000, 240, false, 0, 2, 0x20000},
      {"already ending keeps the fade request", 0x20000, 241, false, 0, 3, 0x20000},
      {"owner left its action while running", 0x100, 1, true, 0, 1, 0},
      {"owner left its action in the delay", 0x100, 0, true, 0, 2, 0},
      {"owner still in action (0x2000)", 0x100, 1, true, 0x2000, 0, 0x100},
      {"owner keeps effects (0x1000000)", 0x100, 1, true, 0x1000000, 0, 0x100},
      {"no owner: the owner rule is skipped", 0x100, 1, false, 0, 0, 0x100},
      {"fade request while running", 0x20000, 1, false, 0, 1, 0},
      {"fade request in the delay ends at once", 0x20000, 0, false, 0, 2, 0},
      {"nothing asked", 0x3F, 1, true, 0, 0, 0x3F},
  };
  for (const EndRow& r : rows) {
    poke(owner_ + kOwnerStatus + 4, r.action_flags);
    // The call returns the address of two words, the answer and then the flags left over.
    const u32 out =
        call(symbols::sym_eft_objects_end_check, {r.owner ? owner_ : 0, r.flags, static_cast<u32>(r.state)});
    EXPECT_EQ(word(out), r.answer) << r.what;
    EXPECT_EQ(word(out + 4), r.flags_after) << r.what;
  }
}

struct RuleRow {
  const char* what;
  u32 flags;
  bool owner;
  u32 battle, round, run_word, action_flags;
  // Counts poked into the owner's record; the rows use any value above 0 as stopped or in
  // hit-stop.
  i32 stop, hit_stop;
  i32 pause;
  // The two answers are separate: an object can be held yet still drawn, as in the 0x4000 and
  // game-paused rows, or hidden yet still running, as when its owner is not shown.
  u32 hidden, paused;
};

TEST_F(EffectObjectsTest, HidingAndHoldingFollowTheOwnerAndTheBattle) {
  // Some rows only make sense in pairs. 0x1000 lets an object run through the battle's 0x400 stop,
  // but 0x3000, which adds 0x2000, is held again once the owner's action flags carry 0x2000000.
  // Likewise 0x400 ignores the battle hold until the owner is in hit-stop.
  const RuleRow rows[] = {
      {"nothing holds", 0, true, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"owner not shown", 0, true, 0, 0x1000000, 0, 0, 0, 0, 0, 1, 0},
      {"owner not shown, 0x8000 keeps it drawn", 0x8000, true, 0, 0x1000000, 0, 0, 0, 0, 0, 0, 0},
      {"battle hold, owner does not run on", 0, true, 0x800000, 0, 0, 0, 0, 0, 0, 1, 1},
      {"battle hold, owner runs on", 0, true, 0x800000, 0, 0x1000000, 0, 0, 0, 0, 0, 0},
      {"battle hold without an owner", 0, false, 0x800000, 0, 0, 0, 0, 0, 0, 1, 1},
      {"0x400: hold only with the owner in hit-stop", 0x400, true, 0x800000, 0, 0, 0, 0, 0, 0, 0, 0},
      {"0x400: owner in hit-stop", 0x400, true, 0x800000, 0, 0, 0, 0, 3, 0, 1, 1},
      {"effects stopped by the battle", 0, true, 0x400, 0, 0, 0, 0, 0, 0, 1, 1},
      {"0x1000 runs through it", 0x1000, true, 0x400, 0, 0, 0, 0, 0, 0, 0, 0},
      {"0x2000 with the owner's action hold", 0x3000, true, 0x400, 0, 0, 0x2000000, 0, 0, 0, 1, 1},
      {"0x4000: owner stopped", 0x4000, true, 0, 0, 0, 0, 2, 0, 0, 0, 1},
      {"0x4000: owner in hit-stop", 0x4000, true, 0, 0, 0, 0, 0, 1, 0, 0, 1},
      {"game paused", 0, true, 0, 0, 0, 0, 0, 0, 15, 0, 1},
  };
  const u32 pause = call(symbols::sym_eft_objects_pause, {});
  // Each row writes every input again, so no value lasts from the row before.
  for (const RuleRow& r : rows) {
    poke(battle_ + kBattleFlags, r.battle);
    poke(battle_ + kRoundFlags, r.round);
    poke(owner_ + kOwnerStatus + 36, r.run_word);
    poke(owner_ + kOwnerStatus + 4, r.action_flags);
    poke(owner_ + kOwnerStop, static_cast<u32>(r.stop));
    poke(owner_ + kOwnerHitStop, static_cast<u32>(r.hit_stop));
    // The pause value is a 16-bit field; a 32-bit poke would also overwrite the two bytes after
    // it.
    guest_.runtime().memory.store16(pause, static_cast<kelprun::u16>(r.pause));
    // With owner 0 the words poked above are out of the call's reach, leaving the battle, the
    // flags and the pause to decide.
    const u32 who = r.owner ? owner_ : 0;
    EXPECT_EQ(call(symbols::sym_EftObjHidden, {who, r.flags}), r.hidden) << r.what;
    EXPECT_EQ(call(symbols::sym_EftObjPaused, {who, r.flags}), r.paused) << r.what;
  }
}

TEST_F(EffectObjectsTest, TheFirstBlendBitChoosesTheMode) {
  // The lowest set bit from 0x4 up wins: 0x3C holds all four bits and gives 1, and 0x30 gives 3.
  // Bits below 0x4 have no say, so 0x3 gives 0.
  const std::pair<u32, u32> rows[] = {{0, 0}, {0x4, 1}, {0x8, 2}, {0x10, 3}, {0x20, 4}, {0x3C, 1}, {0x30, 3}, {0x3, 0}};
  for (const auto& [flags, mode] : rows) EXPECT_EQ(call(symbols::sym_EftObjBlendMode, {flags}), mode) << flags;
}

// ---- the screen tint ----

// A tint block: flags, -, pass mask, list, fade-in, hold, fade-out, colour, shape, kill id, code.
std::vector<u32> tint_block(u32 flags, i32 in, i32 hold, i32 out, u32 colour, float s = 1.0f, float b1 = 1.0f,
                            i32 id = 120, i32 code = 77) {
  // Of the four shape words only the first and third vary; the others stay at 1.0. The tests pass
  // a hold of -1 for a tint that should not run out by itself.
  return {flags, 0, 0x80, 18, static_cast<u32>(in), static_cast<u32>(hold), static_cast<u32>(out), colour,
          fbits(s), fbits(1.0f), fbits(b1), fbits(1.0f), static_cast<u32>(id), static_cast<u32>(code)};
}

TEST_F(EffectObjectsTest, ATintFadesInHoldsAndFadesOutByWholeFrames) {
  // Ten frames in, no hold and ten out. Frame 10 reaches 1.0 in state 1 and frame 11 is already
  // 0.9 in state 3, so a hold of 0 takes no frame of its own.
  const u32 tint = call(symbols::sym_EftSpawnTint, {0, owner_, 0, block(tint_block(4, 10, 0, 10, 0x80FFFFFF))});
  ASSERT_NE(tint, 0u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolTint}), 7u);
  for (i32 frame = 1; frame <= 20; ++frame) {
    call(symbols::sym_TaskRunAll, {});
    ASSERT_TRUE(live(tint)) << frame;
    // The comparison is exact, so the formula must keep this form: in frame 1 the float 1 - 0.9 is
    // not the same number as 0.1.
    const float want = frame <= 10 ? 1.0f - static_cast<float>(10 - frame) / 10.0f
                                   : static_cast<float>(20 - frame) / 10.0f;
    const u32 state = frame <= 10 ? 1 : 3;
    EXPECT_EQ(word(tint + kTintState), state) << frame;
    // Five values lie in a row from kTintAlpha, and this plain tint moves them together.
    for (u32 c = 0; c < 5; ++c) EXPECT_EQ(real(tint + kTintAlpha + 4 * c), want) << "frame " << frame << " channel " << c;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(tint)) << "gone in the 21st frame";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolTint}), 8u);
}

TEST_F(EffectObjectsTest, ATintHoldsItsFramesAndAPausedTintStandsStill) {
  // No fade-in, a hold of 2 and a fade-out of 4. There is no owner, so the action changes made
  // further down cannot touch this tint.
  const u32 tint = call(symbols::sym_EftSpawnTint, {0, 0, 0, block(tint_block(4, 0, 2, 4, 0xFFFFFFFF))});
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(tint + kTintState), 2u) << "no fade-in: straight to the hold";
  const u32 pause = call(symbols::sym_eft_objects_pause, {});
  guest_.runtime().memory.store16(pause, 15);
  // Five paused runs would use up the hold of 2 if they counted.
  for (int i = 0; i < 5; ++i) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(tint + kTintState), 2u) << "paused";
  guest_.runtime().memory.store16(pause, 0);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(tint + kTintState), 2u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(tint + kTintState), 3u) << "the hold of 2, counted from the first frame, falls below 0 in the third";
  // The frame that leaves the hold also takes the first fade step, so the value is 3/4 and not 1.
  EXPECT_EQ(real(tint + kTintAlpha), 0.75f);
  // An owner's action change with the end-at-once byte clear starts the fade-out at once.
  const u32 other = call(symbols::sym_EftSpawnTint, {0, owner_, 0, block(tint_block(4, 0, -1, 4, 0xFFFFFFFF))});
  // Sets the recorded action by hand to the one the owner is about to have, so the first run sees
  // no change and the run after 5 is poked sees one.
  poke(other + kTintRecorded, 4);
  poke(owner_ + kOwnerAction, 4);
  call(symbols::sym_TaskRunAll, {});
  poke(owner_ + kOwnerAction, 5);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(other + kTintState), 3u);
  EXPECT_EQ(real(other + kTintAlpha), 0.75f);
  // The record drops to -1 once the change has been taken, so the same change is not acted on
  // again.
  EXPECT_EQ(static_cast<i32>(word(other + kTintRecorded)), -1);
  // With the end-at-once byte the change ends it without the fade.
  const u32 sudden = call(symbols::sym_EftSpawnTint, {0, owner_, 0, block(tint_block(4, 0, -1, 4, 0xFFFFFFFF))});
  poke(sudden + kTintRecorded, 5);
  // One byte only: a word-sized poke would also change the three bytes next to it.
  guest_.runtime().memory.store8(sudden + kTintEndAtOnce, 1);
  call(symbols::sym_TaskRunAll, {});
  poke(owner_ + kOwnerAction, 6);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(sudden));
}

struct KillRow {
  const char* what;
  i32 id, code;
  // ends tells whether the kill puts the tint in state 241; handled is the number of objects that
  // answered.
  bool ends;
  u32 handled;
};

TEST_F(EffectObjectsTest, KillsEndATintOnlyForTheirIdAndCode) {
  const KillRow rows[] = {
      {"kill-all", 0, 1001, true, 1},
      {"its id and code", 120, 77, true, 1},
      {"another code", 120, 1010, false, 0},
      {"another id", 121, 77, false, 0},
  };
  for (const KillRow& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 tint = call(symbols::sym_EftSpawnTint, {0, owner_, 1, block(tint_block(4, 5, -1, 5, 0xFF0000FF))});
    EXPECT_EQ(kill(r.id, r.code), r.handled) << r.what;
    // The state changes inside the kill call itself, while the record stays live until the task
    // run below.
    EXPECT_EQ(word(tint + kTintState) == 241, r.ends) << r.what;
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(live(tint), !r.ends) << r.what << ": deleted at its next step, without fading";
  }
  // The end message ends it too.
  const u32 tint = call(symbols::sym_EftSpawnTint, {0, owner_, 1, block(tint_block(4, 5, -1, 5, 0xFF0000FF))});
  // Message 1 asks the object to end and, unlike a kill, needs neither id nor code.
  EXPECT_EQ(send(tint, 1), 1u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(tint));
}

TEST_F(EffectObjectsTest, TintShapesLandOnTheScreenWithTheirChannelColours) {
  // A rectangle with S = 0.5 and B1 = 0.75: its first corner at the centre, half alpha.
  const u32 rect = call(symbols::sym_EftSpawnTint, {0, 0, 0, block(tint_block(4, 0, -1, 0, 0x80112233, 0.5f, 0.75f))});
  // Variant 1 is the fan, where the rectangle above is variant 0.
  const u32 fan = call(symbols::sym_EftSpawnTint, {0, 0, 1, block(tint_block(0x200004, 0, -1, 0, 0xFF000000), 64)});
  EXPECT_EQ(call(symbols::sym_EftSpawnTint, {0, 0, 2, block(tint_block(4, 0, -1, 0, 0))}), 0u) << "variant 2";
  // Changes just the first of the five channel values. That is why the first corner's alpha falls
  // from 0x80 to 0x40 while the other three stay at 0x80.
  poke(rect + kTintAlpha, fbits(0.5f));
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(rect, 0x80), 1u);
  EXPECT_EQ(send(fan, 0x80), 1u);
  // The mask in the block is 0x80. This send must add nothing, which the count of two primitives
  // below confirms.
  EXPECT_EQ(send(fan, 0x40), 0u) << "a pass outside the mask";
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].type, 4u);
  EXPECT_EQ(drawn[0].count, 4u);
  EXPECT_EQ(drawn[0].vertex_type, (7u << 2) | (2u << 7) | (1u << 23));
  // The centre of the 480 x 272 screen is (240, 136), and 204 is 272 x 0.75.
  const i32 rect_xy[4][2] = {{240, 136}, {240, 204}, {240, 136}, {240, 204}};
  for (u32 i = 0; i < 4; ++i) {
    const u32 v = drawn[0].vertices + 12 * i;
    EXPECT_EQ(word(v), i == 0 ? 0x40112233u : 0x80112233u) << i;
    // x is the low and y the high half of one word; the 16-bit cast keeps the sign, so a corner
    // off the left or top would show as negative.
    EXPECT_EQ(static_cast<i32>(static_cast<kelprun::i16>(word(v + 4) & 0xFFFF)), rect_xy[i][0]) << i;
    EXPECT_EQ(static_cast<i32>(static_cast<kelprun::i16>(word(v + 4) >> 16)), rect_xy[i][1]) << i;
  }
  // The fan: a white centre and dark corners over the whole screen, closed on its first corner.
  EXPECT_EQ(drawn[1].type, 5u);
  ASSERT_EQ(drawn[1].count, 6u);
  // A centre, four corners and the first corner again: without the sixth vertex the triangle
  // between the last corner and the first would be left out.
  const i32 fan_xy[6][2] = {{240, 136}, {0, 0}, {480, 0}, {480, 272}, {0, 272}, {0, 0}};
  for (u32 i = 0; i < 6; ++i) {
    const u32 v = drawn[1].vertices + 12 * i;
    EXPECT_EQ(word(v), i == 0 ? 0xFFFFFFFFu : 0xFF000000u) << i;
    EXPECT_EQ(word(v + 4), static_cast<u32>(fan_xy[i][0]) | static_cast<u32>(fan_xy[i][1]) << 16) << i;
  }
}

// ---- the ring band ----

// A ring band block: flags, pass mask, list, -, frames, segments, repeat, start, end, accel,
// strength start, end, accel, colours, wave phases, draw repeat.
std::vector<u32> band_block(u32 frames, u32 segments, const float (&start)[4], const float (&end)[4],
                            const float (&accel)[4], float s0 = 1.0f, float s1 = 1.0f, float sa = 0.0f,
                            float wave0 = 0.0f, float wave1 = 0.0f) {
  // Word positions matter beyond this helper: frames is word 4, segments word 5 and the draw
  // repeat word 26, and the fuzz input for a huge repeat writes those same indices. Each group of
  // four is inner radius, width, height and the outer edge's rise.
  std::vector<u32> b = {0x4, 0x80, 18, 0, frames, segments, fbits(1.0f)};
  for (float v : start) b.push_back(fbits(v));
  for (float v : end) b.push_back(fbits(v));
  for (float v : accel) b.push_back(fbits(v));
  for (float v : {s0, s1, sa}) b.push_back(fbits(v));
  // The draw repeat is a plain integer, unlike the float repeat in word 6.
  for (u32 v : {0xFFFFFFFFu, 0x80FF0000u, fbits(wave0), fbits(wave1), 1u}) b.push_back(v);
  return b;
}

// The band's own easing, one value: the acceleration turned and limited, then N steps.
std::vector<float> eased(float start, float end, float accel, i32 n) {
  // The limit is the acceleration at which the starting speed is exactly 0. From 1 to 3 in 10
  // frames d is 2 and the limit 0.04; anything larger would make the value set off backwards.
  const float d = end - start, frames = static_cast<float>(n), limit = 2.0f * d / (frames * frames);
  float a = accel;
  if (std::fabs(a) > std::fabs(limit)) {
    // For a shrinking value the limit is itself negative, so a positive acceleration comes out
    // negative here too, the same turn the other branch makes by hand.
    a = a > 0.0f ? limit : -limit;
  } else if (d < 0.0f) {
    a = -a;
  }
  // The speed is set as if the motion were continuous, but the steps below are whole frames, so
  // the end falls short by a x N / 2. At the limit that is 0.04 x 5 = 0.2, hence 2.8 instead of 3;
  // without acceleration the end is met.
  float speed = d / frames - a * frames / 2.0f, value = start;
  std::vector<float> out;
  for (i32 i = 0; i < n; ++i) {
    // The value moves before the speed changes. The other order would take one more acceleration
    // step into every frame and the end would shift.
    value += speed;
    speed += a;
    out.push_back(value);
  }
  return out;
}

TEST_F(EffectObjectsTest, RingBandsEaseTheirShapeAndStrengthOverTheirFrames) {
  struct Row {
    const char* what;
    float start, end, accel;
  };
  // The third row's -0.04 has the size of the limit for this span. The sign turn makes it +0.04,
  // so the band starts fast and slows down.
  const Row rows[] = {
      {"steady growth", 1.0f, 3.0f, 0.0f},
      {"eases in, limited: ends d/N short", 1.0f, 3.0f, 5.0f},
      {"shrinks, easing out at the limit", 3.0f, 1.0f, -0.04f},
      {"shrinks with a small acceleration", 3.0f, 1.0f, 0.01f},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    // The width keeps 0.5 from start to end, and the height runs from 0 to 2 without acceleration,
    // as a plain control beside the radius.
    const float start[4] = {r.start, 0.5f, 0.0f, 0.0f}, end[4] = {r.end, 0.5f, 2.0f, 0.0f},
                accel[4] = {r.accel, 0.0f, 0.0f, 0.0f};
    const u32 band = call(symbols::sym_EftSpawnRingBand, {block(band_block(10, 8, start, end, accel, 0.0f, 1.0f, 1.0f))});
    ASSERT_NE(band, 0u) << r.what;
    // The strength's acceleration of 1.0 is far over its limit of 2 x 1 / 100 = 0.02, so it is
    // limited as well.
    const std::vector<float> radius = eased(r.start, r.end, r.accel, 10), strength = eased(0.0f, 1.0f, 1.0f, 10),
                             height = eased(0.0f, 2.0f, 0.0f, 10);
    for (i32 f = 0; f < 10; ++f) {
      call(symbols::sym_TaskRunAll, {});
      // Compared for exact equality, so eased must do its float arithmetic in the same order as
      // the guest; a rearranged formula could differ in the last bit.
      EXPECT_EQ(real(band + kBandShape), radius[f]) << r.what << " frame " << f;
      EXPECT_EQ(real(band + kBandShape + 8), height[f]) << r.what << " frame " << f;
      EXPECT_EQ(real(band + kBandStrength), strength[f]) << r.what << " frame " << f;
      // The tenth step both reaches the last value and sets state 240. These bands have no
      // fade-out, so the next run deletes them.
      EXPECT_EQ(word(band + kBandState), f < 9 ? 1u : 240u) << r.what << " frame " << f;
    }
    EXPECT_EQ(word(band + kBandFrames), 0u);
    call(symbols::sym_TaskRunAll, {});
    EXPECT_FALSE(live(band)) << r.what;
  }
  // The steady row by the rule's own numbers: 0.2 a frame to exactly 3.
  EXPECT_NEAR(eased(1.0f, 3.0f, 0.0f, 10)[0], 1.2f, 1e-6);
  EXPECT_NEAR(eased(1.0f, 3.0f, 0.0f, 10)[9], 3.0f, 1e-5);
  EXPECT_NEAR(eased(1.0f, 3.0f, 5.0f, 10)[9], 3.0f - 2.0f / 10.0f, 1e-5);
}

TEST_F(EffectObjectsTest, ARingBandDrawsItsStripWithTheWaveOnItsAlpha) {
  const float start[4] = {1.0f, 0.5f, 0.25f, 0.75f}, accel[4] = {};
  // Start and end are the same, and the band is drawn before any task run, so the geometry below
  // is the block's own: radius 1, width 0.5, height 0.25 and rise 0.75.
  const u32 band = call(symbols::sym_EftSpawnRingBand, {block(band_block(4, 4, start, start, accel, 1.0f, 1.0f, 0.0f, 360.0f, 360.0f))});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(band, 0x80), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].type, 4u);
  // Four segments need five pairs of vertices, the last pair closing the ring on the first.
  ASSERT_EQ(drawn[0].count, 10u);
  EXPECT_EQ(drawn[0].vertex_type, (7u << 2) | (3u << 7));
  // Quarter turns; the wave takes |cos(i x 360 / 4)| of the alpha, but not at the seam.
  const float cs[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  const u32 inner_alpha[5] = {0xFF, 0, 0xFF, 0, 0xFF}, outer_alpha[5] = {0x80, 0, 0x80, 0, 0x80};
  for (u32 i = 0; i < 5; ++i) {
    // A vertex takes 16 bytes, a colour word and three floats. Inner and outer alternate, so a
    // pair is 32 bytes apart from the next.
    const u32 in = drawn[0].vertices + 32 * i, out = in + 16;
    EXPECT_EQ(word(in) >> 24, inner_alpha[i]) << i;
    EXPECT_EQ(word(out) >> 24, outer_alpha[i]) << i;
    EXPECT_EQ(word(out) & 0xFFFFFF, 0xFF0000u) << i;
    EXPECT_NEAR(real(in + 4), 1.0f * cs[i][0], 1e-3) << i;
    EXPECT_NEAR(real(in + 8), 0.25f, 1e-6) << i;
    EXPECT_NEAR(real(in + 12), 1.0f * cs[i][1], 1e-3) << i;
    // The outer radius is 1 + 0.5, and the outer height 0.25 + 0.75 = 1.
    EXPECT_NEAR(real(out + 4), 1.5f * cs[i][0], 1e-3) << i;
    EXPECT_NEAR(real(out + 8), 1.0f, 1e-6) << i;
  }
  // A draw repeat of 3 draws the same strip three times.
  poke(band + kBandSegments - 4, 3);
  const u32 repeated = call(symbols::sym_eft_objects_list_begin, {});
  send(band, 0x80);
  const std::vector<Primitive> thrice = primitives(repeated);
  ASSERT_EQ(thrice.size(), 3u);
  // Equal vertex addresses show that the strip is built once and only its draw command is
  // repeated.
  for (const Primitive& p : thrice) EXPECT_EQ(p.vertices, thrice[0].vertices);
  // No segments: nothing drawn.
  poke(band + kBandSegments, 0);
  const u32 again = call(symbols::sym_eft_objects_list_begin, {});
  send(band, 0x80);
  EXPECT_TRUE(primitives(again).empty());
}

// ---- the tether ----

constexpr u32 kTetherState = 4, kTetherEndA = 20, kTetherEndB = 24, kTetherLife = 32, kTetherStrength = 44,
              kTetherHistory = 48, kTetherPoints = 432, kTetherLag = 852, kMsgWord = 0x170;
// Set in every tether block of the fixed tests. They supply the two ends themselves, by writing
// matrix addresses into the tether with place.
constexpr u32 kNoBones = 0x2000000;

// A tether block: flags, delay, life, fade-out, widths, sag, lag, kill code, colours.
std::vector<u32> tether_block(u32 flags, i32 delay, i32 life, i32 fade, float sag = 0.0f, i32 lag = 1,
                              i32 code = 55, u32 colour_a = 0xFF000000, u32 colour_b = 0xFF000000) {
  // Words not set here stay 0. Widths and sag are hundredths: 10.0f turns into 0.1 to either side
  // of the ribbon, and a sag of 0.5 is stored as 50.
  std::vector<u32> b(25, 0);
  b[0] = flags, b[2] = static_cast<u32>(delay), b[3] = static_cast<u32>(life), b[4] = static_cast<u32>(fade);
  b[10] = b[11] = fbits(10.0f);
  b[12] = fbits(sag * 100.0f), b[13] = static_cast<u32>(lag), b[14] = static_cast<u32>(code);
  b[19] = colour_a, b[24] = colour_b;
  return b;
}

class TetherTest : public EffectObjectsTest {
 protected:
  // The two bones: unit matrices at the given places, in the input area.
  void place(u32 tether, V3 a, V3 b) {
    // The matrices lie at fixed addresses, so two tethers placed in one test would share them and
    // the later call would move both.
    const V3 at[2] = {a, b};
    for (u32 k = 0; k < 2; ++k) {
      const u32 m = GuestCall::kInput + 2048 + 64 * k;
      for (u32 i = 0; i < 16; ++i) poke(m + 4 * i, fbits(i % 5 == 0 ? 1.0f : 0.0f));
      poke(m + 48, fbits(at[k].x)), poke(m + 52, fbits(at[k].y)), poke(m + 56, fbits(at[k].z));
      // Run this after the spawn, since it writes into the live record.
      poke(tether + (k == 0 ? kTetherEndA : kTetherEndB), m);
    }
  }
  V3 point(u32 address) { return {real(address), real(address + 4), real(address + 8)}; }
};

TEST_F(TetherTest, ItWaitsLivesAndFadesThroughTheSharedStates) {
  const u32 t = call(symbols::sym_EftTetherCreate, {owner_, 0, 0, block(tether_block(kNoBones, 2, 3, 4))});
  ASSERT_NE(t, 0u);
  // The delay of 2 ends in frame 2, and the life of 3 runs out in frame 4. That frame still has
  // strength 1 because the entry into the fade shows 4/4; the steps after it show 3/4, 2/4 and
  // 1/4.
  const u32 states[7] = {0, 1, 1, 240, 240, 240, 240};
  const float strengths[7] = {1, 1, 1, 1, 0.75f, 0.5f, 0.25f};
  for (int f = 0; f < 7; ++f) {
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(t + kTetherState), states[f]) << "frame " << f + 1;
    EXPECT_EQ(real(t + kTetherStrength), strengths[f]) << "frame " << f + 1;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(t)) << "the fade timer falls below 0 in the eighth frame";
}

TEST_F(TetherTest, TheOwnersTimeScalesItsStepsAndEndingStatesRunWhilePaused) {
  // Flag 0x200 ties the tether's clock to its owner's motion record, and a delay of one frame
  // makes the half speed visible: it takes two runs.
  const u32 half = call(symbols::sym_EftTetherCreate, {owner_, 0, 0, block(tether_block(kNoBones | 0x200, 1, 1, 0))});
  // The owner's motion record (+92) runs at half speed: its time step (+12) is half of 1/60.
  const u32 motion = block({0, 0, 0, fbits(0.5f / 60.0f)}, 0x400);
  poke(owner_ + 92, motion);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(half + kTetherState), 0u) << "half a frame of its one-frame delay";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(half + kTetherState), 1u);
  // The life is read after the step is set to 0, so whatever changes it in the next three runs
  // would show.
  poke(motion + 12, fbits(0.0f));
  const u32 life = word(half + kTetherLife);
  for (int i = 0; i < 3; ++i) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(half + kTetherLife), life) << "a motion rate of 0 freezes it";
  poke(owner_ + 92, 0);  // no motion record: normal speed

  // Paused: a running tether stands still, a fade request still reaches state 240 and the
  // end message still deletes.
  const u32 pause = call(symbols::sym_eft_objects_pause, {});
  const u32 running = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones, 0, -1, 3))});
  // Two ownerless tethers with an endless life: one will be asked to fade and the other to end,
  // both under the same pause.
  const u32 ended = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones, 0, -1, 3))});
  call(symbols::sym_TaskRunAll, {});
  guest_.runtime().memory.store16(pause, 15);
  call(symbols::sym_TaskRunAll, {});
  // A paused run leaves the tether in state 1; the first unpaused run above had already taken it
  // there.
  EXPECT_EQ(word(running + kTetherState), 1u);
  // Adds the fade request without losing the flags already in the word.
  poke(running, word(running) | 0x20000);
  send(ended, 1);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(running + kTetherState), 240u);
  // Life is counted in 256ths of a frame. Entering the fade of 3 already takes one frame off,
  // which leaves 2 x 256 even though the game is paused.
  EXPECT_EQ(static_cast<i32>(word(running + kTetherLife)), 2 * 256);
  EXPECT_FALSE(live(ended));
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(static_cast<i32>(word(running + kTetherLife)), 2 * 256) << "fading stands still while paused";
}

struct SignalRow {
  const char* what;
  u32 flags;
  i32 state_before;  // 0 waiting, 1 running, 240 fading
  i32 id, code;
  // Goes into the system's message word before the kill and is counted in 256ths, so 9 * 256 is
  // nine frames. With 0 the signal is an ordinary kill.
  u32 new_life;
  u32 answer;
  i32 state_after;
};

TEST_F(TetherTest, SignalsMatchTheOwnersIdAndTheCode) {
  // A matching signal gives 239 to a running tether, which can then fade, but 241 to one still
  // waiting. The survive flag keeps even kill-all from being answered.
  const SignalRow rows[] = {
      {"kill-all", 0, 1, 0, 1001, 0, 1, 241},
      {"kill-all with the survive flag", 0x20000000, 1, 0, 1001, 0, 0, 1},
      {"its id and code end a running tether", 0, 1, 120, 55, 0, 1, 239},
      {"its id and code end a waiting one at once", 0, 0, 120, 55, 0, 1, 241},
      {"a new life brings a fading one back", 0, 240, 120, 0, 9 * 256, 1, 1},
      {"another owner", 0, 1, 121, 55, 0, 0, 1},
      {"another code", 0, 1, 120, 1010, 0, 0, 1},
  };
  for (const SignalRow& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    // One task run has to bring the tether to the wanted state: a delay of 5 keeps it waiting,
    // while no delay with a life of 1 takes it straight to 240. The assertion below guards this
    // set-up.
    const i32 delay = r.state_before == 0 ? 5 : 0;
    const u32 t = call(symbols::sym_EftTetherCreate, {owner_, 0, 0, block(tether_block(kNoBones | r.flags, delay, r.state_before == 240 ? 1 : -1, 4))});
    call(symbols::sym_TaskRunAll, {});
    ASSERT_EQ(static_cast<i32>(word(t + kTetherState)), r.state_before) << r.what;
    // Taken before the kill, to show that coming back to life does not jump the strength.
    const float strength = real(t + kTetherStrength);
    // Written for every row, also when 0, so the new life of one row is not picked up by the next.
    poke(sys_ + kMsgWord, r.new_life);
    EXPECT_EQ(kill(r.id, r.code), r.answer) << r.what;
    EXPECT_EQ(static_cast<i32>(word(t + kTetherState)), r.state_after) << r.what;
    if (r.new_life != 0) {
      EXPECT_EQ(word(t + kTetherLife), r.new_life) << r.what;
      EXPECT_EQ(real(t + kTetherStrength), strength) << r.what << ": the strength the fade reached";
    }
  }
}

// The tether's curve by its rules: a quadratic B-spline through A, A, C, B, B, ten samples a span.
std::vector<V3> curve(V3 a, V3 c, V3 b) {
  // Doubling both ends makes the curve start exactly at A. The middle point only pulls the curve
  // and is not itself met: at the start of the second span the curve is at (A + C) / 2.
  const V3 p[5] = {a, a, c, b, b};
  std::vector<V3> out;
  for (int span = 0; span < 3; ++span) {
    for (int j = 0; j < 10; ++j) {
      // t stops at 0.9, so the last of the 30 samples lies just short of B: 0.005 of C and 0.995
      // of B.
      const float t = static_cast<float>(j) * 0.1f;
      // The three weights add up to 1 for any t, so a curve whose points coincide stays on that
      // point.
      const float k0 = (1 - t) * (1 - t) / 2, k1 = (1 - t) * t + 0.5f, k2 = t * t / 2;
      const V3 &p0 = p[span], &p1 = p[span + 1], &p2 = p[span + 2];
      out.push_back({p0.x * k0 + p1.x * k1 + p2.x * k2, p0.y * k0 + p1.y * k1 + p2.y * k2,
                     p0.z * k0 + p1.z * k1 + p2.z * k2});
    }
  }
  return out;
}

TEST_F(TetherTest, TheMiddleSagsLagsAndResetsOnAJump) {
  // Sag 0.5 and lag 3, without end: the runs below cannot fade it while the shape is being
  // watched.
  const u32 t = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones, 0, -1, 0, 0.5f, 3))});
  const auto expect_curve = [&](V3 a, V3 c, V3 b, const char* what) {
    const std::vector<V3> want = curve(a, c, b);
    for (u32 i = 0; i < 30; ++i) {
      const V3 got = point(t + kTetherPoints + 12 * i);
      EXPECT_NEAR(got.x, want[i].x, 1e-5) << what << " point " << i;
      EXPECT_NEAR(got.y, want[i].y, 1e-5) << what << " point " << i;
      EXPECT_NEAR(got.z, want[i].z, 1e-5) << what << " point " << i;
    }
  };
  place(t, {0, 0, 0}, {2, 0, 0});
  call(symbols::sym_TaskRunAll, {});  // the history set to the bones' middle (1, 0, 0)
  // Called directly, without a draw; each call enters one new middle in the history, so the number
  // of calls matters for the checks below.
  call(symbols::sym_EftTetherShape, {t});
  // Sag 0.5 two units apart lowers the middle by 1; a lag of 3 still shows the set-up's middle.
  EXPECT_NEAR(point(t + kTetherHistory).y, -1.0f, 1e-6);
  expect_curve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, "lagging");
  place(t, {0, 0, 0}, {2, 0, 1});
  // This end moved by 1 in z, which shifts the middle by only about 0.5, well under the jump
  // distance, so the old entries are kept.
  call(symbols::sym_EftTetherShape, {t});
  call(symbols::sym_EftTetherShape, {t});
  // Two draws on, entry 2 holds the first drawn middle.
  expect_curve({0, 0, 0}, {1, -1, 0}, {2, 0, 1}, "two frames behind");
  // A jump of more than 1.5: the whole history takes the new middle.
  place(t, {0, 0, 0}, {6, 0, 0});
  // The middle goes from about (1, -1.1, 0.5) to (3, -3, 0), some 2.8 away. The sag follows the
  // new length, 0.5 x 6 = 3, and no lag is left in the curve.
  call(symbols::sym_EftTetherShape, {t});
  expect_curve({0, 0, 0}, {3, -3, 0}, {6, 0, 0}, "reset");

  // A lag below 1 becomes 1: the control point is the current middle.
  const u32 tight = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones, 0, -1, 0, 0.0f, 0))});
  EXPECT_EQ(word(tight + kTetherLag), 1u);
  const u32 loose = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones, 0, -1, 0, 0.0f, 40))});
  // The lag is held at 32, the number of 12-byte entries that fit between the history at 48 and
  // the points at 432.
  EXPECT_EQ(word(loose + kTetherLag), 32u);
}

TEST_F(TetherTest, TheRibbonStepsItsColourFromEndToEnd) {
  // Only red and alpha differ between the two colours: red, the low byte, goes from 0 to 60, and
  // alpha from 255 to 128.
  const u32 t = call(symbols::sym_EftTetherCreate,
                     {0, 0, 0, block(tether_block(kNoBones, 0, -1, 0, 0.0f, 1, 55, 0xFF000000, 0x8000003C))});
  place(t, {0, 0, 0}, {3, 0, 0});
  call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(t, 0x80), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 60u);
  // The steps are whole numbers and there are 30 samples, so the last one has red 58 and alpha
  // 139: near the second colour without reaching it.
  for (u32 i = 0; i < 30; ++i) {
    // Red steps by 60 / 30 = 2, alpha by trunc(-127 / 30) = -4 a segment.
    const u32 want = (2 * i) | (0xFF - 4 * i) << 24;
    EXPECT_EQ(word(drawn[0].vertices + 32 * i), want) << i;
    EXPECT_EQ(word(drawn[0].vertices + 32 * i + 16), want) << i;
    // Without a view the ribbon faces +z: its sides are 0.1 either way in y.
    EXPECT_NEAR(real(drawn[0].vertices + 32 * i + 8), -0.1f, 1e-6) << i;
    EXPECT_NEAR(real(drawn[0].vertices + 32 * i + 24), 0.1f, 1e-6) << i;
  }
}

// With its image look and a reference that finds no image it binds the plain default, never
// whatever an earlier draw left bound.
TEST_F(TetherTest, WithoutAnImageItsRibbonBindsTheDefaultImage) {
  const u32 texels = default_texels();
  // Needed for the last check to mean something: two addresses of 0 would also compare equal.
  ASSERT_NE(texels, 0u);
  // 0x80 asks for the image look, while the block's image words stay 0.
  const u32 t = call(symbols::sym_EftTetherCreate, {0, 0, 0, block(tether_block(kNoBones | 0x80, 0, -1, 0))});
  ASSERT_NE(t, 0u);
  place(t, {0, 0, 0}, {3, 0, 0});
  call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(t, 0x80), 1u);
  ASSERT_EQ(primitives(list).size(), 1u);
  EXPECT_EQ(bound_texels(list), texels);
}

// ---- the screen wave ----

constexpr u32 kWaveState = 4, kWaveLife = 24, kWaveStrength = 40, kWavePhase = 44;

// A wave block: flags, list, delay, fade-in, life, fade-out, speeds, amplitudes, steps, colour.
std::vector<u32> wave_block(i32 delay, i32 fade_in, i32 life, i32 fade_out, float speed = 0.0f, float amplitude = 0.0f) {
  // The speeds, amplitudes and steps are four values each, filled alike here. The last word, 33,
  // is the code that the test below sends without effect.
  std::vector<u32> b = {0x4, 18, static_cast<u32>(delay), static_cast<u32>(fade_in), static_cast<u32>(life),
                        static_cast<u32>(fade_out)};
  for (int i = 0; i < 4; ++i) b.push_back(fbits(speed));
  for (int i = 0; i < 4; ++i) b.push_back(fbits(amplitude));
  for (int i = 0; i < 4; ++i) b.push_back(fbits(0.5f));
  b.push_back(0x80FFFFFF);
  b.push_back(33);
  return b;
}

TEST_F(EffectObjectsTest, AScreenWaveCountsWholeFramesAndKeepsItsPhasesWithinATurn) {
  const u32 w = call(symbols::sym_EftSpawnScreenWave, {owner_, block(wave_block(1, 2, 3, 2, 1.0f)), 0});
  ASSERT_NE(w, 0u);
  const u32 states[6] = {1, 1, 1, 1, 240, 240};
  const float strengths[6] = {0, 0.5f, 1, 1, 1, 0.5f};
  float phase = 0.0f;
  for (int f = 0; f < 6; ++f) {
    call(symbols::sym_TaskRunAll, {});
    // The phase moves once a frame, twice in the frame the life runs out.
    for (int moves = f == 4 ? 2 : 1; moves > 0; --moves) {
      phase += 1.0f;
      // One subtraction is enough because a step is smaller than a turn. It happens once here, in
      // the sixth frame: 6 + 1 = 7 becomes about 0.72.
      if (phase > 6.2831855f) phase -= 6.2831855f;
    }
    EXPECT_EQ(word(w + kWaveState), states[f]) << "frame " << f + 1;
    EXPECT_EQ(real(w + kWaveStrength), strengths[f]) << "frame " << f + 1;
    EXPECT_EQ(real(w + kWavePhase), phase) << "frame " << f + 1;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(w));

  // A life of 0 without a fade-in becomes -1 at the first frame and never ends.
  const u32 endless = call(symbols::sym_EftSpawnScreenWave, {0, block(wave_block(0, 0, 0, 2)), 0});
  for (int f = 0; f < 5; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(endless + kWaveState), 1u);
  // The life is a 16-bit field, so the low half is read with its sign; as a whole word, -1 would
  // be mixed up with the neighbouring field.
  EXPECT_EQ(static_cast<kelprun::i16>(word(endless + kWaveLife)), -1);
  // Only kill-all reaches it.
  EXPECT_EQ(kill(0, 33), 0u);
  EXPECT_EQ(kill(0, 1001), 1u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(endless));
  // Both waves are back, and the pool reports its two records.
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {12}), 2u);
}

TEST_F(EffectObjectsTest, AStillScreenWaveRedrawsThePictureCellByCell) {
  // Speeds and amplitudes of 0 leave the grid undistorted, so each vertex can be worked out from
  // its row and column alone.
  const u32 w = call(symbols::sym_EftSpawnScreenWave, {0, block(wave_block(0, 0, -1, 0)), 0});
  call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  // The wave answers pass 0x40, while the other objects here are drawn with 0x80.
  EXPECT_EQ(send(w, 0x40), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 16u);
  for (u32 r = 0; r < 16; ++r) {
    // 21 column edges with two vertices each; 16 such strips cover the rows.
    ASSERT_EQ(drawn[r].count, 42u);
    EXPECT_EQ(drawn[r].vertex_type, 3u | (7u << 2) | (3u << 7) | (1u << 23));
    for (u32 c = 0; c <= 20; ++c) {
      for (u32 k = 0; k < 2; ++k) {
        // k = 0 is the lower edge of the cell row and k = 1 the upper one, so a strip goes down
        // first in every column.
        const u32 row = r + 1 - k, at = drawn[r].vertices + 24 * (2 * c + k);
        // 0.046875 is 24 / 512, one cell's width in the 512-wide texture. The last column would be
        // 0.9375 and is held at 0.9365, and the first at 0.001, about half a texel inside the
        // picture.
        const float u = std::clamp(static_cast<float>(c) * 0.046875f, 0.001f, 0.9365f);
        // The same for the height: 17 / 512 a row, with 16 rows giving 0.53125, held at 0.53025.
        const float v = std::clamp(static_cast<float>(row) * 0.033203125f, 0.001f, 0.53025f);
        EXPECT_EQ(real(at), u * 512.0f) << r << " " << c;
        EXPECT_EQ(real(at + 4), v * 512.0f) << r << " " << c;
        EXPECT_EQ(word(at + 8), 0x80FFFFFFu);
        // Positions are not held in like the texture coordinates: 20 x 24 = 480 and 16 x 17 = 272
        // reach the screen's edges.
        EXPECT_EQ(real(at + 12), 24.0f * c);
        EXPECT_EQ(real(at + 16), 17.0f * row);
      }
    }
  }
}

// The fuzzer's run on a few inputs: every kind spawned with blocks of zeros, of all ones and of
// a counting pattern ends, its pool full again and the heap as it was.
TEST_F(EffectObjectsTest, TheFuzzRunEndsEveryObjectItSpawns) {
  std::vector<std::vector<kelprun::u8>> inputs = {{}, std::vector<kelprun::u8>(2048, 0xFF)};
  std::vector<kelprun::u8> counting(2048);
  for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<kelprun::u8>(i * 7 + 3);
  counting[0] = 8;  // eight objects
  inputs.push_back(counting);
  // Every kind, eight at a time: a kind byte then 64 block words per object; bytes 0x70-0x7B
  // choose kinds 4-11, 0-3 (the byte modulo 12) with the owner and both bones.
  constexpr u32 kObjectBytes = 1 + 64 * 4;
  // Two runs of eight are needed for twelve kinds. The first uses bytes 0x78-0x7B and 0x70-0x73,
  // kinds 0-7; the second uses 0x70-0x77, kinds 4-11.
  for (const u32 first : {0u, 4u}) {
    std::vector<kelprun::u8> small(2048, 0);
    small[0] = 8;
    // The last kind byte is at 1 + 7 x 257 = 1800, so all eight objects fit in the 2048 bytes.
    for (u32 k = 0; k < 8; ++k) small[1 + k * kObjectBytes] = static_cast<kelprun::u8>(0x70 + (first + k + 8) % 12);
    inputs.push_back(small);
  }
  // An emitter trail whose point lies far away with a spacing near 0: its walk stops.
  std::vector<kelprun::u8> far(256, 0);
  far[0] = 1, far[1] = 11;
  // Block words start at byte 2, after the object count and the kind byte, so they are not aligned
  // for a u32 and are copied bytewise.
  const auto put_far = [&far](u32 index, u32 value) { std::memcpy(&far[2 + 4 * index], &value, 4); };
  put_far(2, std::bit_cast<u32>(1e30f)), put_far(5, 3), put_far(6, std::bit_cast<u32>(1e-30f));
  inputs.push_back(far);
  // A tether that survives the kill-all still ends by the end message.
  std::vector<kelprun::u8> survivor(256, 0);
  // Byte 5 is the top byte of the first block word, so 0x20 there makes the flag 0x20000000, the
  // survive flag of the signal rows.
  survivor[0] = 1, survivor[1] = 2, survivor[5] = 0x20;
  inputs.push_back(survivor);
  // A ring band that asks for 2^31 - 1 repeats stops repeating once the small list is full.
  std::vector<kelprun::u8> repeats(256, 0);
  repeats[0] = 1, repeats[1] = 1;
  const auto put_word = [&repeats](u32 index, u32 value) { std::memcpy(&repeats[2 + 4 * index], &value, 4); };
  // 100 frames, four segments and the draw repeat, at the same word indices as in band_block.
  put_word(4, 100), put_word(5, 4), put_word(26, 0x7FFFFFFF);
  inputs.push_back(repeats);
  // Every kind with a large block (kind bit 0x80), each twice, from counting bytes.
  std::vector<kelprun::u8> large(8192);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<kelprun::u8>(i * 13 + 5);
  large[0] = 8;
  // An object takes 513 bytes here, a kind byte and 512 for its block, so the kind bytes must be
  // set after the counting fill, which would otherwise choose them.
  for (u32 k = 0; k < 8; ++k) large[1 + k * 513] = static_cast<kelprun::u8>(0x80 | 0x10 | (k % 5));
  inputs.push_back(large);
  // One runner serves all the inputs in turn, so what one run left behind would be met by the
  // next.
  effect_test::ObjectsFuzz fuzz;
  for (const auto& input : inputs) {
    // Starts as a value that fails the check, so a run that never sets its findings cannot pass.
    u32 findings = ~0u;
    ASSERT_TRUE(fuzz.run(input, findings)) << input.size() << ": " << fuzz.stop_text() << " " << fuzz.printed();
    EXPECT_EQ(findings, 0u) << input.size();
  }
}

// ---- the screen ripple ----

constexpr u32 kRippleState = 12, kRippleLife = 140, kRippleStrength = 156, kRipplePhase = 160, kRippleRadius = 180,
              kRippleChange = 184, kRippleRandom = 192;

// A ripple block: flags, tag, pass mask, list, colours, segments, rings, amplitudes, phase
// speed and spread, radii (hundredths), delay, fade-in, life, fade-out, repeat, kill code.
std::vector<u32> ripple_block(u32 flags, i32 segments, i32 rings, float start, float end, i32 delay, i32 fade_in,
                              i32 life, i32 fade_out, u32 centre = 0xFF0000FF, u32 middle = 0x8000FF00,
                              u32 rim = 0x00FF0000) {
  // Segments is word 7 and rings word 8. The 44 at the end is the kill code, and radii are
  // hundredths, so a start of 100 is 1.0.
  return {flags, 9, 0x80, 18, centre, middle, rim, static_cast<u32>(segments), static_cast<u32>(rings),
          fbits(0.01f), fbits(0.02f), fbits(10.0f), fbits(90.0f), fbits(start), fbits(end), static_cast<u32>(delay),
          static_cast<u32>(fade_in), static_cast<u32>(life), static_cast<u32>(fade_out), 1, 44};
}

TEST_F(EffectObjectsTest, ARippleShrinksOverItsLifeAndMovesTwiceWhenItRunsOut) {
  const u32 offset = block({fbits(1), fbits(2), fbits(3)}, 1024);
  // Life 2 and fade-out 2 share the way from radius 1 to 0, which makes 0.25 a frame.
  const u32 r = call(symbols::sym_EftSpawnRipple, {owner_, 0, 0, offset, block(ripple_block(0x4, 8, 2, 100, 0, 1, 2, 2, 2))});
  ASSERT_NE(r, 0u);
  EXPECT_EQ(real(r + kRippleRadius), 1.0f);
  EXPECT_EQ(real(r + kRippleChange), 0.25f) << "over life and fade-out";
  const u32 states[3] = {1, 240, 240};
  // In the second frame the life runs out and the step into the fade moves it again: the radius
  // falls by 2 x 0.25 and the phase rises by 2 x 10. The third frame is back to single steps.
  const float radii[3] = {0.75f, 0.25f, 0.0f}, strengths[3] = {0.0f, 1.0f, 0.5f}, phases[3] = {10, 30, 40};
  for (int f = 0; f < 3; ++f) {
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(r + kRippleState), states[f]) << f;
    EXPECT_EQ(real(r + kRippleRadius), radii[f]) << f;
    EXPECT_EQ(real(r + kRippleStrength), strengths[f]) << f;
    EXPECT_EQ(real(r + kRipplePhase), phases[f]) << f;
  }
  // A new life by signal brings it back from its fade; the fade-in rule gives its strength.
  poke(sys_ + 0x170, 5 * 256);
  EXPECT_EQ(kill(120, 0), 1u) << "a fading ripple answers code 0 only";
  EXPECT_EQ(word(r + kRippleState), 1u);
  EXPECT_EQ(word(r + kRippleLife), 5u * 256);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(real(r + kRippleStrength), 1.0f) << "three frames run past a fade-in of 2";
  // An endless life keeps the radius.
  const u32 endless = call(symbols::sym_EftSpawnRipple, {0, 0, 0, offset, block(ripple_block(0x4, 7, 2, 100, 0, 0, 0, -1, 2))});
  EXPECT_EQ(real(endless + kRippleChange), 0.0f);
  // The -1 is kept as it is and not multiplied by 256 like a finite life.
  EXPECT_EQ(static_cast<i32>(word(endless + kRippleLife)), -1);
  // The table has one more entry than the seven segments, 16 bytes each. Entry 7 must equal entry
  // 0, or the ring would not close where its ends meet.
  for (u32 c = 0; c < 4; ++c) {
    EXPECT_EQ(word(endless + kRippleRandom + 16 * 7 + 4 * c), word(endless + kRippleRandom + 4 * c)) << "the seam's entry";
  }
}

TEST_F(EffectObjectsTest, ARipplesColoursRunFromItsCentreToItsRim) {
  const u32 offset = block({fbits(1), fbits(2), fbits(3)}, 1024);
  // Fixed without a node: the offset is a world point; the node's axes are the identity.
  const u32 r = call(symbols::sym_EftSpawnRipple,
                     {0, 0, 0, offset, block(ripple_block(0x2400004, 4, 5, 100, 100, 0, 0, -1, 0, 0xFF000000, 0x80640000, 0x00C80032))});
  call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(r, 0x80), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].type, 5u);
  // The innermost ring is a fan: the centre and 4 + 1 points around it.
  ASSERT_EQ(drawn[0].count, 6u);
  EXPECT_EQ(drawn[1].type, 4u);
  // The other four rings are joined in one strip primitive, with 5 x 2 vertices for each.
  ASSERT_EQ(drawn[1].count, 4u * 5u * 2u);
  // The gradient by channel: centre + (middle - centre) 2k/5 inside, middle + (rim - middle) 2(k - 2)/5 outside.
  const auto lerp = [](u32 a, u32 b, float t) {
    u32 out = 0;
    for (u32 c = 0; c < 4; ++c) {
      const float x = static_cast<float>((a >> (8 * c)) & 0xFF), y = static_cast<float>((b >> (8 * c)) & 0xFF);
      // Works on one byte at a time and cuts the fraction off: alpha 255 towards 128 at 0.4 is
      // 204.2 and becomes 204.
      out |= (static_cast<u32>(static_cast<i32>(x + (y - x) * t)) & 0xFF) << (8 * c);
    }
    return out;
  };
  const u32 centre = 0xFF000000, middle = 0x80640000, rim = 0x00C80032;
  EXPECT_EQ(word(drawn[0].vertices + 8), centre);
  for (u32 i = 0; i <= 4; ++i) {
    const u32 v = drawn[0].vertices + 24 * (i + 1);
    EXPECT_EQ(word(v + 8), lerp(centre, middle, 2.0f / 5.0f)) << i;
    const float cs[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    // The first ring is a fifth of the radius, 0.2, around the point (1, 2, 3) in the plane of x
    // and y.
    EXPECT_NEAR(real(v + 12), 1.0f + 0.2f * cs[i][0], 1e-3) << i;
    EXPECT_NEAR(real(v + 16), 2.0f + 0.2f * cs[i][1], 1e-3) << i;
    EXPECT_EQ(real(v + 20), 3.0f) << i;
  }
  for (u32 s = 1; s < 5; ++s) {
    // The half is chosen by the strip and not by the ring k, so ring 2 has two colours: as the
    // outer edge of strip 1 it is 4/5 of the way to the middle colour, and as the inner edge of
    // strip 2 it is the middle colour itself.
    const auto at = [&](u32 k) { return s < 2 ? lerp(centre, middle, 2.0f * k / 5.0f) : lerp(middle, rim, 2.0f * (k - 2.0f) / 5.0f); };
    const u32 v = drawn[1].vertices + 24 * 10 * (s - 1);
    EXPECT_EQ(word(v + 8), at(s)) << "strip " << s << " inner";
    EXPECT_EQ(word(v + 24 + 8), at(s + 1)) << "strip " << s << " outer";
  }
  // No segments: nothing drawn.
  poke(r + 20, 0);
  const u32 again = call(symbols::sym_eft_objects_list_begin, {});
  send(r, 0x80);
  EXPECT_TRUE(primitives(again).empty());
}

// ---- the lens flare ----

TEST_F(EffectObjectsTest, AFlareIsReplacedAdjustedAndGivenBack) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  // Position, size in hundredths, red, green and blue as fractions, and a type, all passed as
  // floats.
  const std::vector<float> values = {1, 2, 3, 250, 1.0f, 0.5f, 0.25f, 1.9f};
  std::vector<u32> words;
  for (float v : values) words.push_back(fbits(v));
  const u32 first = call(symbols::sym_eft_objects_flare, {block(words)});
  ASSERT_NE(first, 0u);
  EXPECT_EQ(real(first), 1.0f);
  EXPECT_EQ(real(first + 12), 1.0f) << "w";
  // Red is the lowest byte and fractions are cut off: 0.5 x 255 = 127.5 gives 0x7F, and 0.25 x 255
  // = 63.75 gives 0x3F.
  EXPECT_EQ(word(first + 16), 0xFF3F7FFFu) << "bytes of 1.0, 0.5 and 0.25, alpha 255";
  EXPECT_EQ(real(first + 20), 250.0f * 0.01f);
  EXPECT_EQ(word(first + 24), 1u) << "the type truncated";
  // Three tables of twelve words follow each other in the flare: distances at 28, scales at 76 and
  // cells at 124.
  const float defaults[12] = {-0.17f, -0.13f, -0.1f, -0.03f, -0.06f, 0.0f, 0.04f, 0.085f, 0.16f, 0.28f, 0.45f, 0.5f};
  std::vector<u32> cells, halves, distances;
  for (u32 i = 0; i < 12; ++i) {
    EXPECT_EQ(real(first + 28 + 4 * i), defaults[i]) << i;
    EXPECT_EQ(real(first + 76 + 4 * i), 1.0f) << i;
    EXPECT_EQ(word(first + 124 + 4 * i), 1u) << i;
    cells.push_back(i % 4), halves.push_back(fbits(0.5f)), distances.push_back(fbits(0.1f * i));
  }
  call(symbols::sym_EftFlareSetCells, {block(cells, 256)});
  call(symbols::sym_EftFlareScale, {block(halves, 512)});
  // The second call shows that scaling works on the current value: 0.5 x 0.5 = 0.25.
  call(symbols::sym_EftFlareScale, {block(halves, 512)});
  call(symbols::sym_EftFlareSetDistances, {block(distances, 768)});
  // A null table leaves the distances just set as they were.
  call(symbols::sym_EftFlareSetDistances, {0});
  for (u32 i = 0; i < 12; ++i) {
    EXPECT_EQ(word(first + 124 + 4 * i), i % 4) << i;
    EXPECT_EQ(real(first + 76 + 4 * i), 0.25f) << i << ": scales multiply";
    EXPECT_EQ(real(first + 28 + 4 * i), 0.1f * i) << i;
  }
  // A new flare replaces it with the defaults again; the destroy gives the block back.
  const u32 second = call(symbols::sym_eft_objects_flare, {block(words)});
  EXPECT_EQ(real(second + 76), 1.0f);
  EXPECT_EQ(word(second + 124), 1u);
  // One block more than at the start, not two, so the replaced flare's block was given back.
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used + 1);
  call(symbols::sym_EftFlareDestroy, {});
  EXPECT_EQ(call(symbols::sym_EftFlareCurrent, {}), 0u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
  // Without a flare a second destroy has to do nothing, just like the scale call after it.
  call(symbols::sym_EftFlareDestroy, {});
  call(symbols::sym_EftFlareScale, {block(halves, 512)});  // nothing without a flare

  // The difference is (3, 4, 0), so the length is 5 and the direction (0.6, 0.8, 0). The result
  // holds the direction in three words and the length in the fourth.
  const u32 to = call(symbols::sym_eft_objects_dir_to, {block({fbits(1), fbits(1), fbits(1)}, 1024), block({fbits(4), fbits(5), fbits(1)}, 1040)});
  EXPECT_EQ(real(to + 12), 5.0f);
  EXPECT_EQ(real(to), 0.6f);
  EXPECT_EQ(real(to + 4), 0.8f);
  // Equal points give a length of 0, and dividing by it would yield no usable direction.
  const u32 none = call(symbols::sym_eft_objects_dir_to, {block({fbits(2), 0, 0}, 1024), block({fbits(2), 0, 0}, 1040)});
  EXPECT_EQ(real(none + 12), 0.0f) << "a zero vector stays zero";
  EXPECT_EQ(real(none), 0.0f);
}

TEST_F(EffectObjectsTest, EmptyPoolsGiveNullAndEveryRecordComesBack) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  const u32 start = block({fbits(1), fbits(1), 0, 0}, 256);
  std::vector<u32> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(call(symbols::sym_EftTintCreate, {18}));
  EXPECT_EQ(call(symbols::sym_EftTintCreate, {18}), 0u) << "a ninth tint";
  // The same four floats serve as start and end shape.
  for (int i = 0; i < 16; ++i) objects.push_back(call(symbols::sym_EftRingBandCreate, {18, start, start}));
  EXPECT_EQ(call(symbols::sym_EftRingBandCreate, {18, start, start}), 0u) << "a 17th band";
  for (u32 o : objects) ASSERT_NE(o, 0u);
  // 8 tints and 16 bands answer the one kill; the counts also show that the two failed creates
  // left nothing behind.
  EXPECT_EQ(kill(0, 1001), 24u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolTint}), 8u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRingBand}), 16u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
  call(symbols::sym_EftSystemTerm, {});
  // The pools were full a moment ago, so this 0 comes from the stopped system and not from a lack
  // of records.
  EXPECT_EQ(call(symbols::sym_EftTintCreate, {18}), 0u) << "the system stopped";
  EXPECT_EQ(call(symbols::sym_EftRingBandCreate, {18, start, start}), 0u);
}

}  // namespace
