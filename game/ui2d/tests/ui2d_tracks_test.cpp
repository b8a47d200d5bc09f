// Layout part tracks over whole-frame updates: each case sets a part up, runs it and reads one
// word of the part after every update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

// Byte offsets into a part. kPosX at 156 lies six words after kPosModeX, so one seven-word read
// covers both the mode and the current position.
constexpr u32 kPosModeX = 132, kRotZ = 420, kColour0 = 576;

// Arguments are raw words; a float has to go through bits().
struct Step {
  Op op;
  std::vector<u32> args;
};

// The length of `values` is also the number of updates run, so a longer list tests more frames.
struct TrackCase {
  std::string name;
  std::vector<Step> steps;
  u32 offset;
  std::vector<float> values;  // after updates 1, 2, ...
};

// Sets the part up before its steps, which run in the order given. It returns the part's address
// so that a caller can go on using it.
u32 setup_part(Ui2dGuest& g, u32 part, const std::vector<Step>& steps) {
  g.op(part, kSetup, {static_cast<u32>(-1), 0, 0, 0});
  for (const Step& s : steps) {
    // Each argument count in use is spelled out as a braced list. A step with another count, such
    // as five, records a failure and is skipped while the remaining steps still run, so a new
    // count needs its own case here.
    switch (s.args.size()) {
      case 1: g.op(part, s.op, {s.args[0]}); break;
      case 2: g.op(part, s.op, {s.args[0], s.args[1]}); break;
      case 3: g.op(part, s.op, {s.args[0], s.args[1], s.args[2]}); break;
      case 4: g.op(part, s.op, {s.args[0], s.args[1], s.args[2], s.args[3]}); break;
      case 6: g.op(part, s.op, {s.args[0], s.args[1], s.args[2], s.args[3], s.args[4], s.args[5]}); break;
      default: ADD_FAILURE() << "no such step";
    }
  }
  return part;
}

// A tween from 0 to 100 in 10 frames moves 10 a frame, and the first update already shows 10.
std::vector<float> tens(int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i) v.push_back(10.0f * static_cast<float>(i));
  return v;
}

TEST(LayoutTracks, PositionAndRotationCurvesReachTheirValuesFrameByFrame) {
  // Five updates stay at 0 while the delay runs, then the tween starts with 10, 20 and 30.
  std::vector<float> delayed(5, 0.0f);
  for (float v : tens(3)) delayed.push_back(v);
  std::vector<float> turn;
  // From 170 to -170 in 17 frames is -20 a frame. The turn passes through 0 and does not take the
  // short way over 180.
  for (int k = 1; k <= 17; ++k) turn.push_back(170.0f - 20.0f * static_cast<float>(k));
  // The speed starts at 2 and loses 0.25 an update: 2, then + 1.75 = 3.75, + 1.5 = 5.25, up to 9
  // once the last + 0.25 is added.
  std::vector<float> accel = {2, 3.75f, 5.25f, 6.5f, 7.5f, 8.25f, 8.75f, 9};
  // In the wrap case 475 + 10 = 485 passes the high end of 480 and comes back in at 5, so the
  // overshoot is kept.
  const std::vector<TrackCase> cases = {
      {"linear 10 frames", {{kTweenPos, {0, 10, bits(100)}}}, kPosX, tens(10)},
      {"delay 5 then a tween", {{kTweenPos, {0, 10, bits(100)}}, {kPosDelay, {0, 5}}}, kPosX, delayed},
      {"constant speed moves during the delay", {{kSpeedPos, {0, 10, bits(3)}}, {kPosDelay, {0, 5}}}, kPosX, {3, 6, 9}},
      {"wrap scroll past the high end", {{kSetPos, {0, bits(475)}}, {kWrapPos, {0, bits(0), bits(480), bits(10)}}},
       kPosX, {5, 15}},
      {"approach with rate 90", {{kApproachPos, {0, bits(100), bits(90)}}}, kPosX, {10.25f}},
      {"rotation through 0", {{kSetRot, {2, bits(170)}}, {kTweenRot, {2, 17, bits(-170)}}}, kRotZ, turn},
      {"acceleration up to its top", {{kAccelPos, {0, 0, 30, bits(2), bits(-0.25f), bits(0)}}}, kPosX, accel},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh guest for each case keeps one track's state out of the next.
    Ui2dGuest g;
    const u32 layout = g.create(4);
    setup_part(g, g.part(layout, 1), c.steps);
    // Runs one update per expected value and gets back one word of part 1 after each.
    const std::vector<u32> words = g.run(layout, static_cast<u32>(c.values.size()), 1, c.offset, 1);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(as_float(words[i]), c.values[i]) << "update " << i + 1;
  }
}

