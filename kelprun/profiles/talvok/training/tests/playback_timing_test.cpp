// Re-timing a recording to the game's rate: lengths, the records each playback tick takes,
// the second tick of a stretched record and the press words ORed when two records merge.
#include "talvok/training/playback_timing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace talvok {
namespace {

using kelprun::u32;

// Word offsets of the block: previous-current, held, pressed, changed, released, repeat, previous.
enum : std::size_t { kPrevCur = 4, kHeld = 8, kPressed = 12, kChanged = 16, kReleased = 20, kRepeat = 24, kPrev = 36 };

// Builds short recordings whose records all differ, then asks for single playback ticks and reads
// the returned input block word by word. Since held, pressed and previous words depend on the
// tick, each result shows which record it came from. Playing at double the recorded rate spreads a
// record over two ticks, and at half the rate two records merge into one. The memcpy reads a word
// from the byte array without alignment trouble.
u32 word(const std::array<kelprun::u8, kFighterInputBytes>& b, std::size_t at) {
  u32 v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

FighterStateRecord input_record(u32 tick, u32 held, u32 pressed, u32 previous) {
  FighterStateRecord r{tick, 0, 0x100 + tick, {}};
  const u32 words[][2] = {{kPrevCur, previous}, {kHeld, held},      {kPressed, pressed}, {kChanged, pressed},
                          {kReleased, 0x4},     {kRepeat, pressed}, {kPrev, previous}};
  for (const auto& [at, value] : words) std::memcpy(r.input.data() + at, &value, 4);
  // The counters start at byte 68, one byte per input bit. 9 and 8 lie on either side of the
  // repeat limit, so bit 4 repeats in a stretched tick and bit 5 does not.
  r.input[68 + 4] = 9;  // bit 4 held for 9 ticks
  r.input[68 + 5] = 8;  // bit 5 for 8
  return r;
}

BattleRecording recording(u32 rate, u32 ticks) {
  BattleRecording r;
  r.rate = rate;
  r.ticks = ticks;
  // Record 1, for example, has held 0x31, pressed 0x2 and previous 0x1001. The shift needs fewer
  // than 32 ticks.
  for (u32 t = 0; t < ticks; ++t) r.add(input_record(t, 0x30 + t, 1u << t, 0x1000 + t));
  return r;
}

TEST(PlaybackTiming, LengthsAndSampleIndexesFollowTheRates) {
  struct Case {
    u32 recorded, game, ticks;
    kelprun::u64 length, sample_of_5;
  };
  // Odd lengths round up: 7 ticks at 60 Hz give 4 at 30. Tick 5 maps to record 5 / 2 = 2 when
  // stretched, and to 5 * 2 + 1 = 11, the later of its pair, when merged.
  const Case cases[] = {{30, 30, 7, 7, 5}, {60, 60, 7, 7, 5}, {30, 60, 7, 14, 2}, {60, 30, 7, 4, 11}, {60, 30, 8, 4, 11}};
  for (const Case& c : cases) {
    const BattleRecording r = recording(c.recorded, c.ticks);
    EXPECT_EQ(playback_length(r, c.game), c.length) << c.recorded << "->" << c.game << " " << c.ticks;
    EXPECT_EQ(playback_sample_index(r, c.game, 5), c.sample_of_5) << c.recorded << "->" << c.game;
  }
}

TEST(PlaybackTiming, ThirtyAtSixtyHoldsEachRecordForASecondTickWithoutPresses) {
  const BattleRecording r = recording(30, 3);
  const auto even = playback_block(r, 60, 2, 0);
  const auto odd = playback_block(r, 60, 3, 0);
  ASSERT_TRUE(even && odd);
  EXPECT_EQ(even->input, r.records[1].input) << "the first tick is the record as it is";
  EXPECT_EQ(odd->check_word, r.records[1].check_word);
  EXPECT_EQ(word(odd->input, kHeld), 0x31u);
  // On the second tick the previous words equal the held ones, so the game sees no change and no
  // second press.
  EXPECT_EQ(word(odd->input, kPrevCur), 0x31u);
  EXPECT_EQ(word(odd->input, kPrev), 0x31u);
  EXPECT_EQ(word(odd->input, kPressed), 0u);
  EXPECT_EQ(word(odd->input, kChanged), 0u);
  EXPECT_EQ(word(odd->input, kReleased), 0u);
  EXPECT_EQ(word(odd->input, kRepeat), 0x10u) << "held bits whose counter is above 8";
  EXPECT_FALSE(playback_block(r, 60, 6, 0)) << "past the last record";
}

TEST(PlaybackTiming, SixtyAtThirtyMergesTwoRecordsOringTheirPresses) {
  const BattleRecording r = recording(60, 3);
  const auto merged = playback_block(r, 30, 0, 0);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->check_word, r.records[1].check_word) << "the record copied";
  EXPECT_EQ(word(merged->input, kHeld), 0x31u);
  // Record 0 pressed bit 0 and record 1 bit 1. Copying only the later record would lose the first
  // press.
  EXPECT_EQ(word(merged->input, kPressed), 0x3u);
  EXPECT_EQ(word(merged->input, kChanged), 0x3u);
  EXPECT_EQ(word(merged->input, kRepeat), 0x3u);
  EXPECT_EQ(word(merged->input, kPrevCur), 0x1000u) << "the first's previous words";
  EXPECT_EQ(word(merged->input, kPrev), 0x1000u);
  const auto last = playback_block(r, 30, 1, 0);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->input, r.records[2].input) << "only the first of the pair exists";
  // Three records make two merged ticks, so tick 2 has nothing to return.
  EXPECT_FALSE(playback_block(r, 30, 2, 0));
}

}  // namespace
}  // namespace talvok
