// The computer player's state: its own generator, its creation from the game's generator, the
// pad operations (holds, waits, sequences, the stick), the script counters and the clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "cpu_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kRand = ~0u;  // both bounds -1: the plain draw

TEST(CpuState, TheGeneratorTruncatesItsDivisionAsTheModelDoes) {
  CpuGuest c;
  const u32 state = c.create(0);
  ASSERT_NE(state, 0u);
  // The two documented steps from seed 0: a floor division would give 21468 the second time.
  c.set_s(0, kCpuSeed, 0);
  c.call(symbols::sym_cpu_draws, {state, 2, kRand, kRand});
  const auto first = c.out(2);
  EXPECT_EQ(first[0], 0u);
  EXPECT_EQ(first[1], 21469u);
  EXPECT_EQ(c.s(0, kCpuSeed), 0xD3DC167Eu);
  const int32_t seeds[] = {0, 1, -1, 12345, -123456789, INT_MIN, INT_MAX, static_cast<int32_t>(0xD3DC167Eu)};
  for (int32_t seed : seeds) {
    SCOPED_TRACE(seed);
    c.set_s(0, kCpuSeed, static_cast<u32>(seed));
    c.call(symbols::sym_cpu_draws, {state, 10000, kRand, kRand});
    CpuRandModel model{seed};
    const auto draws = c.out(10000);
    for (size_t i = 0; i < draws.size(); ++i) ASSERT_EQ(static_cast<int32_t>(draws[i]), model.next()) << "draw " << i;
    EXPECT_EQ(static_cast<int32_t>(c.s(0, kCpuSeed)), model.seed);
    // The ranged draw: the product taken unsigned before its shift.
    for (auto [lo, hi] : {std::pair{0, 256}, std::pair{-7, 9}, std::pair{100, 3}}) {
      c.call(symbols::sym_cpu_draws, {state, 500, static_cast<u32>(lo), static_cast<u32>(hi)});
      const auto ranged = c.out(500);
      for (size_t i = 0; i < ranged.size(); ++i) ASSERT_EQ(static_cast<int32_t>(ranged[i]), model.range(lo, hi));
    }
  }
}

TEST(CpuState, StatesAreSeededInCreationOrderAndNeverMoveTheGameSeedAgain) {
  CpuGuest c;
  constexpr u32 kSeed = 0x13572468u;
  c.set_game_seed(kSeed);
  u32 expected[3];
  for (u32& e : expected) e = static_cast<u32>(static_cast<int32_t>(c.call(symbols::sym_game_rand, {})) >> 8);
  const u32 after = c.game_seed();
  c.set_game_seed(kSeed);
  for (int i = 0; i < 3; ++i) ASSERT_NE(c.create(i), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.s(i, kCpuSeed), expected[i]) << "state " << i;
  EXPECT_EQ(c.game_seed(), after);
  // A second creation answers null and keeps the first state.
  const u32 first = c.state(0);
  EXPECT_EQ(c.call(symbols::sym_CpuCreateState, {c.fighter(0)}), 0u);
  EXPECT_EQ(c.state(0), first);
  // Defaults of a new state: style 1, the empty plans, the buttons word not yet written.
  EXPECT_EQ(c.s16(0, kCpuStyle), 1u);
  EXPECT_EQ(c.s(0, kCpuCurrent), 0xFF000000u);
  EXPECT_EQ(c.s(0, kCpuQueue + 60), 0xFF000000u);
  EXPECT_EQ(c.s(0, 12), c.fighter(0));

  // 600 behaviour frames of all three, fighting fighter 3, draw only from their own seeds.
  const u32 list = symbols::sym_cpu_list;
  const uint8_t kinds[] = {2, 5, 6, 3, 4, 7, 8, 14, 16, 1, 64};
  for (u32 i = 0; i < sizeof kinds; ++i) {
    const u32 e = list + 20 * i;
    for (u32 w = 0; w < 20; w += 4) c.g.store(e + w, 0);
    c.g.store(e + 4, kinds[i]);
    c.g.store(e + 12, 0x05000000u | (i % 3 == 0 ? 0x00030000u : 0));  // priority 5, delay 3 for some
    c.g.store(e + 16, 0x01000000u * (1 + i % 3) | 0x00010001u);        // valid, priority 1, id 1-3
  }
  for (int i = 0; i < 3; ++i) {
    c.aim(i, 3);
    c.call(symbols::sym_CpuStart, {c.fighter(i), symbols::sym_cpu_words, list});
  }
  c.aim(3, 0);
  for (int frame = 0; frame < 600; ++frame) {
    c.set_word(3, 532, frame % 40 < 20 ? 0x2000u : 0u);
    c.set_word(3, 540, frame % 7 == 0 ? 0x80800u : 0u);
    for (int i = 0; i < 3; ++i) c.call(symbols::sym_cpu_frame, {c.fighter(i)});
  }
  EXPECT_EQ(c.game_seed(), after);
  EXPECT_NE(c.s(0, kCpuSeed), expected[0]);  // the states did draw
}