TEST(LayoutTracks, TweensLandOnTheTargetAndClearTheirModeOneUpdateLater) {
  Ui2dGuest g;
  const u32 layout = g.create(2);
  setup_part(g, g.part(layout, 0), {{kTweenPos, {0, 10, bits(100)}}});
  // Seven words come back per update, so update n starts at words[(n - 1) * 7] and its position is
  // the seventh word, at + 6.
  const std::vector<u32> words = g.run(layout, 11, 0, kPosModeX, 7);  // mode .. current
  EXPECT_EQ(words[9 * 7], 0x2u) << "still set on the tenth update";
  EXPECT_FLOAT_EQ(as_float(words[9 * 7 + 6]), 100.0f);
  EXPECT_EQ(words[10 * 7], 0u) << "cleared on the eleventh";
}

TEST(LayoutTracks, AccelerationIsHeldAtItsBoundFromTheSeventeenthUpdate) {
  Ui2dGuest g;
  const u32 layout = g.create(1);
  // The same curve as above, run past its top. After 16 updates the sum is 16 * 2 - 0.25 * 120 =
  // 2; a seventeenth free step of -2 would bring it to 0, but the position is expected to stay at
  // 2.
  setup_part(g, g.part(layout, 0), {{kAccelPos, {0, 0, 30, bits(2), bits(-0.25f), bits(0)}}});
  const std::vector<u32> words = g.run(layout, 20, 0, kPosX, 1);
  EXPECT_GT(as_float(words[15]), 1.99f);
  for (int i = 16; i < 20; ++i) EXPECT_FLOAT_EQ(as_float(words[i]), 2.0f) << "update " << i + 1;
}

TEST(LayoutTracks, ColourTweenStepsEachByteAndEndsOnTheTarget) {
  Ui2dGuest g;
  const u32 layout = g.create(1);
  setup_part(g, g.part(layout, 0),
             {{kSetColor, {0, 0xFF0000FF}}, {kTweenColor, {0, 0, 256, 0xFFFF0000, 0, 4}}});
  const std::vector<u32> words = g.run(layout, 5, 0, kColour0, 1);
  const u32 reds[] = {192, 128, 64, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(words[i] & 0xFF, reds[i]) << "update " << i + 1;
    // Both end colours have alpha 0xFF, so it must hold through the whole tween.
    EXPECT_EQ(words[i] >> 24, 0xFFu);
  }
  EXPECT_EQ(words[3], 0xFFFF0000u) << "the target colour on the last frame";
}

TEST(LayoutTracks, ALifetimeOfOneResetsThePartAfterItsFirstDrawnUpdate) {
  Ui2dGuest g;
  const u32 layout = g.create(1);
  const u32 part = setup_part(g, g.part(layout, 0), {{kSetSize, {bits(8), bits(8)}}});
  // The lifetime is written straight into the part's word at 28, after the setup so that the setup
  // cannot overwrite it.
  g.guest().runtime().memory.store32(part + 28, 1);
  const std::vector<u32> flags = g.run(layout, 2, 0, kPartFlags, 1);
  EXPECT_EQ(flags[0], 0u) << "reset: not live";
  EXPECT_EQ(g.load(part + 4), 0xFFFFFFFFu) << "image -1 after the reset";
}

TEST(LayoutTracks, UserWordsOutsideTheirArraysAreDroppedAndReadAsZero) {
  Ui2dGuest g;
  const u32 layout = g.create(2);
  const u32 part = g.part(layout, 0);
  const u32 next = g.part(layout, 1);
  // 15 is the last index accepted and 16 the first one dropped, so the pair checks both sides of
  // the bound.
  g.op(part, kSetUserInt, {15, 7});
  g.op(part, kSetUserInt, {16, 9});
  EXPECT_EQ(g.op(part, kGetUserInt, {15}), 7);
  EXPECT_EQ(g.op(part, kGetUserInt, {16}), 0);
  // Reading 16 back as 0 would not show a stray write, so the word just past the array is checked
  // as well, and then the first word of the next part.
  EXPECT_EQ(g.load(part + 840), 0u) << "user int 16 would be user float 0";
  EXPECT_EQ(g.load(next), 0u);
}

}  // namespace
}  // namespace ui2d_test
