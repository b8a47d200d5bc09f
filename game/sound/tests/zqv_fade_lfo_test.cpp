// The ports' parameter fades and LFOs recompiled: fades per tick with their limits, wraps and
// replacements; LFO phases and their application over a table of waveforms, offsets, phases,
// depths and targets against a host model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

using i16 = kelprun::i16;

// Guest calls take their arguments as 32-bit words, so a float travels as its bit pattern rather
// than being converted to an integer.
u32 bits(float value) {
  u32 out;
  std::memcpy(&out, &value, 4);
  return out;
}

// Each test gets its own guest with the library already started on the defaults, all fades and
// LFOs reset and the print log empty.
class ZqvFadeLfoTest : public ::testing::Test {
 protected:
  void SetUp() override { start(""); }
  void TearDown() override { g.call(symbols::sym_zqvSysTerm, {}); }
  // An empty text is passed as a null pointer. Flags 3 let errors and warnings through but not the
  // configuration echo. A failed start is a fatal failure, after which gtest skips the test's
  // body.
  void start(const std::string& text) {
    g.call(symbols::sym_zqvSetDebugFlag, {3});
    ASSERT_EQ(g.icall(symbols::sym_zqvSysInit, {text.empty() ? 0u : g.text(text)}), 1);
    g.call(symbols::sym_zqv_fade_reset, {});
    g.call(symbols::sym_zqv_lfo_reset, {});
    g.clear_print();
  }
  i16 half(u32 symbol, int n) { return static_cast<i16>(g.runtime().memory.load16(symbol + 2 * static_cast<u32>(n))); }
  // The mask keeps the low 16 bits, so a negative value is stored in two's complement and half()
  // reads it back with its sign.
  void set_half(u32 symbol, int n, int value) { g.runtime().memory.store16(symbol + 2 * static_cast<u32>(n), static_cast<u32>(value) & 0xffff); }
  i16 param(int n) { return half(symbols::sym_zqv_fade_block, n); }
  // Halfword 1 of the block is a bit mask: bit n tells whether parameter n holds a value.
  bool present(int n) { return (static_cast<u32>(param(1)) >> n & 1) != 0; }
  // With ms 0 the target is set at once, without a tick; with relative set, the value is added to
  // the current one.
  void fade(int index, int value, int ms, int relative = 0) {
    g.call(symbols::sym_zqv_fade_start, {u32(index), u32(value), u32(ms), u32(relative)});
  }
  void advance(float seconds) { g.call(symbols::sym_zqv_fade_advance, {bits(seconds)}); }
  int free_fades() { return g.icall(symbols::sym_zqvPortGetFreeFadeCount, {}); }
  ZqvGuest g;
};

TEST_F(ZqvFadeLfoTest, FadesMoveEachTickAndEndAtTheirTarget) {
  // 5000 wraps by 8192 to -3192, so half of the 1000 ms reaches -1596. The second step overshoots
  // the end, lands exactly on the target and gives the fade back to the pool of 64.
  fade(5, 5000, 1000);  // a pan past the turn wraps
  EXPECT_EQ(free_fades(), 63);
  EXPECT_FALSE(present(5));
  advance(0.5f);
  EXPECT_EQ(param(5), -1596);
  EXPECT_TRUE(present(5));
  advance(0.6f);
  EXPECT_EQ(param(5), -3192);
  EXPECT_EQ(free_fades(), 64);

  fade(2, 0, 1000);
  advance(0.25f);
  EXPECT_EQ(param(2), 3072);
  // The first fade's target of 0 becomes the new start, so half of the 500 ms towards 2048 gives
  // 1024. The pool still has 63 free because the replaced fade was returned.
  fade(2, 2048, 500);  // replaces the first after setting its target
  EXPECT_EQ(param(2), 0);
  advance(0.25f);
  EXPECT_EQ(param(2), 1024);
  EXPECT_EQ(free_fades(), 63);
  g.call(symbols::sym_zqv_fade_end_all, {});
  EXPECT_EQ(param(2), 2048);
  EXPECT_EQ(free_fades(), 64);

  // Truncation of the whole value: a fall of 0.5 below 100 reads 99.
  fade(6, 100, 0);
  fade(6, 99, 1000);
  advance(0.5f);
  EXPECT_EQ(param(6), 99);
}