struct HoldCase {
  const char* name;
  int kind;          // 0 hold, 1 random hold, 2 wait, 3 random wait, 4 level wait
  int32_t frames;
  int32_t level;
  int32_t divisor;
};

// The number of calls that answer 0 before the one that answers 1.
int32_t model_zeros(const HoldCase& h, int32_t seed) {
  CpuRandModel m{seed};
  int32_t length = h.frames + 1;
  if (h.kind == 1 || h.kind == 3) length = (m.range(0, 256) * h.frames >> 8) + 1;
  if (h.kind == 4) {
    length = (h.frames * m.range(0, 256) >> 8) + 1;
    const int32_t shift = h.divisor == 32 ? 3 : h.divisor == 16 ? 4 : h.divisor == 8 ? 5 : h.divisor == 4 ? 6 : -1;
    if (shift >= 0) length /= (h.level >> shift) + 1;
  }
  // A length shortened to 0 ends on the first call as a length of 1 does.
  return std::max(0, static_cast<int16_t>(length) - 1);
}

TEST(CpuState, HoldsAndWaitsCountTheirLengths) {
  std::vector<HoldCase> cases = {{"hold 0", 0, 0, 0, 0},       {"hold 5", 0, 5, 0, 0},
                                 {"random hold", 1, 40, 0, 0}, {"wait 0", 2, 0, 0, 0},
                                 {"wait 9", 2, 9, 0, 0},       {"random wait", 3, 50, 0, 0}};
  for (int32_t level : {0, 127, 255}) {
    for (int32_t divisor : {32, 16, 8, 4, 7}) cases.push_back({"level wait", 4, 60, level, divisor});
  }
  for (const HoldCase& h : cases) {
    SCOPED_TRACE(testing::Message() << h.name << " frames " << h.frames << " level " << h.level << " kind " << h.divisor);
    CpuGuest c;
    c.create(0);
    constexpr int32_t kSeed = 987654321;
    c.set_s(0, kCpuSeed, static_cast<u32>(kSeed));
    c.set_s(0, kCpuLevel, static_cast<u32>(h.level));
    c.set_s(0, kCpuHeld, 0x100);
    const int32_t zeros = model_zeros(h, kSeed);
    ASSERT_LT(zeros, 400);
    c.call(symbols::sym_cpu_waits, {c.fighter(0), static_cast<u32>(h.kind), static_cast<u32>(zeros + 2),
                                    static_cast<u32>(h.frames), 0x10, static_cast<u32>(h.divisor)});
    const auto answers = c.out(2 * static_cast<size_t>(zeros + 2));
    const bool hold = h.kind <= 1;
    for (int32_t i = 0; i < zeros; ++i) {
      ASSERT_EQ(answers[2 * i], 0u) << "call " << i;
      if (hold) {
        ASSERT_EQ(answers[2 * i + 1] & 0x110u, 0x110u) << "call " << i;
      }
    }
    EXPECT_EQ(answers[2 * zeros], 1u);
    if (hold) {
      EXPECT_EQ(answers[2 * zeros + 1], 0x100u);  // the held buttons alone at the end
    }
    EXPECT_EQ(answers[2 * zeros + 2], zeros == 0 ? 1u : 0u);  // the next call starts again
  }
  // The documented case: 60 frames, kind 16, level 255 divides the drawn length by 16.
  EXPECT_EQ(model_zeros({"", 4, 60, 255, 16}, 1) + 1, ((60 * CpuRandModel{1}.range(0, 256) >> 8) + 1) / 16);
  // Without a state the waits are done at once; a fighter without a state keeps its words.
  CpuGuest c;
  c.call(symbols::sym_cpu_waits, {c.fighter(1), 2, 1, 30, 0, 0});
  EXPECT_EQ(c.out(1)[0], 1u);
}

