// A channel's evaluation against a double-precision model of the keys: exact key hits,
// brackets, both ends, the cursor's walk both ways, the keys a forward frame reads (counted),
// the blend from the captured value, and 40-byte values taking the lower key.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "half_keys.h"
#include "motion_guest.h"
#include "talvok/asset_writer/motion_writer.h"

namespace motion_test {
namespace {

using talvok::asset_writer::float_half;
using talvok::asset_writer::MotBankSpec;
using talvok::asset_writer::MotMotionSpec;
using talvok::asset_writer::MotTrackSpec;
using talvok::asset_writer::write_mot;

constexpr u32 kCaptured = 0x2;
const std::vector<float> kTimes = {0.0f, 0.25f, 0.5f, 1.0f, 1.5f};
const std::vector<std::array<float, 4>> kValues = {
    {{1, 0, 0, 0}}, {{2, -4, 8, 30}}, {{2.5f, 1, 0, 90}}, {{-3, 2, 1, -45}}, {{0, 0, 0, 0}}};

// The model: the key's value, or the linear value between the bracketing keys.
std::array<double, 4> model(float time) {
  std::array<double, 4> out{};
  const std::size_t last = kTimes.size() - 1;
  std::size_t lo = 0;
  if (time >= kTimes[last]) lo = last;
  else if (time > kTimes[0]) while (kTimes[lo + 1] <= time) ++lo;
  for (u32 c = 0; c < 4; ++c) {
    out[c] = widen(kValues[lo][c]);
    if (lo < last && time > kTimes[lo]) {
      const double u = (double{time} - kTimes[lo]) / (double{kTimes[lo + 1]} - kTimes[lo]);
      out[c] += (widen(kValues[lo + 1][c]) - out[c]) * u;
    }
  }
  return out;
}

class MotionChannelTest : public testing::Test {
 protected:
  // A scale track (values kept as written) of the flags, converted in the guest.
  void load(u32 flags, const std::vector<float>& times = kTimes,
            const std::vector<std::array<float, 4>>& values = kValues) {
    MotTrackSpec track{flags, 0, times, values};
    const std::vector<u8> file = write_mot(MotBankSpec{0, 0, {MotMotionSpec{true, 0.0f, 1.5f, {track}}}});
    const u32 base = guest_.place(file);
    ASSERT_EQ(guest_.convert(base, static_cast<u32>(file.size())), 0);
    track_ = guest_.word(guest_.word(guest_.word(base + 8)) + 4);
  }
  static void expect_model(const std::array<float, 4>& got, float time) {
    const std::array<double, 4> want = model(time);
    for (u32 c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1e-5 * (1 + std::fabs(want[c]))) << "time " << time;
  }
  MotionGuest guest_;
  u32 track_ = 0;
};

TEST_F(MotionChannelTest, ForwardPlaybackHitsKeysAndBracketsWithTheCursorOnTheLowerKey) {
  load(0x2000002);
  guest_.bind(track_, 0);
  struct Step {
    float time;
    kelprun::i32 cursor;
  };
  const Step steps[] = {{-0.5f, 0}, {0.0f, 0}, {0.1f, 0}, {0.25f, 1}, {0.3f, 1}, {0.5f, 2},
                        {0.75f, 2}, {1.2f, 3}, {1.5f, 3}, {9.0f, 3}};
  for (const Step& step : steps) {
    const std::array<float, 4> out = guest_.eval(step.time);
    expect_model(out, step.time);
    if (step.time > 0.0f && step.time < 1.5f) {
      EXPECT_EQ(guest_.cursor(), step.cursor) << step.time;
    }
    EXPECT_EQ(guest_.captured(), out) << "the captured value holds the latest output";
  }
  // An exact key gives the key's value itself.
  EXPECT_EQ(guest_.eval(1.0f)[0], static_cast<float>(widen(-3)));
}

TEST_F(MotionChannelTest, AStepBackWalksTheCursorDown) {
  load(0x2000002);
  guest_.bind(track_, 0);
  guest_.eval(1.25f);
  EXPECT_EQ(guest_.cursor(), 3);
  for (const float time : {0.6f, 0.5f, 0.3f, 0.1f}) {
    expect_model(guest_.eval(time), time);
  }
  EXPECT_EQ(guest_.cursor(), 0);
}

TEST_F(MotionChannelTest, ACapturedValueBlendsTowardTheValueAtTheBlendEndThenPlays) {
  load(0x2000002);
  guest_.bind(track_, kCaptured);  // the captured value: zeros
  constexpr float kBlendEnd = 0.4f;
  constexpr float kBlendStart = 0.05f;
  const std::array<double, 4> target = model(kBlendEnd);
  for (const float time : {0.1f, 0.2f, 0.35f}) {
    const std::array<float, 4> out = guest_.eval(time, kBlendEnd, kBlendStart);
    const double u = (double{time} - kBlendStart) / (double{kBlendEnd} - kBlendStart);
    for (u32 c = 0; c < 4; ++c) EXPECT_NEAR(out[c], target[c] * u, 1e-5) << time;
    EXPECT_NE(guest_.channel_flags() & kCaptured, 0u) << "the capture holds while blending";
    EXPECT_EQ(guest_.captured(), (std::array<float, 4>{})) << "and is not overwritten";
  }
  expect_model(guest_.eval(0.45f), 0.45f);
  EXPECT_EQ(guest_.channel_flags() & kCaptured, 0u) << "blend end 0 ends the blend";
}

// Which keys a frame's search reads, counted: from the frame's starting state each key time
// in turn is replaced by a value that turns every comparison with it (NaN, -inf, +inf); a key
// the search reads changes the frame's cursor, capture or output under one of them.
TEST_F(MotionChannelTest, ForwardPlaybackReadsAtMostTwoKeysPastTheCursorAFrame) {
  constexpr int kKeys = 32;
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;
  for (int k = 0; k < kKeys; ++k) {
    times.push_back(static_cast<float>(k) / 16.0f);
    values.push_back({static_cast<float>(k % 5), 1.0f, -0.5f * k, 0.0f});
  }
  load(0x2000002, times, values);
  guest_.bind(track_, 0);
  const u32 key_times = guest_.word(track_ + 16);
  const float turns[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::infinity()};
  int advanced = 0;
  float time = 0.0f;
  for (int frame = 1; time + 1.0f / 60 < times.back(); ++frame) {
    time += 1.0f / 60;
    SCOPED_TRACE(testing::Message() << "frame " << frame << " time " << time);
    const std::vector<u8> before = guest_.channel_state();
    const i32 from = guest_.cursor();
    guest_.eval(time);
    const std::vector<u8> after = guest_.channel_state();
    const i32 to = guest_.cursor();
    int past = 0, below = 0;
    for (int k = 1; k < kKeys - 1; ++k) {  // keys 0 and last: the ends every frame checks
      bool read = false;
      for (const float turn : turns) {
        guest_.set_channel_state(before);
        guest_.set_real(key_times + 4 * k, turn);
        guest_.eval(time);
        read = read || guest_.channel_state() != after;
      }
      guest_.set_real(key_times + 4 * k, times[k]);
      if (read && k > from) ++past;
      if (read && k < from) ++below;
    }
    guest_.set_channel_state(after);
    EXPECT_LE(past, 2) << "from key " << from << " to " << to;
    if (from + 1 < kKeys - 1) {
      EXPECT_GE(past, 1) << "the next key decides whether the cursor stays";
    }
    EXPECT_EQ(below, 0) << "forward playback never looks back";
    EXPECT_LE(to - from, 1) << "a key at most a frame";
    advanced += to - from;
  }
  EXPECT_EQ(advanced, kKeys - 2) << "the cursor reached the last pair";
}

TEST_F(MotionChannelTest, FortyByteValuesTakeTheLowerKeyBetweenKeys) {
  load(0x4000002);
  guest_.bind(track_, 0);
  const std::array<float, 4> out = guest_.eval(0.4f);
  for (u32 c = 0; c < 4; ++c) EXPECT_EQ(out[c], static_cast<float>(widen(kValues[1][c])));
}

}  // namespace
}  // namespace motion_test