TEST_F(ZqvFadeLfoTest, TargetsAreLimitedByTheirParameter) {
  struct Case {
    int index, value, relative, expected;
  };
  // Without a fade time the limited target can be read straight away. Parameter 5 wraps (-4097 +
  // 8192 = 4095) while the others clamp; a relative 1000 on parameter 9 adds to its default 4096
  // and gives 5096.
  const Case cases[] = {
      {2, -9999, 0, -4096}, {3, -9999, 0, -4096}, {4, -5, 0, 0},        {6, -50, 0, 0},
      {7, -1, 0, 0},        {5, 5000, 0, -3192},  {5, -4097, 0, 4095},  {8, -5000, 0, -4096},
      {9, 0, 0, 1},         {10, 0x5000, 0, 0x4000}, {11, 9000, 0, 0x1800}, {11, -9000, 0, -0x1800},
      {12, -5000, 0, -4096}, {9, 1000, 1, 5096},   {9, -100000, 1, 1},   {5, 100, 1, 100},
  };
  for (const Case& c : cases) {
    g.call(symbols::sym_zqv_fade_reset, {});
    fade(c.index, c.value, 0, c.relative);
    EXPECT_EQ(param(c.index), c.expected) << c.index << " " << c.value;
    EXPECT_TRUE(present(c.index)) << c.index;
  }
  // A target equal to the value (here its default, after the limit too) changes nothing and
  // takes no fade.
  g.call(symbols::sym_zqv_fade_reset, {});
  fade(2, 4096, 1000);
  fade(4, 9999, 0);
  EXPECT_FALSE(present(2));
  EXPECT_FALSE(present(4));
  EXPECT_EQ(free_fades(), 64);
  fade(13, 5, 0);  // an LFO halfword has no present bit to carry a fade
  // This reads the whole present mask, so 0 proves that no parameter was marked at all.
  EXPECT_EQ(param(1), 0);
}

// Not a fixture test: the fixture has already started the library with the default pool, and a
// second start is refused. The test therefore has to shut its own guest down.
TEST(ZqvFadePool, AnEmptyPoolWarns) {
  ZqvGuest g;
  g.call(symbols::sym_zqvSetDebugFlag, {3});
  ASSERT_EQ(g.icall(symbols::sym_zqvSysInit, {g.text("zqv-port-nfade=2")}), 1);
  g.call(symbols::sym_zqv_fade_reset, {});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFadeCount, {}), 2);
  // Three fades compete for two entries, so the third finds the pool empty and warns.
  for (const u32 index : {2u, 3u, 4u}) g.call(symbols::sym_zqv_fade_start, {index, 0, 100, 0});
  EXPECT_NE(g.print_log().find("empty port fade"), std::string::npos);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeFadeCount, {}), 0);
  g.call(symbols::sym_zqv_fade_end_all, {});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeFadeCount, {}), 2);
  g.call(symbols::sym_zqvSysTerm, {});
}