TEST(CpuState, InputSequencesStepByFrameHoldInHitStopAndEndAtMinusOne) {
  CpuGuest c;
  c.create(0);
  const u32 seq = symbols::sym_cpu_words;
  const int32_t words[] = {0x10, 2, 0x20, 1, 0x8, 3, -1, 0};
  for (u32 i = 0; i < 8; ++i) c.g.store(seq + 4 * i, static_cast<u32>(words[i]));
  ASSERT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), seq}), 1u);
  const u32 expected[] = {0x10, 0x10, 0x20, 0x8, 0x8, 0x8};
  for (u32 frame = 0; frame < 6; ++frame) {
    if (frame == 3) {  // hit-stop holds the sequence where it is
      c.g.store(c.fighter(0) + 10948, 2);
      c.call(symbols::sym_CpuSeqStep, {c.fighter(0)});
      c.g.store(c.fighter(0) + 10948, 0);
      c.g.store(c.fighter(0) + 10920, 1);
      c.call(symbols::sym_CpuSeqStep, {c.fighter(0)});
      c.g.store(c.fighter(0) + 10920, 0);
      EXPECT_EQ(c.s(0, kCpuButtons), 0x20u);
    }
    c.call(symbols::sym_CpuSeqStep, {c.fighter(0)});
    EXPECT_EQ(c.s(0, kCpuButtons), expected[frame]) << "frame " << frame;
  }
  EXPECT_EQ(c.call(symbols::sym_CpuSeqGet, {c.fighter(0)}), 0u);  // ended at -1
  // Being hit (+532 0x700000) clears a running sequence.
  ASSERT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), seq}), 1u);
  c.set_word(0, 532, 0x100000);
  c.call(symbols::sym_CpuSeqStep, {c.fighter(0)});
  EXPECT_EQ(c.call(symbols::sym_CpuSeqGet, {c.fighter(0)}), 0u);
  c.set_word(0, 532, 0);
  // Not started: first word -1, airborne, or no end within 256 pairs.
  EXPECT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), seq + 24}), 0u);
  c.set_word(0, 540, 0x4);
  EXPECT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), seq}), 0u);
  c.set_word(0, 540, 0);
  for (u32 i = 0; i < 20000; i += 2) c.g.store(symbols::sym_cpu_out + 4 * i, 0x10), c.g.store(symbols::sym_cpu_out + 4 * i + 4, 5);
  EXPECT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), symbols::sym_cpu_out}), 0u);
  c.g.store(symbols::sym_cpu_out + 8 * 255, static_cast<u32>(-1));
  EXPECT_EQ(c.call(symbols::sym_CpuSeqStart, {c.fighter(0), symbols::sym_cpu_out}), 1u);
}

TEST(CpuState, TheStickFollowsTheGameSineTable) {
  CpuGuest c;
  c.create(0);
  const u32 sine = c.g.load(symbols::sym_GameMath + 4);
  const auto entry = [&](int32_t i) { return c.g.real(sine + 4 * static_cast<u32>(i & 0x3FFF)); };
  for (int32_t magnitude : {0, 64, 128}) {
    SCOPED_TRACE(magnitude);
    c.call(symbols::sym_cpu_angles, {c.fighter(0), static_cast<u32>(magnitude)});
    const auto sticks = c.out(2 * 361);
    EXPECT_EQ(sticks[0], 0u);
    EXPECT_EQ(sticks[1], 0u);
    for (int32_t d = 0; d < 360; ++d) {
      const float rad = 3.14159265f * static_cast<float>(d) / 180.0f;
      const int32_t a = static_cast<int32_t>(10430.378f * rad), i = (a + 2) >> 2;
      const auto x = static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(magnitude) * entry(i + 4096)));
      const auto y = static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(magnitude) * entry(i)));
      ASSERT_EQ(static_cast<int16_t>(sticks[2 * (d + 1)]), x) << d << " degrees";
      ASSERT_EQ(static_cast<int16_t>(sticks[2 * (d + 1) + 1]), y) << d << " degrees";
    }
  }
  c.call(symbols::sym_cpu_angles, {c.fighter(0), 128});
  const auto sticks = c.out(2 * 361);
  EXPECT_EQ(static_cast<int16_t>(sticks[2 * 31]), 110);
  EXPECT_EQ(static_cast<int16_t>(sticks[2 * 31 + 1]), 63);
}

TEST(CpuState, FramesReadAsClocks) {
  struct Case {
    int32_t frames;
    int clock;  // 1 minutes/seconds/hundredths, 0 hours/minutes/seconds
    int32_t a, b, c;
  };
  const Case cases[] = {{45, 1, 0, 1, 50},           {179999, 1, 99, 59, 96},     {180000, 1, 99, 59, 99},
                        {9000000, 1, 99, 59, 99},    {-30, 1, 0, 0, 0},           {0, 0, 0, 0, 0},
                        {45, 0, 0, 0, 1},            {108000 + 1800 * 5 + 90, 0, 1, 5, 3},
                        {10799999, 0, 99, 59, 59},   {10800000, 0, 99, 59, 59},   {1800 * 61, 0, 1, 1, 0},
                        {-1, 0, 0, 0, 0}};
  CpuGuest g;
  for (const Case& k : cases) {
    g.call(symbols::sym_cpu_hms, {static_cast<u32>(k.frames), static_cast<u32>(k.clock)});
    const auto out = g.out(3);
    EXPECT_EQ(static_cast<int32_t>(out[0]), k.a) << k.frames << " clock " << k.clock;
    EXPECT_EQ(static_cast<int32_t>(out[1]), k.b) << k.frames << " clock " << k.clock;
    EXPECT_EQ(static_cast<int32_t>(out[2]), k.c) << k.frames << " clock " << k.clock;
  }
}

TEST(CpuState, CountersAndRawPadOperationsStayInsideTheState) {
  CpuGuest c;
  c.create(0);
  const u32 f = c.fighter(0);
  EXPECT_EQ(c.call(symbols::sym_CpuCounterSet, {f, 2, 7, 0}), 7u);
  EXPECT_EQ(c.call(symbols::sym_CpuCounterSet, {f, 2, 5, 1}), 12u);
  EXPECT_EQ(c.call(symbols::sym_CpuCounterSet, {f, 2, 20, 2}), static_cast<u32>(-8));
  EXPECT_EQ(c.call(symbols::sym_CpuCounterSet, {f, 2, 20, 3}), 0u);  // another mode
  EXPECT_EQ(c.s16(0, kCpuCounters + 4), static_cast<uint16_t>(-8));
  // A counter outside 0-3 writes nothing (the word past the four keeps its value).
  c.set_s(0, kCpuCounters + 8 - 2, 0x5A5A5A5Au);
  for (u32 counter : {4u, 0xFFFFFFFFu, 200u}) EXPECT_EQ(c.call(symbols::sym_CpuCounterSet, {f, counter, 9, 0}), 0u);
  EXPECT_EQ(c.s(0, kCpuCounters + 6), 0x5A5A5A5Au);
  // The raw forms on a fighter without a state write nothing near address 0.
  const u32 low = c.g.load(0x08800000u + 36);
  c.call(symbols::sym_CpuPadOrRaw, {c.fighter(1), 0xFFu});
  c.call(symbols::sym_CpuPadClearRaw, {c.fighter(1), 0xFFu});
  EXPECT_EQ(c.g.load(0x08800000u + 36), low);
  c.call(symbols::sym_CpuPadSet, {f, 0x30});
  c.call(symbols::sym_CpuPadOrRaw, {f, 0x1});
  c.call(symbols::sym_CpuPadClearRaw, {f, 0x20});
  EXPECT_EQ(c.s(0, kCpuButtons), 0x11u);
  // Held buttons: pressed while they last, cleared with the buttons when they run out or the
  // fighter is hit.
  c.call(symbols::sym_CpuPadSet, {f, 0});
  c.call(symbols::sym_CpuHeldSet, {f, 2, 0x40});
  c.call(symbols::sym_CpuHeldTick, {f});
  EXPECT_EQ(c.s(0, kCpuButtons), 0x40u);
  c.call(symbols::sym_CpuHeldTick, {f});
  EXPECT_EQ(c.s(0, kCpuButtons), 0u);
  EXPECT_EQ(c.s(0, kCpuHeld), 0u);
  c.call(symbols::sym_CpuHeldSet, {f, 9, 0x40});
  c.set_word(0, 532, 0x100000);
  c.call(symbols::sym_CpuHeldTick, {f});
  EXPECT_EQ(c.s(0, kCpuHeld), 0u);
  EXPECT_EQ(c.s(0, kCpuHeldFrames), 0u);
  // The pad reset.
  c.set_s(0, kCpuWait & ~3u, 0x00050000u);
  c.call(symbols::sym_CpuPadReset, {f});
  EXPECT_EQ(c.s(0, kCpuButtons), 0x40000000u);
  EXPECT_EQ(c.s16(0, kCpuWait), 0u);
  EXPECT_EQ(c.call(symbols::sym_CpuGetPad, {f}), c.state(0) + 20);
  c.g.store(f + 11108, 0);  // a state with controller kind 0 reads the neutral pad
  EXPECT_NE(c.call(symbols::sym_CpuGetPad, {f}), c.state(0) + 20);
}