// The host's waveforms, from their definitions and the random table's data file.
std::vector<std::vector<int>> host_waves() {
  // 128 steps and one more entry that repeats the first, so that interpolating from entry 127 can
  // read its neighbour without a wrap.
  std::vector<std::vector<int>> waves(6, std::vector<int>(129));
  for (int i = 0; i < 128; ++i) {
    // Floor rounds negative values down, which a plain cast would not: entry 1 is 200 but entry
    // 127 is -201.
    waves[0][i] = static_cast<int>(std::floor(4096 * std::sin(2 * M_PI * i / 128)));
    // The ramp climbs to 4032 at entry 63, drops to -4096 at entry 64 and climbs again to -64.
    waves[1][i] = i < 64 ? i * 64 : -4096 + (i - 64) * 64;
    waves[2][i] = -waves[1][i];
    waves[3][i] = i <= 32 ? i * 128 : i <= 96 ? 4096 - (i - 32) * 128 : -4096 + (i - 96) * 128;
    waves[4][i] = i < 64 ? 4096 : -4096;
  }
  std::ifstream csv(ZQV_LFO_RANDOM_CSV);
  std::string line;
  int row = 0;
  while (std::getline(csv, line)) {
    // Skips blank lines, comments and the heading; the rows that remain are taken in file order,
    // whatever their first column says.
    if (line.empty() || line[0] == '#' || line[0] == 'i') continue;
    waves[5][row++] = std::stoi(line.substr(line.find(',') + 1));
  }
  // A data file that could not be opened yields 0 rows and is caught here.
  EXPECT_EQ(row, 128);
  for (auto& w : waves) w[128] = w[0];
  return waves;
}

TEST_F(ZqvFadeLfoTest, TheGuestWaveformsAreTheirDefinitions) {
  const auto waves = host_waves();
  // The tables lie one after another, 129 halfwords each. The random one is left out here and is
  // reached through wave 5 in the next test.
  for (int w = 0; w < 5; ++w)
    for (int i = 0; i < 129; ++i) ASSERT_EQ(half(symbols::sym_ZqvLfoTables, w * 129 + i), waves[w][i]) << w << " " << i;
}

TEST_F(ZqvFadeLfoTest, LfosApplyToTheirTargetsAsTheModelSays) {
  const auto waves = host_waves();
  const u32 params = symbols::sym_zqv_lfo_params;
  // The ratio comes from the guest's own conversion, so this test checks how the LFO uses it, not
  // the conversion itself.
  auto ratio = [&](int pitch) { return g.icall(symbols::sym_zqvPitchToRatio, {u32(pitch)}); };
  // Present values: level left 3000, pitch ratio 5000; pan absent (0).
  const int kLevel = 3000, kRatio = 5000;
  int checked = 0;
  for (const int wave : {0, 1, 2, 3, 4, 5, 6, -1})
    for (const int offset : {0, 100, 4095, 5000, -300})
      for (const float phase : {0.0f, 0.25f, 0.7f, 0.999f})
        for (const int depth : {4096, 2048, -1000})
          for (const int target : {2, 5, 9, 16, 17, 30, 1}) {
            // Applying an LFO overwrites its target in the block, so every combination needs fresh
            // parameters.
            g.call(symbols::sym_zqv_lfo_reset, {});
            set_half(params, 1, 1 << 2 | 1 << 9);
            set_half(params, 2, kLevel);
            set_half(params, 9, kRatio);
            // An LFO group is six halfwords from 13 on: target, wave, offset, depth, rate, period.
            // Targets 16 and 17 are thus this group's own depth and rate.
            const int lfo[6] = {target, wave, offset, depth, 4096, 1000};
            for (int k = 0; k < 6; ++k) set_half(params, 13 + k, lfo[k]);
            g.set_word(symbols::sym_zqv_lfo_phases, bits(phase));
            g.call(symbols::sym_zqv_lfo_apply, {});

            // The mask wraps both ways: phase 0 with offset -300 gives 3796.
            const int position = (static_cast<int>(phase * 4096) + offset) & 4095;
            int value = 0;
            if (wave >= 0 && wave <= 5) {
              // The upper seven bits pick the entry and the lower five interpolate. Position 3796
              // is entry 118 and remainder 20; on wave 1 that is -640 + (64 * 20 >> 5) = -600.
              // Waves 6 and -1 name no table and keep the value 0.
              const int entry = position >> 5;
              value = waves[wave][entry] + ((waves[wave][entry + 1] - waves[wave][entry]) * (position & 31) >> 5);
            }
            const int amount = value * depth >> 12;
            // At depth 4096 the factor runs from 0 at the wave's lowest point to 4096, no change,
            // at its highest; a wave value of 0 gives 2048 and turns the level 3000 into 1500.
            const int factor = ((amount + 4096) >> 1) + 4096 - depth;
            int expected = 0;
            int where = target;
            switch (target) {
              case 2: expected = kLevel * factor >> 12; break;
              // The pan is absent and counts as 0, so the amount alone becomes its value.
              case 5: expected = amount; break;
              case 9: expected = kRatio * ratio(amount * 3 * 1024 >> 12) >> 12; break;
              case 16: expected = depth * factor >> 12; break;
              case 17: expected = 4096 * ratio(amount * 3 * 1024 >> 12) >> 12; break;
              case 30: expected = 1000; break;  // group 2's period: no rule names it, untouched
              default: expected = 0; where = 0; break;  // below the parameters: untouched
            }
            const std::string what = std::to_string(wave) + "/" + std::to_string(offset) + "/" +
                                     std::to_string(phase) + "/" + std::to_string(depth) + "/" + std::to_string(target);
            EXPECT_EQ(half(params, where), static_cast<i16>(expected)) << what;
            // Writing an absent parameter must also mark it present, even when the amount is 0.
            if (target == 5) {
              EXPECT_EQ((half(params, 1) >> 5) & 1, 1) << what;
            }
            ++checked;
          }
  // Guards against a loop that silently skips combinations.
  EXPECT_EQ(checked, 8 * 5 * 4 * 3 * 7);
}

TEST_F(ZqvFadeLfoTest, PhasesAdvanceByRateAndPeriod) {
  const u32 params = symbols::sym_zqv_lfo_params;
  struct Group {
    int depth, rate, period;
    float start;
  };
  // The first group moves by 0.3 a tick, the second by 0.3 * 2 * 4 = 2.4, so 0.5 becomes 2.9 and
  // wraps to 0.9. The last two must keep their start.
  const Group groups[4] = {{100, 4096, 1000, 0.0f}, {100, 8192, 250, 0.5f}, {0, 4096, 1000, 0.1f}, {100, 4096, 0, 0.3f}};
  for (int n = 0; n < 4; ++n) {
    set_half(params, 13 + 6 * n + 3, groups[n].depth);
    set_half(params, 13 + 6 * n + 4, groups[n].rate);
    set_half(params, 13 + 6 * n + 5, groups[n].period);
    g.set_word(symbols::sym_zqv_lfo_phases + 4 * static_cast<u32>(n), bits(groups[n].start));
  }
  float model[4] = {0.0f, 0.5f, 0.1f, 0.3f};
  for (int tick = 0; tick < 5; ++tick) {
    const float seconds = 0.3f;
    g.call(symbols::sym_zqv_lfo_advance, {bits(seconds)});
    for (int n = 0; n < 4; ++n) {
      if (groups[n].depth == 0 || groups[n].period == 0) continue;  // off, or a period of 0: no advance
      float phase = model[n] + seconds * groups[n].rate * (1.0f / 4096.0f) * 1000.0f / groups[n].period;
      // Drops all whole turns at once, since one tick can pass several.
      phase -= static_cast<float>(static_cast<int>(phase));
      model[n] = phase < 1.0f ? phase : 0.0f;
    }
    for (int n = 0; n < 4; ++n) {
      float got;
      const u32 word = g.word(symbols::sym_zqv_lfo_phases + 4 * static_cast<u32>(n));
      std::memcpy(&got, &word, 4);
      EXPECT_FLOAT_EQ(got, model[n]) << tick << " " << n;
      EXPECT_GE(got, 0.0f);
      EXPECT_LT(got, 1.0f);
    }
  }
}

}  // namespace
}  // namespace zqv_test