TEST(CpuState, FaceTargetAndPickOpponent) {
  CpuGuest c;
  c.create(0);
  for (int i = 0; i < 4; ++i) c.g.call(symbols::sym_ChrSlotRegister, {c.fighter(i)});
  c.call(symbols::sym_CpuPickOpponent, {c.fighter(0)});
  EXPECT_EQ(c.word(0, 11372), c.fighter(1));  // the first slot of another team
  EXPECT_EQ(c.s(0, 16), c.fighter(1));
  FighterObject f = c.read(0), o = c.read(2);
  f.position[0] = 1.0f, f.position[2] = 1.0f;
  o.position[0] = 2.0f, o.position[2] = 1.0f;  // straight along +x: a quarter turn
  c.write(0, f);
  c.write(2, o);
  EXPECT_EQ(c.call(symbols::sym_CpuFaceTarget, {c.fighter(0), c.fighter(2)}), 1u);
  EXPECT_EQ(c.word(0, 1328), 0x4000u);
  EXPECT_EQ(c.word(0, 11372), c.fighter(2));
}

}  // namespace
}  // namespace fighters_test

namespace fighters_test {
namespace {

// Test images lay the pinned tables out with the rest of the data; the tables' offsets from
// 0x08A0989C and 0x08A0992C stand.
TEST(CpuState, TheLevelAndReachTablesAreFilledFromTheGameData) {
  CpuGuest c;
  const auto pinned = [](u32 address) { return symbols::sym_CpuLevelTables + (address - 0x08A0989Cu); };
  const auto byte = [&](u32 address) { return c.g.load(address & ~3u) >> (8 * (address & 3)) & 0xFF; };
  struct Row {
    u32 address;
    u32 bytes[16];
  };
  const Row rows[] = {
      {0x08A0989C, {144, 144, 148, 148, 152, 152, 155, 155, 160, 176, 192, 224, 255, 255, 255, 255}},
      {0x08A098DC, {0, 0, 1, 2, 4, 6, 8, 10, 16, 18, 22, 26, 27, 28, 14, 31}},
      {0x08A098FC, {0, 0, 8, 16, 24, 40, 64, 80, 96, 112, 128, 144, 160, 176, 184, 192}},
      {0x08A0991C, {4, 4, 8, 8, 20, 20, 32, 32, 40, 40, 56, 56, 68, 68, 128, 240}},
  };
  for (const Row& r : rows) {
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(byte(pinned(r.address) + i), r.bytes[i]) << std::hex << r.address << " entry " << i;
  }
  for (u32 id = 0; id < 92; ++id) {
    const float reach = id == 31 ? 250.0f : (id == 1 || id == 13 || id == 39) ? 225.0f : 200.0f;
    EXPECT_EQ(c.g.real(symbols::sym_CpuReachTable + 8 * id), reach) << "character " << id;
  }
}

}  // namespace
}  // namespace fighters_test
